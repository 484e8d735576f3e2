/*
 * Runs the binary on small input scripts and judges it by its exit code and logged output. Valid
 * scripts must show their touches and keys in the log, also in a wider window; unusable input must
 * end the run with an error.
 */
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Each line starts with the frame its event falls on; the last is 10, so runs of 12 frames reach
// them all.
const char* TAP_SCRIPT = "# a tap with the pointer, a second finger, a key\n"
                         "2 down 1 480 320\n"
                         "4 move 1 500 330\n"
                         "6 up 1 500 330\n"
                         "8 down 2 100 200\n"
                         "9 cancel 2 100 200\n"
                         "10 key down A\n";

bool has(const RunResult& r, const std::string& text)
{
    return r.output.find(text) != std::string::npos;
}

} // namespace

TEST(InputScriptRun, InjectedTouchesAndKeysReachTheCurrentScene)
{
    TempDir dir;
    std::string script = dir.write("tap.txt", TAP_SCRIPT);
    RunResult r = runVelkin({"--frames", "12", "--input", script}, "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r, "touch down: 1 480 320")) << r.output;
    EXPECT_TRUE(has(r, "touch up: 1 500 330")) << r.output;
    EXPECT_TRUE(has(r, "touch down: 2 100 200")) << r.output;
    // The script's "A" is logged as 97, the ASCII code of lower-case "a".
    EXPECT_TRUE(has(r, "onKeyDown 97")) << r.output;
    EXPECT_LT(r.output.find("touch down: 1"), r.output.find("touch up: 1"));
}

TEST(InputScriptRun, ViewPointsLandOnTheSamePlaceOfAWiderWindow)
{
    TempDir dir;
    std::string script = dir.write("tap.txt", TAP_SCRIPT);
    RunResult r = runVelkin({"--frames", "12", "--window", "1280x640", "--input", script},
                            "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The view's x of 480 becomes 640, the middle of the 1280 wide window; y stays 320.
    EXPECT_TRUE(has(r, "touch down: 1 640 320")) << r.output;
}

TEST(InputScriptRun, AMalformedScriptIsRefusedWithItsLineNumber)
{
    TempDir dir;
    std::string script = dir.write("bad.txt", "1 down 1 10 10\n\n3 swipe 1 10 10\n");
    RunResult r = runVelkin({"--frames", "5", "--input", script});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(has(r, "line 3: unknown input \"swipe\"")) << r.output;

    RunResult missing = runVelkin({"--frames", "5", "--input", dir.file("none.txt")});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(has(missing, "none.txt: cannot be read")) << missing.output;

    // An option without its value ends with the usage text and exit code 2.
    RunResult noFile = runVelkin({"--input"});
    EXPECT_EQ(noFile.exitCode, 2);
    EXPECT_TRUE(has(noFile, "usage: velkin"));
}
