/*
 * Drives a timed effect from creation to removal. load() reads the factors and timings, and
 * setTarget() ties the effect to one unit by weak pointer and object id. ST_CREATE then works out
 * the damage per tick and sets the clock, ST_NORMAL multiplies the unit's modifiers and deals
 * ticks, and end() takes the factors off before ST_DESTROY removes the buff from the world.
 * action() and reset() must stay exact opposites, with m_applied recording which of them ran last.
 */
#include "games/system/battle/Buff.h"

#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/Unit.h"
#include "games/system/battle/ViewHandler.h"
#include "games/system/battle/World.h"
#include "norva/util/Executors.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

namespace {
double factor(const norva::Value& row, const char* key)
{
    // A factor that reads as 0 becomes 0.0001: a vModify of 2 goes to 0.0002 while the buff is in
    // force, and the division in reset() brings it back to 2.
    const double v = row.get(key).asNumber(0);
    return v == 0 ? Buff::ZERO_FACTOR : v;
}
} // namespace

void Buff::init()
{
    Fighter::init();
    setType(TYPE_BUFF);
    setInsertToDistribution(false);
    registerState<Buff>(ST_CREATE, &Buff::enterCreate, &Buff::updateCreate, nullptr);
    registerState<Buff>(ST_NORMAL, &Buff::enterNormal, &Buff::updateNormal, nullptr);
    registerState<Buff>(ST_DESTROY, &Buff::enterDestroy, nullptr, nullptr);
    group = 0;
    priority = 0;
    fvModify = fatkModify = fatkRangeModify = fshotIntervalModify = 0;
    activeTime = atkInterval = baseAtk = buffAtk = buffAtkType = 0;
    buffDmgFunc = nullptr;
    _startTime = _preAtkTime = 0;
    m_target.reset();
    m_targetObjID.reset();
    m_applied = false;
}

void Buff::load(const BattleLayersPtr& layers, World* world, const norva::Value& row)
{
    // Calls PhysicsObject::load() and not Fighter::load(), so the fighter columns such as hp, atk
    // and def are not read or reported missing for a buff row.
    PhysicsObject::load(layers, world, row);
    group = static_cast<int>(row.get("group").asInteger(0));
    priority = row.get("priority").asNumber(0);
    fvModify = factor(row, "vModify");
    fatkModify = factor(row, "atkModify");
    fatkRangeModify = factor(row, "atkRangeModify");
    fshotIntervalModify = factor(row, "shotIntervalModify");
    activeTime = row.get("activeTime").asNumber(0);
    atkInterval = row.get("atkInterval").asNumber(0);
    baseAtk = row.get("baseAtk").asNumber(0);
    buffAtkType = row.get("atkType").asNumber(0);
    const norva::Value func = row.get("dmgFunc");
    if (func.isString() && !func.asString().empty()) {
        buffDmgFunc = Script::find(func.asString());
        if (!buffDmgFunc && firstReport("buffDmgFunc", m_id))
            norva::Log::e("unknown dmgFunc", func, "buff:", static_cast<double>(m_id),
                          "; it deals baseAtk only");
    }
}

std::shared_ptr<Unit> Buff::target() const
{
    // The weak pointer may still lock an object whose id has changed since setTarget(), so the id
    // is compared too and a mismatch counts as no target.
    auto t = m_target.lock();
    if (!t || !t->checkID(m_targetObjID))
        return nullptr;
    return std::dynamic_pointer_cast<Unit>(t);
}

void Buff::setTarget(const PhysicsObjectPtr& unit)
{
    m_target = unit;
    m_targetObjID = unit ? unit->objID() : std::nullopt;
    if (unit)
        setLoc(unit->x(), unit->y(), unit->z());
}

