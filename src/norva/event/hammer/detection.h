#pragma once

#include "norva/event/hammer/event.h"
#include "norva/event/hammer/utils.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva::hammer {

class Gesture;
class Hammer;

// One touch sequence as the detectors see it.
struct DetectionRecord {
    // The gesture that claimed the sequence: empty at its start, then "hold", "drag",
    // "transform" or "tap".
    std::string name;
    // A copy of the sequence's first record; its touch list is copied again whenever the
    // number of points changes.
    std::shared_ptr<GestureRecord> startEvent;
    std::shared_ptr<GestureRecord> lastEvent;
    // The record at which the velocity was last sampled.
    std::shared_ptr<GestureRecord> lastVEvent;
    std::optional<Point> velocity;
    std::weak_ptr<Hammer> inst;
    bool reachedTapMaxDistance = false;
};

// The detection state of one recogniser: the detectors in run order, the running sequence and
// the last finished one (for the double tap).
class Detection {
public:
    explicit Detection(Hammer& inst) : m_inst(inst) {}
    Detection(const Detection&) = delete;
    Detection& operator=(const Detection&) = delete;

    // Adds a detector, keeping the list sorted by index (equal indexes in registration order).
    void register_(Gesture& gesture);

    // Starts a sequence with its first record, unless the recogniser is disabled or a sequence
    // is running.
    void startDetect(const std::shared_ptr<GestureRecord>& ev);
    // One step of the running sequence.
    void detect(const std::shared_ptr<GestureRecord>& ev);
    // Ends the running sequence: it becomes `previous`.
    void stopDetect();
    // Fills the record's deltas, velocity, angles, distance, direction, scale and rotation
    // against the running sequence.
    void extendEventData(const std::shared_ptr<GestureRecord>& ev);

    std::vector<Gesture*> gestures;
    std::shared_ptr<DetectionRecord> current;
    std::optional<DetectionRecord> previous;
    bool stopped = false;

private:
    Hammer& m_inst;
};

} // namespace norva::hammer
