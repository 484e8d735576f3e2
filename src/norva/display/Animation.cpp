/*
 * Builds a list of commands for a set of display objects and plays it as a coroutine, one command
 * after another. The builders append commands made of a play function and optional stop, resume
 * and pause handlers. play() creates a run with its own flags and context table and starts
 * runBody, which waits for the task of each command before going on. stop(), pause() and resume()
 * set the flags that the coroutines check between frames and also call the handlers, which act on
 * the timers and actions being waited for. Groups and loops play other animations in the same way
 * and pass the throttle down to them.
 */
#include "norva/display/Animation.h"

#include "norva/event/Event.h"
#include "norva/core/Guard.h"
#include "norva/util/Logger.h"
#include "platform/Curve.h"
#include "platform/Tween.h"

#include <algorithm>
#include <exception>

namespace norva {

namespace {

// Both settings are shared by all animations. The interval is read when a timed command starts,
// the dispose flag when an animation is created.
std::optional<double> g_actionInterval;
bool g_disposeInstalled = false;

// A framework call into game code: a failure is logged and the run goes on.
template <class F> void guarded(const char* what, F&& fn)
{
    guard([what] { return std::string("Animation ") + what; }, fn);
}

// The coroutines read the flag in the run, while callbacks see the copy in the context table, so
// the two must change together.
void setStopped(AnimationRun& run, bool stopped)
{
    run.stopped = stopped;
    run.context->set("stopped", Value(stopped));
}

void setPaused(AnimationRun& run, bool paused)
{
    run.paused = paused;
    run.context->set("paused", Value(paused));
}

} // namespace

std::shared_ptr<Animation> Animation::create(const Targets& targets, std::optional<double> seconds,
                                             std::optional<plat::Ease> ease)
{
    auto a = std::make_shared<Animation>();
    // Null targets are dropped here. The rest are held weakly, so an animation does not keep its
    // display objects alive.
    for (const auto& t : targets)
        if (t)
            a->m_targets.push_back(t);
    a->m_second = seconds.value_or(1);
    a->m_easeType = ease;
    // Copied at creation, so a later installDispose() leaves this animation unchanged.
    a->m_hasDispose = g_disposeInstalled;
    return a;
}

std::shared_ptr<Animation> Animation::create(const DisplayObjectPtr& target, std::optional<double> seconds,
                                             std::optional<plat::Ease> ease)
{
    // A null target becomes an empty list, and the animation then plays without changing any
    // object.
    return create(target ? Targets{target} : Targets{}, seconds, ease);
}

// Needs an animation owned by a shared_ptr; for any other, shared_from_this throws.
std::shared_ptr<Animation> Animation::self()
{
    return std::static_pointer_cast<Animation>(shared_from_this());
}

// Objects that are gone or disposed are skipped. Those returned are held strongly for as long as
// the caller keeps the list.
Animation::Targets Animation::getTargets() const
{
    Targets out;
    out.reserve(m_targets.size());
    for (const auto& w : m_targets)
        if (auto t = w.lock(); t && !t->isDisposed())
            out.push_back(std::move(t));
    return out;
}

// Hands out the run's own tables, not copies, so a write to one is seen by that run and its
// callbacks.
std::vector<Params> Animation::getContexts() const
{
    std::vector<Params> out;
    for (const auto& r : m_runs)
        out.push_back(r->context);
    return out;
}

// ---- builders ----

Animation& Animation::addCommand(AnimationCommandPtr command)
{
    // A null command is logged and skipped, so the builder chain can continue and runBody can use
    // each entry without a test.
    if (!command) {
        Logger::error("Animation", "addCommand()", "the command is nil");
        return *this;
    }
    m_commands.push_back(std::move(command));
    return *this;
}

AnimationCommandPtr Animation::newCommand(AnimationCommand::PlayFn play, AnimationCommand::Handler stop,
                                          AnimationCommand::Handler resume, AnimationCommand::Handler pause)
{
    // Handlers may be empty; stop(), pause() and resume() test each one before calling it.
    auto c = std::make_shared<AnimationCommand>();
    c->play = std::move(play);
    c->stop = std::move(stop);
    c->resume = std::move(resume);
    c->pause = std::move(pause);
    return c;
}

AnimationCommandPtr Animation::newActionCommand(ActionFn fn, std::optional<double> seconds,
                                                std::optional<plat::Ease> ease)
{
    // One group serves the command for its whole life. The play function, the handlers and the
    // action field share it, so a stop or a throttle change reaches the tweens that play started.
    auto group = plat::ActionGroup::create();
    auto c = newCommand(
        [fn = std::move(fn), seconds, ease, group](const AnimationPtr& a, const AnimationRunPtr&) {
            return playTimed(a, fn, seconds, ease, group);
        },
        [group](Animation&) { group->stop(); }, [group](Animation&) { group->resume(); },
        [group](Animation&) { group->pause(); });
    c->action = group;
    return c;
}

// The targets are looked up when the command is reached, not when it is added, so objects disposed
// in between are left out.
Animation& Animation::addInstant(std::function<void(DisplayObject&)> apply)
{
    return addCommand(newCommand([apply = std::move(apply)](const AnimationPtr& a, const AnimationRunPtr&) {
        for (const auto& t : a->getTargets())
            apply(*t);
        // An empty task gives runBody nothing to wait for, so the next command follows in the same
        // step.
        return plat::Task();
    }));
}

Animation& Animation::setLoc(double x, double y, double z)
{
    return addInstant([=](DisplayObject& t) { t.setLoc(x, y, z); });
}

// The offset is applied on each play: with dx 10, three passes of a loop move the target by 30.
Animation& Animation::addLoc(double dx, double dy, double dz)
{
    return addInstant([=](DisplayObject& t) { t.addLoc(dx, dy, dz); });
}

Animation& Animation::setPiv(double x, double y, double z)
{
    return addInstant([=](DisplayObject& t) { t.setPiv(x, y, z); });
}

Animation& Animation::addPiv(double dx, double dy, double dz)
{
    return addInstant([=](DisplayObject& t) {
        // The pivot is read when the command plays, so the offset builds on whatever earlier
        // commands have set.
        const auto p = t.getPiv();
        t.setPiv(p[0] + dx, p[1] + dy, p[2] + dz);
    });
}

Animation& Animation::setRot(double x, double y, double z)
{
    return addInstant([=](DisplayObject& t) { t.setRot(x, y, z); });
}

Animation& Animation::setScl(double x, double y, double z)
{
    return addInstant([=](DisplayObject& t) { t.setScl(x, y, z); });
}

Animation& Animation::setColor(double r, double g, double b, double a)
{
    return addInstant([=](DisplayObject& t) { t.setColor(r, g, b, a); });
}

Animation& Animation::setVisible(bool visible)
{
    return addInstant([=](DisplayObject& t) { t.setVisible(visible); });
}

Animation& Animation::setAttr(plat::Attr attr, double value)
{
    return addInstant([=](DisplayObject& t) { t.propNode().setAttr(attr, value); });
}

Animation& Animation::setIndex(int index)
{
    return addInstant([=](DisplayObject& t) { t.setIndex(index); });
}

Animation& Animation::setLeft(double x)
{
    return addInstant([=](DisplayObject& t) { t.setLeft(x); });
}

Animation& Animation::setTop(double y)
{
    return addInstant([=](DisplayObject& t) { t.setTop(y); });
}

Animation& Animation::setRight(double x)
{
    return addInstant([=](DisplayObject& t) { t.setRight(x); });
}

Animation& Animation::setBottom(double y)
{
    return addInstant([=](DisplayObject& t) { t.setBottom(y); });
}

Animation& Animation::setPos(double x, double y)
{
    return addInstant([=](DisplayObject& t) { t.setPos(x, y); });
}

Animation& Animation::callFunc(std::function<void(Animation&)> fn)
{
    return addCommand(newCommand([fn = std::move(fn)](const AnimationPtr& a, const AnimationRunPtr&) {
        // Has its own guard, so a failure is logged under callFunc(). The callback may stop the
        // animation; runBody checks for that right after the command.
        if (fn)
            guarded("callFunc()", [&] { fn(*a); });
        return plat::Task();
    }));
}

// fn is called once per target on each play and returns the action to run; a null action leaves
// that target out.
Animation& Animation::addTimed(ActionFn fn, std::optional<double> seconds, std::optional<plat::Ease> ease)
{
    return addCommand(newActionCommand(std::move(fn), seconds, ease));
}

// Turns a DisplayObject method into a timed command. The values come last here so that the pack
// can be deduced, but they are passed first to the method, before the seconds and the ease.
template <class Tween, class... V>
Animation& Animation::addTween(Tween tween, std::optional<double> seconds, std::optional<plat::Ease> ease,
                               V... values)
{
    return addTimed(
        [=](DisplayObject& t, double s, std::optional<plat::Ease> e) { return (t.*tween)(values..., s, e); },
        seconds, ease);
}

// Each of these macros defines an Animation method that forwards to the DisplayObject method of
// the same name. The value of offered is pasted into the name of the wrapper macro around the
// definition. The remaining parameters are unused here and exist to match the arguments the shared
// list passes.
#define NORVA_ANIMATION_XYZ(name, kind, prefix, zDefault, offered)                                           \
    NORVA_TIMED_IF_##offered(Animation& Animation::name(                                                     \
        double x, double y, double z, std::optional<double> seconds, std::optional<plat::Ease> ease) {       \
        return addTween(&DisplayObject::name, seconds, ease, x, y, z);                                       \
    })
