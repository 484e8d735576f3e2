/*
 * Checks that wiring the display fills the animation seam, and that running the extension step
 * afterwards gives dispose to animations created from then on, while older ones only cause a log
 * line.
 */
#include "games/DisplayWiring.h"
#include "games/SceneInit.h"
#include "norva/display/Animation.h"
#include "norvaExt/norvaExtenders.h"
#include "support/DisplayFixture.h"
#include "support/Services.h"

#include <gtest/gtest.h>

namespace {

class DisplayWiringTest : public testing_support::DisplayFixture {
protected:
    // The display world comes after the extension step; these tests start before it.
    DisplayWiringTest()
    {
        testing_support::renewService("extension step");
        testing_support::renewService("Animation");
    }
    // The seams and boot steps outlive a test, so they are emptied for the next one.
    ~DisplayWiringTest() override
    {
        norva::extensionSeams() = {};
        velkin::bootSteps() = {};
    }
};

} // namespace

TEST_F(DisplayWiringTest, TheExtensionStepGivesAnimationsMadeAfterItTheirDispose)
{
    velkin::wireDisplay();
    ASSERT_TRUE(norva::extensionSeams().extendAnimation);
    // Created between wiring and extension, so it misses the installed dispose.
    auto before = norva::Animation::create();
    norva::gfExtendNorvaFramework();
    EXPECT_TRUE(norva::Animation::isDisposeInstalled());
    auto after = norva::Animation::create();
    after->wait(1).play();
    after->dispose();
    EXPECT_FALSE(after->isRunning());
    EXPECT_EQ(after->getCommandCount(), 0u);
    before->dispose();
    EXPECT_TRUE(log.contains("made before it"));
}
