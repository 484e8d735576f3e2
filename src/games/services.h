#pragma once

namespace velkin {

// Adds the game's process-wide services (and, below them, the framework extensions') to the one
// services list: the profiler manager, the record store, the global variables, the data
// tables, the user data, the sound players' id cache, the state-machine roots and the global
// tick. Idempotent; the entry and the tests'
// services fixture call it before the first service is reached.
void declareGameServices();

} // namespace velkin
