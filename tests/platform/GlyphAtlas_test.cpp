/*
 * Checks how a glyph atlas packs glyphs into pages, adds or reuses pages, and reports changed rows
 * for upload. The tests share one process-wide atlas, so they first reset it with a page size and
 * page cap, on which the expected positions and counts depend. The fixture resets it again
 * afterwards.
 */
#include "platform/Clock.h"
#include "platform/GlyphAtlas.h"
#include "support/ActionRootScope.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

class GlyphAtlasTest : public ::testing::Test {
protected:
    void TearDown() override { atlas.reset(); }

    // Fills all four bytes of every pixel with `value`. A refused placement fails the test without
    // stopping it, and the default region is returned.
    GlyphRegion place(int w = 20, int h = 20, std::uint8_t value = 200)
    {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, value);
        GlyphRegion r;
        EXPECT_TRUE(atlas.place(px.data(), w, h, r));
        return r;
    }

    GlyphAtlas& atlas = GlyphAtlas::get();
};

} // namespace

TEST_F(GlyphAtlasTest, PagesAreAddedAsGlyphsArrive)
{
    // 64-pixel pages take four padded 20 × 20 glyphs each.
    atlas.reset({64, 3});
    std::vector<GlyphRegion> r;
    for (int i = 0; i < 5; ++i)
        r.push_back(place());
    EXPECT_EQ(atlas.pageCount(), 2u);
    EXPECT_EQ(atlas.textureList()->size(), 2u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r[i].slot, 1);
    EXPECT_EQ(r[4].slot, 2);
    // The first glyph starts at 1, and two pixels of padding separate neighbours: 1 + 20 + 2 = 23.
    // A third in the row would end at 45 + 20 = 65, past the page's 64, so it drops to y 23.
    EXPECT_EQ(r[1].x, 23);
    EXPECT_FLOAT_EQ(r[1].u0, 23.0f / 64);
    EXPECT_FLOAT_EQ(r[1].u1, 43.0f / 64);
    EXPECT_EQ(r[2].y, 23);
    for (const auto& g : r)
        EXPECT_TRUE(atlas.valid(g));
    EXPECT_EQ(atlas.pagePixel(r[0], r[0].x, r[0].y)[0], 200);
    EXPECT_EQ(atlas.pagePixel(r[0], 0, 0)[0], 0) << "padding stays clear";
    GlyphRegion tooLarge;
    std::vector<std::uint8_t> big(70 * 10 * 4, 255);
    EXPECT_FALSE(atlas.place(big.data(), 70, 10, tooLarge));
}

TEST_F(GlyphAtlasTest, PastTheCapThePageLeastRecentlyUsedBeforeThisFrameIsReused)
{
    atlas.reset({64, 2});
    std::vector<GlyphRegion> r;
    for (int i = 0; i < 8; ++i)
        r.push_back(place());
    ASSERT_EQ(atlas.pageCount(), 2u);
    // Without a new frame both full pages would count as in use, and a third would be added
    // instead of page 2 being reused.
    Clock::advance();
    atlas.touch(1); // page 1 is drawn in this frame, page 2 is not
    const auto epoch = atlas.epoch();
    GlyphRegion fresh = place();
    EXPECT_EQ(fresh.slot, 2);
    EXPECT_EQ(atlas.pageCount(), 2u);
    EXPECT_EQ(atlas.evictionCount(), 1u);
    EXPECT_NE(atlas.epoch(), epoch);
    EXPECT_TRUE(atlas.valid(r[0]));
    EXPECT_FALSE(atlas.valid(r[4])) << "glyphs of the reused page must be placed again";
    EXPECT_TRUE(atlas.valid(fresh));
}

TEST_F(GlyphAtlasTest, OneFrameNeedingMoreThanTheCapGetsMorePages)
{
    atlas.reset({64, 1});
    testing_support::PlatLogCapture log;
    std::vector<GlyphRegion> r;
    // Nine glyphs need 4 + 4 + 1, so three pages. Two of them exceed the cap, yet one line is
    // logged.
    for (int i = 0; i < 9; ++i)
        r.push_back(place());
    EXPECT_EQ(atlas.pageCount(), 3u);
    EXPECT_EQ(atlas.evictionCount(), 0u);
    for (const auto& g : r)
        EXPECT_TRUE(atlas.valid(g));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("beyond the cap"), std::string::npos);
}

TEST_F(GlyphAtlasTest, GlyphsAddedAfterAnUploadSendOnlyTheirRows)
{
    atlas.reset({64, 2});
    place();
    auto page = atlas.textureList()->getTexture(1);
    ASSERT_TRUE(page->keepsPixels());
    EXPECT_FALSE(page->partialUpload()) << "a new page goes whole";
    const auto uploads = atlas.uploadCount();
    // Ends the first upload, so the rows checked below come from the two later glyphs alone.
    page->markUploaded(7, true);
    EXPECT_FALSE(page->pixels().empty()) << "the page keeps its pixels for later glyphs";
    place();
    GlyphRegion lower = place(10, 10);
    EXPECT_TRUE(page->needsUpload());
    EXPECT_TRUE(page->partialUpload());
    EXPECT_EQ(page->changedRowsBegin(), 1);
    EXPECT_EQ(page->changedRowsEnd(), lower.y + 10);
    EXPECT_EQ(atlas.uploadCount(), uploads + 1) << "changes between two uploads are one upload";
}
