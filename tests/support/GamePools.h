#pragma once

#include "norva/lang/table.h"

#include <map>
#include <string>

namespace testing_support {

// The game's pools and animation hooks as the battle and the content have them, on pools, pool
// settings, player helpers and data tables made afresh (the display fixture has made its own).
void installGamePools();
// Gives the pools back before the display world goes, so nothing pooled outlives the GL context.
void releaseGamePools();

// A staged two-dimension table of the run-time root; null when it is missing or not a table.
norva::TablePtr stagedTable(const std::string& path);
// The staged animation and animation source rows as the game's data tables; false when either
// file is missing. The animation rows are handed back for tests that add rows of their own.
bool loadStagedAnimRows(norva::TablePtr* anims = nullptr);

// Textures read from the staged files themselves, in place of the fixture's served images; a
// path in standIns (path -> file bytes) is served those bytes instead.
void loadTexturesFromFiles(std::map<std::string, std::string> standIns = {});

} // namespace testing_support
