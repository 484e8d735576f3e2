#pragma once

#include "games/system/battle/Fighter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace velkin {

// The life cycle shared by heroes, enemies, bullets and end objects (CREATE, STANDBY, NORMAL,
// DEAD, DESTROY), the skills a unit owns, one buff per buff group, its target, its views by
// facing and homing on a target. View completions arrive between world updates and are bound
// to the life that asked for them.
class Unit : public Fighter {
public:
    std::string className() const override { return "Unit"; }
    void init() override;
    void load(const BattleLayersPtr& layers, World* world, const norva::Value& row) override;
    void setLoc(double x, double y, double z = 0) override;
    void setTarget(const PhysicsObjectPtr& obj) override;
    void playCreateAnim();
    void playAttackAnim();
    void attackAnimOver();
    void playStandAnim();
    void playMoveAnim();
    void playHurtAnim();
    void playDeadAnim();
    std::shared_ptr<Fighter> addSkill(long long skillId);
    void setCurSkill(const std::shared_ptr<Fighter>& skill);
    std::shared_ptr<Fighter> getSkill(long long id) const;
    void addBuff(const PhysicsObjectPtr& buff) override;
    void notifyModifyChanged() override;
    void updateWorld(double worldTime, double step) override;
    void checkArrivalTarget();
    void hurt(std::optional<double> damage) override;
    void onDead() override;
    void outOfMap() override;
    virtual void drop() {}
    void recycle() override;
    void dispose() override;

    // State steps; subclasses override them.
    virtual void enterCreate(norva::Args args);
    virtual void enterStandby(norva::Args args);
    virtual void execStandby(norva::Args args);
    virtual void enterNormal(norva::Args args);
    virtual void enterDead(norva::Args args);
    virtual void leaveDead(norva::Args args);
    virtual void enterDestroy(norva::Args args);

    int group() const { return m_group; }
    const std::map<int, std::shared_ptr<Fighter>>& buffs() const { return m_buffs; }
    const std::vector<std::shared_ptr<Fighter>>& skills() const { return m_skills; }
    const std::shared_ptr<Fighter>& curSkill() const { return m_curSkill; }
    PhysicsObjectPtr target() const { return m_target.lock(); }
    std::optional<std::int64_t> targetObjID() const { return m_targetObjID; }
    void setDead(bool on) { m_dead = on; }

protected:
    void registerUnitStates();
    void reportState(int state);

    int m_group = 0;
    std::map<int, std::shared_ptr<Fighter>> m_buffs;
    std::vector<std::shared_ptr<Fighter>> m_skills;
    std::shared_ptr<Fighter> m_curSkill;
    std::weak_ptr<PhysicsObject> m_target;
    std::optional<std::int64_t> m_targetObjID;
};

} // namespace velkin
