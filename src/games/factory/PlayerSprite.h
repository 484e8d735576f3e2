#pragma once

#include "norva/globals/PoolConfig.h"

namespace velkin {

// The shared content object of one content file, as the pool context "sPlayerSprite" makes it:
// sub-key the file path, arguments the texture prefix, the player type and an optional colour
// format. "cFlipBook" makes a flip-book sheet, any other type a tweened library (its folder and
// the prefix set for its nested files). A file that cannot be read or is refused gives nothing
// (logged), so the pool keeps no empty object and a later request tries the file again. The
// destroyer disposes the object.
norva::PoolContextDef playerSpriteContext();

} // namespace velkin
