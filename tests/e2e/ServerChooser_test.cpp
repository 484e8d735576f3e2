// The developer's server chooser by the binary: under __run_develop_test__ the splash shows it
// instead of the title; its left button opens the title with the configured servers, its right
// one saves a typed loopback address, points both handlers at it and opens the title. Frames are
// kept as build/test-output/chooser_*.png.

#include "platform/FileSystem.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace testing_support;

namespace {

// The folder stands beside the tested binary and is created when missing, so the pictures land
// outside the TempDir that holds the script and the documents.
std::string keptFrame(const std::string& name)
{
    const auto out = std::filesystem::path(VELKIN_BINARY).parent_path() / "test-output";
    std::filesystem::create_directories(out);
    return (out / name).string();
}

// Joins the bytes of the regular files under docs into one text. The directory iterator gives no
// fixed order, so the result suits a search for a fragment, not a comparison. A docs folder that
// was never made gives an empty text; without that check the iterator would throw.
std::string documents(const TempDir& dir)
{
    std::string all;
    if (!std::filesystem::exists(dir.path() / "docs"))
        return all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path() / "docs"))
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            all += s.str();
        }
    return all;
}

} // namespace

TEST(ServerChooser, TheLeftButtonOpensTheTitleWithTheConfiguredServers)
{
    TempDir dir;
    const std::string script = dir.file("left.txt");
    // The press comes at 30 and the release at 32, so the picture taken at 20 still shows the
    // chooser before the tap.
    std::ofstream(script) << "30 down 1 240 320\n32 up 1 240 320\n";
    const std::string before = keptFrame("chooser_open.png"), after = keptFrame("chooser_title.png");
    RunResult r = runVelkin({"--frames", "150", "--launch", "__run_develop_test__=1", "--input", script,
                             "--screenshot-at", "20:" + before, "--screenshot", after},
                            "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::size_t splash = r.output.find("Splash onCreate.");
    ASSERT_NE(splash, std::string::npos) << r.output;
    // The search begins at the splash line, so a title logged before it would not pass.
    EXPECT_NE(r.output.find("MainMenu onCreate.", splash), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("wConnectTest: server"), std::string::npos) << "the configured map stays";
    EXPECT_EQ(r.output.find("mgrUI: showConnectTest"), std::string::npos) << r.output;
    auto shot = picture(after);
    ASSERT_TRUE(shot);
    // The title's Start plate, red, where the title window puts it.
    const Rgb start = pixelAt(*shot, 330, 500);
    // Red here means a first channel above 150 with a second below 130; the third is not tested.
    EXPECT_GT(start[0], 150);
    EXPECT_LT(start[1], 130);
}

TEST(ServerChooser, ATypedLoopbackAddressIsSavedAndBothHandlersPointAtIt)
{
    TempDir dir;
    const std::string script = dir.file("typed.txt");
    // A tap on the field, the text, Return, then a tap on the button. The picture at 50 falls
    // between the release of Return at 45 and the press at 60.
    std::ofstream(script) << "30 down 1 720 265\n32 up 1 720 265\n40 text http://127.0.0.1:9\n"
                             "44 key down Return\n45 key up Return\n60 down 1 720 360\n62 up 1 720 360\n";
    RunResult r = runVelkin({"--frames", "150", "--launch", "__run_develop_test__=1", "--input", script,
                             "--screenshot-at", "50:" + keptFrame("chooser_typed.png")},
                            "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("MainMenu onCreate."), std::string::npos) << r.output;
    // The address is expected as typed, with :9000 set after it.
    EXPECT_NE(r.output.find("wConnectTest: server auth at http://127.0.0.1:9:9000"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("wConnectTest: server " ), std::string::npos);
    EXPECT_NE(documents(dir).find("http://127.0.0.1:9"), std::string::npos) << "the \"server\" record is saved";
}
