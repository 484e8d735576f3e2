/*
 * Checks how heroes standing together complete combinations and how a completed one hands its
 * buffs to its towers. Each test first installs a combination table and builds a new TowerGroup,
 * then adds and removes members and reads the completed ids back. The order of adding matters,
 * because completing one combination empties what the unfinished ones have gathered. Removing a
 * member replays those left in their order, so the outcome can change for heroes that were not
 * touched. The last test uses real units, so that the buffs have something to attach to.
 */
#include "BattleFixture.h"
#include "games/system/battle/Buff.h"
#include "games/system/battle/TowerGroup.h"
#include "norva/core/Json.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

// Ids are doubles because table keys are numbers; the group hands them back as integers, hence the
// casts in the tests.
constexpr double X = 3600001, Y = 3600002, Z = 3600003;
constexpr double BUFF_A = 3700001, BUFF_B = 3700002;

// Hub hero records: a table with its hero group.
Value hero(double group, double index)
{
    // Each call makes a new table, so two heroes with equal fields are still different members.
    // Removal relies on that identity.
    return Value(Table::record({{"group", group}, {"Index", index}}));
}

class TowerGroupTest : public battle_test::BattleFixture {
protected:
    void combinations(const std::string& json)
    {
        // Rows keyed by number, as the table reader keys them.
        auto rows = Table::make();
        norva::parseJson(json)->asTable()->forEach(
            [&](const Value& id, const Value& row) { rows->set(Value(std::stod(id.asString())), row); });
        // The table is replaced before the group is built, and a new group each time means that no
        // member carries over from an earlier table.
        gfInitOneDataTable(DATA_KEY_TOWER_GROUP, Value(rows));
        group = std::make_shared<TowerGroup>();
    }
    std::vector<double> complete() const
    {
        std::vector<double> out;
        // Ids come out in ascending order, not in order of completion: the order "cdab" completes
        // Y first and still reads X, Y.
        for (const auto& [id, slots] : group->getCurSkills())
            out.push_back(static_cast<double>(id));
        return out;
    }
    std::shared_ptr<TowerGroup> group;
};

TEST_F(TowerGroupTest, ACompletionEmptiesTheSlotsTheUnfinishedCombinationsGathered)
{
    // X = {a, b} (groups 1, 2), Y = {c, d} (groups 3, 4); Z = {a, c} overlaps both.
    combinations(R"({"3600001": {"group": [1, 2], "star3": [1, 3700001]},
                     "3600002": {"group": [3, 4], "star3": [1, 3700002]}})");
    struct Case {
        const char* order;
        std::vector<double> complete;
    };
    // For "acbd", a waits for X and c for Y; b completes X and empties Y's slot, so d alone cannot
    // complete Y. For "abcd", X is already complete when c arrives, so c and d complete Y
    // undisturbed. Repeats such as "abab" do not complete X a second time.
    const Case cases[] = {
        {"acbd", {X}},
        {"abcd", {X, Y}},
        {"cdab", {X, Y}},
        {"abab", {X}},
        {"aacb", {X}},
        {"dcd", {Y}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // The cases share one group, so leftovers from the previous order would distort the next.
        group->clearTower();
        double index = 0;
        for (const char* p = c.order; *p; ++p)
            group->addTower(hero(*p - 'a' + 1, ++index));
        EXPECT_EQ(complete(), c.complete);
    }
}

