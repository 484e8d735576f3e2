/*
 * Turns the mission's drop list into a table of what each enemy leaves, lets an enemy's entry fall
 * as items when it dies, and counts what is picked up. rebuild checks the data once, so the
 * dropping code reads amounts and hero records without checking again. A death goes through drop,
 * which either rolls for beans or takes the enemy's entry out of m_pending and hands its lists to
 * dropAmounts. Making an item leaves m_tally alone; the tally grows when addToTally is called.
 */
#include "games/system/battle/WorldDrops.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/Enemy.h"
#include "games/system/battle/Item.h"
#include "norva/core/Table.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

#include <algorithm>
#include <cmath>

namespace velkin {

namespace {

// Both the letters a drop list may use and the order in which an enemy's drops fall. Beans are not
// among them, so they cannot come from a drop list.
constexpr const char* DROP_LETTERS[] = {ITEM_TYPE_GOLD, ITEM_TYPE_DIAMOND, ITEM_TYPE_ENERGY, ITEM_TYPE_VELKIN};

// A letter that matches none of the first three gets the hero item's id, so callers must rule out
// other types first.
long long itemIdOf(const std::string& letter)
{
    if (letter == ITEM_TYPE_GOLD)
        return ID_ITEM_GOLD;
    if (letter == ITEM_TYPE_DIAMOND)
        return ID_ITEM_DIAMOND;
    if (letter == ITEM_TYPE_ENERGY)
        return ID_ITEM_ENERGY;
    return ID_ITEM_VELKIN;
}

} // namespace

// The maker must be callable: addDrop calls it without a test.
WorldDrops::WorldDrops(ItemMaker addItem) : m_addItem(std::move(addItem))
{
}

void WorldDrops::resetTally()
{
    m_tally = GameReward{};
    m_tally.bianbian = FireModeData.BIANBIAN_DEFAULT_COUNT;
}

void WorldDrops::rebuild(const norva::Value& dropList, const std::set<long long>& known)
{
    // Cleared before the list is checked, so a bad list leaves an empty table and not the previous
    // mission's drops.
    m_pending.clear();
    const norva::TablePtr& lists = dropList.asTable();
    if (!lists) {
        norva::Log::e("rebuildPendingLoots: the DropList is not a record; nothing drops:", dropList);
        return;
    }
    for (const char* part : {"List", "BossList"}) {
        const norva::Value& v = lists->get(part);
        if (v.isNil())
            continue;
        const norva::TablePtr& entries = v.asTable();
        if (!entries) {
            norva::Log::e("rebuildPendingLoots:", part, "is not a list:", v);
            continue;
        }
        for (const norva::Value& entry : entries->listPart()) {
            const norva::TablePtr& e = entry.asTable();
            const auto group = e ? e->get("EnemyGroupId").optInteger() : std::nullopt;
            const auto index = e ? e->get("EnemyIndex").optInteger() : std::nullopt;
            const norva::TablePtr& datas = e ? e->table("Datas") : nullptr;
            if (!group || !index || !datas) {
                norva::Log::e("rebuildPendingLoots: an entry without EnemyGroupId, EnemyIndex or Datas:", entry);
                continue;
            }
            // The enemy index is not checked against the group; an entry whose index no enemy
            // carries just stays in the table.
            if (!known.count(*group)) {
                norva::Log::e("rebuildPendingLoots: the DropList names group", static_cast<double>(*group),
                              "which the mission lacks; skipped");
                continue;
            }
            auto drops = norva::Table::make();
            datas->forEach([&](const norva::Value& letter, const norva::Value& list) {
                const bool knownLetter =
                    letter.isString() && std::any_of(std::begin(DROP_LETTERS), std::end(DROP_LETTERS),
                                                     [&](const char* l) { return letter.asString() == l; });
                if (!knownLetter) {
                    norva::Log::e("rebuildPendingLoots: unknown drop letter", letter, "of group",
                                  static_cast<double>(*group), "enemy", static_cast<double>(*index), "; skipped");
                    return;
                }
                const norva::TablePtr& items = list.asTable();
                if (!items) {
                    norva::Log::e("rebuildPendingLoots: the", letter, "drops are not a list:", list);
                    return;
                }
                const bool hero = letter.asString() == ITEM_TYPE_VELKIN;
                auto kept = norva::Table::make();
                for (const norva::Value& item : items->listPart()) {
                    // The finite test matters later: an infinite amount would keep the boss's
                    // diamond loop in dropAmounts from ending.
                    const bool good = hero ? item.isTable() : item.isNumber() && std::isfinite(item.asNumber());
                    if (!good) {
                        norva::Log::e("rebuildPendingLoots: a", letter,
                                      hero ? "drop that is not a hero record:" : "amount that is not a number:", item);
                        continue;
                    }
                    kept->push(item);
                }
                drops->set(letter, norva::Value(kept));
            });
            // The whole drop map is replaced, not merged: if List gives an enemy gold and BossList
            // gives the same enemy diamonds, only the diamonds remain.
            m_pending[*group][*index] = norva::Value(drops);
        }
    }
}

std::shared_ptr<Item> WorldDrops::addDrop(Enemy& enemy, const std::string& itemType, double amount)
{
    // Beans are picked out here because itemIdOf would take them for a hero.
    const long long itemId = itemType == ITEM_TYPE_BIANBIAN ? ID_ITEM_BIANBIAN : itemIdOf(itemType);
    auto item = m_addItem(itemId, enemy.x(), enemy.y(), enemy.z(), itemType, amount);
    // The observer hears only of items that were really made.
    if (item)
        if (BattleObserver* o = battleObserver())
            o->drop(enemy, itemType, amount);
    return item;
}

void WorldDrops::drop(Enemy& enemy, bool endless)
{
    if (endless) {
        // The roll must reach DROP_RATE itself, so a higher rate makes beans rarer.
        if (gfGetRandom(1, FireModeData.DROP_RATE) >= FireModeData.DROP_RATE)
            addDrop(enemy, ITEM_TYPE_BIANBIAN, FireModeData.DROP_AMOUNT);
        return;
    }
    dropLevelLoot(enemy);
}

// Finds the entry by the enemy's group and its createIndex, which has to match the list's
// EnemyIndex. An enemy without an entry drops nothing, and nothing is logged.
void WorldDrops::dropLevelLoot(Enemy& enemy)
{
    auto group = m_pending.find(enemy.enemyGroupID);
    if (group == m_pending.end())
        return;
    auto entry = group->second.find(enemy.createIndex);
    if (entry == group->second.end())
        return;
    // Taken out first: an enemy's drops fall once, whatever its death calls.
    const norva::Value drops = std::move(entry->second);
    // The local value keeps the drop map alive while items are made, as m_pending no longer holds
    // it.
    group->second.erase(entry);
    const norva::TablePtr& map = drops.asTable();
    if (!map)
        return;
    for (const char* letter : DROP_LETTERS)
        if (const norva::TablePtr& list = map->table(letter))
            dropAmounts(letter, list, enemy);
}

void WorldDrops::dropAmounts(const std::string& letter, const norva::TablePtr& amounts, Enemy& enemy)
{
    for (const norva::Value& v : amounts->listPart()) {
        if (letter == ITEM_TYPE_VELKIN) {
            // A hero item counts as 1 and carries its record in data, which is the value
            // addToTally expects for this type.
            if (auto item = addDrop(enemy, letter, 1))
                item->data = v;
            continue;
        }
        const double amount = v.asNumber();
        if (enemy.isBoss && letter == ITEM_TYPE_DIAMOND) {
            // A boss's diamonds fall one by one and a fraction is lost: 3.7 makes three items.
            for (double n = 0; n < std::floor(amount); ++n)
                addDrop(enemy, letter, 1);
            continue;
        }
        if (enemy.isBoss && letter == ITEM_TYPE_GOLD) {
            // Boss gold is split into k equal piles and a last one with the rest, so the sum stays
            // exact. With a roll of 9, k is 8, and 100 gold gives eight piles of 11 and one of 12.
            const long long k = gfGetRandom(8, 10) - 1;
            // A whole amount above k is at least k + 1, so each pile holds 1 or more. Smaller
            // amounts, such as 8 with k at 8, fall as one item below.
            if (static_cast<double>(k) < amount) {
                const double pile = std::floor(amount / static_cast<double>(k + 1));
                for (long long n = 0; n < k; ++n)
                    addDrop(enemy, letter, pile);
                addDrop(enemy, letter, amount - static_cast<double>(k) * pile);
                continue;
            }
        }
        addDrop(enemy, letter, amount);
    }
}

void WorldDrops::addToTally(const std::string& itemType, const norva::Value& value)
{
    // Handled before the number is read, because a hero's value is a record.
    if (itemType == ITEM_TYPE_VELKIN) {
        m_tally.B.push_back(value);
        return;
    }
    const double amount = value.asNumber();
    if (itemType == ITEM_TYPE_GOLD)
        m_tally.G += amount;
    else if (itemType == ITEM_TYPE_DIAMOND)
        m_tally.D += amount;
    else if (itemType == ITEM_TYPE_ENERGY)
        m_tally.E += amount;
    else if (itemType == ITEM_TYPE_BIANBIAN)
        m_tally.bianbian += amount;
    else
        norva::Log::w("addReward: an item type the tally does not keep:", itemType);
}

} // namespace velkin
