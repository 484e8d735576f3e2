#pragma once

#include "norva/core/Table.h"

#include <limits>
#include <memory>
#include <string>

namespace norva::hammer {

class GestureRecord;
class Hammer;

// A gesture detector: run at every step of a touch sequence in ascending index, it may claim
// the sequence (the detection record's name) and fires its gestures through the recogniser.
// Each recogniser owns one instance of each detector, so detector state belongs to one object.
class Gesture {
public:
    static constexpr double FIRST = -std::numeric_limits<double>::infinity();
    static constexpr double LAST = std::numeric_limits<double>::infinity();

    virtual ~Gesture() = default;

    // One step with the completed record; false stops the detection.
    virtual bool handler(const std::shared_ptr<GestureRecord>& ev, Hammer& inst) = 0;
    // The sequence was cut off (a cancelled touch, or a lift that never arrived): end what the
    // detector has going. Only the drag and transform ends are fired; a cut-off sequence is
    // no tap, swipe or release.
    virtual void cancel(const std::shared_ptr<GestureRecord>& ev, Hammer& inst)
    {
        (void)ev;
        (void)inst;
    }
    // The recogniser is disposed: stop timers.
    virtual void dispose() {}

    std::string name;
    double index = 1000;
    TablePtr defaults = Table::make();
};

} // namespace norva::hammer
