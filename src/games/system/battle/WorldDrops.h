#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velkin {

class Enemy;
class Item;

// What was picked up in this run.
struct GameReward {
    double G = 0, D = 0, E = 0;
    std::vector<norva::Value> B; // hero records in pick-up order
    double bianbian = 0;
};

// The world's part for the drops of dead enemies and the tally of what was picked up. It knows
// of the world only the maker of items it is given (the world's one way in), so it can be
// checked on its own.
class WorldDrops {
public:
    // An item of that id at the point, of the type and amount; nothing when it cannot be made.
    using ItemMaker = std::function<std::shared_ptr<Item>(long long itemId, double x, double y, double z,
                                                          const std::string& itemType, double amount)>;
    explicit WorldDrops(ItemMaker addItem);

    // An empty tally with the endless mode's starting beans.
    void resetTally();
    // From the mission start reply's DropList record ({List, BossList} of {EnemyGroupId,
    // EnemyIndex, Datas}): group id → enemy index → drop map, List first, a later entry replacing
    // an earlier one. Entries naming a group not among the known ones, letters other than G, D,
    // E and B and amounts that are not numbers are logged and left out.
    void rebuild(const norva::Value& dropList, const std::set<long long>& known);
    // A dead enemy's drops: the endless mode's beans by chance, else its entry of the table,
    // taken out first so that it falls once.
    void drop(Enemy& enemy, bool endless);
    // A picked item's amount (a hero record for "B") added to the tally.
    void addToTally(const std::string& itemType, const norva::Value& value);

    GameReward& tally() { return m_tally; }
    const GameReward& tally() const { return m_tally; }
    // Enemy group id → enemy index → that enemy's drop map.
    const std::map<long long, std::map<long long, norva::Value>>& pending() const { return m_pending; }

private:
    std::shared_ptr<Item> addDrop(Enemy& enemy, const std::string& itemType, double amount);
    void dropLevelLoot(Enemy& enemy);
    void dropAmounts(const std::string& letter, const norva::TablePtr& amounts, Enemy& enemy);

    ItemMaker m_addItem;
    std::map<long long, std::map<long long, norva::Value>> m_pending;
    GameReward m_tally;
};

} // namespace velkin
