#pragma once

// The framework's sort library, namespace norva::algorithm (a function module, the process-wide
// `algorithm`), and the natural order of table keys shared by sorted printing and iteration.

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace norva::algorithm {

// A comparator gives a number: negative when the first value goes before the second, zero or
// positive otherwise.
using Comparator = std::function<double(const Value& a, const Value& b)>;

// The one partition scheme of every sort here, on positions h..t (from 0) of a vector: the pivot
// is the first element of the range, j walks down past elements not before the pivot, i walks up
// past elements before it. The smaller side is sorted by recursion and the larger by the loop, so
// the depth stays logarithmic; the two sides are disjoint, so the order in which they are sorted
// changes nothing in the result. `cmp(a, b)` is negative when a goes before b. Not stable; a
// comparison that gives NaN counts as neither before nor after, and the scans stay bounded.
template <class T, class Cmp>
void quickSortRange(std::vector<T>& a, std::ptrdiff_t h, std::ptrdiff_t t, const Cmp& cmp)
{
    while (h < t) {
        T pivot = a[static_cast<std::size_t>(h)];
        std::ptrdiff_t i = h, j = t;
        while (i < j) {
            while (i < j && cmp(a[static_cast<std::size_t>(j)], pivot) >= 0)
                --j;
            a[static_cast<std::size_t>(i)] = a[static_cast<std::size_t>(j)];
            while (i < j && cmp(a[static_cast<std::size_t>(i)], pivot) < 0)
                ++i;
            a[static_cast<std::size_t>(j)] = a[static_cast<std::size_t>(i)];
        }
        a[static_cast<std::size_t>(i)] = std::move(pivot);
        if (i - h < t - i) {
            quickSortRange(a, h, i - 1, cmp);
            h = i + 1;
        } else {
            quickSortRange(a, i + 1, t, cmp);
            t = i - 1;
        }
    }
}
template <class T, class Cmp> void quickSortVector(std::vector<T>& a, const Cmp& cmp)
{
    quickSortRange(a, 0, static_cast<std::ptrdiff_t>(a.size()) - 1, cmp);
}

// A new list of the map's keys (taken in the map's own order), ordered so that the comparator
// on their values puts them in order.
TablePtr quickSort2(const TablePtr& map, const Comparator& cmp);
// Sorts positions first..last (from 1) of the list in place; the range is clamped to the list.
void quickSort(const TablePtr& list, long long first, long long last, const Comparator& cmp);

// The natural key order of tables (norva::keyLess, kept with the table so that the logger can
// print tables in it without reaching up into the language helpers).
inline bool keyLess(const Value& a, const Value& b)
{
    return norva::keyLess(a, b);
}

// The entries of the map in its own order, or with `sorted` in ascending key order, by `less`
// when given, else by keyLess. A `less` that is not a strict weak ordering gives some order,
// never undefined behaviour.
using Less = std::function<bool(const Value& a, const Value& b)>;
std::vector<Table::Entry> pairsByKeys(const TablePtr& map, bool sorted = false, const Less& less = {});

} // namespace norva::algorithm
