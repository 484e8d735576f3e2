/*
 * Translates framework touch events into the records the detectors work on. A touch list is first
 * taken from the event as a set of sources, which the recogniser may keep between events; building
 * a record then reads each source's position and adds the centre, clock time and phase.
 * Measurements against the start are left to the detection.
 */
#include "norva/event/hammer/event.h"

#include "norva/display/TouchProcessor.h"

#include "norva/event/hammer/Hammer.h"
#include "platform/Clock.h"

namespace norva::hammer {

std::shared_ptr<GestureRecord> GestureRecord::copy() const
{
    auto r = create();
    // Assigns only the fields part, so the new record keeps its own object base and identity.
    static_cast<GestureFields&>(*r) = static_cast<const GestureFields&>(*this);
    return r;
}

void GestureRecord::stopDetect()
{
    // Does nothing once the recogniser is gone, since the record holds it weakly.
    if (auto h = inst.lock())
        h->mDetection.stopDetect();
}

namespace event {

TouchPoint TouchSource::position() const
{
    return event ? touchPosition(*event) : frozen;
}

const std::array<std::pair<const char*, const char*>, 3>& determineEventTypes()
{
    static const std::array<std::pair<const char*, const char*>, 3> types{{
        {EVENT_START, Event::TOUCH_DOWN},
        {EVENT_MOVE, Event::TOUCH_MOVE},
        {EVENT_END, Event::TOUCH_UP},
    }};
    return types;
}

TouchPoint touchPosition(const Event& e)
{
    // The touch processor reports layer coordinates in x and y and the window's in screenX
    // and screenY; gestures measure in the window's.
    if (auto* touch = dynamic_cast<const TouchEvent*>(&e))
        return {touch->screenX, touch->screenY, e.idx};
    const Value& sx = e.field("screenX");
    const Value& sy = e.field("screenY");
    // Both must be numbers: with only screenX present the event's own x and y are used, so the two
    // coordinate systems never mix in one point.
    if (sx.isNumber() && sy.isNumber())
        return {sx.asNumber(), sy.asNumber(), e.idx};
    return {e.x, e.y, e.idx};
}

TouchList getTouchList(Event& src, std::string_view phase)
{
    TouchList list;
    if (src.touches.empty()) {
        // The input manager lists every held finger, the pressed one included, so an empty
        // list on a lift means the last finger went up.
        if (phase == EVENT_END)
            return list;
        TouchSource self;
        // Null when no shared pointer owns the event; position() then falls back to the frozen
        // point taken on the next line.
        self.event = std::dynamic_pointer_cast<Event>(src.weak_from_this().lock());
        self.frozen = touchPosition(src);
        list.push_back(std::move(self));
        return list;
    }
    list.reserve(src.touches.size());
    for (const auto& weak : src.touches) {
        TouchSource s;
        s.event = weak.lock();
        // Touches that no longer exist are dropped, so the list can come out empty even for a
        // press or move, which the recogniser then treats as the end.
        if (!s.event)
            continue;
        s.frozen = touchPosition(*s.event);
        list.push_back(std::move(s));
    }
    return list;
}

std::shared_ptr<GestureRecord> collectEventData(const std::weak_ptr<plat::Object>& element,
                                                std::string_view phase, const TouchList& touches, Event& src)
{
    auto r = GestureRecord::create();
    r->touches.reserve(touches.size());
    // Positions are read now, not when the list was taken, so a remembered list yields the
    // fingers' latest places.
    for (const TouchSource& t : touches)
        r->touches.push_back(t.position());
    r->center = utils::getCenter(r->touches);
    r->timeStamp = plat::deviceTime();
    r->target = element;
    r->eventType = std::string(phase);
    r->pointerType = POINTER_TOUCH;
    r->srcEvent = std::dynamic_pointer_cast<Event>(src.weak_from_this().lock());
    return r;
}

bool bindDom(EventDispatcher& element, std::string_view type, const EventCallback& handler)
{
    // Goes in at the default priority; binding the same handler twice returns false and adds
    // nothing.
    return element.addEventListener(type, handler);
}

bool unbindDom(EventDispatcher& element, std::string_view type, const EventCallback& handler)
{
    // Matches on function and source, so it needs the handler that was bound or an equal one.
    return element.removeEventListener(type, handler);
}

} // namespace event
} // namespace norva::hammer
