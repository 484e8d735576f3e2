// The battle's pause and result windows reached by a player's taps in the real binary, seeded,
// on fresh documents folders: a lost first mission revived for diamonds, lost again and played
// Again; the back key pausing and resuming; the endless battle's result with Share writing its
// picture under the work root's "photo" folder and Close leading to the hub. Frames come from a
// first run's log ("battle: the outcome is known on frame").

#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "support/PatcherWorkRoot.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

const std::vector<std::pair<int, int>> BASES = {{230, 250}, {430, 360}, {540, 360}, {750, 280}};
// The defeat window's relive card and Again (the frame 688 x 414 centred in the view), and the
// endless result's Share.
constexpr int RELIVE_X = 276, RELIVE_Y = 308;
constexpr int AGAIN_X = 480, AGAIN_Y = 475;
constexpr int SHARE_X = 480, SHARE_Y = 469;
// The result windows drop in within 50 frames.
constexpr int SETTLE = 80;

std::string storyTaps(int from = 150)
{
    std::string s;
    for (int f = from; f < from + 290; f += 20)
        s += std::to_string(f) + " down 1 100 600\n" + std::to_string(f + 2) + " up 1 100 600\n";
    return s;
}

std::string tapAt(int frame, int x, int y)
{
    return std::to_string(frame) + " down 1 " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 2) + " up 1 " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// During the count-down: every placed hero dropped below the roster line.
std::string sendEveryoneBack()
{
    std::string s;
    int f = 480;
    for (const auto& [x, y] : BASES) {
        s += std::to_string(f) + " down 1 " + std::to_string(x) + " " + std::to_string(y) + "\n";
        for (int i = 1; i <= 5; ++i)
            s += std::to_string(f + 30 + 2 * i) + " move 1 " + std::to_string(x) + " " +
                 std::to_string(y + (560 - y) * i / 5) + "\n";
        s += std::to_string(f + 42) + " up 1 " + std::to_string(x) + " 560\n";
        f += 44;
    }
    return s;
}

// The frames a line starting with the text names last, in order.
std::vector<int> framesOf(const std::string& log, const std::string& what)
{
    std::vector<int> out;
    for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
        out.push_back(std::atoi(log.c_str() + at + what.size()));
    return out;
}

nlohmann::json treesOf(const std::string& file)
{
    const auto text = plat::fs::readFile(file);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

std::vector<std::string> classesOf(const nlohmann::json& trees)
{
    std::vector<std::string> classes;
    if (trees.is_array())
        for (const auto& w : trees)
            if (w.value("class", "") != "wTip" && w.value("class", "") != "wGuide")
                classes.push_back(w.value("class", ""));
    std::sort(classes.begin(), classes.end());
    return classes;
}

int recordNumber(const std::string& docs, const std::string& key)
{
    const auto bytes = plat::fs::readFile(docs + "/RMS_VELKIN.dat");
    if (!bytes)
        return -1;
    const std::string record(bytes->begin(), bytes->end());
    const auto at = record.find(key + " = ");
    return at == std::string::npos ? -1 : std::atoi(record.c_str() + at + key.size() + 3);
}

const std::string OUTCOME = "battle: the outcome is known on frame ";

RunResult battle(TempDir& dir, const std::string& name, const std::vector<std::string>& mode,
                 const std::string& script, int frames, const std::vector<std::string>& more = {})
{
    std::vector<std::string> args = mode;
    args.insert(args.end(), {"--seed", "7", "--frames", std::to_string(frames), "--input",
                             dir.write(name + ".txt", script)});
    args.insert(args.end(), more.begin(), more.end());
    return runVelkin(args, "VELKIN_DOCUMENTS_DIR=" + dir.file(name + "-docs"));
}

} // namespace

