#pragma once

// The framework's table library, namespace norva::ltable (a function module; "table" alone
// would read as the Table class). Absent tables where one is needed are logged and give the
// operation's empty result.

#include "norva/core/Value.h"

#include <vector>

namespace norva::ltable {

// Every entry of the source stored in the target (a new table when absent), replacing the
// target's entry of the same key; gives the target.
TablePtr copy(const TablePtr& source, TablePtr target = nullptr);
// Like copy, with every table value replaced by a deep copy of its own: a table reached twice
// is copied twice. A table met again on its own way down (a cycle) is logged and linked to its
// copy instead of being copied for ever; nesting deeper than MAX_COPY_DEPTH is logged and left
// out.
constexpr int MAX_COPY_DEPTH = 256;
TablePtr deepCopy(const TablePtr& source, TablePtr target = nullptr);
// A copy of any value: each table copied once and shared in the copy as in the source,
// cycles allowed.
Value deepCopyMeta(const Value& value);

// The first position (from 1, stopping at the first hole) holding the value; 0 when absent.
long long indexOf(const TablePtr& list, const Value& value);
// A key holding the value, in the map's order; nil when none.
Value keyOf(const TablePtr& map, const Value& value);
// Appends the value unless it is already in the list (or nil); gives whether it appended.
bool insertElement(const TablePtr& list, const Value& value);
// Removes the first occurrence and gives its former position; 0 when absent.
long long removeElement(const TablePtr& list, const Value& value);

// Copies each entry of the source whose key the target lacks or holds as false; a key held
// with a different value is reported at debug level and left alone.
void decorate(const TablePtr& target, const TablePtr& source);
// The same for one named function; nothing unless the name is a text and fn a function.
void decorate(const TablePtr& target, const Value& name, const Value& fn);
// Copies each entry of the source whose key the target lacks or holds as false.
void extend(const TablePtr& source, const TablePtr& target);
// Copies every entry of the source into the target; with existingOnly, only keys the target
// already holds.
void override(const TablePtr& source, const TablePtr& target, bool existingOnly = false);
// The list's positions 1..length as values, holes as nil.
std::vector<Value> unpack(const TablePtr& list);

} // namespace norva::ltable
