/*
 * Keeps one player's state in memory (currencies, power, heroes, skill points, missions, stories,
 * purchases, daily offers) and converts it to and from a single saved table. RealFromDB builds the
 * object from that table and replaces the current one; toTable is the reverse, so a new persistent
 * field has to be added to both the loading constructor and toTable. Changes collect in memory:
 * ToDB only raises toDBFlag, and RealToDB later writes the whole record if the flag is up.
 * VelkinList is keyed by hero Index, and VelkinListSize must match its size, since the bag limit
 * is tested against that count. Power regeneration and the daily offers take the current time from
 * the caller.
 */
#include "games/server/VelkinUser.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/protocol/GameProtocol.h"
#include "games/server/ServerPlatform.h"
#include "games/server/VelkinStruct.h"
#include "games/server/VelkinSys.h"
#include "games/server/utilStruct.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"
#include "util/RecordStore.h"
#include "util/Utils.h"

#include <algorithm>
#include <limits>

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;
using utilStruct::fieldInt32;
using utilStruct::fieldInt64;

namespace {

constexpr std::int32_t INT32_MAX_V = std::numeric_limits<std::int32_t>::max();

// A limit the constant tables may leave unset: the 32-bit maximum then.
long long limitOf(const char* name)
{
    double v = constNumber(name, INT32_MAX_V);
    // Written as a negated comparison so that NaN, which fails every comparison, also ends in the
    // fallback. Staying within 32 bits lets callers cast a clamped total back to int32 without
    // loss.
    if (!(v >= 0) || v > INT32_MAX_V)
        return INT32_MAX_V;
    return static_cast<long long>(v);
}

// The ceiling from the constant table, which is separate from the PowerMax field: PowerChange
// clamps to this value, while regeneratePower stops at the field. SetFakeData copies this value
// into the field. A negative, NaN or oversized constant gives 200.
long long powerMax()
{
    double v = constNumber("POWER_MAX", 200);
    if (!(v >= 0) || v > INT32_MAX_V)
        return 200;
    return static_cast<long long>(v);
}

// Fields carried through load and save as untyped values. toTable writes them after the typed
// fields, so a name listed here that matches a typed field would overwrite that field in the saved
// table.
const char* const KEPT_FIELDS[] = {"BufTmp",    "SessionId",      "LastVisit", "Account",  "IoBuffer",
                                   "isInvalid", "MissionsInitOK", "BuyInfos",  "MailList", "loadOk"};

// String ids are used as they are and other ids through their text form, so lookups and changes
// must all come through here to reach the same SkillPoints entry.
std::string skillKey(const Value& skillId)
{
    if (skillId.isString())
        return skillId.asString();
    return norva::toText(skillId);
}

} // namespace

// PowerLastTime starts at the present, so a record that lacks the field earns no power for time
// before it was created.
VelkinUser::VelkinUser() : PowerLastTime(plat::calendarTime()), Storys(Table::make())
{
    Storys->setArrayHint(true);
    kept["SessionId"] = Value("");
    kept["LastVisit"] = Value(0);
    kept["MissionsInitOK"] = Value(false);
    kept["loadOk"] = Value(false);
}

