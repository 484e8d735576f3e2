#pragma once

#include "platform/Timer.h"

#include <memory>

namespace norva {

class DisplayObject;
class PlayerListeners;

// The timer protocol the interval-stepped players share: a loop-mode timer from the pools that
// fires once a span, and the transport calls on it. Every call is safe on a disposed player
// (no timer) and says so by its result.
namespace playerTimer {

// The players' end rule, shared by every player and by the battle's timed view driver: a run
// has ended once its time passes its length, strictly (a step landing on the length still
// shows the closing key).
inline bool runEnded(double t, double length)
{
    return t > length;
}

// Logs a call on a player whose timer is gone, with a stack trace to find the caller.
void missing(const char* operation);

// A stopped loop-mode timer at time 0 and speed 1, spanning `interval`, with no stop listener;
// a new one when the pools have none.
std::shared_ptr<plat::Timer> take(double interval);
// Stops the timer, drops its listener and owner and hands it back to its pool; `timer` is
// empty afterwards. Nothing when it is already empty.
void giveBack(std::shared_ptr<plat::Timer>& timer);

// Rewinds the elapsed time and the timer, and runs it; false without a timer.
bool restart(plat::Timer* timer, double& elapsed);
// Rewinds the elapsed time; a running timer stops and the player's action-stop callback runs.
// False without a timer.
bool stop(plat::Timer* timer, double& elapsed, const PlayerListeners& callbacks, DisplayObject& player);
// Stops and runs the timer silently; false without a timer.
bool pause(plat::Timer* timer);
bool resume(plat::Timer* timer);
// The interval and the timer's span; false (logged) without a timer.
bool setInterval(plat::Timer* timer, double& interval, double seconds);
void setSpeed(plat::Timer* timer, double speed);

} // namespace playerTimer

} // namespace norva
