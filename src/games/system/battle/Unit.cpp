/*
 * Runs a battle unit's life as a state machine in which the enter steps start views, and the end
 * of a view or the start of the game requests the next state. Each world update checks the target
 * first and then moves, so homing and movement work from the same frame's position. The unit adds
 * its skills and buffs to the world as objects of their own, keeps lists of them, moves them along
 * with itself and removes them when it is recycled. Selecting a skill swaps in that skill's view
 * handler and sounds, so the play functions then act on the skill's views.
 */
#include "games/system/battle/Unit.h"

#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/ViewHandler.h"
#include "games/system/battle/World.h"
#include "norva/core/Table.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

void Unit::registerUnitStates()
{
    // The three function slots are enter, execute and leave; a null slot means the state does
    // nothing at that step. CREATE has no execute step because the end of its view moves it on.
    registerState<Unit>(ST_CREATE, &Unit::enterCreate, nullptr, nullptr);
    registerState<Unit>(ST_STANDBY, &Unit::enterStandby, &Unit::execStandby, nullptr);
    registerState<Unit>(ST_NORMAL, &Unit::enterNormal, nullptr, nullptr);
    registerState<Unit>(ST_DEAD, &Unit::enterDead, nullptr, &Unit::leaveDead);
    registerState<Unit>(ST_DESTROY, &Unit::enterDestroy, nullptr, nullptr);
}

void Unit::init()
{
    Fighter::init();
    registerUnitStates();
    m_group = 0;
    m_buffs.clear();
    m_skills.clear();
    m_curSkill.reset();
    m_target.reset();
    m_targetObjID.reset();
}

void Unit::load(const BattleLayersPtr& layers, World* world, const norva::Value& row)
{
    Fighter::load(layers, world, row);
    m_group = static_cast<int>(row.get("group").asInteger(0));
    const norva::Value debuffs = row.get("debuffs");
    // Fewer than two entries cannot give both a percentage and a buff id, so such a list is passed
    // over and m_debuffs is left as it was.
    if (debuffs.isTable() && debuffs.asTable()->length() >= 2)
        m_debuffs = std::make_pair(debuffs.asTable()->at(IDX_BUFF_PERCENT).asNumber(0),
                                   debuffs.asTable()->at(IDX_BUFF_ID).asInteger(0));
    const norva::Value skills = row.get("skills");
    if (skills.isTable())
        for (const norva::Value& id : skills.asTable()->listPart())
            addSkill(id.asInteger(0));
    const norva::Value buffs = row.get("buffs");
    if (buffs.isTable() && m_world) {
        auto self = std::static_pointer_cast<PhysicsObject>(shared_from_this());
        // Buffs from the row have the unit as both owner and target. createBuff sets no state, so
        // addBuff must follow to start the buff or send it away.
        for (const norva::Value& id : buffs.asTable()->listPart())
            if (auto buff = m_world->createBuff(id.asInteger(0), self, self))
                addBuff(buff);
    }
}

void Unit::setLoc(double x, double y, double z)
{
    Fighter::setLoc(x, y, z);
    for (auto& skill : m_skills)
        skill->setLoc(x, y, z);
    for (auto& [group, buff] : m_buffs)
        buff->setLoc(x, y, z);
}

void Unit::setTarget(const PhysicsObjectPtr& obj)
{
    m_target = obj;
    // The id is kept beside the weak pointer because objects are pooled: the same object can
    // return under a new id, and the pointer alone would then still look like the old target.
    m_targetObjID = obj ? obj->objID() : std::nullopt;
}

void Unit::reportState(int state)
{
    if (BattleObserver* o = battleObserver())
        o->state(*this, state);
}

void Unit::playCreateAnim()
{
    if (!m_viewHandler) {
        norva::Log::e("unit viewHandler is nil, type:", m_type);
        return;
    }
    // Even when the row has no create view, the handler calls back a little later, so the unit
    // still reaches STANDBY.
    m_viewHandler->changeView(std::string(VIEW_CREATE), ANIM_MODE_NORMAL,
                              onThisLife([this] { setNextState(ST_STANDBY); }));
}

