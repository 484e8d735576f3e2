#include "norva/fsm/FSMObject.h"

#include "norva/util/Logger.h"
#include "norva/util/NestingScope.h"

#include <algorithm>

namespace norva {

namespace {
// A handler that keeps changing state from its own leave or enter is refused past this depth
// rather than run until the stack ends.
constexpr int MAX_NESTED_CHANGES = 32;
} // namespace

void FSMObject::init()
{
    m_currentStateID = ST_NONE;
    m_states.clear();
    m_states.emplace(ST_NONE, State{});
}

void FSMObject::registerState(int id, Handler enter, Handler execute, Handler leave)
{
    m_states[id] = State{std::move(enter), std::move(execute), std::move(leave)};
}

void FSMObject::removeState(int id)
{
    m_states.erase(id);
}

void FSMObject::update(Args args)
{
    auto it = m_states.find(m_currentStateID);
    if (it == m_states.end() || !it->second.execute)
        return;
    // Copied: the handler may replace its own state.
    Handler execute = it->second.execute;
    execute(*this, args);
}

bool FSMObject::setNextState(int id)
{
    if (!m_states.count(id)) {
        Logger::error("FSMObject", "setNextState()", "state not registered:", id);
        return false;
    }
    if (m_changeDepth >= MAX_NESTED_CHANGES) {
        Logger::error("FSMObject", "setNextState()", "state changes nested too deep, refused:", id);
        return false;
    }
    const NestingScope nesting(m_changeDepth);
    auto current = m_states.find(m_currentStateID);
    if (current != m_states.end() && current->second.leave) {
        Handler leave = current->second.leave;
        leave(*this, {});
    }
    m_currentStateID = id;
    auto next = m_states.find(id);
    if (next != m_states.end() && next->second.enter) {
        Handler enter = next->second.enter;
        enter(*this, {});
    }
    return true;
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
