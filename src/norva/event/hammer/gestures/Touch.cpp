/*
 * Runs ahead of the other detectors through its index of minus infinity, so mouse input is
 * filtered and the default action prevented before they see the record.
 */
#include "norva/event/hammer/gestures/Touch.h"

#include "norva/event/hammer/Hammer.h"

namespace norva::hammer {

Touch::Touch()
{
    name = "touch";
    index = FIRST;
    defaults = Table::record({{"prevent_default", false}, {"prevent_mouseevents", false}});
}

bool Touch::handler(const std::shared_ptr<GestureRecord>& ev, Hammer& inst)
{
    if (inst.flagOption("prevent_mouseevents") && ev->pointerType == POINTER_MOUSE) {
        // Filtered mouse input returns before the trigger, so it fires no "touch".
        ev->stopDetect();
        return true;
    }
    if (inst.flagOption("prevent_default"))
        ev->preventDefault();
    if (ev->eventType == EVENT_START)
        inst.trigger(name, ev);
    return true;
}

} // namespace norva::hammer
