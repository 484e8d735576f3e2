#pragma once

#include "norva/event/hammer/gestures/Gesture.h"

namespace norva::hammer {

// Fires "swipe" and its direction variant at the end of a fast enough sequence.
class Swipe : public Gesture {
public:
    Swipe();
    bool handler(const std::shared_ptr<GestureRecord>& ev, Hammer& inst) override;
};

} // namespace norva::hammer
