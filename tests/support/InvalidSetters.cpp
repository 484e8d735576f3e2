/*
 * Tells expected invalid-setter log lines from unexpected ones by comparing them with a fixed
 * list, which is empty, so any line holding the prefix counts as unlisted.
 */
#include "support/InvalidSetters.h"

namespace testing_support {

const std::vector<AllowedInvalidSetter>& allowedInvalidSetters()
{
    // No window passes such a key yet.
    static const std::vector<AllowedInvalidSetter> list = {};
    return list;
}

bool isUnlistedInvalidSetter(std::string_view line)
{
    static constexpr std::string_view PREFIX = "calling invalid setter: ";
    const auto at = line.find(PREFIX);
    if (at == std::string_view::npos)
        return false;
    const std::string_view rest = line.substr(at + PREFIX.size());
    // The whole remainder has to match, as in "setBogus (class Foo)"; text after the bracket makes
    // it unlisted.
    for (const auto& allowed : allowedInvalidSetters())
        if (rest == std::string(allowed.setter) + " (class " + allowed.className + ")")
            return false;
    return true;
}

} // namespace testing_support
