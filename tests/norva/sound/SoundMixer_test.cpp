/*
 * Plays sounds obtained from SoundManager and checks which channel of a recording sound system
 * each one reaches. Music has one channel of its own, while effects take the others in rotation,
 * and the two groups are switched on and off separately. SetUp installs the recorder and a file
 * reader before a test asks for its first sound, so no audio device or file is needed.
 */
#include "norva/manager/SoundManager.h"
#include "norva/sound/SoundMixer.h"
#include "support/RecordingSound.h"

#include <gtest/gtest.h>

using namespace norva;
using testing_support::RecordingSoundSystem;

namespace {

// Effects use channels 1 to MAX_CHANNELS, so 0 never meets their rotation.
constexpr int MUSIC = 0;

// The mixer over a recording sound system; every path reads as its own name.
class SoundMixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec = RecordingSoundSystem::install();
        // Returning the path as the file's content lets rec->playing() be compared with the name a
        // test asked for.
        SoundMixer::setFileReader([](const std::string& path) -> std::optional<std::string> { return path; });
    }
    void TearDown() override
    {
        // Uninstalls the recorder while rec still holds it; the fixture's members go after
        // TearDown.
        plat::SoundSystem::setCurrent(nullptr);
    }

    std::shared_ptr<SoundMixer> sfx(const std::string& path, std::optional<double> volume = std::nullopt)
    {
        return std::dynamic_pointer_cast<SoundMixer>(mgr.getSFX(path, volume));
    }
    std::shared_ptr<SoundMixer> bgm(const std::string& path)
    {
        return std::dynamic_pointer_cast<SoundMixer>(mgr.getBGM(path));
    }
    // Counts the recorded starts, which playing() can't tell: a restarted music looks the same
    // there.
    std::size_t playsOn(int channel) const
    {
        std::size_t n = 0;
        for (const auto& c : rec->callsOf("play"))
            n += c.channel == channel;
        return n;
    }

    std::shared_ptr<RecordingSoundSystem> rec;
    SoundManager& mgr = SoundManager::get();
};

TEST_F(SoundMixerTest, EffectsTakeTheChannelsInTurnAndThe21stCutsOffChannelOne)
{
    for (int i = 1; i <= SoundMixer::MAX_CHANNELS; ++i) {
        sfx("sfx" + std::to_string(i))->play();
        EXPECT_EQ(rec->playing(i), "sfx" + std::to_string(i));
    }
    // After 20 plays the index has wrapped round from 20 to 1. It names the channel the next
    // effect will take, not the last one used.
    EXPECT_EQ(SoundMixer::curSoundChnIdx(), 1);
    auto last = sfx("sfx21");
    last->play();
    EXPECT_EQ(rec->playing(1), "sfx21");
    EXPECT_EQ(last->chn(), sfx("sfx1")->chn()) << "the 21st effect reuses channel 1";
    EXPECT_EQ(SoundMixer::curSoundChnIdx(), 2);
    EXPECT_EQ(rec->playing(2), "sfx2");
    EXPECT_EQ(playsOn(MUSIC), 0u);
}

TEST_F(SoundMixerTest, PlayingTheRunningMusicAgainDoesNotRestartIt)
{
    auto battle = bgm("battle");
    battle->play();
    battle->play();
    EXPECT_EQ(playsOn(MUSIC), 1u);
    EXPECT_EQ(SoundMixer::curMusic(), battle->sound());

    // Ends the music as if it had run out. It is still the current music, so play() has to look at
    // whether the channel is busy too.
    rec->finish(MUSIC);
    battle->play();
    EXPECT_EQ(playsOn(MUSIC), 2u) << "a music that ended plays again";

    auto title = bgm("title");
    title->play();
    EXPECT_EQ(rec->playing(MUSIC), "title");
    EXPECT_EQ(SoundMixer::curMusic(), title->sound());
}

