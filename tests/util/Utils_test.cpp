/*
 * Pins down the exact results of the utility helpers: random draws, day numbers, time texts, field
 * sorting, geometry, callbacks, table printing and the two containers. The random seed and the
 * calendar clock are shared state, so tests that need a known value set it first. Lists of records
 * are compared by reducing them to their name fields, which turns an order into plain strings. The
 * last test holds the field sort against the general quicksort it must agree with.
 */
#include "util/LinkedList.h"
#include "util/List.h"
#include "util/Utils.h"

#include "norva/core/Table.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace velkin;
using norva::Table;
using norva::TablePtr;
using norva::Value;
using testing_support::LogCapture;

TEST(Random, AFixedSeedRepeatsItsSequenceAndDrawsBothBounds)
{
    plat::random::seed(42);
    std::vector<long long> first;
    for (int i = 0; i < 200; ++i)
        first.push_back(gfGetRandom(1, 4));
    // Seeding again restarts the sequence, so the same 200 draws must come back in the same order.
    plat::random::seed(42);
    std::vector<long long> again;
    for (int i = 0; i < 200; ++i)
        again.push_back(gfGetRandom(1, 4));
    EXPECT_EQ(first, again);
    // With 200 draws over four values a missing one is practically impossible, so the set shows
    // that 1 and 4 can both be drawn and nothing beyond them.
    std::set<long long> seen(first.begin(), first.end());
    EXPECT_EQ(seen, (std::set<long long>{1, 2, 3, 4}));
    EXPECT_EQ(gfGetRandom(7, 7), 7);
}

TEST(Random, ReversedBoundsAreSwappedWithAWarning)
{
    LogCapture log;
    plat::random::seed(5);
    std::set<long long> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(gfGetRandom(3, 1));
    EXPECT_EQ(seen, (std::set<long long>{1, 2, 3}));
    EXPECT_TRUE(log.contains("gfGetRandom"));
    // The extremes of the range do not overflow.
    long long big = gfGetRandom(std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max());
    (void)big;
    // The array holds 1 to 6 in random order, so it is sorted before the comparison; a repeated or
    // missing number would show.
    auto perm = gfGetRandomArray(6);
    std::sort(perm.begin(), perm.end());
    EXPECT_EQ(perm, (std::vector<long long>{1, 2, 3, 4, 5, 6}));
}

