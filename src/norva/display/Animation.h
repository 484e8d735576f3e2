#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "norva/display/DisplayObject.h"
#include "norva/display/TimedChanges.h"
#include "norva/event/EventDispatcher.h"
#include "platform/Action.h"
#include "platform/Animator.h"
#include "platform/Attr.h"
#include "platform/Coroutine.h"
#include "platform/Ease.h"
#include "platform/Timer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

class Animation;

// One run of an animation: its context table and the run's own flags (the table carries copies
// of them for the caller). A run that is stopped stays stopped, even when its table is given to
// a later `play`.
struct AnimationRun {
    Params context;
    bool stopped = false;
    bool paused = false;
};
using AnimationRunPtr = std::shared_ptr<AnimationRun>;

// One command of an animation's chain. The record and its platform action are made once, by the
// builder, and serve every run. A missing handler is a no-op.
class AnimationCommand : public plat::Object {
public:
    // Does the command's work when a run reaches it. A command that holds the run until its work
    // ends returns the task to wait on; one that is done at once returns an empty task.
    using PlayFn =
        std::function<plat::Task(const std::shared_ptr<Animation>& animation, const AnimationRunPtr& run)>;
    using Handler = std::function<void(Animation& animation)>;

    std::string className() const override { return "AnimationCommand"; }

    PlayFn play;
    Handler stop;
    Handler resume;
    Handler pause;
    // The action (group, timer or animator) that runs, setThrottle and resume hand the throttle.
    std::shared_ptr<plat::Action> action;
};
using AnimationCommandPtr = std::shared_ptr<AnimationCommand>;

// A chain of commands over display objects, built by chained calls and then played: instant
// commands change every target at once, timed commands run one platform action per target and
// wait for all of them, `wait` waits on a timer, `moveIndex` flips deck indexes, and `parallel`,
// `sequence` and `loop` play other animations. A run begins on the frame after `play`, executes
// the commands in order on a coroutine action and ends with the context's `onComplete`, then a
// "complete" event carrying the context; `stop` ends it with neither.
//
// The run context is the table given to `play` (or a new one), shared with the caller: the run
// writes `stopped`, `paused` and `currentCommand` into it and calls its `onComplete` as
// onComplete(animation, context). A running animation is kept alive by its run; its targets are
// held weakly, and a target that is gone or disposed is skipped.
class Animation : public EventDispatcher {
public:
    using Targets = std::vector<DisplayObjectPtr>;
    using ActionFn = std::function<std::shared_ptr<plat::Action>(DisplayObject& target, double seconds,
                                                                 std::optional<plat::Ease>)>;

    // No seconds gives 1 (a given 0 stays 0); no ease leaves timed commands that name none to
    // the platform's default ease.
    static std::shared_ptr<Animation> create(const Targets& targets = {},
                                             std::optional<double> seconds = std::nullopt,
                                             std::optional<plat::Ease> ease = std::nullopt);
    static std::shared_ptr<Animation> create(const DisplayObjectPtr& target,
                                             std::optional<double> seconds = std::nullopt,
                                             std::optional<plat::Ease> ease = std::nullopt);
    std::string className() const override { return "Animation"; }

    // ---- instant commands: each target in list order, no time taken ----
    Animation& setLoc(double x, double y, double z = 0);
    Animation& addLoc(double dx, double dy, double dz = 0);
    Animation& setPiv(double x, double y, double z = 0);
    Animation& addPiv(double dx, double dy, double dz = 0);
    Animation& setRot(double x, double y, double z);
    Animation& setScl(double x, double y, double z = 1);
    Animation& setColor(double r, double g, double b, double a = 1);
    Animation& setVisible(bool visible);
    Animation& setAttr(plat::Attr attr, double value);
    Animation& setIndex(int index);
    Animation& setLeft(double x);
    Animation& setTop(double y);
    Animation& setRight(double x);
    Animation& setBottom(double y);
    Animation& setPos(double x, double y);
    // Called once with the animation, not per target.
    Animation& callFunc(std::function<void(Animation&)> fn);

    // ---- timed commands: one action per target through its own method of the same name ----
#define NORVA_ANIMATION_XYZ(name, kind, prefix, zDefault, offered)                                           \
    NORVA_TIMED_IF_##offered(Animation& name(double x, double y, double z zDefault,                          \
                                             std::optional<double> seconds = std::nullopt,                   \
                                             std::optional<plat::Ease> ease = std::nullopt);)
#define NORVA_ANIMATION_RGBA(name, kind, prefix, offered)                                                    \
    NORVA_TIMED_IF_##offered(Animation& name(double r, double g, double b, double a,                         \
                                             std::optional<double> seconds = std::nullopt,                   \
                                             std::optional<plat::Ease> ease = std::nullopt);)
#define NORVA_ANIMATION_ONE(name, kind, offered)                                                             \
    NORVA_TIMED_IF_##offered(Animation& name(plat::Attr attr, double value,                                  \
                                             std::optional<double> seconds = std::nullopt,                   \
                                             std::optional<plat::Ease> ease = std::nullopt);)
    NORVA_TIMED_CHANGES(NORVA_ANIMATION_XYZ, NORVA_ANIMATION_RGBA, NORVA_ANIMATION_ONE)
