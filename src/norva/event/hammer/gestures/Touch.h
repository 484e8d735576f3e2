#pragma once

#include "norva/event/hammer/gestures/Gesture.h"

namespace norva::hammer {

// Fires "touch" when a sequence starts.
class Touch : public Gesture {
public:
    Touch();
    bool handler(const std::shared_ptr<GestureRecord>& ev, Hammer& inst) override;
};

} // namespace norva::hammer
