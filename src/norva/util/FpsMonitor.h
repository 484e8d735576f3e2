#pragma once

#include "platform/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace plat {
class Timer;
}

namespace norva {

// Reports the engine's frame rate (simulation steps per real second, headless runs included)
// once every period: a debug line "FpsMonitor:onTimer" "FPS:" rate, and the callback, when
// given, with the rate.
class FpsMonitor : public plat::Object {
public:
    using RateCallback = std::function<void(double fps)>;

    static std::shared_ptr<FpsMonitor> create(double period, RateCallback callback = nullptr);
    ~FpsMonitor() override;
    std::string className() const override { return "FpsMonitor"; }

    // Starts the looping timer; gives the monitor.
    std::shared_ptr<FpsMonitor> play();
    void stop();
    double period() const { return m_period; }

    // Where the rate is read; the frame driver's unless set (an empty function restores it).
    static void setRateSource(std::function<double()> source);

private:
    void onTimer();

    double m_period = 1;
    RateCallback m_callback;
    std::shared_ptr<plat::Timer> m_timer;
};

} // namespace norva
