/*
 * Adapts effect nodes to start, hide and kill operations and hands them out by name from a loaded
 * document. A started native watches its effect through a step action, which ends the run when no
 * particle is left. Clones are new on each request, while the library's own natives are cached by
 * name; both kinds get the same budget, so they share one particle limit.
 */
#include "norva/display/TimelineFxLibrary.h"

#include "norva/display/Effect.h"
#include "norva/display/EffectParticle.h"
#include "platform/Action.h"

#include <algorithm>

namespace norva {

TimelineFxNative::TimelineFxNative(std::shared_ptr<Effect> effect) : m_effect(std::move(effect)) {}

TimelineFxNative::~TimelineFxNative()
{
    if (m_action) {
        // The listener goes first, so that stopping the action here does not reach it.
        m_action->setStopListener(nullptr);
        m_action->stop();
    }
}

void TimelineFxNative::resetStatus()
{
    if (m_action) {
        // A restart is no end of the effect: the old action goes without its stop event.
        m_action->setStopListener(nullptr);
        m_action->stop();
        m_action.reset();
    }
    if (!m_killed)
        m_effect->stopParticle();
}

void TimelineFxNative::forceUpdate()
{
    if (!m_killed && m_effect->timer())
        m_effect->onTimer();
}

void TimelineFxNative::showAll()
{
    if (!m_killed)
        m_effect->setVisible(true);
}

void TimelineFxNative::hideAll()
{
    if (m_killed)
        return;
    m_effect->stopParticle();
    m_effect->setVisible(false);
}

std::shared_ptr<plat::Action> TimelineFxNative::start()
{
    if (m_killed || m_effect->particles.empty() || !m_effect->getLayer())
        return nullptr;
    m_effect->startParticle();
    if (!m_effect->running)
        return nullptr;
    // Bursts may still count as running after their last birth, so for them zero live particles is
    // enough. With one burst layer and one looping layer this is false, and the action also waits
    // for the effect to stop. The empty list, for which all_of would be true, was turned away
    // above.
    const bool bursts = std::all_of(m_effect->particles.begin(), m_effect->particles.end(),
                                    [](const auto& p) { return p->oneShot && p->single; });
    std::weak_ptr<Effect> weak = m_effect;
    m_action = plat::StepAction::create([weak, bursts](double) {
        auto e = weak.lock();
        if (!e || e->isDisposed())
            return true;
        return (!e->running || bursts) && e->liveParticles() == 0;
    });
    m_action->start();
    return m_action;
}

void TimelineFxNative::setReduceFactor(double factor)
{
    // Out-of-range factors are clamped: 1.5 acts as 1 and -0.2 as 0.
    for (auto& p : m_effect->particles)
        p->system()->setEmissionFactor(std::clamp(factor, 0.0, 1.0));
}

void TimelineFxNative::kill()
{
    if (m_killed)
        return;
    // Set before the disposal, so a nested kill returns at once. A running action is not stopped
    // here; its next step finds the effect gone or disposed and ends the run.
    m_killed = true;
    m_effect->dispose();
}

TimelineFxLibrary::TimelineFxLibrary()
{
    m_budget->limit = 5000;
}

bool TimelineFxLibrary::load(const std::string& text, const std::string& what, const std::string& textureRoot)
{
    if (!m_loader.loadFromText(text, what, textureRoot, true))
        return false;
    // Cleared only after a successful load, so a failed one keeps the cached natives.
    m_own.clear();
    return true;
}

std::shared_ptr<TimelineFxNative> TimelineFxLibrary::cloneEffect(const std::string& name)
{
    auto e = m_loader.createEffectByName(name);
    if (!e)
        return nullptr;
    e->setBudget(m_budget);
    return std::make_shared<TimelineFxNative>(e);
}

std::shared_ptr<TimelineFxNative> TimelineFxLibrary::effect(const std::string& name)
{
    auto it = m_own.find(name);
    if (it != m_own.end())
        return it->second;
    auto e = m_loader.getEffect(name);
    if (!e)
        return nullptr;
    e->setBudget(m_budget);
    auto native = std::make_shared<TimelineFxNative>(e);
    m_own[name] = native;
    return native;
}

} // namespace norva
