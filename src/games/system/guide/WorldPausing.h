#pragma once

namespace velkin {

// A scene with a battle world that the tutorial can hold still and let go ("pauseGame",
// "resumeGame"); scenes without one are left alone.
class WorldPausing {
public:
    virtual ~WorldPausing() = default;
    virtual void pauseWorld() = 0;
    virtual void resumeWorld() = 0;
};

} // namespace velkin