// Delegates to the default constructor first, so whatever the table lacks keeps its starting
// value. Bad entries in the lists are skipped one by one and do not make the load fail.
VelkinUser::VelkinUser(const Table& t) : VelkinUser()
{
    Id = fieldInt32(t, "Id", 0);
    // Negative amounts become 0, but the upper limits are not applied at load.
    Gold = std::max(0, fieldInt32(t, "Gold", 0));
    Diamond = std::max(0, fieldInt32(t, "Diamond", 0));
    PowerMax = fieldInt32(t, "PowerMax", 200);
    PowerCur = std::max(0, fieldInt32(t, "PowerCur", 0));
    // The fallback is the value the default constructor has just set, that is, the time of
    // loading.
    PowerLastTime = fieldInt64(t, "PowerLastTime", PowerLastTime);
    BagAdd = fieldInt32(t, "BagAdd", 0);
    BagMax = fieldInt32(t, "BagMax", 0);
    if (const Value& list = t.get("VelkinList"); !list.isNil()) {
        if (auto lt = list.asTable()) {
            lt->forEach([&](const Value&, const Value& entry) {
                auto et = entry.asTable();
                const Value& index = et ? et->get("Index") : Value::nil();
                // Index is the key of VelkinList, so a hero without one could not be stored or
                // found again.
                if (!et || !index.isString() || index.asString().empty()) {
                    norva::Log::w("VelkinUser: a saved hero without Index is skipped");
                    return;
                }
                auto hero = Velkin::fromTable(*et);
                // This only warns: a hero whose DBId has no row is still kept, so the player does
                // not lose it.
                if (hero->DBId > 0 && gfGetTower(Value(hero->DBId)).isNil() && hero->VelkinData.isNil())
                    norva::Log::w("VelkinUser: a saved hero's DBId has no row:", hero->DBId);
                VelkinList[hero->Index] = hero;
            });
        } else {
            norva::Log::w("VelkinUser: saved VelkinList is not a table, default used");
        }
    }
    // The count is taken from the map and not from the saved VelkinListSize, because skipped
    // heroes and repeated Index values make the map smaller than the saved list.
    recaleVelkinListSize();
    if (auto sp = t.table("SkillPoints")) {
        sp->forEach([&](const Value& k, const Value& v) {
            if (auto n = utilStruct::wholeInt32(v))
                SkillPoints[skillKey(k)] = *n;
            else
                norva::Log::w("VelkinUser: saved skill point count is not a whole number:", k);
        });
    }
    GameLevels = t.get("GameLevels");
    if (auto ms = t.table("Missions")) {
        ms->forEach([&](const Value&, const Value& v) {
            if (auto mt = v.asTable()) {
                Mission m = Mission::fromTable(*mt);
                Missions[m.Id] = m;
            }
        });
    }
    // The copy keeps later AddStoryHistory pushes out of the table that was passed in.
    if (auto st = t.table("Storys")) {
        Storys = st->deepCopy();
        Storys->setArrayHint(true);
    }
    CurMissionCache = t.get("CurMissionCache");
    SignLog = fieldInt32(t, "SignLog", 0);
    LastSignTime = fieldInt64(t, "LastSignTime", 0);
    if (auto sl = t.table("StoryLimit")) {
        sl->forEach([&](const Value& k, const Value& v) {
            auto id = utilStruct::wholeInt32(k);
            auto n = utilStruct::wholeInt32(v);
            if (id && n)
                StoryLimit[*id] = *n;
        });
    }
    LotteryCount = fieldInt32(t, "LotteryCount", 0);
    if (auto orders = t.table("PendingOrders")) {
        for (const Value& v : orders->listPart()) {
            auto o = v.asTable();
            auto id = o ? utilStruct::wholeInt32(o->get("StoreID")) : std::nullopt;
            auto count = o ? utilStruct::wholeInt32(o->get("Count")) : std::nullopt;
            const Value& guid = o ? o->get("OrderId") : Value::nil();
            // A usable order needs a whole StoreID, a whole Count of at least 1 and a string
            // OrderId, because takeOrder matches on the first and last of these.
            if (!id || !count || *count < 1 || !guid.isString()) {
                norva::Log::w("VelkinUser: a saved pending order is not {StoreID, OrderId, Count}; skipped");
                continue;
            }
            if (PendingOrders.size() < ORDERS_MAX)
                PendingOrders.push_back({*id, guid.asString(), *count});
        }
    }
    // It is the presence of the key that counts, not its value: once it has been saved,
    // adoptFirstRewardState no longer accepts the client's word.
    if (t.has("FirstRewardState")) {
        m_firstRewardKnown = true;
        FirstRewardState = std::clamp(fieldInt32(t, "FirstRewardState", 0), FIRST_REWARD_NONE, FIRST_REWARD_CLAIMED);
    }
    if (auto claimed = t.table("FirstRewardClaimed"))
        for (const Value& v : claimed->listPart())
            if (auto id = utilStruct::wholeInt32(v))
                FirstRewardClaimed.insert(*id);
    if (auto offers = t.table("TimeReward")) {
        auto bonus = offers->table("Bonus");
        auto bought = offers->table("Bought");
        // Both lists must be exactly as long as the arrays, because entries are matched to
        // TIME_REWARD_RULES by position alone.
        if (bonus && bought && bonus->length() == TimeRewardBonus.size() && bought->length() == TimeRewardBought.size()) {
            TimeRewardDate = fieldInt64(*offers, "Date", 0);
            for (std::size_t i = 0; i < TimeRewardBonus.size(); ++i) {
                const auto& rule = TIME_REWARD_RULES[i];
                // Table lists count from 1 and the arrays from 0, so rule 0 reads entry 1.
                auto n = utilStruct::wholeInt32(bonus->at(i + 1));
                // A bonus outside the rule's range cannot have been rolled: the day is rolled again.
                if (!n || *n < rule.bonus[0] || *n > rule.bonus[rule.points - 1]) {
                    norva::Log::w("VelkinUser: a saved offer bonus is out of its range; the offers roll again");
                    // A zero date differs from today's, so the next refreshTimeRewards rolls all
                    // offers again and overwrites those already copied by this loop.
                    TimeRewardDate = 0;
                    break;
                }
                TimeRewardBonus[i] = *n;
                TimeRewardBought[i] = bought->at(i + 1).asBool(false);
            }
        } else {
            norva::Log::w("VelkinUser: the saved offers are not {Date, Bonus, Bought}; they roll again");
        }
    }
    for (const char* name : KEPT_FIELDS)
        if (t.has(name))
            kept[name] = t.get(name);
}

