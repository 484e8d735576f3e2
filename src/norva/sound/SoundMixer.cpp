/*
 * Plays sounds through platform channels shared by all mixer objects. load() reads a file into a
 * buffer and hands it to a platform sound; play() takes the music channel or the next effect
 * channel of a ring, and stop() acts on the channel last taken. The shared state sits in one
 * record, and its two switches decide whether play() sounds or only prepares the channel.
 */
#include "norva/sound/SoundMixer.h"

#include "norva/util/Logger.h"
#include "platform/FileSystem.h"

#include <vector>

namespace norva {

namespace {

struct MixerClassState {
    bool initialized = false;
    std::shared_ptr<plat::SoundChannel> curMusicChn;
    std::shared_ptr<plat::Sound> curMusic;
    std::vector<std::shared_ptr<plat::SoundChannel>> soundChns;
    // Counts from 1, so play() subtracts 1 to index soundChns.
    int curSoundChnIdx = 1;
    bool bgmEnabled = true;
    bool sfxEnabled = true;
    SoundMixer::FileReader reader;
};

MixerClassState& state()
{
    static MixerClassState s;
    return s;
}

std::optional<std::string> readBytes(const std::string& path)
{
    // A failure of a plugged-in reader is not logged here, only one of the disk read.
    if (state().reader)
        return state().reader(path);
    auto bytes = plat::fs::readFile(path);
    if (!bytes)
        Logger::error("SoundMixer", "load()", "cannot read the sound file:", path);
    return bytes;
}

} // namespace

const SoundClass& SoundMixer::soundClass()
{
    static const SoundClass c{
        "SoundMixer",
        [] { return std::make_shared<SoundMixer>(); },
        &SoundMixer::initialize,
        &setBGMEnabled,
        &setSFXEnabled,
        &getBGMEnabled,
        &getSFXEnabled,
    };
    return c;
}

void SoundMixer::initialize()
{
    MixerClassState& s = state();
    plat::SoundSystem& system = plat::SoundSystem::current();
    system.initialize();
    s.curMusicChn = system.createChannel();
    // Cleared first, so a second call does not grow the ring past MAX_CHANNELS. The file reader is
    // left alone and survives a start.
    s.soundChns.clear();
    for (int i = 0; i < MAX_CHANNELS; ++i)
        s.soundChns.push_back(system.createChannel());
    s.curSoundChnIdx = 1;
    s.bgmEnabled = true;
    s.sfxEnabled = true;
    s.curMusic = nullptr;
    s.initialized = true;
}

bool SoundMixer::isInitialized()
{
    return state().initialized;
}

void SoundMixer::setBGMEnabled(bool on)
{
    MixerClassState& s = state();
    s.bgmEnabled = on;
    if (!s.curMusic || !s.curMusicChn)
        return;
    if (on)
        s.curMusicChn->play(s.curMusic);
    else
        s.curMusicChn->stop();
}

void SoundMixer::setSFXEnabled(bool on)
{
    MixerClassState& s = state();
    s.sfxEnabled = on;
    // Switching effects on again resumes none of those cut off here.
    if (!on)
        for (auto& chn : s.soundChns)
            chn->stop();
}

bool SoundMixer::getBGMEnabled()
{
    return state().bgmEnabled;
}

bool SoundMixer::getSFXEnabled()
{
    return state().sfxEnabled;
}

int SoundMixer::curSoundChnIdx()
{
    return state().curSoundChnIdx;
}

std::shared_ptr<plat::Sound> SoundMixer::curMusic()
{
    return state().curMusic;
}

void SoundMixer::setFileReader(FileReader reader)
{
    state().reader = std::move(reader);
}

void SoundMixer::resetState()
{
    MixerClassState& s = state();
    // Channels are stopped before they are dropped, since a sound object may still hold one in
    // m_chn.
    for (auto& chn : s.soundChns)
        chn->stop();
    if (s.curMusicChn)
        s.curMusicChn->stop();
    s = MixerClassState{};
}

void SoundMixer::load(const std::string& path, bool music, bool sfx)
{
    // Music wins when both flags are set; with neither, the sound also goes to the music channel.
    m_isSfx = !music && sfx;
    m_buffer.reset();
    if (m_sound)
        m_sound->release();
    m_sound = plat::SoundSystem::current().createSound();
    auto bytes = readBytes(path);
    if (!bytes)
        return;
    m_buffer = std::make_shared<const std::string>(std::move(*bytes));
    if (!m_sound->load(m_buffer, music))
        Logger::error("SoundMixer", "load()", "not a playable sound:", path);
}

void SoundMixer::play()
{
    MixerClassState& s = state();
    // A mixer used before the manager started it still gets its channels.
    if (!s.initialized)
        initialize();
    // Music already playing is left running rather than restarted.
    if (m_sound && m_sound == s.curMusic && m_chn && m_chn->isPlaying())
        return;
    std::shared_ptr<plat::SoundChannel> chn;
    if (m_isSfx) {
        chn = s.soundChns[static_cast<std::size_t>(s.curSoundChnIdx - 1)];
        // At 20 the effect takes soundChns[19], and 20 % 20 + 1 points the next one at channel 1.
        s.curSoundChnIdx = s.curSoundChnIdx % MAX_CHANNELS + 1;
    } else {
        chn = s.curMusicChn;
        // Recorded even while music is switched off, so that setBGMEnabled(true) can start it
        // later.
        s.curMusic = m_sound;
    }
    m_chn = chn;
    chn->stop();
    chn->setVolume(m_volume);
    chn->setLooping(m_looping);
    if (m_isSfx ? !s.sfxEnabled : !s.bgmEnabled)
        return;
    chn->play(m_sound);
}

void SoundMixer::stop()
{
    if (!m_chn)
        return;
    m_chn->stop();
    // Forgetting the music keeps setBGMEnabled(true) from starting it again.
    if (m_chn == state().curMusicChn)
        state().curMusic = nullptr;
}

void SoundMixer::dispose()
{
    // Stopping comes first, so the channel is not left playing a released sound.
    stop();
    if (m_sound)
        m_sound->release();
    m_sound = nullptr;
    m_buffer.reset();
}

} // namespace norva
