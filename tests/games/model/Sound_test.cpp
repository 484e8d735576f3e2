/*
 * Tests a sound player from id to output: the id is resolved to a path through an injected data
 * lookup, the path is loaded through the mixer's file reader, and a recording sound system notes
 * what is played. Music is seen on channel 0 and the effect on channel 1. The recorder has to be
 * installed and the lookup set before a sound is played.
 */
#include "games/model/Sound.h"
#include "norva/core/Table.h"
#include "norva/sound/SoundMixer.h"
#include "support/LogCapture.h"
#include "support/RecordingSound.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Table;
using norva::Value;
using testing_support::LogCapture;
using testing_support::RecordingSoundSystem;

namespace {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec = RecordingSoundSystem::install();
        // Answers each path with the path itself as the file's content, so no sound files are
        // needed on disk.
        norva::SoundMixer::setFileReader(
            [](const std::string& path) -> std::optional<std::string> { return path; });
        // Counts its calls and keeps the last key, which lets the tests see both caching and early
        // returns. Only ids 1001 and 2003 have a row.
        Sound::setDataLookup([this](const Value& key, const Value& id) -> Value {
            ++lookups;
            lastKey = key;
            auto rows = Table::make();
            rows->set(1001, Value(Table::record({{"srcPath", "sound/click.wav"}})));
            rows->set(2003, Value(Table::record({{"srcPath", "sound/battle.ogg"}})));
            return rows->get(id);
        });
        sound = std::make_shared<Sound>();
    }
    void TearDown() override
    {
        // The lookup captures the fixture, so it must be cleared before the fixture is destroyed.
        Sound::setDataLookup(nullptr);
        plat::SoundSystem::setCurrent(nullptr);
    }

    std::shared_ptr<RecordingSoundSystem> rec;
    std::shared_ptr<Sound> sound;
    int lookups = 0;
    Value lastKey;
};

TEST_F(SoundTest, EffectsPlayOnceAndMusicLoopsAtTheVolumeOfThePlayer)
{
    sound->setVolume(40);
    auto click = sound->playSound(1001);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(rec->playing(1), "sound/click.wav");
    // Volume runs from 0 to 100 for the player and from 0 to 1 for the output: 40 becomes 0.4.
    EXPECT_DOUBLE_EQ(rec->volume(1), 0.4);
    EXPECT_FALSE(rec->looping(1));

    auto music = sound->playSound(2003, true);
    EXPECT_EQ(rec->playing(0), "sound/battle.ogg");
    EXPECT_TRUE(rec->looping(0));
    EXPECT_EQ(lastKey, Value("SoundSrcData"));

    sound->playSound(1001);
    // Three plays of two different ids: the second play of 1001 reuses the path found by the
    // first.
    EXPECT_EQ(lookups, 2) << "an id's path is looked up once";
    sound->stopSound(2003);
    EXPECT_EQ(rec->playing(0), "");
}

TEST_F(SoundTest, UnknownIdsAreLoggedAndPlayNothing)
{
    LogCapture log;
    EXPECT_EQ(sound->playSound(4242), nullptr);
    EXPECT_TRUE(log.contains("sound is not exists, srcID 4242"));
    EXPECT_TRUE(rec->calls().empty());

    log.clear();
    sound->stopSound(1001);
    EXPECT_TRUE(log.contains("stop sound is no exists, srcID: 1001")) << "an id that never played";
}

TEST_F(SoundTest, VolumeIsClampedAndZeroPlaysNothing)
{
    const std::pair<double, double> cases[] = {{150, 100}, {-5, 0}, {55, 55}, {100, 100}};
    for (auto [given, kept] : cases) {
        sound->setVolume(given);
        EXPECT_DOUBLE_EQ(sound->getVolume(), kept) << given;
    }
    sound->setVolume(0);
    EXPECT_EQ(sound->playSound(2003, true), nullptr);
    EXPECT_EQ(sound->playSound(1001), nullptr);
    // At volume 0 the player returns before it even resolves the id.
    EXPECT_EQ(lookups, 0);
    EXPECT_TRUE(rec->calls().empty());
}

TEST_F(SoundTest, PlayersShareTheCacheOfTheManager)
{
    auto a = sound->playSound(1001);
    auto other = std::make_shared<Sound>();
    EXPECT_EQ(other->playSound(1001), a);
    EXPECT_EQ(norva::SoundManager::get().getSFX("sound/click.wav"), a);
}

} // namespace
