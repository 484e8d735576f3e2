#pragma once

#include "platform/Action.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace plat {

// A timer over a span of seconds, stepped by the action tree.
//
// - Normal: plays the span once; at its end fires the span-end listener, then stops (stop
//   listener). Its time then reads the span; start() on a timer at its end rewinds to 0.
// - Loop: at every span end fires the span-end listener and wraps round, keeping the overshoot.
// - Continue: the time keeps growing across spans; the span-end listener fires once for every
//   boundary k × span that the time passes; the time may be set back and boundaries follow it.
//
// Time advances by dt × throttle at each step, the first step included. Boundaries are
// compared with a tolerance of 1e-9 s (six steps of 1/60 reach 0.1). While the span-end
// listener runs, getTime() reports the boundary exactly (k × span, computed as a product);
// afterwards the timer keeps its real time, summed with compensation so that it does not drift.
// Several boundaries crossed in one step fire once each, up to MAX_SPANS_PER_STEP; beyond that
// the missed ones are dropped so the timer catches up instead of falling further behind. A
// span of 0 or less fires at most once per step. setTime() from inside the span-end listener
// wins over the automatic wrap, and no further boundary fires in that step.
class Timer : public Action {
public:
    enum class Mode : std::uint8_t { Normal, Loop, Continue };
    // The time of the boundary that was reached.
    using SpanListener = std::function<void(Timer&, double boundaryTime)>;

    static constexpr double TOLERANCE = 1e-9;
    static constexpr int MAX_SPANS_PER_STEP = 1000;

    static std::shared_ptr<Timer> create();
    std::string className() const override { return "Timer"; }

    // A span that is not a number is refused (logged) and taken as 0.
    void setSpan(double seconds);
    double getSpan() const { return m_span; }
    void setMode(Mode m);
    Mode getMode() const { return m_mode; }
    // Speed is the timer's throttle.
    void setSpeed(double f) { setThrottle(f); }
    double getSpeed() const { return getThrottle(); }

    // The boundary while the span-end listener runs; the real time otherwise (a pass that
    // ended within the tolerance before its boundary reads 0, not a tiny negative number).
    double getTime() const;
    // Moves the time; in the continue mode the next boundary is the first one after it.
    void setTime(double t);
    // How many span ends have fired since the timer was made or its time was set.
    std::uint64_t getTimesExecuted() const { return m_times; }

    void setSpanListener(SpanListener fn) { m_spanListener = std::move(fn); }

protected:
    Timer() = default;
    void onStart() override;
    void onUpdate(double dt) override;
    bool isDone() const override { return m_done; }

    // Called at every span end with the boundary (before the span-end listener) and after
    // every step with the timer's current time; animators apply their curves here.
    virtual void onTimeChanged(double time) { (void)time; }

private:
    // Fires one span end; false when the listener stopped or restarted the timer.
    bool fireSpan(double boundary, std::uint64_t generation);
    void addTime(double dt);
    void resetTime(double t);
    void seekBoundary();
    double realTime() const { return m_time + m_carry; }

    double m_span = 1;
    double m_time = 0;          // within the current pass (loop) or overall
    double m_carry = 0;         // the compensation of the running sum of m_time
    double m_reported = 0;      // the boundary being reported, while the listener runs
    std::uint64_t m_times = 0;
    std::uint64_t m_nextBoundary = 1;
    Mode m_mode = Mode::Normal;
    bool m_done = false;
    bool m_inListener = false;
    bool m_timeSetInListener = false;
    SpanListener m_spanListener;
};

} // namespace plat
