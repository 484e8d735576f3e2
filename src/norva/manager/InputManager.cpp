/*
 * Turns platform input callbacks into events that the manager dispatches on itself. The callbacks
 * bound by initialize look up the live manager on every call and drop the input when there is
 * none. Pointer and touch input, real or injected, meets in handleTouch, which filters it, updates
 * the event kept for that touch id in m_active and then dispatches it. Keys and accelerometer
 * readings take their own short paths. State is updated before each dispatch, so a listener that
 * queries the manager sees the new values.
 */
#include "norva/manager/InputManager.h"

#include "norva/core/Services.h"
#include "norva/manager/SceneManager.h"

namespace norva {

namespace {


// The live manager, if any; never makes one (the platform's callbacks outlive the managers).
std::weak_ptr<InputManager> weakInstance()
{
    InputManager* m = Services::Slot<InputManager>::ptr;
    if (!m)
        return {};
    // The callbacks lock this weak pointer, which keeps the manager alive until the input has been
    // handled.
    return std::static_pointer_cast<InputManager>(m->shared_from_this());
}

} // namespace

InputManager& InputManager::get()
{
    return Services::get<InputManager>();
}


const char* InputManager::touchEventType(plat::TouchPhase type)
{
    switch (type) {
    case plat::TouchPhase::Down:
        return Event::TOUCH_DOWN;
    case plat::TouchPhase::Up:
        return Event::TOUCH_UP;
    case plat::TouchPhase::Move:
        return Event::TOUCH_MOVE;
    case plat::TouchPhase::Cancel:
        return Event::TOUCH_CANCEL;
    }
    // Reached only by a value outside the enumerators; it counts as a cancel.
    return Event::TOUCH_CANCEL;
}

void InputManager::initialize()
{
    // A second call stops here, so the scene manager is subscribed once.
    if (m_initialized)
        return;
    m_initialized = true;
    plat::Input& in = plat::Input::get();
    in.install();
    // The platform outlives a manager that tests replace: the callbacks reach the live one.
    if (in.hasPointer()) {
        in.setPointerMoveCallback([](double x, double y) {
            if (auto m = weakInstance().lock())
                m->onPointerMove(x, y);
        });
        in.setPointerButtonCallback([](bool down) {
            if (auto m = weakInstance().lock())
                m->onPointerButton(down);
        });
    } else {
        in.setTouchCallback([](plat::TouchPhase type, int id, double x, double y, int tapCount) {
            if (auto m = weakInstance().lock())
                m->onTouch(type, id, x, y, tapCount);
        });
    }
    if (in.hasKeyboard()) {
        in.setKeyCallback([](int key, bool down) {
            if (auto m = weakInstance().lock())
                m->onKey(key, down);
        });
    }
    // Clears the platform's accelerometer callback; readings arrive only after a later call with
    // true.
    setAccelerometerEnabled(false);
    SceneManager::get().subscribeInput(*this);
}

void InputManager::setTouchFilter(const std::vector<std::string>& types)
{
    // No filter and an empty set would drop the same events, namely none; the reset lets
    // touchFilter() report that no filter is set.
    if (types.empty())
        m_filter.reset();
    else
        m_filter = std::set<std::string>(types.begin(), types.end());
}

void InputManager::onCustomTouch(plat::TouchPhase type, int id, double x, double y, int tapCount)
{
    handleTouch(type, id, x, y, tapCount);
}

void InputManager::setAccelerometerEnabled(bool flag)
{
    plat::Input& in = plat::Input::get();
    if (!in.hasAccelerometer())
        return;
    if (!flag) {
        in.setAccelerometerCallback(nullptr);
        return;
    }
    in.setAccelerometerCallback([](double x, double y, double z) {
        if (auto m = weakInstance().lock())
            m->onAccelerometer(x, y, z);
    });
}

std::optional<bool> InputManager::isKeyDown(int key) const
{
    const plat::Input& in = plat::Input::get();
    if (!in.hasKeyboard())
        return std::nullopt;
    return in.isKeyDown(key);
}

void InputManager::onPointerMove(double x, double y)
{
    // The position is kept even while the button is up, because the button callback brings no
    // coordinates and onPointerButton takes them from here.
    m_pointer.x = x;
    m_pointer.y = y;
    if (m_pointer.down)
        handleTouch(plat::TouchPhase::Move, plat::Input::POINTER_TOUCH_ID, x, y, 1);
}

void InputManager::onPointerButton(bool down)
{
    m_pointer.down = down;
    handleTouch(down ? plat::TouchPhase::Down : plat::TouchPhase::Up, plat::Input::POINTER_TOUCH_ID, m_pointer.x,
                m_pointer.y, 1);
}

void InputManager::onTouch(plat::TouchPhase type, int id, double x, double y, int tapCount)
{
    handleTouch(type, id, x, y, tapCount);
}

void InputManager::handleTouch(plat::TouchPhase type, int id, double x, double y, int tapCount)
{
    const char* name = touchEventType(type);
    // Filtered touches leave before m_active is touched: a dropped down keeps no event, so the
    // moves that follow it are dropped too.
    if (m_filter && m_filter->count(name))
        return;

    auto it = m_active.find(id);
    const bool active = it != m_active.end();
    EventPtr e = active ? it->second : Event::create(name);
    // The old position must be read before the event is overwritten. A touch at (10, 20) that
    // moves to (13, 18) gets moveX 3 and moveY -2.
    const double oldX = e->x;
    const double oldY = e->y;
    e->type = name;
    e->idx = id;
    e->x = x;
    e->y = y;
    e->tapCount = tapCount;

    switch (type) {
    case plat::TouchPhase::Down:
        m_active[id] = e;
        break;
    case plat::TouchPhase::Up:
    case plat::TouchPhase::Cancel:
        // The local pointer e still owns the event after the erase, so the up or cancel can be
        // dispatched.
        if (active)
            m_active.erase(it);
        break;
    case plat::TouchPhase::Move:
        // A move whose down was never kept has nothing to move.
        if (!active)
            return;
        e->moveX = x - oldX;
        e->moveY = y - oldY;
        break;
    }

    // Built after m_active has changed, so an up or cancel no longer lists itself. Strong pointers
    // here would make an event own itself and never be freed.
    std::vector<std::weak_ptr<Event>> touches;
    touches.reserve(m_active.size());
    for (const auto& entry : m_active)
        touches.push_back(entry.second);
    e->touches = std::move(touches);

    if (!m_touchEnabled)
        return;
    dispatchEvent(e);
}

void InputManager::onKey(int key, bool down)
{
    // Holds the latest key change only, not the set of keys held down.
    m_key.key = Value(key);
    m_key.down = down;
    EventPtr e = Event::create(down ? Event::KEY_DOWN : Event::KEY_UP);
    e->key = Value(key);
    dispatchEvent(e);
}

void InputManager::onAccelerometer(double x, double y, double z)
{
    m_level->set("x", Value(x));
    m_level->set("y", Value(y));
    m_level->set("z", Value(z));
    // One event and one level record serve every reading, so a listener that keeps the event sees
    // its values change with the next one.
    if (!m_accelerometerEvent) {
        m_accelerometerEvent = Event::create(Event::ACCELEROMETER_CHANGE);
        m_accelerometerEvent->setField("level", Value(m_level));
    }
    dispatchEvent(m_accelerometerEvent);
}

} // namespace norva
