/*
 * Runs the tile map demo in the real binary for 240 frames, then compares single pixels of the
 * last picture with colours worked out from the demo's own constants and functions. The log is
 * read first, because the frame on which the demo began decides how far the player has walked.
 * From that position follow the camera's offset and the screen place of each sampled map cell. A
 * second run checks that an unknown demo name falls back to the normal start.
 */
#include "games/demo/TilemapDemo.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <regex>

using namespace testing_support;
using namespace velkin::tilemapdemo;

namespace {

// Holds the decoded picture; its check returns an assertion result instead of a bool, so a failed
// expectation prints the colour found beside the one wanted.
struct Shot {
    plat::Image image;
    ::testing::AssertionResult is(double x, double y, Rgba want, int tolerance = 3) const
    {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        if (px < 0 || py < 0 || px >= image.width || py >= image.height)
            return ::testing::AssertionFailure() << "(" << px << ", " << py << ") is outside the picture";
        // Four bytes make a pixel and rows follow one another without gaps: in a picture 960 wide,
        // pixel (2, 1) starts at byte (960 + 2) * 4 = 3848. The fourth byte is not compared.
        const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(py) * image.width + px) * 4];
        const int got[3] = {p[0], p[1], p[2]}, wanted[3] = {want.r, want.g, want.b};
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - wanted[i]) > tolerance)
                return ::testing::AssertionFailure()
                       << "(" << px << ", " << py << ") is " << got[0] << "," << got[1] << "," << got[2]
                       << ", not " << int(want.r) << "," << int(want.g) << "," << int(want.b);
        return ::testing::AssertionSuccess();
    }
};

} // namespace

TEST(TilemapDemo, HeadlessRunShowsTilesThePlayerTheCameraAndTheBoxesAtRest)
{
    TempDir dir;
    const std::string shot = dir.file("tilemap.png");
    RunResult r = runVelkin({"--launch", "__demo_scene__=tilemap", "--frames", "240", "--screenshot", shot},
                            "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* encoding : ENCODINGS)
        EXPECT_NE(r.output.find(std::string("map_") + encoding + ".tmx gives the same gids"),
                  std::string::npos)
            << encoding << r.output;
    EXPECT_EQ(r.output.find("Init Scene onCreate."), std::string::npos)
        << "the demo replaces the bootstrap scene";
    EXPECT_NE(r.output.find("the player stepped on event tile 2"), std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.output, m, std::regex("tilemap demo: first frame (\\d+)"))) << r.output;
    // Both the first demo frame and frame 240 count, hence the added one: a demo that began on
    // frame 5 has run 236 frames.
    const int demoFrames = 240 - std::stoi(m[1]) + 1;

    auto bytes = plat::fs::readFile(shot);
    ASSERT_TRUE(bytes);
    auto image = plat::decodeImage(*bytes);
    ASSERT_TRUE(image);
    Shot s{*image};
    ASSERT_EQ(s.image.width, 960);

    // The player has walked far enough right for the camera to stop at the map's right edge; its
    // row keeps the camera at the top edge.
    auto [px, py] = velkin::TilemapDemo::playerAfter(demoFrames);
    const double centreX = px + CELL / 2.0, centreY = py + CELL / 2.0;
    // A camera centred on the player would have its left edge at centreX - 480. Past this limit it
    // stands still, and only then is the fixed camX below right.
    ASSERT_GT(centreX - 480, MAP_W * CELL - 960) << "the route must reach the clamp by then";
    const double camX = MAP_W * CELL - 960, camY = 0;
    // Half the view's height is 320, so a player centred above that line leaves the camera at the
    // top and camY at 0.
    ASSERT_LT(centreY, 320);

    // Ground cells away from the player and the physics strip, both tilesets.
    int checked = 0;
    for (int cy = 1; cy <= 10; cy += 3)
        for (int cx = 11; cx <= MAP_W; cx += 4) {
            // Cells are numbered from 1, so cell 1 has its centre half a cell from the map's edge.
            // A centre left of the view would fail as outside the picture.
            const double sx = (cx - 0.5) * CELL - camX, sy = (cy - 0.5) * CELL - camY;
            if (std::abs(sx - (centreX - camX)) < 48 && std::abs(sy - (centreY - camY)) < 48)
                continue;
            EXPECT_TRUE(s.is(sx, sy, groundColour(groundGid(cx, cy)))) << "cell " << cx << "," << cy;
            ++checked;
        }
    // Keeps the loop from passing with hardly any cell compared, should the skip near the player
    // swallow too many.
    EXPECT_GT(checked, 20);
    // The last map column meets the view's right edge.
    EXPECT_TRUE(s.is(959, 8, groundColour(groundGid(MAP_W, 1))));
    // The player faces right: the third row of its sheet.
    EXPECT_TRUE(s.is(centreX - camX, centreY - camY + 8, CHAR_ROW_COLOURS[2]));
    EXPECT_FALSE(s.is(centreX - camX + 24, centreY - camY + 8, CHAR_ROW_COLOURS[2]))
        << "and nothing further right";

    // Boxes at rest on the floor: createRect ones by their top-left corner, the others centred.
    for (double x : RECT_BOX_X) {
        EXPECT_TRUE(s.is(x + BOX / 2, FLOOR_Y - BOX / 2, BOX_COLOUR)) << x;
        EXPECT_TRUE(s.is(x + BOX / 2, FLOOR_Y - 3, BOX_COLOUR)) << x;
        EXPECT_FALSE(s.is(x + BOX / 2, FLOOR_Y - BOX - 3, BOX_COLOUR)) << x;
    }
    // Here x is the middle of the box, so its left edge is at x - BOX / 2. The points 3 pixels
    // inside the top left corner and 3 pixels beyond the left side also catch a box that has
    // tilted or slid.
    for (double x : PROP_BOX_X) {
        EXPECT_TRUE(s.is(x, FLOOR_Y - 3, PROP_BOX_COLOUR)) << x;
        EXPECT_TRUE(s.is(x - BOX / 2 + 3, FLOOR_Y - BOX + 3, PROP_BOX_COLOUR)) << x;
        EXPECT_FALSE(s.is(x, FLOOR_Y - BOX - 3, PROP_BOX_COLOUR)) << x;
        EXPECT_FALSE(s.is(x - BOX / 2 - 3, FLOOR_Y - BOX / 2, PROP_BOX_COLOUR)) << x;
    }
    EXPECT_TRUE(s.is((FLOOR_X0 + FLOOR_X1) / 2 + 37, FLOOR_Y + 1, FLOOR_COLOUR));
}

TEST(TilemapDemo, AnUnknownDemoNameOpensTheGame)
{
    TempDir dir;
    RunResult r = runVelkin({"--launch", "__demo_scene__=nothing", "--frames", "2"},
                            "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("no demo scene is named nothing"), std::string::npos);
    EXPECT_NE(r.output.find("Init Scene onCreate."), std::string::npos);
}
