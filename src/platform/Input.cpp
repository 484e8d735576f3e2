/*
 * Routes window events and injected input to one callback per kind of input, and keeps the pointer
 * and key state that can be polled. A device event goes to the filter first, then handleEvent
 * picks the private step for its type; injected input joins at those same steps, past the filter.
 * Each step that keeps state records it before calling out, so a callback that polls sees the new
 * value.
 */
#include "platform/Input.h"

#include "platform/App.h"
#include "platform/System.h"
#include "platform/Window.h"

#include <SDL.h>

namespace plat {

Input& Input::get()
{
    static Input in;
    return in;
}

void Input::resetState()
{
    // Assigned into the one instance, so references from get() stay valid; held keys, finger ids
    // and the filter are dropped too.
    Input& in = get();
    in = Input();
}

void Input::install()
{
    // Without video the touch capability keeps its earlier value. The count is taken only here,
    // and it overwrites what setCapabilities set before.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        m_caps.touch = SDL_GetNumTouchDevices() > 0;
    App::get().setEventHook([](const SDL_Event& ev) { Input::get().handleEvent(ev); });
}

bool Input::offerToFilter(const SDL_Event& ev)
{
    if (!m_filter)
        return false;
    // Held for the call: the filter may replace itself (a keyboard closing on Return).
    const EventFilter filter = m_filter;
    return filter(ev);
}

void Input::handleEvent(const SDL_Event& ev)
{
    if (offerToFilter(ev))
        return;
    switch (ev.type) {
    case SDL_MOUSEMOTION:
        // With only the pointer bound, the motion made from a touch passes and moves the pointer.
        if (ev.motion.which == SDL_TOUCH_MOUSEID && touchBound())
            return;
        pointerMove(ev.motion.x, ev.motion.y);
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (ev.button.button != SDL_BUTTON_LEFT || (ev.button.which == SDL_TOUCH_MOUSEID && touchBound()))
            return;
        // The press happens where the button event says, even without a motion before it.
        if (ev.button.x != m_pointerX || ev.button.y != m_pointerY)
            pointerMove(ev.button.x, ev.button.y);
        pointerButton(ev.type == SDL_MOUSEBUTTONDOWN);
        return;
    case SDL_FINGERDOWN:
        finger(TouchPhase::Down, ev.tfinger.touchId, ev.tfinger.fingerId, ev.tfinger.x, ev.tfinger.y);
        return;
    case SDL_FINGERMOTION:
        finger(TouchPhase::Move, ev.tfinger.touchId, ev.tfinger.fingerId, ev.tfinger.x, ev.tfinger.y);
        return;
    case SDL_FINGERUP:
        finger(TouchPhase::Up, ev.tfinger.touchId, ev.tfinger.fingerId, ev.tfinger.x, ev.tfinger.y);
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (ev.key.repeat)
            return;
        key(ev.key.keysym.sym, ev.type == SDL_KEYDOWN);
        return;
    default:
        return;
    }
}

void Input::finger(TouchPhase phase, std::int64_t device, std::int64_t fingerId, double nx, double ny)
{
    // Touches the window system makes from the mouse: the pointer has them already.
    if (device == SDL_MOUSE_TOUCHID && pointerBound())
        return;
    // Finger ids are told apart per device, since two touch devices may use the same number.
    const auto k = std::make_pair(device, fingerId);
    int id = 0;
    auto it = m_fingerIds.find(k);
    if (phase == TouchPhase::Down) {
        if (it != m_fingerIds.end()) {
            id = it->second;
        } else {
            // The smallest id from 2 up that no finger holds.
            std::set<int> held;
            for (const auto& entry : m_fingerIds)
                held.insert(entry.second);
            // With ids 2 and 4 held, the search starts at 2 and stops at 3.
            id = POINTER_TOUCH_ID + 1;
            while (held.count(id))
                ++id;
            m_fingerIds.emplace(k, id);
        }
    } else {
        // A finger whose press this layer never saw has nothing to move or lift.
        if (it == m_fingerIds.end())
            return;
        id = it->second;
        // The id was copied first, as erasing ends the iterator; the number is free again before
        // the callback hears of the lift.
        if (phase == TouchPhase::Up)
            m_fingerIds.erase(it);
    }
    // SDL gives finger positions as fractions of the window: 0.5 in a window 960 wide becomes 480.
    const Window& w = Window::get();
    touch(phase, id, nx * w.width(), ny * w.height(), 1);
}

void Input::pointerMove(double x, double y)
{
    m_pointerX = x;
    m_pointerY = y;
    if (m_pointerMove)
        m_pointerMove(x, y);
}

void Input::pointerButton(bool down)
{
    m_pointerDown = down;
    if (m_pointerButton)
        m_pointerButton(down);
}

void Input::touch(TouchPhase phase, int id, double x, double y, int tapCount)
{
    if (m_touch)
        m_touch(phase, id, x, y, tapCount);
}

void Input::key(int k, bool down)
{
    // A repeated press leaves one entry and releasing a key not held changes nothing, but the
    // callback runs either way.
    if (down)
        m_keysDown.insert(k);
    else
        m_keysDown.erase(k);
    if (m_key)
        m_key(k, down);
}

void Input::injectPointerMove(double x, double y)
{
    pointerMove(x, y);
}

void Input::injectPointerButton(bool down)
{
    pointerButton(down);
}

void Input::injectTouch(TouchPhase phase, int id, double x, double y, int tapCount)
{
    touch(phase, id, x, y, tapCount);
}

void Input::injectKey(int k, bool down)
{
    // The release is swallowed as well, so these two keys never enter the key state from here.
    if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
        if (down)
            backButton::press();
        return;
    }
    key(k, down);
}

void Input::injectAccelerometer(double x, double y, double z)
{
    if (m_accelerometer)
        m_accelerometer(x, y, z);
}

} // namespace plat
