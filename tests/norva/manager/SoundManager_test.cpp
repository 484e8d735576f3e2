/*
 * Checks how SoundManager shares sounds by path and passes switches on to its current back end.
 * SoundMixer runs over a recording sound system, while SoundNull or a hand-made SoundClass takes
 * its place where a test needs silence or a bare back end. The recorder, the file reader and the
 * SoundNull switches are shared state, so the fixture sets or restores them around the tests.
 */
#include "norva/manager/SoundManager.h"
#include "norva/sound/SoundMixer.h"
#include "norva/sound/SoundNull.h"
#include "support/RecordingSound.h"

#include <gtest/gtest.h>

using namespace norva;
using testing_support::RecordingSoundSystem;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec = RecordingSoundSystem::install();
        // The reader returns the path itself as the file content, so no sound files are needed and
        // playing(0) can be compared with the path.
        SoundMixer::setFileReader([](const std::string& path) -> std::optional<std::string> { return path; });
    }
    void TearDown() override
    {
        // The silent back end's switches are static and one test turns them off, so they are put
        // back for later tests.
        SoundNull::setBGMEnabled(true);
        SoundNull::setSFXEnabled(true);
        plat::SoundSystem::setCurrent(nullptr);
    }

    std::shared_ptr<RecordingSoundSystem> rec;
    SoundManager& mgr = SoundManager::get();
};

TEST_F(SoundManagerTest, TheFirstRequestForAPathDecidesMusicOrEffect)
{
    auto asMusic = mgr.getBGM("both");
    auto again = mgr.getSFX("both");
    EXPECT_EQ(asMusic, again);
    // The path was first requested as music, so getSFX hands back the same music object and does
    // not turn it into an effect.
    EXPECT_FALSE(std::dynamic_pointer_cast<SoundMixer>(again)->isSfx());
    again->play();
    EXPECT_EQ(rec->playing(0), "both") << "it plays on the music channel";

    auto asEffect = mgr.getSFX("click");
    EXPECT_EQ(mgr.getBGM("click"), asEffect);
    EXPECT_TRUE(std::dynamic_pointer_cast<SoundMixer>(asEffect)->isSfx());

    auto neither = mgr.getSound("plain", std::nullopt, std::nullopt, false, false);
    EXPECT_FALSE(std::dynamic_pointer_cast<SoundMixer>(neither)->isSfx());
    // findSound only looks up and never creates, so an unrequested path gives null.
    EXPECT_EQ(mgr.findSound("plain"), neither);
    EXPECT_EQ(mgr.findSound("never"), nullptr);
}

TEST_F(SoundManagerTest, VolumeGivenSetsItAndOnlyATrueLoopingChangesLooping)
{
    auto s = mgr.getSFX("s");
    EXPECT_DOUBLE_EQ(s->volume(), 1);
    EXPECT_FALSE(s->looping());
    mgr.getSFX("s", 0.3, true);
    EXPECT_DOUBLE_EQ(s->volume(), 0.3);
    EXPECT_TRUE(s->looping());
    // An absent volume keeps 0.3, and false cannot switch looping off through a request.
    mgr.getSFX("s", std::nullopt, false);
    EXPECT_DOUBLE_EQ(s->volume(), 0.3);
    EXPECT_TRUE(s->looping()) << "false leaves looping as it was";
}

TEST_F(SoundManagerTest, TheBackEndIsInitialisedOncePerRunByTheFirstRequestOrTheStart)
{
    int inits = 0;
    SoundClass counting = SoundNull::soundClass();
    // Only initialize is replaced. The rest of the silent class stays usable, so the requests
    // below can still create sounds.
    counting.initialize = [&inits] { ++inits; };
    mgr.setSoundClass(counting);
    EXPECT_FALSE(mgr.isInitialized());
    mgr.getSFX("a");
    mgr.initialize();
    mgr.getBGM("b");
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(mgr.isInitialized());
}

TEST_F(SoundManagerTest, TheSilentBackEndKeepsValuesAndSwitches)
{
    mgr.setSoundClass(SoundNull::soundClass());
    auto s = mgr.getBGM("quiet", 0.4, true);
    ASSERT_NE(std::dynamic_pointer_cast<SoundNull>(s), nullptr);
    EXPECT_DOUBLE_EQ(s->volume(), 0.4);
    EXPECT_TRUE(s->looping());
    s->play();
    s->stop();
    s->dispose();
    // The recorder stays empty although the sound was played and stopped, so SoundNull does not
    // reach the sound system.
    EXPECT_TRUE(rec->calls().empty());

    mgr.setBGMEnabled(false);
    EXPECT_FALSE(mgr.getBGMEnabled());
    EXPECT_TRUE(mgr.getSoundEnabled());
    mgr.setSoundEnabled(false);
    EXPECT_FALSE(mgr.getSoundEnabled());
}

TEST_F(SoundManagerTest, ABackEndWithoutSwitchesReadsOffAndIgnoresSets)
{
    // Only a name and a create function are filled in. The manager has to cope with the unset
    // switch and initialize functions.
    SoundClass bare;
    bare.name = "Bare";
    bare.create = [] { return std::make_shared<SoundNull>(); };
    mgr.setSoundClass(bare);
    mgr.setSoundEnabled(true);
    EXPECT_FALSE(mgr.getSoundEnabled());
    EXPECT_NE(mgr.getSFX("x"), nullptr);
}

} // namespace
