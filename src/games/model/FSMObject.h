#pragma once

#include "games/globals/GameConst.h"
#include "norva/core/Value.h"
#include "norva/fsm/FSMObjectCore.h"
#include "norva/fsm/FSMRootCore.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace velkin {

// The game's order: leave, enter, then the target becomes current; both get the arguments.
struct GameFSMPolicy {
    static constexpr bool CURRENT_BEFORE_ENTER = false;
    static constexpr bool HANDLERS_GET_ARGS = true;
    static void refused(std::string_view why, int id);
    static void overridden(int id);
};

// The base of everything in the game that lives by states: managers, windows, the battle
// world and its entities. Each state has an optional enter, execute and leave handler; the
// current state's execute handler runs on every update.
//
// A change runs the old state's leave, then the new state's enter, and only then makes the
// new state current, so getState() inside both handlers still gives the state being left. A
// change requested inside an enter handler runs at once, and the outer change then makes its
// own target current.
class FSMObject {
public:
    using Core = norva::FSMObjectCore<FSMObject, GameFSMPolicy>;
    // Called with the object first, then the arguments of the call that caused it.
    using Handler = Core::Handler;
    using State = Core::State;

    FSMObject() { init(); }
    FSMObject(const FSMObject&) = delete;
    FSMObject& operator=(const FSMObject&) = delete;
    virtual ~FSMObject() = default;

    // ST_NONE current, and a state map holding only ST_NONE without handlers.
    void init();
    // Stores the state's handlers, replacing earlier ones; any handler may be absent.
    void registerState(int id, Handler enter = {}, Handler execute = {}, Handler leave = {});
    // The same with methods of the subclass (nullptr for an absent one).
    template <class T>
    void registerState(int id, std::type_identity_t<void (T::*)(norva::Args)> enter,
                       std::type_identity_t<void (T::*)(norva::Args)> execute,
                       std::type_identity_t<void (T::*)(norva::Args)> leave)
    {
        static_assert(std::is_base_of_v<FSMObject, T>);
        auto bind = [](void (T::*m)(norva::Args)) -> Handler {
            if (!m)
                return {};
            return [m](FSMObject& self, norva::Args args) { (static_cast<T&>(self).*m)(args); };
        };
        registerState(id, bind(enter), bind(execute), bind(leave));
    }
    void removeState(int id) { m_core.removeState(id); }
    bool hasState(int id) const { return m_core.hasState(id); }

    virtual void update(norva::Args args = {});
    // Changes to a registered state; an unregistered one is refused with a log before any
    // handler runs.
    bool setNextState(int id, norva::Args args = {});
    int getState() const { return m_currentStateID; }
    // Called by a root when it drops the object after a removal.
    virtual void recycle() {}
    // Drops the state map.
    virtual void dispose() { m_core.clear(); }

    // Written by the root that holds the object.
    std::optional<std::int64_t> privateIndex() const { return m_membership.index; }
    bool isPendingRemove() const { return m_membership.pendingRemove; }

protected:
    // A subclass may start in a state without running its enter handler.
    int m_currentStateID = ST_NONE;

private:
    template <class> friend class norva::FSMRootCore;

    Core m_core;
    norva::FSMMembership m_membership;
};

} // namespace velkin
