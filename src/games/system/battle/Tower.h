#pragma once

#include "games/system/battle/Unit.h"
#include "games/system/battle/Upgradable.h"

namespace norva {
class Sprite;
}

namespace velkin {

class Skill;

// A hero on a build location. It never moves and never attacks itself: it looks, sounds and
// attacks through its current skill, and evolves into a further skill for a while.
class Tower : public Unit, public Upgradable {
public:
    // The radius the range picture is drawn for.
    static constexpr double RANGE_PICTURE_RADIUS = 220;
    static constexpr const char* RANGE_PICTURE = "games/r/eff/st/range.png";

    std::string className() const override { return "Tower"; }
    void init() override;
    void load(const BattleLayersPtr& layers, World* world, const norva::Value& row) override;
    void setLoc(double x, double y, double z = 0) override;
    void createNormalSkill(const norva::Value& row);
    void showRange();
    void hideRange();
    bool evolve(const std::shared_ptr<Skill>& skill);
    void skillOver();
    void playEvolveAnim();
    void evolveComplete();
    void playRestoreAnim();
    void restoreComplete();
    void enterEvolve(norva::Args args);
    void updateEvolve(norva::Args args);
    void enterRestore(norva::Args args);
    void updateRestory(norva::Args args);
    void recycle() override;

    const std::shared_ptr<Skill>& normalSkill() const { return m_normalSkill; }
    const std::shared_ptr<norva::Sprite>& rangeSprite() const { return m_rangeSprite; }
    double evolveUsedTime() const { return m_evolveUsedTime; }
    double restoreUsedTime() const { return m_restoreUsedTime; }
    norva::Value Index;

private:
    std::shared_ptr<Skill> m_normalSkill;
    std::shared_ptr<norva::Sprite> m_rangeSprite;
    double m_evolveUsedTime = 0;
    double m_restoreUsedTime = 0;
    std::shared_ptr<Skill> m_nextSkill;
};

} // namespace velkin