// Returns true only when new offers were rolled. Any date other than the stored one counts as a
// new day, an earlier one included. The bought marks are cleared together with the roll, so that
// they belong to the new offers.
bool VelkinUser::refreshTimeRewards(std::int64_t now)
{
    std::int64_t today = utilStruct::GetDate(now);
    if (TimeRewardDate == today)
        return false;
    TimeRewardDate = today;
    TimeRewardBought.fill(false);
    rollTimeRewards();
    return true;
}

// Draws twice per offer: the first number, from the span of the rule's rate points, selects a
// segment through timeRewardSegment, and the second picks the bonus between that segment's bounds.
// The rates thus decide how likely a segment is, not the exact bonus.
void VelkinUser::rollTimeRewards()
{
    for (std::size_t i = 0; i < TIME_REWARD_RULES.size(); ++i) {
        const auto& rule = TIME_REWARD_RULES[i];
        auto drawn = static_cast<int>(gfGetRandom(rule.rate[0], rule.rate[rule.points - 1]));
        auto [lo, hi] = timeRewardSegment(rule, drawn);
        TimeRewardBonus[i] = static_cast<std::int32_t>(gfGetRandom(lo, hi));
    }
    ToDB();
}

// The full amount is the rule's base plus the rolled bonus: base 10 with bonus 3 gives 13. An
// index past the rules gives 0.
std::int32_t VelkinUser::timeRewardCount(std::size_t index) const
{
    return index < TIME_REWARD_RULES.size() ? TIME_REWARD_RULES[index].base + TimeRewardBonus[index] : 0;
}

// The argument is ignored: whatever flag a caller passes, the whole record is marked. Several
// changes before the next RealToDB therefore cost a single write.
void VelkinUser::ToDB(int)
{
    toDBFlag = true;
}

TablePtr VelkinUser::toTable() const
{
    auto t = Table::make();
    t->set("Id", Value(Id));
    t->set("Gold", Value(Gold));
    t->set("Diamond", Value(Diamond));
    t->set("PowerMax", Value(PowerMax));
    t->set("PowerCur", Value(PowerCur));
    t->set("PowerLastTime", Value(PowerLastTime));
    t->set("BagAdd", Value(BagAdd));
    t->set("BagMax", Value(BagMax));
    auto list = Table::make();
    for (const auto& [index, hero] : VelkinList)
        list->set(Value(index), Value(hero->toTable()));
    t->set("VelkinList", Value(list));
    // Written along with the heroes, but the loading constructor counts them anew and does not
    // read it.
    t->set("VelkinListSize", Value(VelkinListSize));
    auto sp = Table::make();
    for (const auto& [k, v] : SkillPoints)
        sp->set(Value(k), Value(v));
    t->set("SkillPoints", Value(sp));
    // A nil value is left out, and loading then reads the missing key as nil again.
    if (!GameLevels.isNil())
        t->set("GameLevels", GameLevels);
    auto ms = Table::make();
    for (const auto& [id, m] : Missions)
        ms->set(Value(id), Value(m.toTable()));
    t->set("Missions", Value(ms));
    t->set("Storys", Value(Storys));
    if (!CurMissionCache.isNil())
        t->set("CurMissionCache", CurMissionCache);
    t->set("SignLog", Value(SignLog));
    t->set("LastSignTime", Value(LastSignTime));
    auto sl = Table::make();
    for (const auto& [k, v] : StoryLimit)
        sl->set(Value(k), Value(v));
    t->set("StoryLimit", Value(sl));
    t->set("LotteryCount", Value(LotteryCount));
    auto orders = Table::make();
    orders->setArrayHint(true);
    for (const auto& o : PendingOrders)
        orders->push(Value(Table::record(
            {{"StoreID", Value(o.storeId)}, {"OrderId", Value(o.orderId)}, {"Count", Value(o.count)}})));
    t->set("PendingOrders", Value(orders));
    t->set("FirstRewardState", Value(FirstRewardState));
    auto claimed = Table::make();
    claimed->setArrayHint(true);
    for (std::int32_t id : FirstRewardClaimed)
        claimed->push(Value(id));
    t->set("FirstRewardClaimed", Value(claimed));
    auto bonus = Table::make();
    auto bought = Table::make();
    // Pushed in rule order, because the loading constructor pairs bonus and bought with their rule
    // by position.
    for (std::size_t i = 0; i < TimeRewardBonus.size(); ++i) {
        bonus->push(Value(TimeRewardBonus[i]));
        bought->push(Value(TimeRewardBought[i]));
    }
    t->set("TimeReward",
           Value(Table::record({{"Date", Value(TimeRewardDate)}, {"Bonus", Value(bonus)}, {"Bought", Value(bought)}})));
    // The stored form says false whatever the live flag is, since a record that has just been
    // written has nothing pending.
    t->set("toDBFlag", Value(false));
    for (const auto& [k, v] : kept)
        t->set(Value(k), v);
    return t;
}

