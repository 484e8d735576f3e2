#pragma once

namespace velkin {

// Offers the battle's windows (the HUD, the pause window, the result windows and the banner) to
// the bootstrap's binding step.
void offerBattleWindows();

} // namespace velkin
