// The small windows in the real binary on a fresh documents folder: the exit box on the title
// drawn by the real message box and answered by taps, and the loading screen of a battle.

#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace testing_support;

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// The confirm box of 530 x 260 stands centred: its confirm button's centre is at (376, 392), its
// back button's at (584, 392).
TEST(SmallWindows, EscapeOnTheTitleAsksAndTheBackClosesOnlyTheBoxThenConfirmEndsTheGame)
{
    TempDir dir;
    const std::string script = dir.write("exit.txt", "100 key down Escape\n102 key up Escape\n"
                                                     "160 down 1 584 392\n163 up 1 584 392\n"
                                                     "220 key down Escape\n222 key up Escape\n"
                                                     "260 down 1 376 392\n263 up 1 376 392\n");
    const std::string shot = dir.file("window_exit_box.png");
    RunResult r =
        runVelkin({"--frames", "600", "--input", script, "--screenshot-at", "150:" + shot, "--dump-ui-at",
                   "150:" + dir.file("open.json"), "--dump-ui-at", "210:" + dir.file("closed.json")},
                  "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string open = readFile(dir.file("open.json"));
    EXPECT_TRUE(has(open, "\"class\": \"wMsgBox\"")) << open;
    EXPECT_FALSE(has(readFile(dir.file("closed.json")), "\"class\": \"wMsgBox\""))
        << "the back button closed it";
    EXPECT_EQ(pngSize(shot), (std::pair<int, int>{960, 640}));
    EXPECT_FALSE(has(r.output, "mgrUI: showMsgBox")) << r.output;
    EXPECT_FALSE(has(r.output, "failed:")) << r.output;
}

TEST(SmallWindows, TheBattleShowsTheLoadingScreenWhileItLoadsAndNotAfter)
{
    TempDir dir;
    RunResult r =
        runVelkin({"--battle", "70001", "--frames", "260", "--seed", "7", "--dump-ui-at",
                   "80:" + dir.file("loading.json"), "--dump-ui-at", "250:" + dir.file("loaded.json")},
                  "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string loading = readFile(dir.file("loading.json"));
    const std::string loaded = readFile(dir.file("loaded.json"));
    EXPECT_TRUE(has(loading, "\"class\": \"wLoading\"")) << loading;
    EXPECT_FALSE(has(loaded, "\"class\": \"wLoading\"")) << loaded;
    EXPECT_TRUE(has(loaded, "\"class\": \"wTip\"")) << "the tip strip stays with its scene: " << loaded;
    EXPECT_FALSE(has(r.output, "mgrUI: showLoading")) << r.output;
    EXPECT_FALSE(has(r.output, "mgrUI: showTip ")) << r.output;
}