#define NORVA_ANIMATION_RGBA(name, kind, prefix, offered)                                                    \
    NORVA_TIMED_IF_##offered(Animation& Animation::name(double r, double g, double b, double a,              \
                                                        std::optional<double> seconds,                       \
                                                        std::optional<plat::Ease> ease) {                    \
        return addTween(&DisplayObject::name, seconds, ease, r, g, b, a);                                    \
    })
#define NORVA_ANIMATION_ONE(name, kind, offered)                                                             \
    NORVA_TIMED_IF_##offered(Animation& Animation::name(                                                     \
        plat::Attr attr, double value, std::optional<double> seconds, std::optional<plat::Ease> ease) {      \
        return addTween(&DisplayObject::name, seconds, ease, attr, value);                                   \
    })
// Expands the list with the three macros, so a timed change added to it gets its Animation method
// here without further code.
NORVA_TIMED_CHANGES(NORVA_ANIMATION_XYZ, NORVA_ANIMATION_RGBA, NORVA_ANIMATION_ONE)
#undef NORVA_ANIMATION_XYZ
#undef NORVA_ANIMATION_RGBA
#undef NORVA_ANIMATION_ONE

Animation& Animation::fadeIn(std::optional<double> seconds, std::optional<plat::Ease> ease)
{
    return addTimed(
        [](DisplayObject& t, double s, std::optional<plat::Ease> e) {
            // Set when the command starts, so the fade begins from fully transparent whatever
            // color the target had.
            t.setColor(0, 0, 0, 0);
            return t.seekColor(1, 1, 1, 1, s, e);
        },
        seconds, ease);
}

