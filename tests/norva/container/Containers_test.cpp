/*
 * Checks the order, size and nil results of the first-in-first-out Queue and the last-in-first-out
 * Stack.
 */
#include "norva/container/Queue.h"
#include "norva/container/Stack.h"

#include <gtest/gtest.h>

using namespace norva;

TEST(Queue, GivesTheOldestFirstAndNothingWhenEmpty)
{
    Queue q;
    EXPECT_TRUE(q.pop().isNil());
    EXPECT_TRUE(q.getFirst().isNil());
    EXPECT_TRUE(q.isEmpty());
    q.push(1);
    q.push(Value());
    q.push("two");
    EXPECT_EQ(q.getSize(), 2u) << "absent values are not stored";
    EXPECT_EQ(q.getFirst(), Value(1));
    // This is the queue's own storage, so the 3 appended here bypasses push() and still comes out
    // last, after 1 and "two".
    std::deque<Value>& datas = q.getDatas();
    datas.emplace_back(3);
    EXPECT_EQ(q.pop(), Value(1));
    EXPECT_EQ(q.pop(), Value("two"));
    EXPECT_EQ(q.pop(), Value(3));
    EXPECT_TRUE(q.pop().isNil());
    EXPECT_TRUE(q.isEmpty());
}

TEST(Stack, GivesTheNewestFirstAndNothingWhenEmpty)
{
    Stack s;
    EXPECT_TRUE(s.pop().isNil());
    s.push(1);
    // Dropped, so three pushes give a size of 2.
    s.push(Value());
    s.push(2);
    EXPECT_EQ(s.getSize(), 2u);
    EXPECT_EQ(s.getTop(), Value(2));
    EXPECT_EQ(s.pop(), Value(2));
    EXPECT_EQ(s.pop(), Value(1));
    EXPECT_TRUE(s.pop().isNil());
    EXPECT_TRUE(s.isEmpty());
}
