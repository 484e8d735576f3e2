// The world map layout and its tiles as the generator writes them.

#include "norva/core/Table.h"
#include "norva/lang/os.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "util/JsonParser.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace norva;

// The first test runs the world layout through the script reader and checks its header, its three
// layers by position, the chapter points in their listed order and the effect point, whose name
// must lead to a row of the animation table. The second decodes the tile pictures and compares
// pixels on both sides of every shared edge with neighbouring pixels inside the tiles, so that a
// wrongly cut or misplaced tile shows up as a number.
TEST(WorldMapLayout, LayersByPositionChapterPointsInOrderAndTheEffectPoint)
{
    auto map = os::dofileRes("games/r/map/w/world");
    ASSERT_TRUE(map && map->isTable());
    auto t = map->asTable();
    EXPECT_EQ(t->get("width").asNumber(), 100);
    EXPECT_EQ(t->get("height").asNumber(), 50);
    EXPECT_EQ(t->get("tilewidth").asNumber(), 72);
    EXPECT_EQ(t->get("tileheight").asNumber(), 72);
    EXPECT_EQ(t->string("orientation"), "orthogonal");
    EXPECT_EQ(t->string("version"), "1.1");
    EXPECT_EQ(t->table("tilesets")->length(), 0u);
    auto layers = t->table("layers");
    // The count is asserted before the loop because the layers are then fetched by fixed
    // positions.
    ASSERT_EQ(layers->length(), 3u);
    struct Layer {
        const char* name;
        const char* type;
        bool visible;
    } expected[] = {{"BG", "imagelayer", true}, {"Object", "objectgroup", false}, {"Effect", "objectgroup", true}};
    for (std::size_t i = 0; i < 3; ++i) {
        // Table lists count from 1 and the expected array from 0: i = 0 compares layer 1 with
        // "BG".
        auto l = layers->get(static_cast<int>(i + 1)).asTable();
        EXPECT_EQ(l->string("name"), expected[i].name);
        EXPECT_EQ(l->string("type"), expected[i].type);
        EXPECT_EQ(l->get("visible").truthy(), expected[i].visible);
        EXPECT_EQ(l->get("opacity").asNumber(), 1);
    }
    EXPECT_FALSE(layers->get(1).get("image").asString().empty());

    // 30 chapter points, ascending but 8000016 after 8000020, inside the layout's fixed ranges.
    std::vector<std::string> names, order;
    // Skipping 16 leaves 29 names, with 8000020 at index 18 and 8000021 at index 19. Inserting at
    // index 19 therefore puts 8000016 between those two.
    for (int i = 1; i <= 30; ++i)
        if (i != 16)
            order.push_back(std::to_string(8000000 + i));
    order.insert(order.begin() + 19, "8000016");
    for (const Value& o : layers->get(2).get("objects").asTable()->listPart()) {
        names.push_back(o.get("name").asString());
        const double x = o.get("x").asNumber(), y = o.get("y").asNumber();
        EXPECT_GE(x, 185);
        EXPECT_LE(x, 3114);
        EXPECT_GE(y, 307);
        EXPECT_LE(y, 1153);
        EXPECT_EQ(o.get("shape").asString(), "rectangle");
        EXPECT_EQ(o.get("type").asString(), "");
        EXPECT_EQ(o.get("width").asNumber(), 0);
        EXPECT_EQ(o.get("height").asNumber(), 0);
    }
    // Comparing the whole vectors checks the count of 30, the order and the absence of duplicates
    // at once.
    EXPECT_EQ(names, order);

    // The effect point names an animation id with a row.
    auto effects = layers->get(3).get("objects").asTable()->listPart();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].get("shape").asString(), "ellipse");
    EXPECT_EQ(effects[0].get("type").asString(), "loop");
    Value anims = velkin::JsonParser::parseJsonFile("games/r/cfg/AnimData.json", velkin::JsonParser::parseTwoDimension);
    ASSERT_TRUE(anims.isTable());
    // The point's name is text while the table is looked up by number; a name that is not a number
    // makes std::stoi throw, which fails the test too.
    EXPECT_TRUE(anims.asTable()->get(std::stoi(effects[0].get("name").asString())).isTable())
        << effects[0].get("name").asString();
}

// 14 × 6 tiles of 256 × 256 cut from one picture: across every tile edge the pixels continue.
TEST(WorldMapLayout, TheTilesJoin)
{
    // One spare column and row let the 1-based numbers in the file names serve as indices; the
    // entries at column 0 and row 0 stay empty.
    std::vector<std::vector<plat::Image>> tiles(15, std::vector<plat::Image>(7));
    for (int c = 1; c <= 14; ++c)
        for (int r = 1; r <= 6; ++r) {
            const std::string path = "games/r/map/w/map/map_" + std::to_string(c) + "_" + std::to_string(r) + ".jpg";
            auto bytes = plat::fs::readFile(path);
            ASSERT_TRUE(bytes) << path;
            auto image = plat::decodeImage(*bytes, path);
            ASSERT_TRUE(image) << path;
            // The pixel lookup below assumes 256 pixels to a row and has no bounds check, so both
            // sizes must hold before a tile is kept.
            ASSERT_EQ(image->width, 256);
            ASSERT_EQ(image->height, 256);
            tiles[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = std::move(*image);
        }
    // Pixels lie row by row with four bytes each: x = 255, y = 1, ch = 2 reads byte (256 + 255) *
    // 4 + 2 = 2046. The result is an int so that differences can go negative.
    auto px = [](const plat::Image& im, int x, int y, int ch) {
        return static_cast<int>(im.pixels[(static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)) * 4 +
                                          static_cast<std::size_t>(ch)]);
    };
    // Mean difference across an edge against the mean difference between neighbouring columns
    // inside a tile: a seam would stand far above it.
    double across = 0, inside = 0;
    // Counts the samples of both sums. There are 13 * 6 + 14 * 5 = 148 shared edges, each with 256
    // pixels in 3 channels, which makes 113664.
    int n = 0;
    for (int c = 1; c <= 14; ++c)
        for (int r = 1; r <= 6; ++r) {
            const auto& t = tiles[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
            for (int i = 0; i < 256; ++i)
                for (int ch = 0; ch < 3; ++ch) {
                    // The last column has no right neighbour. For every sample across an edge one
                    // is taken between the middle columns 127 and 128 of the same tile, so both
                    // sums can be divided by the same n.
                    if (c < 14) {
                        const auto& right = tiles[static_cast<std::size_t>(c + 1)][static_cast<std::size_t>(r)];
                        across += std::abs(px(t, 255, i, ch) - px(right, 0, i, ch));
                        inside += std::abs(px(t, 127, i, ch) - px(t, 128, i, ch));
                        ++n;
                    }
                    // The same comparison for the lower edge, with rows in place of columns; the
                    // bottom row has nothing below it.
                    if (r < 6) {
                        const auto& below = tiles[static_cast<std::size_t>(c)][static_cast<std::size_t>(r + 1)];
                        across += std::abs(px(t, i, 255, ch) - px(below, i, 0, ch));
                        inside += std::abs(px(t, i, 127, ch) - px(t, i, 128, ch));
                        ++n;
                    }
                }
        }
    across /= n;
    inside /= n;
    EXPECT_LT(across, 6.0) << "mean difference across tile edges";
    // This limit moves with the picture's detail: an inside mean of 1 allows less than 5 across
    // the edges. Once the inside mean passes 4/3 the fixed limit of 6 above is the stricter one.
    EXPECT_LT(across, 3 * inside + 2) << "no seam stands above the picture's own detail (" << inside << ")";
}
