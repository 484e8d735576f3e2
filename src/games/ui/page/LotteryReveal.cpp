/*
 * Plays a draw's light animation and, for a single draw, a growing hero figure, then reports to
 * its owner through callbacks. Mutable data sits in a shared State, so delayed calls need no
 * pointer to the LotteryReveal itself. Both reveal methods begin with stop(), which cancels the
 * reveal before without its handlers. A normal end goes from the light's listener through
 * callLater to release() and then to the handlers.
 */
#include "games/ui/page/LotteryReveal.h"

#include "games/factory/AniDriver.h"
#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "norva/util/Executors.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using norva::Value;

struct LotteryReveal::State {
    Handlers handlers;
    std::shared_ptr<AniDriver> light;
    std::shared_ptr<AniDriver> hero;
    std::shared_ptr<norva::Animation> heroAnim;
    // Raised by every reveal, so a light of an earlier one that completes late does nothing.
    int generation = 0;

    // May be called repeatedly: drivers already reset are skipped. The tween stops first because
    // it works on the hero driver's player, which goes away with the driver.
    void release()
    {
        if (heroAnim)
            heroAnim->stop();
        heroAnim.reset();
        for (auto* d : {&light, &hero}) {
            if (!*d)
                continue;
            (*d)->setCompleteListener({});
            (*d)->stop();
            (*d)->setParent(nullptr);
            (*d)->setLayer(nullptr);
            (*d)->recycle();
            d->reset();
        }
    }
};

LotteryReveal::LotteryReveal(Handlers handlers) : m_state(std::make_shared<State>())
{
    m_state->handlers = std::move(handlers);
}

LotteryReveal::~LotteryReveal()
{
    stop();
}

namespace {

// Turns a driver without a real player into null, so callers have one failure to test. The layer
// is copied from the area as it is now.
std::shared_ptr<AniDriver> placed(std::shared_ptr<AniDriver> driver, const std::shared_ptr<norva::DisplayObject>& area)
{
    if (!driver || !driver->getRealPlayer())
        return nullptr;
    driver->setParent(area);
    if (area)
        driver->setLayer(area->getLayer());
    return driver;
}

// Plays the light once; answers false (nothing started) when it cannot be made.
bool playLight(const std::shared_ptr<LotteryReveal::State>& state, const std::shared_ptr<norva::DisplayObject>& area,
               std::function<void()> done)
{
    state->light = placed(gfGetAniDriverByAnimID(Value(LotteryReveal::LIGHT_ID)), area);
    if (!state->light) {
        norva::Log::w("pMallLottery: no light animation", LotteryReveal::LIGHT_ID, "; the draw is shown at once");
        return false;
    }
    std::weak_ptr<LotteryReveal::State> weak = state;
    const int generation = state->generation;
    // The listener holds done, which holds State, which holds the light. This ring lasts until
    // release() clears the listener, so the destructor has to call stop().
    state->light->setCompleteListener([weak, generation, done](const std::shared_ptr<norva::DisplayObject>&,
                                                               const std::string&) {
        auto s = weak.lock();
        if (!s || s->generation != generation)
            return;
        // Released on the next frame: the light's own completion call is still running.
        norva::Executors::callLater([weak, generation, done] {
            auto alive = weak.lock();
            // stop() may have run between the completion and this frame; the raised generation
            // then drops the call.
            if (!alive || alive->generation != generation)
                return;
            // Released before done, so the handlers find running() false and may start another
            // reveal.
            alive->release();
            done();
        });
    });
    state->light->play(ANIM_MODE_NORMAL);
    state->light->setLoc(0, LotteryReveal::LIGHT_Y);
    return true;
}

} // namespace

void LotteryReveal::revealSingle(const std::shared_ptr<norva::DisplayObject>& area, const Value& heroId)
{
    stop();
    auto state = m_state;
    auto finish = [state, heroId] {
        if (state->handlers.ended)
            state->handlers.ended();
        if (state->handlers.single)
            state->handlers.single(heroId);
    };
    if (!playLight(state, area, finish)) {
        // No hero is taken without a light; the handlers run before revealSingle returns.
        finish();
        return;
    }
    state->hero = placed(gfGetAniDriverByTowerID(heroId, Value("StandF")), area);
    if (!state->hero) {
        norva::Log::w("pMallLottery: hero", heroId, "has no StandF view; the light alone reveals it");
        return;
    }
    state->hero->play();
    auto picture = state->hero->getRealPlayer();
    picture->setColor(0, 0, 0, 1);
    picture->setScl(0.5, 0.5, 1);
    auto grow = norva::Animation::create(picture);
    grow->seekScl(1, 1, 1, HERO_SECONDS, plat::Ease::EaseIn);
    auto fade = norva::Animation::create(picture);
    fade->seekColor(1, 1, 1, 1, HERO_SECONDS, plat::Ease::EaseIn);
    // Kept in State so release() can stop it. The end of this tween doesn't finish the reveal; the
    // light's completion does.
    state->heroAnim = norva::Animation::create();
    state->heroAnim->parallel({grow, fade});
    state->heroAnim->play();
}

void LotteryReveal::revealCombo(const std::shared_ptr<norva::DisplayObject>& area, const Value& heroes)
{
    stop();
    auto state = m_state;
    auto ended = [state] {
        if (state->handlers.ended)
            state->handlers.ended();
    };
    // The light starts before combo is called, so running() is already true for that handler when
    // a light exists. Without one, combo still comes before ended.
    const bool lit = playLight(state, area, ended);
    if (state->handlers.combo)
        state->handlers.combo(heroes);
    if (!lit)
        ended();
}

bool LotteryReveal::running() const
{
    return m_state->light != nullptr;
}

void LotteryReveal::stop()
{
    // Raised before the release, so a completion that fires during it already counts as stale.
    ++m_state->generation;
    m_state->release();
}

const std::shared_ptr<AniDriver>& LotteryReveal::light() const
{
    return m_state->light;
}

const std::shared_ptr<AniDriver>& LotteryReveal::hero() const
{
    return m_state->hero;
}

} // namespace velkin