#undef NORVA_ANIMATION_XYZ
#undef NORVA_ANIMATION_RGBA
#undef NORVA_ANIMATION_ONE
    // The colour set to (0, 0, 0, 0), then a seek to (1, 1, 1, 1); fadeOut the other way.
    Animation& fadeIn(std::optional<double> seconds = std::nullopt,
                      std::optional<plat::Ease> ease = std::nullopt);
    Animation& fadeOut(std::optional<double> seconds = std::nullopt,
                       std::optional<plat::Ease> ease = std::nullopt);

    // ---- other commands ----
    // Holds the run for that span.
    Animation& wait(double seconds);
    // Flips the targets' deck index through the list, one entry every `seconds` (none: the
    // animation's seconds). In loop mode (the default) the run goes on at once and the flipping
    // goes on beside it; in any other mode the run waits until the flipping ends.
    Animation& moveIndex(std::vector<double> indexes, std::optional<double> seconds = std::nullopt,
                         std::optional<plat::Timer::Mode> mode = std::nullopt);
    // Plays the animations together and waits until each has completed.
    Animation& parallel(std::vector<std::shared_ptr<Animation>> animations);
    // Plays them one after another.
    Animation& sequence(std::vector<std::shared_ptr<Animation>> animations);
    // Plays one animation over and over: a count of 0 or less until stopped, a positive count
    // count + 1 times (the first play and count repeats).
    Animation& loop(double count, std::shared_ptr<Animation> animation);

    // ---- control ----
    // Starts a run on the next frame; on a running animation starts nothing (resumes it when
    // paused).
    Animation& play(const Params& params = nullptr);
    // Ends the run without callback or event; the targets keep the values reached.
    Animation& stop();
    Animation& pause();
    Animation& resume();
    // Drops every command; ignored while running.
    Animation& clear();
    // Stop, then clear. The framework extension step gives the class this operation: an
    // animation made before the step lacks it (the call logs an error and does nothing).
    void dispose();
    bool isRunning() const { return m_running; }
    bool isPaused() const { return m_paused; }
    // The speed factor handed to the platform actions (1 = normal speed).
    void setThrottle(double factor);
    double getThrottle() const { return m_throttle; }

    Animation& addCommand(AnimationCommandPtr command);
    static AnimationCommandPtr newCommand(AnimationCommand::PlayFn play,
                                          AnimationCommand::Handler stop = nullptr,
                                          AnimationCommand::Handler resume = nullptr,
                                          AnimationCommand::Handler pause = nullptr);
    // A timed command whose per-target action is fn(target, seconds, ease).
    static AnimationCommandPtr newActionCommand(ActionFn fn, std::optional<double> seconds = std::nullopt,
                                                std::optional<plat::Ease> ease = std::nullopt);

    // Class-wide: handed to every per-target timed action as its step interval (none: nothing).
    static void setActionInterval(std::optional<double> interval);
    static std::optional<double> getActionInterval();
    // The extension step's change of the class: animations made afterwards have dispose.
    static void installDispose();
    static bool isDisposeInstalled();
    // The class-wide settings back to their start (no interval, dispose not installed).
    static void resetState();

    // The live targets (gone and disposed ones left out).
    Targets getTargets() const;
    std::size_t getCommandCount() const { return m_commands.size(); }
    double getSecond() const { return m_second; }
    std::optional<plat::Ease> getEaseType() const { return m_easeType; }
    // The run contexts in progress (one at most).
    std::vector<Params> getContexts() const;

private:
    Animation& addInstant(std::function<void(DisplayObject&)> apply);
    Animation& addTimed(ActionFn fn, std::optional<double> seconds, std::optional<plat::Ease> ease);
    // A timed command that runs one of the targets' own tweens (a DisplayObject member) on the values.
    template <class Tween, class... V>
    Animation& addTween(Tween tween, std::optional<double> seconds, std::optional<plat::Ease> ease,
                        V... values);
    Animation& addGroup(std::vector<std::shared_ptr<Animation>> animations, bool together);
    std::shared_ptr<Animation> self();
    void handDown(Animation& sub) const;
    // The end of a run that was neither completed nor stopped (its coroutine was ended from
    // outside, or its body failed).
    void abandon(const AnimationRunPtr& run);

    static plat::Task runBody(std::shared_ptr<Animation> animation, AnimationRunPtr run);
    static plat::Task playTimed(std::shared_ptr<Animation> animation, ActionFn fn,
                                std::optional<double> seconds, std::optional<plat::Ease> ease,
                                std::shared_ptr<plat::ActionGroup> group);
    static plat::Task playWait(std::shared_ptr<plat::Timer> timer);
    static plat::Task playMoveIndex(std::shared_ptr<Animation> animation, std::vector<double> indexes,
                                    std::optional<double> seconds, std::optional<plat::Timer::Mode> mode,
                                    std::shared_ptr<plat::Animator> animator);
    static plat::Task playParallel(std::shared_ptr<Animation> animation, AnimationRunPtr run,
                                   std::vector<std::shared_ptr<Animation>> subs);
    static plat::Task playSequence(std::shared_ptr<Animation> animation, AnimationRunPtr run,
                                   std::vector<std::shared_ptr<Animation>> subs);
    static plat::Task playLoop(std::shared_ptr<Animation> animation, AnimationRunPtr run, double count,
                               std::shared_ptr<Animation> sub);

    std::vector<AnimationCommandPtr> m_commands;
    std::vector<std::weak_ptr<DisplayObject>> m_targets;
    std::vector<AnimationRunPtr> m_runs;
    std::optional<plat::Ease> m_easeType;
    double m_second = 1;
    double m_throttle = 1;
    bool m_running = false;
    bool m_paused = false;
    bool m_hasDispose = false;
};

using AnimationPtr = std::shared_ptr<Animation>;

} // namespace norva
