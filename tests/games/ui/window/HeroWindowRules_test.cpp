/*
 * Checks the decisions behind the hero windows: roster padding, card gestures, handing a card
 * over, upgrade checks and cost, the picker's offer and the combination row. Heroes come from one
 * helper with fixed experience values, so costs can be worked out by hand. Rates are named global
 * constants, and the combination test also replaces a global object, so tests that change these
 * put the old values back. The rules take plain records and numbers, with no window involved.
 */
#include "games/ui/window/HeroWindowRules.h"

#include "games/globals/_GVar.h"
#include "games/system/battle/TowerGroup.h"
#include "norva/core/Table.h"
#include "norva/globals/NamedValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkin::heroWindows;
using velkin::TowerItem;
using velkin::TowerItemPtr;
using norva::Value;

namespace {

// A nextId of 0 makes a hero that has reached its last level, and it sets both the hero's and the
// skill's next id. The carried experience is 60 for a level upgrade and 25 for a skill upgrade.
TowerItemPtr hero(double level, double star, double group = 1, double nextId = 1)
{
    auto h = std::make_shared<TowerItem>();
    h->DBId = Value(1011001);
    h->viewID = Value(510011);
    h->level = Value(level);
    h->star = Value(star);
    h->group = Value(group);
    h->nextID = Value(nextId);
    h->skill_nextID = Value(nextId);
    h->skill_level = Value(1);
    h->carryExp = Value(60);
    h->skill_carryExp = Value(25);
    return h;
}

// The constants a test sets come back at its end.
class ConstScope {
public:
    void set(const std::string& name, Value v)
    {
        // The old value has to be read before the new one is written.
        m_saved.emplace_back(name, norva::NamedValues::get(name));
        norva::NamedValues::set(name, std::move(v));
    }
    ~ConstScope()
    {
        // Restored newest first. If a test sets a name twice, say to 125 and then to nil, the 125
        // comes back first and the value from before the test last.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            norva::NamedValues::set(it->first, it->second);
    }

private:
    std::vector<std::pair<std::string, Value>> m_saved;
};

} // namespace

TEST(HeroWindowRules, TheRosterListIsPaddedToSixWithEmptyRecords)
{
    // Below, at and above the minimum: 0, 3 and 6 heroes all give six records, and 8 give eight,
    // with nothing cut off.
    for (int n : {0, 3, 6, 8}) {
        SCOPED_TRACE(n);
        std::vector<TowerItemPtr> roster;
        for (int i = 0; i < n; ++i)
            roster.push_back(hero(1, 1));
        const auto records = rosterRecords(roster);
        ASSERT_EQ(records.size(), static_cast<std::size_t>(std::max(n, 6)));
        for (int i = 0; i < static_cast<int>(records.size()); ++i) {
            EXPECT_EQ(isEmptyRecord(records[static_cast<std::size_t>(i)]), i >= n) << i;
            if (i < n) {
                // Compares pointers, so the list must hold the same hero objects and not copies of
                // them.
                EXPECT_EQ(records[static_cast<std::size_t>(i)], roster[static_cast<std::size_t>(i)]) << "the roster's own";
            }
        }
    }
}

TEST(HeroWindowRules, GesturesAndHandOverFollowThePlacementAndTheLine)
{
    auto unplaced = hero(1, 1);
    auto placed = hero(1, 1);
    // A base location is what marks a hero as placed; its card then loses the drag gesture.
    placed->baseLoc = Value(3);
    auto empty = std::make_shared<TowerItem>();
    EXPECT_EQ(cardGestures(*unplaced), "touch tap drag release");
    EXPECT_EQ(cardGestures(*placed), "touch tap release");

    struct Case {
        const TowerItemPtr& record;
        int status;
        double y;
        bool handsOver;
    };
    // A hand-over needs a real, unplaced hero, the battle-ready status and a position above the
    // line. The line itself does not count: 515 stays and 514 hands over.
    const Case cases[] = {
        {unplaced, STATUS_BATTLE_READY, 560, false}, {unplaced, STATUS_BATTLE_READY, 515, false},
        {unplaced, STATUS_BATTLE_READY, 514, true},  {unplaced, STATUS_BATTLE_VIEW, 300, false},
        {unplaced, STATUS_TOWER_VIEW, 300, false},   {placed, STATUS_BATTLE_READY, 300, false},
        {empty, STATUS_BATTLE_READY, 300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status) + " y " + std::to_string(c.y));
        EXPECT_EQ(handsOver(*c.record, c.status, c.y), c.handsOver);
    }
}

