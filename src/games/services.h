#pragma once

namespace velkin {

// Adds the game's process-wide services (and, below them, the framework extensions') to the one
// services list: the state-machine roots, the global tick, the record store, the data tables,
// the sound players' id cache and the profiler manager. Idempotent; the entry and the tests'
// services fixture call it before the first service is reached.
void declareGameServices();

} // namespace velkin