Animation& Animation::fadeOut(std::optional<double> seconds, std::optional<plat::Ease> ease)
{
    return addTimed(
        [](DisplayObject& t, double s, std::optional<plat::Ease> e) {
            // Starts from opaque white, so a tint set earlier is lost when the fade begins.
            t.setColor(1, 1, 1, 1);
            return t.seekColor(0, 0, 0, 0, s, e);
        },
        seconds, ease);
}

Animation& Animation::wait(double seconds)
{
    // The timer is made once and reused by each play; playWait rewinds it. The span is fixed here
    // and does not fall back to the animation's default seconds.
    auto timer = plat::Timer::create();
    timer->setMode(plat::Timer::Mode::Normal);
    timer->setSpan(seconds);
    auto c = newCommand([timer](const AnimationPtr&, const AnimationRunPtr&) { return playWait(timer); },
                        [timer](Animation&) { timer->stop(); }, [timer](Animation&) { timer->resume(); },
                        [timer](Animation&) { timer->pause(); });
    c->action = timer;
    return addCommand(std::move(c));
}

Animation& Animation::moveIndex(std::vector<double> indexes, std::optional<double> seconds,
                                std::optional<plat::Timer::Mode> mode)
{
    // Shared by the play function and the handlers, so a looping index animation can still be
    // stopped after its command has returned.
    auto animator = plat::Animator::create();
    auto c = newCommand(
        [indexes = std::move(indexes), seconds, mode, animator](const AnimationPtr& a,
                                                                const AnimationRunPtr&) {
            return playMoveIndex(a, indexes, seconds, mode, animator);
        },
        [animator](Animation&) { animator->stop(); }, [animator](Animation&) { animator->resume(); },
        [animator](Animation&) { animator->pause(); });
    c->action = animator;
    return addCommand(std::move(c));
}

