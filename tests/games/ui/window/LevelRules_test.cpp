// The level grid's and the mode choice's rules on small level lists and mission records: the run
// of open levels, the start page, a page's stars, the level text, the endless gate and the
// chapter states a tap on a locked level meets.

#include "games/globals/UserData.h"
#include "games/ui/window/LevelRules.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace velkin;
using namespace velkin::levelRules;
using norva::Table;
using norva::Value;

namespace {

// One record per entry: -1 locked, 0..3 open with that many stars.
norva::TablePtr levels(const std::vector<int>& stars)
{
    // List position decides the id, so entry 0 becomes 70001 and entry 12 would be 70013. The -1
    // is only this helper's mark for a locked level: the record gets unlock false and star 0, and
    // the code under test does not see a negative star.
    auto list = Table::make();
    for (std::size_t i = 0; i < stars.size(); ++i)
        list->push(Value(Table::record({{"id", Value(70001.0 + static_cast<double>(i))},
                                        {"unlock", Value(stars[i] >= 0)},
                                        {"star", Value(stars[i] >= 0 ? stars[i] : 0)}})));
    return list;
}

// Builds the input for levels(): the first `won` entries get `stars`, the rest stay -1, which is
// locked. run(8, 3, 70) gives eight threes and 62 locked levels. `won` must not exceed `total`, as
// the loop writes by index without a check.
std::vector<int> run(int won, int stars, int total)
{
    std::vector<int> out(static_cast<std::size_t>(total), -1);
    for (int i = 0; i < won; ++i)
        out[static_cast<std::size_t>(i)] = stars;
    return out;
}

// Mission records {Id, Star}: the first `count` missions from `first`, each with `star`.
void missions(long long first, int count, int star)
{
    auto list = Table::make();
    for (int i = 0; i < count; ++i)
        list->push(
            Value(Table::record({{"Id", Value(static_cast<double>(first + i))}, {"Star", Value(star)}})));
    // Records are kept by Id over several calls. The cases below rely on it: two calls of ten
    // missions with 2 stars count as 40, and writing the same Ids again replaces their stars.
    gfSetMissionData(Value(list));
}

} // namespace

