#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace velkin {
class World;
}

namespace battlekit {

// Steps frames in the game's own order, never sleeping: plat::App::step (the clock, the main
// queue, then the action root, where the scene manager's frame loop runs the global tick every
// 6th frame and the bus and the executors run their timers), then the world on every second
// frame, as the battle scene drives it. The scene manager's loop and the bus timer are started
// on the current action root.
class FramePump {
public:
    using WorldStep = std::function<void(double engineTime)>;

    FramePump();
    void step(int frames = 1);
    // Runs until the predicate holds, at most maxFrames; the frames run.
    int runUntil(const std::function<bool()>& done, int maxFrames);
    std::uint64_t frame() const { return m_frame; }

    void setWorldStep(WorldStep fn) { m_worldStep = std::move(fn); }
    // Runs on every frame after the platform's step and before the world's, as the battle
    // scene's own frame work (its scene messages) runs before it updates the world.
    void setFrameStep(std::function<void()> fn) { m_frameStep = std::move(fn); }
    // The world's clock as the battle runs it (the engine time since the last update × the
    // speed, 0 while paused), then its objects and grid.
    void driveWorld(const std::shared_ptr<velkin::World>& world, double speed = 1);
    void setPaused(bool paused) { m_paused = paused; }

private:
    std::uint64_t m_frame = 0;
    WorldStep m_worldStep;
    std::function<void()> m_frameStep;
    double m_lastTime = 0;
    bool m_hasLast = false;
    bool m_paused = false;
};

} // namespace battlekit
