#include "games/DisplayWiring.h"
#include "games/SceneInit.h"
#include "norva/display/Animation.h"
#include "norvaExt/norvaExtenders.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

namespace {

class DisplayWiringTest : public testing_support::DisplayFixture {
protected:
    DisplayWiringTest()
    {
        norva::resetFrameworkExtensionForTests();
        norva::Animation::resetForTests();
    }
    ~DisplayWiringTest() override
    {
        norva::resetFrameworkExtensionForTests();
        norva::extensionSeams() = {};
        velkin::bootSteps() = {};
        norva::Animation::resetForTests();
    }
};

} // namespace

TEST_F(DisplayWiringTest, TheExtensionStepGivesAnimationsMadeAfterItTheirDispose)
{
    velkin::wireDisplay();
    ASSERT_TRUE(norva::extensionSeams().extendAnimation);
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
