#pragma once

namespace velkin {

// Fills the bootstrap's start step with the local game server: the loopback's client end
// "fake", then the server on it; and the server's platform port over the SDK module. Called once
// by the entry, before the application starts.
void wireServer();

// The server's platform port over the game's SDK module (the SDK switch, the phone check, the
// payment opener and the analytics reports). Tools that run the server alone install it too.
void installServerPlatform();

} // namespace velkin
