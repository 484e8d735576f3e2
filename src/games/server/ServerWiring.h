#pragma once

namespace velkin {

// Fills the bootstrap's start step with the local game server: the loopback's client end
// "fake", then the server on it. Called once by the entry, before the application starts.
void wireServer();

} // namespace velkin
