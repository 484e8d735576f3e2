/*
 * Runs a coroutine body in slices, at most one resume per step of its action. A waiting body
 * leaves its handle in m_resumePoint, with the awaited action in m_waitingOn if there is one, and
 * onUpdate() picks them up on a later step. Nested tasks share the owner of the outermost one and
 * pass control directly to each other. Each wait first asks mayContinue(), so a stopped or failed
 * action leaves its body suspended until the frame is destroyed.
 */
#include "platform/Coroutine.h"

#include "platform/Guard.h"
#include "platform/Log.h"

#include <string>

namespace plat {

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept
{
    const promise_type& p = h.promise();
    // The no-op handle returns control to the resume() in onUpdate(). The outermost body ends this
    // way because it has no continuation.
    if (!p.continuation || p.failed || (p.owner && !p.owner->mayContinue()))
        return std::noop_coroutine();
    return p.continuation;
}

void Task::promise_type::unhandled_exception()
{
    // Set before the final suspend runs, which reads it and leaves the awaiting task suspended.
    failed = true;
    reportSeamFailure("coroutine body");
    if (owner)
        owner->m_finished = true;
}

std::coroutine_handle<> Task::Awaiter::await_suspend(std::coroutine_handle<promise_type> outer) noexcept
{
    CoroutineAction* owner = outer.promise().owner;
    if (owner && !owner->mayContinue())
        return std::noop_coroutine();
    // An empty or finished task has nothing to run, so the outer one goes straight on.
    if (!inner || inner.done())
        return outer;
    inner.promise().continuation = outer;
    // run() sets the owner on the outermost task only; inner ones receive it here, before their
    // first wait needs it.
    inner.promise().owner = owner;
    return inner;
}

void NextFrame::await_suspend(std::coroutine_handle<Task::promise_type> h) noexcept
{
    CoroutineAction* owner = h.promise().owner;
    if (!owner) {
        logError("nextFrame() awaited outside a coroutine action; the body stays suspended");
        return;
    }
    if (!owner->mayContinue())
        return;
    // The handle is that of the innermost waiting task, so the next step goes on there and not in
    // the outer body.
    owner->m_resumePoint = h;
    owner->m_waitingOn.reset();
}

bool Until::await_suspend(std::coroutine_handle<Task::promise_type> h) noexcept
{
    CoroutineAction* owner = h.promise().owner;
    if (!owner) {
        logError("until() awaited outside a coroutine action; the body stays suspended");
        return true;
    }
    if (!owner->mayContinue())
        return true;
    // Returning false means the coroutine does not suspend at all and goes on within the same
    // step.
    if (!action || !action->isBusy())
        return false;
    owner->m_resumePoint = h;
    owner->m_waitingOn = std::move(action);
    return true;
}

std::shared_ptr<CoroutineAction> CoroutineAction::create()
{
    return std::shared_ptr<CoroutineAction>(new CoroutineAction());
}

void CoroutineAction::run(Task body, const std::shared_ptr<Action>& parent)
{
    if (m_running) {
        logError("CoroutineAction::run called from inside its own body; ignored");
        return;
    }
    if (isBusy())
        stop();
    dropBody();
    m_body = std::move(body);
    m_started = false;
    m_finished = false;
    m_resumePoint = {};
    m_waitingOn.reset();
    // Must come before start(): every wait in the body finds its action through this pointer.
    if (m_body.valid())
        m_body.handle().promise().owner = this;
    start(parent);
}

void CoroutineAction::onUpdate(double)
{
    if (m_finished)
        return;
    if (!m_body.valid() || m_body.done()) {
        m_finished = true;
        return;
    }
    std::coroutine_handle<> next;
    if (!m_started) {
        m_started = true;
        next = m_body.handle();
    } else {
        if (m_waitingOn) {
            if (m_waitingOn->isBusy())
                return;
            m_waitingOn.reset();
        }
        // Emptied before resuming, so a body that suspends on a foreign awaitable leaves nothing
        // here, and the next step can tell and end the action.
        next = std::exchange(m_resumePoint, {});
        if (!next) {
            logError("coroutine body waits on something other than nextFrame() or until(); ended");
            m_finished = true;
            return;
        }
    }
    {
        // While this is set, onStop() only marks the body for dropping and run() refuses a new
        // one, since a running frame must not be destroyed.
        ScopedFlag running(m_running);
        next.resume();
    }
    if (m_body.done())
        m_finished = true;
    // Carries out a stop made from inside the body, now that the frame is no longer executing.
    if (m_dropPending)
        dropBody();
}

void CoroutineAction::onStop()
{
    m_resumePoint = {};
    m_waitingOn.reset();
    if (m_running)
        m_dropPending = true;
    else
        dropBody();
}

bool CoroutineAction::isDone() const
{
    return m_finished;
}

void CoroutineAction::dropBody()
{
    m_dropPending = false;
    // Moved out first: code run by the frame's destructors finds the action without a body.
    Task dead = std::move(m_body);
}

} // namespace plat
