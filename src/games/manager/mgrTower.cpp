/*
 * Holds the hero roster, orders it and reports its changes. Server records enter through
 * receiveTowers and updateTower, updateList reorders the entries, and renumber then makes each
 * entry's id equal its 1-based position. Changes set updateListFlag or updateTowerFlag, which
 * procRenderMsg turns into messages. Entries are shared pointers, so a flag set through a TowerRef
 * shows in the roster at once.
 */
#include "games/manager/mgrTower.h"

#include "games/globals/GameConst.h"
#include "norva/core/Table.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

#include <algorithm>

namespace velkin {

namespace Log = norva::Log;
using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

// Takes the number 0 alone as a removal: a record with no DBId, or with the string "0", still
// updates or adds its hero.
bool isRemoved(const Value& dbId)
{
    return dbId.isNumber() && dbId.asNumber() == 0;
}

std::string indexOf(const Value& record)
{
    const TablePtr& r = record.asTable();
    const Value index = r ? r->get("Index") : Value();
    return index.isString() ? index.asString() : (index.isNil() ? std::string() : norva::toText(index));
}

} // namespace

mgrTower::mgrTower() : sort(Value(Table::list({Value("-star"), Value("-level"), Value("group")})))
{
}

std::shared_ptr<mgrTower>& gMgrTower()
{
    static std::shared_ptr<mgrTower> m;
    return m;
}

TowerItemPtr mgrTower::at(int position) const
{
    // 0 has to be refused before the subtraction, which would wrap it to a huge subscript.
    if (position < 1 || static_cast<std::size_t>(position) > towerList.size())
        return nullptr;
    return towerList[static_cast<std::size_t>(position) - 1];
}

void mgrTower::renumber()
{
    for (std::size_t i = 0; i < towerList.size(); ++i)
        towerList[i]->id = static_cast<int>(i) + 1;
}

void mgrTower::receiveTowers(const Value& records)
{
    const TablePtr& list = records.asTable();
    if (!list) {
        Log::w("mgrTower:receiveTowers: the hero list is not a list; the roster is kept");
        return;
    }
    // Entries are rebuilt from the records, so battle and material marks are not carried over, and
    // the stored sort is not applied here.
    towerList.clear();
    for (const Value& rec : list->listPart()) {
        if (!rec.isTable()) {
            Log::w("mgrTower:receiveTowers: a hero record that is not a table is skipped");
            continue;
        }
        towerList.push_back(TowerItem::create(rec));
    }
    renumber();
    updateListFlag = true;
}

void mgrTower::updateTower(const Value& record)
{
    if (!record.isTable()) {
        Log::w("mgrTower:updateTower: the hero record is not a table");
        return;
    }
    const std::string index = indexOf(record);
    const Value dbId = record.asTable()->get("DBId");
    auto it = std::find_if(towerList.begin(), towerList.end(), [&](const TowerItemPtr& t) { return t->Index == index; });
    if (it != towerList.end()) {
        if (isRemoved(dbId)) {
            towerList.erase(it);
        } else {
            // The record makes a new object, so the old entry's three flags are copied before it
            // takes the slot. A TowerItemPtr fetched earlier still points at the old entry.
            TowerItemPtr fresh = TowerItem::create(record);
            fresh->battle = (*it)->battle;
            fresh->material = (*it)->material;
            fresh->baseLoc = (*it)->baseLoc;
            *it = fresh;
        }
    } else if (!isRemoved(dbId)) {
        towerList.push_back(TowerItem::create(record));
    }
    renumber();
    updateListFlag = true;
}

void mgrTower::sortTowerList(const Value& keys, bool reset)
{
    sort = keys;
    if (reset)
        group = 0;
    updateList(reset);
}

void mgrTower::updataListFromGroup(double groupFilter)
{
    group = groupFilter;
    updateList(false);
}

// Splits the roster into heroes of the current group and the rest, sorts both by the same keys and
// joins them, so no hero is filtered out. With group 2 and entries of groups 1, 2, 3, 2, both
// heroes of group 2 come first, then 1 and 3 in key order.
void mgrTower::updateList(bool reset)
{
    const auto keys = resolveSortKeys<TowerItemPtr>(parseSortKeys(sort), TowerItem::sortField);
    std::vector<TowerItemPtr> first, rest;
    for (const TowerItemPtr& t : towerList)
        (t->group.isNumber() && t->group.asNumber() == group ? first : rest).push_back(t);
    std::vector<TowerItemPtr> sorted = sortBySortKeys(first, keys);
    std::vector<TowerItemPtr> sortedRest = sortBySortKeys(rest, keys);
    sorted.insert(sorted.end(), sortedRest.begin(), sortedRest.end());
    towerList = std::move(sorted);
    renumber();
    if (reset)
        for (const TowerItemPtr& t : towerList)
            t->battle = t->material = false;
    updateListFlag = true;
}

