#pragma once

#include "norva/core/Value.h"

#include <string>
#include <string_view>

namespace norva {

// The process-wide values that data may name: the constants the game's constant tables define
// at start, read back by name (the framework reader's reference cells, the game's overrides of
// its compiled constants). Only what is set here can be named; nothing else of the program is
// reachable through it.
class NamedValues {
public:
    // The value of a name; nil when nothing is set under it.
    static const Value& get(std::string_view name);
    static bool has(std::string_view name) { return !get(name).isNil(); }
    // Sets or replaces a value; nil removes the name.
    static void set(const std::string& name, Value value);
    static void clear();
    // The number under the name, or the fallback when the name holds no number.
    static double number(std::string_view name, double fallback);
};

} // namespace norva
