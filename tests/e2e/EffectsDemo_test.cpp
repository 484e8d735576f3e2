/*
 * Runs the effects demo twice with one seed, compares the two screenshots byte for byte, then
 * samples the first at places worked out from the layout constants. The run's own output gives the
 * frame the cursor started on, and onRectangle turns the time since then into the expected place
 * on the path. Samples of black matter as much as coloured ones: they show that an effect stays
 * within its bounds.
 */
#include "games/demo/EffectsDemoLayout.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <regex>

using namespace testing_support;
using namespace velkin::effectsdemo;

namespace {

// Sets both the length of the run and the cursor's expected lap time, so the two stay in step.
constexpr int FRAMES = 150;

struct Shot {
    plat::Image image;
    const std::uint8_t* at(double x, double y) const
    {
        // floor, because a plain cast rounds towards zero and would take -0.5 for column 0 instead
        // of a point outside.
        const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
        if (px < 0 || py < 0 || px >= image.width || py >= image.height)
            return nullptr;
        return &image.pixels[(static_cast<std::size_t>(py) * image.width + px) * 4];
    }
    int brightness(double x, double y) const
    {
        const auto* p = at(x, y);
        // Real sums run from 0 to 765, so -1 tells a point outside the picture from a black one.
        return p ? p[0] + p[1] + p[2] : -1;
    }
    ::testing::AssertionResult is(double x, double y, int r, int g, int b, int tolerance = 4) const
    {
        const auto* p = at(x, y);
        if (!p)
            return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the picture";
        // The tolerance is inclusive and per channel: with 4, an expected 128 accepts 124 to 132.
        // Alpha is not compared.
        if (std::abs(p[0] - r) > tolerance || std::abs(p[1] - g) > tolerance ||
            std::abs(p[2] - b) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2])
                   << ", not " << r << "," << g << "," << b;
        return ::testing::AssertionSuccess();
    }
};

struct DemoRun {
    RunResult result;
    std::string png;
};

DemoRun runDemo(const TempDir& dir, const std::string& name)
{
    const std::string shot = dir.file(name);
    DemoRun run{runVelkin({"--launch", "__demo_scene__=effects", "--seed", "7", "--frames",
                           std::to_string(FRAMES), "--screenshot", shot},
                          "VELKIN_DOCUMENTS_DIR=" + dir.file("docs")),
                ""};
    // An unreadable screenshot leaves png empty; the test asserts on the exit code first and on
    // the bytes after it.
    if (auto bytes = plat::fs::readFile(shot))
        run.png = *bytes;
    return run;
}

// The cursor's rectangle path at a progress, as the cursor places its effects.
std::pair<double, double> onRectangle(double p)
{
    // a and c are the shares of the perimeter taken by a horizontal and a vertical side, so a + c
    // is one half. The path runs right, down, left and up from (0, 0). For a rectangle of 200 x
    // 100, a is 1/3 and c is 1/6; p = 0.75 falls on the way back left, 150 along, at (50, 100).
    const double W = CURSOR_W, H = CURSOR_H, P = 2 * (W + H), a = W / P, c = H / P;
    if (p <= a)
        return {std::floor(W * p / a), 0};
    if (p <= a + c)
        return {W, std::floor(H * (p - a) / c)};
    // On the way back the distance travelled is floored, not the coordinate: 10.5 along a width of
    // 200 gives 190, where flooring 189.5 would give 189.
    if (p <= 2 * a + c)
        return {W - std::floor(W * (p - a - c) / a), H};
    return {0, H - std::floor(H * (p - 2 * a - c) / c)};
}

} // namespace

