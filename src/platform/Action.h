#pragma once

#include "platform/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat {

class ActionRoot;

// A unit of work stepped once per frame by the action tree: timers, animators, tweens,
// coroutines and plain step callbacks are all actions.
//
// Rules every action keeps:
// - start() attaches it to the root or to a parent action; it is first stepped on the next
//   step of the tree, never inside the call that starts it.
// - children are stepped in start order, after their parent's own update, with dt multiplied
//   by every throttle on the way down; a paused action steps neither itself nor its children.
// - stop() (or a natural end) fires the stop listener once, synchronously, when the action was
//   busy; the entry is unlinked after the current pass, so an action never frees itself while
//   it runs. Starting it again gives it a fresh entry at the end of its parent's list.
// - an update, isDone() or listener that throws is logged and stops that action only (with its
//   children); a throwing stop listener does not keep the rest of a stop from happening.
// - the tree holds running actions strongly: an action nobody else holds lives until it ends.
class Action : public Object {
public:
    using StopListener = std::function<void(Action&)>;

    ~Action() override;
    std::string className() const override { return "Action"; }

    // Attaches to the current action root (ActionRoot::current()).
    Action& start();
    // Attaches under another action (a group); a null parent means the root. Starting a busy
    // action again under the same parent does nothing; under another parent it moves there
    // (first stepped on the next step). A parent that is the action itself or one of its
    // descendants is refused with a logged error.
    Action& start(const std::shared_ptr<Action>& parent);
    // Ends the action and its children; fires the stop listeners of those that were busy.
    void stop();
    void pause(bool paused = true);
    void resume() { pause(false); }
    bool isPaused() const { return m_paused; }
    // Started and neither stopped nor finished.
    bool isBusy() const { return m_busy; }

    // The speed factor of this action and everything under it (1 by default).
    void setThrottle(double factor) { m_throttle = factor; }
    double getThrottle() const { return m_throttle; }

    // The one stop listener (the action-stop event); replaces any previous one.
    void setStopListener(StopListener fn) { m_stopListener = std::move(fn); }
    const StopListener& stopListener() const { return m_stopListener; }

    // Live children, in start order.
    std::vector<std::shared_ptr<Action>> children() const;
    bool hasChildren() const;

    // A slot for the owner's own use (for example the object a timer belongs to).
    std::weak_ptr<Object> owner;

protected:
    Action() = default;

    // Called when the action is started (before its first step).
    virtual void onStart() {}
    // One step of the action itself; dt already carries the throttles.
    virtual void onUpdate(double dt) { (void)dt; }
    // Called when the action stops or ends, before the stop listener.
    virtual void onStop() {}
    // Whether the action has ended by itself; checked after each of its steps (own update and
    // children). The base never ends by itself.
    virtual bool isDone() const { return false; }

    // Ends the action as a natural end: the same as stop().
    void finish() { stop(); }

    // Grows by one at every start; code that runs listeners in a loop compares it to tell
    // whether the action was stopped and started again meanwhile.
    std::uint64_t generation() const { return m_generation; }

private:
    friend class ActionRoot;
    struct Entry {
        std::shared_ptr<Action> action;
        std::uint64_t generation;
    };
    // A list of entries with its guard: entries are only unlinked while nobody walks the list.
    struct EntryList {
        std::vector<Entry> entries;
        int walking = 0;
        bool dirty = false;
    };

    static bool entryLive(const Entry& e) { return e.action->m_generation == e.generation && e.action->m_busy; }
    void step(double dt, std::uint64_t stepNumber);
    void markContainerDirty();
    void fireStopListener();
    static void stepList(EntryList& list, double dt, std::uint64_t stepNumber);
    static void reap(EntryList& list);

    EntryList m_children;
    std::weak_ptr<Action> m_parent;
    ActionRoot* m_root = nullptr;
    bool m_hasParent = false;
    StopListener m_stopListener;
    double m_throttle = 1;
    std::uint64_t m_generation = 0;
    std::uint64_t m_startedAt = 0;
    bool m_busy = false;
    bool m_paused = false;
    bool m_stepping = false;
};

// The root of the action tree. One process root is stepped by the frame loop; tests may make
// their own and make it current.
class ActionRoot {
public:
    ActionRoot();
    ~ActionRoot();

    // The root that start() attaches to.
    static ActionRoot& current();
    static void setCurrent(ActionRoot* root);

    // One step of every live action, in start order, then the reaping of ended ones.
    void step(double dt);
    // Stops every action (firing their stop listeners) and empties the tree.
    void clear();
    std::uint64_t stepCount() const { return m_steps; }
    std::size_t size() const;

private:
    friend class Action;
    Action::EntryList m_actions;
    std::uint64_t m_steps = 0;
    bool m_stepping = false;
};

// An action that calls a function every step until it returns true.
class StepAction : public Action {
public:
    using Fn = std::function<bool(double dt)>;
    static std::shared_ptr<StepAction> create(Fn fn);
    std::string className() const override { return "StepAction"; }

protected:
    void onStart() override { m_done = false; }
    void onUpdate(double dt) override;
    bool isDone() const override { return m_done; }

private:
    Fn m_fn;
    bool m_done = false;
};

// An action that ends when all of its children have ended (after its first step).
class ActionGroup : public Action {
public:
    static std::shared_ptr<ActionGroup> create();
    std::string className() const override { return "ActionGroup"; }

protected:
    void onStart() override { m_stepped = false; }
    void onUpdate(double) override { m_stepped = true; }
    bool isDone() const override { return m_stepped && !hasChildren(); }

private:
    bool m_stepped = false;
};

} // namespace plat
