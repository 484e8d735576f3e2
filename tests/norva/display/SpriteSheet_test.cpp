/*
 * Cuts a 264 × 132 image into equal tiles and steps through them with named index animations.
 * Tiling fills the deck, the index picks one of its frames, and an animation changes that index
 * over time. Frames count from 1, row by row, and replacing the tiling replaces the deck, so
 * indexes are only meaningful for the tiling in force. Requests that cannot be met are logged and
 * leave the sheet as it was.
 */
#include "norva/display/SpriteSheet.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

class SpriteSheetTest : public testing_support::DisplayFixture {
protected:
    void SetUp() override { addImage("sheet.png", 264, 132); }
    // The texture coordinates and size of frame i, read back from the deck through the prop.
    static plat::Bounds frameBounds(SpriteSheet& s, int i)
    {
        s.setIndex(i);
        return *s.getBounds();
    }
};

} // namespace

TEST_F(SpriteSheetTest, TiledSheetsCutRowByRowFromTheTopLeft)
{
    auto s = SpriteSheet::create(
        Table::record({{"texture", "sheet.png"}, {"tiledSheets", Table::list({66, 66})}}));
    EXPECT_EQ(s->sheetSize(), 8u) << "4 columns in 2 rows";
    EXPECT_EQ(frameBounds(*s, 5), (plat::Bounds{-33, -33, 0, 33, 33, 0})) << "frames are centred";

    // Frame 5 starts the second row: (0, 66) in texture pixels.
    plat::DrawList list;
    plat::EmitContext ctx;
    ctx.list = &list;
    // Emitting straight from the deck gives the frame's own coordinates, without the prop.
    // Vertices 0 and 2 are opposite corners: 66 / 132 = 0.5 down and 66 / 264 = 0.25 across.
    s->deck()->emit(ctx, 5);
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(list.vertices[0].u, 0);
    EXPECT_FLOAT_EQ(list.vertices[0].v, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices[2].u, 0.25f);
    EXPECT_FLOAT_EQ(list.vertices[2].v, 1);

    // Each tile takes 60 + 4 pixels and 2 are taken off the image first, so 262 / 64 and 130 / 64
    // round down to 4 and 2.
    s->setTiledSheets(60, 60, std::nullopt, std::nullopt, 4, 2);
    EXPECT_EQ(s->sheetSize(), 8u) << "floor((264 - 2) / 64) = 4 columns, floor((132 - 2) / 64) = 2 rows";
    s->setTileSize(2, 1);
    EXPECT_EQ(s->sheetSize(), 2u);
    // Two columns in one row make frames of 132 × 132, hence 66 on each side of the centre.
    EXPECT_EQ(frameBounds(*s, 2), (plat::Bounds{-66, -66, 0, 66, 66, 0}));

    s->setTiledSheets(66, 66, 0, 1e300);
    EXPECT_TRUE(log.contains("SpriteSheet:setTiledSheets, too many frames:"));
    EXPECT_EQ(s->sheetSize(), 2u) << "the frames it had stay";

    auto bare = SpriteSheet::create();
    bare->setTiledSheets(10, 10);
    EXPECT_TRUE(log.contains("SpriteSheet:setTiledSheets, texture nil value!"));
    EXPECT_EQ(bare->sheetSize(), 0u);
}

TEST_F(SpriteSheetTest, ASheetAnimationStepsThroughItsIndexesAndLoopsOnTheClosingKey)
{
    auto s = SpriteSheet::create(
        Table::record({{"texture", "sheet.png"}, {"tiledSheets", Table::list({66, 66})}}));
    // The nine indexes are keys 0.1 s apart, so the last one has no time of its own. Repeating 8
    // there closes the loop; without it the index 1 would never be held.
    s->setSheetAnim("run", {8, 7, 6, 5, 4, 3, 2, 1, 8}, 0.1);
    ASSERT_TRUE(s->getSheetAnim("run"));
    EXPECT_NEAR(s->getSheetAnim("run")->getSpan(), 0.8, 1e-12) << "the loop lasts sec × (n − 1)";
    s->playAnim("run");
    EXPECT_TRUE(s->isCurrentAnim("run"));
    std::vector<int> seen;
    for (int f = 1; f <= 60; ++f) {
        frames(1);
        // Half-way through each 0.1 s step.
        if (f % 6 == 3)
            seen.push_back(s->getIndex());
        if (f == 48) {
            EXPECT_EQ(s->getSheetAnim("run")->getTimesExecuted(), 1u) << "the loop wraps at 0.8 s";
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 8, 7}));

    auto anim = s->currentAnim();
    s->playAnim("unknown");
    EXPECT_EQ(s->currentAnim(), anim) << "an unknown name keeps the current animation";
    EXPECT_TRUE(anim->isBusy()) << "and starts it again";
    s->stopAnim();
    EXPECT_FALSE(anim->isBusy());
}

TEST_F(SpriteSheetTest, AnimationsFromAParameterListAreNamedByPositionByDefault)
{
    auto anims =
        Table::list({Table::record({{"name", "dots"}, {"indexes", Table::list({1, 2, 1})}, {"sec", 0.1}}),
                     Table::record({{"indexes", Table::list({3, 4})}, {"sec", 0.5}})});
    auto s = SpriteSheet::create(Table::record(
        {{"texture", "sheet.png"}, {"tiledSheets", Table::list({66, 66})}, {"sheetAnims", anims}}));
    EXPECT_TRUE(s->getSheetAnim("dots"));
    // The second entry has no name, so its place in the list, counted from 1, becomes its name.
    EXPECT_TRUE(s->getSheetAnim("2"));
    // The second argument is a speed factor for this play, not a duration.
    s->playAnim("2", 2.0);
    EXPECT_EQ(s->currentAnim()->getSpeed(), 2.0);
    s->dispose();
    EXPECT_FALSE(s->currentAnim()->isBusy()) << "disposal stops the current animation";
}
