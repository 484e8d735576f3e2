#pragma once

// Method forwarding (the callable module `norva/lang/delegate`).

#include "norva/core/Value.h"

#include <optional>

namespace norva {

// Gives the target, under that name, a function that calls the source's method of that name on
// the source: the caller's arguments after the first (the object the function is called on) are
// passed on, and the method's result is given back. The method is looked up at each call.
// Without a name, the same for every field of the source that holds a function.
void delegate(const TablePtr& target, const TablePtr& source, const std::optional<Value>& name = std::nullopt);

} // namespace norva
