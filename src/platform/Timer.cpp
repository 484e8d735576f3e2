#include "platform/Timer.h"

#include "platform/Log.h"

#include <cmath>

namespace plat {

std::shared_ptr<Timer> Timer::create()
{
    return std::shared_ptr<Timer>(new Timer());
}

void Timer::setSpan(double seconds)
{
    if (std::isnan(seconds)) {
        logError("Timer::setSpan: the span is not a number; 0 is used");
        seconds = 0;
    }
    m_span = seconds;
    seekBoundary();
}

void Timer::setMode(Mode m)
{
    m_mode = m;
    seekBoundary();
}

double Timer::getTime() const
{
    if (m_inListener)
        return m_reported;
    const double t = realTime();
    return t < 0 && t > -TOLERANCE ? 0.0 : t;
}

void Timer::setTime(double t)
{
    resetTime(t);
    m_times = 0;
    if (m_inListener) {
        m_timeSetInListener = true;
        m_reported = t;
    }
    seekBoundary();
}

void Timer::resetTime(double t)
{
    m_time = t;
    m_carry = 0;
}

void Timer::addTime(double dt)
{
    // Compensated (Neumaier) summation: thousands of 1/60 steps stay within a few ulps of
    // their exact sum, far inside the boundary tolerance.
    const double sum = m_time + dt;
    if (std::fabs(m_time) >= std::fabs(dt))
        m_carry += (m_time - sum) + dt;
    else
        m_carry += (dt - sum) + m_time;
    m_time = sum;
}

void Timer::seekBoundary()
{
    // The next boundary is the first k × span not yet reached by the current time.
    m_nextBoundary = 1;
    if (!(m_span > 0) || std::isinf(m_span))
        return;
    const double reached = realTime() + TOLERANCE;
    double k = std::floor(reached / m_span) + 1;
    if (!(k >= 1))
        return;
    constexpr double maxExact = 9007199254740992.0;
    if (k > maxExact)
        k = maxExact;
    std::uint64_t n = static_cast<std::uint64_t>(k);
    // The division may round either way; settle on the exact product.
    while (n > 1 && static_cast<double>(n - 1) * m_span > reached)
        --n;
    for (int i = 0; i < 4 && static_cast<double>(n) * m_span <= reached; ++i)
        ++n;
    m_nextBoundary = n;
}

void Timer::onStart()
{
    m_done = false;
    m_inListener = false;
    m_timeSetInListener = false;
    if (m_mode == Mode::Normal && (!(m_span > 0) || realTime() + TOLERANCE >= m_span)) {
        resetTime(0);
        m_times = 0;
    }
    seekBoundary();
}

bool Timer::fireSpan(double boundary, std::uint64_t generation)
{
    // Restores the timer's state even when the listener throws: the failure stops the timer
    // at the step, but a later start must find it whole.
    struct Reporting {
        Timer& timer;
        SpanListener fn;
        ~Reporting()
        {
            timer.m_inListener = false;
            if (!timer.m_spanListener)
                timer.m_spanListener = std::move(fn);
        }
    };
    ++m_times;
    m_reported = boundary;
    m_inListener = true;
    // Moved out while it runs, so that a listener replacing itself stays valid.
    Reporting reporting{*this, std::move(m_spanListener)};
    m_spanListener = nullptr;
    onTimeChanged(boundary);
    if (reporting.fn && isBusy() && this->generation() == generation)
        reporting.fn(*this, boundary);
    return isBusy() && this->generation() == generation;
}

void Timer::onUpdate(double dt)
{
    const std::uint64_t gen = generation();
    addTime(dt);
    switch (m_mode) {
    case Mode::Normal: {
        const double end = m_span > 0 ? m_span : 0;
        if (m_span > 0 && realTime() + TOLERANCE < m_span)
            break;
        resetTime(end);
        m_done = true;
        // The end was applied with the boundary; nothing is left to report after it.
        fireSpan(end, gen);
        return;
    }
    case Mode::Loop: {
        if (!(m_span > 0)) {
            resetTime(0);
            if (!fireSpan(0, gen))
                return;
            break;
        }
        for (int fired = 0; realTime() + TOLERANCE >= m_span; ++fired) {
            if (fired == MAX_SPANS_PER_STEP) {
                resetTime(std::fmod(realTime(), m_span));
                break;
            }
            m_timeSetInListener = false;
            if (!fireSpan(m_span, gen))
                return;
            if (m_timeSetInListener)
                break;
            addTime(-m_span);
            if (isPaused())
                break;
        }
        break;
    }
    case Mode::Continue: {
        if (!(m_span > 0)) {
            if (!fireSpan(realTime(), gen))
                return;
            break;
        }
        for (int fired = 0;; ++fired) {
            // A product, never a running sum of spans: boundary k is the same number however
            // the time got there.
            const double boundary = static_cast<double>(m_nextBoundary) * m_span;
            if (realTime() + TOLERANCE < boundary)
                break;
            if (fired == MAX_SPANS_PER_STEP) {
                seekBoundary();
                break;
            }
            m_timeSetInListener = false;
            ++m_nextBoundary;
            if (!fireSpan(boundary, gen))
                return;
            if (m_timeSetInListener || isPaused())
                break;
        }
        break;
    }
    }
    onTimeChanged(getTime());
}

} // namespace plat
