#pragma once

namespace velkin {

// Offers the mall, welfare and offer windows to the bootstrap's binding step.
void offerShopWindows();

} // namespace velkin
