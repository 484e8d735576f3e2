#include "games/model/FSMObject.h"

#include "norva/util/NestingScope.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

namespace {
// Changes nested deeper than this are a handler that keeps changing state from its own leave
// or enter: refused rather than run until the stack ends.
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

void FSMObject::update(norva::Args args)
{
    auto it = m_states.find(m_currentStateID);
    if (it == m_states.end() || !it->second.execute)
        return;
    // Copied: the handler may replace or remove its own state.
    Handler execute = it->second.execute;
    execute(*this, args);
}

bool FSMObject::setNextState(int id, norva::Args args)
{
    if (!m_states.count(id)) {
        norva::Log::e("FSMObject:setNextState, state not registered:", id);
        return false;
    }
    if (m_changeDepth >= MAX_NESTED_CHANGES) {
        norva::Log::e("FSMObject:setNextState, state changes nested too deep, refused:", id);
        return false;
    }
    const norva::NestingScope nesting(m_changeDepth);
    ++m_changes;
    auto current = m_states.find(m_currentStateID);
    if (current != m_states.end() && current->second.leave) {
        Handler leave = current->second.leave;
        leave(*this, args);
    }
    auto next = m_states.find(id);
    if (next != m_states.end() && next->second.enter) {
        Handler enter = next->second.enter;
        const std::uint64_t before = m_changes;
        enter(*this, args);
        if (m_changes != before)
            norva::Log::d("FSMObject:setNextState, a change made inside the enter handler of", id,
                          "is overridden by it");
    }
    m_currentStateID = id;
    return true;
}

} // namespace velkin
