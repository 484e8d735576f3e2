/*
 * Turns clicks on the four skill buttons into a selection or a purchase and keeps the skill item
 * counts behind them in m_skills. A click first drops the current selection, then selects the
 * clicked button if its count is at least 1, or passes it to checkBuy. In the level mode a
 * purchase is a store request: sendPurchase counts it in m_pendingBuys and onPaySuccess takes it
 * off again. In the endless mode beans are taken at once and the skill is granted through a
 * message. refreshSkills announces all four counts together.
 */
#include "games/system/battle/WorldSkills.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrText.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Table.h"
#include "norva/lang/string.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

namespace {

constexpr double BUY_WINDOW = 5;
constexpr const char* TOAST_BUY_AGAIN = "再次点击购买";
constexpr const char* TOAST_NO_BEANS = "请购买豆子后兑换技能";
constexpr const char* TOAST_BOUGHT = "成功购买%d个，花费%d钻石";

// The order is part of the data: an entry's position also picks its element in
// FireModeData.SKILL_DEFUALT_COUNT and FireModeData.SKILL_ITEM. The second field is the name of a
// constant, which constValue turns into the item id.
constexpr WorldSkills::UserSkill USER_SKILLS[] = {
    {"skill1", "drop_ITEM_SK_ELE", 7, ID_SKILL1},
    {"skill2", "drop_ITEM_SK_FIRE", 5, ID_SKILL2},
    {"skill3", "drop_ITEM_SK_ICE", 6, ID_SKILL3},
    {"skill4", "drop_ITEM_SK_TRANCE", 8, 0},
};

const WorldSkills::UserSkill* userSkill(const std::string& name)
{
    for (const WorldSkills::UserSkill& s : USER_SKILLS)
        if (name == s.name)
            return &s;
    return nullptr;
}

// Works by pointer distance, so s must be an element of USER_SKILLS itself, as userSkill returns
// it, and not a copy. The entry of skill3 gives 2.
int userSkillIndex(const WorldSkills::UserSkill& s)
{
    return static_cast<int>(&s - USER_SKILLS);
}

void post(std::string_view msgId, norva::Value a = norva::Value())
{
    norva::MsgManager::get().postMsg(msgId, std::move(a));
}

// A record whose btn is absent or is not a SkillButton is passed over silently.
void selectButton(const norva::Value& data, bool flag)
{
    if (!data.isTable())
        return;
    const norva::Value& btn = data.asTable()->get("btn");
    if (auto button = std::dynamic_pointer_cast<SkillButton>(btn.isObject() ? btn.asObject() : nullptr))
        button->setSelected(flag);
}

std::string clickName(const norva::Value& data)
{
    return data.isTable() ? data.asTable()->string("name") : std::string();
}

} // namespace

const WorldSkills::UserSkill* WorldSkills::find(const std::string& name)
{
    return userSkill(name);
}

std::string WorldSkills::nameOf(const norva::Value& data)
{
    return clickName(data);
}

void WorldSkills::showSelected(const norva::Value& data, bool flag)
{
    selectButton(data, flag);
}

// ---- User skill counts ----

norva::Value WorldSkills::getSkillIdByName(const std::string& name) const
{
    const UserSkill* s = userSkill(name);
    return s ? constValue(s->kind) : norva::Value();
}

double WorldSkills::skillCount(const norva::Value& skillId) const
{
    const auto id = skillId.optInteger();
    if (!id)
        return 0;
    auto it = m_skills.find(*id);
    return it == m_skills.end() ? 0 : it->second;
}

// The level mode rebuilds the counts from the player's skill points. The endless mode only fills
// in defaults for ids not yet present, so counts changed during the battle survive a later
// updateSkillCount; a fresh battle therefore needs the map cleared first.
void WorldSkills::getSkillPoints()
{
    if (m_host.endlessMode()) {
        for (const UserSkill& s : USER_SKILLS) {
            const auto id = constValue(s.kind).optInteger();
            if (id && !m_skills.count(*id))
                m_skills[*id] = FireModeData.SKILL_DEFUALT_COUNT[static_cast<std::size_t>(userSkillIndex(s))];
        }
        return;
    }
    m_skills.clear();
    const norva::TablePtr points = gfGetSkillPoints();
    points->forEach([this](const norva::Value& key, const norva::Value& count) {
        if (const auto id = key.optInteger())
            m_skills[*id] = count.asNumber(0);
    });
}

void WorldSkills::refreshSkills()
{
    norva::MsgManager::get().postMsg(MSG_SET_SKILL, skillCount(getSkillIdByName("skill1")),
                                     skillCount(getSkillIdByName("skill2")), skillCount(getSkillIdByName("skill3")),
                                     skillCount(getSkillIdByName("skill4")));
}

void WorldSkills::updateSkillCount()
{
    getSkillPoints();
    refreshSkills();
}

norva::Value WorldSkills::rewardSkill(norva::Args args)
{
    const auto id = args.empty() ? std::nullopt : args[0].optInteger();
    if (!id) {
        norva::Log::e("rewardSkill: the skill item id is not a whole number:", args.empty() ? norva::Value() : args[0]);
        return {};
    }
    // Without a numeric second argument one item is granted. An id not yet in the map starts from
    // 0.
    const double amount = args.size() > 1 && args[1].isNumber() ? args[1].asNumber() : 1;
    m_skills[*id] += amount;
    refreshSkills();
    post(MSG_CLOSE_WINDOWS);
    return {};
}

bool WorldSkills::checkSelectable(const std::string& name) const
{
    const norva::Value id = getSkillIdByName(name);
    return !id.isNil() && skillCount(id) >= 1;
}

// ---- Choosing and buying ----

