#pragma once

#include "norva/sound/SoundObject.h"
#include "platform/Object.h"

#include <memory>
#include <optional>
#include <string>

namespace norva {

// Keeps one sound object per file path for the whole run, holds the music and effect switches
// and hands the work to a back-end class (SoundMixer unless setSoundClass chose another).
// The back end, the initialised mark and the cache are process-wide: every instance, the
// game's sound player included, shares them.
class SoundManager : public plat::Object {
public:
    static SoundManager& get();
    // Disposes every cached sound and goes back to the default back end, not initialised.
    static void resetState();
    std::string className() const override { return "SoundManager"; }

    // Once per run: the back-end class's own initialize, when it has one.
    void initialize();
    bool isInitialized() const;
    void setSoundClass(const SoundClass& soundClass);
    const SoundClass& soundClass() const;

    std::shared_ptr<SoundObject> getBGM(const std::string& path, std::optional<double> volume = std::nullopt,
                                        std::optional<bool> looping = std::nullopt);
    std::shared_ptr<SoundObject> getSFX(const std::string& path, std::optional<double> volume = std::nullopt,
                                        std::optional<bool> looping = std::nullopt);
    // The first request for a path makes its object and decides whether it is music or an
    // effect; a volume given sets it, a looping of true switches looping on.
    std::shared_ptr<SoundObject> getSound(const std::string& path, std::optional<double> volume,
                                          std::optional<bool> looping, bool music, bool sfx);
    // The cached object of a path, or nothing.
    std::shared_ptr<SoundObject> findSound(const std::string& path) const;

    // Setting a switch initialises the back end first, so the setting survives its start.
    void setBGMEnabled(bool on);
    void setSFXEnabled(bool on);
    void setSoundEnabled(bool on);
    bool getBGMEnabled() const;
    bool getSFXEnabled() const;
    bool getSoundEnabled() const;
};

} // namespace norva
