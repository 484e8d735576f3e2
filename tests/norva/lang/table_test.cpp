/*
 * Exercises the table helpers: shallow and deep copies, list searches and edits, and the ways of
 * merging one table into another. Most results are read back from the tables themselves, and
 * tables that must not be changed are checked for that too. The log matters as much as the values,
 * since clashes, cycles and absent tables are reported there rather than thrown.
 */
#include "norva/core/Table.h"
#include "norva/lang/table.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace norva;
using testing_support::LogCapture;

namespace {

class TableLib : public ::testing::Test {
protected:
    LogCapture log;
};

} // namespace

TEST_F(TableLib, CopyStoresEverySourceEntryInTheTarget)
{
    auto inner = Table::list({1});
    auto source = Table::record({{"a", 1}, {"t", inner}});
    source->push("first");
    TablePtr fresh = ltable::copy(source);
    EXPECT_NE(fresh, source);
    EXPECT_EQ(fresh->get("a"), Value(1));
    EXPECT_EQ(fresh->at(1), Value("first"));
    EXPECT_EQ(fresh->get("t"), Value(inner)) << "a shallow copy shares nested tables";

    auto target = Table::record({{"a", 9}, {"keep", true}});
    // A given target is filled in place and returned. Its own a is overwritten, and keep stays
    // because the source has no such key.
    EXPECT_EQ(ltable::copy(source, target), target);
    EXPECT_EQ(target->get("a"), Value(1));
    EXPECT_EQ(target->get("keep"), Value(true));
    // A null source still gives a table, so a caller can use the result without a check.
    EXPECT_EQ(ltable::copy(nullptr)->empty(), true);
}

TEST_F(TableLib, DeepCopyCopiesEveryNestedTableEveryTimeItIsReached)
{
    auto shared = Table::record({{"v", 1}});
    auto source = Table::record({{"a", shared}, {"b", shared}, {"n", 2}});
    TablePtr copy = ltable::deepCopy(source);
    TablePtr a = copy->get("a").asTable(), b = copy->get("b").asTable();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, shared);
    EXPECT_NE(a, b) << "a table reached twice is copied twice";
    EXPECT_EQ(a->get("v"), Value(1));
    // Writing to the copy and reading the original shows that the nested table is really separate,
    // not just held by another pointer.
    a->set("v", 5);
    EXPECT_EQ(shared->get("v"), Value(1));

    auto target = Table::record({{"old", 1}});
    EXPECT_EQ(ltable::deepCopy(source, target), target);
    EXPECT_TRUE(target->has("old"));
    EXPECT_TRUE(target->get("a").isTable());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TableLib, DeepCopyOfACycleLogsAndKeepsTheCycleInTheCopy)
{
    auto source = Table::make();
    auto child = Table::make();
    source->set("child", child);
    child->set("up", source);
    TablePtr copy = ltable::deepCopy(source);
    TablePtr childCopy = copy->get("child").asTable();
    ASSERT_TRUE(childCopy);
    EXPECT_NE(childCopy, child);
    // The link back up must lead to the new table, not to the source. Without a check for cycles
    // the copying would never end.
    EXPECT_EQ(childCopy->get("up"), Value(copy));
    EXPECT_TRUE(log.contains("cycle"));
    // Both cycles are cut by hand before the test ends, so that no table is left holding itself
    // through the other.
    child->set("up", Value());
    childCopy->set("up", Value());
}

TEST_F(TableLib, DeepCopyMetaCopiesEachTableOnceAndAllowsCycles)
{
    auto shared = Table::make();
    auto source = Table::record({{"a", shared}, {"b", shared}});
    source->set("self", source);
    Value copy = ltable::deepCopyMeta(source);
    TablePtr c = copy.asTable();
    ASSERT_TRUE(c);
    EXPECT_NE(c, source);
    // Here a table reached twice stays one table in the copy, unlike with deepCopy, so a and b are
    // equal to each other but not to the original.
    EXPECT_EQ(c->get("a"), c->get("b"));
    EXPECT_NE(c->get("a"), Value(shared));
    EXPECT_EQ(c->get("self"), copy);
    EXPECT_EQ(ltable::deepCopyMeta(3), Value(3));
    EXPECT_EQ(ltable::deepCopyMeta("x"), Value("x"));
    source->set("self", Value());
    c->set("self", Value());
}