TEST(HeroWindowRules, EachUpgradeKindChecksInOrderAndTheFirstFailingCheckDecides)
{
    ConstScope consts;
    consts.set("velkinUpgradeGold", Value(125));
    consts.set("skillUpgradeGold", Value(50));
    // The main hero is level 5 with star 2. The others differ from it in one respect each, so a
    // confirmation can be traced to the level, the star or the skill level alone.
    const auto main = hero(5, 2);
    const auto last = hero(5, 2, 1, 0);
    const auto weak = hero(3, 1);
    const auto higherLevel = hero(6, 1);
    const auto higherStar = hero(1, 3);
    auto higherSkill = hero(3, 1);
    higherSkill->skill_level = Value(2);
    using K = UpgradeCheck;
    struct Case {
        const char* what;
        int type;
        double gold;
        TowerItemPtr main;
        std::vector<TowerItemPtr> materials;
        K::Kind kind;
        int text;
    };
    // The order is main hero, gold, last level, material, stronger material. One level material
    // costs 60 * 125 / 100 = 75, so 74 gold fails and 75 passes. One skill material costs 25 * 50
    // / 100 = 12.5. Without materials the cost is 0, which is why a hero with no gold gets as far
    // as the later checks. A skill upgrade reports missing gold as a kind of its own.
    const Case cases[] = {
        {"no main hero", UPGRADE_TYPE_LEVEL, 0, nullptr, {weak}, K::Nothing, 0},
        {"gold short by a half", UPGRADE_TYPE_LEVEL, 74, main, {weak}, K::TipBox, 108},
        {"gold short before the last level", UPGRADE_TYPE_LEVEL, 0, last, {weak}, K::TipBox, 108},
        {"the last level", UPGRADE_TYPE_LEVEL, 1000, last, {weak}, K::TipBox, 106},
        {"the last level before no material", UPGRADE_TYPE_LEVEL, 0, last, {}, K::TipBox, 106},
        {"no material costs nothing", UPGRADE_TYPE_LEVEL, 0, main, {}, K::TipBox, 107},
        {"a higher level asks", UPGRADE_TYPE_LEVEL, 1000, main, {weak, higherLevel}, K::Confirm, 100},
        {"a higher star asks", UPGRADE_TYPE_LEVEL, 1000, main, {higherStar}, K::Confirm, 100},
        {"a higher skill level is no stronger hero", UPGRADE_TYPE_LEVEL, 1000, main, {higherSkill}, K::Send, 0},
        {"exactly enough gold sends", UPGRADE_TYPE_LEVEL, 75, main, {weak}, K::Send, 0},
        {"skill: gold short opens the shortage box", UPGRADE_TYPE_SKILL, 12, main, {weak}, K::NotEnoughGold, 108},
        {"skill: the last skill level", UPGRADE_TYPE_SKILL, 100, last, {weak}, K::TipBox, 106},
        {"skill: no material", UPGRADE_TYPE_SKILL, 100, main, {}, K::TipBox, 107},
        {"skill: a higher skill level asks", UPGRADE_TYPE_SKILL, 100, main, {higherSkill}, K::Confirm, 100},
        {"skill: sends", UPGRADE_TYPE_SKILL, 12.5, main, {weak}, K::Send, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const UpgradeCheck got = checkUpgrade(c.type, c.gold, c.main, c.materials);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.textId, c.text);
    }
}

// A rate is gold per 100 experience, and the result is not rounded: 10 at rate 125 is 12.5.
TEST(HeroWindowRules, TheCostIsShownAsComputedFromEachKindsRate)
{
    ConstScope consts;
    consts.set("velkinUpgradeGold", Value(125));
    consts.set("skillUpgradeGold", Value(50));
    EXPECT_DOUBLE_EQ(upgradeCost(60, UPGRADE_TYPE_LEVEL), 75);
    EXPECT_DOUBLE_EQ(upgradeCost(10, UPGRADE_TYPE_LEVEL), 12.5);
    EXPECT_DOUBLE_EQ(upgradeCost(25, UPGRADE_TYPE_SKILL), 12.5);
    EXPECT_DOUBLE_EQ(carriedExp(*hero(1, 1), UPGRADE_TYPE_LEVEL), 60);
    EXPECT_DOUBLE_EQ(carriedExp(*hero(1, 1), UPGRADE_TYPE_SKILL), 25);
    // Sets the same name a second time within this scope, so the restore depends on running in
    // reverse order.
    consts.set("velkinUpgradeGold", Value());
    EXPECT_DOUBLE_EQ(upgradeCost(60, UPGRADE_TYPE_LEVEL), 60) << "a missing rate is 100 per 100";
}

