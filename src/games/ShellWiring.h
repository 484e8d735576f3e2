#pragma once

#include "games/system/guide/TutorialSeams.h"

namespace velkin {

// The four public listeners ("click", "open", "close", "cancel") that raise tutorial keys.
void installTutorialHooks();

// Fills the bootstrap's seams of the game shell: the tutorial hooks, the singletons, the
// settings, the six managers, and the hub the mission list reply opens. Called once by the
// entry, before the application starts.
void wireShell();

} // namespace velkin
