// The hero roster's sort and merge: gfSortArrayByField over 1,000 roster entries with the
// roster's keys {"-star", "-level", "group"} on the game's quicksort, beside std::sort with the
// same comparator, and receiveTowers of 300 hero records joined with their data rows.

#include "games/globals/TowerItem.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "norva/core/Table.h"
#include "norva/util/Logger.h"
#include "util/Utils.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

// Registers the hero and skill tables that the records refer to. It must run before receiveTowers;
// every benchmark gets here directly or through roster(), so each can run alone under a filter,
// and the flag makes repeated calls free.
void heroData()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto towers = Table::make();
    auto skills = Table::make();
    // 60 is 5 × 12, so each pair of star and level occurs in exactly one row, and group equals
    // level. Hero 7 gets star 1 + 7 % 5 = 3 and level and group 1 + 7 % 12 = 8.
    for (int id = 1; id <= 60; ++id) {
        towers->set(Value(1000000 + id), Value(Table::record({{"star", Value(1 + id % 5)},
                                                               {"level", Value(1 + id % 12)},
                                                               {"group", Value(1 + id % 12)},
                                                               {"name", Value("英雄")},
                                                               {"atk", Value(30 + id)},
                                                               {"viewID", Value(500100 + id)}})));
        skills->set(Value(3000000 + id), Value(Table::record({{"level", Value(1 + id % 4)}, {"name", Value("技能")}})));
    }
    gfInitOneDataTable(DATA_KEY_TOWER, Value(towers));
    gfInitOneDataTable(DATA_KEY_SKILL, Value(skills));
}

// The generator starts from the same seed on each call, so both roster sorts get the same 1,000
// records.
Value records(int n)
{
    std::mt19937 rng(11);
    auto list = Table::make();
    for (int i = 0; i < n; ++i) {
        // Stays within 1 to 60, the ids heroData() registers, so each record has a hero row and a
        // skill row to join. With up to 1,000 records over 60 heroes, many share a hero.
        int hero = 1 + static_cast<int>(rng() % 60);
        auto skill = Table::list({Value(Table::record({{"DBId", Value(3000000 + hero)}, {"Exp", Value(0)}}))});
        list->push(Value(Table::record({{"Index", Value("Velkin_1_" + std::to_string(i))},
                                        {"DBId", Value(1000000 + hero)},
                                        {"Exp", Value(static_cast<int>(rng() % 100))},
                                        {"CreateTime", Value(1700000000 + i)},
                                        {"Skills", Value(skill)}})));
    }
    return Value(list);
}

// Returns a copy of the list, as the manager that built it ends with this function.
std::vector<TowerItemPtr> roster(int n)
{
    heroData();
    mgrTower m;
    m.receiveTowers(records(n));
    return m.towerList;
}

// Built on the first call and kept, so the timed loops that pass it do not pay for building it.
const Value& rosterKeys()
{
    static const Value keys(Table::list({Value("-star"), Value("-level"), Value("group")}));
    return keys;
}

void BM_SortRosterGameQuicksort(benchmark::State& state)
{
    auto items = roster(1000);
    // Keys are parsed and resolved once, outside the loop; only the sort itself is timed.
    auto keys = resolveSortKeys<TowerItemPtr>(parseSortKeys(rosterKeys()), TowerItem::sortField);
    for (auto _ : state) {
        auto sorted = sortBySortKeys(items, keys);
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_SortRosterGameQuicksort)->Unit(benchmark::kMicrosecond);

void BM_SortRosterStdSort(benchmark::State& state)
{
    auto items = roster(1000);
    auto keys = resolveSortKeys<TowerItemPtr>(parseSortKeys(rosterKeys()), TowerItem::sortField);
    for (auto _ : state) {
        // The same work as the game's sort, with std::sort in place of the quicksort.
        const SortKeyTable table(items, keys);
        // The comparator works on positions in items, so positions are sorted and the entries
        // gathered afterwards: an order of 2, 0, 1 yields items[2], items[0], items[1].
        std::vector<std::uint32_t> positions(items.size());
        for (std::size_t i = 0; i < positions.size(); ++i)
            positions[i] = static_cast<std::uint32_t>(i);
        // std::sort needs a strict order, so equal entries must give false; "<= 0" would break
        // that. It is not stable either, so entries equal on all keys may come out in any order.
        std::sort(positions.begin(), positions.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return table.compare(a, b) < 0; });
        std::vector<TowerItemPtr> sorted;
        sorted.reserve(items.size());
        for (std::uint32_t p : positions)
            sorted.push_back(items[p]);
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_SortRosterStdSort)->Unit(benchmark::kMicrosecond);

// The roster manager's whole re-sort: keys resolved, group split, both parts sorted, renumbered.
// From the second pass on the roster is already in order, the quicksort's worst case (its pivot
// is the first element of each range).
void BM_SortTowerList(benchmark::State& state)
{
    heroData();
    mgrTower m;
    m.receiveTowers(records(1000));
    for (auto _ : state)
        m.sortTowerList(rosterKeys(), true);
}
BENCHMARK(BM_SortTowerList)->Unit(benchmark::kMicrosecond);

// Sorts plain table records by the same keys. gfSortArrayByField receives the keys unparsed, so
// its time includes handling them, unlike the two roster sorts above.
void BM_SortTableRecords(benchmark::State& state)
{
    auto list = Table::make();
    // Only the three sorted fields are copied. The temporary roster lives until the loop ends,
    // because the range-for holds on to it.
    for (const TowerItemPtr& t : roster(1000))
        list->push(Value(Table::record({{"star", t->star}, {"level", t->level}, {"group", t->group}})));
    for (auto _ : state) {
        auto sorted = gfSortArrayByField(list, rosterKeys());
        benchmark::DoNotOptimize(sorted.get());
    }
}
BENCHMARK(BM_SortTableRecords)->Unit(benchmark::kMicrosecond);

void BM_ReceiveTowers300(benchmark::State& state)
{
    heroData();
    // Built before the loop, so only the receiving is timed. The manager is shared by all passes,
    // so from the second one on it has already received these records.
    Value recs = records(300);
    mgrTower m;
    for (auto _ : state)
        m.receiveTowers(recs);
}
BENCHMARK(BM_ReceiveTowers300)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies main and runs what the BENCHMARK lines registered during static initialization; nothing
// else calls those functions.
BENCHMARK_MAIN();
