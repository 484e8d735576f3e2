#pragma once

#include "games/system/battle/Unit.h"

namespace velkin {

class Schedule;

// A skill's projectile (and the carrier of the area user skills): it strikes what it touches up
// to its hits, then explodes, dealing burst ticks while its explosion plays.
class Bullet : public Unit {
public:
    std::string className() const override { return "Bullet"; }
    void init() override;
    void load(const BattleLayersPtr& layers, World* world, const norva::Value& row) override;
    void onDegreeChange() override;
    void onDirChange() override;
    void onCollision(const std::vector<std::shared_ptr<PhysicsObject>>& objects) override;
    void onArrival() override;
    void enterNormal(norva::Args args) override;
    void enterBoom(norva::Args args);
    void updateBoom(norva::Args args);
    void enterDead(norva::Args args) override;
    void leaveDead(norva::Args args) override;
    void recycle() override;

    double boomDeltaTime = 0.3;
    long long boomCount = 10;
    const std::shared_ptr<Schedule>& boomSchedule() const { return m_boomSchedule; }

private:
    void applyAngle();
    bool targetLives() const;
    std::shared_ptr<Schedule> m_boomSchedule;
};

} // namespace velkin
