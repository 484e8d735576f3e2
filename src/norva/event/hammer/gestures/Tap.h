#pragma once

#include "norva/event/hammer/gestures/Gesture.h"

namespace norva::hammer {

// "tap" for a short press that stayed near its start, and "doubletap" when it follows a tap
// closely enough.
class Tap : public Gesture {
public:
    Tap();
    bool handler(const std::shared_ptr<GestureRecord>& ev, Hammer& inst) override;
};

} // namespace norva::hammer
