#pragma once

#include "norva/event/hammer/gestures/Gesture.h"

namespace norva::hammer {

// One-finger dragging once the centre got `drag_min_distance` from the press: "dragstart",
// "drag" and its direction variant at every move, "dragend".
class Drag : public Gesture {
public:
    Drag();
    bool handler(const std::shared_ptr<GestureRecord>& ev, Hammer& inst) override;
    void cancel(const std::shared_ptr<GestureRecord>& ev, Hammer& inst) override;

    // From "dragstart" until "dragend".
    bool triggered = false;
};

} // namespace norva::hammer
