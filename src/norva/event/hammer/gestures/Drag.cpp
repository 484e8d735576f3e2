/*
 * Turns the moves of a touch sequence into drag gestures. `handler` claims the sequence by writing
 * its name into the current detection record once the distance reaches the minimum, then fires the
 * start and, from that move on, the plain and the directional gesture. `triggered` carries the
 * state from call to call, so an end is fired just for a drag that has started, be it by the lift,
 * by another detector's claim or by `cancel`.
 */
#include "norva/event/hammer/gestures/Drag.h"

#include "norva/event/hammer/Hammer.h"

#include <cmath>

namespace norva::hammer {

Drag::Drag()
{
    name = "drag";
    // After transform (45), so a claim made there in the same step is already on the record when
    // this detector runs.
    index = 50;
    defaults = Table::record({
        {"correct_for_drag_min_distance", true},
        {"drag_block_horizontal", false},
        {"drag_block_vertical", false},
        {"drag_lock_min_distance", 25},
        {"drag_lock_to_axis", false},
        {"drag_max_touches", 1},
        {"drag_min_distance", 10},
    });
}

bool Drag::handler(const std::shared_ptr<GestureRecord>& ev, Hammer& inst)
{
    auto cur = inst.mDetection.current;
    if (!cur)
        return true;
    // Another detector took the sequence over during the drag. Returning here keeps this same step
    // from claiming the name back.
    if (cur->name != name && triggered) {
        inst.trigger(name + "end", ev);
        triggered = false;
        return true;
    }
    // A maximum of 0 or less lifts the limit.
    const double maxTouches = inst.numberOption("drag_max_touches");
    if (maxTouches > 0 && static_cast<double>(ev->touches.size()) > maxTouches)
        return true;

    if (ev->eventType == EVENT_START) {
        triggered = false;
    } else if (ev->eventType == EVENT_MOVE) {
        const double minDistance = inst.numberOption("drag_min_distance");
        // The minimum counts until the claim; a drag under way goes on when the finger comes back
        // near its start.
        if (ev->distance < minDistance && cur->name != name)
            return true;
        if (cur->name != name) {
            cur->name = name;
            if (inst.flagOption("correct_for_drag_min_distance") && ev->distance > 0 && cur->startEvent) {
                // The drag starts where the finger crossed the minimum distance, so it does not
                // jump by that distance at its first move.
                const double factor = std::abs(minDistance / ev->distance);
                // With a minimum of 10 and a move of (12, 16), the distance is 20 and the factor
                // 0.5, so the start shifts by (6, 8), which is 10 long.
                cur->startEvent->center.x += ev->deltaX * factor;
                cur->startEvent->center.y += ev->deltaY * factor;
                inst.mDetection.extendEventData(ev);
            }
        }

        const auto& last = cur->lastEvent;
        // The lock passes from record to record through `last`, so it holds even if the distance
        // drops below the lock minimum again.
        if ((last && last->drag_locked_to_axis) ||
            (inst.flagOption("drag_lock_to_axis") &&
             inst.numberOption("drag_lock_min_distance") <= ev->distance))
            ev->drag_locked_to_axis = true;
        // A locked drag keeps its axis and takes just the sign from the move: after "left", a
        // record that says "up" with deltaX -30 becomes "left" again.
        if (ev->drag_locked_to_axis && last && last->direction != ev->direction) {
            if (utils::isVertical(last->direction))
                ev->direction = ev->deltaY < 0 ? DIRECTION_UP : DIRECTION_DOWN;
            else
                ev->direction = ev->deltaX < 0 ? DIRECTION_LEFT : DIRECTION_RIGHT;
        }

        if (!triggered) {
            inst.trigger(name + "start", ev);
            triggered = true;
        }
        inst.trigger(name, ev);
        inst.trigger(name + ev->direction, ev);

        const bool vertical = utils::isVertical(ev->direction);
        if ((inst.flagOption("drag_block_vertical") && vertical) ||
            (inst.flagOption("drag_block_horizontal") && !vertical))
            ev->preventDefault();
    } else if (ev->eventType == EVENT_END) {
        if (triggered)
            inst.trigger(name + "end", ev);
        triggered = false;
    }
    return true;
}

void Drag::cancel(const std::shared_ptr<GestureRecord>& ev, Hammer& inst)
{
    if (!triggered)
        return;
    // Cleared before the trigger, so a listener that leads back here fires no second end.
    triggered = false;
    inst.trigger(name + "end", ev);
}

} // namespace norva::hammer
