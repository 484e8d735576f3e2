/*
 * Exercises the list helpers for searching, joining, reversing, unique insertion and removal by
 * value, with positions counted from 1 and 0 meaning not found.
 */
#include "norva/lang/array.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {
std::vector<Value> items(const TablePtr& t)
{
    return t->listPart();
}
} // namespace

TEST(ArrayHelpers, FindAndJoinUpToTheFirstHole)
{
    auto list = Table::list({1, 2, Value(), 4});
    EXPECT_EQ(larray::indexOf(list, 2), 2);
    EXPECT_EQ(larray::indexOf(list, 4), 0) << "the list ends at its first hole";
    EXPECT_EQ(items(larray::concat({Table::list({1, 2}), Table::list({3})})), (std::vector<Value>{1, 2, 3}));
    // Joining nothing yields an empty table rather than null.
    EXPECT_TRUE(larray::concat({}).get()->empty());
    EXPECT_EQ(items(larray::reverse(Table::list({1, 2, 3}))), (std::vector<Value>{3, 2, 1}));
}

TEST(ArrayHelpers, InsertOnceAndRemoveByValue)
{
    auto list = Table::list({"a", "b"});
    EXPECT_FALSE(larray::insertElement(list, "a"));
    EXPECT_TRUE(larray::insertElement(list, "c"));
    // Nil is refused like a duplicate, so the list does not change.
    EXPECT_FALSE(larray::insertElement(list, Value()));
    EXPECT_EQ(items(list), (std::vector<Value>{"a", "b", "c"}));
    // Returns the position the element had; "c" then moves from 3 to 2.
    EXPECT_EQ(larray::removeElement(list, "b"), 2);
    EXPECT_EQ(larray::removeElement(list, "zz"), 0);
    EXPECT_EQ(items(list), (std::vector<Value>{"a", "c"}));
}
