#pragma once

#include "games/system/battle/Unit.h"

namespace velkin {

// A walker from a start mark to a path end: it hurts the end objects near that end and leaves,
// or drops its loot when it is killed on the way.
class Enemy : public Unit {
public:
    // Around the enemy, the end objects it reaches on arrival (the grid adds their radius).
    static constexpr double ARRIVAL_RADIUS = 60;

    std::string className() const override { return "Enemy"; }
    void init() override;
    void load(const BattleLayersPtr& layers, World* world, const norva::Value& row) override;
    void enterNormal(norva::Args args) override;
    void onDirChange() override;
    void onArrival() override;
    void updateArriveDestination(norva::Args args);
    void drop() override;

    double dmg = 0;
    bool isBoss = false;
    long long createIndex = 0;
    long long enemyGroupID = 0;
    double w = 0, h = 0;
};

} // namespace velkin
