/*
 * Registers the completion listener and answers world hit tests from whichever inner player is
 * held, asking for a tweened one first and then a flip-book; with neither, nothing is hit.
 */
#include "games/factory/AniPlayerVK.h"

#include "norva/factory/AniPlayer.h"
#include "norva/factory/FlipPlayer.h"

namespace velkin {

void AniPlayerVK::setCompleteListener(norva::PlayerListener callback)
{
    setListener(EVENT_COMPLETE, std::move(callback));
}

bool AniPlayerVK::hitTestWorld(double x, double y, double z) const
{
    if (auto tweened = aniPlayer()) {
        // A slot may hold no prop, so each is checked before use; the first hit ends the search.
        for (const auto& slot : tweened->getProps())
            if (slot.prop && slot.prop->hitTestWorld(x, y, z))
                return true;
        return false;
    }
    if (auto flip = flipPlayer())
        return flip->hitTestWorld(x, y, z);
    return false;
}

} // namespace velkin
