/*
 * Checks loading, playing and shutting down sound through the mixer, using WAV data built in
 * memory. The fixture creates and initializes the system, and skips the test when no audio driver
 * opens. Sounds and channels come from that system but are held by the tests, so they can outlive
 * its shutdown.
 */
#include "platform/SoundSystem.h"
#include "support/ActionRootScope.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// A WAV file of `seconds` of silence, 16-bit mono.
std::string silentWav(double seconds)
{
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    const std::uint32_t data = samples * 2;
    std::string w;
    // Appends the number in the machine's own byte order, which must be little-endian because WAV
    // is.
    auto u32 = [&w](std::uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&w](std::uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    w += "RIFF";
    // Counts what follows this field: 36 bytes of remaining headers plus the samples. Two seconds
    // give 44100 samples, 88200 data bytes and 88236 here.
    u32(36 + data);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(data);
    w.append(data, '\0');
    return w;
}

class MixerSoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dummy driver needs no sound hardware. The final 0 keeps a driver already chosen in
        // the environment, and the call must precede `initialize`, which opens the audio.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        system = plat::makeMixerSoundSystem();
        if (!system->initialize())
            GTEST_SKIP() << "no audio driver";
    }
    void TearDown() override
    {
        // Also runs after a skipped set-up, so `shutdown` has to cope with a failed `initialize`.
        if (system)
            system->shutdown();
    }
    std::shared_ptr<plat::SoundSystem> system;
};

TEST_F(MixerSoundSystemTest, EffectsAndStreamedMusicPlayFromMemory)
{
    auto bytes = std::make_shared<const std::string>(silentWav(2));
    auto effect = system->createSound();
    auto music = system->createSound();
    // The flag selects streaming: off for the effect, on for the music, both from the same bytes.
    ASSERT_TRUE(effect->load(bytes, false));
    ASSERT_TRUE(music->load(bytes, true));
    auto musicChn = system->createChannel();
    auto chn = system->createChannel();

    chn->setVolume(0.5);
    chn->play(effect);
    EXPECT_TRUE(chn->isPlaying());
    musicChn->setLooping(true);
    musicChn->play(music);
    EXPECT_TRUE(musicChn->isPlaying());
    EXPECT_TRUE(chn->isPlaying()) << "music and effects mix";

    chn->stop();
    EXPECT_FALSE(chn->isPlaying());
    musicChn->stop();
    EXPECT_FALSE(musicChn->isPlaying());
}

TEST_F(MixerSoundSystemTest, BytesThatAreNotAudioAreRefusedAndPlayNothing)
{
    testing_support::PlatLogCapture log;
    auto chn = system->createChannel();
    for (std::string bad :
         {std::string("this is not a sound file at all"), std::string(), std::string(64, '\xff')}) {
        // Whole and streamed loading must both refuse the data, and a channel given the unloaded
        // sound must stay silent.
        for (bool streaming : {false, true}) {
            auto s = system->createSound();
            EXPECT_FALSE(s->load(std::make_shared<const std::string>(bad), streaming));
            EXPECT_FALSE(s->loaded());
            chn->play(s);
            EXPECT_FALSE(chn->isPlaying());
        }
    }
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(MixerSoundSystemTest, SoundsOutlivingTheSystemReleaseSafely)
{
    auto s = system->createSound();
    ASSERT_TRUE(s->load(std::make_shared<const std::string>(silentWav(0.5)), false));
    auto chn = system->createChannel();
    chn->play(s);
    // `TearDown` calls this again, so a second shutdown has to be harmless.
    system->shutdown();
    EXPECT_FALSE(s->loaded());
    EXPECT_FALSE(chn->isPlaying());
    // Playing and releasing after shutdown have to return without touching the closed mixer.
    chn->play(s);
    s->release();
}

} // namespace
