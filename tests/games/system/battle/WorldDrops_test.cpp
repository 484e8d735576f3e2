/*
 * Feeds WorldDrops a drop list and a maker that only records what it is asked for, then checks
 * which drops fall, in which order, and how the tally keeps them.
 */
#include "games/system/battle/WorldDrops.h"

#include "games/globals/GameConst.h"
#include "games/system/battle/Enemy.h"
#include "games/system/battle/Item.h"
#include "norva/core/Json.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Value;

namespace {

Value json(const std::string& text)
{
    auto v = norva::parseJson(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

} // namespace

// The part on its own: no world, only the maker it is given.
TEST(WorldDrops, DropsFallThroughTheGivenMakerOnceAndOnlyForTheKnownGroups)
{
    testing_support::LogCapture log;
    std::vector<std::pair<std::string, double>> made;
    WorldDrops drops([&](long long, double, double, double, const std::string& type, double amount) {
        made.emplace_back(type, amount);
        // No item comes back, so the drops must get by with a maker that yields null.
        return std::shared_ptr<Item>();
    });
    drops.rebuild(json(R"({"List": [{"EnemyGroupId": 801, "EnemyIndex": 0, "Datas": {"D": [2], "G": [5]}},
                                   {"EnemyGroupId": 999, "EnemyIndex": 0, "Datas": {"G": [7]}}]})"),
                  {801});
    EXPECT_EQ(drops.pending().count(999), 0u) << "a group the mission lacks";
    EXPECT_TRUE(log.contains("which the mission lacks"));

    auto enemy = std::make_shared<Enemy>();
    // Only the group is set; the enemy's initial index is what matches EnemyIndex 0.
    enemy->enemyGroupID = 801;
    drops.drop(*enemy, false);
    drops.drop(*enemy, false);
    // The list names D before G, yet gold comes first, and the second drop call adds nothing to
    // the two records.
    const std::vector<std::pair<std::string, double>> want{{ITEM_TYPE_GOLD, 5}, {ITEM_TYPE_DIAMOND, 2}};
    EXPECT_EQ(made, want) << "in letter order, once";

    drops.resetTally();
    drops.addToTally(ITEM_TYPE_GOLD, Value(5));
    // For this type the value is appended to a list, not summed, so one pick-up gives size 1.
    drops.addToTally(ITEM_TYPE_VELKIN, Value("hero"));
    EXPECT_EQ(drops.tally().G, 5);
    EXPECT_EQ(drops.tally().B.size(), 1u);
}
