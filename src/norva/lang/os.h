#pragma once

// The data-file readers (a function module, namespace norva::os): table-literal data files are
// read as data only, never run. Neither reader logs; callers report a missing or unreadable
// file in their own words.

#include "norva/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace norva::os {

// The one extension of every table-literal data file (content files, skin themes, the world
// map layout, shader configurations, record files). Paths are written without it.
inline constexpr std::string_view DATA_FILE_EXT = ".dat";

// The path with the data-file extension, added when the path does not end with it already.
std::string dataFilePath(std::string_view path);

// A data file from the disk. With the launch value "_bm_scriptPath_" set, the path is read
// under that root. Nothing when the file is missing, unreadable or not in the data grammar.
std::optional<Value> dofile(const std::string& path);
// A data file through the resource library (database or disk, in the library's order).
std::optional<Value> dofileRes(const std::string& path);
// One value of the value grammar from a text (no "return" in front).
std::optional<Value> readDataText(std::string_view text);

} // namespace norva::os
