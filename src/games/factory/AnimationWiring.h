#pragma once

namespace velkin {

// Fills the seams of the animation players: the game's pool configuration (setGamePoolConfig),
// the bootstrap's installAnimationHooks step and the extension step's part for the tweened
// sprite sheet. Called once by the entry, before the application starts.
void wireAnimation();

// Points the tweened library's hooks at the pools: platform objects of the six kinds come from
// and go back to the pool context of their kind's name, and a nested animation is a player of
// "cAniPlayer" for the path of the parent's folder, the name and the data-file extension, with
// the parent's texture prefix.
void installAnimationHooks();

} // namespace velkin
