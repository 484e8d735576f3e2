/*
 * Detects a press held in place by running a timer against the finger's movement. The start claims
 * the sequence and restarts the timer; a move beyond the threshold, the end, `cancel` or `dispose`
 * stops it. If the time runs out first, `onTimeout` fires the gesture with the last record,
 * provided the sequence still bears this detector's name.
 */
#include "norva/event/hammer/gestures/Hold.h"

#include "norva/event/hammer/Hammer.h"
#include "platform/Timer.h"

namespace norva::hammer {

Hold::Hold()
{
    name = "hold";
    index = 10;
    defaults = Table::record({{"hold_threshold", 1}, {"hold_timeout", 0.5}});
}

bool Hold::handler(const std::shared_ptr<GestureRecord>& ev, Hammer& inst)
{
    last = ev;
    if (ev->eventType == EVENT_START) {
        utils::clearTimeout(timer);
        if (auto cur = inst.mDetection.current)
            cur->name = name;
        if (!timer) {
            timer = plat::Timer::create();
            timer->setMode(plat::Timer::Mode::Normal);
            // The recogniser may be gone when the time-out ends: it is looked up, never kept.
            std::weak_ptr<Hammer> weak = std::static_pointer_cast<Hammer>(inst.shared_from_this());
            timer->setSpanListener([weak, this](plat::Timer&, double) {
                // The lock also keeps the recogniser, and with it this detector, alive while
                // `onTimeout` runs.
                if (auto h = weak.lock())
                    onTimeout(*h);
            });
        }
        timer->setSpan(inst.numberOption("hold_timeout"));
        timer->setTime(0);
        timer->start();
    } else if (ev->eventType == EVENT_MOVE) {
        if (ev->distance > inst.numberOption("hold_threshold"))
            utils::clearTimeout(timer);
    } else if (ev->eventType == EVENT_END) {
        utils::clearTimeout(timer);
    }
    return true;
}

void Hold::onTimeout(Hammer& inst)
{
    auto cur = inst.mDetection.current;
    // A detector that claimed the sequence meanwhile has replaced the name, which voids the hold.
    if (cur && cur->name == name && !inst.isDisposed())
        inst.trigger(name, last);
}

void Hold::cancel(const std::shared_ptr<GestureRecord>&, Hammer&)
{
    utils::clearTimeout(timer);
}

void Hold::dispose()
{
    utils::clearTimeout(timer);
    last.reset();
}

} // namespace norva::hammer
