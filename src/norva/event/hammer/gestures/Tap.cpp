#include "norva/event/hammer/gestures/Tap.h"

#include "norva/event/hammer/Hammer.h"

namespace norva::hammer {

namespace {

// Times are differences of clock readings; on the simulation's clock (frame × step) a span of
// whole frames comes out a bit above or below its value depending on where it lies, so a
// press of exactly the limit would be a tap or not by chance.
constexpr double TIME_TOLERANCE = 1e-9;

} // namespace

Tap::Tap()
{
    name = "tap";
    index = 100;
    defaults = Table::record({
        {"doubletap_distance", 20},
        {"doubletap_interval", 0.3},
        {"tap_always", true},
        {"tap_max_distance", 10},
        {"tap_max_touchtime", 0.25},
    });
}

bool Tap::handler(const std::shared_ptr<GestureRecord>& ev, Hammer& inst)
{
    auto cur = inst.mDetection.current;
    if (!cur)
        return true;
    if (ev->eventType == EVENT_MOVE && !cur->reachedTapMaxDistance)
        cur->reachedTapMaxDistance = ev->distance > inst.numberOption("tap_max_distance");
    if (ev->eventType != EVENT_END)
        return true;
    if (cur->reachedTapMaxDistance || ev->deltaTime > inst.numberOption("tap_max_touchtime") + TIME_TOLERANCE)
        return true;

    const auto& prev = inst.mDetection.previous;
    bool didDoubleTap = false;
    if (prev && prev->name == name && prev->lastEvent &&
        ev->timeStamp - prev->lastEvent->timeStamp <
            inst.numberOption("doubletap_interval") - TIME_TOLERANCE &&
        ev->distance < inst.numberOption("doubletap_distance")) {
        inst.trigger("doubletap", ev);
        didDoubleTap = true;
    }
    if (!didDoubleTap || inst.flagOption("tap_always")) {
        cur->name = name;
        inst.trigger(name, ev);
    }
    return true;
}

} // namespace norva::hammer
