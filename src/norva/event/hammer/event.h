#pragma once

#include "norva/event/Event.h"
#include "norva/event/EventDispatcher.h"
#include "norva/event/hammer/const.h"
#include "norva/event/hammer/utils.h"
#include "platform/Object.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norva::hammer {

class Hammer;
class GestureRecord;

// The fields of a gesture record (see GestureRecord).
struct GestureFields {
    // The centre of the bounding box of the touch points, in window coordinates.
    Point center;
    // The device clock when the record was built.
    double timeStamp = 0;
    // The bound object.
    std::weak_ptr<plat::Object> target;
    std::vector<TouchPoint> touches;
    // The phase: EVENT_START, EVENT_MOVE or EVENT_END.
    std::string eventType;
    std::string pointerType = POINTER_TOUCH;
    std::weak_ptr<Event> srcEvent;
    // Against the start record.
    double deltaTime = 0;
    double deltaX = 0;
    double deltaY = 0;
    double velocityX = 0;
    double velocityY = 0;
    double distance = 0;
    double angle = 0;
    std::string direction = DIRECTION_RIGHT;
    // From the previous record's centre; none on the first record of a sequence.
    std::optional<double> interimAngle;
    std::optional<std::string> interimDirection;
    // Of the first two points against the start record's first two points.
    double scale = 1;
    double rotation = 0;
    std::shared_ptr<GestureRecord> startEvent;
    bool drag_locked_to_axis = false;
    std::weak_ptr<Hammer> inst;
};

// What one touch event of a sequence looks like to the detectors, and the `data` of every
// gesture event: listeners read it with `event.data.asObjectOf<hammer::GestureRecord>()`.
class GestureRecord : public plat::Object, public GestureFields {
public:
    static std::shared_ptr<GestureRecord> create() { return std::make_shared<GestureRecord>(); }
    std::string className() const override { return "GestureRecord"; }

    // A new record with the same fields (the touch list copied, the start record shared).
    std::shared_ptr<GestureRecord> copy() const;

    // The framework's touch events have no default handling and no propagation to stop, so
    // these ask nothing of them.
    void preventDefault() {}
    void stopPropagation() {}
    // Ends the running detection of the recogniser that built the record.
    void stopDetect();
};

// The touch binding: what the recogniser's touch listeners read from a framework touch event.
namespace event {

// One finger of a remembered touch list: the touch event that reports it (its position is read
// whenever a record is built, so a lifted finger counts where it was lifted), or, for an event
// that no one holds, the position it had.
struct TouchSource {
    std::shared_ptr<Event> event;
    TouchPoint frozen;
    TouchPoint position() const;
};
using TouchList = std::vector<TouchSource>;

// The phases and the event types listened to for them, in phase order.
const std::array<std::pair<const char*, const char*>, 3>& determineEventTypes();

// Where the finger of a touch event is, in window coordinates: the touch processor's screen
// position when the event carries one, else the event's own x and y (the input manager's).
TouchPoint touchPosition(const Event& e);

// The points the event reports as held: its `touches`. An event of the start or move phase
// without a touch list counts as one point, itself; an event of the end phase without one
// reports that no finger is held any more.
TouchList getTouchList(Event& src, std::string_view phase);

// A gesture record of the touch list as it is now.
std::shared_ptr<GestureRecord> collectEventData(const std::weak_ptr<plat::Object>& element,
                                                std::string_view phase, const TouchList& touches, Event& src);

bool bindDom(EventDispatcher& element, std::string_view type, const EventCallback& handler);
bool unbindDom(EventDispatcher& element, std::string_view type, const EventCallback& handler);

} // namespace event
} // namespace norva::hammer
