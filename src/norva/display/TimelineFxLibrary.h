#pragma once

#include "norva/display/EffectTimelineFX.h"
#include "platform/ParticleSystem.h"

#include <memory>
#include <string>

namespace plat {
class Action;
}

namespace norva {

class Effect;

// One effect of the timeline effect library: an effect node adapted to the library's native
// operations.
class TimelineFxNative {
public:
    explicit TimelineFxNative(std::shared_ptr<Effect> effect);
    ~TimelineFxNative();
    TimelineFxNative(const TimelineFxNative&) = delete;
    TimelineFxNative& operator=(const TimelineFxNative&) = delete;

    // Stops the effect and ends a running start's action without its stop event.
    void resetStatus();
    // One tick of the effect's timer now.
    void forceUpdate();
    void showAll();
    void hideAll();
    // Starts the effect; the action it gives stops (its stop event) once the effect has stopped
    // (hidden, or every layer a one-shot burst) and its last particle has died. Nothing when the
    // effect cannot start (no render layer, no layers).
    std::shared_ptr<plat::Action> start();
    // Scales every layer's emission (0 to 1).
    void setReduceFactor(double factor);
    // Disposed at once.
    void kill();

    const std::shared_ptr<Effect>& effect() const { return m_effect; }
    bool killed() const { return m_killed; }

private:
    std::shared_ptr<Effect> m_effect;
    std::shared_ptr<plat::Action> m_action;
    bool m_killed = false;
};

// The timeline effect library: a library document in the effect library's XML form, loaded
// with every effect built (its own loader, apart from the process-wide one), a screen mapping
// and a particle budget over all its effects (births past it are skipped).
class TimelineFxLibrary {
public:
    TimelineFxLibrary();
    // False (logged) as the loader's load.
    [[nodiscard]] bool load(const std::string& text, const std::string& what, const std::string& textureRoot);
    // A fresh copy of the named effect; nothing for a name the library lacks.
    std::shared_ptr<TimelineFxNative> cloneEffect(const std::string& name);
    // The library's own effect of that name (one per name).
    std::shared_ptr<TimelineFxNative> effect(const std::string& name);

    void setScreenSize(double w, double h) { screenW = w, screenH = h; }
    void setOrigin(double x, double y) { originX = x, originY = y; }
    void setScreenPosition(double x, double y) { screenX = x, screenY = y; }
    void setPoolSize(std::size_t n) { m_budget->limit = n; }
    std::size_t poolSize() const { return m_budget->limit; }
    std::size_t particlesUsage() const { return m_budget->used; }
    void setCountFactor(double f) { m_budget->factor = f; }
    double countFactor() const { return m_budget->factor; }
    const std::shared_ptr<plat::ParticleBudget>& budget() const { return m_budget; }
    EffectTimelineFX& loader() { return m_loader; }

    double screenW = 0, screenH = 0, originX = 0, originY = 0, screenX = 0, screenY = 0;

private:
    EffectTimelineFX m_loader;
    std::shared_ptr<plat::ParticleBudget> m_budget = std::make_shared<plat::ParticleBudget>();
    std::map<std::string, std::shared_ptr<TimelineFxNative>> m_own;
};

} // namespace norva
