/*
 * Judges a swipe on the end record alone: the number of touches must fit and the speed on at least
 * one axis must exceed the limit; the sequence is not claimed.
 */
#include "norva/event/hammer/gestures/Swipe.h"

#include "norva/event/hammer/Hammer.h"

namespace norva::hammer {

Swipe::Swipe()
{
    name = "swipe";
    index = 40;
    defaults = Table::record({{"swipe_max_touches", 1}, {"swipe_min_touches", 1}, {"swipe_velocity", 0.7}});
}

bool Swipe::handler(const std::shared_ptr<GestureRecord>& ev, Hammer& inst)
{
    if (ev->eventType != EVENT_END)
        return true;
    const double maxTouches = inst.numberOption("swipe_max_touches");
    const double minTouches = inst.numberOption("swipe_min_touches");
    const double n = static_cast<double>(ev->touches.size());
    // A maximum of 0 or less switches off the minimum as well.
    if (maxTouches > 0 && (n < minTouches || n > maxTouches))
        return true;
    const Value& velocity = inst.option("swipe_velocity");
    // A falsy option turns swipes off.
    if (velocity.truthy()) {
        const double v = velocity.asNumber(0);
        if (ev->velocityX > v || ev->velocityY > v) {
            inst.trigger(name, ev);
            inst.trigger(name + ev->direction, ev);
        }
    }
    return true;
}

} // namespace norva::hammer
