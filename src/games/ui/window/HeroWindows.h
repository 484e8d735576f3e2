#pragma once

namespace velkin {

// Offers the hero windows' classes (the roster, the hero info, combination and skill dialogs,
// the upgrade windows and their base, the hero picker) to the window registry.
void offerHeroWindows();

} // namespace velkin
