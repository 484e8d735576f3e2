/*
 * Rolls random loot into drop records and grants loot, claims and story gifts to a player.
 * mission_makeDropList walks a mission's enemies and rolls each loot row through
 * drop_makeDropFromDropID, which chooses boxes and has drop_makeDropFromBoxData append their
 * content to one record. The resulting list can be trimmed by DoLimit, given client tables by
 * MakeDatasList, written out with toTable and read back with fromTable. doAward checks the
 * client's claim against such a list before it credits anything. New heroes come from
 * velkin_createVelkin, whose index strings draw on the shared counter g_autoId.
 */
#include "games/server/VelkinSys.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/server/VelkinUser.h"
#include "games/server/utilStruct.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"
#include "util/Utils.h"

#include <algorithm>
#include <limits>
#include <set>

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;
using utilStruct::wholeInt32;

namespace {

// Starts from zero in each run, so a number can repeat one used for a hero of an earlier run;
// CreatRandomIndex therefore checks the player's known indexes.
long long g_autoId = 0;

// An item type id of the constant tables; 0 when they leave it undefined.
std::int32_t itemType(const char* name)
{
    return wholeInt32(constValue(name)).value_or(0);
}

TablePtr intList(const std::vector<std::int32_t>& v)
{
    auto t = Table::make();
    t->setArrayHint(true);
    for (auto n : v)
        t->push(Value(n));
    return t;
}

TablePtr heroList(const std::vector<VelkinPtr>& v)
{
    auto t = Table::make();
    t->setArrayHint(true);
    for (const auto& h : v)
        t->push(Value(h->toTable()));
    return t;
}

// Writes one single-key map per drop instead of one merged map, so two drops of the same skill
// type, say 3 and 5 points, both survive.
TablePtr skillMaps(const std::vector<std::pair<std::string, std::int32_t>>& v)
{
    auto t = Table::make();
    t->setArrayHint(true);
    for (const auto& [k, n] : v) {
        auto m = Table::make();
        m->set(Value(k), Value(n));
        t->push(Value(m));
    }
    return t;
}

// Entries that are not whole 32-bit numbers are left out, so the result can be shorter than the
// list; a null table gives an empty result.
std::vector<std::int32_t> readInts(const TablePtr& t)
{
    std::vector<std::int32_t> out;
    if (t)
        for (const Value& v : t->listPart())
            if (auto n = wholeInt32(v))
                out.push_back(*n);
    return out;
}

// Adds the indexes of heroes lying in a cached mission drop. They are not in the player's hero
// list yet but can still be claimed, so a new hero must not take one of them. Levels missing from
// the cache are simply passed over.
void collectIndexes(const Value& cache, std::set<std::string>& out)
{
    auto c = cache.asTable();
    auto drop = c ? c->table("DropList") : nullptr;
    if (!drop)
        return;
    for (const char* listName : {"BossList", "List"})
        if (auto list = drop->table(listName))
            for (const Value& rec : list->listPart())
                if (auto heroes = rec.isTable() ? rec.asTable()->table("Velkins") : nullptr)
                    for (const Value& h : heroes->listPart())
                        if (h.isTable())
                            out.insert(h.asTable()->string("Index"));
}

// A draw between two amounts of a box; reversed bounds are swapped, with a warning.
long long drawAmount(long long p1, long long p2, const Value& dropId)
{
    // Bounds of 30 and 10 are drawn as 10 to 30.
    if (p1 > p2) {
        norva::Log::w("drop box amounts reversed, drawn between them swapped; drop row", dropId, p1, p2);
        std::swap(p1, p2);
    }
    return gfGetRandom(p1, p2);
}

} // namespace

TablePtr DropOutData::toTable() const
{
    auto t = Table::record({{"EnemyGroupId", Value(EnemyGroupId)},
                            {"EnemyIndex", Value(EnemyIndex)},
                            {"Golds", Value(intList(Golds))},
                            {"Enegys", Value(intList(Enegys))},
                            {"Diamonds", Value(intList(Diamonds))},
                            {"Velkins", Value(heroList(Velkins))},
                            {"Skills", Value(skillMaps(Skills))},
                            {"Datas", Value(Datas)}});
    return t;
}

