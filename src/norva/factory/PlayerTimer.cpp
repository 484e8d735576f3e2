/*
 * Runs the loop timer that paces a player's steps. `take` hands out a timer in a known state, the
 * transport calls work on it through a raw pointer, and `giveBack` ends its use. The player keeps
 * both the timer and the elapsed time; a transport call given no timer leaves the elapsed time as
 * it was.
 */
#include "norva/factory/PlayerTimer.h"

#include "norva/display/DisplayObject.h"
#include "norva/factory/PlayerEvents.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/Logger.h"

#include <string>

namespace norva::playerTimer {

using plat::Timer;

void missing(const char* operation)
{
    Logger::error(std::string("Timer == nil. I guess you call ") + operation +
                  "() of a Released TweenPlayer");
    Logger::stackTrace();
}

std::shared_ptr<Timer> take(double interval)
{
    std::shared_ptr<Timer> timer;
    PoolManager& pools = PoolManager::get();
    if (pools.isRegistered("cTimer"))
        timer = pools.getAs<Timer>("cTimer");
    if (!timer)
        timer = Timer::create();
    // A pooled timer may still carry its last user's settings, so they are all set again here. The
    // span listener is left to the caller.
    timer->stop();
    timer->setMode(Timer::Mode::Loop);
    timer->setSpeed(1);
    timer->setTime(0);
    timer->setSpan(interval);
    timer->setStopListener(nullptr);
    return timer;
}

void giveBack(std::shared_ptr<Timer>& timer)
{
    if (!timer)
        return;
    std::shared_ptr<Timer> held = std::move(timer);
    timer.reset();
    held->stop();
    held->setSpanListener(nullptr);
    held->owner.reset();
    // A timer that is not in use, or has no pool name, is not put back; `held` just lets go of it.
    if (held->poolState() == PS_USING && !held->poolName().empty())
        PoolManager::get().put(held);
}

bool restart(Timer* timer, double& elapsed)
{
    if (!timer)
        return false;
    elapsed = 0;
    timer->setTime(0);
    timer->start();
    return true;
}

bool stop(Timer* timer, double& elapsed, const PlayerListeners& callbacks, DisplayObject& player)
{
    if (!timer)
        return false;
    elapsed = 0;
    if (timer->isBusy()) {
        // The timer is stopped and the time rewound before the callback, which may restart or
        // dispose the player; neither is touched afterwards.
        timer->stop();
        callbacks.call(EVENT_ACTION_STOP, std::static_pointer_cast<DisplayObject>(player.shared_from_this()));
    }
    return true;
}

bool pause(Timer* timer)
{
    if (!timer)
        return false;
    timer->stop();
    return true;
}

bool resume(Timer* timer)
{
    if (!timer)
        return false;
    timer->start();
    return true;
}

bool setInterval(Timer* timer, double& interval, double seconds)
{
    if (!timer) {
        missing("setInterval");
        return false;
    }
    interval = seconds;
    timer->setSpan(seconds);
    return true;
}

void setSpeed(Timer* timer, double speed)
{
    if (timer)
        timer->setSpeed(speed);
}

} // namespace norva::playerTimer
