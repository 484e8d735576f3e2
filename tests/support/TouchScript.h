#pragma once

#include "norva/event/EventDispatcher.h"
#include "platform/Action.h"
#include "platform/Clock.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace testing_support {

// Touches dispatched on one object the way the input manager makes them: one event object per
// finger from its down to its up, every event listing the fingers held (a down lists itself, an
// up no longer lists its finger). Time is the simulation: wait(n) runs n frames, each one
// advancing the fixed clock and stepping the current action root; the device clock follows it
// while the script lives.
class TouchScript {
public:
    explicit TouchScript(std::shared_ptr<norva::EventDispatcher> target) : m_target(std::move(target))
    {
        plat::Clock::reset();
        plat::useSimulationDeviceClock();
    }
    ~TouchScript()
    {
        plat::setDeviceClock(nullptr);
        plat::Clock::reset();
    }
    TouchScript(const TouchScript&) = delete;
    TouchScript& operator=(const TouchScript&) = delete;

    // Touch-processor style: x and y are layer coordinates (the window's divided by `scale`),
    // screenX and screenY the window's.
    void useLayerCoordinates(double scale) { m_layerScale = scale; }

    void down(int id, double x, double y) { send(norva::Event::TOUCH_DOWN, id, x, y); }
    void move(int id, double x, double y) { send(norva::Event::TOUCH_MOVE, id, x, y); }
    void up(int id, double x, double y) { send(norva::Event::TOUCH_UP, id, x, y); }
    void up(int id) { send(norva::Event::TOUCH_UP, id, lastX(id), lastY(id)); }
    void cancel(int id) { send(norva::Event::TOUCH_CANCEL, id, lastX(id), lastY(id)); }
    // The finger goes up where nobody hears it (a filter, a layer in front): it is no longer held.
    void lostUp(int id) { m_active.erase(id); }

    void wait(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            plat::Clock::advance();
            plat::ActionRoot::current().step(plat::Clock::STEP);
        }
    }

private:
    double lastX(int id) const { return m_pos.count(id) ? m_pos.at(id).first : 0; }
    double lastY(int id) const { return m_pos.count(id) ? m_pos.at(id).second : 0; }

    void send(const char* type, int id, double x, double y)
    {
        std::string t = type;
        auto it = m_active.find(id);
        norva::EventPtr e = it != m_active.end() ? it->second : norva::Event::create(t);
        if (t != norva::Event::TOUCH_DOWN && it == m_active.end())
            return;
        e->type = t;
        e->idx = id;
        if (m_layerScale) {
            e->x = x / *m_layerScale;
            e->y = y / *m_layerScale;
            e->setField("screenX", x);
            e->setField("screenY", y);
        } else {
            e->x = x;
            e->y = y;
        }
        m_pos[id] = {x, y};
        if (t == norva::Event::TOUCH_DOWN)
            m_active[id] = e;
        else if (t == norva::Event::TOUCH_UP || t == norva::Event::TOUCH_CANCEL)
            m_active.erase(id);
        e->touches.clear();
        for (const auto& [_, active] : m_active)
            e->touches.push_back(active);
        m_target->dispatchEvent(e);
    }

    std::shared_ptr<norva::EventDispatcher> m_target;
    std::map<int, norva::EventPtr> m_active;
    std::map<int, std::pair<double, double>> m_pos;
    std::optional<double> m_layerScale;
};

} // namespace testing_support
