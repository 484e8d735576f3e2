#include "util/Utils.h"

#include "norva/display/Group.h"
#include "norva/display/Layer.h"
#include "norva/display/Sprite.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace velkin;

namespace {
class SpriteMaker : public testing_support::DisplayFixture {
protected:
    SpriteMaker() { addImage("bg.png", 64, 32); }
};
} // namespace

TEST_F(SpriteMaker, AGroupTargetTakesTheSpriteAsAChildALayerTargetAsItsLayer)
{
    auto group = norva::Group::create();
    auto child = gfGetSprite("bg.png", 100, 50, group, 20, 10);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->getParent(), group);
    EXPECT_EQ(child->getSize(), (std::pair<double, double>{20, 10}));
    EXPECT_EQ(child->getLoc()[0], 100);
    EXPECT_EQ(child->getLoc()[1], 50);

    auto layer = norva::Layer::create();
    auto onLayer = gfGetSprite("bg.png", std::nullopt, std::nullopt, layer);
    ASSERT_TRUE(onLayer);
    EXPECT_EQ(onLayer->getLayer(), layer);
    EXPECT_FALSE(onLayer->getParent());
    EXPECT_EQ(onLayer->getSize(), (std::pair<double, double>{64, 32})) << "the texture's size without w and h";
}
