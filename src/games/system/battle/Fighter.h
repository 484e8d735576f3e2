#pragma once

#include "games/system/battle/Mover.h"
#include "games/system/battle/Script.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace velkin {

class LifeBar;

// Combat on a moving battle object: hit points, attack and defence, a named damage formula,
// taking damage and dying, a hit-point bar, firing bullets, area bursts and debuff tries.
class Fighter : public Mover {
public:
    static constexpr double BAR_PRIORITY = 50000;

    std::string className() const override { return "Fighter"; }
    void init() override;
    // A dmgFunc naming no formula is logged ("unknown dmgFunc" with the row id) and becomes
    // dmg_90011.
    void load(const BattleLayersPtr& layers, World* world, const norva::Value& row) override;
    void updateWorld(double worldTime, double step) override;
    void addHpBar(int kind);
    void createEnemyHpBar();
    void createLianHuaHpBar();
    void refreshHpBar(double step);
    void showHpBar();
    void hideHpBar();
    // The bullet the world made, or none.
    PhysicsObjectPtr fire(long long bulletId, const PhysicsObjectPtr& target);
    bool attack(PhysicsObject& obj);
    void boom();
    void addBuffToTarget(PhysicsObject& obj);
    virtual void setDmgData(DmgDataPtr data) { m_dmgData = std::move(data); }
    double getDmg(PhysicsObject& obj);
    // A missing damage is refused with a log (the caller's fault), never applied.
    virtual void hurt(std::optional<double> damage);
    virtual void onDead() {}
    bool isAlive() const { return !m_dead && !m_destroy; }
    bool isDestroy() const { return m_destroy; }
    void recycle() override;

    // The units' hooks the fighters' operations call.
    virtual void setTarget(const PhysicsObjectPtr&) {}
    virtual void addBuff(const PhysicsObjectPtr&) {}
    // The skills' and buffs' hooks the units call.
    virtual void setEnabled(bool) {}
    virtual int buffGroup() const { return 0; }
    virtual double buffPriority() const { return 0; }
    virtual void refresh(Fighter& /*newer*/) {}

    double hp() const { return m_hp; }
    void setHp(double hp) { m_hp = hp; }
    double hpValue() const override { return m_hp; }
    double atk() const { return m_atk; }
    double def() const { return m_def; }
    double defType() const { return m_defType; }
    double boomRange() const { return m_boomRange; }
    double boomAtkModify() const { return m_boomAtkModify; }
    Script::Formula dmgFunc() const { return m_dmgFunc; }
    const std::vector<double>& dmgParams() const { return m_dmgParams; }
    const DmgDataPtr& dmgData() const { return m_dmgData; }
    std::set<std::int64_t>& atkedList() { return m_atkedList; }
    const std::shared_ptr<LifeBar>& hpBar() const { return m_hpBar; }
    bool hpBarShow() const { return m_hpBarShow; }
    double hpBarFreeTime() const { return m_hpBarFreeTime; }
    double hpBarMax() const { return m_hpBarMax; }
    // {chance in ten-thousandths, buff id}, or none.
    const std::optional<std::pair<double, long long>>& debuffs() const { return m_debuffs; }

protected:
    double m_hp = 0;
    double m_atk = 0, m_atkType = 0;
    double m_def = 0, m_defType = 0;
    double m_boomRange = 0;
    double m_boomAtkModify = 0;
    Script::Formula m_dmgFunc = nullptr;
    std::vector<double> m_dmgParams;
    DmgDataPtr m_dmgData;
    std::set<std::int64_t> m_atkedList;
    std::shared_ptr<LifeBar> m_hpBar;
    bool m_hpBarShow = false;
    double m_hpBarFreeTime = 0;
    double m_hpBarWidth = 0, m_hpBarHeight = 0;
    double m_hpBarMax = 1;
    std::optional<std::pair<double, long long>> m_debuffs;
    bool m_destroy = false;
};

} // namespace velkin
