/*
 * Checks that `wireAnimation` fills three global places: the game's pool configuration, the boot
 * step that installs the animation hooks and the extension seam of the framework. The hooks take
 * objects from the pools by kind name, so a test must initialise the pools from that configuration
 * before using them. The fixture empties the three places again after each test.
 */
#include "games/SceneInit.h"
#include "games/data/DataWiring.h"
#include "games/data/GamePoolConfig.h"
#include "games/factory/AnimationWiring.h"
#include "norva/display/SpriteSheetTweened.h"
#include "norva/factory/AniHelper.h"
#include "norva/globals/PoolConfig.h"
#include "norva/manager/PoolManager.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Curve.h"
#include "platform/Timer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::AniHelper;
using norva::PoolManager;

namespace {

class AnimationWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        wireAnimation();
    }
    void TearDown() override
    {
        bootSteps() = {};
        norva::extensionSeams() = {};
        setGamePoolConfig(nullptr);
    }
    testing_support::LogCapture log;
};

} // namespace

TEST_F(AnimationWiring, TheEntryWiringFillsThePoolConfigurationTheHookStepAndTheExtensionSeam)
{
    EXPECT_TRUE(std::dynamic_pointer_cast<GamePoolConfig>(gamePoolConfig()));
    ASSERT_TRUE(bootSteps().installAnimationHooks);
    // Wiring alone must not extend the sheet; only the framework's extension call below reaches
    // the seam and does so.
    EXPECT_FALSE(norva::SpriteSheetTweened::isExtended());
    norva::gfExtendNorvaFramework();
    EXPECT_TRUE(norva::SpriteSheetTweened::isExtended()) << "the extension step reaches the tweened sheet";
}

TEST_F(AnimationWiring, TheHooksTakeTheSixKindsFromTheirPoolsAndGiveThemBack)
{
    auto c = gamePoolConfig()->getConfig();
    PoolManager::get().init(c.limits, c.registration);
    bootSteps().installAnimationHooks();
    for (const char* kind : {"cCurveVec", "cCurveQuat", "cExDeck", "cTextureList", "cDispObj", "cTimer"}) {
        auto object = AniHelper::createObject_(kind);
        ASSERT_TRUE(object) << kind;
        EXPECT_EQ(object->poolName(), kind) << "from the context of the kind's name";
        AniHelper::destroyObject_(object);
        // Exactly one pending object per kind shows that the hook returned it to the context it
        // came from.
        EXPECT_EQ(PoolManager::get().pendingCount(kind), 1u) << kind;
    }
    EXPECT_FALSE(AniHelper::createObject_("cCurve")) << "any other kind gives nothing";
    EXPECT_FALSE(AniHelper::createObject_("cSprite"));

    log.clear();
    // A timer is one of the six kinds, but this one was made directly. What counts for the hook is
    // whether the object came from a pool, not its type.
    AniHelper::destroyObject_(plat::Timer::create());
    EXPECT_FALSE(log.contains("Puting")) << "an object that never came from a pool is left alone";

    EXPECT_FALSE(AniHelper::onCreateNestedPlayer("../up", "games/r/", ""))
        << "a nested name must stay in its folder";
}
