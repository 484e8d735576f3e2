#pragma once

#include "games/factory/AniPlayerMid.h"
#include "norva/factory/PlayerEvents.h"

#include <memory>
#include <string>

namespace velkin {

// The game player the drivers use.
class AniPlayerVK : public AniPlayerMid {
public:
    std::string className() const override { return "AniPlayerVK"; }
    static std::shared_ptr<AniPlayerVK> make() { return std::make_shared<AniPlayerVK>(); }

    void stopAnim() { stop(); }
    // The callback of "eventComplete", called with the inner player.
    void setCompleteListener(norva::PlayerListener callback);
    // A tweened player: any of its layer props contains the point; a flip-book: its own prop.
    bool hitTestWorld(double x, double y, double z = 0) const;
};

} // namespace velkin
