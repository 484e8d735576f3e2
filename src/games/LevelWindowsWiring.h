#pragma once

namespace velkin {

// Offers the level windows (mode choice, level grid, endless introduction, chapter unlock) and
// the pre-battle, sweep, menu bar and world-map windows to the bootstrap's binding step.
void wireLevelWindows();

} // namespace velkin
