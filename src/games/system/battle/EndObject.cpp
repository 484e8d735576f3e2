/*
 * Keeps two hit point counts in step with each hit: the object's own, through Unit::hurt(), and
 * the mission's, in the world state. Either one reaching zero calls loseOnce() on the world. The
 * "revive" message refills both counts, lifts the dead mark and plays the revive view before
 * ST_NORMAL. Listening starts in init() and stops in recycle(), so the two must stay paired.
 */
#include "games/system/battle/EndObject.h"

#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/ViewHandler.h"
#include "games/system/battle/World.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

#include <algorithm>

namespace velkin {

void EndObject::init()
{
    Unit::init();
    setType(TYPE_END);
    setInsertToDistribution(true);
    registerState<EndObject>(ST_REVIVE, &EndObject::enterRevive, &EndObject::updateRevive, nullptr);
    w = h = 0;
    setListeners(
        {{MSG_REVIVE, method(std::static_pointer_cast<EndObject>(shared_from_this()), &EndObject::revive)}});
    startProcMsg();
}

void EndObject::load(const BattleLayersPtr& layers, World* world, const norva::Value& row)
{
    Unit::load(layers, world, row);
    setDir(DIR_F);
}

void EndObject::enterNormal(norva::Args)
{
    // Never turned: the stand view of its one facing.
    reportState(ST_NORMAL);
    playStandAnim();
    // Without a view, w and h stay at the 0 that init() gave them.
    if (m_viewHandler) {
        const auto size = m_viewHandler->getSize();
        w = size[0];
        h = size[1];
    }
}

void EndObject::enterRevive(norva::Args)
{
    reportState(ST_REVIVE);
    playReviveAnim();
}

void EndObject::playReviveAnim()
{
    // With no view there is no callback to leave ST_REVIVE, so the state moves on directly.
    if (!m_viewHandler) {
        setNextState(ST_NORMAL);
        return;
    }
    m_viewHandler->changeView(std::string(VIEW_REVIVE), ANIM_MODE_NORMAL,
                              onThisLife([this] { setNextState(ST_NORMAL); }));
}

void EndObject::hurt(std::optional<double> damage)
{
    // Must return before the mission's count is touched, since *damage below needs a value.
    if (!damage) {
        Unit::hurt(damage);
        return;
    }
    Unit::hurt(damage);
    if (!m_world)
        return;
    // Clamped at zero: 3 points left and a hit of 5 give 0, so the message does not carry a
    // negative number.
    m_world->state().missionHP = std::max(0.0, m_world->state().missionHP - *damage);
    norva::MsgManager::get().postMsg(MSG_MISSION_HP, m_world->state().missionHP, m_world->state().missionMaxHP);
    if (BattleObserver* o = battleObserver())
        o->hudMessage(MSG_MISSION_HP);
    if (m_world->state().missionHP <= 0)
        m_world->loseOnce();
    playHurtAnim();
}

void EndObject::onDead()
{
    if (m_world)
        m_world->loseOnce();
}

norva::Value EndObject::revive(norva::Args)
{
    if (!m_world)
        return {};
    m_hp = m_world->state().missionMaxHP;
    m_world->state().missionHP = m_world->state().missionMaxHP;
    auto& bus = norva::MsgManager::get();
    bus.postMsg(MSG_MISSION_HP, m_world->state().missionMaxHP, m_world->state().missionMaxHP);
    bus.postMsg(MSG_MISSION_HP, m_world->state().missionMaxHP, m_world->state().missionMaxHP);
    m_world->clearLossMark();
    // Fighter::hurt() returns at once while this is set, so a revived object would take no more
    // damage if it stayed true.
    m_dead = false;
    setNextState(ST_REVIVE);
    return {};
}

void EndObject::recycle()
{
    Unit::recycle();
    stopProcMsg();
}

} // namespace velkin
