#pragma once

#include "norva/event/hammer/gestures/Gesture.h"

namespace norva::hammer {

// Fires "release" at the end of every sequence.
class Release : public Gesture {
public:
    Release();
    bool handler(const std::shared_ptr<GestureRecord>& ev, Hammer& inst) override;
};

} // namespace norva::hammer