TEST(LevelRules, TheLeadingRunTheStartRecordAndItsPage)
{
    struct Case {
        const char* what;
        std::vector<int> stars;
        int leading, start, page;
    };
    // `leading` is the last index of the unbroken open run and `start` the level offered for play.
    // With {2, 0, -1} the run ends at 2, and level 2 has no star, so both are 2; with {2, 1, -1}
    // level 2 is won as well, so start moves to 3. Pages hold ten levels: start 11 is on page 2,
    // start 70 on page 7.
    const Case cases[] = {
        {"an empty list", {}, 1, 1, 1},
        {"the first locked", {-1, -1}, 1, 1, 1},
        {"a new player: level 1 open, no star", {0, -1, -1}, 1, 1, 1},
        {"level 1 won: level 2 to play", {2, 0, -1}, 2, 2, 1},
        {"the run's last won: the next one", {2, 1, -1}, 2, 3, 1},
        {"nine open, the ninth not won", run(8, 3, 70), 8, 9, 1},
        {"chapter 1 won, chapter 2 not open: page 2", run(10, 3, 70), 10, 11, 2},
        {"a gap in the run ends it", {3, -1, 3, 3}, 1, 2, 1},
        {"all seventy won: the last stays", run(70, 3, 70), 70, 70, 7},
        {"sixty-nine won: 70 is not taken", run(69, 1, 70), 69, 69, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto list = levels(c.stars);
        EXPECT_EQ(leadingOpenIndex(list), c.leading);
        EXPECT_EQ(startIndex(list), c.start);
        EXPECT_EQ(pageOfIndex(startIndex(list)), c.page);
    }
    EXPECT_EQ(leadingOpenIndex(nullptr), 1);
    // A record without unlock counts as locked.
    auto odd = levels({3});
    // The three stars must not open the level by themselves: the run still ends at index 1.
    odd->push(Value(Table::record({{"id", Value(70002)}, {"star", Value(3)}})));
    EXPECT_EQ(leadingOpenIndex(odd), 1);
}

TEST(LevelRules, PageStarsSumTenLevelsAndIgnoreWhatIsMissing)
{
    // Page 1 adds 3 + 2 + 1 and seven locked zeros; page 2 has only records 11 and 12, so 3 + 3.
    // Both give 6, while the text's 30 stays fixed at ten levels of three stars.
    auto list = levels({3, 2, 1, -1, -1, -1, -1, -1, -1, -1, 3, 3});
    EXPECT_EQ(pageStars(list, 1), 6);
    EXPECT_EQ(pageStarText(pageStars(list, 1)), "6/30");
    EXPECT_EQ(pageStars(list, 2), 6) << "a page with two records";
    EXPECT_EQ(pageStars(list, 3), 0);
    EXPECT_EQ(pageStars(nullptr, 1), 0);
    EXPECT_EQ(pageStarText(0), "0/30");
}

TEST(LevelRules, TheLevelTextAndTheEndlessGate)
{
    // The second number is the place within the chapter, counted from 1: 70013 is 12 past 70001,
    // and 12 % 10 + 1 = 3. The last level, 69 past it, must give 10 and not 0.
    EXPECT_EQ(curLevelText(2, 70013), "2-3");
    EXPECT_EQ(curLevelText(1, 70001), "1-1");
    EXPECT_EQ(curLevelText(7, 70070), "7-10");
    struct Gate {
        int leading;
        bool forFree, enabled;
    };
    // Eight and nine lie on either side of the limit; the free flag opens the mode whatever the
    // run, even at 1.
    for (const Gate g : {Gate{8, false, false}, Gate{9, false, true}, Gate{8, true, true},
                         Gate{1, true, true}, Gate{70, false, true}}) {
        SCOPED_TRACE(std::to_string(g.leading) + (g.forFree ? " for free" : ""));
        EXPECT_EQ(fireModeEnabled(g.leading, g.forFree), g.enabled);
    }
}

TEST(LevelRules, ALockedTapByTheChapterState)
{
    struct Case {
        const char* what;
        // Kept as a function so that the records are written inside the loop, after the reset, and
        // not while the table is built.
        std::function<void()> records;
        long long tapped;
        LockedTap action;
    };
    // Chapter 2 needs 26 stars, chapter 3 51; chapter 1 has ten missions.
    const Case cases[] = {
        {"a level of chapter 1: nothing", [] { missions(70001, 1, 0); }, 70003, LockedTap::Nothing},
        {"the previous chapter's last level has no record", [] { missions(70001, 5, 3); }, 70011,
         LockedTap::Toast},
        {"the previous chapter's last level without a star", [] { missions(70001, 10, 0); }, 70015,
         LockedTap::Toast},
        {"chapter 2 won short of chapter 3's stars: the dialog",
         [] {
             // Twenty missions of 2 stars make 40, below the 51 that chapter 3 needs; with 3 stars
             // each, as in the next case, they make 60.
             missions(70001, 10, 2);
             missions(70011, 10, 2);
         },
         70021, LockedTap::UnlockDialog},
        {"the same with stars enough: it opens by stars",
         [] {
             missions(70001, 10, 3);
             missions(70011, 10, 3);
         },
         70025, LockedTap::Nothing},
        {"a locked level of an open chapter", [] { missions(70001, 12, 3); }, 70015, LockedTap::Toast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before records(): stars left from the case before would count towards this
        // one's total.
        gfInitLevelData();
        c.records();
        const auto r = lockedTap(c.tapped);
        EXPECT_EQ(r.action, c.action);
        // Integer division finds the chapter's first mission: 70015 is 14 past 70001, 14 / 10 = 1,
        // so 70011; 70025 gives 70021.
        EXPECT_EQ(r.firstMission, 70001 + 10 * ((c.tapped - 70001) / 10));
    }
    // The dialog's numbers for a total of 40 against chapter 3's 51: 51 needed, 11 missing, 15.
    gfInitLevelData();
    missions(70001, 10, 2);
    missions(70011, 10, 2);
    ASSERT_EQ(lockedTap(70021).action, LockedTap::UnlockDialog);
    const LevelUnlock rule = gfBigLevelUnlockEnabled(70021);
    EXPECT_EQ(rule.needStars, 51);
    EXPECT_EQ(rule.missingStars, 11);
    EXPECT_EQ(rule.price, 15);
    // With 60 stars the chapter opens by stars: nothing on a tap.
    missions(70001, 10, 3);
    // There is no reset before these two calls, so they also check that a better result replaces
    // the earlier one for the same mission.
    missions(70011, 10, 3);
    EXPECT_EQ(lockedTap(70021).action, LockedTap::Nothing);
}