namespace {

// Keeps the order of the rest and logs once however many were nil: [A, nil, B] becomes [A, B]. The
// group code relies on this and calls the animations without testing them.
std::vector<AnimationPtr> withoutNil(std::vector<AnimationPtr> animations, const char* what)
{
    const auto before = animations.size();
    std::erase(animations, nullptr);
    if (animations.size() != before)
        Logger::error("Animation", what,
                      "a group command was given nil in place of an animation; it is left out");
    return animations;
}

} // namespace

Animation& Animation::addGroup(std::vector<AnimationPtr> subs, bool together)
{
    // Each handler holds its own copy of the list, so the animations live as long as the command
    // does.
    auto stopAll = [subs](Animation&) {
        for (const auto& s : subs)
            s->stop();
    };
    auto pauseAll = [subs](Animation&) {
        // In a sequence the animations before and after the current one are idle, so the pause
        // concerns the running one.
        for (const auto& s : subs)
            if (s->isRunning())
                s->pause();
    };
    auto resumeAll = [subs](Animation& parent) {
        for (const auto& s : subs)
            if (s->isRunning()) {
                // The throttle comes first because resume() passes the sub-animation's throttle on
                // to its actions.
                parent.handDown(*s);
                s->resume();
            }
    };
    AnimationCommand::PlayFn play;
    if (together)
        play = [subs](const AnimationPtr& a, const AnimationRunPtr& run) {
            return playParallel(a, run, subs);
        };
    else
        play = [subs](const AnimationPtr& a, const AnimationRunPtr& run) {
            return playSequence(a, run, subs);
        };
    return addCommand(
        newCommand(std::move(play), std::move(stopAll), std::move(resumeAll), std::move(pauseAll)));
}

Animation& Animation::parallel(std::vector<AnimationPtr> animations)
{
    return addGroup(withoutNil(std::move(animations), "parallel()"), true);
}

Animation& Animation::sequence(std::vector<AnimationPtr> animations)
{
    return addGroup(withoutNil(std::move(animations), "sequence()"), false);
}

Animation& Animation::loop(double count, AnimationPtr animation)
{
    // A loop without an animation has nothing to repeat, so no command is added.
    if (!animation) {
        Logger::error("Animation", "loop()",
                      "a group command was given nil in place of an animation; it is left out");
        return *this;
    }
    auto sub = std::move(animation);
    return addCommand(
        newCommand([count, sub](const AnimationPtr& a,
                                const AnimationRunPtr& run) { return playLoop(a, run, count, sub); },
                   [sub](Animation&) { sub->stop(); },
                   [sub](Animation& parent) {
                       parent.handDown(*sub);
                       sub->resume();
                   },
                   [sub](Animation&) { sub->pause(); }));
}

// ---- the command bodies ----

