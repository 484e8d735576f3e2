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
constexpr double BUY_WINDOW = 5;
constexpr double TOAST_SECONDS = 3;
constexpr double USER_SKILL_DX = -10;
constexpr const char* MSG_SET_SKILL = "setSkill";
constexpr const char* MSG_SET_GOLD = "setGold";
constexpr const char* MSG_SET_COMBINED_SKILL = "setCombinedSkill";
constexpr const char* MSG_UPDATE_BASE_INFO = "updateBaseInfo";
constexpr const char* TOAST_BUY_AGAIN = "再次点击购买";
constexpr const char* TOAST_NO_BEANS = "请购买豆子后兑换技能";
constexpr const char* TOAST_BOUGHT = "成功购买%d个，花费%d钻石";

// The user skills by button: the skill item id's constant, the level mode's store row and, for
// the first three, the bullet fired at the touch.
struct UserSkill {
    const char* name;
    const char* kind;
    long long storeId;
    long long bulletId;
};
constexpr UserSkill USER_SKILLS[] = {
    {"skill1", "drop_ITEM_SK_ELE", 7, ID_SKILL1},
    {"skill2", "drop_ITEM_SK_FIRE", 5, ID_SKILL2},
    {"skill3", "drop_ITEM_SK_ICE", 6, ID_SKILL3},
    {"skill4", "drop_ITEM_SK_TRANCE", 8, 0},
};

const UserSkill* userSkill(const std::string& name)
{
    for (const UserSkill& s : USER_SKILLS)
        if (name == s.name)
            return &s;
    return nullptr;
}

int userSkillIndex(const UserSkill& s)
{
    return static_cast<int>(&s - USER_SKILLS);
}

// The letters the world drops, in the order it drops them.
void post(std::string_view msgId, norva::Value a = norva::Value())
{
    norva::MsgManager::get().postMsg(msgId, std::move(a));
}

void toast(const std::weak_ptr<WorldScene>& scene, double x, double y, const std::string& text)
{
    if (auto s = scene.lock())
        s->showToast(x, y, text, TOAST_SECONDS);
    else
        norva::Log::i("toast without a scene:", text);
}

void selectButton(const norva::Value& data, bool flag)
{
    if (!data.isTable())
        return;
    const norva::Value& btn = data.asTable()->get("btn");
    if (auto button = std::dynamic_pointer_cast<SkillButton>(btn.isObject() ? btn.asObject() : nullptr))
        button->setSelected(flag);
}

std::string nameOf(const norva::Value& data)
{
    return data.isTable() ? data.asTable()->string("name") : std::string();
}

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

// ---- User skill counts ----

norva::Value World::getSkillIdByName(const std::string& name) const
{
    const UserSkill* s = userSkill(name);
    return s ? constValue(s->kind) : norva::Value();
}

double World::skillCount(const norva::Value& skillId) const
{
    const auto id = skillId.optInteger();
    if (!id)
        return 0;
    auto it = skills.find(*id);
    return it == skills.end() ? 0 : it->second;
}

void World::getSkillPoints()
{
    if (gameMode == GAME_MODE_FIRE) {
        for (const UserSkill& s : USER_SKILLS) {
            const auto id = constValue(s.kind).optInteger();
            if (id && !skills.count(*id))
                skills[*id] = FireModeData.SKILL_DEFUALT_COUNT[static_cast<std::size_t>(userSkillIndex(s))];
        }
        return;
    }
    skills.clear();
    const norva::TablePtr points = gfGetSkillPoints();
    points->forEach([this](const norva::Value& key, const norva::Value& count) {
        if (const auto id = key.optInteger())
            skills[*id] = count.asNumber(0);
    });
}

void World::refreshSkills()
{
    norva::MsgManager::get().postMsg(MSG_SET_SKILL, skillCount(getSkillIdByName("skill1")),
                                     skillCount(getSkillIdByName("skill2")), skillCount(getSkillIdByName("skill3")),
                                     skillCount(getSkillIdByName("skill4")));
}

void World::updateSkillCount()
{
    getSkillPoints();
    refreshSkills();
}

norva::Value World::onUpdateBaseInfo(norva::Args)
{
    updateSkillCount();
    return {};
}

norva::Value World::rewardSkill(norva::Args args)
{
    const auto id = args.empty() ? std::nullopt : args[0].optInteger();
    if (!id) {
        norva::Log::e("rewardSkill: the skill item id is not a whole number:", args.empty() ? norva::Value() : args[0]);
        return {};
    }
    const double amount = args.size() > 1 && args[1].isNumber() ? args[1].asNumber() : 1;
    skills[*id] += amount;
    refreshSkills();
    post(MSG_CLOSE_WINDOWS);
    return {};
}

bool World::checkSelectable(const std::string& name) const
{
    const norva::Value id = getSkillIdByName(name);
    return !id.isNil() && skillCount(id) >= 1;
}

// ---- Choosing and buying ----

void World::clearSelection()
{
    selectSkillData = norva::Value();
}

norva::Value World::onSkillClick(norva::Args args)
{
    if (getState() == ST_GAME_START)
        return {};
    const norva::Value data = args.empty() ? norva::Value() : args[0];
    if (!data.isTable()) {
        norva::Log::e("onSkillClick: the click carries no record:", data);
        return {};
    }
    const std::string name = nameOf(data);
    if (!selectSkillData.isNil()) {
        const bool same = nameOf(selectSkillData) == name;
        selectButton(selectSkillData, false);
        clearSelection();
        if (same)
            return {};
    }
    if (checkSelectable(name)) {
        selectSkillData = data;
        selectButton(data, true);
    } else {
        checkBuy(name);
    }
    return {};
}

