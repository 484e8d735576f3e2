#pragma once

#include "norva/globals/PoolConfig.h"

#include <memory>

namespace velkin {

// Fills the seams of the files-and-data modules: the entry's resource library switch, the
// bootstrap's pool, record store and data table steps, and the global tick's pool update.
// Called once by the entry, before the application starts.
void wireFilesAndData();

// The pool configuration the bootstrap hands to the pool manager; the framework's own until
// the game's configuration is set here.
void setGamePoolConfig(std::shared_ptr<norva::PoolConfig> config);
std::shared_ptr<norva::PoolConfig> gamePoolConfig();

} // namespace velkin