plat::Task Animation::playTimed(std::shared_ptr<Animation> a, ActionFn fn, std::optional<double> seconds,
                                std::optional<plat::Ease> ease, std::shared_ptr<plat::ActionGroup> group)
{
    // The list lives in the coroutine frame, so the targets are kept alive until this command
    // ends, even if they are released elsewhere.
    const Targets targets = a->getTargets();
    if (targets.empty())
        co_return;
    // The command's own values win over the animation's: with a default of 1 second, a command
    // given 0.25 takes 0.25.
    const double s = seconds.value_or(a->m_second);
    const std::optional<plat::Ease> e = ease ? ease : a->m_easeType;
    // The group is reused, so work left from an earlier play has to end before new actions join
    // it.
    if (group->isBusy())
        group->stop();
    // A pause that a stop ended must not hold this run.
    group->pause(false);
    bool any = false;
    for (const auto& t : targets) {
        std::shared_ptr<plat::Action> action;
        // If the call fails, action stays null and this target is skipped while the others still
        // play.
        guarded("timed command", [&] { action = fn(*t, s, e); });
        if (!action)
            continue;
        // Only attribute tweens have this interval, and it is set before they start. Actions of
        // other types fail the cast and run as they are.
        if (g_actionInterval)
            if (auto* tween = dynamic_cast<plat::AttrTween*>(action.get()))
                tween->setInterval(*g_actionInterval);
        action->start(group);
        any = true;
    }
    // With no action created there is nothing to wait for, so the group is not started.
    if (!any)
        co_return;
    group->start();
    co_await plat::until(group);
}

plat::Task Animation::playWait(std::shared_ptr<plat::Timer> timer)
{
    // A repeated wait reuses the timer, so it is stopped, released from an old pause and rewound;
    // without the rewind a second play would not begin from zero.
    if (timer->isBusy())
        timer->stop();
    timer->pause(false);
    timer->setTime(0);
    timer->start();
    co_await plat::until(timer);
}

plat::Task Animation::playMoveIndex(std::shared_ptr<Animation> a, std::vector<double> indexes,
                                    std::optional<double> seconds, std::optional<plat::Timer::Mode> mode,
                                    std::shared_ptr<plat::Animator> animator)
{
    if (animator->isBusy())
        animator->stop();
    // The seconds are the time per index, not the length of the whole animation.
    const double step = seconds.value_or(a->m_second);
    auto curve = plat::AnimCurve::create();
    curve->reserveKeys(indexes.size());
    // Keys count from 1 while times start at 0: with a step of 0.5, three indexes lie at 0, 0.5
    // and 1.
    for (std::size_t i = 0; i < indexes.size(); ++i)
        curve->setKey(i + 1, static_cast<double>(i) * step, indexes[i], plat::Ease::Flat);
    // The links of the previous play are dropped, so targets that have gone since are no longer
    // driven.
    animator->clearLinks();
    for (const auto& t : a->getTargets())
        animator->addAttrLink(curve, t->node(), plat::Attr::DeckIndex);
    const plat::Timer::Mode m = mode.value_or(plat::Timer::Mode::Loop);
    animator->setMode(m);
    animator->pause(false);
    animator->setTime(0);
    animator->start();
    // A looping animator does not finish by itself, so the run goes on to the next command while
    // the index keeps changing. Loop is also the mode when none is given.
    if (m != plat::Timer::Mode::Loop)
        co_await plat::until(animator);
}

void Animation::handDown(Animation& sub) const
{
    // This is called each frame during a wait, so an unchanged throttle is not sent through the
    // commands again.
    if (sub.getThrottle() != m_throttle)
        sub.setThrottle(m_throttle);
}

plat::Task Animation::playParallel(std::shared_ptr<Animation> a, AnimationRunPtr run,
                                   std::vector<AnimationPtr> subs)
{
    // Counted in shared memory because the callbacks sit in the sub-animations' contexts and can
    // outlive this coroutine's frame.
    auto completed = std::make_shared<std::size_t>(0);
    for (const auto& sub : subs) {
        a->handDown(*sub);
        auto context = Table::make();
        context->set("onComplete", Value(makeFunction([completed](Args) {
                         ++*completed;
                         return Value();
                     })));
        sub->play(context);
    }
    // An empty group ends at once, since 0 completions already match 0 animations.
    while (*completed < subs.size() && !run->stopped) {
        co_await plat::nextFrame();
        // Repeated each frame, so a throttle changed on the parent during the group reaches the
        // sub-animations on the next frame.
        for (const auto& sub : subs)
            a->handDown(*sub);
    }
}

