#pragma once

// The parameter keys the game's own windows pass to a widget class that has no setter for them:
// each logs "calling invalid setter: <setter> (class <class>)" and is skipped, as the game has
// it. Listed once here, each with its class and the window that passes it; any other such line
// fails the UI harness and the window tests. A window's change adds its own entries.

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct AllowedInvalidSetter {
    const char* setter;    // "setBogus"
    const char* className; // the widget class that lacks it
    const char* passedBy;  // the window whose parameter table holds the key
};

const std::vector<AllowedInvalidSetter>& allowedInvalidSetters();

// Whether a logged line is a key without a setter that the list does not hold.
bool isUnlistedInvalidSetter(std::string_view line);

} // namespace testing_support