// The list is in order of opening, so the front entry is the oldest and is the one given up when
// ORDERS_MAX is reached.
void VelkinUser::openOrder(PendingOrder order)
{
    if (PendingOrders.size() >= ORDERS_MAX) {
        norva::Log::w("VelkinUser: too many pending orders; the oldest is dropped, storeID",
                      PendingOrders.front().storeId, "order", PendingOrders.front().orderId);
        PendingOrders.erase(PendingOrders.begin());
    }
    PendingOrders.push_back(std::move(order));
    ToDB(velkin_DB_FLAG_BUY_INFO);
}

// Without an order number, the oldest order for that store id is returned. The pointer leads into
// the PendingOrders vector, so it must not be used after openOrder or takeOrder has changed the
// list.
const PendingOrder* VelkinUser::orderOf(std::int32_t storeId, const std::optional<std::string>& orderNo) const
{
    for (const auto& o : PendingOrders)
        if (o.storeId == storeId && (!orderNo || orderNumberOf(o.orderId) == *orderNo))
            return &o;
    return nullptr;
}

// Matches as orderOf does, but removes the order it returns, so one opened order can be taken only
// once. The copy is made before erase, which invalidates the iterator.
std::optional<PendingOrder> VelkinUser::takeOrder(std::int32_t storeId, const std::optional<std::string>& orderNo)
{
    auto it = std::find_if(PendingOrders.begin(), PendingOrders.end(), [&](const PendingOrder& o) {
        return o.storeId == storeId && (!orderNo || orderNumberOf(o.orderId) == *orderNo);
    });
    if (it == PendingOrders.end())
        return std::nullopt;
    PendingOrder order = *it;
    PendingOrders.erase(it);
    ToDB(velkin_DB_FLAG_BUY_INFO);
    return order;
}

// Three things must hold: the store id is one of the first-reward rows, a real-money grant has
// moved the state to due, and this row has not been claimed yet. Each row is claimed separately.
bool VelkinUser::firstRewardDue(std::int32_t storeId) const
{
    bool row = std::find(FIRST_REWARD_STORE_IDS.begin(), FIRST_REWARD_STORE_IDS.end(), storeId) !=
               FIRST_REWARD_STORE_IDS.end();
    return row && FirstRewardState == FIRST_REWARD_DUE && !FirstRewardClaimed.count(storeId);
}

// Does not test whether the reward is due; firstRewardDue does that. The state moves to claimed
// only once every id in FIRST_REWARD_STORE_IDS is in the set, so the other rows stay due until
// then. Claiming the same id twice changes nothing in the set.
void VelkinUser::claimFirstReward(std::int32_t storeId)
{
    FirstRewardClaimed.insert(storeId);
    if (std::all_of(FIRST_REWARD_STORE_IDS.begin(), FIRST_REWARD_STORE_IDS.end(),
                    [&](int id) { return FirstRewardClaimed.count(id) > 0; }))
        FirstRewardState = FIRST_REWARD_CLAIMED;
    ToDB(velkin_DB_FLAG_BUY_INFO);
}

