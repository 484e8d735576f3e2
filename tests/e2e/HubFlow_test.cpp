// From launch to a hub a player can use: the binary on a fresh documents folder, driven by an
// input script through the real title's Start into the hub; the frames it checks are kept as
// build/test-output/title_launch.png and hub_launch.png.

#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace testing_support;

namespace {

// Keeps the run's frame beside the other tests' frames and reads it.
std::optional<plat::Image> keep(const std::string& shot, const std::string& name)
{
    const auto out = std::filesystem::path(VELKIN_BINARY).parent_path() / "test-output";
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(shot, out / name, std::filesystem::copy_options::overwrite_existing);
    return picture(shot);
}

std::size_t at(const RunResult& r, const std::string& text, std::size_t from = 0)
{
    return r.output.find(text, from);
}

} // namespace

// The title's window opens 41 frames after the title scene, which the bootstrap opens on its
// first frame; Start stands at (303, 456) to (657, 610).
TEST(HubFlow, FromLaunchThroughTheTitlesStartToTheHubOfANewPlayer)
{
    TempDir dir;
    const std::string script = dir.write("start.txt", "# Start, twice in a row: one set of requests, one hub\n"
                                                      "150 down 1 480 533\n"
                                                      "152 up 1 480 533\n"
                                                      "153 down 1 480 533\n"
                                                      "154 up 1 480 533\n"
                                                      "# the day's offer window's close button\n"
                                                      "330 down 1 830 42\n"
                                                      "332 up 1 830 42\n"
                                                      "# the back button on the hub: the exit box\n"
                                                      "430 key down Escape\n"
                                                      "431 key up Escape\n");
    const std::string title = dir.file("title.png"), hub = dir.file("hub.png");
    RunResult r = runVelkin({"--frames", "440", "--input", script, "--screenshot-at", "140:" + title,
                             "--screenshot-at", "420:" + hub, "--dump-ui-at", "320:" + dir.file("offer.json"), "--dump-ui-at", "420:" + dir.file("hub.json"), "--dump-ui-at", "436:" + dir.file("exit.json")},
                            "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // The log: the title, Start's three requests at the local server, the two hubs (the first
    // at once, the mission list's reply the second), the hub's windows and the day's offer.
    const std::size_t titleScene = at(r, "MainMenu onCreate.");
    const std::size_t firstHub = at(r, "LevelSelect onCreate.", titleScene);
    const std::size_t secondHub = at(r, "LevelSelect onCreate.", firstHub + 1);
    ASSERT_NE(titleScene, std::string::npos) << r.output;
    ASSERT_NE(firstHub, std::string::npos) << r.output;
    ASSERT_NE(secondHub, std::string::npos) << r.output;
    EXPECT_EQ(at(r, "LevelSelect onCreate.", secondHub + 1), std::string::npos) << "one Start: " << r.output;
    for (const char* seam : {"mgrUI: showMain ", "mgrUI: showMainMenu ", "mgrUI: showMainHud "})
        EXPECT_EQ(at(r, seam), std::string::npos) << seam << r.output;
    const auto exitTree = plat::fs::readFile(dir.file("exit.json"));
    ASSERT_TRUE(exitTree);
    EXPECT_NE(exitTree->find("确定要退出游戏吗"), std::string::npos) << "Escape asks to exit: " << *exitTree;
    EXPECT_EQ(at(r, "failed:"), std::string::npos) << r.output;

    // The day's offer window opened by itself on the day's first hub, then closed by its button.
    const auto offer = plat::fs::readFile(dir.file("offer.json"));
    ASSERT_TRUE(offer);
    EXPECT_NE(offer->find(R"("class": "wTimeReward")"), std::string::npos) << *offer;
    // The new player's values in the overlay.
    const auto tree = plat::fs::readFile(dir.file("hub.json"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->find(R"("class": "wTimeReward")"), std::string::npos) << "closed: " << *tree;
    for (const char* text : {R"("name": "gold")", R"("text": "2000")", R"("text": "50")", R"("name": "menu_velkin")",
                             R"("name": "firstRewarBtn")", R"("name": "buttonTimeReward")"})
        EXPECT_NE(tree->find(text), std::string::npos) << text;
    std::smatch countDown;
    ASSERT_TRUE(std::regex_search(*tree, countDown, std::regex(R"re("text": "(\d\d):(\d\d)")re"))) << *tree;
    EXPECT_LE(std::stoi(countDown[1]) * 60 + std::stoi(countDown[2]), 600);
    EXPECT_GE(std::stoi(countDown[1]) * 60 + std::stoi(countDown[2]), 590);

    const auto titleShot = keep(title, "title_launch.png");
    ASSERT_TRUE(titleShot);
    const auto start = pixelAt(*titleShot, 330, 500); // Start's plate
    EXPECT_GT(start[0], 150);
    EXPECT_LT(start[1], 130);
    EXPECT_EQ(pixelAt(*titleShot, 480, 320), (Rgb{0xff, 0xa3, 0x00})) << "the title's band";

    const auto hubShot = keep(hub, "hub_launch.png");
    ASSERT_TRUE(hubShot);
    const auto ground = pixelAt(*hubShot, 480, 240);
    EXPECT_GT(ground[1], ground[0]) << "the hub's ground";
    EXPECT_GT(ground[1], ground[2]);
    const auto velkin = pixelAt(*hubShot, 18, 565); // the roster's red button, beside its mark
    EXPECT_GT(velkin[0], velkin[1]);
    EXPECT_GT(velkin[0], velkin[2]);
}
