/*
 * Forwards the object's calls to its core, which owns the state table. The current state's id
 * lives in the object itself and is passed by reference where the core has to change it.
 */
#include "norva/fsm/FSMObject.h"

#include "norva/util/Logger.h"

#include <algorithm>
#include <string>

namespace norva {

void FrameworkFSMPolicy::refused(std::string_view why, int id)
{
    Logger::error("FSMObject", "setNextState()", std::string(why), id);
}

// Drops all registered states and leaves ST_NONE without handlers, so states must be registered
// after this call.
void FSMObject::init()
{
    m_core.reset(m_currentStateID, ST_NONE);
}

void FSMObject::registerState(int id, Handler enter, Handler execute, Handler leave)
{
    m_core.registerState(id, std::move(enter), std::move(execute), std::move(leave));
}

void FSMObject::update(Args args)
{
    m_core.update(*this, m_currentStateID, args);
}

bool FSMObject::setNextState(int id)
{
    return m_core.setNextState(*this, m_currentStateID, id, {});
}

void FSMObject::addChild(const std::shared_ptr<FSMObject>& child)
{
    if (child)
        m_children.push_back(child);
}

void FSMObject::delChild(const std::shared_ptr<FSMObject>& child)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end())
        m_children.erase(it);
}

} // namespace norva
