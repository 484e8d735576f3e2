/*
 * Plays sounds through SDL_mixer, with one MixerState shared by the system and the sounds and
 * channels it creates. Its open flag tells them whether the mixer may be called: initialize sets
 * it and shutdown clears it. A sound holds either a chunk, played on the channel's own mixer
 * index, or a music, which plays on a single stream whose owner the state records. Sounds are
 * loaded after initialize, and again after a shutdown, since that releases them.
 */
#include "platform/Log.h"
#include "platform/SoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <vector>

namespace plat {

namespace {

class MixerChannel;

// What the system's sounds and channels share; they hold it, so a sound released after the
// system shut down finds it closed and does nothing.
struct MixerState {
    bool open = false;
    int channels = 0;
    const MixerChannel* musicOwner = nullptr;
    // Weak, so the list keeps no sound alive; shutdown uses it to free those still held elsewhere.
    std::vector<std::weak_ptr<class MixerSound>> sounds;
};

// Maps 0..1 to the mixer's 0..128, rounding to nearest: 0.7 gives 89.6 + 0.5, cut to 90.
int mixVolume(double v)
{
    return static_cast<int>(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME + 0.5);
}

class MixerSound : public Sound {
public:
    explicit MixerSound(std::shared_ptr<MixerState> state) : m_state(std::move(state)) {}
    ~MixerSound() override { release(); }

    bool load(std::shared_ptr<const std::string> bytes, bool streaming) override
    {
        // The old sound goes first, so a load that fails leaves nothing loaded.
        release();
        m_streaming = streaming;
        if (!m_state->open)
            return false;
        if (!bytes || bytes->empty()) {
            logError("Sound: no bytes to load");
            return false;
        }
        if (bytes->size() > static_cast<std::size_t>(INT32_MAX)) {
            logError("Sound: the sound file is too large");
            return false;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        if (!rw) {
            logError(std::string("Sound: ") + SDL_GetError());
            return false;
        }
        // The 1 hands rw to the mixer, which closes it on failure too.
        if (streaming)
            m_music = Mix_LoadMUS_RW(rw, 1);
        else
            m_chunk = Mix_LoadWAV_RW(rw, 1);
        if (!m_music && !m_chunk) {
            logError(std::string("Sound: the bytes are not a sound that can be played: ") + Mix_GetError());
            return false;
        }
        // SDL reads this memory in place and a music is decoded from it while it plays, so the
        // bytes are kept until release has freed the music.
        m_bytes = std::move(bytes);
        return true;
    }

    void release() override
    {
        if (m_state->open) {
            if (m_chunk)
                Mix_FreeChunk(m_chunk);
            if (m_music)
                Mix_FreeMusic(m_music);
        }
        m_chunk = nullptr;
        m_music = nullptr;
        m_bytes.reset();
    }

    bool loaded() const override { return m_chunk || m_music; }
    Mix_Chunk* chunk() const { return m_chunk; }
    Mix_Music* music() const { return m_music; }

private:
    std::shared_ptr<MixerState> m_state;
    std::shared_ptr<const std::string> m_bytes;
    Mix_Chunk* m_chunk = nullptr;
    Mix_Music* m_music = nullptr;
};

class MixerChannel : public SoundChannel {
public:
    MixerChannel(std::shared_ptr<MixerState> state, int index) : m_state(std::move(state)), m_index(index) {}
    ~MixerChannel() override
    {
        // Leaves no dangling owner that a later channel at the same address could match.
        if (m_state->musicOwner == this)
            m_state->musicOwner = nullptr;
    }

    void play(const std::shared_ptr<Sound>& sound) override
    {
        // Halts even when the new sound turns out to be unusable, so play with null acts as a
        // stop. It also gives up the music stream; otherwise isPlaying would go on asking about
        // music after an effect starts.
        stop();
        auto s = std::dynamic_pointer_cast<MixerSound>(sound);
        if (!m_state->open || !s || !s->loaded())
            return;
        if (s->chunk()) {
            Mix_Volume(m_index, mixVolume(m_volume));
            // This count is of extra repeats, so 0 plays once; Mix_PlayMusic below counts whole
            // plays, so once is 1.
            if (Mix_PlayChannel(m_index, s->chunk(), m_looping ? -1 : 0) < 0)
                logWarn(std::string("Sound: the effect could not be played: ") + Mix_GetError());
            return;
        }
        // SDL_mixer streams one music at a time: a channel that starts one takes the stream over.
        m_state->musicOwner = this;
        Mix_VolumeMusic(mixVolume(m_volume));
        if (Mix_PlayMusic(s->music(), m_looping ? -1 : 1) < 0)
            logWarn(std::string("Sound: the music could not be played: ") + Mix_GetError());
    }

