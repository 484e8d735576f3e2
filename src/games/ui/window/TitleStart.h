#pragma once

namespace velkin {

// The title's Start, after its click sound and before its developer codes (both the title
// window's): the client's level data is cleared; in the remote mode the login window opens and
// nothing is sent until it posts "updateLogin"; in the local mode the base info, hero list and
// mission list requests go out in that order, the platform hears of the login (only with a
// platform bridge), and the hub scene opens.
void titleStart();

} // namespace velkin
