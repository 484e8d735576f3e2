/*
 * Samples the frame rate on a looping timer and passes it to the log and an optional callback. The
 * rate source is shared by all monitors, while the timer and callback belong to each one.
 */
#include "norva/util/FpsMonitor.h"

#include "norva/util/Logger.h"
#include "platform/App.h"
#include "platform/Timer.h"

namespace norva {

namespace {

std::function<double()>& rateSource()
{
    static std::function<double()> source;
    return source;
}

} // namespace

std::shared_ptr<FpsMonitor> FpsMonitor::create(double period, RateCallback callback)
{
    auto m = std::make_shared<FpsMonitor>();
    m->m_period = period;
    m->m_callback = std::move(callback);
    m->m_timer = plat::Timer::create();
    m->m_timer->setMode(plat::Timer::Mode::Loop);
    m->m_timer->setSpan(period);
    // The monitor owns the timer, so a strong pointer in the timer's listener would form a cycle,
    // and the destructor, which stops the timer, would not run.
    std::weak_ptr<FpsMonitor> weak = m;
    m->m_timer->setSpanListener([weak](plat::Timer&, double) {
        if (auto self = weak.lock())
            self->onTimer();
    });
    return m;
}

FpsMonitor::~FpsMonitor()
{
    if (m_timer)
        m_timer->stop();
}

std::shared_ptr<FpsMonitor> FpsMonitor::play()
{
    m_timer->start();
    return std::static_pointer_cast<FpsMonitor>(shared_from_this());
}

void FpsMonitor::stop()
{
    m_timer->stop();
}

void FpsMonitor::setRateSource(std::function<double()> source)
{
    rateSource() = std::move(source);
}

void FpsMonitor::onTimer()
{
    const double fps = rateSource() ? rateSource()() : plat::App::get().currentFrameRate();
    Logger::debug("FpsMonitor:onTimer", "FPS:", fps);
    if (m_callback)
        m_callback(fps);
}

} // namespace norva