// Only the step from none to due is made here, so later purchases cannot reopen rewards that are
// already claimed.
void VelkinUser::firstRealMoneyGrant()
{
    if (FirstRewardState != FIRST_REWARD_NONE)
        return;
    FirstRewardState = FIRST_REWARD_DUE;
    ToDB(velkin_DB_FLAG_BUY_INFO);
}

// Takes the client's state once, and only if the saved record had none of its own.
void VelkinUser::adoptFirstRewardState(const Value& clientState)
{
    if (m_firstRewardKnown)
        return;
    // Set before the value is checked, so a malformed or nil state also uses up the single chance
    // and leaves the state as it was.
    m_firstRewardKnown = true;
    auto n = utilStruct::wholeInt32(clientState);
    if (!n || *n < FIRST_REWARD_NONE || *n > FIRST_REWARD_CLAIMED) {
        if (!clientState.isNil())
            norva::Log::w("VelkinUser: the client's firstRewardState is not 0, 1 or 2; 0 is taken");
        return;
    }
    FirstRewardState = *n;
    // The set of claimed rows is filled to agree with the claimed state, because firstRewardDue
    // consults both.
    if (*n == FIRST_REWARD_CLAIMED)
        FirstRewardClaimed.insert(FIRST_REWARD_STORE_IDS.begin(), FIRST_REWARD_STORE_IDS.end());
    if (*n != FIRST_REWARD_NONE) {
        norva::Log::i("VelkinUser: the first-purchase state", *n, "is taken from the client's record");
        ToDB(velkin_DB_FLAG_BUY_INFO);
    }
}

// Does nothing when no change is marked. The flag is lowered only after the save call returns, so
// an exception from it would leave the record marked for another try.
void VelkinUser::RealToDB()
{
    if (!toDBFlag)
        return;
    gfSaveData(Value(toTable()), Value(RECORD_KEY));
    toDBFlag = false;
}

// False means that no usable record was loaded, and the object is then unchanged. On success
// everything held in memory is replaced, unsaved changes included.
bool VelkinUser::RealFromDB()
{
    Value saved = gfLoadData(Value(RECORD_KEY));
    if (saved.isNil())
        return false;
    if (!saved.isTable()) {
        // The unreadable value goes under a key of its own, RECORD_KEY followed by ".bad-" and the
        // time, so that a later save under RECORD_KEY does not destroy it.
        std::string aside = std::string(RECORD_KEY) + ".bad-" + std::to_string(plat::calendarTime());
        norva::Log::e("VelkinUser: the saved player record is not a record; kept as", aside);
        gfSaveData(saved, Value(aside));
        return false;
    }
    *this = VelkinUser(*saved.asTable());
    return true;
}

// Sets the starting currencies, power and bag size, then adds starter heroes and skill points on
// top of whatever is already held; it does not empty those lists first.
void VelkinUser::SetFakeData()
{
    Gold = static_cast<std::int32_t>(std::clamp<long long>(constInt("newbie_gold", 0), 0, limitOf("GOLD_LIMIT")));
    Diamond =
        static_cast<std::int32_t>(std::clamp<long long>(constInt("newbie_diamond", 0), 0, limitOf("DIAMOND_LIMIT")));
    PowerMax = static_cast<std::int32_t>(powerMax());
    PowerCur = static_cast<std::int32_t>(std::clamp<long long>(constInt("newbie_power", 200), 0, powerMax()));
    PowerLastTime = plat::calendarTime();
    // Must come before the heroes are added, because VelkinAdd without force refuses them once
    // BagMax is reached. With the fallback values and BagAdd 2 this is 30 + 2 * 5 = 40.
    BagMax = constInt("bag_DEFAULT_COUNT", 30) + BagAdd * constInt("bag_ADD_COUNT", 5);
    Value heroes = constValue("newbie_velkins");
    if (auto list = heroes.asTable()) {
        for (const Value& id : list->listPart()) {
            auto hero = velkin_createVelkin(this, id);
            VelkinAdd(hero, false);
        }
    }
    Value skill = constValue("newbie_skill");
    auto counts = skill.asTable();
    // The order matters: the first count in newbie_skill goes to the first name here, and so on.
    // Four names are why the list must have exactly four counts.
    const char* kinds[] = {"drop_ITEM_SK_ELE", "drop_ITEM_SK_FIRE", "drop_ITEM_SK_ICE", "drop_ITEM_SK_TRANCE"};
    if (!counts || counts->length() != 4) {
        norva::Log::e("VelkinUser:SetFakeData: newbie_skill is not four counts; no skill points given");
    } else {
        for (int i = 0; i < 4; ++i) {
            auto n = utilStruct::wholeInt32(counts->at(static_cast<std::size_t>(i) + 1));
            SkillPointChange(constValue(kinds[i]), n.value_or(0));
        }
    }
    ToDB(velkin_DB_FLAG_ALL);
}

