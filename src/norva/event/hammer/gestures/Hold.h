#pragma once

#include "norva/event/hammer/gestures/Gesture.h"

namespace plat {
class Timer;
}

namespace norva::hammer {

// Fires "hold" when a press stays within `hold_threshold` of its start for `hold_timeout`
// seconds and nothing else claimed the sequence meanwhile. The time-out is an engine timer, so
// it ends between frames.
class Hold : public Gesture {
public:
    Hold();
    bool handler(const std::shared_ptr<GestureRecord>& ev, Hammer& inst) override;
    void cancel(const std::shared_ptr<GestureRecord>& ev, Hammer& inst) override;
    void dispose() override;

    // Made at the first press.
    std::shared_ptr<plat::Timer> timer;
    // The last record the detector saw: the data of "hold".
    std::shared_ptr<GestureRecord> last;

private:
    void onTimeout(Hammer& inst);
};

} // namespace norva::hammer