TablePtr MissionDropList::toTable() const
{
    auto boss = Table::make();
    boss->setArrayHint(true);
    for (const auto& r : BossList)
        boss->push(Value(r->toTable()));
    auto list = Table::make();
    list->setArrayHint(true);
    for (const auto& r : List)
        list->push(Value(r->toTable()));
    return Table::record({{"MissionId", Value(MissionId)},
                          {"BossList", Value(boss)},
                          {"List", Value(list)},
                          {"sumGold", Value(sumGold)},
                          {"sumGoldCount", Value(sumGoldCount)},
                          {"sumEnegy", Value(sumEnegy)},
                          {"sumEnegyCount", Value(sumEnegyCount)},
                          {"sumDiamond", Value(sumDiamond)},
                          {"sumDiamondCount", Value(sumDiamondCount)},
                          {"sumVelkinCount", Value(sumVelkinCount)}});
}

// Reads by the same key names that toTable writes, so a key has to change in both. Missing numbers
// become 0 and missing lists stay empty, which means the result always holds a value. The sums are
// taken as stored, not recounted from the records.
std::optional<MissionDropList> MissionDropList::fromTable(const Table& t)
{
    MissionDropList d;
    d.MissionId = wholeInt32(t.get("MissionId")).value_or(0);
    auto readRecords = [](const TablePtr& list, std::vector<DropOutPtr>& out) {
        if (!list)
            return;
        for (const Value& v : list->listPart()) {
            auto rt = v.asTable();
            // An entry that is no table is dropped without spoiling the rest of the list.
            if (!rt)
                continue;
            auto r = newDropOutData();
            r->EnemyGroupId = wholeInt32(rt->get("EnemyGroupId")).value_or(0);
            r->EnemyIndex = wholeInt32(rt->get("EnemyIndex")).value_or(0);
            r->Golds = readInts(rt->table("Golds"));
            r->Enegys = readInts(rt->table("Enegys"));
            r->Diamonds = readInts(rt->table("Diamonds"));
            if (auto heroes = rt->table("Velkins"))
                for (const Value& h : heroes->listPart())
                    if (auto ht = h.asTable())
                        r->Velkins.push_back(Velkin::fromTable(*ht));
            if (auto datas = rt->table("Datas"))
                r->Datas = datas;
            out.push_back(r);
        }
    };
    readRecords(t.table("BossList"), d.BossList);
    readRecords(t.table("List"), d.List);
    auto num = [&](const char* key) { return utilStruct::wholeInt64(t.get(key)).value_or(0); };
    d.sumGold = num("sumGold");
    d.sumGoldCount = num("sumGoldCount");
    d.sumEnegy = num("sumEnegy");
    d.sumEnegyCount = num("sumEnegyCount");
    d.sumDiamond = num("sumDiamond");
    d.sumDiamondCount = num("sumDiamondCount");
    d.sumVelkinCount = num("sumVelkinCount");
    return d;
}

// Packs the three parts into the decimal digits of a tower row id: tower 12, star 3, level 5 gives
// 1000000 + 120000 + 3000 + 5 = 1123005. The parts stay apart only while star is below 10 and
// level below 1000. A negative part or a result above the 32-bit range gives 0, which the caller
// takes as no hero.
std::int32_t heroDataId(long long tower, long long star, long long level)
{
    if (tower < 0 || star < 0 || level < 0)
        return 0;
    long long id = 1000000 + tower * 10000 + star * 1000 + level;
    return id > std::numeric_limits<std::int32_t>::max() ? 0 : static_cast<std::int32_t>(id);
}

DropOutPtr newDropOutData()
{
    return std::make_shared<DropOutData>();
}

