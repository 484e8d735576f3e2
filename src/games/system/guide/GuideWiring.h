#pragma once

namespace velkin {

// Fills the tutorial's seams: every script parsed at data load, the manager's step on the global
// tick, the trigger entry of the public listeners, and the tutorial windows' classes.
void wireGuide();

} // namespace velkin
