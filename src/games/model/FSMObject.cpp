/*
 * Forwards state handling to m_core and passes m_currentStateID along with each update or change,
 * since the current state is kept here, where subclasses can set it.
 */
#include "games/model/FSMObject.h"

#include "norvaExt/norvaExtenders.h"

#include <string>

namespace velkin {

// Logged as an error because the requested change does not happen; an override is only a debug
// line.
void GameFSMPolicy::refused(std::string_view why, int id)
{
    norva::Log::e("FSMObject:setNextState, " + std::string(why), id);
}

void GameFSMPolicy::overridden(int id)
{
    norva::Log::d("FSMObject:setNextState, a change made inside the enter handler of", id,
                  "is overridden by it");
}

void FSMObject::init()
{
    m_core.reset(m_currentStateID, ST_NONE);
}

void FSMObject::registerState(int id, Handler enter, Handler execute, Handler leave)
{
    m_core.registerState(id, std::move(enter), std::move(execute), std::move(leave));
}

void FSMObject::update(norva::Args args)
{
    m_core.update(*this, m_currentStateID, args);
}

bool FSMObject::setNextState(int id, norva::Args args)
{
    return m_core.setNextState(*this, m_currentStateID, id, args);
}

} // namespace velkin