// Rolls one drop row into the given record, or into a new one when record is null. A row that is
// missing or has no boxes returns the record as it came, possibly still null, and without an
// error; an error text comes back only for an unknown random method.
std::pair<DropOutPtr, std::optional<std::string>> drop_makeDropFromDropID(VelkinUser* user, const Value& dropId,
                                                                          DropOutPtr record, bool noBox)
{
    auto row = gfGetDropData4Server(dropId).asTable();
    auto boxes = row ? row->table("Datas") : nullptr;
    if (!boxes || boxes->length() == 0)
        return {record, std::nullopt};
    std::size_t n = boxes->length();
    if (!record)
        record = newDropOutData();
    auto method = wholeInt32(row->get("RandomMethod")).value_or(0);
    if (method == RANDOM_METHOD_EACH) {
        // Every box rolls its own rate here, so one row can yield several drops or none, and the
        // rates need not add up to 10000.
        for (std::size_t i = 1; i <= n; ++i)
            drop_makeDropFromBoxData(dropId, static_cast<int>(i), boxes->at(i), user, record, noBox, false);
    } else if (method == RANDOM_METHOD_ONE) {
        // Exactly one box is chosen. Rates are summed from box 2 on, and box 1 takes whatever is
        // left, its own rate unread. With rates of 2000 and 3000 for boxes 2 and 3, a draw of 1500
        // picks box 2, 4000 picks box 3, and 7000 passes both sums and stays with box 1.
        long long r = gfGetRandom(0, 9999);
        std::size_t chosen = 1;
        long long sum = 0;
        for (std::size_t i = 2; i <= n; ++i) {
            auto box = boxes->at(i).asTable();
            sum += box ? static_cast<long long>(box->at(boxData_IDX_RATE).asNumber(0)) : 0;
            if (sum > r) {
                chosen = i;
                break;
            }
        }
        // The draw has already decided, so force is true; otherwise the chosen box would have to
        // pass its rate a second time.
        drop_makeDropFromBoxData(dropId, static_cast<int>(chosen), boxes->at(chosen), user, record, noBox, true);
    } else {
        return {record, utilStruct::Error("unknow random method %d", {row->get("RandomMethod")})};
    }
    return {record, std::nullopt};
}

