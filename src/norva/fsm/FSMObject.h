#pragma once

#include "norva/core/Value.h"
#include "norva/fsm/FSMObjectCore.h"
#include "norva/fsm/FSMRootCore.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace norva {

class FSMObject;

// The older order: the target is current before its enter runs; handlers get no arguments.
struct FrameworkFSMPolicy {
    static constexpr bool CURRENT_BEFORE_ENTER = true;
    static constexpr bool HANDLERS_GET_ARGS = false;
    static void refused(std::string_view why, int id);
    static void overridden(int) {}
};

// The framework's older state machine. Unlike the game's, a change makes the new state current
// before its enter handler runs, and the object keeps a list of children that take no part in
// updates, changes or disposal.
class FSMObject {
public:
    static constexpr int ST_NONE = 1;

    using Core = FSMObjectCore<FSMObject, FrameworkFSMPolicy>;
    // Called with the object first; enter and leave get no arguments.
    using Handler = Core::Handler;
    using State = Core::State;

    FSMObject() { init(); }
    FSMObject(const FSMObject&) = delete;
    FSMObject& operator=(const FSMObject&) = delete;
    virtual ~FSMObject() = default;

    void init();
    void registerState(int id, Handler enter = {}, Handler execute = {}, Handler leave = {});
    void removeState(int id) { m_core.removeState(id); }
    bool hasState(int id) const { return m_core.hasState(id); }
    // Runs the current state's execute handler with the arguments.
    virtual void update(Args args = {});
    // Leave of the current state, then the new state becomes current, then its enter. An
    // unregistered state is refused with a log, and so is a change nested too deep inside the
    // handlers of earlier changes.
    bool setNextState(int id);
    int getState() const { return m_currentStateID; }
    virtual void recycle() {}
    virtual void dispose() { m_core.clear(); }

    // An absent child is ignored; the same child may be added twice.
    void addChild(const std::shared_ptr<FSMObject>& child);
    // Removes the first entry of this child.
    void delChild(const std::shared_ptr<FSMObject>& child);
    const std::vector<std::shared_ptr<FSMObject>>& children() const { return m_children; }

    std::optional<std::int64_t> privateIndex() const { return m_membership.index; }
    bool isPendingRemove() const { return m_membership.pendingRemove; }

protected:
    int m_currentStateID = ST_NONE;

private:
    template <class> friend class FSMRootCore;

    Core m_core;
    std::vector<std::shared_ptr<FSMObject>> m_children;
    FSMMembership m_membership;
};

} // namespace norva
