/*
 * Joins the world to its parts for build locations, drops and user skills, and turns touches into
 * actions on the field. Most methods pass the call on to m_buildLocs, m_drops or m_userSkills,
 * some telling the battle observer first. The logic kept here is the aimed skill and the tower
 * whose range is shown. A touch down picks items and chooses that tower; a touch up spends the
 * selected skill, either as a bullet at the point or through the chosen tower.
 */
#include "games/system/battle/World.h"

#include "games/factory/AniDriver.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrText.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/Enemy.h"
#include "games/system/battle/Item.h"
#include "games/system/battle/Skill.h"
#include "games/system/battle/Tower.h"
#include "games/system/battle/TowerGroup.h"
#include "games/system/battle/WorldScene.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Table.h"
#include "norva/display/Layer.h"
#include "norva/gui/Component.h"
#include "norva/lang/string.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

#include <algorithm>
#include <cmath>

namespace velkin {

namespace {

constexpr double TOAST_SECONDS = 3;
constexpr double USER_SKILL_DX = -10;

} // namespace

// ---- The bus ----

void World::joinItemBus(std::vector<norva::MsgHandler::Pair>& pairs)
{
    // The world must already be owned by a shared pointer, so this cannot run from its
    // constructor.
    auto self = std::static_pointer_cast<World>(shared_from_this());
    pairs.push_back({MSG_SKILL_CLICK, norva::MsgHandler::method(self, &World::onSkillClick)});
    pairs.push_back({MSG_UPDATE_BASE_INFO, norva::MsgHandler::method(self, &World::onUpdateBaseInfo)});
    pairs.push_back({MSG_REWARD_SKILL, norva::MsgHandler::method(self, &World::rewardSkill)});
    pairs.push_back({MSG_BUY_BB_CLICK, norva::MsgHandler::method(self, &World::buyBianBian)});
    pairs.push_back({MSG_PAY_SUC, norva::MsgHandler::method(self, &World::onPaySuccess)});
}

// ---- Build locations ----

void World::createBuildLoc(const norva::Value& list)
{
    m_buildLocs.create(list);
    if (auto& group = gTowerGroup())
        group->clearTower();
}

std::optional<BuildLocHit> World::findBuildLoc(double x, double y, double) const
{
    // The z is accepted but plays no part: a location is found by x and y alone.
    return m_buildLocs.find(x, y);
}

void World::useBuildLoc(std::optional<int> fromNumber, int toNumber, const std::shared_ptr<Tower>& tower, bool silent)
{
    m_buildLocs.use(fromNumber, toNumber, tower, silent);
}

// ---- Towers and combinations ----

void World::removeTower(const std::shared_ptr<Tower>& tower)
{
    norva::Log::d("removeTower");
    if (!tower)
        return;
    // The group drops the tower before it leaves the world, and the refresh comes last, when both
    // have let go of it. A null tower changes nothing and posts no refresh.
    if (auto& group = gTowerGroup())
        group->removeTower(norva::Value(tower));
    tower->removeFromWorld();
    refreshTowerGroup();
}

void World::refreshTowerGroup()
{
    auto ids = norva::Table::make();
    // An empty table has no keys to show whether it is a list or a record, so both are marked as
    // lists.
    ids->setArrayHint(true);
    auto stars = norva::Table::make();
    stars->setArrayHint(true);
    norva::MsgManager::get().postMsg(MSG_SET_COMBINED_SKILL, norva::Value(ids), norva::Value(stars));
}

void World::applyCombinationBuffs()
{
    if (auto& group = gTowerGroup())
        group->processCurSkills(this);
}

// ---- Drops and tally (WorldDrops) ----

void World::resetReward()
{
    m_drops.resetTally();
}

void World::rebuildPendingLoots(const norva::Value& dropList)
{
    // The waves must know their groups before this call, or the entries are skipped as naming
    // unknown groups.
    m_drops.rebuild(dropList, m_waves.knownGroups());
}

void World::dropItem(Enemy& enemy)
{
    // Told once per call, before any roll or lookup, so it also hears of enemies that leave
    // nothing. The items made are reported one by one in WorldDrops::addDrop.
    if (BattleObserver* o = battleObserver())
        o->dropItem(enemy);
    m_drops.drop(enemy, m_state.gameMode == GAME_MODE_FIRE);
}

void World::addReward(const std::string& itemType, const norva::Value& value)
{
    if (BattleObserver* o = battleObserver())
        o->addReward(itemType, value);
    m_drops.addToTally(itemType, value);
}

// ---- User skills (WorldSkills) ----

norva::Value World::onSkillClick(norva::Args args)
{
    return m_userSkills.onSkillClick(args);
}

norva::Value World::rewardSkill(norva::Args args)
{
    return m_userSkills.rewardSkill(args);
}

norva::Value World::buyBianBian(norva::Args args)
{
    return m_userSkills.buyBianBian(args);
}

norva::Value World::onPaySuccess(norva::Args args)
{
    return m_userSkills.onPaySuccess(args);
}

norva::Value World::onUpdateBaseInfo(norva::Args)
{
    m_userSkills.updateSkillCount();
    return {};
}

bool World::endlessMode() const
{
    return m_state.gameMode == GAME_MODE_FIRE;
}

bool World::countingDown() const
{
    return getState() == ST_GAME_START;
}

double World::worldClock() const
{
    return m_state.worldTime;
}

double& World::beans()
{
    // A reference into the tally itself: spending beans through it changes the same count that
    // picked-up beans add to, and resetReward sets it back to the starting amount.
    return m_drops.tally().bianbian;
}

void World::toast(double x, double y, const std::string& text)
{
    // The scene is held weakly and may be gone; the text then goes to the log.
    if (auto s = m_scene.lock())
        s->showToast(x, y, text, TOAST_SECONDS);
    else
        norva::Log::i("toast without a scene:", text);
}

void World::offerConversion(const norva::Value& offer)
{
    if (auto driver = m_scene.lock())
        driver->showMsgBoxConvert(offer);
}

// ---- Using a skill ----

PhysicsObjectPtr World::createUserSkill(long long bulletId, double x, double y, double z)
{
    // The bullet starts a little to the left of its target: for x = 200 it is made at 190 and sent
    // to 200.
    auto obj = createBullet(bulletId, x + USER_SKILL_DX, y, z);
    auto bullet = std::dynamic_pointer_cast<Fighter>(obj);
    // An object that is not a Fighter is returned as made, without damage or destination.
    if (!bullet)
        return obj;
    const norva::Value row = gfGetData(norva::Value(DATA_KEY_BULLET), norva::Value(static_cast<double>(bulletId)));
    // The damage uses the bullet's own attack, unscaled and with no critical hits. The attack type
    // comes from the bullet's data row, or is 0 when there is no such row.
    auto dmg = std::make_shared<DmgData>();
    dmg->atkModify = 1;
    dmg->criDmgRate = 0;
    dmg->criRate = 0;
    dmg->atk = bullet->atk();
    dmg->atkType = row.isTable() ? row.asTable()->number("atkType") : 0;
    bullet->setDmgData(dmg);
    bullet->setTargetType(TYPE_ENEMY);
    // Such a bullet strikes as its destination is set and stays in its explosion.
    const bool instant = bullet->vBase() + bullet->aBase() >= Mover::INSTANT_SPEED;
    // Damage and target type have to be set by now, since an instant bullet strikes inside this
    // call.
    bullet->setDestination(x, y, z);
    // Putting an instant bullet into ST_CREATE would take it out of the explosion it has just
    // entered.
    if (!instant)
        bullet->setNextState(ST_CREATE);
    return obj;
}

std::shared_ptr<Tower> World::shownRangeTower() const
{
    // The pointer keeps the object alive but does not prove it is still the same tower, so the id
    // noted when the range was shown must match too. Being const, this leaves a stale pointer in
    // place; rangeTower clears it.
    return m_showRangeTower && m_showRangeTower->checkID(m_showRangeObjID) ? m_showRangeTower : nullptr;
}

std::shared_ptr<Tower> World::rangeTower()
{
    if (m_showRangeTower && !m_showRangeTower->checkID(m_showRangeObjID))
        m_showRangeTower.reset();
    return m_showRangeTower;
}

// ---- Touches ----

std::pair<double, double> World::toWorld(double windowX, double windowY) const
{
    // Without an object layer in a scene there is no view to convert with, so the window point is
    // used as it is.
    const auto objects = layer(0);
    if (!objects || !objects->getScene())
        return {windowX, windowY};
    return objects->wndToWorld(windowX, windowY);
}

void World::onTouchDown(double windowX, double windowY)
{
    const auto [x, y] = toWorld(windowX, windowY);
    pickItem(x, y, 0);
    // rangeTower gives nothing for a stale tower, so one that no longer matches its id is not
    // asked to hide.
    if (auto shown = rangeTower())
        shown->hideRange();
    // Cleared even when no tower is hit, so a touch on empty ground ends the range display.
    m_showRangeTower.reset();
    m_showRangeObjID.reset();
    if (auto hit = searchTower(x, y, 0)) {
        m_showRangeTower = hit->first;
        // Pointer and id are set together, as the later checks compare them.
        m_showRangeObjID = m_showRangeTower->objID();
        m_showRangeTower->showRange();
    }
}

void World::onTouchMove(double windowX, double windowY)
{
    const auto [x, y] = toWorld(windowX, windowY);
    // Dragging collects the items it passes over, not only the one first touched.
    pickItem(x, y, 0);
}

void World::onTouchUp(double windowX, double windowY)
{
    if (m_userSkills.selected().isNil())
        return;
    const auto [x, y] = toWorld(windowX, windowY);
    // Kept in a local because the name and the highlight are needed before the selection is
    // cleared at the end.
    const norva::Value selected = m_userSkills.selected();
    const std::string name = WorldSkills::nameOf(selected);
    WorldSkills::showSelected(selected, false);
    const WorldSkills::UserSkill* s = WorldSkills::find(name);
    norva::Value used;
    // A skill with a bullet strikes the touched point. One without a bullet works through the
    // tower whose range is shown, wherever the touch ended.
    if (s && s->bulletId != 0) {
        createUserSkill(s->bulletId, x, y, 0);
        used = constValue(s->kind);
    } else if (s) {
        if (auto tower = rangeTower()) {
            for (const auto& skill : tower->skills()) {
                auto* sk = dynamic_cast<Skill*>(skill.get());
                // The first skill that activates is the one paid for; the others are not tried.
                // With no tower, or none ready, used stays nil and nothing is charged.
                if (sk && sk->activate()) {
                    used = constValue(s->kind);
                    break;
                }
            }
        }
    }
    if (const auto id = used.optInteger()) {
        auto& skills = m_userSkills.counts();
        skills[*id] -= 1;
        // The endless mode keeps its counts local. Other modes send the use and then store the
        // full, already lowered counts as the player's skill points.
        if (m_state.gameMode != GAME_MODE_FIRE) {
            reqMsgFunc_useSkill(static_cast<double>(*id));
            if (BattleObserver* o = battleObserver())
                o->request("reqMsgFunc_useSkill");
            auto points = norva::Table::make();
            for (const auto& [kind, count] : skills)
                points->set(norva::Value(static_cast<double>(kind)), norva::Value(count));
            gfSetSkillPoints(norva::Value(points));
        }
    }
    // WorldOutcome::gameOver sends this table with its report of a win.
    m_state.useSkillData->set(name, norva::Value(m_state.useSkillData->number(name) + 1));
    m_userSkills.refreshSkills();
    // Cleared whether or not the skill worked, so the next touch does not use it again.
    m_userSkills.clearSelection();
}

} // namespace velkin