int VelkinUser::recaleVelkinListSize()
{
    VelkinListSize = static_cast<std::int32_t>(VelkinList.size());
    return VelkinListSize;
}

VelkinPtr VelkinUser::VelkinGet(const std::string& index) const
{
    auto it = VelkinList.find(index);
    return it == VelkinList.end() ? nullptr : it->second;
}

// force lifts only the bag limit; a null hero or an Index already held is refused either way. With
// BagMax 30, the thirtieth hero still fits and the next one needs force.
bool VelkinUser::VelkinAdd(const VelkinPtr& hero, bool force)
{
    if (!hero) {
        norva::Log::e("VelkinUser:VelkinAdd: velkin is nil");
        return false;
    }
    if (VelkinList.count(hero->Index)) {
        norva::Log::w("VelkinUser:VelkinAdd: velkin re add", hero->Index);
        return false;
    }
    if (!force && VelkinListSize >= BagMax)
        return false;
    VelkinList[hero->Index] = hero;
    ++VelkinListSize;
    ToDB(velkin_DB_FLAG_VELKIN);
    return true;
}

bool VelkinUser::VelkinDel(const VelkinPtr& hero)
{
    if (!hero || hero->Index.empty()) {
        norva::Log::e("VelkinUser:VelkinDel: velkin is nil");
        return false;
    }
    auto it = VelkinList.find(hero->Index);
    // The stored object itself must be passed: another hero object with the same Index is refused,
    // so a stale copy cannot remove the current hero.
    if (it == VelkinList.end() || it->second != hero) {
        norva::Log::e("VelkinUser:VelkinDel: diff velkin obj");
        return false;
    }
    VelkinList.erase(it);
    --VelkinListSize;
    ToDB(velkin_DB_FLAG_VELKIN);
    return true;
}

// Shared by gold and diamonds. The new total is clamped between 0 and the named limit: 50 with a
// delta of -80 becomes 0. The result is true in the clamped cases too, so it does not tell whether
// the full delta was applied.
bool VelkinUser::currencyChange(std::int32_t& total, long long delta, const std::string& reason,
                                const char* limitName, const char* what, const char* moneyType)
{
    if (delta == 0)
        return true;
    long long before = total;
    // Added in 64 bits, because two 32-bit amounts could overflow before the limit is tested.
    long long sum = before + delta;
    long long limit = limitOf(limitName);
    if (sum > limit) {
        norva::Log::w(std::string(what) + " was limited by " + what + " max :", Id, sum, delta);
        sum = limit;
    } else if (sum < 0) {
        norva::Log::w(std::string(what) + " was limited by " + what + " min :", Id, sum, delta);
        sum = 0;
    }
    total = static_cast<std::int32_t>(sum);
    platformPort::changeMoney(reason, delta, total, moneyType);
    ToDB(velkin_DB_FLAG_BASE);
    return true;
}

bool VelkinUser::GoldChange(long long delta, const std::string& reason)
{
    return currencyChange(Gold, delta, reason, "GOLD_LIMIT", "gold", "金币");
}

bool VelkinUser::DiamondChange(long long delta, const std::string& reason)
{
    return currencyChange(Diamond, delta, reason, "DIAMOND_LIMIT", "diamond", "钻石");
}

void VelkinUser::PowerChange(long long delta)
{
    if (delta == 0)
        return;
    long long sum = static_cast<long long>(PowerCur) + delta;
    // The ceiling is the constant and not the PowerMax field, so granted power may exceed the
    // level at which regeneration stops if the field is lower.
    long long max = powerMax();
    if (sum > max) {
        norva::Log::w("power was limited by power max :", Id, sum, delta);
        sum = max;
    } else if (sum < 0) {
        norva::Log::w("power was limited by power min :", Id, sum, delta);
        sum = 0;
    }
    PowerCur = static_cast<std::int32_t>(sum);
    ToDB(velkin_DB_FLAG_BASE);
}

