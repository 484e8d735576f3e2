// `velkin --battle`: the battle scene opened after the bootstrap in place of the title, on a
// fresh documents folder.

#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Returns npos when the text is missing. A later search given that npos as its start also finds
// nothing, so one miss carries through a chain of calls.
std::size_t at(const RunResult& r, const std::string& text, std::size_t from = 0)
{
    return r.output.find(text, from);
}

bool has(const RunResult& r, const std::string& text)
{
    return at(r, text) != std::string::npos;
}

} // namespace

TEST(BattleLaunch, TheBattleOpensAfterTheSplashAndItsRequestsWaitForTheLocalServer)
{
    TempDir dir;
    // Taps while the scene loads, before and after its world exists.
    const std::string script = dir.write("taps.txt", "20 down 1 430 360\n"
                                                     "22 up 1 430 360\n"
                                                     "80 down 1 430 360\n"
                                                     "82 up 1 430 360\n");
    RunResult r = runVelkin({"--battle", "70001", "--frames", "150", "--seed", "7", "--input", script},
                            "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Each search starts where the previous line was found, so the four checks below prove order
    // as well as presence. If "Play onCreate" appeared only before the splash, play would be npos,
    // and so would server and requests.
    const std::size_t splash = at(r, "Splash onCreate.");
    const std::size_t play = at(r, "Play onCreate", splash);
    const std::size_t server = at(r, "local server started: fake", play);
    const std::size_t requests = at(r, "--battle: the base info and the roster are requested", server);
    ASSERT_NE(splash, std::string::npos) << r.output;
    EXPECT_NE(play, std::string::npos) << r.output;
    EXPECT_NE(server, std::string::npos) << "the server starts after the splash: " << r.output;
    EXPECT_NE(requests, std::string::npos) << "sent on a frame after the server started: " << r.output;
    // These look through the whole output, so a title or hub opened at any point in the 150 frames
    // fails the test.
    EXPECT_FALSE(has(r, "MainMenu onCreate.")) << "no title";
    EXPECT_FALSE(has(r, "LevelSelect onCreate.")) << "no hub: the mission list is never asked for";
    // Both taps use the same point, so one logged touch is enough to pass; this does not tell the
    // tap at frame 20 from the one at 80.
    EXPECT_TRUE(has(r, "touch down: 1 430 360")) << "the taps reached the loading scene: " << r.output;
    EXPECT_FALSE(has(r, "failed:")) << r.output;
}

TEST(BattleLaunch, ABattleIdWithoutAMissionOrAFireWithoutABattleEndsWithCode2)
{
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* message;
    };
    // The first id is a well-formed number and gets a message naming it; the other two get the
    // usage text. All three must exit with 2.
    const std::vector<Case> cases = {
        {"no mission row", {"--battle", "69999", "--frames", "120"}, "--battle 69999: the data set has no mission"},
        {"not a number", {"--battle", "x7", "--frames", "10"}, "usage: velkin"},
        {"--fire alone", {"--fire", "--frames", "10"}, "usage: velkin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made inside the loop so that no case starts with documents left by the one before.
        TempDir dir;
        RunResult r = runVelkin(c.args, "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_TRUE(has(r, c.message)) << r.output;
        EXPECT_FALSE(has(r, "Play onCreate")) << r.output;
    }
}
