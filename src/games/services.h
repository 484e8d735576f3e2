#pragma once

namespace velkin {

// Adds the game's process-wide services (and, below them, the framework extensions') to the one
// services list: the profiler, the record store, the global variables, the data tables, the user
// data, the sound players, the reward configuration, the local game server, the connection
// manager, the configuration and the patcher, the state-machine roots and the global tick.
// Idempotent; the entry, the tests' services fixture and the getters of the game's own services
// call it before the first service is reached.
void declareGameServices();

} // namespace velkin