void Unit::playAttackAnim()
{
    if (!m_viewHandler) {
        norva::Log::e("unit viewHandler is nil, type:", m_type);
        return;
    }
    m_viewHandler->changeView(std::string(viewByDirection(VIEW_ATTACK, m_dir)), ANIM_MODE_NORMAL,
                              onThisLife([this] { attackAnimOver(); }));
    playSound(SOUND_ATTACK);
}

void Unit::attackAnimOver()
{
    // The unit may have stopped or started moving while the attack view played, so the follow-up
    // view is chosen only now.
    if (m_movable)
        playMoveAnim();
    else
        playStandAnim();
}

void Unit::playStandAnim()
{
    if (m_viewHandler)
        m_viewHandler->changeView(std::string(viewByDirection(VIEW_STAND, m_dir)), ANIM_MODE_LOOP);
}

void Unit::playMoveAnim()
{
    if (m_viewHandler)
        m_viewHandler->changeView(std::string(viewByDirection(VIEW_MOVE, m_dir)), ANIM_MODE_LOOP);
}

void Unit::playHurtAnim()
{
    if (m_viewHandler)
        m_viewHandler->changeView(std::string(viewByDirection(VIEW_HURT, m_dir)), ANIM_MODE_NORMAL,
                                  onThisLife([this] { playStandAnim(); }));
}

void Unit::playDeadAnim()
{
    // DESTROY waits for the death view to end. Without a handler no completion would ever come, so
    // the state is requested at once.
    if (m_viewHandler)
        m_viewHandler->changeView(std::string(VIEW_DEAD), ANIM_MODE_NORMAL,
                                  onThisLife([this] { setNextState(ST_DESTROY); }));
    else
        setNextState(ST_DESTROY);
    playSound(SOUND_DEAD);
}

std::shared_ptr<Fighter> Unit::addSkill(long long skillId)
{
    if (skillId == 0 || !m_world)
        return nullptr;
    auto skill = std::dynamic_pointer_cast<Fighter>(
        m_world->createSkill(skillId, std::static_pointer_cast<PhysicsObject>(shared_from_this())));
    if (!skill)
        return nullptr;
    // A new skill stays disabled until setCurSkill selects it, so a unit can own several with only
    // the selected one enabled.
    skill->setEnabled(false);
    skill->setDmgData(m_dmgData);
    m_skills.push_back(skill);
    return skill;
}

void Unit::setCurSkill(const std::shared_ptr<Fighter>& skill)
{
    if (!skill)
        return;
    // The old view is hidden before the handler is replaced; afterwards the unit no longer has the
    // pointer, and the view would stay on its layer.
    if (m_viewHandler)
        m_viewHandler->changeView(std::nullopt);
    m_viewHandler = skill->viewHandler();
    m_sounds = skill->sounds();
    skill->setEnabled(true);
    // Selecting the current skill again must not disable it, hence the comparison.
    if (m_curSkill && m_curSkill != skill)
        m_curSkill->setEnabled(false);
    m_curSkill = skill;
}

std::shared_ptr<Fighter> Unit::getSkill(long long id) const
{
    for (const auto& skill : m_skills)
        if (skill->id() == id)
            return skill;
    return nullptr;
}

void Unit::addBuff(const PhysicsObjectPtr& obj)
{
    auto buff = std::dynamic_pointer_cast<Fighter>(obj);
    if (!buff)
        return;
    const int group = buff->buffGroup();
    // One buff is held per group. The first of a group is kept and started; a later one only
    // refreshes it if its priority is at least equal. With priority 2 held, a newcomer of 2 or 3
    // refreshes it and one of 1 changes nothing.
    auto it = m_buffs.find(group);
    if (it == m_buffs.end()) {
        m_buffs[group] = buff;
        if (BattleObserver* o = battleObserver())
            o->buff(*buff, *this, true);
        buff->setNextState(ST_CREATE);
        return;
    }
    if (buff->buffPriority() >= it->second->buffPriority())
        it->second->refresh(*buff);
    // The newcomer is already in the world, so it is sent to DESTROY whether or not it refreshed
    // the held buff.
    buff->setNextState(ST_DESTROY);
}

