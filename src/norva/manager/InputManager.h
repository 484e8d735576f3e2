#pragma once

#include "norva/event/EventDispatcher.h"
#include "platform/Input.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace norva {

// Turns the platform's input into framework events dispatched on itself: touches (on a host
// with a pointer, the pointer while its left button is held, as touch id 1), keys and the
// accelerometer. Its one listener in the game is the scene manager.
//
// Each touch id has one event object from its down through its moves to its up or cancel;
// `touches` of every touch event lists the events of the active touches (held weakly: a down
// lists itself).
class InputManager : public EventDispatcher {
public:
    struct PointerState {
        bool down = false;
        double x = 0;
        double y = 0;
    };
    struct KeyState {
        bool down = false;
        Value key;
    };

    static InputManager& get();
    std::string className() const override { return "InputManager"; }

    // Binds the platform's callbacks (the pointer where there is one, else the touch sensor;
    // the keyboard where there is one), turns the accelerometer off and hands the events to the
    // scene manager. Called once by the application start.
    void initialize();
    bool isInitialized() const { return m_initialized; }

    // Touch event types to drop; an empty list removes the filter.
    void setTouchFilter(const std::vector<std::string>& types);
    const std::optional<std::set<std::string>>& touchFilter() const { return m_filter; }
    // An injected touch: it passes the filter and is handled like a device touch.
    void onCustomTouch(plat::TouchPhase type, int id, double x, double y, int tapCount);
    // While off, active touches are still brought up to date but no touch event is dispatched.
    void enableTouch(bool flag) { m_touchEnabled = flag; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Binds or unbinds the accelerometer where the platform has one.
    void setAccelerometerEnabled(bool flag);
    // The keyboard's state of the key; nothing where there is no keyboard.
    std::optional<bool> isKeyDown(int key) const;

    // What the platform's callbacks hand over.
    void onPointerMove(double x, double y);
    void onPointerButton(bool down);
    void onTouch(plat::TouchPhase type, int id, double x, double y, int tapCount);
    void onKey(int key, bool down);
    void onAccelerometer(double x, double y, double z);

    const PointerState& pointer() const { return m_pointer; }
    const KeyState& keyState() const { return m_key; }
    // The record x, y, z that the accelerometer event carries as its field "level".
    const TablePtr& accelerometerLevel() const { return m_level; }
    const std::map<int, EventPtr>& activeTouches() const { return m_active; }

    // "touchDown", "touchUp", "touchMove" or "touchCancel".
    static const char* touchEventType(plat::TouchPhase type);

private:
    void handleTouch(plat::TouchPhase type, int id, double x, double y, int tapCount);

    bool m_initialized = false;
    PointerState m_pointer;
    KeyState m_key;
    TablePtr m_level = Table::record({{"x", 0}, {"y", 0}, {"z", 0}});
    EventPtr m_accelerometerEvent;
    bool m_touchEnabled = true;
    std::map<int, EventPtr> m_active;
    std::optional<std::set<std::string>> m_filter;
};

} // namespace norva
