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
#include <set>

namespace velkin {

namespace {

constexpr int ID_ANIM_BUILD_LOC = 901253;
constexpr double BUILD_LOC_REACH = 80;
constexpr double BADGE_DX = -20;
constexpr double BADGE_DY = 10;
constexpr double TOAST_SECONDS = 3;
constexpr double USER_SKILL_DX = -10;

} // namespace

// ---- The bus ----

void World::joinItemBus(std::vector<norva::MsgHandler::Pair>& pairs)
{
    auto self = std::static_pointer_cast<World>(shared_from_this());
    pairs.push_back({MSG_SKILL_CLICK, norva::MsgHandler::method(self, &World::onSkillClick)});
    pairs.push_back({MSG_UPDATE_BASE_INFO, norva::MsgHandler::method(self, &World::onUpdateBaseInfo)});
    pairs.push_back({MSG_REWARD_SKILL, norva::MsgHandler::method(self, &World::rewardSkill)});
    pairs.push_back({MSG_BUY_BB_CLICK, norva::MsgHandler::method(self, &World::buyBianBian)});
    pairs.push_back({MSG_PAY_SUC, norva::MsgHandler::method(self, &World::onPaySuccess)});
}

// ---- Build locations ----

void World::showBuildMarker(BuildLoc& loc)
{
    if (!loc.signAnim)
        return;
    loc.signAnim->setLayer(layer(-2));
    loc.signAnim->play();
}

void World::hideBuildMarker(BuildLoc& loc)
{
    if (!loc.signAnim)
        return;
    loc.signAnim->stop();
    loc.signAnim->setLayer(nullptr);
}

void World::createBuildLoc(const norva::Value& list)
{
    if (!buildLoc.empty())
        cleanBuildLoc();
    const norva::TablePtr& entries = list.asTable();
    if (!list.isNil() && !entries)
        norva::Log::e("createBuildLoc: buildLoc is not a list:", list);
    if (entries) {
        for (std::size_t i = 1; i <= entries->length(); ++i) {
            const norva::Value& entry = entries->at(i);
            const norva::TablePtr& t = entry.asTable();
            const bool triple = t && t->length() == 3 && t->keyedSize() == 0 && t->at(1).isNumber() &&
                                t->at(2).isNumber() && t->at(3).isNumber();
            if (!triple) {
                norva::Log::e("createBuildLoc: build location", static_cast<double>(i),
                              "is not three numbers, skipped:", entry);
                continue;
            }
            BuildLoc loc;
            loc.x = t->at(1).asNumber();
            loc.y = t->at(2).asNumber();
            loc.z = t->at(3).asNumber();
            loc.signAnim = gfGetAniDriverByAnimID(norva::Value(ID_ANIM_BUILD_LOC));
            if (loc.signAnim) {
                loc.signAnim->setLoc(loc.x, loc.y, loc.z);
                if (buildLocShowEnable)
                    showBuildMarker(loc);
            }
            if (auto driver = scene.lock())
                loc.buildNum = driver->makeBuildBadge(layer(1), loc.x + BADGE_DX, loc.y + BADGE_DY,
                                                      static_cast<int>(buildLoc.size() + 1));
            buildLoc.push_back(std::move(loc));
        }
    }
    if (auto& group = gTowerGroup())
        group->clearTower();
}

std::optional<BuildLocHit> World::findBuildLoc(double x, double y, double) const
{
    for (std::size_t i = 0; i < buildLoc.size(); ++i) {
        const BuildLoc& loc = buildLoc[i];
        const double dx = loc.x - x, dy = loc.y - y;
        if (dx * dx + dy * dy <= BUILD_LOC_REACH * BUILD_LOC_REACH)
            return BuildLocHit{loc.x, loc.y, loc.z, static_cast<int>(i + 1)};
    }
    return std::nullopt;
}

void World::useBuildLoc(std::optional<int> fromNumber, int toNumber, const std::shared_ptr<Tower>& tower, bool silent)
{
    auto at = [this](std::optional<int> number) -> BuildLoc* {
        if (!number || *number < 1 || static_cast<std::size_t>(*number) > buildLoc.size())
            return nullptr;
        return &buildLoc[static_cast<std::size_t>(*number - 1)];
    };
    BuildLoc* to = at(toNumber);
    if (!to)
        return;
    BuildLoc* from = at(fromNumber);
    if (tower && !silent)
        tower->playSound(SOUND_SHOUT);
    std::shared_ptr<Tower> previous = std::move(to->unit);
    to->unit = tower;
    if (tower) {
        tower->setCenterLoc(to->x, to->y, to->z);
        hideBuildMarker(*to);
    } else if (buildLocShowEnable) {
        showBuildMarker(*to);
    }
    if (previous && previous == tower) {
        norva::Log::d("oldUnit == unit");
        return;
    }
    if (previous) {
        if (from && from != to) {
            previous->setCenterLoc(from->x, from->y, from->z);
            from->unit = previous;
            hideBuildMarker(*from);
            return;
        }
        if (auto s = scene.lock())
            s->resetTower(previous->Index);
        previous->Index = norva::Value();
        removeTower(previous);
        return;
    }
    if (from && from != to) {
        from->unit.reset();
        if (buildLocShowEnable)
            showBuildMarker(*from);
    }
}

void World::hideBuildLoc()
{
    for (BuildLoc& loc : buildLoc)
        hideBuildMarker(loc);
}

void World::hideBuildNum()
{
    for (BuildLoc& loc : buildLoc)
        if (loc.buildNum)
            loc.buildNum->setLayer(nullptr);
}

void World::cleanBuildLoc()
{
    for (BuildLoc& loc : buildLoc) {
        if (loc.signAnim) {
            hideBuildMarker(loc);
            loc.signAnim->recycle();
        }
        if (loc.buildNum)
            loc.buildNum->dispose();
    }
    buildLoc.clear();
}

// ---- Towers and combinations ----

void World::removeTower(const std::shared_ptr<Tower>& tower)
{
    norva::Log::d("removeTower");
    if (!tower)
        return;
    if (auto& group = gTowerGroup())
        group->removeTower(norva::Value(tower));
    tower->removeFromWorld();
    refreshTowerGroup();
}

void World::refreshTowerGroup()
{
    auto ids = norva::Table::make();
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
    std::set<long long> known;
    for (const WaveGroup& g : pendingEnemyGroups)
        known.insert(g.groupID);
    for (const WaveGroup& g : activeEnemyGroups)
        known.insert(g.groupID);
    m_drops.rebuild(dropList, known);
}

void World::dropItem(Enemy& enemy)
{
    if (BattleObserver* o = battleObserver())
        o->dropItem(enemy);
    m_drops.drop(enemy, gameMode == GAME_MODE_FIRE);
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
    return gameMode == GAME_MODE_FIRE;
}

bool World::countingDown() const
{
    return getState() == ST_GAME_START;
}

double World::worldClock() const
{
    return worldTime;
}

double& World::beans()
{
    return m_drops.tally().bianbian;
}

void World::toast(double x, double y, const std::string& text)
{
    if (auto s = scene.lock())
        s->showToast(x, y, text, TOAST_SECONDS);
    else
        norva::Log::i("toast without a scene:", text);
}

void World::offerConversion(const norva::Value& offer)
{
    if (auto driver = scene.lock())
        driver->showMsgBoxConvert(offer);
}

// ---- Using a skill ----

PhysicsObjectPtr World::createUserSkill(long long bulletId, double x, double y, double z)
{
    auto obj = createBullet(bulletId, x + USER_SKILL_DX, y, z);
    auto bullet = std::dynamic_pointer_cast<Fighter>(obj);
    if (!bullet)
        return obj;
    const norva::Value row = gfGetData(norva::Value(DATA_KEY_BULLET), norva::Value(static_cast<double>(bulletId)));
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
    bullet->setDestination(x, y, z);
    if (!instant)
        bullet->setNextState(ST_CREATE);
    return obj;
}

std::shared_ptr<Tower> World::rangeTower()
{
    if (showRangeTower && !showRangeTower->checkID(m_showRangeObjID))
        showRangeTower.reset();
    return showRangeTower;
}

// ---- Touches ----

std::pair<double, double> World::toWorld(double windowX, double windowY) const
{
    const auto objects = layer(0);
    if (!objects || !objects->getScene())
        return {windowX, windowY};
    return objects->wndToWorld(windowX, windowY);
}

void World::onTouchDown(double windowX, double windowY)
{
    const auto [x, y] = toWorld(windowX, windowY);
    pickItem(x, y, 0);
    if (auto shown = rangeTower())
        shown->hideRange();
    showRangeTower.reset();
    m_showRangeObjID.reset();
    if (auto hit = searchTower(x, y, 0)) {
        showRangeTower = hit->first;
        m_showRangeObjID = showRangeTower->objID();
        showRangeTower->showRange();
    }
}

void World::onTouchMove(double windowX, double windowY)
{
    const auto [x, y] = toWorld(windowX, windowY);
    pickItem(x, y, 0);
}

void World::onTouchUp(double windowX, double windowY)
{
    if (m_userSkills.selected().isNil())
        return;
    const auto [x, y] = toWorld(windowX, windowY);
    const norva::Value selected = m_userSkills.selected();
    const std::string name = WorldSkills::nameOf(selected);
    WorldSkills::showSelected(selected, false);
    const WorldSkills::UserSkill* s = WorldSkills::find(name);
    norva::Value used;
    if (s && s->bulletId != 0) {
        createUserSkill(s->bulletId, x, y, 0);
        used = constValue(s->kind);
    } else if (s) {
        if (auto tower = rangeTower()) {
            for (const auto& skill : tower->skills()) {
                auto* sk = dynamic_cast<Skill*>(skill.get());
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
        if (gameMode != GAME_MODE_FIRE) {
            reqMsgFunc_useSkill(static_cast<double>(*id));
            if (BattleObserver* o = battleObserver())
                o->request("reqMsgFunc_useSkill");
            auto points = norva::Table::make();
            for (const auto& [kind, count] : skills)
                points->set(norva::Value(static_cast<double>(kind)), norva::Value(count));
            gfSetSkillPoints(norva::Value(points));
        }
    }
    useSkillData->set(name, norva::Value(useSkillData->number(name) + 1));
    m_userSkills.refreshSkills();
    m_userSkills.clearSelection();
}

} // namespace velkin
