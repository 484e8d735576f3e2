/*
 * Checks that the sprite, nine-patch and digit-label helpers place what they build by the kind of
 * target they are given. A Group target becomes the parent, while a Layer target is set as the
 * object's layer, which for a sprite leaves the parent empty. The fixture registers the image
 * first, so the tests know the texture's size.
 */
#include "util/Utils.h"

#include "norva/display/Group.h"
#include "norva/display/Layer.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabelBmp.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace velkin;

namespace {
class SpriteMaker : public testing_support::DisplayFixture {
protected:
    // 64 by 32 differs from the 20 by 10 asked for below, so a requested size cannot be confused
    // with the texture's own.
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

TEST_F(SpriteMaker, NinePatchesAndDigitLabelsArePlacedTheSameWay)
{
    auto group = norva::Group::create();
    auto patch = gfGetNinePacth("bg.png", 10, 20, group, 200, 80);
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->getParent(), group);
    EXPECT_EQ(patch->getLoc()[0], 10);

    auto layer = norva::Layer::create();
    auto digits = gfGetNumber("120", "num_1.png", "0123456789-+", 5, 6, layer);
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->getLayer(), layer);
    // The helper returns a more general pointer, so the text can be read after this cast.
    auto label = std::dynamic_pointer_cast<norva::TextLabelBmp>(digits);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getText(), "120");
}