// Returns error text only for a nil id; a clamped change counts as success. Unlike the currency
// changes, a delta of 0 is not cut short, so it creates the entry with 0 points if there was none.
std::optional<std::string> VelkinUser::SkillPointChange(const Value& skillId, long long delta)
{
    if (skillId.isNil())
        return utilStruct::Error("VelkinUser:SkillPointChange skillId is nil");
    std::string key = skillKey(skillId);
    auto it = SkillPoints.find(key);
    long long before = it == SkillPoints.end() ? 0 : it->second;
    long long sum = before + delta;
    long long limit = limitOf("SKILL_POINT_LIMIT");
    if (sum > limit) {
        norva::Log::w("skill point was limited by skill point max :", Id, key, sum, delta, limit);
        sum = limit;
    } else if (sum < 0) {
        norva::Log::w("skill point was limited by skill point min :", Id, key, sum, delta);
        sum = 0;
    }
    SkillPoints[key] = static_cast<std::int32_t>(sum);
    ToDB(velkin_DB_FLAG_SKILL_POINT);
    return std::nullopt;
}

std::int32_t VelkinUser::SkillPointGet(const Value& skillId) const
{
    if (skillId.isNil()) {
        norva::Log::e("VelkinUser:SkillPointChange skillId is nil");
        return 0;
    }
    // Looked up with find, because operator[] would add an entry and cannot be used in a const
    // method.
    auto it = SkillPoints.find(skillKey(skillId));
    return it == SkillPoints.end() ? 0 : it->second;
}

TablePtr VelkinUser::GetStroyHistory(const Value& storyId) const
{
    if (!Storys || Storys->length() == 0)
        return nullptr;
    for (const Value& e : Storys->listPart())
        if (auto t = e.asTable(); t && t->get("Id") == storyId)
            return t;
    return nullptr;
}

// Keeps each story Id at most once by searching the history first. toDBFlag is left alone, so the
// entry reaches storage with the next save that something else marks.
bool VelkinUser::AddStoryHistory(const TablePtr& entry)
{
    if (!entry || GetStroyHistory(entry->get("Id")))
        return false;
    Storys->push(Value(entry));
    return true;
}

// Rebuilds the mission list from the mission rows: held missions keep their progress, those
// without a row drop out, and a new one enters when all its prerequisites are met.
void VelkinUser::RefreshMissionList()
{
    auto all = gfGetMissionAll().asTable();
    std::map<std::int32_t, Mission> fresh;
    if (all) {
        all->forEach([&](const Value&, const Value& rowValue) {
            auto row = rowValue.asTable();
            if (!row)
                return;
            auto id = utilStruct::wholeInt32(row->get("ID"));
            if (!id)
                return;
            auto old = Missions.find(*id);
            if (old != Missions.end()) {
                fresh[*id] = old->second;
                return;
            }
            auto pre = row->table("preID");
            bool open = true;
            // A row without prerequisites is open from the start.
            if (pre && pre->length() > 0) {
                for (const Value& p : pre->listPart()) {
                    auto pid = utilStruct::wholeInt32(p);
                    // Looks in the old Missions and not in fresh, so the outcome does not depend
                    // on the order of the rows. Holding the prerequisite is not enough, its Open
                    // mark must be set too, which OnMissionEnd does when a first win unlocks a
                    // follower.
                    auto it = pid ? Missions.find(*pid) : Missions.end();
                    if (it == Missions.end() || !it->second.Open) {
                        open = false;
                        break;
                    }
                }
            }
            if (open) {
                Mission m;
                m.Id = *id;
                fresh[*id] = m;
                ToDB(velkin_DB_FLAG_MISSION);
            }
        });
    }
    // Additions were marked above; this catches missions that dropped out because their row is
    // gone.
    if (fresh.size() != Missions.size())
        ToDB(velkin_DB_FLAG_MISSION);
    Missions = std::move(fresh);
}

// Ids ending in 1 are unlocked only with force: 102 passes, 101 does not. Returns the new record,
// or nothing if it was refused or already held, so existing progress is never reset.
std::optional<Mission> VelkinUser::unlockMission(std::int32_t missionId, bool force)
{
    if ((missionId % 10 != 1 || force) && !Missions.count(missionId)) {
        Mission m;
        m.Id = missionId;
        Missions[missionId] = m;
        return m;
    }
    return std::nullopt;
}