// Appends what one box yields to the record. With force set the rate is ignored; without it a
// failed roll leaves the record as it is. A malformed box or an unknown type adds nothing, and the
// error half of the result is empty on every path.
std::pair<DropOutPtr, std::optional<std::string>> drop_makeDropFromBoxData(const Value& dropId, int position,
                                                                           const Value& boxValue, VelkinUser* user,
                                                                           DropOutPtr record, bool noBox, bool force)
{
    auto box = boxValue.asTable();
    if (!box || box->length() < 3) {
        utilStruct::Error("dropData err: size=%d,ID=%d,index=%d",
                          {Value(box ? static_cast<double>(box->length()) : 0.0), dropId, Value(position)});
        return {record, std::nullopt};
    }
    if (!record)
        record = newDropOutData();
    auto rate = utilStruct::wholeInt64(box->at(boxData_IDX_RATE)).value_or(0);
    if (!force) {
        if (rate <= 0)
            return {record, std::nullopt};
        // The rate counts in ten-thousandths: 2500 passes for draws 0 to 2499, a quarter of them.
        // At 10000 or more no draw is made.
        if (rate < 10000 && gfGetRandom(0, 9999) >= rate)
            return {record, std::nullopt};
    }
    auto type = wholeInt32(box->at(boxData_IDX_ID)).value_or(0);
    // The meaning of p1 and p2 depends on the type: bounds of the amount for money and skill
    // points, while heroes read p1 as a hero drop row and nested boxes read it as another drop
    // row.
    auto p1 = utilStruct::wholeInt64(box->at(boxData_IDX_P1)).value_or(0);
    auto p2 = utilStruct::wholeInt64(box->at(boxData_IDX_P2)).value_or(0);
    // A lambda, so that a number is drawn only in the branches that need an amount. The clamp
    // turns a negative draw into 0, which the a > 0 tests then leave out of the record, and keeps
    // a large one within 32 bits.
    auto amount = [&] {
        return static_cast<std::int32_t>(std::clamp<long long>(drawAmount(p1, p2, dropId), 0,
                                                               std::numeric_limits<std::int32_t>::max()));
    };
    if (type == itemType("drop_ITEM_GOLD") || type == itemType("drop_ITEM_ENERGY") ||
        type == itemType("drop_ITEM_DIAMOND")) {
        std::int32_t a = amount();
        if (a > 0) {
            if (type == itemType("drop_ITEM_GOLD"))
                record->Golds.push_back(a);
            else if (type == itemType("drop_ITEM_ENERGY"))
                record->Enegys.push_back(a);
            else
                record->Diamonds.push_back(a);
        }
    } else if (type == itemType("drop_ITEM_VELKIN")) {
        auto heroRow = gfGetDropVelkinData(Value(p1)).asTable();
        auto towers = heroRow ? heroRow->table("towers") : nullptr;
        if (towers && towers->length() > 0) {
            // Table positions start at 1, hence the draw from 1 to the length. An unreadable tower
            // becomes -1, which heroDataId turns into 0, so no hero is made.
            long long pos = gfGetRandom(1, static_cast<long long>(towers->length()));
            long long tower = utilStruct::wholeInt64(towers->at(static_cast<std::size_t>(pos))).value_or(-1);
            auto num = [&](const char* k) { return utilStruct::wholeInt64(heroRow->get(k)).value_or(0); };
            long long star = drawAmount(num("starMin"), num("starMax"), dropId);
            long long level = drawAmount(num("levelMin"), num("levelMax"), dropId);
            std::int32_t id = heroDataId(tower, star, level);
            if (auto hero = id ? velkin_createVelkin(user, Value(id)) : nullptr)
                record->Velkins.push_back(hero);
        }
    } else if (type == itemType("drop_ITEM_BOX")) {
        // Boxes nest one level deep only. The inner roll runs with noBox set, so a box found
        // inside it is refused, and a drop row that names itself cannot recurse without end.
        if (noBox) {
            utilStruct::Error("drop_makeDropFromBoxData() box recursion! %s %s", {dropId, Value(p1)});
        } else {
            // The inner roll appends to the same record, which is not null by now, so the returned
            // pointer is not needed.
            auto [r, err] = drop_makeDropFromDropID(user, Value(p1), record, true);
            (void)r;
            (void)err;
        }
    } else if (type == itemType("drop_ITEM_SK_ELE") || type == itemType("drop_ITEM_SK_FIRE") ||
               type == itemType("drop_ITEM_SK_ICE") || type == itemType("drop_ITEM_SK_TRANCE")) {
        std::int32_t a = amount();
        // The type id is kept as text here and turned back into a number by ToSession.
        if (a > 0)
            record->Skills.emplace_back(std::to_string(type), a);
    } else {
        norva::Log::w("drop_makeDropFromBoxData unknown drop type:", type, "drop row", dropId);
    }
    return {record, std::nullopt};
}

