#pragma once

#include "games/system/battle/Fighter.h"
#include "games/system/battle/Upgradable.h"

#include <map>

namespace norva {
class ProgressBar;
}

namespace velkin {

class Schedule;

// The attacking part of a hero: it waits for the battle, searches targets of its kind in range,
// turns to one, charges and fires one bullet per chosen target through its magazine, then
// repeats. Only its hero's current skill is enabled.
class Skill : public Fighter, public Upgradable {
public:
    static constexpr double ICON_SIZE = 75;
    static constexpr const char* ICON_THEME = "ProgressBarSkillDefault";

    std::string className() const override { return "Skill"; }
    void init() override;
    void load(const BattleLayersPtr& layers, World* world, const norva::Value& row) override;
    double getAtkRange() const;
    double getShotInterval() const;
    void createIconProgress(const std::string& icon);
    // True when the skill became its hero's current one and its cost was paid.
    bool activate();
    void setLoc(double x, double y, double z = 0) override;
    void setEnabled(bool flag) override;
    void setDmgData(DmgDataPtr data) override;

    void updateCreate(norva::Args args);
    void updateStandby(norva::Args args);
    void resetCD();
    void updateInCD(norva::Args args);
    void updateNormal(norva::Args args);
    void refreshActiveTime(double step);
    void updateSearch(norva::Args args);
    void updatePrepare(norva::Args args);
    void enterAttackBefore(norva::Args args);
    void updateAttackBefore(norva::Args args);
    void updateAttackIn(norva::Args args);
    void updateAttackAfter(norva::Args args);
    bool isTimeToShot(double worldTime) const;
    bool isTimeToSearch(double worldTime) const;
    void start();
    void showIcon();
    void hideIcon();
    void checkIcon();
    void putBulletInMagazine(double time, long long bulletId, const PhysicsObjectPtr& target,
                             std::optional<std::int64_t> objID);
    void shotBullet(long long bulletId, const PhysicsObjectPtr& target, std::optional<std::int64_t> objID);
    void recycle() override;

    bool enabled = true;
    double cost = 0;
    double atkRange = 0;
    long long atkCount = 0;
    std::vector<int> AIMode;
    std::vector<long long> bulletGroup;
    double shotInterval = 0;
    double shotDeltaTime = 0;
    double chargeTime = 0;
    double activeTime = 0;
    double cd = 0;
    double criRate = 0, criDmgRate = 100;
    bool inCD = false;
    double _cdTimeRemain = 0;
    double _acitveTimeRemain = 0;
    double _lastShotTime = 0, _lastSearchTime = 0, _startChargeTime = 0;
    std::map<std::int64_t, std::weak_ptr<PhysicsObject>> _units;
    long long _unitsCount = 0;

    const std::shared_ptr<Schedule>& magazine() const { return m_magazine; }
    const std::shared_ptr<norva::ProgressBar>& iconPgr() const { return m_iconPgr; }
    bool iconShow() const { return m_iconShow; }

private:
    void registerSkillStates();
    std::shared_ptr<Schedule> m_magazine;
    std::shared_ptr<norva::ProgressBar> m_iconPgr;
    bool m_iconShow = false;
};

} // namespace velkin
