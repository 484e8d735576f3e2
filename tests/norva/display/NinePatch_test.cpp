/*
 * Checks that a stretched skin gets its size by scaling the prop, while the drawn borders stay
 * fixed. Size, own scale and animated scale all meet in the prop's scale, so that is where the
 * tests look for the result. A size needs a texture to be measured against, which makes the order
 * of texture and size matter. The fixture registers a 30 and a 60 pixel image before the test body
 * runs.
 */
#include "norva/display/Layer.h"
#include "norva/display/NinePatch.h"
#include "norva/manager/TextureManager.h"
#include "platform/DrawListBuilder.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

class NinePatchTest : public testing_support::DisplayFixture {
protected:
    void SetUp() override
    {
        addImage("skin.png", 30, 30);
        addImage("big.png", 60, 60);
    }
};

} // namespace

TEST_F(NinePatchTest, SizingScalesThePropAndKeepsTheCorner)
{
    auto n = NinePatch::create("skin.png");
    EXPECT_EQ(n->getSize(), (std::pair<double, double>{30, 30}));
    n->setPos(5, 7);
    n->setSize(300, 60);
    EXPECT_EQ(n->propNode().getScl(), (std::array<double, 3>{10, 2, 1}));
    // Bounds are centred on the prop: 30 × 10 / 2 = 150 and 30 × 2 / 2 = 30. The position names
    // the top-left corner instead, so resizing leaves it at (5, 7).
    EXPECT_EQ(*n->getBounds(), (plat::Bounds{-150, -30, 0, 150, 30, 0}));
    EXPECT_EQ(n->getPos(), (std::pair<double, double>{5, 7}));
    EXPECT_TRUE(n->hitTestWorld(5 + 299, 7 + 59)) << "the touch area is the size";
    EXPECT_FALSE(n->hitTestWorld(5 + 301, 7 + 30));

    // The fixed borders keep their pixel size when drawn: 9 pieces, the corners 30 × 0.495 wide.
    auto layer = Layer::create();
    n->setLayer(layer);
    plat::DrawList list;
    plat::DrawListBuilder().buildLayer(layer->platLayer(), list, 960, 640);
    ASSERT_EQ(list.items.size(), 1u);
    // Nine pieces of four vertices give 36, all within one draw item.
    ASSERT_EQ(list.vertices.size(), 36u);
    EXPECT_NEAR(list.vertices[1].x - list.vertices[0].x, 30 * 0.495, 1e-3);
    EXPECT_NEAR(list.vertices[0].x, 5, 1e-3);
    EXPECT_NEAR(list.vertices.back().y, 7 + 60, 1e-3);
}

TEST_F(NinePatchTest, SizeWaitsForTheTextureAndTheParameterWorksBecauseTextureComesFirst)
{
    auto bare = NinePatch::create();
    bare->setSize(100, 100);
    EXPECT_EQ(bare->getSize(), (std::pair<double, double>{0, 0}));
    // The record lists size before texture, yet 120 / 30 = 4 can only be worked out once the
    // texture is known.
    auto n = NinePatch::create(Table::record({{"size", Table::list({120, 40})}, {"texture", "skin.png"}}));
    EXPECT_EQ(n->getSize(), (std::pair<double, double>{120, 40}));
    EXPECT_EQ(n->propNode().getScl(), (std::array<double, 3>{4, 40.0 / 30, 1}));

    // A new skin of another size keeps the size shown.
    n->setTexture(std::string("big.png"));
    EXPECT_EQ(n->getSize(), (std::pair<double, double>{120, 40}));
    EXPECT_EQ(n->propNode().getScl(), (std::array<double, 3>{2, 40.0 / 60, 1}));
}

TEST_F(NinePatchTest, LoadsAtOnceEvenWhenBackgroundLoadingIsOn)
{
    TextureManager::get().setAsyncImageLoad(true);
    auto n = NinePatch::create("skin.png");
    // The size is read straight after create, with no frame run in between, so the image must have
    // been loaded on the spot.
    EXPECT_EQ(n->getSize(), (std::pair<double, double>{30, 30}));
    EXPECT_TRUE(TextureManager::get().isAsyncImageLoad()) << "the switch is put back";
}

TEST_F(NinePatchTest, OwnScaleMultipliesIntoTheStretchAndSeekSclAnimatesTheProp)
{
    auto n = NinePatch::create("skin.png");
    n->setSize(60, 60);
    n->setScl(0.5, 1);
    EXPECT_EQ(n->getScl(), (std::array<double, 3>{0.5, 1, 1}));
    // The stretch is 60 / 30 = 2 on both axes, so own factors of 0.5 and 1 give 1 and 2.
    EXPECT_EQ(n->propNode().getScl(), (std::array<double, 3>{1, 2, 1}));
    n->setScl(1, 1);
    EXPECT_EQ(n->propNode().getScl(), (std::array<double, 3>{2, 2, 1})) << "a new call replaces the factors";

    // The targets are multiplied by the stretch as well: 2 × 2 = 4 and 2 × 3 = 6, reached in 0.5
    // s, which is 30 frames.
    auto action = n->seekScl(2, 3, 1, 0.5, plat::Ease::Linear);
    frames(30);
    EXPECT_FALSE(action->isBusy());
    EXPECT_NEAR(n->propNode().getScl()[0], 4, 1e-9);
    EXPECT_NEAR(n->propNode().getScl()[1], 6, 1e-9);
}
