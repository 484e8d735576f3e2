#pragma once

// The framework's list helpers, namespace norva::larray (a function module; "array" alone would
// read as std::array). Positions count from 1, and a list ends at its first hole.

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <initializer_list>

namespace norva::larray {

// The first position holding the value; 0 when absent.
long long indexOf(const TablePtr& list, const Value& value);
// A new list of the elements of all the lists, list by list, each in order.
TablePtr concat(std::initializer_list<TablePtr> lists);
// A new list of the elements in reverse order.
TablePtr reverse(const TablePtr& list);
// False when the value is present (or absent itself); otherwise appends it and gives true.
bool insertElement(const TablePtr& list, const Value& value);
// Removes the first occurrence and gives its former position; 0 when absent.
long long removeElement(const TablePtr& list, const Value& value);

} // namespace norva::larray
