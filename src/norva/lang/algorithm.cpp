#include "norva/lang/algorithm.h"

#include <algorithm>
#include <cstddef>

namespace norva::algorithm {

namespace {

// The one partition scheme: the pivot is the first element of the range, j walks down past
// elements not before the pivot, i walks up past elements before it. The smaller side is sorted
// by recursion and the larger by the loop, so the depth stays logarithmic; the two sides are
// disjoint, so the order in which they are sorted changes nothing in the result.
template <class T, class Cmp>
void sortRange(std::vector<T>& a, std::ptrdiff_t h, std::ptrdiff_t t, const Cmp& cmp)
{
    while (h < t) {
        T pivot = a[h];
        std::ptrdiff_t i = h, j = t;
        while (i < j) {
            while (i < j && cmp(a[j], pivot) >= 0)
                --j;
            a[i] = a[j];
            while (i < j && cmp(a[i], pivot) < 0)
                ++i;
            a[j] = a[i];
        }
        a[i] = std::move(pivot);
        if (i - h < t - i) {
            sortRange(a, h, i - 1, cmp);
            h = i + 1;
        } else {
            sortRange(a, i + 1, t, cmp);
            t = i - 1;
        }
    }
}

} // namespace

TablePtr quickSort2(const TablePtr& map, const Comparator& cmp)
{
    auto out = Table::make();
    if (!map) return out;
    std::vector<Table::Entry> entries;
    map->forEach([&](const Value& k, const Value& v) { entries.push_back({k, v}); });
    if (cmp)
        sortRange(entries, 0, static_cast<std::ptrdiff_t>(entries.size()) - 1,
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
    sortRange(items, static_cast<std::ptrdiff_t>(first - 1), static_cast<std::ptrdiff_t>(last - 1), cmp);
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
        std::stable_sort(entries.begin(), entries.end(), [](const Table::Entry& a, const Table::Entry& b) {
            return norva::keyLess(a.key, b.key);
        });
        return entries;
    }
    // A caller's predicate may not be a strict weak ordering, which the standard sorts do not
    // survive; the bounded partition scheme does.
    sortRange(entries, 0, static_cast<std::ptrdiff_t>(entries.size()) - 1,
              [&](const Table::Entry& a, const Table::Entry& b) { return less(a.key, b.key) ? -1.0 : 0.0; });
    return entries;
}

} // namespace norva::algorithm