void Buff::enterCreate(norva::Args)
{
    // Start and last tick from the clock now, so a buff going into force before its first
    // update does not keep a start of 0.
    if (m_world)
        _startTime = _preAtkTime = m_world->state().worldTime;
    auto t = target();
    auto source = parent();
    DmgData record;
    // A buff whose source is its own target reads that unit's attack directly and takes the attack
    // type from its row. With another source, both come from that fighter's damage record.
    if (t && source.get() == t.get()) {
        record.atk = t->atk();
        record.atkType = buffAtkType;
    } else if (auto* f = dynamic_cast<Fighter*>(source.get()); f && f->dmgData()) {
        record.atk = f->dmgData()->atk;
        record.atkType = f->dmgData()->atkType;
    }
    // Worked out once, on entry: later changes to the source's attack do not alter the ticks of
    // this buff.
    buffAtk = buffDmgFunc ? buffDmgFunc(record, {}) : 0;
    if (m_viewHandler)
        m_viewHandler->changeView(std::string(VIEW_CREATE), ANIM_MODE_NORMAL,
                                  onThisLife([this] { setNextState(ST_NORMAL); }));
    else
        norva::Executors::callLaterFrame(2, onThisLife([this] { setNextState(ST_NORMAL); }));
}

void Buff::updateCreate(norva::Args args)
{
    const double t = args.size() > 0 ? args[0].asNumber() : 0;
    // Moves the start along with each update in ST_CREATE, so the create view does not use up
    // activeTime. If the last such update is at 12 and activeTime is 5, the buff ends at the first
    // update from 17 on.
    _startTime = _preAtkTime = t;
}

void Buff::enterNormal(norva::Args)
{
    action();
    if (m_viewHandler)
        m_viewHandler->changeView(std::string(VIEW_BUFF), ANIM_MODE_LOOP);
}

bool Buff::isActiveTimeOver(double worldTime) const
{
    return worldTime - _startTime >= activeTime;
}

void Buff::end()
{
    auto t = target();
    if (t) {
        t->removeBuff(group, this);
        if (BattleObserver* o = battleObserver())
            o->buff(*this, *t, false);
    }
    // enterDestroy() does not undo the factors, so they have to come off here, before the state
    // changes.
    reset();
    setNextState(ST_DESTROY);
}

void Buff::updateNormal(norva::Args args)
{
    const double t = args.size() > 0 ? args[0].asNumber() : 0;
    auto unit = target();
    // Expiry is tested before the tick. With a start of 0, activeTime 3, atkInterval 1 and updates
    // at 1, 2 and 3, damage falls at 1 and 2, and the update at 3 only ends the buff.
    if (isActiveTimeOver(t) || !unit || !unit->isAlive()) {
        end();
        return;
    }
    if (t - _preAtkTime >= atkInterval) {
        const double dmg = buffAtk + baseAtk;
        if (dmg > 0) {
            if (BattleObserver* o = battleObserver())
                o->hit(this, *unit, dmg);
            unit->hurt(dmg);
        }
        // Counts the next interval from this update, so lateness is not caught up: with interval 1
        // and updates every 0.6, ticks fall at 1.2 and 2.4.
        _preAtkTime = t;
    }
}

void Buff::enterDestroy(norva::Args)
{
    if (m_viewHandler)
        m_viewHandler->changeView(std::nullopt);
    removeFromWorld();
}

void Buff::action()
{
    auto t = target();
    if (!t)
        return;
    t->vModify *= fvModify;
    t->atkModify *= fatkModify;
    t->atkRangeModify *= fatkRangeModify;
    t->shotIntervalModify *= fshotIntervalModify;
    // Lets reset() divide only after a multiplication, so ending a buff that never reached
    // ST_NORMAL leaves the unit's modifiers alone.
    m_applied = true;
    t->notifyModifyChanged();
}

void Buff::reset()
{
    auto t = target();
    if (!t || !m_applied)
        return;
    t->vModify /= fvModify;
    t->atkModify /= fatkModify;
    t->atkRangeModify /= fatkRangeModify;
    t->shotIntervalModify /= fshotIntervalModify;
    m_applied = false;
    t->notifyModifyChanged();
}

void Buff::refresh(Fighter& newer)
{
    auto* b = dynamic_cast<Buff*>(&newer);
    if (!b)
        return;
    const bool inForce = getState() == ST_NORMAL;
    // The old factors must be divided out before they are overwritten. Replacing 0.5 by 0.8 first
    // would divide by a number that was never multiplied in.
    if (inForce)
        reset();
    baseAtk = b->baseAtk;
    buffAtkType = b->buffAtkType;
    fvModify = b->fvModify;
    fatkModify = b->fatkModify;
    fatkRangeModify = b->fatkRangeModify;
    fshotIntervalModify = b->fshotIntervalModify;
    activeTime = b->activeTime;
    atkInterval = b->atkInterval;
    if (inForce)
        action();
}

} // namespace velkin
