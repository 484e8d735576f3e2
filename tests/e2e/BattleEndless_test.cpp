// The endless battle of 70301 played by `velkin --battle 70301 --fire` to its end, on a fresh
// documents folder: automatic placement, a hero lifted during the count-down and dropped on an
// empty base, the endless result window, the screenshot and the saved records.

#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr int FRAMES = 4200;
// Into the count-down (the landed run's frames).
constexpr int LIFT = 180;

// Speed 4 with q, then (in the run) base 1's hero dragged onto the empty base 5 during the
// count-down, while the world is not running; r every 300 frames lets go of the tutorial's holds.
std::string script(bool move)
{
    std::string s = "150 key down Q\n151 key up Q\n152 key down Q\n153 key up Q\n154 key down Q\n155 key up Q\n";
    if (move) {
        s += std::to_string(LIFT) + " down 1 230 250\n";
        for (int i = 1; i <= 10; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "%d move 1 %d %d\n", LIFT + 38 + 2 * i, 230 + 19 * i, 250 - 16 * i);
            s += line;
        }
        s += std::to_string(LIFT + 62) + " up 1 420 90\n";
    }
    for (int f = 600; f < FRAMES; f += 300)
        s += std::to_string(f) + " key down R\n" + std::to_string(f + 1) + " key up R\n";
    return s;
}

struct BattleRun {
    RunResult result;
    std::string record;
    std::optional<plat::Image> shot;
    // Just after the move (frame 560).
    std::optional<plat::Image> moveShot;
    // The open windows' trees near the end.
    std::string trees;
};

BattleRun play(TempDir& dir, const std::string& name, bool move)
{
    BattleRun run;
    const std::string input = dir.write(name + ".txt", script(move));
    const std::string shot = dir.file(name + ".png"), moveShot = dir.file(name + "-560.png");
    const std::string docs = dir.file(name + "-docs");
    run.result = runVelkin({"--battle", "70301", "--fire", "--seed", "7", "--frames", std::to_string(FRAMES),
                            "--input", input, "--screenshot", shot, "--screenshot-at", "560:" + moveShot,
                            "--dump-ui-at", std::to_string(FRAMES - 10) + ":" + (run.trees = dir.file(name + ".json"))},
                           "VELKIN_DOCUMENTS_DIR=" + docs);
    if (auto bytes = plat::fs::readFile(docs + "/RMS_VELKIN.dat"))
        run.record.assign(bytes->begin(), bytes->end());
    if (auto bytes = plat::fs::readFile(shot))
        run.shot = plat::decodeImage(*bytes, shot);
    if (auto bytes = plat::fs::readFile(moveShot))
        run.moveShot = plat::decodeImage(*bytes, moveShot);
    return run;
}

// The record file's line for a key ("battleTower = {...},").
std::string recordLine(const std::string& record, const std::string& key)
{
    const auto at = record.find("    " + key + " = ");
    if (at == std::string::npos)
        return "";
    return record.substr(at, record.find('\n', at) - at);
}

} // namespace

TEST(BattleEndless, AHeroMovedDuringTheCountDownToAnEmptyBaseAndTheBattleRunsToItsEnd)
{
    TempDir dir;
    BattleRun moved = play(dir, "moved", true);
    ASSERT_EQ(moved.result.exitCode, 0) << moved.result.output;
    const std::string& out = moved.result.output;
    const auto play_ = out.find("Play onCreate");
    const auto countDown = out.find("battle: the count-down starts on frame", play_);
    const auto hold = out.find("holdTower Velkin_", countDown);
    const auto over = out.find("battle over: loss", hold);
    ASSERT_NE(play_, std::string::npos) << out;
    EXPECT_NE(hold, std::string::npos) << "a hold during the count-down lifts base 1's hero: " << out;
    EXPECT_NE(over, std::string::npos) << "the endless battle ends: " << out;
    EXPECT_EQ(out.find("failed:"), std::string::npos) << out;
    EXPECT_EQ(out.find("mgrUI:"), std::string::npos) << "every battle window is real: " << out;
    // Its own result over the endless HUD.
    const auto text = plat::fs::readFile(moved.trees);
    ASSERT_TRUE(text);
    const auto trees = nlohmann::json::parse(*text, nullptr, false);
    std::vector<std::string> classes;
    for (const auto& w : trees)
        classes.push_back(w.value("class", ""));
    std::sort(classes.begin(), classes.end());
    // (The tutorial's first-drop overlay may still stand where r let its hold go.)
    classes.erase(std::remove(classes.begin(), classes.end(), "wGuide"), classes.end());
    EXPECT_EQ(classes, (std::vector<std::string>{"wGameAnim", "wGameFireModeOver", "wGameHud", "wTip"})) << *text;

    // The formation record: base 1 emptied, the hero on base 5; the endless best wave kept.
    const std::string formation = recordLine(moved.record, "battleTower");
    ASSERT_FALSE(formation.empty()) << moved.record.substr(0, 400);
    EXPECT_EQ(formation.rfind("    battleTower = {nil, \"Velkin_", 0), 0u) << formation;
    const auto first = formation.find("Velkin_0_") + 9;
    const std::string stamp = formation.substr(first, formation.find('_', first) - first);
    EXPECT_NE(formation.find("\"Velkin_0_" + stamp + "_1\"}"), std::string::npos) << "h1 is on base 5: " << formation;
    const auto best = moved.record.find("maxLevel = ");
    ASSERT_NE(best, std::string::npos);
    EXPECT_GT(std::stoi(moved.record.substr(best + 11)), 0);

    // Against the same battle with nobody moved: base 5 shows a hero only where it was moved.
    BattleRun still = play(dir, "still", false);
    ASSERT_EQ(still.result.exitCode, 0) << still.result.output;
    ASSERT_TRUE(moved.shot && still.shot);
    EXPECT_EQ(recordLine(still.record, "battleTower").find("nil"), std::string::npos);
    EXPECT_NE(pixelAt(*moved.shot, 420, 75), pixelAt(*still.shot, 420, 75)) << "the moved hero on base 5";

    // Just after the move, against the bare map (drawn one to one from the view's corner): the
    // hero's coat over base 5, where the battle left alone shows the map's own base.
    const std::string mapPath = std::string(VELKIN_RES_DIR) + "/games/r/map/bg/map_fire.png";
    const auto mapBytes = plat::fs::readFile(mapPath);
    const auto map = mapBytes ? plat::decodeImage(*mapBytes, mapPath) : std::nullopt;
    ASSERT_TRUE(map && moved.moveShot && still.moveShot);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{420, 100}, {412, 100}, {430, 95}}) {
        EXPECT_NE(pixelAt(*moved.moveShot, x, y), pixelAt(*map, x, y)) << x << "," << y;
        EXPECT_EQ(pixelAt(*still.moveShot, x, y), pixelAt(*map, x, y)) << x << "," << y;
    }
}
