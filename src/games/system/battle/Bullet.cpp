/*
 * Flies as a Unit and turns contact or arrival into strikes through attack(). Both onCollision()
 * and onArrival() consult m_atkedList, so a target already struck is not struck again, and both
 * lead to ST_BOOM. That state queues the burst ticks on a schedule and passes straight to ST_DEAD,
 * during which the ticks run. The schedule is taken out of the world on leaving ST_DEAD or on
 * recycling, whichever comes first.
 */
#include "games/system/battle/Bullet.h"

#include "games/system/battle/Schedule.h"
#include "games/system/battle/ViewHandler.h"
#include "games/system/battle/World.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

void Bullet::init()
{
    Unit::init();
    setType(TYPE_BULLET);
    setInsertToDistribution(false);
    registerState<Bullet>(ST_BOOM, &Bullet::enterBoom, &Bullet::updateBoom, nullptr);
    boomDeltaTime = 0.3;
    boomCount = 10;
    m_boomSchedule.reset();
}

void Bullet::load(const BattleLayersPtr& layers, World* world, const norva::Value& row)
{
    Unit::load(layers, world, row);
    // The fallbacks are the values init() has just set, so init() must run before load().
    boomDeltaTime = row.get("boomDeltaTime").asNumber(boomDeltaTime);
    boomCount = row.get("boomCount").asInteger(boomCount);
    m_collision = true;
    m_rotatable = row.get("rotatable").truthy();
}

void Bullet::applyAngle()
{
    if (m_rotatable && m_viewHandler && m_degree)
        m_viewHandler->setRot(0, 0, *m_degree);
}

void Bullet::onDegreeChange()
{
    applyAngle();
}

void Bullet::onDirChange()
{
    // Steering turns a mover's facing; a bullet keeps the front one, its only views.
    setDir(DIR_F);
}

void Bullet::enterNormal(norva::Args)
{
    // A bullet keeps its one facing; the flight angle turns the picture instead.
    reportState(ST_NORMAL);
    if (m_movable)
        playMoveAnim();
    else
        playStandAnim();
    applyAngle();
}

bool Bullet::targetLives() const
{
    auto t = m_target.lock();
    if (!t || !t->checkID(m_targetObjID))
        return false;
    auto* f = dynamic_cast<Fighter*>(t.get());
    // A target that is not a Fighter has no life to lose and counts as living.
    return !f || f->isAlive();
}

void Bullet::onCollision(const std::vector<std::shared_ptr<PhysicsObject>>& objects)
{
    for (const auto& obj : objects) {
        if (!m_collision)
            return;
        if (!obj->objID() || m_atkedList.count(*obj->objID()))
            continue;
        const auto id = *obj->objID();
        // attack() returns false once the bullet's own hit points, its count of strikes, are used
        // up. With m_hp 2 the first object is struck and the loop goes on, the second ends in
        // ST_BOOM, and a third in the list is not touched.
        if (attack(*obj)) {
            m_atkedList.insert(id);
            continue;
        }
        m_atkedList.insert(id);
        m_collision = false;
        setNextState(ST_BOOM);
        return;
    }
}

void Bullet::onArrival()
{
    auto t = m_target.lock();
    if (!t || !t->checkID(m_targetObjID)) {
        m_target.reset();
        m_targetObjID.reset();
    } else if (targetLives() && !m_atkedList.count(*m_targetObjID)) {
        // The result is ignored because the bullet explodes on arrival whether or not it has
        // strikes left.
        attack(*t);
    }
    setNextState(ST_BOOM);
}

void Bullet::enterBoom(norva::Args)
{
    reportState(ST_BOOM);
    playSound(SOUND_BOOM);
    m_movable = false;
    m_collision = false;
}

void Bullet::updateBoom(norva::Args args)
{
    const double t = args.size() > 0 ? args[0].asNumber() : 0;
    // The ticks start at once and are boomDeltaTime apart: at t = 5 with 0.3 and 10 they are due
    // at 5.0, 5.3 and so on up to 7.7. Without a boom range nothing is scheduled.
    if (m_boomRange > 0 && boomCount > 0 && m_world) {
        m_boomSchedule = m_world->createSchedule();
        if (m_boomSchedule)
            for (long long i = 0; i < boomCount; ++i)
                m_boomSchedule->addTask(t + static_cast<double>(i) * boomDeltaTime,
                                        [fn = onThisLife([this] { boom(); })](norva::Args) { fn(); });
    }
    setNextState(ST_DEAD);
}

void Bullet::enterDead(norva::Args args)
{
    Unit::enterDead(args);
    // attack() makes the last object struck the target, so the explosion, and the boom() searches
    // after it, centre on that object while it lives.
    if (targetLives()) {
        auto t = m_target.lock();
        const auto c = t->getCenterLoc();
        setLoc(c[0], c[1], c[2]);
    }
    applyAngle();
}

void Bullet::leaveDead(norva::Args args)
{
    Unit::leaveDead(args);
    if (m_boomSchedule) {
        m_boomSchedule->removeFromWorld();
        m_boomSchedule.reset();
    }
}

void Bullet::recycle()
{
    // Covers a bullet recycled without leaving ST_DEAD. After leaveDead() the pointer is already
    // null and this does nothing.
    if (m_boomSchedule) {
        m_boomSchedule->removeFromWorld();
        m_boomSchedule.reset();
    }
    Unit::recycle();
}

} // namespace velkin