// Rolls all loot of a mission. Only an unknown mission gives no value; a mission without enemy
// groups gives an empty list with its id and zero sums.
std::optional<MissionDropList> mission_makeDropList(const Value& missionId)
{
    auto row = gfGetMission(missionId).asTable();
    if (!row)
        return std::nullopt;
    MissionDropList list;
    list.MissionId = wholeInt32(row->get("ID")).value_or(0);
    auto groups = row->table("enemyGroups");
    if (!groups)
        return list;
    for (const Value& gid : groups->listPart()) {
        auto group = gfGetEnemyGroupData(gid).asTable();
        auto enemy = group ? gfGetEnemyData(group->get("enemyID")).asTable() : nullptr;
        auto loots = enemy ? enemy->table("loots") : nullptr;
        // A gap anywhere in the chain from group to enemy to loot rows skips this group alone.
        if (!loots)
            continue;
        // Accepts the flag either as a boolean or as a non-zero number.
        bool boss = enemy->get("isBoss").asBool(false) || enemy->get("isBoss").asNumber(0) != 0;
        // A missing count, or one below 1, still stands for one enemy.
        long long count = std::max<long long>(1, utilStruct::wholeInt64(group->get("enemyCount")).value_or(1));
        for (const Value& lootId : loots->listPart()) {
            // Each enemy of the group rolls each loot row separately: 3 enemies with 2 loot rows
            // make 6 rolls and at most 6 records. Every roll gets a new record, and those that
            // stay empty are not kept.
            for (long long k = 0; k < count; ++k) {
                auto [rec, err] = drop_makeDropFromDropID(nullptr, lootId, newDropOutData(), false);
                if (!rec || rec->empty())
                    continue;
                rec->EnemyGroupId = wholeInt32(gid).value_or(0);
                // The index counts from 0 within the group and starts again for each loot row, so
                // several records can share the same group and index.
                rec->EnemyIndex = static_cast<std::int32_t>(k);
                // The sums cover boss and ordinary records together and must match what the
                // records hold, since DoLimit steers by them and doAward uses them as upper limits
                // for the claim.
                for (auto g : rec->Golds)
                    list.sumGold += g;
                list.sumGoldCount += static_cast<long long>(rec->Golds.size());
                for (auto e : rec->Enegys)
                    list.sumEnegy += e;
                list.sumEnegyCount += static_cast<long long>(rec->Enegys.size());
                for (auto d : rec->Diamonds)
                    list.sumDiamond += d;
                list.sumDiamondCount += static_cast<long long>(rec->Diamonds.size());
                list.sumVelkinCount += static_cast<long long>(rec->Velkins.size());
                (boss ? list.BossList : list.List).push_back(rec);
            }
        }
    }
    return list;
}

// Removes randomly picked gold entries until the total is at or below cap. With entries of 50, 30
// and 40 and a cap of 80, removing the 50 brings 120 down to 70 and ends it. A negative cap means
// no limit. Only List loses gold; boss gold counts in the total but stays, so the total can end
// above cap.
void DoLimit(MissionDropList& list, long long cap)
{
    if (list.List.empty() || cap < 0 || list.sumGold <= cap || list.sumGoldCount <= 0)
        return;
    bool removed = false;
    // The limit of 40 rounds ends the loop even when boss gold alone exceeds the cap. A pick
    // beyond the entries in List, possible because the count includes boss gold, removes nothing
    // and uses up its round.
    for (int round = 0; round < 40 && list.sumGold > cap && list.sumGold > 0 && list.sumGoldCount > 0; ++round) {
        long long pick = gfGetRandom(0, list.sumGoldCount - 1);
        long long seen = 0;
        for (auto& rec : list.List) {
            // The pick counts through the gold entries of all records as if they were one list.
            // With 2 entries in the first record and 3 in the second, pick 3 skips the first
            // record and lands on the second entry of the next.
            if (pick < seen + static_cast<long long>(rec->Golds.size())) {
                auto it = rec->Golds.begin() + (pick - seen);
                list.sumGold -= *it;
                --list.sumGoldCount;
                rec->Golds.erase(it);
                removed = true;
                break;
            }
            seen += static_cast<long long>(rec->Golds.size());
        }
    }
    // Records are erased only after the loop, and just those with nothing left; one that lost its
    // gold but holds a hero stays.
    if (removed)
        std::erase_if(list.List, [](const DropOutPtr& r) { return r->empty(); });
}

// Rebuilds Datas from the lists as they are now, with keys only for lists that have entries. It is
// a snapshot, so later changes to the lists do not show in it.
void makeDatas(DropOutData& record)
{
    auto d = Table::make();
    if (!record.Golds.empty())
        d->set(DROP_CON_INDEX_GOLD, Value(intList(record.Golds)));
    if (!record.Diamonds.empty())
        d->set(DROP_CON_INDEX_DIAMOND, Value(intList(record.Diamonds)));
    if (!record.Enegys.empty())
        d->set(DROP_CON_INDEX_ENEGY, Value(intList(record.Enegys)));
    if (!record.Velkins.empty())
        d->set(DROP_CON_INDEX_VELKIN, Value(heroList(record.Velkins)));
    record.Datas = d;
}

