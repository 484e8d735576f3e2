#pragma once

// The way from the level windows into a battle: the battle scene in place of the current one.

namespace velkin {

// A level of the level mode (no game mode).
void startLevel(double missionId);
// The endless mode's mission in its game mode.
void startFireMode();

} // namespace velkin
