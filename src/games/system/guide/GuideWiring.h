#pragma once

namespace velkin {

// Fills the tutorial's seams: every script parsed at data load, the manager's step on the global
// tick and the trigger entry of the public listeners.
void wireGuide();

} // namespace velkin