TEST(Dates, DayNumbersCountUtcPlusEightDaysWithFloor)
{
    struct Case {
        std::int64_t time;
        std::int64_t day;
    };
    // The day is floor((time + 28800) / 86400). 57600 + 28800 is 86400, the first second of day 1,
    // and -28801 leaves -1 second, which must round down to day -1 and not toward zero.
    const Case cases[] = {{0, 0}, {57599, 0}, {57600, 1}, {-1, 0}, {-28800, 0}, {-28801, -1}, {-28800 - 86400, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(gfGetDate(c.time), c.day) << c.time;
    plat::setCalendarClock([] { return std::int64_t{57600 + 86400}; });
    EXPECT_EQ(gfGetDate(), 2);
    // A null clock brings back the system one; without this the fixed time would leak into later
    // tests.
    plat::setCalendarClock(nullptr);
    EXPECT_GT(gfGetDate(), 19000); // the system clock, well past 2022
}

TEST(Dates, FormatTime)
{
    struct Case {
        long long seconds;
        const char* text;
    };
    // Below an hour the text is minutes and seconds with two digits each; from 3600 on the hours
    // come first, without padding. 3909 is 3600 + 5 * 60 + 9, so 1:05:09. Negative input counts as
    // zero.
    const Case cases[] = {{0, "00:00"},    {59, "00:59"},      {309, "05:09"},       {3600, "1:00:00"},
                          {3725, "1:02:05"}, {36000, "10:00:00"}, {3909, "1:05:09"}, {-5, "00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(gfGetFormatTime(c.seconds), c.text) << c.seconds;
}

namespace {

TablePtr record(std::initializer_list<std::pair<std::string_view, Value>> fields)
{
    return Table::record(fields);
}

// The elements must be tables, since the result of asTable is used unchecked.
std::vector<std::string> names(const TablePtr& list)
{
    std::vector<std::string> out;
    for (const Value& v : list->listPart())
        out.push_back(v.asTable()->string("name"));
    return out;
}

} // namespace

TEST(SortByFields, OrdersByTheGamesQuicksortTiesIncluded)
{
    struct Case {
        Value keys;
        std::vector<std::string> order;
    };
    auto input = Table::list({Value(record({{"name", Value("A")}, {"star", Value(1)}, {"level", Value(5)}})),
                              Value(record({{"name", Value("B")}, {"star", Value(2)}, {"level", Value(1)}})),
                              Value(record({{"name", Value("C")}, {"star", Value(2)}, {"level", Value(3)}}))});
    // Keys are one field name or a list tried in order, and a leading minus sorts from high to
    // low. With -star and -level, B and C tie at 2 stars and C's level 3 puts it before B's 1.
    const Case cases[] = {
        // The tie of B and C comes out reversed, which a stable sort would not give.
        {Value(Table::list({Value("-star")})), {"C", "B", "A"}},
        {Value(Table::list({Value("-star"), Value("-level")})), {"C", "B", "A"}},
        {Value("level"), {"B", "C", "A"}},
        {Value(Table::list({Value("star"), Value("level")})), {"A", "B", "C"}},
        {Value(Table::list({Value("-level")})), {"A", "C", "B"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(gfSortArrayByField(input, c.keys)), c.order) << norva::toText(c.keys);
    EXPECT_EQ(names(input), (std::vector<std::string>{"A", "B", "C"})); // the input is unchanged
}

TEST(SortByFields, AKeyMissingInEitherElementIsSkipped)
{
    // D has no star: comparisons with it fall to the level, whichever side it is on.
    auto input = Table::list({Value(record({{"name", Value("A")}, {"star", Value(3)}, {"level", Value(1)}})),
                              Value(record({{"name", Value("D")}, {"level", Value(2)}})),
                              Value(record({{"name", Value("B")}, {"star", Value(1)}, {"level", Value(3)}}))});
    // A against B is decided by star, 3 over 1. D falls to level against both, 2 after A's 1 and
    // before B's 3, so the order is A, D, B.
    auto sorted = gfSortArrayByField(input, Value(Table::list({Value("-star"), Value("level")})));
    ASSERT_EQ(sorted->length(), 3u);
    EXPECT_EQ(names(sorted), (std::vector<std::string>{"A", "D", "B"}));
    // Elements that are not records compare equal to everything and are kept.
    auto mixed = Table::list({Value(3), Value(record({{"name", Value("x")}}))});
    EXPECT_EQ(gfSortArrayByField(mixed, Value("star"))->length(), 2u);
}

TEST(Geometry, EdgesAndExactDistancesAreInside)
{
    EXPECT_TRUE(gfPointInRect(10, 20, 10, 20, 5, 5));
    // The far edges count as inside: 10 + 5 is 15 and 20 + 5 is 25.
    EXPECT_TRUE(gfPointInRect(15, 25, 10, 20, 5, 5));
    EXPECT_FALSE(gfPointInRect(15.01, 25, 10, 20, 5, 5));
    // The third coordinate plays no part: 3 and 4 give exactly 5 although the third values differ
    // by 99.
    EXPECT_TRUE(gfInDistance(0, 0, 0, 3, 4, 99, 5));
    EXPECT_FALSE(gfInDistance(0, 0, 0, 3, 4.01, 0, 5));
    // A zero first argument gives atan(5), about 78.7 degrees, and not the 90 of a vertical
    // direction.
    EXPECT_NEAR(gfGetDegree(0, 5), std::atan(5.0) * 180 / M_PI, 1e-9);
    EXPECT_DOUBLE_EQ(gfGetDegree(-1, 0), 180);
    EXPECT_DOUBLE_EQ(gfGetDegree(1, -1), -45);
}

TEST(Helpers, CustomCallbackCallsWithItsSavedArguments)
{
    std::vector<std::string> seen;
    norva::Function fn([&](norva::Args args) {
        for (const Value& a : args)
            seen.push_back(norva::toText(a));
        return Value();
    });
    // The saved arguments replace those of the later call, so "ignored" must not reach fn.
    norva::Function cb = gfCreateCustomCallback(fn, {Value(1), Value("two")});
    const Value ignored[] = {Value("ignored")};
    cb(norva::Args(ignored, 1));
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "two"}));
    // An empty function can be wrapped and called without effect; seen keeps its two entries.
    gfCreateCustomCallback(norva::Function(), {Value(1)})(norva::Args());
    EXPECT_EQ(seen.size(), 2u);
}

TEST(Helpers, DeepPrintIndentsNestedTablesAndStopsAtCycles)
{
    auto inner = record({{"b", Value(2)}});
    auto t = record({{"a", Value(1)}, {"inner", Value(inner)}});
    // inner now leads back to t, so the printer must notice a table it is already inside or it
    // would not end.
    inner->set("back", Value(t));
    auto lines = deepPrintLines(Value(t), "t");
    const std::vector<std::string> expected = {"t = {", "    [a] = 1", "    [inner] = {", "        [b] = 2",
                                               "        [back] = [cycle]", "    }", "}"};
    EXPECT_EQ(lines, expected);
    inner->set("back", Value()); // tables hold each other strongly: break the cycle
    EXPECT_EQ(gfGetPathFromFileName("games/r/cfg/a.json"), "games/r/cfg/");
    EXPECT_EQ(gfGetPathFromFileName("a.json"), "");
    EXPECT_EQ(md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(gfDataDecode("{\"k\":3}").asTable()->number("k"), 3);
    EXPECT_TRUE(gfDataDecode("{broken").isNil());
}

TEST(Containers, LinkedListAndList)
{
    LinkedList list;
    LinkedListNode a, b, c;
    EXPECT_FALSE(list.remove(&a));
    EXPECT_TRUE(list.add(&a));
    EXPECT_TRUE(list.add(&b));
    EXPECT_FALSE(list.add(&b));
    EXPECT_TRUE(list.add(&c));
    // add puts a node at the front, so the chain is now c, b, a.
    EXPECT_EQ(list.getFirst(), &c);
    EXPECT_TRUE(list.remove(&b));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(c.next, &a);
    EXPECT_FALSE(list.remove(&b));
    EXPECT_FALSE(list.remove(nullptr));
    list.clean();
    EXPECT_EQ(list.size(), 0u);
    // Cleaning must also clear the links inside the nodes, which belong to the caller and live on
    // after the list drops them.
    EXPECT_EQ(a.prev, nullptr);

    List stack;
    EXPECT_TRUE(stack.pop().isNil());
    stack.push(Value(1));
    stack.push(Value(2));
    stack.push(Value(3));
    EXPECT_EQ(stack.peek(), Value(3));
    EXPECT_EQ(stack.getPrev(), Value(2));
    // Positions start at 1, from the bottom of the stack.
    EXPECT_EQ(stack.get(1), Value(1));
    EXPECT_EQ(stack.pop(), Value(3));
    EXPECT_EQ(stack.size(), 2u);
    stack.clean();
    EXPECT_TRUE(stack.peek().isNil());
}

TEST(SortByFields, GivesTheOrderOfTheGamesQuicksortOnTheSameRule)
{
    // Many ties: the exact unstable order of the partition scheme must come out, as the plain
    // quicksort over the records gives it.
    plat::random::seed(9);
    auto input = Table::make();
    for (int i = 0; i < 200; ++i) {
        auto r = Table::record({{"name", Value(std::to_string(i))}, {"star", Value(gfGetRandom(1, 3))}});
        // Records 0, 7, 14 and so on have no level. Two records with different levels can then
        // both tie with a third, so the result depends on which pairs are compared.
        if (i % 7 != 0)
            r->set("level", Value(gfGetRandom(1, 4)));
        input->push(Value(r));
    }
    const Value keys(Table::list({Value("-star"), Value("level")}));
    TablePtr order = mfSc_quick_sort(input, [](const Value& a, const Value& b) {
        for (auto [field, desc] : {std::pair<const char*, bool>{"star", true}, {"level", false}}) {
            auto va = numberField(a, field), vb = numberField(b, field);
            if (!va || !vb)
                continue;
            // A negative result puts a first, so the descending field subtracts the other way
            // round.
            double d = desc ? *vb - *va : *va - *vb;
            if (d != 0)
                return d;
        }
        return 0.0;
    });
    // The quicksort gives back positions in input, not records, so they are looked up before
    // comparing.
    auto expected = Table::make();
    for (const Value& pos : order->listPart())
        expected->push(input->get(pos));
    EXPECT_EQ(names(gfSortArrayByField(input, keys)), names(expected));
}