TEST_F(TowerGroupTest, RemovingRecomputesFromTheMembersLeftInTheirOrder)
{
    combinations(R"({"3600001": {"group": [1, 2], "star3": [1, 3700001]},
                     "3600003": {"group": [1, 3], "star3": [1, 3700002]}})");
    // The two heroes of group 1 tell apart which of them fills a slot. When a1 and b complete X,
    // the slot a1 held for Z is emptied, so Z has to be gathered anew from a2 and c.
    const Value a1 = hero(1, 1), b = hero(2, 2), a2 = hero(1, 3), c = hero(3, 4);
    for (const Value& m : {a1, b, a2, c})
        group->addTower(m);
    // a1 and b complete X; a2 and c then complete Z.
    EXPECT_EQ(complete(), (std::vector<double>{X, Z}));
    // A completed combination maps each hero group to the member that filled it.
    EXPECT_EQ(group->getCurSkills().at(static_cast<long long>(X)).at(1), a1);
    group->removeTower(a1);
    // b and a2 complete X at a2, which empties Z's slots: c alone does not complete it.
    EXPECT_EQ(complete(), std::vector<double>{X});
    EXPECT_EQ(group->getCurSkills().at(static_cast<long long>(X)).at(1), a2) << "the second hero of the group";
    // This record has the same hero group as c but is another table, so nothing is removed and
    // three members stay.
    group->removeTower(hero(3, 4));
    EXPECT_EQ(group->addOrderList().size(), 3u) << "another record of the same group is not the member";
    group->removeTower(c);
    EXPECT_EQ(group->addOrderList().size(), 2u);
    group->clearTower();
    EXPECT_TRUE(group->getCurSkills().empty());
    EXPECT_TRUE(group->addOrderList().empty());

    // These ids come from the combination table by hero group, so they are available with no
    // members present. A group that is part of no combination gives an empty result.
    ASSERT_TRUE(group->getOwnedSkills(1));
    EXPECT_EQ(*group->getOwnedSkills(1), (std::vector<long long>{3600001, 3600003}));
    EXPECT_FALSE(group->getOwnedSkills(9));
    group->addTower(Value(Table::record({{"Index", 5}})));
    EXPECT_TRUE(group->addOrderList().empty());
    EXPECT_TRUE(log.contains("without a hero group"));
}

TEST_F(TowerGroupTest, EachTowerOfAThreeGroupCombinationGetsEveryBuffOfItsList)
{
    // The star3 list names two buffs, and each of the three towers must receive both.
    combinations(R"({"3600003": {"group": [5, 6, 7], "star3": [1, 3700001, 1, 3700002]}})");
    auto rows = Table::make();
    // The buff group is the id less 3700000, so 1 and 2. They have to differ, because a fighter
    // keeps one buff per group and would otherwise turn one of the two away.
    for (double id : {BUFF_A, BUFF_B})
        rows->set(Value(id), Value(Table::record({{"group", id - 3700000},
                                                  {"activeTime", 100},
                                                  {"vModify", 1},
                                                  {"atkModify", 1.1},
                                                  {"atkRangeModify", 1},
                                                  {"shotIntervalModify", 1}})));
    gfInitOneDataTable(DATA_KEY_BUFF, Value(rows));
    std::vector<std::shared_ptr<battle_test::TestUnit>> towers;
    // Groups 5 to 7 complete the combination; group 8 belongs to none and shows that a bystander
    // gets nothing.
    for (double g : {5, 6, 7, 8}) {
        auto u = std::dynamic_pointer_cast<battle_test::TestUnit>(world->addPhysicsObject(TYPE_ENEMY, 1));
        ASSERT_TRUE(u);
        // The hero group is loaded into the unit before it joins as a member. The member here is
        // the unit itself rather than a plain record, which lets the group attach buffs to it.
        u->load(world->layers(), world.get(), Value(Table::record({{"group", g}})));
        towers.push_back(u);
        group->addTower(Value(std::static_pointer_cast<plat::Object>(u)));
    }
    EXPECT_EQ(complete(), std::vector<double>{Z});
    // Adding the towers completes the combination, but it is this call that creates the buffs.
    // Each buff has the tower that carries it as its parent.
    group->processCurSkills(world.get());
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(towers[i]->buffs().size(), 2u) << "tower " << i;
        for (const auto& [buffGroup, buff] : towers[i]->buffs())
            EXPECT_EQ(std::dynamic_pointer_cast<PhysicsObject>(buff)->parent(), towers[i]);
    }
    EXPECT_TRUE(towers[3]->buffs().empty()) << "a hero of no complete combination";
    // Without a world no buffs can be made; the call logs this and returns.
    group->processCurSkills(nullptr);
    EXPECT_TRUE(log.contains("the world is required"));
}

} // namespace
