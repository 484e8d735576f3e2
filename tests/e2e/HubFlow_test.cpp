// From launch to a hub a player can use: the binary on a fresh documents folder, driven by an
// input script through the real title's Start into the hub; the frames it checks are kept as
// build/test-output/title_launch.png and hub_launch.png.

#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "support/HubScripts.h"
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

namespace {

// The first mission's opening story tapped away until its count-down (frame 444), when the
// battle writes the formation it seated.
const char* const STORY_TAPS_TO_COUNT_DOWN = [] {
    static std::string s;
    for (int f = 150; f < 440; f += 20)
        s += std::to_string(f) + " down 1 100 600\n" + std::to_string(f + 2) + " up 1 100 600\n";
    return s.c_str();
}();

std::string readAll(const std::string& path)
{
    const auto text = plat::fs::readFile(path);
    return text ? *text : std::string();
}

} // namespace

// A player whose formation a battle wrote: the hub seats the heroes on their bases; a base's
// tap starts placing; a seated hero is lifted by its figure and carried onto an empty base; a
// tap on the ground ends placing. Frames kept: hub_formation.png, hub_moved.png.
TEST(HubFlow, APlayersFormationStandsOnTheBasesAndAHeroIsCarriedToAnother)
{
    TempDir dir;
    const std::string docs = dir.file("docs");
    RunResult battle = runVelkin({"--battle", "70001", "--seed", "7", "--frames", "470", "--input",
                                  dir.write("story.txt", STORY_TAPS_TO_COUNT_DOWN)},
                                 "VELKIN_DOCUMENTS_DIR=" + docs);
    ASSERT_EQ(battle.exitCode, 0) << battle.output;
    const std::string record = readAll(docs + "/RMS_VELKIN.dat");
    ASSERT_NE(record.find("battleTower = {\"Velkin_"), std::string::npos) << record.substr(0, 800);

    // Bases 1 to 4 stand at (250, 330), (390, 300), (530, 330), (670, 300), 5 and 6 at (320, 430)
    // and (600, 430); a figure stands above its base's centre.
    std::string script = std::string("150 down 1 480 533\n152 up 1 480 533\n") + CLOSE_DAYS_OFFER +
                         "# base 6's tap: placing starts\n"
                         "440 down 1 600 440\n442 up 1 600 440\n"
                         "# base 1's hero, lifted by its figure and carried onto base 5\n"
                         "460 down 1 250 310\n";
    for (int i = 1; i <= 10; ++i)
        script += std::to_string(462 + 2 * i) + " move 1 " + std::to_string(250 + 7 * i) + " " +
                  std::to_string(310 + 12 * i) + "\n";
    script += "484 up 1 320 430\n"
              "# the ground, off every base and above the tap line: placing ends\n"
              "520 down 1 480 460\n522 up 1 480 460\n";
    const std::string formation = dir.file("formation.png"), moved = dir.file("moved.png"),
                      ended = dir.file("ended.png");
    // The roster slides away for about 60 frames once placing ends.
    RunResult r = runVelkin({"--frames", "620", "--input", dir.write("hub.txt", script), "--screenshot-at",
                             "430:" + formation, "--screenshot-at", "500:" + moved, "--screenshot-at", "610:" + ended,
                             "--dump-ui-at", "450:" + dir.file("placing.json")},
                            "VELKIN_DOCUMENTS_DIR=" + docs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::size_t hub = at(r, "LevelSelect onCreate.");
    ASSERT_NE(hub, std::string::npos) << r.output;
    const std::size_t placing = at(r, "wMainMenu: base 6 starts placing", hub);
    EXPECT_NE(placing, std::string::npos) << r.output;
    EXPECT_NE(readAll(dir.file("placing.json")).find(R"("class": "wTowerNew")"), std::string::npos)
        << "the roster opens for placing";
    EXPECT_NE(at(r, "wMainMenu: base 1's hero is lifted", placing), std::string::npos) << r.output;
    EXPECT_NE(at(r, "wMainMenu: placing ends on a tap of the ground", placing), std::string::npos) << r.output;
    EXPECT_EQ(at(r, "failed:"), std::string::npos) << r.output;

    const auto before = keep(formation, "hub_formation.png");
    const auto after = keep(moved, "hub_moved.png");
    const auto closed = keep(ended, "hub_placing_ended.png");
    ASSERT_TRUE(before && after && closed);
    // Base 1's hero (blue) stood above its base and stands on base 5 now, with its name plate;
    // base 2's plate stayed.
    const auto blue = [](const Rgb& p) { return p[2] > 150 && p[0] < 130; };
    EXPECT_TRUE(blue(pixelAt(*before, 250, 310))) << "base 1's hero";
    EXPECT_FALSE(blue(pixelAt(*after, 250, 310))) << "base 1 was left";
    EXPECT_FALSE(blue(pixelAt(*before, 320, 410)));
    EXPECT_TRUE(blue(pixelAt(*after, 320, 410))) << "base 5 was taken";
    EXPECT_EQ(pixelAt(*before, 430, 345), pixelAt(*after, 430, 345)) << "base 2 kept its hero's plate";
    // The skill panel (light blue) hides while placing and comes back when it ends.
    const Rgb panel = pixelAt(*before, 760, 600);
    EXPECT_GT(panel[2], 200);
    EXPECT_NE(pixelAt(*after, 760, 600), panel);
    EXPECT_EQ(pixelAt(*closed, 760, 600), panel);
}

// The title's code box (0, 300) to (200, 340): a tap opens the keyboard, the text line types
// the code, Return commits it, and Start sets the tutorial's switch.
TEST(HubFlow, TheDeveloperCodeTypedIntoTheTitlesBoxSwitchesTheTutorialOffAtStart)
{
    TempDir dir;
    const std::string script = dir.write("code.txt", "150 down 1 100 320\n152 up 1 100 320\n"
                                                     "160 text qolmut\n"
                                                     "165 key down Return\n167 key up Return\n"
                                                     "180 down 1 480 533\n182 up 1 480 533\n");
    RunResult r = runVelkin({"--frames", "260", "--input", script, "--dump-ui-at", "172:" + dir.file("title.json")},
                            "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string tree = readAll(dir.file("title.json"));
    EXPECT_NE(tree.find(R"("text": "qolmut")"), std::string::npos) << "the box holds the typed code: " << tree;
    EXPECT_NE(at(r, "wMain: the developer code sets __do_not_show_guide"), std::string::npos) << r.output;
    EXPECT_NE(at(r, "LevelSelect onCreate."), std::string::npos) << "Start went on to the hub: " << r.output;
    EXPECT_EQ(at(r, "__play_fire_mode_for_free"), std::string::npos) << r.output;
}

// The overlay's settings button (the gear at the top right) opens the settings; its first row
// turns the music off, and the saved "setting" record says so.
TEST(HubFlow, TheSettingsOpenedFromTheHubTurnTheMusicOffInTheSavedRecord)
{
    TempDir dir;
    const std::string docs = dir.file("docs");
    const std::string script = dir.write("music.txt", std::string("150 down 1 480 533\n152 up 1 480 533\n") +
                                                      CLOSE_DAYS_OFFER +
                                                      "440 down 1 921 32\n442 up 1 921 32\n"
                                                      "480 down 1 334 287\n482 up 1 334 287\n");
    RunResult r = runVelkin({"--frames", "540", "--input", script, "--dump-ui-at", "470:" + dir.file("settings.json")},
                            "VELKIN_DOCUMENTS_DIR=" + docs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(readAll(dir.file("settings.json")).find(R"("class": "wSetting")"), std::string::npos)
        << "the gear opened the settings";
    const std::string record = readAll(docs + "/RMS_VELKIN.dat");
    const auto setting = record.find("setting = {");
    ASSERT_NE(setting, std::string::npos) << record.substr(0, 800);
    const std::string block = record.substr(setting, record.find('}', setting) - setting);
    EXPECT_NE(block.find("music = false"), std::string::npos) << block;
    EXPECT_NE(block.find("sound = true"), std::string::npos) << block;
}
