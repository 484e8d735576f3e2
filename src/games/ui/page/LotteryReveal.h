#pragma once

#include "norva/core/Value.h"
#include "norva/display/Animation.h"
#include "norva/display/DisplayObject.h"

#include <functional>
#include <memory>

namespace velkin {

class AniDriver;

// The lottery page's reveal in its animation area: the light (animation 901254) played once at
// (0, -25); for a single draw the hero's "StandF" in the same area, from black at half scale to
// full colour and scale in 0.4 s on an ease-in curve. When the light has played through both
// drivers go back to their pool and the page hears `ended`, then `single` (the new-hero box).
// A ten-draw hears `combo` (the multi-draw window) at once and `ended` when the light is through.
// Without a light both come at once; a hero without "StandF" is revealed by the light alone.
class LotteryReveal {
public:
    static constexpr double LIGHT_ID = 901254;
    static constexpr double LIGHT_Y = -25;
    static constexpr double HERO_SECONDS = 0.4;

    struct Handlers {
        std::function<void()> ended;
        std::function<void(const norva::Value& heroId)> single;
        std::function<void(const norva::Value& heroes)> combo;
    };

    explicit LotteryReveal(Handlers handlers);
    ~LotteryReveal();
    LotteryReveal(const LotteryReveal&) = delete;
    LotteryReveal& operator=(const LotteryReveal&) = delete;

    void revealSingle(const std::shared_ptr<norva::DisplayObject>& area, const norva::Value& heroId);
    void revealCombo(const std::shared_ptr<norva::DisplayObject>& area, const norva::Value& heroes);
    // A reveal is under way (its light plays).
    bool running() const;
    // Ends a reveal without its handlers, the drivers back in their pool (the page's dispose).
    void stop();

    const std::shared_ptr<AniDriver>& light() const;
    const std::shared_ptr<AniDriver>& hero() const;

    // What the delayed completions hold weakly.
    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace velkin
