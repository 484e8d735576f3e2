/*
 * Starts the engine's loops and then advances them one frame at a time, with a caller's frame step
 * after each platform step and a world step on every second frame.
 */
#include "battlekit/FramePump.h"

#include "games/SceneInit.h"
#include "games/system/battle/World.h"
#include "norva/globals/Globals.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"
#include "platform/App.h"

namespace battlekit {

FramePump::FramePump()
{
    auto& scenes = norva::SceneManager::get();
    scenes.registerGlobalUpdateCB(velkin::onGlobalTick);
    scenes.initialize();
    norva::MsgManager::get().initialize();
}

void FramePump::step(int frames)
{
    for (int i = 0; i < frames; ++i) {
        plat::App::get().step();
        ++m_frame;
        if (m_frameStep)
            m_frameStep();
        // m_frame is already raised here, so the world steps on frames 2, 4, 6.
        if (m_frame % 2 == 0 && m_worldStep)
            m_worldStep(norva::CURRENT_TIME);
    }
}

int FramePump::runUntil(const std::function<bool()>& done, int maxFrames)
{
    int n = 0;
    while (n < maxFrames && !done()) {
        step();
        ++n;
    }
    return n;
}

void FramePump::driveWorld(const std::shared_ptr<velkin::World>& world, double speed)
{
    std::weak_ptr<velkin::World> weak = world;
    setWorldStep([this, weak, speed](double engineTime) {
        auto w = weak.lock();
        if (!w)
            return;
        // A paused update adds nothing but still moves m_lastTime, so the pause isn't caught up
        // later. Engine time 2.0 to 2.5 at speed 2 gives 1.0.
        const double dt = m_hasLast && !m_paused ? (engineTime - m_lastTime) * speed : 0;
        m_lastTime = engineTime;
        m_hasLast = true;
        w->state().worldTime += dt;
        w->state().lastFrameDT = dt;
        w->updateObjects();
    });
}

} // namespace battlekit