    void stop() override
    {
        if (!m_state->open)
            return;
        Mix_HaltChannel(m_index);
        if (m_state->musicOwner == this) {
            Mix_HaltMusic();
            m_state->musicOwner = nullptr;
        }
    }

    void setVolume(double volume) override
    {
        // Kept even while the system is closed, for play to apply. The music volume is global, so
        // only the channel that owns the stream touches it.
        m_volume = std::clamp(volume, 0.0, 1.0);
        if (!m_state->open)
            return;
        Mix_Volume(m_index, mixVolume(m_volume));
        if (m_state->musicOwner == this)
            Mix_VolumeMusic(mixVolume(m_volume));
    }

    void setLooping(bool on) override { m_looping = on; }

    bool isPlaying() const override
    {
        if (!m_state->open)
            return false;
        if (m_state->musicOwner == this)
            return Mix_PlayingMusic() != 0;
        return Mix_Playing(m_index) != 0;
    }

private:
    std::shared_ptr<MixerState> m_state;
    int m_index;
    double m_volume = 1;
    bool m_looping = false;
};

class MixerSystem : public SoundSystem {
public:
    ~MixerSystem() override { shutdown(); }

    bool initialize() override
    {
        if (m_state->open)
            return true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logError(std::string("Sound: no audio: ") + SDL_GetError());
            return false;
        }
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            logError(std::string("Sound: the audio output could not be opened: ") + Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        m_state->open = true;
        // Channels made before the audio opened were only counted; this allocates them. At least
        // one is asked for, since zero would free all mixer channels.
        Mix_AllocateChannels(std::max(m_state->channels, 1));
        return true;
    }

    std::shared_ptr<Sound> createSound() override
    {
        auto s = std::make_shared<MixerSound>(m_state);
        auto& list = m_state->sounds;
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }),
                   list.end());
        list.push_back(s);
        return s;
    }

    std::shared_ptr<SoundChannel> createChannel() override
    {
        // Indices are not reused: the first channel gets 0 and raises the count to 1.
        int index = m_state->channels++;
        if (m_state->open)
            Mix_AllocateChannels(m_state->channels);
        return std::make_shared<MixerChannel>(m_state, index);
    }

    void shutdown() override
    {
        if (!m_state->open)
            return;
        // The order matters: playback halts, then sounds are freed while open is still true,
        // because release skips the mixer once it is false; only then does the device close.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        m_state->musicOwner = nullptr;
        for (auto& w : m_state->sounds)
            if (auto s = w.lock())
                s->release();
        m_state->sounds.clear();
        m_state->open = false;
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    std::shared_ptr<MixerState> m_state = std::make_shared<MixerState>();
};

std::shared_ptr<SoundSystem>& currentSystem()
{
    static std::shared_ptr<SoundSystem> s;
    return s;
}

} // namespace

std::shared_ptr<SoundSystem> makeMixerSoundSystem()
{
    return std::make_shared<MixerSystem>();
}

SoundSystem& SoundSystem::current()
{
    auto& s = currentSystem();
    if (!s)
        s = makeMixerSoundSystem();
    return *s;
}

// Installing the system already in place does not shut it down. After null, the next current()
// builds a mixer system.
void SoundSystem::setCurrent(std::shared_ptr<SoundSystem> system)
{
    auto& s = currentSystem();
    if (s && s != system)
        s->shutdown();
    s = std::move(system);
}

void SoundSystem::shutdownCurrent()
{
    // The system stays installed, so initialize can open it again.
    if (auto& s = currentSystem())
        s->shutdown();
}

} // namespace plat