TEST(EffectsDemo, HeadlessRunsRepeatAndDrawEveryEffectWhereItsRulesPutIt)
{
    TempDir dir;
    DemoRun first = runDemo(dir, "a.png"), second = runDemo(dir, "b.png");
    ASSERT_EQ(first.result.exitCode, 0) << first.result.output;
    ASSERT_FALSE(first.png.empty());
    // Compared inside EXPECT_TRUE so that a failure doesn't print the binary bytes.
    EXPECT_TRUE(first.png == second.png) << "seeded generators and simulation time repeat exactly";
    EXPECT_EQ(first.result.output.find("[error]"), std::string::npos) << first.result.output;

    std::smatch m;
    ASSERT_TRUE(std::regex_search(first.result.output, m, std::regex("cursor started at frame (\\d+)")));
    // Taken out before the next search, which overwrites m.
    const int started = std::stoi(m[1]);
    ASSERT_TRUE(
        std::regex_search(first.result.output, m, std::regex("live particles: pex (\\d+) manager (\\d+)")));
    EXPECT_GT(std::stoi(m[1]), 50);
    EXPECT_GT(std::stoi(m[2]), 5);

    auto image = plat::decodeImage(first.png);
    ASSERT_TRUE(image);
    Shot s{*image};
    // The layout constants are used directly as pixels, so the samples hold at this width alone.
    ASSERT_EQ(s.image.width, 960);

    // The cursor: the first tick after the start only records the time, then every frame
    // advances 1/60 s. Both effects sit on the path at their offsets 0 and 0.5.
    const double lapTime = std::fmod((FRAMES - started - 1) / 60.0, CURSOR_LAP);
    for (double offset : {0.0, 0.5}) {
        // A start at frame 29, for example, leaves 150 - 29 - 1 = 120 ticks, or 2 s. A progress of
        // 0.75 with the offset 0.5 gives 1.25, which wraps to 0.25.
        double p = lapTime / CURSOR_LAP + offset;
        while (p > 1)
            p -= 1;
        auto [x, y] = onRectangle(p);
        EXPECT_TRUE(s.is(CURSOR_X + x, CURSOR_Y + y, 0, CURSOR_GREEN, 0))
            << "offset " << offset << " progress " << p;
    }
    // Nothing of the cursor's far from its path.
    EXPECT_TRUE(s.is(CURSOR_X + CURSOR_W / 2, CURSOR_Y + CURSOR_H / 2, 0, 0, 0));

    // The additive front layer over the opaque one is brighter than either alone.
    const int both = s.brightness(SEVEN_X, SEVEN_Y), blue = s.brightness(BLUE_X, BLUE_Y),
              red = s.brightness(RED_X, RED_Y);
    // Each single layer is checked against its own value too, since two black samples would also
    // be darker than the pair.
    EXPECT_TRUE(s.is(BLUE_X, BLUE_Y, 0, 0, BLUE));
    EXPECT_GT(red, RED - 5);
    EXPECT_GT(both, blue);
    EXPECT_GT(both, red);

    // No particle beyond its emitter's reach.
    const double reach = SEVEN_REACH + 4;
    for (auto [dx, dy] : {std::pair{reach, 0.0}, {-reach, 0.0}, {0.0, reach}, {0.0, -reach}}) {
        EXPECT_TRUE(s.is(SEVEN_X + dx, SEVEN_Y + dy, 0, 0, 0)) << dx << "," << dy;
    }
    // Half the line, half a particle that sits on its end, and two pixels to spare.
    const double lineEnd = LINE_W / 2 + BURST_SIZE / 2.0 + 2;
    EXPECT_TRUE(s.is(LINE_X + lineEnd, LINE_Y, 0, 0, 0));
    EXPECT_TRUE(s.is(LINE_X - lineEnd, LINE_Y, 0, 0, 0));
    EXPECT_TRUE(s.is(LINE_X, LINE_Y + BURST_SIZE, 0, 0, 0));

    // The bursts: the point, the ellipse's eight points and the area grid's corner points.
    EXPECT_TRUE(s.is(POINT_X, POINT_Y, 255, 255, 0));
    // Eight points lie 45 degrees apart; k = 2 is 90 degrees, straight along y from the centre.
    // ELLIPSE_W serves both axes, so the points lie on a circle.
    for (int k = 1; k <= ELLIPSE_POINTS; ++k) {
        const double a = k * 360.0 / ELLIPSE_POINTS * std::numbers::pi / 180;
        EXPECT_TRUE(s.is(ELLIPSE_X + ELLIPSE_W / 2 * std::cos(a), ELLIPSE_Y + ELLIPSE_W / 2 * std::sin(a),
                         255, 0, 128))
            << k;
    }
    // The burst fills the outline's points, not the middle.
    EXPECT_TRUE(s.is(ELLIPSE_X, ELLIPSE_Y, 0, 0, 0));
    EXPECT_TRUE(s.is(AREA_X, AREA_Y, 255, 128, 0));
    EXPECT_TRUE(s.is(AREA_X + AREA_W * 3 / 4, AREA_Y + AREA_H * 2 / 3, 255, 128, 0));
    // The grid stops short of the far edge: three quarters of the width is lit, the full width is
    // black.
    EXPECT_TRUE(s.is(AREA_X + AREA_W, AREA_Y, 0, 0, 0));
}
