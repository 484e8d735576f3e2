#pragma once

namespace velkin {

// Fills the bootstrap's seams of the messaging modules: the connection manager made with the
// game modules, pumped by the global tick, and the mail manager's request. Called once by the
// entry, before the application starts.
void wireNetwork();

} // namespace velkin
