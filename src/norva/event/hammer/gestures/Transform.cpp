/*
 * Turns the change in scale and rotation between two fingers into gestures. Moves below both
 * minimums are ignored; one that reaches either claims the sequence, fires the start if none is
 * under way, and then the gestures whose own limit is exceeded. `triggered` remembers the start
 * between calls, so no end is fired without one.
 */
#include "norva/event/hammer/gestures/Transform.h"

#include "norva/event/hammer/Hammer.h"

#include <cmath>

namespace norva::hammer {

Transform::Transform()
{
    name = "transform";
    // Ahead of drag (50), so a drag under way sees this claim in the same step and ends itself.
    index = 45;
    defaults = Table::record(
        {{"transform_always_block", false}, {"transform_min_rotation", 1}, {"transform_min_scale", 0.01}});
}

bool Transform::handler(const std::shared_ptr<GestureRecord>& ev, Hammer& inst)
{
    auto cur = inst.mDetection.current;
    if (!cur)
        return true;
    if (cur->name != name && triggered) {
        inst.trigger(name + "end", ev);
        triggered = false;
        return true;
    }
    if (ev->touches.size() < 2)
        return true;
    if (inst.flagOption("transform_always_block"))
        ev->preventDefault();

    if (ev->eventType == EVENT_START) {
        triggered = false;
    } else if (ev->eventType == EVENT_MOVE) {
        // The deviation from an unchanged size: a scale of 0.97 gives 0.03, which passes the
        // default minimum of 0.01 and counts as "pinchin".
        const double s = std::abs(1 - ev->scale);
        const double r = std::abs(ev->rotation);
        const double minScale = inst.numberOption("transform_min_scale");
        const double minRotation = inst.numberOption("transform_min_rotation");
        if (s < minScale && r < minRotation)
            return true;
        cur->name = name;
        if (!triggered) {
            inst.trigger(name + "start", ev);
            triggered = true;
        }
        inst.trigger(name, ev);
        // Stricter than the claim above: by default a rotation of exactly 1 fires "transform" but
        // not "rotate".
        if (r > minRotation)
            inst.trigger("rotate", ev);
        if (s > minScale) {
            inst.trigger("pinch", ev);
            inst.trigger(ev->scale < 1 ? "pinchin" : "pinchout", ev);
        }
    } else if (ev->eventType == EVENT_END) {
        if (triggered)
            inst.trigger(name + "end", ev);
        triggered = false;
    }
    return true;
}

void Transform::cancel(const std::shared_ptr<GestureRecord>& ev, Hammer& inst)
{
    if (!triggered)
        return;
    triggered = false;
    inst.trigger(name + "end", ev);
}

} // namespace norva::hammer
