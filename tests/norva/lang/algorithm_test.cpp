/*
 * Sorts lists and maps with the library's helpers and checks the order, the range limits, equal
 * keys, stack use and broken comparators. The sorts take comparators that return a signed number
 * like a difference, whereas keyLess and the predicates of pairsByKeys return a bool. Because the
 * partition scheme is not stable, a recursive reference sort fixes where equal elements must land.
 * Random inputs use constant seeds, so each run sees the same data.
 */
#include "norva/lang/algorithm.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

using namespace norva;

namespace {

double byNumber(const Value& a, const Value& b)
{
    return a.asNumber() - b.asNumber();
}

// The partition scheme as plain recursion, to hold the library's loop form against.
template <class T, class Cmp> void referenceSort(std::vector<T>& a, long h, long t, Cmp cmp)
{
    if (h >= t) return;
    // Both bounds are inclusive. Taking the pivot out leaves a hole at h, which is why the scan
    // from the right has to come first.
    T pivot = a[h];
    long i = h, j = t;
    while (i < j) {
        while (i < j && cmp(a[j], pivot) >= 0)
            --j;
        a[i] = a[j];
        while (i < j && cmp(a[i], pivot) < 0)
            ++i;
        a[j] = a[i];
    }
    // i and j have met at the last hole. Equal keys can change places: 3, 2a, 2b becomes 2b, 2a,
    // 3, since 2b fills the hole left by 3.
    a[i] = pivot;
    referenceSort(a, h, i - 1, cmp);
    referenceSort(a, i + 1, t, cmp);
}

// Records of a sort key and a tag, so that the order of equal keys shows.
TablePtr records(const std::vector<int>& keys)
{
    auto list = Table::make();
    for (std::size_t i = 0; i < keys.size(); ++i)
        list->push(Table::record({{"k", keys[i]}, {"tag", static_cast<double>(i)}}));
    return list;
}

double byK(const Value& a, const Value& b)
{
    return a.get("k").asNumber() - b.get("k").asNumber();
}

} // namespace

TEST(Sort, QuickSort2OrdersTheKeysByTheirValues)
{
    auto map = Table::record({{"x", 3}, {"y", 1}, {"z", 2}});
    EXPECT_EQ(algorithm::quickSort2(map, byNumber)->listPart(), (std::vector<Value>{"y", "z", "x"}));
    EXPECT_EQ(map->keyedSize(), 3u);
    EXPECT_TRUE(algorithm::quickSort2(nullptr, byNumber)->empty());
}

TEST(Sort, QuickSortSortsOnlyTheRangeInPlace)
{
    auto list = Table::list({9, 5, 3, 4, 1, 0});
    // Positions count from 1 and include both ends: 5, 3, 4, 1 are sorted, while 9 and 0 stay.
    algorithm::quickSort(list, 2, 5, byNumber);
    EXPECT_EQ(list->listPart(), (std::vector<Value>{9, 1, 3, 4, 5, 0}));
    algorithm::quickSort(list, -3, 100,
                         [](const Value& a, const Value& b) { return b.asNumber() - a.asNumber(); });
    EXPECT_EQ(list->listPart(), (std::vector<Value>{9, 5, 4, 3, 1, 0})) << "the range is clamped to the list";
}

TEST(Sort, EqualElementsEndWhereThePartitionSchemePutsThem)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        // One to 60 keys out of five values, so ties are frequent.
        std::vector<int> keys(1 + rng() % 60);
        for (int& k : keys)
            k = static_cast<int>(rng() % 5);
        TablePtr list = records(keys);
        std::vector<Value> expected = list->listPart();
        referenceSort(expected, 0, static_cast<long>(expected.size()) - 1, byK);
        algorithm::quickSort(list, 1, static_cast<long long>(keys.size()), byK);
        ASSERT_EQ(list->listPart(), expected) << "round " << round;
    }
}

TEST(Sort, SortedInputDoesNotDeepenTheStack)
{
    auto list = Table::make();
    for (int i = 0; i < 3000; ++i)
        list->push(i);
    std::uintptr_t top = 0, bottom = UINTPTR_MAX;
    // Each comparator call notes its frame address, so top - bottom shows how far the stack grew
    // between calls. With the first element as pivot, sorted input splits off one element at a
    // time. Recursing into the large side would go about 3000 deep, and 16 KiB leaves only about 5
    // bytes per level.
    algorithm::quickSort(list, 1, 3000, [&](const Value& a, const Value& b) {
        auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        top = std::max(top, frame);
        bottom = std::min(bottom, frame);
        return a.asNumber() - b.asNumber();
    });
    EXPECT_EQ(list->at(1), Value(0));
    EXPECT_EQ(list->at(3000), Value(2999));
    EXPECT_LT(top - bottom, 16u * 1024u) << "recursion goes into the smaller side only";
}

TEST(Sort, AnInconsistentComparatorStillEndsWithAPermutation)
{
    std::mt19937 rng(3);
    auto list = Table::make();
    for (int i = 0; i < 500; ++i)
        list->push(i);
    // Answers -1, 0 or 1 at random. The sorted copy below must hold 0 to 499 once each, so no
    // element is lost or doubled.
    algorithm::quickSort(list, 1, 500,
                         [&](const Value&, const Value&) { return static_cast<double>(rng() % 3) - 1; });
    std::vector<double> seen;
    for (const Value& v : list->listPart())
        seen.push_back(v.asNumber());
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(seen[i], i);
}

TEST(Sort, KeyLessIsAStrictWeakOrderingOverMixedKeys)
{
    const std::vector<Value> ordered{-2, 0.5, 3, "", "a", "b", false, true};
    // Each pair is tried both ways and each key against itself: numbers come before strings,
    // strings before booleans, and no key is less than itself.
    for (std::size_t i = 0; i < ordered.size(); ++i)
        for (std::size_t j = 0; j < ordered.size(); ++j)
            EXPECT_EQ(algorithm::keyLess(ordered[i], ordered[j]), i < j) << i << " " << j;
}

TEST(Sort, PairsByKeysGivesTheMapOrderOrTheSortedOrder)
{
    auto map = Table::make();
    map->set("b", 1);
    map->set(Value(2), "two");
    map->set("a", 2);
    map->set(Value(true), 3);
    auto keys = [](const std::vector<Table::Entry>& entries) {
        std::vector<Value> out;
        for (const auto& e : entries)
            out.push_back(e.key);
        return out;
    };
    EXPECT_EQ(keys(algorithm::pairsByKeys(map)), (std::vector<Value>{"b", 2, "a", true}));
    auto sorted = algorithm::pairsByKeys(map, true);
    EXPECT_EQ(keys(sorted), (std::vector<Value>{2, "a", "b", true}));
    // This 2 is the value stored under "a", not the number key 2 that precedes it.
    EXPECT_EQ(sorted[1].value, Value(2));

    auto texts = Table::record({{"a", 1}, {"c", 2}, {"b", 3}});
    auto desc = [](const Value& x, const Value& y) { return x.asString() > y.asString(); };
    EXPECT_EQ(keys(algorithm::pairsByKeys(texts, true, desc)), (std::vector<Value>{"c", "b", "a"}));
    // Says "less" in both directions, which std::sort does not allow. Just the count is checked,
    // as such a predicate defines no order.
    auto always = [](const Value&, const Value&) { return true; };
    EXPECT_EQ(algorithm::pairsByKeys(texts, true, always).size(), 3u) << "a broken predicate is survived";
    EXPECT_TRUE(algorithm::pairsByKeys(nullptr, true).empty());
}
