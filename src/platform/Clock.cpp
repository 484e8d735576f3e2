/*
 * Keeps the simulation's frame counter and two replaceable clocks, which read the system clock
 * while their function is empty. The counter has no lock.
 */
#include "platform/Clock.h"

#include <chrono>

namespace plat {

namespace {
std::uint64_t g_frame = 0;
std::function<double()>& deviceClock()
{
    // Built on first use, so a clock can be set during static initialisation too.
    static std::function<double()> c;
    return c;
}
std::function<std::int64_t()>& calendarClock()
{
    static std::function<std::int64_t()> c;
    return c;
}
} // namespace

std::uint64_t Clock::frame()
{
    return g_frame;
}

void Clock::advance()
{
    ++g_frame;
}

void Clock::reset()
{
    g_frame = 0;
}

double deviceTime()
{
    if (deviceClock())
        return deviceClock()();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void setDeviceClock(std::function<double()> clock)
{
    deviceClock() = std::move(clock);
}

std::int64_t calendarTime()
{
    if (calendarClock())
        return calendarClock()();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void setCalendarClock(std::function<std::int64_t()> clock)
{
    calendarClock() = std::move(clock);
}

void useSimulationDeviceClock()
{
    // Read at each call rather than once: after 90 frames deviceTime() gives 1.5, and
    // Clock::reset() takes it back to 0.
    setDeviceClock([] { return Clock::elapsed(); });
}

} // namespace plat
