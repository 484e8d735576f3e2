#pragma once

#include "norva/event/hammer/gestures/Gesture.h"

namespace norva::hammer {

// Two-finger scale and rotation: "transformstart", "transform", "rotate", "pinch",
// "pinchin" / "pinchout" and "transformend".
class Transform : public Gesture {
public:
    Transform();
    bool handler(const std::shared_ptr<GestureRecord>& ev, Hammer& inst) override;
    void cancel(const std::shared_ptr<GestureRecord>& ev, Hammer& inst) override;

    // From "transformstart" until "transformend".
    bool triggered = false;
};

} // namespace norva::hammer