void Unit::removeBuff(int group, const Fighter* buff)
{
    auto it = m_buffs.find(group);
    // A buff turned away by addBuff shares its group with the held one, so the pointer is compared
    // to keep its removal from erasing the held buff.
    if (it != m_buffs.end() && it->second.get() == buff)
        m_buffs.erase(it);
}

void Unit::notifyModifyChanged()
{
    if (!m_dmgData) {
        norva::Log::e("dmgData is nil, type:", m_type);
        return;
    }
    m_dmgData->atkModify = atkModify;
}

void Unit::updateWorld(double worldTime, double step)
{
    // Until the create view ends the unit neither moves nor looks for its target, and hurt ignores
    // damage in the same period.
    if (getState() == ST_CREATE)
        return;
    Fighter::updateWorld(worldTime, step);
    checkArrivalTarget();
    tryMove(step);
}

void Unit::checkArrivalTarget()
{
    if (!m_movable)
        return;
    if (m_followAble) {
        auto target = m_target.lock();
        auto* fighter = dynamic_cast<Fighter*>(target.get());
        // A target counts while it exists, still has the remembered id and, if it is a Fighter, is
        // alive. Contact ends the movement and calls arrival; otherwise the destination is moved
        // to where the target is now.
        if (target && target->checkID(m_targetObjID) && (!fighter || fighter->isAlive())) {
            if (collisionWith(*target)) {
                m_movable = false;
                arrival();
            } else {
                const auto t = target->getLoc();
                setDestination(t[0], t[1], t[2]);
            }
            return;
        }
        // When the target is lost only the homing ends. m_movable stays set, so tryMove still
        // runs, and adjustSpeed can apply from the next update.
        m_dynamicPath = false;
        m_followAble = false;
        return;
    }
    if (m_aBase != 0)
        adjustSpeed();
}

void Unit::hurt(std::optional<double> damage)
{
    if (getState() == ST_CREATE)
        return;
    Fighter::hurt(damage);
}

void Unit::onDead()
{
    setNextState(ST_DEAD);
}

void Unit::outOfMap()
{
    Fighter::outOfMap();
    setNextState(ST_DESTROY);
}

void Unit::recycle()
{
    Fighter::recycle();
    // The lists are moved out before the removals, so a removeBuff call made meanwhile finds an
    // empty map instead of changing the one being walked.
    auto skills = std::move(m_skills);
    auto buffs = std::move(m_buffs);
    m_skills.clear();
    m_buffs.clear();
    for (auto& skill : skills)
        skill->removeFromWorld();
    for (auto& [group, buff] : buffs)
        buff->removeFromWorld();
    m_curSkill.reset();
    m_parent.reset();
    m_target.reset();
    m_targetObjID.reset();
    m_dmgData.reset();
}

void Unit::dispose()
{
    Fighter::dispose();
}

void Unit::enterCreate(norva::Args)
{
    reportState(ST_CREATE);
    playCreateAnim();
}

void Unit::enterStandby(norva::Args)
{
    reportState(ST_STANDBY);
    // If the game is already running, execStandby goes straight on to NORMAL, so no stand view is
    // started here.
    if (!m_world || !m_world->state().startGame)
        playStandAnim();
}

void Unit::execStandby(norva::Args)
{
    if (m_world && m_world->state().startGame)
        setNextState(ST_NORMAL);
}

void Unit::enterNormal(norva::Args)
{
    reportState(ST_NORMAL);
    if (m_dir == DIR_F)
        checkDir(0, 1000, 0);
    if (m_movable)
        playMoveAnim();
    else
        playStandAnim();
}

void Unit::enterDead(norva::Args)
{
    reportState(ST_DEAD);
    // The flags are set before drop and the death view, because playDeadAnim can request DESTROY
    // immediately.
    m_dead = true;
    m_movable = false;
    m_collision = false;
    drop();
    playDeadAnim();
}

void Unit::leaveDead(norva::Args)
{
    m_destroy = true;
    if (m_viewHandler)
        m_viewHandler->changeView(std::nullopt);
}

void Unit::enterDestroy(norva::Args)
{
    reportState(ST_DESTROY);
    m_movable = false;
    m_collision = false;
    removeFromWorld();
}

} // namespace velkin