plat::Task Animation::playSequence(std::shared_ptr<Animation> a, AnimationRunPtr run,
                                   std::vector<AnimationPtr> subs)
{
    for (const auto& sub : subs) {
        a->handDown(*sub);
        sub->play();
        // Polls once per frame. A sub-animation stopped on its own also ends this wait, and the
        // sequence then moves on to the next one.
        while (sub->isRunning()) {
            co_await plat::nextFrame();
            a->handDown(*sub);
        }
        // Stopping the parent stops the current sub-animation, which ends the wait above. Without
        // this test the next one would start.
        if (run->stopped)
            co_return;
    }
}

plat::Task Animation::playLoop(std::shared_ptr<Animation> a, AnimationRunPtr run, double count,
                               AnimationPtr sub)
{
    double plays = 0;
    for (;;) {
        a->handDown(*sub);
        // play() marks the animation as running at once and its body starts a frame later, so even
        // an empty one makes this loop yield at least once per pass.
        sub->play();
        while (sub->isRunning()) {
            co_await plat::nextFrame();
            a->handDown(*sub);
        }
        if (run->stopped)
            co_return;
        plays += 1;
        // A count of zero or less sets no limit, and the loop then goes on until the run is
        // stopped.
        if (count > 0 && plays > count)
            co_return;
    }
}

// ---- the run ----

plat::Task Animation::runBody(std::shared_ptr<Animation> a, AnimationRunPtr run)
{
    // stop() may have been called between play() and this first step; no command must run then.
    if (run->stopped)
        co_return;
    // Commands added from here on do not join this run.
    const std::vector<AnimationCommandPtr> commands = a->m_commands;
    for (const auto& command : commands) {
        // Lets callbacks that receive the context see which command is playing.
        run->context->set("currentCommand", Value(command));
        // Set before the command starts, because setThrottle() on an idle animation just stores
        // the factor.
        if (command->action)
            command->action->setThrottle(a->m_throttle);
        // Covers a pause that falls between commands, where no action is there to hold back. The
        // stop test inside lets a paused run end.
        while (run->paused) {
            if (run->stopped)
                co_return;
            co_await plat::nextFrame();
        }
        if (command->play) {
            plat::Task task;
            // If play fails, task stays empty and the run continues with the next command.
            guarded("play()", [&] { task = command->play(a, run); });
            if (task.valid())
                co_await task;
        }
        // A stopped run leaves here, so it calls no onComplete and sends no COMPLETE event.
        if (run->stopped)
            co_return;
    }
    // Cleared first, so that the callback may play the animation again.
    a->m_running = false;
    a->m_paused = false;
    // Once the run is off the list, a late call to abandon() for it finds nothing and cannot
    // disturb a play started by the callback.
    std::erase(a->m_runs, run);
    const Params context = run->context;
    // Read after the commands, so a callback placed in the context during the run is used too.
    const Value onComplete = context->get("onComplete");
    if (onComplete.isFunction())
        guarded("onComplete()", [&] { onComplete(Value(a), Value(context)); });
    // The event follows the callback and carries the same context table, so listeners see what the
    // callback wrote there.
    auto event = Event::create(Event::COMPLETE);
    event->setField("context", Value(context));
    a->dispatchEvent(event);
}

Animation& Animation::play(const Params& params)
{
    // A running animation is not started twice: a paused one resumes, and the given params are
    // ignored in both cases.
    if (m_running) {
        if (m_paused)
            resume();
        return *this;
    }
    m_running = true;
    m_paused = false;
    // The flags belong to the run, not the animation. After stop() and an immediate play(), the
    // old coroutine still sees its own stopped flag and ends, while the new run proceeds.
    auto run = std::make_shared<AnimationRun>();
    // The caller's table is used directly, so the flags and the current command are written into
    // it.
    run->context = params ? params : Table::make();
    // The table may come from an earlier run and still say it was stopped or paused.
    setStopped(*run, false);
    setPaused(*run, false);
    m_runs.push_back(run);
    auto action = plat::CoroutineAction::create();
    // The listener holds the animation weakly. The coroutine itself gets a strong pointer, so an
    // animation whose caller lets go of it still plays to its end.
    std::weak_ptr<Animation> weak = self();
    action->setStopListener([weak, run](plat::Action&) {
        if (auto a = weak.lock())
            a->abandon(run);
    });
    // The run begins on the next frame: an action is first stepped on the step after its start.
    action->run(runBody(self(), run));
    return *this;
}

