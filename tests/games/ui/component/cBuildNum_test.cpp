/*
 * Builds one badge over a stand-alone layer and checks its picture, the size and place of its
 * number, and its text as the number changes.
 */
#include "games/manager/mgrUI.h"
#include "games/ui/component/cBuildNum.h"
#include "norva/core/Table.h"
#include "support/WidgetFixtures.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

class BuildNumTest : public testing_support::WidgetFixture {};

TEST_F(BuildNumTest, ABadgeIsItsPictureWithTheNumberOverItsUpperPart)
{
    // The picture is registered before the badge is created, so its texture is there to load; the
    // badge takes its 36 by 42 size from it.
    addImage(gSkinPath + cBuildNum::BG_PICTURE, 36, 42);
    auto badge = cBuildNum::create(
        Table::record({{"layer", Value(layer)}, {"loc", Value(Table::list({280, 410}))}}));
    pass();
    EXPECT_EQ(badge->getLayer(), layer);
    EXPECT_EQ(badge->getLoc()[0], 280);
    EXPECT_EQ(badge->getLoc()[1], 410);
    ASSERT_TRUE(badge->bg && badge->bg->getTexture());
    EXPECT_EQ(badge->bg->getTexture()->width(), 36);
    EXPECT_EQ(badge->bg->getSize(), (std::pair<double, double>{36, 42}));
    ASSERT_TRUE(badge->number);
    EXPECT_EQ(badge->number->getSize(), (std::pair<double, double>{50, 50}));
    EXPECT_EQ(badge->number->getPos(), (std::pair<double, double>{-5, -10}));
    EXPECT_EQ(badge->number->getText(), "0");
    // The number arrives as a double but is shown without decimals, and each call replaces the
    // text: after 12 comes "3", not "123".
    for (double n : {1.0, 12.0, 3.0}) {
        badge->setNum(n);
        EXPECT_EQ(badge->number->getText(), std::to_string(static_cast<int>(n)));
    }
    badge->setLayer(nullptr);
    EXPECT_FALSE(badge->getLayer());
    badge->dispose();
}

} // namespace
