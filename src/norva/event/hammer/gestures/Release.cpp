/*
 * Closes a sequence: the infinite index runs it after the other detectors, and no claim is
 * checked.
 */
#include "norva/event/hammer/gestures/Release.h"

#include "norva/event/hammer/Hammer.h"

namespace norva::hammer {

Release::Release()
{
    name = "release";
    index = LAST;
}

bool Release::handler(const std::shared_ptr<GestureRecord>& ev, Hammer& inst)
{
    if (ev->eventType == EVENT_END)
        inst.trigger(name, ev);
    return true;
}

} // namespace norva::hammer
