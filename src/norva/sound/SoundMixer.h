#pragma once

#include "norva/sound/SoundObject.h"
#include "platform/SoundSystem.h"

#include <functional>
#include <optional>
#include <string>

namespace norva {

// The default back end over the platform's mixing sound system: one music channel and
// MAX_CHANNELS effect channels taken in turn, so the 21st effect cuts off the oldest one.
class SoundMixer : public SoundObject {
public:
    static constexpr int MAX_CHANNELS = 20;

    std::string className() const override { return "SoundMixer"; }
    static const SoundClass& soundClass();

    // Starts the platform's sound system, makes the channels, points the next effect at
    // channel 1, turns both switches on and forgets the current music.
    static void initialize();
    static bool isInitialized();
    static void setBGMEnabled(bool on);
    static void setSFXEnabled(bool on);
    static bool getBGMEnabled();
    static bool getSFXEnabled();
    // The number (1 to MAX_CHANNELS) of the channel the next effect takes.
    static int curSoundChnIdx();
    static std::shared_ptr<plat::Sound> curMusic();

    // Where sound files are read from: the bytes of a path, or nothing when it cannot be read.
    // The default reads the disk; the resource library plugs its own reading in here.
    using FileReader = std::function<std::optional<std::string>(const std::string& path)>;
    static void setFileReader(FileReader reader);
    // Drops the class state (channels, current music, switches, reader) for a fresh start.
    static void resetState();

    void load(const std::string& path, bool music, bool sfx) override;
    void setVolume(double volume) override { m_volume = volume; }
    void setLooping(bool on) override { m_looping = on; }
    void play() override;
    void stop() override;
    void dispose() override;

    bool isSfx() const { return m_isSfx; }
    const std::shared_ptr<plat::SoundChannel>& chn() const { return m_chn; }
    const std::shared_ptr<plat::Sound>& sound() const { return m_sound; }

private:
    std::shared_ptr<const std::string> m_buffer;
    std::shared_ptr<plat::Sound> m_sound;
    std::shared_ptr<plat::SoundChannel> m_chn;
    bool m_isSfx = false;
};

} // namespace norva