void WorldSkills::clearSelection()
{
    m_selectSkillData = norva::Value();
}

norva::Value WorldSkills::onSkillClick(norva::Args args)
{
    if (m_host.countingDown())
        return {};
    const norva::Value data = args.empty() ? norva::Value() : args[0];
    if (!data.isTable()) {
        norva::Log::e("onSkillClick: the click carries no record:", data);
        return {};
    }
    const std::string name = clickName(data);
    if (!m_selectSkillData.isNil()) {
        // Compared before clearSelection wipes the old record. With skill1 chosen, a click on
        // skill1 only deselects it, while a click on skill2 deselects skill1 and goes on to select
        // or buy skill2.
        const bool same = clickName(m_selectSkillData) == name;
        selectButton(m_selectSkillData, false);
        clearSelection();
        if (same)
            return {};
    }
    if (checkSelectable(name)) {
        m_selectSkillData = data;
        selectButton(data, true);
    } else {
        checkBuy(name);
    }
    return {};
}

// Beans are spent on the first click; a store purchase needs a second click within BUY_WINDOW.
void WorldSkills::checkBuy(const std::string& name)
{
    if (m_host.endlessMode()) {
        buySkillCostBianBian(name);
        return;
    }
    // The window runs from the click that opened it and later clicks do not extend it. If it
    // opened at 10, a click at 12 makes the count 2 and buys, while a click at 16 is 6 later,
    // resets the count and shows the prompt again.
    if (m_host.worldClock() - m_selectTime > BUY_WINDOW) {
        m_selectCount = 0;
        m_selectTime = m_host.worldClock();
    }
    ++m_selectCount;
    if (m_selectCount == 1)
        m_host.toast(VIEW_W / 2.0, VIEW_H - 200.0, TOAST_BUY_AGAIN);
    else
        static_cast<void>(buySkill(name));
}

// Returns true with nil, or false with the conversion offer for the currency that falls short.
// Holding exactly the price is enough. A price type other than 1 or 2 is refused with the diamond
// offer.
std::pair<bool, norva::Value> WorldSkills::checkMoneyEnough(const norva::Value& offer) const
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

void WorldSkills::sendPurchase(long long storeId)
{
    // Counted rather than flagged, so two purchases of the same row sent in a row accept two
    // successes. It is entered before the request goes out, so the answer finds its entry.
    ++m_pendingBuys[storeId];
    reqMsgFunc_buyItem(static_cast<double>(storeId));
    if (BattleObserver* o = battleObserver())
        o->request("reqMsgFunc_buyItem");
}

// True means that the request was sent, not that the skill was granted; the outcome arrives in
// onPaySuccess.
bool WorldSkills::buySkill(const std::string& name)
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
        m_host.offerConversion(convert);
        return false;
    }
    sendPurchase(s->storeId);
    return true;
}

void WorldSkills::buySkillCostBianBian(const std::string& name)
{
    const UserSkill* s = userSkill(name);
    if (!s)
        return;
    const FireModeSkillItem& offer = FireModeData.SKILL_ITEM[static_cast<std::size_t>(userSkillIndex(*s))];
    if (m_host.beans() < offer.price) {
        m_host.toast(VIEW_W / 2.0, VIEW_H - 200.0, TOAST_NO_BEANS);
        return;
    }
    // beans() is a reference, so this writes the host's own tally. The reward message carries the
    // item id and then the amount, the order in which rewardSkill reads its arguments.
    m_host.beans() -= offer.price;
    norva::MsgManager::get().postMsg(MSG_REWARD_SKILL, constValue(s->kind), static_cast<double>(offer.amount));
    post(MSG_SET_GOLD, norva::Value(m_host.beans()));
    post(MSG_ADD_TIP, gfGetServerText(norva::Value(169), mgrText::LANGUAGE));
}

norva::Value WorldSkills::buyBianBian(norva::Args)
{
    if (!m_host.endlessMode()) {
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
        m_host.offerConversion(convert);
        return {};
    }
    sendPurchase(ID_STORE_BIANBIAN);
    return {};
}

norva::Value WorldSkills::onPaySuccess(norva::Args args)
{
    const norva::Value arg = args.empty() ? norva::Value() : args[0];
    const auto storeId = arg.optInteger();
    // An argument that is not a whole number takes the same path as an unknown store id.
    auto pending = storeId ? m_pendingBuys.find(*storeId) : m_pendingBuys.end();
    if (pending == m_pendingBuys.end()) {
        norva::Log::w("paySuccess: a store id the battle did not buy, ignored:", arg);
        return {};
    }
    // Used up before the row lookup, so a missing row still settles the purchase. Erasing at zero
    // keeps only outstanding purchases in the map, and one success too many is ignored.
    if (--pending->second == 0)
        m_pendingBuys.erase(pending);
    const norva::Value row = gfGetStoreData(norva::Value(static_cast<double>(*storeId)));
    if (!row.isTable()) {
        norva::Log::e("paySuccess: no store row", static_cast<double>(*storeId));
        return {};
    }
    const double count = row.asTable()->number("Count"), price = row.asTable()->number("Price");
    // Only the bean offer changes a balance here; a bought skill gets its toast and m_skills stays
    // as it is.
    if (*storeId == ID_STORE_BIANBIAN) {
        m_host.beans() += count;
        post(MSG_SET_GOLD, norva::Value(m_host.beans()));
    }
    const auto text = norva::lstring::format(TOAST_BOUGHT, {norva::Value(count), norva::Value(price)});
    m_host.toast(VIEW_W / 2.0, VIEW_H - 240.0, text.value_or(TOAST_BOUGHT));
    return {};
}

} // namespace velkin
