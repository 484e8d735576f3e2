#include "norva/util/PriorityQueue.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace norva;

namespace {
double difference(const Value& a, const Value& b)
{
    return a.asNumber() - b.asNumber();
}
} // namespace

TEST(PriorityQueue, KeepsComparatorOrderAndEachValueOnce)
{
    auto q = PriorityQueue::create(difference);
    ASSERT_TRUE(q);
    q->push(1);
    q->push(3);
    q->push(2);
    q->push(1);
    EXPECT_EQ(q->size(), 3u) << "pushing a value already present moves it";
    EXPECT_EQ(q->get(1), Value(3));
    EXPECT_TRUE(q->get(0).isNil());
    EXPECT_TRUE(q->get(4).isNil());
    std::vector<double> order;
    q->each([&](std::size_t position, const Value& v) { order.push_back(position * 10 + v.asNumber()); });
    EXPECT_EQ(order, (std::vector<double>{13, 22, 31}));
    EXPECT_EQ(q->poll(), Value(3));
    EXPECT_EQ(q->poll(), Value(2));
    EXPECT_EQ(q->poll(), Value(1));
    EXPECT_TRUE(q->poll().isNil());
}

TEST(PriorityQueue, EqualValuesKeepTheirPushOrderAndRemoveGivesTheValue)
{
    // Ordered by the tens only: 21 and 25 compare equal.
    auto q = PriorityQueue::create([](const Value& a, const Value& b) {
        return std::floor(a.asNumber() / 10) - std::floor(b.asNumber() / 10);
    });
    for (double v : {21, 35, 25, 11})
        q->push(v);
    EXPECT_EQ(q->get(1), Value(35));
    EXPECT_EQ(q->get(2), Value(21));
    EXPECT_EQ(q->get(3), Value(25));
    EXPECT_EQ(q->remove(25), Value(25));
    EXPECT_TRUE(q->remove(99).isNil());
    q->clear();
    EXPECT_EQ(q->size(), 0u);
}

TEST(PriorityQueue, AMissingComparatorIsRefused)
{
    testing_support::LogCapture logs;
    EXPECT_FALSE(PriorityQueue::create(nullptr));
    EXPECT_TRUE(logs.contains("comparetor is nil!"));
}
