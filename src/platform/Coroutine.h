#pragma once

#include "platform/Action.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace plat {

class CoroutineAction;

// The body of a coroutine action, or a part of one: a Task can co_await another Task (the
// inner one runs at once, by symmetric transfer, and the outer one resumes where it left off).
// Bodies wait with `co_await nextFrame()` and `co_await until(action)`. Write bodies as member
// or free coroutine functions taking their arguments by value; never as capturing lambdas
// (the captures die with the lambda object while the frame still runs). Frames that refer to
// objects which may be disposed meanwhile hold them weakly.
//
// An exception escaping a body (or a task it awaits) is logged and ends that coroutine action
// only; the awaiting task is not resumed. Once the action is stopped, the body runs on to its
// next wait at most and is never resumed past it.
class Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        CoroutineAction* owner = nullptr;
        bool failed = false;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : m_h(h) {}
    Task(Task&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
    Task& operator=(Task&& o) noexcept
    {
        if (this != &o) {
            destroy();
            m_h = std::exchange(o.m_h, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { destroy(); }

    bool valid() const { return static_cast<bool>(m_h); }
    bool done() const { return !m_h || m_h.done(); }
    Handle handle() const { return m_h; }

    // Awaiting a task from another task runs it inside the same coroutine action.
    struct Awaiter {
        Handle inner;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> outer) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{m_h}; }

private:
    void destroy()
    {
        if (m_h)
            m_h.destroy();
        m_h = {};
    }
    Handle m_h;
};

// Waits until the next step of the coroutine's action.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() { return {}; }

// Waits until an action is no longer busy; resumes on the first step at which it is not (at
// once when it is not busy now).
struct Until {
    std::shared_ptr<Action> action;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<Task::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};
inline Until until(std::shared_ptr<Action> action) { return Until{std::move(action)}; }

// An action that runs a coroutine body: the body starts on the action's first step and is
// resumed on each later step whose wait is satisfied; when the body returns the action ends.
// Stopping the action, even from inside its own body, never destroys the body while it runs:
// the frame goes when the running part returns, or at once when the body is waiting.
class CoroutineAction : public Action {
public:
    static std::shared_ptr<CoroutineAction> create();
    std::string className() const override { return "CoroutineAction"; }

    // Gives the action its body and starts it (under the root, or under a parent). A busy
    // action is stopped first; a call from inside the action's own body is refused.
    void run(Task body, const std::shared_ptr<Action>& parent = nullptr);

protected:
    CoroutineAction() = default;
    void onUpdate(double dt) override;
    void onStop() override;
    bool isDone() const override;

private:
    friend struct NextFrame;
    friend struct Until;
    friend struct Task::promise_type;
    friend struct Task::Awaiter;
    friend struct Task::promise_type::FinalAwaiter;

    // Whether the body may go on past a wait: false once the action was stopped or failed.
    bool mayContinue() const { return isBusy() && !m_dropPending && !m_finished; }
    void dropBody();

    Task m_body;
    std::coroutine_handle<> m_resumePoint;
    std::shared_ptr<Action> m_waitingOn;
    bool m_started = false;
    bool m_finished = false;
    bool m_running = false;
    bool m_dropPending = false;
};

} // namespace plat
