#include "norva/lang/algorithm.h"

#include <algorithm>
#include <cstddef>

namespace norva::algorithm {

namespace {

int rank(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Number:
        return 0;
    case Value::Type::String:
        return 1;
    case Value::Type::Bool:
        return 2;
    default:
        return 3;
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

bool keyLess(const Value& a, const Value& b)
{
    int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    switch (ra) {
    case 0:
        return a.asNumber() < b.asNumber();
    case 1:
        return a.asString() < b.asString();
    case 2:
        return !a.asBool() && b.asBool();
    default:
        return false;
    }
}

std::vector<Table::Entry> pairsByKeys(const TablePtr& map, bool sorted, const Less& less)
{
    std::vector<Table::Entry> entries;
    if (!map) return entries;
    map->forEach([&](const Value& k, const Value& v) { entries.push_back({k, v}); });
    if (!sorted) return entries;
    if (!less) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Table::Entry& a, const Table::Entry& b) { return keyLess(a.key, b.key); });
        return entries;
    }
    // A caller's predicate may not be a strict weak ordering, which the standard sorts do not
    // survive; the bounded partition scheme does.
    quickSortRange(entries, 0, static_cast<std::ptrdiff_t>(entries.size()) - 1,
              [&](const Table::Entry& a, const Table::Entry& b) { return less(a.key, b.key) ? -1.0 : 0.0; });
    return entries;
}

} // namespace norva::algorithm