// Differs from makeDatas in its first letter and in adding the skill points. makeDatas has to run
// first, because it replaces the Datas table that the skill key is then put into.
void MakeDatas(DropOutData& record)
{
    makeDatas(record);
    if (!record.Skills.empty())
        record.Datas->set(DROP_CON_SKILL_POINT, Value(skillMaps(record.Skills)));
}

// Belongs after DoLimit; run before it, the tables would still list gold that was removed.
void MakeDatasList(MissionDropList& list)
{
    for (auto& r : list.List)
        makeDatas(*r);
    for (auto& r : list.BossList)
        makeDatas(*r);
}

// Credits the record's gold, diamonds, heroes and skill points without comparing them to any
// claim.
void ToSession(const DropOutData& record, VelkinUser* user)
{
    if (!user)
        return;
    for (auto g : record.Golds)
        user->GoldChange(g, "关卡掉落");
    for (auto d : record.Diamonds)
        user->DiamondChange(d, "关卡掉落");
    for (const auto& h : record.Velkins)
        user->VelkinAdd(h, false);
    // std::stoll throws on text that does not start with a number, so the type must be written as
    // drop_makeDropFromBoxData writes it.
    for (const auto& [type, amount] : record.Skills)
        user->SkillPointChange(Value(static_cast<double>(std::stoll(type))), amount);
}

// Checks a mission-end claim against the cached drops and credits it. All checks come before the
// first credit, so a refused claim changes nothing on the player. The result is the error text, or
// empty on success; a null user with a valid claim also ends as success, with nothing credited.
std::optional<std::string> doAward(const MissionDropList& cached, VelkinUser* user, const Table* endReq)
{
    if (!endReq)
        return utilStruct::Error("endReq is nil ");
    auto num = [&](const char* key) { return endReq->get(key).asNumber(0); };
    double gold = num("Gold"), diamond = num("Diamond"), energy = num("Enegy");
    // The client may claim less than was dropped but not more: with a cached sum of 500, a claim
    // of 300 is credited as 300 and one of 501 is refused.
    if (gold > 0 && gold > static_cast<double>(cached.sumGold))
        return utilStruct::Error("gold invalid, %d, %d", {Value(gold), Value(cached.sumGold)});
    if (diamond > 0 && diamond > static_cast<double>(cached.sumDiamond))
        return utilStruct::Error("diamond invalid, %d, %d", {Value(diamond), Value(cached.sumDiamond)});
    if (energy > static_cast<double>(cached.sumEnegy))
        return utilStruct::Error("enegy invalid, %d, %d", {Value(energy), Value(cached.sumEnegy)});
    std::vector<VelkinPtr> claimed;
    if (auto indexes = endReq->table("VelkinIndexs")) {
        for (const Value& idx : indexes->listPart()) {
            VelkinPtr found;
            for (const auto* list : {&cached.BossList, &cached.List})
                for (const auto& rec : *list)
                    for (const auto& h : rec->Velkins)
                        if (idx.isString() && h->Index == idx.asString())
                            found = h;
            // One index that matches no cached hero refuses the whole claim, gold and diamonds
            // included.
            if (!found)
                return utilStruct::Error("vk index invalid, %s", {idx});
            claimed.push_back(found);
        }
    }
    if (!user)
        return std::nullopt;
    // The cast cuts off a fraction, so a claim of 12.7 credits 12.
    if (gold > 0)
        user->GoldChange(static_cast<long long>(gold), "固定奖励");
    if (diamond > 0)
        user->DiamondChange(static_cast<long long>(diamond), "固定奖励");
    for (const auto& h : claimed)
        user->VelkinAdd(h, false);
    return std::nullopt;
}

