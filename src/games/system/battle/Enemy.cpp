/*
 * Walks as a Unit until onArrival() switches to ST_ARL_DST, whose update strikes the end objects
 * nearby and sends the enemy to ST_DESTROY. Loot goes through drop(), which hands the enemy to the
 * world and is not called on the arrival path here.
 */
#include "games/system/battle/Enemy.h"

#include "games/system/battle/ViewHandler.h"
#include "games/system/battle/World.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

void Enemy::init()
{
    Unit::init();
    setType(TYPE_ENEMY);
    setInsertToDistribution(true);
    registerState<Enemy>(ST_ARL_DST, nullptr, &Enemy::updateArriveDestination, nullptr);
    dmg = 0;
    isBoss = false;
    m_targetType = TYPE_END;
    createIndex = 0;
    enemyGroupID = 0;
    w = h = 0;
}

void Enemy::load(const BattleLayersPtr& layers, World* world, const norva::Value& row)
{
    Unit::load(layers, world, row);
    dmg = row.get("dmg").asNumber(0);
    isBoss = row.get("isBoss").truthy();
    m_targetType = TYPE_END;
    addShadow();
    // Facing (0, 1000) from the unplaced origin.
    setDir(DIR_SW);
}

void Enemy::enterNormal(norva::Args args)
{
    Unit::enterNormal(args);
    if (m_viewHandler) {
        const auto size = m_viewHandler->getSize();
        w = size[0];
        h = size[1];
    }
    // The bar takes the current m_hp as its full value, so the hit points must be set before this
    // state is entered.
    createEnemyHpBar();
}

void Enemy::onDirChange()
{
    playMoveAnim();
}

void Enemy::onArrival()
{
    setNextState(ST_ARL_DST);
}

void Enemy::updateArriveDestination(norva::Args)
{
    reportState(ST_ARL_DST);
    if (m_world) {
        auto found = m_world->searchObjs(TYPE_END, m_x, m_y, m_z, ARRIVAL_RADIUS, 99);
        // Each end object found takes the full dmg. With dmg 5 and two ends in range, the
        // mission's shared hit points fall by 10.
        for (auto& obj : found)
            if (auto* end = dynamic_cast<Fighter*>(obj.get()))
                end->hurt(dmg);
    }
    setNextState(ST_DESTROY);
}

void Enemy::drop()
{
    if (m_world)
        m_world->dropItem(*this);
}

} // namespace velkin
