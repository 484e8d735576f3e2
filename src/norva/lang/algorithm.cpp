#include "norva/lang/algorithm.h"

#include <algorithm>
#include <cstddef>

namespace norva::algorithm {

TablePtr quickSort2(const TablePtr& map, const Comparator& cmp)
{
    auto out = Table::make();
    if (!map) return out;
    std::vector<Table::Entry> entries;
    map->forEach([&](const Value& k, const Value& v) { entries.push_back({k, v}); });
    if (cmp)
        quickSortRange(entries, 0, static_cast<std::ptrdiff_t>(entries.size()) - 1,
                  [&](const Table::Entry& a, const Table::Entry& b) { return cmp(a.value, b.value); });
    for (Table::Entry& e : entries)
        out->push(std::move(e.key));
    return out;
}

void quickSort(const TablePtr& list, long long first, long long last, const Comparator& cmp)
{
    if (!list || !cmp) return;
    auto& items = list->listPart();
    auto n = static_cast<long long>(items.size());
    first = std::max(first, 1LL);
    last = std::min(last, n);
    if (first >= last) return;
    quickSortRange(items, static_cast<std::ptrdiff_t>(first - 1), static_cast<std::ptrdiff_t>(last - 1), cmp);
    // Holes may have moved to the end; a list never ends in nil.
    while (!items.empty() && items.back().isNil())
        items.pop_back();
}

std::vector<Table::Entry> pairsByKeys(const TablePtr& map, bool sorted, const Less& less)
{
    std::vector<Table::Entry> entries;
    if (!map) return entries;
    map->forEach([&](const Value& k, const Value& v) { entries.push_back({k, v}); });
    if (!sorted) return entries;
    if (!less) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Table::Entry& a, const Table::Entry& b) { return norva::keyLess(a.key, b.key); });
        return entries;
    }
    // A caller's predicate may not be a strict weak ordering, which the standard sorts do not
    // survive; the bounded partition scheme does.
    quickSortRange(entries, 0, static_cast<std::ptrdiff_t>(entries.size()) - 1,
              [&](const Table::Entry& a, const Table::Entry& b) { return less(a.key, b.key) ? -1.0 : 0.0; });
    return entries;
}

} // namespace norva::algorithm
