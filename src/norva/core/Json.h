#pragma once

#include "norva/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace norva {

// JSON text to a value tree: objects become keyed tables (keys stay texts), arrays list
// tables, null nil. Nothing on a syntax error or when nesting passes maxDepth; the reason
// goes to *error when given.
std::optional<Value> parseJson(std::string_view text, int maxDepth = 512, std::string* error = nullptr);

// A value tree to JSON text. A table with only a list part is an array, anything else an
// object whose number keys are written as texts. Nothing for cycles, non-finite numbers and
// values that are not data (functions, objects).
std::optional<std::string> toJson(const Value& v, std::string* error = nullptr);

} // namespace norva
