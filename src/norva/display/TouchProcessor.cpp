/*
 * Turns the window touches of an event source into touch events for one layer's objects. A down
 * records a point and captures the object hit; move, up and cancel look that point up by touch id,
 * and up and cancel remove it at the end. Delivery runs from the captured object through its
 * parents, then for later events from the object now under the finger, and last to the layer
 * unless a listener stopped it. A stop is handed back to the source event.
 */
#include "norva/display/TouchProcessor.h"

#include "norva/display/DisplayObject.h"
#include "norva/display/Layer.h"
#include "norva/display/Scene.h"
#include "norva/util/Logger.h"

#include <algorithm>

namespace norva {

namespace {

std::shared_ptr<TouchEvent> makeShared(const char* type)
{
    return std::make_shared<TouchEvent>(type);
}

} // namespace

std::shared_ptr<TouchProcessor> TouchProcessor::create(const std::shared_ptr<Layer>& layer)
{
    if (!layer) {
        Logger::error("TouchProcessor, a touch processor needs a layer!");
        return nullptr;
    }
    auto p = std::make_shared<TouchProcessor>();
    p->m_layer = layer;
    return p;
}

// The four events are built once and shared by all processors, which is why their fields are
// refilled for each touch. A type other than down, up or move gives the cancel event.
TouchEvent& TouchProcessor::sharedEvent(std::string_view type)
{
    static const std::shared_ptr<TouchEvent> down = makeShared(Scene::EVENT_TOUCH_DOWN);
    static const std::shared_ptr<TouchEvent> up = makeShared(Scene::EVENT_TOUCH_UP);
    static const std::shared_ptr<TouchEvent> move = makeShared(Scene::EVENT_TOUCH_MOVE);
    static const std::shared_ptr<TouchEvent> cancel = makeShared(Scene::EVENT_TOUCH_CANCEL);
    if (type == Scene::EVENT_TOUCH_DOWN)
        return *down;
    if (type == Scene::EVENT_TOUCH_UP)
        return *up;
    if (type == Scene::EVENT_TOUCH_MOVE)
        return *move;
    return *cancel;
}

void TouchProcessor::setEventSource(const std::shared_ptr<EventDispatcher>& source,
                                    std::optional<double> priority)
{
    // The processor must already be owned by a shared pointer, as create arranges. Removal below
    // passes newly built callbacks, not the ones stored at registration, so it depends on
    // callbacks matching by object and method.
    auto self = std::static_pointer_cast<TouchProcessor>(shared_from_this());
    const EventCallback down = EventCallback::member(self, &TouchProcessor::touchDownHandler);
    const EventCallback up = EventCallback::member(self, &TouchProcessor::touchUpHandler);
    const EventCallback move = EventCallback::member(self, &TouchProcessor::touchMoveHandler);
    const EventCallback cancel = EventCallback::member(self, &TouchProcessor::touchCancelHandler);
    if (auto old = m_source.lock()) {
        old->removeEventListener(Scene::EVENT_TOUCH_DOWN, down);
        old->removeEventListener(Scene::EVENT_TOUCH_UP, up);
        old->removeEventListener(Scene::EVENT_TOUCH_MOVE, move);
        old->removeEventListener(Scene::EVENT_TOUCH_CANCEL, cancel);
    }
    m_source = source;
    if (!source)
        return;
    const double p = priority.value_or(Event::PRIORITY_DEFAULT);
    source->addEventListener(Scene::EVENT_TOUCH_DOWN, down, p);
    source->addEventListener(Scene::EVENT_TOUCH_UP, up, p);
    source->addEventListener(Scene::EVENT_TOUCH_MOVE, move, p);
    source->addEventListener(Scene::EVENT_TOUCH_CANCEL, cancel, p);
}

// Updates the stored point of this touch id, or fills the caller's scratch when there is none;
// storing a scratch point is left to the caller. If the stored x is 10 and the touch now maps to
// 14, oldX becomes 10 and moveX 4; with fresh set, oldX becomes 14 and moveX 0.
TouchPoint& TouchProcessor::updatePoint(Event& e, bool fresh, TouchPoint& scratch)
{
    auto it =
        std::find_if(m_points.begin(), m_points.end(), [&](const TouchPoint& p) { return p.idx == e.idx; });
    TouchPoint& p = it != m_points.end() ? *it : scratch;
    const bool hadPosition = p.hasPosition && !fresh;
    p.idx = e.idx;
    p.tapCount = e.tapCount;
    p.touches = e.touches;
    p.oldX = p.x;
    p.oldY = p.y;
    if (auto layer = m_layer.lock()) {
        auto [x, y] = layer->wndToWorld(e.x, e.y);
        p.x = x;
        p.y = y;
    }
    p.screenX = e.x;
    p.screenY = e.y;
    p.stoped = e.stoped;
    if (hadPosition) {
        p.moveX = p.x - p.oldX;
        p.moveY = p.y - p.oldY;
    } else {
        p.oldX = p.x;
        p.oldY = p.y;
        p.moveX = p.moveY = 0;
    }
    p.hasPosition = true;
    return p;
}

std::shared_ptr<DisplayObject> TouchProcessor::hitTest(double x, double y) const
{
    auto layer = m_layer.lock();
    if (!layer)
        return nullptr;
    for (const auto& prop : layer->platLayer().propListForPoint(x, y, 0)) {
        auto object = displayObjectOf(prop.get());
        if (!object)
            continue;
        // An object that fails a test is passed over rather than ending the search, so a touch
        // falls through it to the next one in the list.
        if (object->getVisible() && object->isInClipRect(x, y) && object->isTouchEnabled())
            return object;
    }
    return nullptr;
}

// Leaves componentStoped alone, so the down handler has to clear it itself.
void TouchProcessor::fill(TouchEvent& te, const TouchPoint& p)
{
    te.idx = p.idx;
    te.tapCount = p.tapCount;
    te.touches = p.touches;
    te.x = p.x;
    te.y = p.y;
    te.screenX = p.screenX;
    te.screenY = p.screenY;
    te.oldX = p.oldX;
    te.oldY = p.oldY;
    te.moveX = p.moveX;
    te.moveY = p.moveY;
    te.stoped = p.stoped;
    te.points = nullptr;
    te.data = Value();
}

void TouchProcessor::bubble(TouchEvent& te, const std::shared_ptr<DisplayObject>& from)
{
    // A stop does not cut the climb short: every touch-enabled ancestor still gets the event, and
    // a disabled one is skipped without hiding its parents. The stop is gathered separately, so if
    // a child stops the event and a later dispatch clears the flag, it is still stopped at the
    // end.
    bool stopped = te.stoped;
    for (auto o = from; o; o = o->getParent()) {
        if (!o->isTouchEnabled())
            continue;
        o->dispatchEvent(te);
        if (te.stoped)
            stopped = true;
    }
    te.stoped = stopped;
}

void TouchProcessor::touchDownHandler(Event& e)
{
    auto layer = m_layer.lock();
    // A routed touch that reaches the scene itself on its way up is not a new touch.
    if (!m_enabled || !layer || dynamic_cast<TouchEvent*>(&e))
        return;
    // Held for the whole delivery: a listener may dispose the layer and with it this processor.
    auto self = shared_from_this();
    TouchPoint scratch;
    // Every touch down starts its point afresh, even when an earlier touch of the same id never
    // ended on this layer, so that its first move is measured from here.
    TouchPoint& p = updatePoint(e, true, scratch);
    auto captured = hitTest(p.x, p.y);
    p.touchingProp = captured;
    // A copy, since push_back may move the vector's storage and listeners run before the handler
    // is done. A known id was updated in place, so a repeated down adds no second entry.
    TouchPoint point = p;
    if (&p == &scratch)
        m_points.push_back(point);

    TouchEvent& te = sharedEvent(Scene::EVENT_TOUCH_DOWN);
    fill(te, point);
    te.points = &m_points;
    te.componentStoped = false;
    if (captured)
        bubble(te, captured);
    if (!te.stoped)
        layer->dispatchEvent(te);
    if (te.stoped)
        e.stop();
    // The event outlives this processor, so it must not keep a pointer to its points.
    te.points = nullptr;
}

void TouchProcessor::followUp(Event& e, std::string_view type, bool ends)
{
    auto layer = m_layer.lock();
    if (!m_enabled || !layer || dynamic_cast<TouchEvent*>(&e))
        return;
    auto self = shared_from_this();
    TouchPoint scratch;
    // A touch with no recorded down lands in scratch: it has no captured object and zero movement,
    // but still reaches whatever is under it.
    TouchPoint point = updatePoint(e, false, scratch);
    TouchEvent& te = sharedEvent(type);
    fill(te, point);
    auto captured = point.touchingProp.lock();
    if (captured)
        bubble(te, captured);
    // Tested after the captured object's delivery, so changes its listeners made are seen. This
    // second delivery happens even after a stop, which bubble carries over; the comparison keeps
    // one object from getting both.
    auto under = hitTest(point.x, point.y);
    if (under && under != captured)
        bubble(te, under);
    if (!te.stoped)
        layer->dispatchEvent(te);
    if (te.stoped)
        e.stop();
    // Removed last, so the point stays listed while listeners run.
    if (ends)
        std::erase_if(m_points, [&](const TouchPoint& p) { return p.idx == point.idx; });
}

void TouchProcessor::touchUpHandler(Event& e)
{
    followUp(e, Scene::EVENT_TOUCH_UP, true);
}

void TouchProcessor::touchMoveHandler(Event& e)
{
    followUp(e, Scene::EVENT_TOUCH_MOVE, false);
}

void TouchProcessor::touchCancelHandler(Event& e)
{
    followUp(e, Scene::EVENT_TOUCH_CANCEL, true);
}

} // namespace norva
