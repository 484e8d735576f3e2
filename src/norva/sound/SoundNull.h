#pragma once

#include "norva/sound/SoundObject.h"

namespace norva {

// The silent back end: every per-sound operation is accepted and nothing sounds. Its switches
// are only remembered, so the settings still read back what was set.
class SoundNull : public SoundObject {
public:
    std::string className() const override { return "SoundNull"; }
    static const SoundClass& soundClass();

    static void initialize() {}
    static void setBGMEnabled(bool on);
    static void setSFXEnabled(bool on);
    static bool getBGMEnabled();
    static bool getSFXEnabled();

    void load(const std::string&, bool, bool) override {}
    void setVolume(double volume) override { m_volume = volume; }
    void setLooping(bool on) override { m_looping = on; }
    void play() override {}
    void stop() override {}
    void dispose() override {}
};

} // namespace norva