TEST_F(TableLib, ListSearchesAndEdits)
{
    auto list = Table::list({"a", "b", "c", 1});
    // Positions start at 1, which leaves 0 free to mean not found.
    EXPECT_EQ(ltable::indexOf(list, "b"), 2);
    EXPECT_EQ(ltable::indexOf(list, 1), 4);
    EXPECT_EQ(ltable::indexOf(list, "1"), 0) << "1 and \"1\" stay distinct";
    EXPECT_EQ(ltable::indexOf(list, "z"), 0);

    EXPECT_FALSE(ltable::insertElement(list, "a"));
    EXPECT_EQ(list->length(), 4u);
    EXPECT_TRUE(ltable::insertElement(list, "d"));
    EXPECT_EQ(list->at(5), Value("d"));
    // Nil is refused, as storing it would only put a hole at the end of the list.
    EXPECT_FALSE(ltable::insertElement(list, Value()));
    EXPECT_EQ(list->length(), 5u);

    EXPECT_EQ(ltable::removeElement(list, "z"), 0);
    EXPECT_EQ(list->length(), 5u);
    EXPECT_EQ(ltable::removeElement(list, "b"), 2);
    // Taking out position 2 moves the later entries down by one, so no hole is left behind.
    EXPECT_EQ(list->listPart(), (std::vector<Value>{"a", "c", 1, "d"}));

    auto holed = Table::list({"a", Value(), "c"});
    EXPECT_EQ(ltable::indexOf(holed, "c"), 0) << "the search stops at the first hole";
    EXPECT_EQ(ltable::removeElement(holed, "c"), 0);
    EXPECT_EQ(holed->length(), 3u);
}

TEST_F(TableLib, KeyOfFindsAKeyInTheMapsOrder)
{
    auto map = Table::record({{"x", 1}, {"y", 2}, {"z", 2}});
    // Both y and z hold 2, and y is given because it was stored first.
    EXPECT_EQ(ltable::keyOf(map, 2), Value("y"));
    EXPECT_TRUE(ltable::keyOf(map, 3).isNil());
}

TEST_F(TableLib, DecorateFillsMissingOrFalseKeysAndReportsClashes)
{
    // One key for each case: a clashes, b holds false and counts as missing, c is absent, and same
    // holds an equal value and so is no clash. The two pushed entries also clash, at key 1.
    auto target = Table::record({{"a", 1}, {"b", false}, {"same", "s"}});
    target->push("list");
    auto source = Table::record({{"a", 2}, {"b", 3}, {"c", 4}, {"same", "s"}});
    source->push("other");
    ltable::decorate(target, source);
    EXPECT_EQ(target->get("a"), Value(1));
    EXPECT_EQ(target->get("b"), Value(3));
    EXPECT_EQ(target->get("c"), Value(4));
    // The list entry is reported before the keyed one. The texts are compared whole, with the time
    // in them, so the test depends on the capture giving a fixed time.
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{
                  "[debug][13:04:05] ERROR (table.decorate): Extension failed because key 1 exists. ",
                  "[debug][13:04:05] ERROR (table.decorate): Extension failed because key a exists. ",
              }));

    log.clear();
    auto fn = Value(makeFunction([](Args) { return Value(); }));
    ltable::decorate(target, "f", fn);
    EXPECT_EQ(target->get("f"), fn);
    // The form that takes one name accepts only a text key with a function value. The number key
    // and the number value are both dropped without a log line.
    ltable::decorate(target, 5, fn);
    ltable::decorate(target, "g", 3);
    EXPECT_FALSE(target->has(Value(5)));
    EXPECT_FALSE(target->has("g"));
    ltable::decorate(target, "f", fn);
    EXPECT_TRUE(log.lines().empty()) << "the same function again is no clash";
}

TEST_F(TableLib, ExtendAndOverride)
{
    auto target = Table::record({{"a", 1}, {"b", false}});
    auto source = Table::record({{"a", 2}, {"b", 3}, {"c", 4}});
    // The source comes first here, the reverse of decorate. The kept value of a is not reported as
    // a clash.
    ltable::extend(source, target);
    EXPECT_EQ(target->get("a"), Value(1));
    EXPECT_EQ(target->get("b"), Value(3));
    EXPECT_EQ(target->get("c"), Value(4));
    EXPECT_TRUE(log.lines().empty());

    auto some = Table::record({{"a", 1}});
    // With the flag set only keys the target already has are replaced, so c is left out until the
    // second call without it.
    ltable::override(source, some, true);
    EXPECT_EQ(some->get("a"), Value(2));
    EXPECT_FALSE(some->has("c"));
    ltable::override(source, some);
    EXPECT_EQ(some->get("c"), Value(4));
}

TEST_F(TableLib, UnpackSpreadsTheListWithItsHoles)
{
    // The nil keeps its place, so 3 stays the third value and does not move up.
    EXPECT_EQ(ltable::unpack(Table::list({1, Value(), 3})), (std::vector<Value>{1, Value(), 3}));
    EXPECT_TRUE(ltable::unpack(Table::make()).empty());
}

TEST_F(TableLib, AbsentTablesAreLoggedAndGiveEmptyResults)
{
    EXPECT_EQ(ltable::indexOf(nullptr, 1), 0);
    EXPECT_EQ(ltable::removeElement(nullptr, 1), 0);
    EXPECT_FALSE(ltable::insertElement(nullptr, 1));
    EXPECT_TRUE(ltable::keyOf(nullptr, 1).isNil());
    ltable::decorate(nullptr, Table::make());
    ltable::extend(Table::make(), nullptr);
    ltable::override(nullptr, Table::make());
    EXPECT_TRUE(ltable::unpack(nullptr).empty());
    // One line for each of the eight calls above, whether the source or the target is the absent
    // table.
    EXPECT_EQ(log.lines().size(), 8u);
}
