/*
 * Supplies the combat shared by units, bullets and buffs: hit points, damage, shots, bursts,
 * debuffs and the life bar. fire() gives a bullet the shooter's damage record, attack() and boom()
 * turn that record into damage through getDmg(), and hurt() takes it off the victim. When the
 * victim's hit points run out, hurt() marks it dead and calls onDead(). Survivors show their bar,
 * which updateWorld() hides again after a time without hits.
 */
#include "games/system/battle/Fighter.h"

#include "games/globals/GameConst.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/World.h"
#include "games/system/battle/WorldScene.h"
#include "norva/gui/Component.h"
#include "norva/display/Layer.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

namespace velkin {

void Fighter::init()
{
    Mover::init();
    m_hp = 0;
    m_atk = m_atkType = 0;
    m_def = m_defType = 0;
    m_boomRange = 0;
    m_boomAtkModify = 0;
    m_dmgFunc = nullptr;
    m_dmgParams.clear();
    // A new record, not a cleared one: bullets share the old one by pointer and may still be using
    // it.
    m_dmgData = std::make_shared<DmgData>();
    m_atkedList.clear();
    m_hpBar.reset();
    m_hpBarShow = false;
    m_hpBarFreeTime = 0;
    m_hpBarWidth = m_hpBarHeight = 0;
    m_hpBarMax = 1;
    m_debuffs.reset();
    m_destroy = false;
}

void Fighter::load(const BattleLayersPtr& layers, World* world, const norva::Value& row)
{
    Mover::load(layers, world, row);
    reportMissingColumns(row, {"hp", "atk", "def"});
    m_hp = row.get("hp").asNumber(0);
    m_atk = row.get("atk").asNumber(0);
    m_atkType = row.get("atkType").asNumber(0);
    m_def = row.get("def").asNumber(0);
    m_defType = row.get("defType").asNumber(0);
    m_boomRange = row.get("boomRange").asNumber(0);
    m_boomAtkModify = row.get("boomAtkModify").asNumber(0);
    // Only a targetType equal to TYPE_SKILL_ATK aims at enemies; any other value, a missing one
    // included, aims at towers.
    m_targetType = row.get("targetType").asNumber(0) == TYPE_SKILL_ATK ? TYPE_ENEMY : TYPE_TOWER;
    const norva::Value func = row.get("dmgFunc");
    // A row that names no formula leaves m_dmgFunc null, and getDmg() then returns 0. The fallback
    // formula is for unknown names only.
    if (func.isString() && !func.asString().empty()) {
        m_dmgFunc = Script::find(func.asString());
        if (!m_dmgFunc) {
            if (firstReport("dmgFunc", m_id))
                norva::Log::e("unknown dmgFunc", func, "row:", row.get("ID"),
                              "id:", static_cast<double>(m_id), "; dmg_90011 is used");
            m_dmgFunc = &Script::dmg_90011;
        }
    }
    m_dmgParams.clear();
    const norva::Value params = row.get("params");
    if (params.isTable())
        for (const norva::Value& p : params.asTable()->listPart())
            m_dmgParams.push_back(p.asNumber(0));
    m_atkedList.clear();
}

void Fighter::updateWorld(double worldTime, double step)
{
    Mover::updateWorld(worldTime, step);
    if (m_hpBarShow)
        refreshHpBar(step);
}

void Fighter::addHpBar(int kind)
{
    std::string theme;
    bool vertical = false;
    if (kind == TYPE_HP_BAR_ENEMY) {
        theme = "ProgressBarEnemyLife";
        m_hpBarWidth = 70;
        m_hpBarHeight = 14;
    } else if (kind == TYPE_HP_BAR_LIANHUA) {
        theme = "ProgressBarLianHuaLife";
        m_hpBarWidth = 66;
        m_hpBarHeight = 44;
        vertical = true;
    } else {
        norva::Log::e("no such hp bar style:", kind);
        return;
    }
    auto scene = world() ? world()->scene() : nullptr;
    m_hpBar = scene ? scene->makeLifeBar(theme, m_hpBarWidth, m_hpBarHeight, vertical) : nullptr;
    // The hit points at this moment become the full bar, so a later change to m_hp shows as a
    // fraction of them.
    m_hpBarMax = m_hp;
    if (m_hpBar)
        m_hpBar->widget()->setPriority(BAR_PRIORITY);
    m_hpBarShow = false;
}

void Fighter::createEnemyHpBar()
{
    addHpBar(TYPE_HP_BAR_ENEMY);
}

void Fighter::createLianHuaHpBar()
{
    addHpBar(TYPE_HP_BAR_LIANHUA);
}

void Fighter::showHpBar()
{
    // Reset before the early return, so a hit on a fighter whose bar is already showing restarts
    // the hide countdown.
    m_hpBarFreeTime = 0;
    if (!m_hpBar || m_hpBarShow)
        return;
    m_hpBarShow = true;
    // Centres the bar on m_x: at x 100 with width 70 its left edge is 65. With y 200, m_h 50 and
    // height 14 its y is 136.
    m_hpBar->widget()->setPos(m_x - m_hpBarWidth / 2, m_y - m_h - m_hpBarHeight);
    m_hpBar->widget()->setLayer(layer(0));
}

void Fighter::refreshHpBar(double step)
{
    if (!m_hpBar)
        return;
    m_hpBarFreeTime += step;
    // Hit points below 1 hide the bar at once, even for a fighter that still lives with 0.5.
    if (m_hpBarFreeTime >= HP_BAR_FREE_TIME || m_hp < 1) {
        hideHpBar();
        return;
    }
    m_hpBar->setValue(m_hp, m_hpBarMax);
    m_hpBar->widget()->setPos(m_x - m_hpBarWidth / 2, m_y - m_h - m_hpBarHeight);
}

void Fighter::hideHpBar()
{
    m_hpBarShow = false;
    // Only takes the bar off its layer; the object is kept for the next showHpBar().
    if (m_hpBar)
        m_hpBar->widget()->setLayer(nullptr);
}

PhysicsObjectPtr Fighter::fire(long long bulletId, const PhysicsObjectPtr& target)
{
    if (!m_world || !target)
        return nullptr;
    auto obj = m_world->createBullet(bulletId, m_x, m_y, m_z);
    auto bullet = std::dynamic_pointer_cast<Fighter>(obj);
    if (!bullet)
        return nullptr;
    // Parent, target, damage record and target type must all be set before setDestination(),
    // because an instant bullet strikes inside that call.
    bullet->setParent(std::static_pointer_cast<PhysicsObject>(shared_from_this()));
    bullet->setTarget(target);
    bullet->setDmgData(m_dmgData);
    bullet->setTargetType(m_targetType);
    if (BattleObserver* o = battleObserver())
        o->fire(*this, *bullet);
    const auto t = target->getLoc();
    // Such a bullet strikes as its destination is set and stays in its explosion.
    const bool instant = bullet->vBase() + bullet->aBase() >= INSTANT_SPEED;
    // A following bullet heads for the target's position. Any other gets the point from
    // getBoundsLoc() as its destination, so it does not stop at the target.
    if (bullet->followAble()) {
        bullet->setDestination(t[0], t[1], t[2]);
    } else {
        const auto exit = getBoundsLoc(m_x, m_y, m_z, t[0], t[1], t[2]);
        bullet->setDestination(exit[0], exit[1], exit[2]);
    }
    if (!instant)
        bullet->setNextState(ST_CREATE);
    return bullet;
}

double Fighter::getDmg(PhysicsObject& obj)
{
    if (!m_dmgData) {
        norva::Log::e("getDmg: no damage record; type:", m_type);
        return 0;
    }
    if (auto* f = dynamic_cast<Fighter*>(&obj)) {
        // The victim's defence is written into the shared record just before the formula reads it,
        // so this must be done again for each victim.
        m_dmgData->def = f->def();
        m_dmgData->defType = f->defType();
    }
    if (!m_dmgFunc) {
        if (firstReport("noFormula", m_id))
            norva::Log::e("getDmg: no damage formula; type:", m_type, "id:", static_cast<double>(m_id));
        return 0;
    }
    // The modifier is applied outside the formula: a result of 40 with atkModify 1.5 gives 60.
    return m_dmgFunc(*m_dmgData, m_dmgParams) * m_dmgData->atkModify;
}

bool Fighter::attack(PhysicsObject& obj)
{
    const double dmg = getDmg(obj);
    if (auto* f = dynamic_cast<Fighter*>(&obj)) {
        if (BattleObserver* o = battleObserver())
            o->hit(this, obj, dmg);
        f->hurt(dmg);
    }
    addBuffToTarget(obj);
    // The attacker's own hit points count its strikes: with 3, the third call returns false. They
    // are lowered directly and not through hurt(), so running out here does not set m_dead or call
    // onDead().
    m_hp -= 1;
    if (m_hp <= 0) {
        setTarget(std::static_pointer_cast<PhysicsObject>(obj.shared_from_this()));
        return false;
    }
    return true;
}

void Fighter::boom()
{
    if (!m_world)
        return;
    auto found = m_world->searchObjs(m_targetType, m_x, m_y, m_z, m_boomRange, 999);
    for (auto& obj : found) {
        auto* f = dynamic_cast<Fighter*>(obj.get());
        if (!f || !f->isAlive())
            continue;
        // m_boomAtkModify is a percentage: damage 80 with 25 gives 20 per tick. A burst uses up no
        // strikes and keeps no list of victims, so later ticks can hit the same fighter again.
        const double dmg = getDmg(*obj) * m_boomAtkModify / 100;
        if (BattleObserver* o = battleObserver())
            o->hit(this, *obj, dmg);
        f->hurt(dmg);
        addBuffToTarget(*obj);
    }
}

void Fighter::addBuffToTarget(PhysicsObject& obj)
{
    if (!m_debuffs || !m_world)
        return;
    // first is a chance in about ten thousand. With 2500, rolls from 1 to 2499 pass, roughly a
    // quarter; 1 or less never passes and 10000 does on each roll from 1 to 9999.
    if (static_cast<double>(gfGetRandom(1, 9999)) >= m_debuffs->first)
        return;
    auto target = std::static_pointer_cast<PhysicsObject>(obj.shared_from_this());
    auto buff = m_world->createBuff(m_debuffs->second,
                                    std::static_pointer_cast<PhysicsObject>(shared_from_this()), target);
    if (!buff)
        return;
    if (auto* f = dynamic_cast<Fighter*>(&obj))
        f->addBuff(buff);
}

void Fighter::hurt(std::optional<double> damage)
{
    if (m_dead)
        return;
    if (!damage) {
        norva::Log::e("hurt: assertion failed: the damage is missing; type:", m_type);
        return;
    }
    m_hp -= *damage;
    if (m_hp <= 0) {
        m_hp = 0;
        // Set before the observer and onDead() are called, so a further hurt() from either returns
        // at once and one life reports one death.
        m_dead = true;
        if (BattleObserver* o = battleObserver())
            o->death(*this);
        onDead();
    } else {
        showHpBar();
    }
}

void Fighter::recycle()
{
    Mover::recycle();
    if (m_hpBar) {
        // Moved to a local first, so m_hpBar is already null while the widget is being disposed
        // of.
        auto bar = std::move(m_hpBar);
        m_hpBar = nullptr;
        m_hpBarShow = false;
        bar->widget()->dispose();
    }
}

} // namespace velkin
