#pragma once

#include "games/system/battle/Fighter.h"

namespace velkin {

class Unit;

// A timed effect on one unit: while in force it multiplies the unit's four modifiers by its
// factors and may hurt it at an interval. A unit keeps one per buff group.
class Buff : public Fighter {
public:
    // A factor of 0 in a row, so that taking it off never divides by zero.
    static constexpr double ZERO_FACTOR = 0.0001;

    std::string className() const override { return "Buff"; }
    void init() override;
    void load(const BattleLayersPtr& layers, World* world, const norva::Value& row) override;
    void setTarget(const PhysicsObjectPtr& unit) override;
    void enterCreate(norva::Args args);
    void updateCreate(norva::Args args);
    void enterNormal(norva::Args args);
    void updateNormal(norva::Args args);
    bool isActiveTimeOver(double worldTime) const;
    void enterDestroy(norva::Args args);
    void action();
    void reset();
    void refresh(Fighter& newer) override;
    int buffGroup() const override { return group; }
    double buffPriority() const override { return priority; }

    int group = 0;
    double priority = 0;
    double fvModify = 0, fatkModify = 0, fatkRangeModify = 0, fshotIntervalModify = 0;
    double activeTime = 0;
    double atkInterval = 0;
    double baseAtk = 0;
    double buffAtk = 0;
    double buffAtkType = 0;
    Script::Formula buffDmgFunc = nullptr;
    double _startTime = 0, _preAtkTime = 0;
    std::shared_ptr<Unit> target() const;

private:
    void end();
    std::weak_ptr<PhysicsObject> m_target;
    std::optional<std::int64_t> m_targetObjID;
    bool m_applied = false;
};

} // namespace velkin