TEST(BattleResults, ALossIsRevivedForDiamondsThenLostAgainAndPlayedAgainToAFreshHud)
{
    TempDir dir;
    const std::vector<std::string> mission{"--battle", "70001"};
    const std::string lose = storyTaps() + sendEveryoneBack();
    RunResult first = battle(dir, "first", mission, lose, 3600);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto losses = framesOf(first.output, OUTCOME);
    ASSERT_EQ(losses.size(), 1u) << first.output;
    const int lost = losses[0];

    // The defeat and its banner over the HUD; the relive card is paid from the new player's
    // diamonds.
    const std::string revive = lose + tapAt(lost + SETTLE, RELIVE_X, RELIVE_Y);
    const std::string defeat = dir.file("defeat.json"), defeatShot = dir.file("defeat.png");
    const std::string after = dir.file("after-relive.json");
    RunResult second = battle(dir, "second", mission, revive, lost + SETTLE + 600,
                              {"--dump-ui-at", std::to_string(lost + SETTLE - 10) + ":" + defeat, "--screenshot-at",
                               std::to_string(lost + SETTLE - 10) + ":" + defeatShot, "--dump-ui-at",
                               std::to_string(lost + SETTLE + 120) + ":" + after});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(classesOf(treesOf(defeat)), (std::vector<std::string>{"wGameAnim", "wGameHud", "wGameLose"}));
    EXPECT_EQ(classesOf(treesOf(after)), (std::vector<std::string>{"wGameHud"}))
        << "the defeat and its banner's window went after the paid revive";
    const int diamondsBefore = recordNumber(dir.file("first-docs"), "Diamond");
    const int diamondsAfter = recordNumber(dir.file("second-docs"), "Diamond");
    EXPECT_GT(diamondsBefore, diamondsAfter) << "the revive's diamonds were taken";
    const auto outcomes = framesOf(second.output, OUTCOME);
    ASSERT_EQ(outcomes.size(), 1u) << "the outcome line is the first loss's";
    const auto shot = picture(defeatShot);
    ASSERT_TRUE(shot);
    EXPECT_NE(pixelAt(*shot, 480, 20), pixelAt(*shot, 480, 320)) << "the HUD's bar above the dimmed field";

    // With nobody on the field the revived battle is lost again (as long as the first time);
    // Again then reloads the mission: the story and the count-down once more, and a fresh HUD.
    const int again = lost + SETTLE + 2700;
    const std::string againDump = dir.file("again.json");
    const std::string script = revive + tapAt(again, AGAIN_X, AGAIN_Y) + storyTaps(again + 100);
    const std::string fresh = dir.file("fresh.json");
    RunResult third = battle(dir, "third", mission, script, again + 900,
                             {"--dump-ui-at", std::to_string(again - 5) + ":" + againDump, "--dump-ui-at",
                              std::to_string(again + 890) + ":" + fresh});
    ASSERT_EQ(third.exitCode, 0) << third.output;
    EXPECT_EQ(classesOf(treesOf(againDump)), (std::vector<std::string>{"wGameAnim", "wGameHud", "wGameLose"}))
        << "lost again";
    EXPECT_EQ(framesOf(third.output, "battle: the count-down starts on frame ").size(), 2u) << third.output;
    EXPECT_EQ(classesOf(treesOf(fresh)), (std::vector<std::string>{"wGameHud"})) << "a fresh HUD, no result";
}

TEST(BattleResults, TheBackKeyPausesWithItsWindowAndResumesAndTheWorldGoesOn)
{
    TempDir dir;
    const std::vector<std::string> mission{"--battle", "70001"};
    RunResult plain = battle(dir, "plain", mission, storyTaps(), 1800);
    const std::string pauseKeys = "800 key down Escape\n801 key up Escape\n860 key down Escape\n861 key up Escape\n";
    const std::string shot = dir.file("pause.png"), paused = dir.file("paused.json"), resumed = dir.file("resumed.json");
    RunResult run = battle(dir, "paused", mission, storyTaps() + pauseKeys, 1900,
                           {"--screenshot-at", "830:" + shot, "--dump-ui-at", "830:" + paused, "--dump-ui-at",
                            "900:" + resumed});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(classesOf(treesOf(paused)), (std::vector<std::string>{"wGameHud", "wGamePause"}));
    EXPECT_EQ(classesOf(treesOf(resumed)), (std::vector<std::string>{"wGameHud"})) << "Escape resumed";
    // The pause window's black over the field; its two buttons in the middle column.
    const auto image = picture(shot);
    ASSERT_TRUE(image);
    const Rgb corner = pixelAt(*image, 40, 400);
    EXPECT_TRUE(corner[0] < 100 && corner[1] < 100 && corner[2] < 100) << corner[0] << " " << corner[1];
    EXPECT_NE(pixelAt(*image, 480, 237), corner);
    // The world went on after the resume: the first drop's overlay comes as much later than
    // without the pause as the world was held (from frame 800 to the resume after 861).
    const auto a = framesOf(plain.output, "wGuide hole: frame "), b = framesOf(run.output, "wGuide hole: frame ");
    ASSERT_EQ(a.size(), 1u) << plain.output;
    ASSERT_EQ(b.size(), 1u) << run.output;
    EXPECT_GE(b[0] - a[0], 60);
    EXPECT_LE(b[0] - a[0], 80);
}

