#pragma once

namespace velkin {

// Offers the mail, account and server windows and the placeholder and update windows to the
// bootstrap's binding step.
void offerMailAccountWindows();

} // namespace velkin
