/*
 * Drives a hero's skill through a state loop: it waits for the game to start, passes the cooldown,
 * searches for targets, checks them, charges, queues bullets and then goes back to checking or
 * searching. Targets are held weakly with their life numbers, because they can die or be reused
 * between states. Bullets are not fired by the states themselves but are queued as tasks on the
 * skill's own schedule, which runs them by world time. The optional icon lets the player spend
 * energy to have the parent tower evolve with this skill.
 */
#include "games/system/battle/Skill.h"

#include "games/globals/GameMessages.h"
#include "games/globals/UserData.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/Schedule.h"
#include "games/system/battle/Tower.h"
#include "games/system/battle/World.h"
#include "norva/core/Table.h"
#include "norva/display/Layer.h"
#include "norva/gui/ProgressBar.h"
#include "norva/manager/ThemeManager.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

namespace velkin {

namespace {
double timeOf(norva::Args a)
{
    return a.size() > 0 ? a[0].asNumber() : 0;
}
double stepOf(norva::Args a)
{
    return a.size() > 1 ? a[1].asNumber() : 0;
}
} // namespace

void Skill::registerSkillStates()
{
    // The state handlers receive the world time and the step. Only ST_ATTACK_BEFORE needs work on
    // entry, to start the hero's animation once per attack.
    registerState<Skill>(ST_CREATE, nullptr, &Skill::updateCreate, nullptr);
    registerState<Skill>(ST_STANDBY, nullptr, &Skill::updateStandby, nullptr);
    registerState<Skill>(ST_IN_CD, nullptr, &Skill::updateInCD, nullptr);
    registerState<Skill>(ST_NORMAL, nullptr, &Skill::updateNormal, nullptr);
    registerState<Skill>(ST_SEARCH_TARGET, nullptr, &Skill::updateSearch, nullptr);
    registerState<Skill>(ST_PREPARE, nullptr, &Skill::updatePrepare, nullptr);
    registerState<Skill>(ST_ATTACK_BEFORE, &Skill::enterAttackBefore, &Skill::updateAttackBefore, nullptr);
    registerState<Skill>(ST_ATTACK_IN, nullptr, &Skill::updateAttackIn, nullptr);
    registerState<Skill>(ST_ATTACK_AFTER, nullptr, &Skill::updateAttackAfter, nullptr);
}

void Skill::init()
{
    // Runs first, so the type and the other values set below stand over whatever the base sets.
    Fighter::init();
    setType(TYPE_SKILL);
    setInsertToDistribution(false);
    registerSkillStates();
    enabled = true;
    cost = atkRange = 0;
    atkCount = 0;
    // The lists have to be emptied here because load appends to them; otherwise a reused skill
    // would keep the rules and bullets of its former life.
    AIMode.clear();
    bulletGroup.clear();
    shotInterval = shotDeltaTime = chargeTime = activeTime = cd = 0;
    criRate = 0;
    criDmgRate = 100;
    inCD = false;
    _cdTimeRemain = _acitveTimeRemain = 0;
    _lastShotTime = _lastSearchTime = _startChargeTime = 0;
    _units.clear();
    _unitsCount = 0;
    m_magazine.reset();
    m_iconPgr.reset();
    m_iconShow = false;
}

void Skill::load(const BattleLayersPtr& layers, World* world, const norva::Value& row)
{
    Fighter::load(layers, world, row);
    Upgradable::load(row);
    const norva::Value icon = row.get("icon");
    // A row without an icon name leaves m_iconPgr empty, and then activate refuses and the icon
    // methods do nothing.
    if (icon.isString() && !icon.asString().empty())
        createIconProgress(icon.asString());
    if (m_world)
        m_magazine = m_world->createSchedule();
    cost = row.get("cost").asNumber(0);
    atkRange = row.get("atkRange").asNumber(0);
    atkCount = row.get("atkCount").asInteger(0);
    const norva::Value modes = row.get("AIMode");
    if (modes.isTable()) {
        for (const norva::Value& m : modes.asTable()->listPart())
            AIMode.push_back(static_cast<int>(m.asInteger(0)));
    } else if (!modes.isNil() && firstReport("AIMode", m_id)) {
        norva::Log::e("skill AIMode is not a list; no picking rule; skill:", static_cast<double>(m_id));
    }
    const norva::Value bullets = row.get("bulletGroup");
    if (bullets.isTable())
        for (const norva::Value& b : bullets.asTable()->listPart())
            bulletGroup.push_back(b.asInteger(0));
    // The skill is still loaded with an empty group; updateAttackIn then queues nothing.
    if (bulletGroup.empty() && firstReport("bulletGroup", m_id))
        norva::Log::e("skill bulletGroup is empty; it fires nothing; skill:", static_cast<double>(m_id));
    shotInterval = row.get("shotInterval").asNumber(0);
    shotDeltaTime = row.get("shotDeltaTime").asNumber(0);
    chargeTime = row.get("chargeTime").asNumber(0);
    activeTime = row.get("activeTime").asNumber(0);
    cd = row.get("cd").asNumber(0);
    criRate = row.get("criRate").asNumber(0);
    criDmgRate = row.get("criDmgRate").asNumber(100);
    // Must follow the reading of activeTime, which resetCD copies into the remaining time.
    resetCD();
}

double Skill::getAtkRange() const
{
    auto* hero = dynamic_cast<BuffModify*>(parent().get());
    // The hero's factor is read on each call, so a change to it takes effect at the next check.
    // Without a parent that carries modifiers the factor is 1.
    return atkRange * (hero ? hero->atkRangeModify : 1);
}

double Skill::getShotInterval() const
{
    auto* hero = dynamic_cast<BuffModify*>(parent().get());
    // An interval of 2 with a factor of 0.5 gives 1, so the skill shoots twice as often.
    return shotInterval * (hero ? hero->shotIntervalModify : 1);
}

void Skill::createIconProgress(const std::string& icon)
{
    auto& themes = norva::ThemeManager::get();
    auto base = themes.getComponentTheme(ICON_THEME);
    if (!base) {
        if (firstReport("iconTheme", m_id))
            norva::Log::e("skill icon: no theme entry", ICON_THEME,
                          "; no icon; skill:", static_cast<double>(m_id));
        return;
    }
    auto normal = base->get("normal");
    // Works on a copy, so setting this icon's skin leaves the shared theme entry as it was.
    auto style = normal.isTable() ? normal.asTable()->copy() : norva::Table::make();
    style->set("barSkin", norva::Value(icon));
    // The skin is registered under the icon's name before the bar is created, since the bar asks
    // for its theme by that name.
    themes.addUserSkin(icon, norva::Table::record({{"normal", norva::Value(style)}}));
    m_iconPgr = norva::ProgressBar::create(norva::Table::record(
        {{"themeName", norva::Value(icon)}, {"size", norva::Table::list({ICON_SIZE, ICON_SIZE})}}));
    // The listener holds the skill weakly: a strong reference would form a cycle, skill to bar to
    // listener to skill, and neither would be freed.
    auto self = std::weak_ptr<plat::Object>(shared_from_this());
    m_iconPgr->addEventListener(norva::Component::EVENT_TOUCH_DOWN, [this, self](norva::Event&) {
        if (self.lock())
            (void)activate();
    });
}

bool Skill::activate()
{
    if (!m_iconPgr || _cdTimeRemain > 0)
        return false;
    auto tower = std::dynamic_pointer_cast<Tower>(parent());
    if (!tower)
        return false;
    auto& game = gCurGameData();
    // Not enough energy: refused before anything changes, so the energy never goes negative.
    if (game.curEnergy < cost)
        return false;
    // The tower may still refuse, so the energy is taken after it accepts. With energy 50 and cost
    // 30, success leaves 20 and a refusal leaves 50.
    if (!tower->evolve(std::static_pointer_cast<Skill>(shared_from_this())))
        return false;
    game.curEnergy -= cost;
    norva::MsgManager::get().postMsg(MSG_SET_ENERGY, game.curEnergy);
    return true;
}

void Skill::setLoc(double x, double y, double z)
{
    Fighter::setLoc(x, y, z);
    if (m_iconPgr) {
        auto hero = parent();
        // The hero's centre offset is added before the icon is raised: y 300 with an offset of 40
        // puts it at 200.
        m_iconPgr->setLoc(x, y + (hero ? hero->yModify() : 0) - 140, 0);
    }
}

void Skill::setEnabled(bool flag)
{
    enabled = flag;
    resetCD();
    // A disabled skill does not stay in standby while the game runs: it moves on through ST_IN_CD
    // to ST_NORMAL, and waits there until enabled is true again.
    if (!flag)
        setNextState(ST_STANDBY);
}

void Skill::setDmgData(DmgDataPtr data)
{
    // The record is shared, so the critical values are written into it before the base takes it. A
    // null record is passed on untouched.
    if (data) {
        data->criRate = criRate;
        data->criDmgRate = criDmgRate;
    }
    Fighter::setDmgData(std::move(data));
}

void Skill::updateCreate(norva::Args)
{
    setNextState(ST_STANDBY);
}

void Skill::updateStandby(norva::Args)
{
    if (m_world && m_world->state().startGame) {
        resetCD();
        setNextState(ST_IN_CD);
    }
}

void Skill::resetCD()
{
    inCD = true;
    _cdTimeRemain = 0;
    // Refills the active time, which the search and attack states then use up.
    _acitveTimeRemain = activeTime;
}

void Skill::updateInCD(norva::Args args)
{
    // The flag drops in one update and the state changes in the next, so leaving this state takes
    // at least two updates.
    if (!inCD) {
        setNextState(ST_NORMAL);
        return;
    }
    _cdTimeRemain -= stepOf(args);
    if (_cdTimeRemain <= 0) {
        _cdTimeRemain = 0;
        inCD = false;
    }
}

void Skill::updateNormal(norva::Args)
{
    if (enabled)
        setNextState(ST_SEARCH_TARGET);
}

void Skill::refreshActiveTime(double step)
{
    // May fall below zero during an attack; the expiry is acted on in updateSearch alone, so an
    // attack under way is carried through.
    _acitveTimeRemain -= step;
}

void Skill::updateSearch(norva::Args args)
{
    const double t = timeOf(args);
    refreshActiveTime(stepOf(args));
    if (_acitveTimeRemain < 0) {
        resetCD();
        setNextState(ST_IN_CD);
        if (auto tower = std::dynamic_pointer_cast<Tower>(parent()))
            tower->skillOver();
        return;
    }
    // A search needs both the shot interval and the search delay to have passed, which keeps idle
    // skills from querying the world on every update.
    if (!isTimeToShot(t) || !isTimeToSearch(t) || !m_world)
        return;
    auto found = m_world->searchObjs(m_targetType, m_x, m_y, m_z, getAtkRange(), atkCount, AIMode);
    // Noted even when nothing was found, so an empty result also waits out SEARCH_DELTA_TIME
    // before the next try.
    _lastSearchTime = t;
    if (BattleObserver* o = battleObserver())
        o->search(*this, static_cast<int>(found.size()));
    if (found.empty())
        return;
    _units.clear();
    for (auto& obj : found)
        if (obj->objID())
            _units[*obj->objID()] = obj;
    _unitsCount = static_cast<long long>(found.size());
    setNextState(ST_PREPARE);
}

void Skill::updatePrepare(norva::Args args)
{
    const double t = timeOf(args);
    refreshActiveTime(stepOf(args));
    if (!isTimeToShot(t))
        return;
    const double range = getAtkRange();
    for (auto it = _units.begin(); it != _units.end();) {
        auto obj = it->second.lock();
        // Drops a target that is gone, has started another life or has left the range, which is
        // measured with the hero's current factor.
        if (!obj || !obj->checkID(it->first) || !gfInDistance(m_x, m_y, 0, obj->x(), obj->y(), 0, range)) {
            // Erasing returns the next element, so the loop does not advance by itself here. The
            // lower count later sends updateAttackAfter back to searching.
            it = _units.erase(it);
            --_unitsCount;
        } else {
            ++it;
        }
    }
    for (auto& [id, weak] : _units) {
        auto obj = weak.lock();
        auto* f = dynamic_cast<Fighter*>(obj.get());
        // The first living target sets the facing and starts the charge; the others stay in the
        // list and are shot at too. A target that is not a Fighter counts as alive.
        if (obj && (!f || f->isAlive())) {
            checkDir(obj->x(), obj->y(), obj->z());
            _startChargeTime = t;
            setNextState(ST_ATTACK_BEFORE);
            return;
        }
    }
    // No living target is left, so the list is dropped and a new search begins.
    _units.clear();
    _unitsCount = 0;
    setNextState(ST_SEARCH_TARGET);
}

void Skill::enterAttackBefore(norva::Args)
{
    if (auto hero = std::dynamic_pointer_cast<Unit>(parent())) {
        // The facing goes to the hero before the animation starts, so it is already in place when
        // the animation is chosen.
        hero->setDir(m_dir);
        hero->playAttackAnim();
    }
}

void Skill::updateAttackBefore(norva::Args args)
{
    const double t = timeOf(args);
    refreshActiveTime(stepOf(args));
    // Charging that began at 10 with a chargeTime of 0.5 ends in the first update at 10.5 or
    // later.
    if (t - _startChargeTime >= chargeTime)
        setNextState(ST_ATTACK_IN);
}

void Skill::updateAttackIn(norva::Args args)
{
    const double t = timeOf(args);
    refreshActiveTime(stepOf(args));
    // Several targets are hit one after another: three of them at time 10 with shotDeltaTime 0.2
    // get bullets at 10.2, 10.4 and 10.6. A single target has no gap and gets its bullet due at
    // 10.
    const double gap = _unitsCount > 1 ? shotDeltaTime : 0;
    int n = 0;
    if (!bulletGroup.empty()) {
        for (auto& [id, weak] : _units) {
            auto obj = weak.lock();
            auto* f = dynamic_cast<Fighter*>(obj.get());
            // Charging took time, so targets are tested again. A skipped one does not raise n and
            // leaves no hole in the timing.
            if (!obj || !obj->checkID(id) || (f && !f->isAlive()))
                continue;
            ++n;
            putBulletInMagazine(t + gap * n, bulletGroup.front(), obj, id);
        }
    }
    setNextState(ST_ATTACK_AFTER);
}

void Skill::updateAttackAfter(norva::Args args)
{
    const double t = timeOf(args);
    refreshActiveTime(stepOf(args));
    // The interval counts from this update, not from the moment the queued bullets leave.
    _lastShotTime = t;
    // With atkCount 3 and two targets left, the skill looks for more; with a full set it keeps
    // them and goes back to checking.
    if (_unitsCount < atkCount)
        setNextState(ST_SEARCH_TARGET);
    else
        setNextState(ST_PREPARE);
}

bool Skill::isTimeToShot(double worldTime) const
{
    return worldTime - _lastShotTime >= getShotInterval();
}

bool Skill::isTimeToSearch(double worldTime) const
{
    return worldTime - _lastSearchTime >= SEARCH_DELTA_TIME;
}

void Skill::start()
{
    // Enters the cooldown directly, without the wait for the game's start that standby has.
    setNextState(ST_IN_CD);
}

void Skill::showIcon()
{
    if (!m_iconPgr || m_iconShow)
        return;
    m_iconShow = true;
    m_iconPgr->setLayer(layer(2));
}

void Skill::hideIcon()
{
    if (!m_iconPgr)
        return;
    m_iconShow = false;
    m_iconPgr->setLayer(nullptr);
}

void Skill::checkIcon()
{
    if (!m_iconPgr)
        return;
    if (gCurGameData().curEnergy >= cost)
        showIcon();
    else
        hideIcon();
    // Shows the share of the cooldown that has passed: cd 10 with 4 remaining gives 600 of 1000. A
    // cd of 0 is left out, as it has no share to show.
    if (m_iconShow && cd > 0)
        m_iconPgr->setValue((cd - _cdTimeRemain) * 100, cd * 100);
}

void Skill::putBulletInMagazine(double time, long long bulletId, const PhysicsObjectPtr& target,
                                std::optional<std::int64_t> objID)
{
    if (!m_magazine)
        return;
    std::weak_ptr<PhysicsObject> weak = target;
    // The task can outlive both ends. onThisLife drops it when the skill has begun another life,
    // and the weak target with its number lets shotBullet do the same for the target.
    m_magazine->addTask(time, [fn = onThisLife([this, bulletId, weak, objID] {
                                   shotBullet(bulletId, weak.lock(), objID);
                               })](norva::Args) { fn(); });
}

void Skill::shotBullet(long long bulletId, const PhysicsObjectPtr& target, std::optional<std::int64_t> objID)
{
    // Tested at firing time, since the target may have died or been reused while the bullet waited
    // in the magazine.
    if (!target || !target->checkID(objID))
        return;
    auto* f = dynamic_cast<Fighter*>(target.get());
    if (f && !f->isAlive())
        return;
    (void)fire(bulletId, target);
}

void Skill::recycle()
{
    // Both are moved into locals before the base recycles, because the skill may be back in its
    // pool afterwards and its members should no longer be needed for the cleanup.
    auto magazine = std::move(m_magazine);
    auto icon = std::move(m_iconPgr);
    m_magazine.reset();
    m_iconPgr.reset();
    Fighter::recycle();
    if (magazine)
        magazine->removeFromWorld();
    if (icon) {
        icon->setLayer(nullptr);
        icon->dispose();
    }
    _units.clear();
}

} // namespace velkin