TEST(HeroWindowRules, ThePickerOffersByModeAndGroup)
{
    auto a = hero(1, 1, 1), b = hero(1, 1, 2), c = hero(1, 1, 1), zero = hero(1, 1, 0);
    // The battle mark stands for the chosen main hero, which the material mode leaves out. A hero
    // already marked as material, like c, is still offered.
    a->battle = true;
    c->material = true;
    const std::vector<TowerItemPtr> roster{a, b, c, zero};
    struct Case {
        const char* what;
        int mode;
        // No value means no group filter, while 0 is a group like the others and must not be taken
        // for "none".
        std::optional<double> group;
        std::vector<TowerItemPtr> offered;
    };
    const Case cases[] = {
        {"main: the whole roster", SELECT_VELKIN_TYPE_MAIN, std::nullopt, roster},
        {"main: the group is not a filter", SELECT_VELKIN_TYPE_MAIN, 2, roster},
        {"material: never the main hero", SELECT_VELKIN_TYPE_MATERIAL, std::nullopt, {b, c, zero}},
        {"material of group 1", SELECT_VELKIN_TYPE_MATERIAL, 1, {c}},
        {"material of group 0 filters too", SELECT_VELKIN_TYPE_MATERIAL, 0, {zero}},
        {"material of a group with none", SELECT_VELKIN_TYPE_MATERIAL, 9, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(pickerOffer(roster, k.mode, k.group), k.offered);
    }
}

// The panel's combination row: the title and one icon per combination of the hero's group, from
// one star on; a group in two combinations shows both, in ascending id.
TEST(HeroWindowRules, TheCombinationRowFollowsTheStarAndTheGroupsCombinations)
{
    using norva::Table;
    // Keeps the shared object alive while the test puts its own in place.
    const auto saved = velkin::gTowerGroup();
    auto rows = Table::make();
    // The higher id is inserted first, so the ascending result cannot simply come from insertion
    // order. Group 1 is in both combinations, group 2 only in 3600001.
    rows->set(Value(3600002.0), Value(Table::record({{"group", Value(Table::list({Value(1.0), Value(3.0)}))}})));
    rows->set(Value(3600001.0), Value(Table::record({{"group", Value(Table::list({Value(1.0), Value(2.0)}))}})));
    // If this fails, the test ends before the global object is replaced, so there is nothing to
    // put back.
    ASSERT_TRUE(velkin::gfInitOneDataTable(velkin::DATA_KEY_TOWER_GROUP, Value(rows)));
    // Created after the table is loaded, so that it can work from these two rows.
    velkin::gTowerGroup() = std::make_shared<velkin::TowerGroup>();

    struct Case {
        Value star, group;
        int titleText;
        std::vector<long long> ids;
    };
    // An empty row and a filled one differ in the title as well: text 40 without combinations, 16
    // with at least one. A missing star or group counts as having none.
    const Case cases[] = {
        {Value(0.0), Value(1.0), 40, {}},                   // below one star: none, whatever the group
        {Value(), Value(1.0), 40, {}},                      // no star
        {Value(1.0), Value(9.0), 40, {}},                   // a group in no combination
        {Value(1.0), Value(), 40, {}},                      // no group
        {Value(1.0), Value(2.0), 16, {3600001}},            // one
        {Value(3.0), Value(1.0), 16, {3600001, 3600002}},   // two, in order
    };
    int i = 0;
    for (const auto& c : cases) {
        const CombinationRow row = combinationRow(c.star, c.group);
        EXPECT_EQ(row.titleText, c.titleText) << "case " << i;
        EXPECT_EQ(row.ids, c.ids) << "case " << i;
        ++i;
    }
    // The checks in the loop are non-fatal, so a failing case still reaches this line.
    velkin::gTowerGroup() = saved;
}
