#pragma once

#include "norva/core/Value.h"
#include "norva/manager/SoundManager.h"

#include <functional>
#include <memory>

namespace velkin {

// The game's sound player: plays sounds by sound-source id through the sound-source data
// table, with one volume from 0 to 100. Music loops, effects play once.
class Sound : public norva::SoundManager {
public:
    std::string className() const override { return "Sound"; }

    // Nothing when the volume is 0 or the id has no row.
    std::shared_ptr<norva::SoundObject> playSound(const norva::Value& srcId, bool music = false);
    void stopSound(const norva::Value& srcId);
    // Clamped into 0 to 100; later plays use it.
    void setVolume(double volume);
    double getVolume() const { return m_volume; }

    // The row lookup the player reads `srcPath` from: (table key, id) -> row, as the game's
    // data-table getter answers it. Until one is plugged in no id has a row.
    using DataLookup = std::function<norva::Value(const norva::Value& key, const norva::Value& id)>;
    static void setDataLookup(DataLookup lookup);
    // Forgets the id cache shared by every player.
    static void resetState();
    // Test tooling (the UI fixtures' report): told of every play asked for, played or not.
    using PlayObserver = std::function<void(const norva::Value& srcId, bool music)>;
    static void setPlayObserver(PlayObserver observer);

private:
    double m_volume = 100;
};

// The game's one sound player (made by the bootstrap; empty before).
std::shared_ptr<Sound>& gSound();

} // namespace velkin
