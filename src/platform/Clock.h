#pragma once

#include <cstdint>
#include <functional>

namespace plat {

// The fixed simulation step: every frame advances the simulation by exactly 1/60 s, and the
// elapsed time is computed from the integer frame count so it never drifts.
class Clock {
public:
    static constexpr int STEPS_PER_SECOND = 60;
    static constexpr double STEP = 1.0 / STEPS_PER_SECOND;

    static std::uint64_t frame();
    static double elapsed() { return static_cast<double>(frame()) * STEP; }
    static void advance();
    static void reset();
};

// The device clock: wall time in seconds. Headless and test runs point it at simulation time
// so that time-outs and gesture timings follow the frames.
double deviceTime();
void setDeviceClock(std::function<double()> clock);
// Makes the device clock follow the simulation clock (elapsed()).
void useSimulationDeviceClock();

// The calendar clock: "now" for days and dates, in whole seconds since the Unix epoch. It is the
// system clock unless a test sets one, and never follows simulation time (a day must not end
// after a few thousand frames). The client and the local game server read the same clock.
std::int64_t calendarTime();
// An empty function puts the system clock back.
void setCalendarClock(std::function<std::int64_t()> clock);

} // namespace plat