std::optional<TowerRef> mgrTower::getTowerByIndex(const std::string& index) const
{
    for (std::size_t i = 0; i < towerList.size(); ++i)
        if (towerList[i]->Index == index)
            return TowerRef{static_cast<int>(i) + 1, towerList[i]};
    return std::nullopt;
}

std::optional<TowerRef> mgrTower::getTowerByDBId(const Value& dbId) const
{
    for (std::size_t i = 0; i < towerList.size(); ++i)
        if (towerList[i]->DBId == dbId)
            return TowerRef{static_cast<int>(i) + 1, towerList[i]};
    return std::nullopt;
}

std::optional<TowerRef> mgrTower::randTower() const
{
    for (std::size_t i = 0; i < towerList.size(); ++i)
        if (!towerList[i]->battle)
            return TowerRef{static_cast<int>(i) + 1, towerList[i]};
    return std::nullopt;
}

// Leaves the hero itself out by pointer, so it has to be the roster's own entry: an equal copy
// would find its original as material. A hero with a nil group has none.
bool mgrTower::hasMaterial(const TowerItemPtr& hero) const
{
    if (!hero)
        return false;
    for (const TowerItemPtr& t : towerList)
        if (t != hero && !hero->group.isNil() && t->group == hero->group)
            return true;
    return false;
}

std::optional<TowerRef> mgrTower::getMaterial(int upgradeType, const Value& materialGroup) const
{
    const Value maxStar = constValue("auto_MATERIAL_STAR");
    const Value maxLevel = constValue("auto_MATERIAL_LEVEL");
    if (!maxStar.isNumber() || !maxLevel.isNumber()) {
        Log::w("mgrTower:getMaterial: the constant tables define no auto_MATERIAL_STAR or auto_MATERIAL_LEVEL");
        return std::nullopt;
    }
    // Testing before the decrement lets the unsigned index reach 0 and stop: three entries are
    // tried as positions 3, 2, 1, and an empty roster not at all.
    for (std::size_t i = towerList.size(); i-- > 0;) {
        const TowerItemPtr& t = towerList[i];
        if (t->battle || !t->star.isNumber() || !t->level.isNumber())
            continue;
        if (t->star.asNumber() > maxStar.asNumber() || t->level.asNumber() > maxLevel.asNumber())
            continue;
        if (upgradeType == UPGRADE_TYPE_SKILL && t->group != materialGroup)
            continue;
        return TowerRef{static_cast<int>(i) + 1, t};
    }
    return std::nullopt;
}

// Collects the marked entries without taking them out of the roster.
std::vector<TowerItemPtr> mgrTower::removeMaterial() const
{
    std::vector<TowerItemPtr> out;
    for (const TowerItemPtr& t : towerList)
        if (t->material)
            out.push_back(t);
    return out;
}

// Records the first single refresh since the last post; a second one, even for the same position,
// becomes a whole-list refresh. Marking 3 and then 5 keeps selectId at 3 but sets updateListFlag,
// so one list message covers both.
void mgrTower::markOne(int position)
{
    if (updateTowerFlag) {
        updateListFlag = true;
        return;
    }
    selectId = position;
    updateTowerFlag = true;
}

void mgrTower::updateTowerById(int position)
{
    markOne(position);
}

void mgrTower::updateTowerByIndex(const std::string& index)
{
    auto ref = getTowerByIndex(index);
    // An unknown index marks position 0, which procRenderMsg posts with a nil entry.
    markOne(ref ? ref->position : 0);
}

void mgrTower::resetTowerByIndex(const std::string& index)
{
    auto ref = getTowerByIndex(index);
    if (ref)
        ref->entry->battle = ref->entry->material = false;
    markOne(ref ? ref->position : 0);
}

void mgrTower::resetTowerById(int position)
{
    if (TowerItemPtr t = at(position))
        t->battle = t->material = false;
    markOne(position);
}

void mgrTower::procRenderMsg()
{
    if (updateListFlag) {
        updateListFlag = false;
        // The list refresh covers a pending single one. Methods here that reorder or shrink the
        // roster set updateListFlag, so a selectId whose hero may have moved is not posted.
        updateTowerFlag = false;
        norva::MsgManager::get().postMsg(MSG_UPDATE_LIST);
    }
    if (updateTowerFlag) {
        updateTowerFlag = false;
        const int position = selectId.value_or(0);
        Value entry;
        if (TowerItemPtr t = at(position))
            entry = Value(t);
        norva::MsgManager::get().postMsg(MSG_UPDATE_TOWER, Value(position), entry);
    }
}

} // namespace velkin