TEST(BattleResults, TheEndlessResultSharesItsPictureUnderTheWorkRootAndCloseLeadsToTheHub)
{
    // The endless battle to its end (speed 4, r letting go of the tutorial's holds), in a work
    // root of its own so the picture lands in its "photo" folder.
    PatcherWorkRoot root;
    // Speed 4, and base 1's hero moved onto base 5 during the count-down (that battle ends).
    std::string opening = "150 key down Q\n151 key up Q\n152 key down Q\n153 key up Q\n154 key down Q\n155 key up Q\n";
    opening += "180 down 1 230 250\n";
    for (int i = 1; i <= 10; ++i)
        opening += std::to_string(218 + 2 * i) + " move 1 " + std::to_string(230 + 19 * i) + " " +
                   std::to_string(250 - 16 * i) + "\n";
    opening += "242 up 1 420 90\n";
    std::string script = opening;
    for (int f = 600; f < 4200; f += 300)
        script += std::to_string(f) + " key down R\n" + std::to_string(f + 1) + " key up R\n";
    const std::vector<std::string> mode{"--battle", "70301", "--fire", "--seed", "7", "--input"};
    auto args = [&](const std::string& name, const std::string& s, int frames, std::vector<std::string> more) {
        std::vector<std::string> a = mode;
        a.push_back(root.write(name + ".txt", s));
        a.insert(a.end(), {"--frames", std::to_string(frames)});
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    const std::string hudShot = root.file("endless-hud.png");
    RunResult first = root.run(args("first", script, 4200, {"--screenshot-at", "700:" + hudShot}));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto outcome = framesOf(first.output, OUTCOME);
    ASSERT_EQ(outcome.size(), 1u) << first.output;
    const int over = outcome[0];
    const auto hud = picture(hudShot);
    ASSERT_TRUE(hud);
    EXPECT_NE(pixelAt(*hud, 100, 35), pixelAt(*hud, 100, 320)) << "the bean counter on the top bar";
    EXPECT_NE(pixelAt(*hud, 85, 590), pixelAt(*hud, 480, 320)) << "the bean button at the bottom left";

    // Share: the picture written a second after its capture, then the level selection (the hub).
    std::string shareScript;
    {
        // The script's lines stay in frame order: the r keys after the tap are dropped.
        for (int f = 600; f < over + SETTLE; f += 300)
            shareScript += std::to_string(f) + " key down R\n" + std::to_string(f + 1) + " key up R\n";
        // The first drop's tutorial overlay stays over the field (r only lets the world go on)
        // and takes every touch but its hole's: its hole is tapped first.
        shareScript = opening + shareScript;
        const std::string holeLine = "wGuide hole: frame ";
        if (const auto at = first.output.rfind(holeLine); at != std::string::npos) {
            int frame = 0;
            double x = 0, y = 0, w = 0, h = 0;
            if (std::sscanf(first.output.c_str() + at + holeLine.size(), "%d at %lf %lf %lf %lf", &frame, &x, &y, &w,
                            &h) == 5)
                shareScript += tapAt(over + SETTLE - 30, static_cast<int>(x + w / 2), static_cast<int>(y + h / 2));
        }
        shareScript += tapAt(over + SETTLE, SHARE_X, SHARE_Y);
    }
    const std::string result = root.file("result.json"), resultShot = root.file("result.png"), hub = root.file("hub.json");
    RunResult shared = root.run(args("shared", shareScript, over + SETTLE + 400,
                                     {"--dump-ui-at", std::to_string(over + SETTLE - 5) + ":" + result,
                                      "--screenshot-at", std::to_string(over + SETTLE - 5) + ":" + resultShot,
                                      "--dump-ui-at", std::to_string(over + SETTLE + 390) + ":" + hub}));
    ASSERT_EQ(shared.exitCode, 0) << shared.output;
    EXPECT_EQ(classesOf(treesOf(result)), (std::vector<std::string>{"wGameAnim", "wGameFireModeOver", "wGameHud"}));
    std::vector<std::string> photos;
    if (root.exists("photo"))
        for (const auto& e : std::filesystem::directory_iterator(root.path() / "photo"))
            photos.push_back(e.path().filename().string());
    ASSERT_EQ(photos.size(), 1u) << shared.output;
    EXPECT_TRUE(std::regex_match(photos[0], std::regex(R"(velkin-share-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.png)")))
        << photos[0];
    const auto hubTrees = treesOf(hub);
    const auto classes = classesOf(hubTrees);
    EXPECT_EQ(std::count(classes.begin(), classes.end(), "wGameFireModeOver"), 0) << hubTrees.dump().substr(0, 300);
    EXPECT_NE(std::find(classes.begin(), classes.end(), "wMainMenu"), classes.end()) << "the hub: " << classes.size();
    EXPECT_GT(recordNumber(root.file(".docs"), "maxLevel"), 0) << "the best wave kept in \"custom\"";
}
