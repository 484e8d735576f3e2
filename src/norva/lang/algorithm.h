#pragma once

// The framework's sort library, namespace norva::algorithm (a function module, the process-wide
// `algorithm`), and the natural order of table keys shared by sorted printing and iteration.

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <functional>
#include <vector>

namespace norva::algorithm {

// A comparator gives a number: negative when the first value goes before the second, zero or
// positive otherwise.
using Comparator = std::function<double(const Value& a, const Value& b)>;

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
