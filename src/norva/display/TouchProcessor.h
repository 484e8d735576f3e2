#pragma once

#include "norva/event/EventDispatcher.h"

#include <memory>
#include <optional>
#include <vector>

namespace norva {

class DisplayObject;
class Layer;

// One touch as one layer's processor sees it.
struct TouchPoint {
    double idx = 0;
    double tapCount = 0;
    std::vector<std::weak_ptr<Event>> touches;
    // In the layer's world (view points for a layer without camera), and in window pixels.
    double x = 0;
    double y = 0;
    double screenX = 0;
    double screenY = 0;
    double oldX = 0;
    double oldY = 0;
    double moveX = 0;
    double moveY = 0;
    bool stoped = false;
    bool hasPosition = false;
    // The object captured at touch down.
    std::weak_ptr<DisplayObject> touchingProp;
};

// The event a touch processor delivers to the objects and layers: one shared object per touch
// type, filled from the point before each delivery. Listeners must not keep it.
class TouchEvent : public Event {
public:
    using Event::Event;
    std::string className() const override { return "TouchEvent"; }
    double screenX = 0;
    double screenY = 0;
    double oldX = 0;
    double oldY = 0;
    // The processor's active points (touch down only).
    const std::vector<TouchPoint>* points = nullptr;
    // Set by a button on the touch down it takes, so that a panel under it does not click;
    // cleared before every touch down.
    bool componentStoped = false;
};

// The touch routing of one layer: it listens for the touches the scene manager dispatches on
// the layer's scene, finds the object under the finger, delivers the touch to that object and
// its parents, and decides whether the touch goes on to the layers behind and the scene's own
// hooks. An object captured at touch down gets every event of its touch until it ends; the
// object under the finger gets the move, up and cancel events too.
class TouchProcessor : public plat::Object {
public:
    static std::shared_ptr<TouchProcessor> create(const std::shared_ptr<Layer>& layer);
    std::string className() const override { return "TouchProcessor"; }

    // Takes the four listeners off the previous source and puts them on the given one (none:
    // the priority 20000).
    void setEventSource(const std::shared_ptr<EventDispatcher>& source, std::optional<double> priority);
    std::shared_ptr<EventDispatcher> getEventSource() const { return m_source.lock(); }
    void dispose() { setEventSource(nullptr, std::nullopt); }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    void touchDownHandler(Event& e);
    void touchUpHandler(Event& e);
    void touchMoveHandler(Event& e);
    void touchCancelHandler(Event& e);

    const std::vector<TouchPoint>& points() const { return m_points; }
    // The first visible, touch-enabled object inside its clip under a point of the layer's
    // world, by prop priority from the highest.
    std::shared_ptr<DisplayObject> hitTest(double x, double y) const;
    // The shared event of a touch type.
    static TouchEvent& sharedEvent(std::string_view type);

private:
    TouchPoint& updatePoint(Event& e, bool fresh, TouchPoint& scratch);
    void followUp(Event& e, std::string_view type, bool ends);
    static void fill(TouchEvent& te, const TouchPoint& p);
    static void bubble(TouchEvent& te, const std::shared_ptr<DisplayObject>& from);

    std::weak_ptr<Layer> m_layer;
    std::weak_ptr<EventDispatcher> m_source;
    std::vector<TouchPoint> m_points;
    bool m_enabled = true;
};

} // namespace norva
