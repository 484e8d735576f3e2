#pragma once

#include "platform/Object.h"

#include <memory>
#include <string>

namespace plat {

// A sound loaded from bytes in memory. A streamed sound is decoded while it plays and reads the
// bytes it was given all along, so it keeps them.
class Sound : public Object {
public:
    std::string className() const override { return "Sound"; }
    // False (logged) when the bytes are not a sound the system can decode; the sound then plays
    // nothing.
    [[nodiscard]] virtual bool load(std::shared_ptr<const std::string> bytes, bool streaming) = 0;
    virtual void release() = 0;
    virtual bool loaded() const = 0;
    bool streaming() const { return m_streaming; }

protected:
    bool m_streaming = false;
};

// One voice of the mixer: plays one sound at a time with its own volume and looping.
class SoundChannel : public Object {
public:
    std::string className() const override { return "SoundChannel"; }
    // Starts the sound from its beginning; an absent or unloaded sound plays nothing.
    virtual void play(const std::shared_ptr<Sound>& sound) = 0;
    virtual void stop() = 0;
    // 0 to 1.
    virtual void setVolume(double volume) = 0;
    virtual void setLooping(bool on) = 0;
    virtual bool isPlaying() const = 0;
};

// The platform's mixing sound system. The default is SDL_mixer (SDL_AUDIODRIVER=dummy runs it
// without a device); tests install a recording system.
class SoundSystem {
public:
    virtual ~SoundSystem() = default;

    static SoundSystem& current();
    // Replaces the current system (nullptr: back to the default); the old one is shut down.
    static void setCurrent(std::shared_ptr<SoundSystem> system);
    // Shuts the current system down (before the window's SDL goes away at exit).
    static void shutdownCurrent();

    // Opens the audio output; false (logged) without a usable device, after which sounds stay
    // silent but every call still works.
    [[nodiscard]] virtual bool initialize() = 0;
    virtual std::shared_ptr<Sound> createSound() = 0;
    virtual std::shared_ptr<SoundChannel> createChannel() = 0;
    // Stops and releases everything; later calls on old sounds and channels do nothing.
    virtual void shutdown() {}
};

// The SDL_mixer system: chunks for sounds loaded whole, the one music stream for streamed ones.
std::shared_ptr<SoundSystem> makeMixerSoundSystem();

} // namespace plat