TEST_F(SoundMixerTest, MusicSwitchedOffBecomesCurrentSilentlyAndStartsWhenSwitchedOn)
{
    mgr.setBGMEnabled(false);
    auto m = bgm("main");
    m->play();
    EXPECT_EQ(playsOn(MUSIC), 0u);
    EXPECT_EQ(SoundMixer::curMusic(), m->sound());
    EXPECT_FALSE(mgr.getBGMEnabled());

    // Switching on starts the current music by itself, with no further play() call. The two starts
    // counted below both come from the switch.
    mgr.setBGMEnabled(true);
    EXPECT_EQ(rec->playing(MUSIC), "main");

    mgr.setBGMEnabled(false);
    EXPECT_EQ(rec->playing(MUSIC), "");
    mgr.setBGMEnabled(true);
    EXPECT_EQ(rec->playing(MUSIC), "main");
    EXPECT_EQ(playsOn(MUSIC), 2u) << "switching on plays the music again from its start";

    // stop() also clears the current music, which is what keeps the later switch from starting it.
    m->stop();
    EXPECT_EQ(SoundMixer::curMusic(), nullptr);
    mgr.setBGMEnabled(false);
    mgr.setBGMEnabled(true);
    EXPECT_EQ(rec->playing(MUSIC), "") << "a stopped music is no longer current";
}

TEST_F(SoundMixerTest, EffectsSwitchedOffStopEveryChannelAndStaySilentWhileOff)
{
    for (int i = 1; i <= 3; ++i)
        sfx("e" + std::to_string(i))->play();
    bgm("music")->play();
    mgr.setSFXEnabled(false);
    for (int i = 1; i <= SoundMixer::MAX_CHANNELS; ++i)
        EXPECT_EQ(rec->playing(i), "") << i;
    EXPECT_EQ(rec->playing(MUSIC), "music") << "the music switch is separate";

    // Drops the four starts made above, so that an empty list proves e4 and e5 made none.
    rec->clearCalls();
    sfx("e4")->play();
    sfx("e5")->play();
    EXPECT_TRUE(rec->callsOf("play").empty());
    // The first three effects took channels 1 to 3, e4 and e5 took 4 and 5, so 6 is next.
    EXPECT_EQ(SoundMixer::curSoundChnIdx(), 6) << "silent effects still take a channel each";
    EXPECT_FALSE(mgr.getSFXEnabled());
    EXPECT_TRUE(mgr.getSoundEnabled()) << "music is still on";
    mgr.setSoundEnabled(false);
    EXPECT_FALSE(mgr.getSoundEnabled());
}

TEST_F(SoundMixerTest, StoppingAnEffectStopsWhateverPlaysOnItsChannelNow)
{
    auto first = sfx("first");
    first->play();
    for (int i = 2; i <= SoundMixer::MAX_CHANNELS; ++i)
        sfx("fill" + std::to_string(i))->play();
    // Channels 1 to 20 are taken, so this one wraps round to channel 1, the one first still
    // remembers. stop() works by channel number and silences the newcomer.
    sfx("newcomer")->play();
    ASSERT_EQ(rec->playing(1), "newcomer");
    first->stop();
    EXPECT_EQ(rec->playing(1), "");
}

TEST_F(SoundMixerTest, ChannelGetsTheVolumeAndLoopingOfTheSoundWhenItPlays)
{
    sfx("click", 0.25)->play();
    EXPECT_DOUBLE_EQ(rec->volume(1), 0.25);
    EXPECT_FALSE(rec->looping(1));
    // The third argument asks for looping. Both settings belong to the sound and reach the channel
    // at play().
    mgr.getBGM("theme", 0.5, true)->play();
    EXPECT_DOUBLE_EQ(rec->volume(MUSIC), 0.5);
    EXPECT_TRUE(rec->looping(MUSIC));
}

TEST_F(SoundMixerTest, DisposeStopsAndReleasesTheSound)
{
    auto e = sfx("gone");
    e->play();
    e->dispose();
    EXPECT_EQ(rec->playing(1), "");
    EXPECT_EQ(e->sound(), nullptr);
    e->play();
    // Channel 2 would have been next after the first play.
    EXPECT_EQ(rec->playing(2), "") << "a disposed sound plays nothing";
}

TEST_F(SoundMixerTest, UnreadableFileGivesACachedSoundThatPlaysNothing)
{
    // Replaces the reader from SetUp, which puts its own back before the next test.
    SoundMixer::setFileReader([](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    auto e = sfx("missing");
    ASSERT_NE(e, nullptr);
    e->play();
    EXPECT_EQ(rec->playing(1), "");
    // A failed read still yields an object, so callers need no null check, and asking again
    // returns the same one.
    EXPECT_EQ(mgr.getSFX("missing"), e);
}

} // namespace