// Cleans up when the coroutine's action is stopped directly and not through stop(). A run that has
// finished or was stopped is no longer listed and is ignored.
void Animation::abandon(const AnimationRunPtr& run)
{
    auto it = std::find(m_runs.begin(), m_runs.end(), run);
    if (it == m_runs.end())
        return;
    m_runs.erase(it);
    setStopped(*run, true);
    // The animation counts as running while another run is still listed.
    if (m_runs.empty()) {
        m_running = false;
        m_paused = false;
    }
}

Animation& Animation::stop()
{
    if (!m_running)
        return *this;
    // The runs' frames hold the animation; stopping their work may let them go.
    auto keep = self();
    // Cleared before the handlers run, so a handler that calls stop() again returns at once.
    m_running = false;
    m_paused = false;
    // Marked before the work is stopped, because a coroutine that wakes up as a result must
    // already find its run stopped.
    for (const auto& r : m_runs)
        setStopped(*r, true);
    // Handlers are called from a copy, since one of them may call clear(), which is allowed now
    // that the animation is not running.
    const auto commands = m_commands;
    for (const auto& c : commands)
        if (c->stop)
            guarded("stop()", [&] { c->stop(*this); });
    m_runs.clear();
    return *this;
}

Animation& Animation::pause()
{
    if (!m_running || m_paused)
        return *this;
    m_paused = true;
    // The flag holds the run between commands, while the handlers below halt the work inside the
    // current one.
    for (const auto& r : m_runs)
        setPaused(*r, true);
    // Commands not yet reached are paused as well; the timed, wait and index commands release such
    // a leftover pause when they start.
    const auto commands = m_commands;
    for (const auto& c : commands)
        if (c->pause)
            guarded("pause()", [&] { c->pause(*this); });
    return *this;
}

Animation& Animation::resume()
{
    if (!m_running || !m_paused)
        return *this;
    m_paused = false;
    for (const auto& r : m_runs)
        setPaused(*r, false);
    const auto commands = m_commands;
    for (const auto& c : commands) {
        // The throttle may have changed during the pause, so it is renewed before the action moves
        // again.
        if (c->action)
            c->action->setThrottle(m_throttle);
        if (c->resume)
            guarded("resume()", [&] { c->resume(*this); });
    }
    return *this;
}

Animation& Animation::clear()
{
    // Has no effect while running, so the handlers of a command in progress remain reachable for
    // stop() and pause().
    if (!m_running)
        m_commands.clear();
    return *this;
}

void Animation::dispose()
{
    if (!m_hasDispose) {
        Logger::error("Animation", "dispose()",
                      "is given by the framework extension step; this animation was made before it");
        return;
    }
    // The order matters: clear() ignores a running animation, so it has to be stopped first.
    stop();
    clear();
}

void Animation::setThrottle(double factor)
{
    // Stored even when idle, and runBody applies it as each command begins. Groups and loops have
    // no action set here; their sub-animations pick it up through handDown.
    m_throttle = factor;
    if (!m_running)
        return;
    for (const auto& c : m_commands)
        if (c->action)
            c->action->setThrottle(factor);
}

// Applies to timed commands that start later; tweens already running keep their interval. An empty
// value leaves new tweens at their own setting.
void Animation::setActionInterval(std::optional<double> interval)
{
    g_actionInterval = interval;
}

std::optional<double> Animation::getActionInterval()
{
    return g_actionInterval;
}

void Animation::installDispose()
{
    g_disposeInstalled = true;
}

bool Animation::isDisposeInstalled()
{
    return g_disposeInstalled;
}

// Restores the shared settings to their initial state. Existing animations keep the dispose
// permission they were created with.
void Animation::resetState()
{
    g_actionInterval.reset();
    g_disposeInstalled = false;
}

} // namespace norva
