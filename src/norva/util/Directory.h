#pragma once

#include <string>
#include <string_view>

namespace norva {

// File path helpers.
class Directory {
public:
    // The path up to and including its last "/"; "" when it has none.
    static std::string getParentDir(std::string_view path);
    // Every run of "/", "|" and "\" becomes a single "/".
    static std::string normalizePath(std::string_view path);
};

} // namespace norva
