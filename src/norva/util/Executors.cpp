/*
 * Schedules functions in two ways: calls counted in frames become coroutines run by a platform
 * action, and calls counted in seconds become platform timers. Each entry point first goes through
 * a check that logs an empty function and drops the call, so no task is made for it.
 */
#include "norva/util/Executors.h"

#include "platform/Coroutine.h"
#include "platform/Log.h"
#include "platform/Timer.h"

namespace norva::Executors {

namespace {

bool refuseEmpty(bool empty, const char* call)
{
    if (empty)
        plat::logError(std::string("Executors.") + call + ": no function given");
    return empty;
}

plat::Task loopBody(std::function<bool()> fn)
{
    // The function is called before the wait, so one that returns true at once costs no extra
    // frame.
    while (!fn())
        co_await plat::nextFrame();
}

// Both parameters are taken by value, so the coroutine keeps its own copies while suspended; a
// reference could dangle once the scheduling call has returned.
plat::Task laterFrameBody(int frames, std::function<void()> fn)
{
    for (int i = 0; i < frames; ++i)
        co_await plat::nextFrame();
    fn();
}

void runTask(plat::Task body)
{
    plat::CoroutineAction::create()->run(std::move(body));
}

} // namespace

void callLoop(std::function<bool()> fn)
{
    if (refuseEmpty(!fn, "callLoop"))
        return;
    runTask(loopBody(std::move(fn)));
}

void callLoopForTime(double seconds, std::function<bool()> fn)
{
    if (refuseEmpty(!fn, "callLoopForTime"))
        return;
    auto timer = plat::Timer::create();
    timer->setMode(plat::Timer::Mode::Loop);
    timer->setSpan(seconds);
    timer->setSpanListener([fn = std::move(fn)](plat::Timer& t, double) {
        if (fn())
            t.stop();
    });
    timer->start();
}

void callLater(std::function<void()> fn)
{
    if (refuseEmpty(!fn, "callLater"))
        return;
    runTask(laterFrameBody(0, std::move(fn)));
}

void callLaterFrame(int frames, std::function<void()> fn)
{
    if (refuseEmpty(!fn, "callLaterFrame"))
        return;
    runTask(laterFrameBody(frames, std::move(fn)));
}

void callLaterTime(double seconds, std::function<void()> fn)
{
    if (refuseEmpty(!fn, "callLaterTime"))
        return;
    auto timer = plat::Timer::create();
    timer->setMode(plat::Timer::Mode::Normal);
    timer->setSpan(seconds);
    timer->setSpanListener([fn = std::move(fn)](plat::Timer&, double) { fn(); });
    timer->start();
}

} // namespace norva::Executors