void World::checkBuy(const std::string& name)
{
    if (gameMode == GAME_MODE_FIRE) {
        buySkillCostBianBian(name);
        return;
    }
    if (worldTime - selectTime > BUY_WINDOW) {
        selectCount = 0;
        selectTime = worldTime;
    }
    ++selectCount;
    if (selectCount == 1)
        toast(scene, VIEW_W / 2.0, VIEW_H - 200.0, TOAST_BUY_AGAIN);
    else
        static_cast<void>(buySkill(name));
}

std::pair<bool, norva::Value> World::checkMoneyEnough(const norva::Value& offer) const
{
    const norva::TablePtr& o = offer.asTable();
    const double priceType = o ? o->number("PriceType") : 0;
    const double price = o ? o->number("Price") : 0;
    const norva::TablePtr info = gfGetBaseInfo();
    if (priceType == 1)
        return info->number("gold") >= price ? std::make_pair(true, norva::Value())
                                             : std::make_pair(false, BUY_GOLD_INFO());
    if (priceType == 2)
        return info->number("diamond") >= price ? std::make_pair(true, norva::Value())
                                                : std::make_pair(false, BUY_DIAMOND_INFO());
    return {false, BUY_DIAMOND_INFO()};
}

void World::sendPurchase(long long storeId)
{
    ++m_pendingBuys[storeId];
    reqMsgFunc_buyItem(static_cast<double>(storeId));
    if (BattleObserver* o = battleObserver())
        o->request("reqMsgFunc_buyItem");
}

bool World::buySkill(const std::string& name)
{
    const UserSkill* s = userSkill(name);
    if (!s) {
        norva::Log::d("name is nothing", name);
        return false;
    }
    const norva::Value row = gfGetStoreData(norva::Value(static_cast<double>(s->storeId)));
    if (!row.isTable()) {
        norva::Log::e("buySkill: no store row", static_cast<double>(s->storeId), "for", name);
        return false;
    }
    auto [enough, convert] = checkMoneyEnough(row);
    if (!enough) {
        if (auto driver = scene.lock())
            driver->showMsgBoxConvert(convert);
        return false;
    }
    sendPurchase(s->storeId);
    return true;
}

void World::buySkillCostBianBian(const std::string& name)
{
    const UserSkill* s = userSkill(name);
    if (!s)
        return;
    const FireModeSkillItem& offer = FireModeData.SKILL_ITEM[static_cast<std::size_t>(userSkillIndex(*s))];
    if (m_drops.tally().bianbian < offer.price) {
        toast(scene, VIEW_W / 2.0, VIEW_H - 200.0, TOAST_NO_BEANS);
        return;
    }
    m_drops.tally().bianbian -= offer.price;
    norva::MsgManager::get().postMsg(MSG_REWARD_SKILL, constValue(s->kind), static_cast<double>(offer.amount));
    post(MSG_SET_GOLD, norva::Value(m_drops.tally().bianbian));
    post(MSG_ADD_TIP, gfGetServerText(norva::Value(169), mgrText::LANGUAGE));
}

norva::Value World::buyBianBian(norva::Args)
{
    if (gameMode != GAME_MODE_FIRE) {
        norva::Log::w("buyBianBian: beans are bought in the endless mode only");
        return {};
    }
    const norva::Value row = gfGetStoreData(norva::Value(ID_STORE_BIANBIAN));
    if (!row.isTable()) {
        norva::Log::e("buyBianBian: no store row for the bean offer:", ID_STORE_BIANBIAN);
        return {};
    }
    auto [enough, convert] = checkMoneyEnough(row);
    if (!enough) {
        if (auto driver = scene.lock())
            driver->showMsgBoxConvert(convert);
        return {};
    }
    sendPurchase(ID_STORE_BIANBIAN);
    return {};
}

norva::Value World::onPaySuccess(norva::Args args)
{
    const norva::Value arg = args.empty() ? norva::Value() : args[0];
    const auto storeId = arg.optInteger();
    auto pending = storeId ? m_pendingBuys.find(*storeId) : m_pendingBuys.end();
    if (pending == m_pendingBuys.end()) {
        norva::Log::w("paySuccess: a store id the battle did not buy, ignored:", arg);
        return {};
    }
    if (--pending->second == 0)
        m_pendingBuys.erase(pending);
    const norva::Value row = gfGetStoreData(norva::Value(static_cast<double>(*storeId)));
    if (!row.isTable()) {
        norva::Log::e("paySuccess: no store row", static_cast<double>(*storeId));
        return {};
    }
    const double count = row.asTable()->number("Count"), price = row.asTable()->number("Price");
    if (*storeId == ID_STORE_BIANBIAN) {
        m_drops.tally().bianbian += count;
        post(MSG_SET_GOLD, norva::Value(m_drops.tally().bianbian));
    }
    const auto text = norva::lstring::format(TOAST_BOUGHT, {norva::Value(count), norva::Value(price)});
    toast(scene, VIEW_W / 2.0, VIEW_H - 240.0, text.value_or(TOAST_BOUGHT));
    return {};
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
    if (selectSkillData.isNil())
        return;
    const auto [x, y] = toWorld(windowX, windowY);
    const norva::Value selected = selectSkillData;
    const std::string name = nameOf(selected);
    selectButton(selected, false);
    const UserSkill* s = userSkill(name);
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
    refreshSkills();
    clearSelection();
}

} // namespace velkin
