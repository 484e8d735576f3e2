#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

union SDL_Event;

namespace plat {

enum class TouchPhase { Down, Up, Move, Cancel };

// The input sensors of the device: the pointer (its position and left button), touches,
// the keyboard with its key state, the accelerometer. Device events arrive through the frame
// driver's event hook at the start of a frame; injected input enters at the same point and
// takes the same way from there. Everything runs on the game thread.
class Input {
public:
    struct Capabilities {
        bool pointer = true;
        bool keyboard = true;
        bool touch = false;
        bool accelerometer = false;
    };

    using PointerMoveFn = std::function<void(double x, double y)>;
    using PointerButtonFn = std::function<void(bool down)>;
    using TouchFn = std::function<void(TouchPhase phase, int id, double x, double y, int tapCount)>;
    using KeyFn = std::function<void(int key, bool down)>;
    using AccelerometerFn = std::function<void(double x, double y, double z)>;
    // Sees every window event first and may take it (true): an open soft keyboard takes the
    // text entry and the keys typed into it.
    using EventFilter = std::function<bool(const SDL_Event&)>;

    // The pointer's id as a touch; device touches get other ids.
    static constexpr int POINTER_TOUCH_ID = 1;

    static Input& get();
    // Unbinds everything, forgets the state and restores the desktop's capabilities.
    static void resetState();

    // Makes the frame driver hand window events to this layer.
    void install();

    // What this host has: a desktop has a pointer and a keyboard, no accelerometer, and a
    // touch sensor only when a touch screen is attached.
    const Capabilities& capabilities() const { return m_caps; }
    void setCapabilities(const Capabilities& caps) { m_caps = caps; }
    bool hasPointer() const { return m_caps.pointer; }
    bool hasKeyboard() const { return m_caps.keyboard; }
    bool hasTouch() const { return m_caps.touch; }
    bool hasAccelerometer() const { return m_caps.accelerometer; }

    // Bindings; an empty function unbinds. Positions are window pixels.
    void setPointerMoveCallback(PointerMoveFn fn) { m_pointerMove = std::move(fn); }
    void setPointerButtonCallback(PointerButtonFn fn) { m_pointerButton = std::move(fn); }
    void setTouchCallback(TouchFn fn) { m_touch = std::move(fn); }
    void setKeyCallback(KeyFn fn) { m_key = std::move(fn); }
    // The accelerometer reports only while a callback is bound; a desktop reports nothing.
    void setAccelerometerCallback(AccelerometerFn fn) { m_accelerometer = std::move(fn); }
    void setEventFilter(EventFilter fn) { m_filter = std::move(fn); }
    bool hasEventFilter() const { return static_cast<bool>(m_filter); }
    // The event offered to the filter alone: true when it took it.
    bool offerToFilter(const SDL_Event& ev);
    bool pointerBound() const { return static_cast<bool>(m_pointerMove) || static_cast<bool>(m_pointerButton); }
    bool touchBound() const { return static_cast<bool>(m_touch); }

    bool isKeyDown(int key) const { return m_keysDown.count(key) != 0; }
    std::pair<double, double> pointerPosition() const { return {m_pointerX, m_pointerY}; }
    bool pointerDown() const { return m_pointerDown; }

    // A window event from the frame driver. Key repeats are dropped; so are the mouse events
    // that the window system makes from touches while touches are bound, so that a touch never
    // arrives twice (while only the pointer is bound they are how a touch screen works).
    void handleEvent(const SDL_Event& ev);

    // Injected input: the same entry as the device's own.
    void injectPointerMove(double x, double y);
    void injectPointerButton(bool down);
    void injectTouch(TouchPhase phase, int id, double x, double y, int tapCount = 1);
    // Escape and the back key press the back button, as they do on the device.
    void injectKey(int key, bool down);
    void injectAccelerometer(double x, double y, double z);

private:
    Input() = default;
    void pointerMove(double x, double y);
    void pointerButton(bool down);
    void touch(TouchPhase phase, int id, double x, double y, int tapCount);
    void key(int key, bool down);
    void finger(TouchPhase phase, std::int64_t device, std::int64_t finger, double nx, double ny);

    Capabilities m_caps;
    PointerMoveFn m_pointerMove;
    PointerButtonFn m_pointerButton;
    TouchFn m_touch;
    KeyFn m_key;
    AccelerometerFn m_accelerometer;
    EventFilter m_filter;
    std::set<int> m_keysDown;
    double m_pointerX = 0;
    double m_pointerY = 0;
    bool m_pointerDown = false;
    // The window system's 64-bit finger ids, mapped to small ids from 2 up while the finger is
    // down, so that a touch never takes the pointer's id.
    std::map<std::pair<std::int64_t, std::int64_t>, int> m_fingerIds;
};

} // namespace plat
