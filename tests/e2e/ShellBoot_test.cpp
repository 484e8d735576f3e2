/*
 * Runs the built program as a separate process and judges it from outside, by its exit code, log
 * text and files written on request. Each test gives the run a documents directory inside its own
 * TempDir, then searches the captured output for lines that must or must not appear. One test goes
 * on to sample pixels of a screenshot, the other searches a dumped UI tree.
 */
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>

using namespace testing_support;

namespace {

std::size_t find(const std::string& text, const std::string& what, std::size_t from = 0)
{
    return text.find(what, from);
}

} // namespace

TEST(ShellBoot, TheBinaryBootsToTheTitleAndItsWindowShowsStart)
{
    TempDir dir;
    std::string shot = dir.file("title.png");
    RunResult r = runVelkin({"--frames", "240", "--screenshot", shot}, "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Each search starts where the previous one hit, so the chain checks order as well as
    // presence. A miss yields npos, and searching from npos misses again, so one absent line makes
    // all later results npos too.
    std::size_t init = find(r.output, "Init Scene onCreate.");
    std::size_t splash = find(r.output, "Splash onCreate.", init);
    std::size_t title = find(r.output, "MainMenu onCreate.", splash);
    std::size_t server = find(r.output, "local server started: fake", title);
    EXPECT_NE(server, std::string::npos) << "the local server starts after the splash and the title opened";
    ASSERT_NE(init, std::string::npos) << r.output;
    EXPECT_NE(splash, std::string::npos) << r.output;
    EXPECT_NE(title, std::string::npos) << r.output;
    // The trailing space keeps longer names that begin with showMain from matching.
    EXPECT_EQ(find(r.output, "mgrUI: showMain "), std::string::npos) << "the real title window: " << r.output;
    EXPECT_EQ(r.output.find("can't find id"), std::string::npos) << "no data-table miss: " << r.output;
    EXPECT_EQ(r.output.find("parseJsonFile err"), std::string::npos) << r.output;

    auto bytes = plat::fs::readFile(shot);
    ASSERT_TRUE(bytes);
    auto img = plat::decodeImage(*bytes, shot);
    ASSERT_TRUE(img);
    // The title background: its flat band across the middle, the gradient's dark top; the title
    // window's Start plate near the bottom.
    EXPECT_EQ(pixelAt(*img, 480, 320), (std::array<int, 3>{0xff, 0xa3, 0x00}));
    // Bounds rather than an exact colour: red above 150 with green below 130 rejects the
    // background band, whose green is 0xa3, or 163.
    const auto start = pixelAt(*img, 330, 500);
    EXPECT_GT(start[0], 150);
    EXPECT_LT(start[1], 130);
    auto top = pixelAt(*img, 10, 5);
    EXPECT_LT(top[0], 60);
    EXPECT_GT(top[2], 60);
}

TEST(ShellBoot, TheDevelopmentLaunchValueStaysOnTheSplashWithTheAddressTest)
{
    TempDir dir;
    const std::string trees = dir.file("ui.json");
    // The dump is asked for at 59, inside the 60-frame run.
    RunResult r = runVelkin({"--frames", "60", "--launch", "__run_develop_test__=1", "--dump-ui-at", "59:" + trees},
                            "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::size_t splash = find(r.output, "Splash onCreate.");
    ASSERT_NE(splash, std::string::npos) << r.output;
    const auto dumped = plat::fs::readFile(trees);
    ASSERT_TRUE(dumped) << r.output;
    // The quotes are part of the search, so a longer name containing wConnectTest does not count.
    EXPECT_NE(dumped->find("\"wConnectTest\""), std::string::npos) << *dumped;
    EXPECT_EQ(find(r.output, "mgrUI: showConnectTest"), std::string::npos) << r.output;
    EXPECT_EQ(find(r.output, "MainMenu onCreate."), std::string::npos) << r.output;
    EXPECT_EQ(find(r.output, "mgrUI: showMain "), std::string::npos) << r.output;
}