// Returns the changed missions for the client, an empty pair when nothing improved, or an error
// when the player does not hold the mission. Going from 0 to 2 stars is a first win and unlocks
// followers; going from 2 to 3 only updates the log.
std::pair<TablePtr, std::optional<std::string>> VelkinUser::OnMissionEnd(const TablePtr& row, int star)
{
    if (!row)
        return {nullptr, std::nullopt};
    auto id = utilStruct::wholeInt32(row->get("ID"));
    auto it = id ? Missions.find(*id) : Missions.end();
    if (it == Missions.end())
        return {nullptr, utilStruct::Error("mission log err, mLog is nil %d", {row->get("ID")})};
    auto update = Table::make();
    update->setArrayHint(true);
    Mission& log = it->second;
    bool firstWin = false;
    if (star > log.Star) {
        // Has to be read before Star is overwritten on the next line.
        firstWin = log.Star <= 0;
        log.Star = star;
        if (star >= MAX_STAR)
            log.Tax = utilStruct::wholeInt32(row->get("taxe")).value_or(0);
        // Pushed before any unlocked mission, so the won mission is the first entry, which the
        // replacement further down relies on.
        update->push(Value(log.toTable()));
    }
    if (firstWin) {
        if (auto next = row->table("NextMission")) {
            for (const Value& n : next->listPart()) {
                auto nid = utilStruct::wholeInt32(n);
                if (!nid)
                    continue;
                if (auto fresh = unlockMission(*nid, false)) {
                    update->push(Value(fresh->toTable()));
                    Missions[*id].Open = true;
                }
            }
            // The won mission's log changed after it joined the list: send it as it is now.
            if (Missions[*id].Open && update->length() > 0)
                update->listPart()[0] = Value(Missions[*id].toTable());
        }
    }
    if (update->length() == 0)
        return {nullptr, std::nullopt};
    return {Table::record({{"Missions", Value(update)}}), std::nullopt};
}

// Credits whole elapsed periods only. With period 300, value 1 and 700 time units passed, two
// periods add 2 power and PowerLastTime moves on by 600, so the remaining 100 count towards the
// next period.
bool VelkinUser::regeneratePower(std::int64_t now)
{
    double periodD = constNumber("power_RESTORE_TIME", 0);
    double valueD = constNumber("power_RESTORE_VALUE", 0);
    if (!(periodD > 0) || !(valueD > 0) || PowerCur >= PowerMax)
        return false;
    // The clock has gone back: the start is moved to now without giving power, as otherwise
    // nothing would regenerate until the clock caught up.
    if (PowerLastTime > now) {
        PowerLastTime = now;
        ToDB(velkin_DB_FLAG_BASE);
        return true;
    }
    auto period = static_cast<std::int64_t>(periodD);
    auto value = static_cast<std::int64_t>(valueD);
    // A setting between 0 and 1 passes the test above but truncates to 0, which would divide by
    // zero below.
    if (period <= 0)
        return false;
    std::int64_t periods = (now - PowerLastTime) / period;
    if (periods <= 0)
        return false;
    std::int64_t sum = static_cast<std::int64_t>(PowerCur) + periods * value;
    if (sum >= PowerMax) {
        PowerCur = PowerMax;
        // At the maximum the leftover time is dropped, since there is nothing more to regenerate.
        PowerLastTime = now;
    } else {
        PowerCur = static_cast<std::int32_t>(sum);
        PowerLastTime += periods * period;
    }
    ToDB(velkin_DB_FLAG_BASE);
    return true;
}

// Time left until the next power is due, without granting any. With period 300 and PowerLastTime
// 1000, a now of 1100 gives 200, and 1400 gives 0 because the power is already due. It is also 0
// when regeneration is switched off.
std::int64_t VelkinUser::powerNextTime(std::int64_t now) const
{
    double periodD = constNumber("power_RESTORE_TIME", 0);
    double valueD = constNumber("power_RESTORE_VALUE", 0);
    if (!(periodD > 0) || !(valueD > 0))
        return 0;
    auto period = static_cast<std::int64_t>(periodD);
    // At full power the whole period is reported, not 0.
    if (PowerCur >= PowerMax)
        return period;
    return std::max<std::int64_t>(0, PowerLastTime + period - now);
}

} // namespace velkin