// Creates the hero named by p1, which may be a number or text, and gives it to the player. The
// result holds either the hero or an error text, not both. A null user is reported as a failed
// add.
std::pair<VelkinPtr, std::optional<std::string>> StoryReward(const Table& step, VelkinUser* user)
{
    auto id = utilStruct::wholeInt32OrText(step.get("p1"));
    if (!id)
        return {nullptr, std::string("not itemId")};
    auto hero = velkin_createVelkin(user, Value(*id));
    if (!hero)
        return {nullptr, utilStruct::Error("velkin_createVelkin %d fail.", {Value(*id)})};
    if (!user || !user->VelkinAdd(hero, true))
        return {nullptr, utilStruct::Error("velkin_add %d fail.", {Value(*id)})};
    // Reached only once the hero has been added, so a failed step does not call ToDB.
    user->ToDB();
    return {hero, std::nullopt};
}

std::pair<bool, std::optional<std::string>> StoryMoney(const Table& step, VelkinUser* user)
{
    // An unreadable amount becomes 0 and is refused together with a real 0.
    auto amount = utilStruct::wholeInt32OrText(step.get("p2")).value_or(0);
    if (amount == 0)
        return {false, utilStruct::Error("moneyAmount is invalid")};
    const Value& name = step.get("p1");
    std::string kind = name.isString() ? name.asString() : norva::toText(name);
    // Without a user the step fails with no error text, so callers must test the flag and not just
    // the text.
    if (!user)
        return {false, std::nullopt};
    // The names must match exactly, in lower case; any other name is an error and credits nothing.
    if (kind == "gold")
        user->GoldChange(amount, "剧情给予");
    else if (kind == "diamond")
        user->DiamondChange(amount, "剧情给予");
    else
        return {false, utilStruct::Error("unknow moneyName [%s]", {Value(kind)})};
    return {true, std::nullopt};
}

// Builds a new hero from a tower row, or returns null when the id has no row, so callers must test
// the result. The hero is not added to the player here. A null user is allowed and gives user id 0
// for the index.
VelkinPtr velkin_createVelkin(VelkinUser* user, const Value& id)
{
    auto row = gfGetTower(id).asTable();
    if (!row)
        return nullptr;
    auto hero = std::make_shared<Velkin>();
    hero->CreateTime = plat::calendarTime();
    hero->DBId = wholeInt32(row->get("ID")).value_or(0);
    hero->VelkinData = Value(row);
    hero->Index = CreatRandomIndex("Velkin", user ? user->Id : 0, user);
    if (auto skills = row->table("skills"))
        for (const Value& sid : skills->listPart())
            hero->SetSkill(skill_createSkill(sid));
    return hero;
}

// Gives no value when the skill has no row; velkin_createVelkin hands the result to SetSkill
// unchecked, so SetSkill has to accept an empty one.
std::optional<Velkin::Skill> skill_createSkill(const Value& skillId)
{
    auto row = gfGetSkillData(skillId).asTable();
    if (!row)
        return std::nullopt;
    return Velkin::Skill{wholeInt32(row->get("ID")).value_or(0), 0, Value(row)};
}

// Increments before returning, so the first number after a start or a reset is 1.
long long GetAutoID()
{
    return ++g_autoId;
}

// Tries candidates until one is used neither by the player's heroes nor by the cached mission
// drop. Each try takes a new number from GetAutoID, so a retry does not start from the same input.
// Without a user the taken set is empty and the first candidate is returned.
std::string CreatRandomIndex(const std::string& prefix, long long userId, const VelkinUser* user)
{
    std::set<std::string> taken;
    if (user) {
        for (const auto& [index, hero] : user->VelkinList)
            taken.insert(index);
        collectIndexes(user->CurMissionCache, taken);
    }
    for (;;) {
        std::string index = utilStruct::CreatRandomIndex(prefix, GetAutoID(), userId);
        if (!taken.count(index))
            return index;
    }
}

// After this, numbers handed out earlier come round again, so only the taken check in
// CreatRandomIndex guards against an index already in use.
void resetAutoId()
{
    g_autoId = 0;
}

} // namespace velkin
