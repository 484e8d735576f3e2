// The endless battle of 70301 played by `velkin --battle 70301 --fire` to its end, on a fresh
// documents folder: automatic placement, a pause with p, a hero lifted and dropped on an empty
// base, r to resume, the result's opener lines, the screenshot and the saved records.

#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr int FRAMES = 2400;

// Speed 4 with q, then (in the run) a pause, base 1's hero dragged onto the empty base 5 and a
// resume; r every 300 frames lets go of the tutorial's holds.
std::string script(bool move)
{
    std::string s = "150 key down Q\n151 key up Q\n152 key down Q\n153 key up Q\n154 key down Q\n155 key up Q\n";
    if (move) {
        s += "400 key down P\n401 key up P\n410 down 1 230 250\n";
        for (int i = 1; i <= 10; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "%d move 1 %d %d\n", 448 + 2 * i, 230 + 19 * i, 250 - 16 * i);
            s += line;
        }
        s += "472 up 1 420 90\n480 key down R\n481 key up R\n";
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
};

BattleRun play(TempDir& dir, const std::string& name, bool move)
{
    BattleRun run;
    const std::string input = dir.write(name + ".txt", script(move));
    const std::string shot = dir.file(name + ".png"), moveShot = dir.file(name + "-560.png");
    const std::string docs = dir.file(name + "-docs");
    run.result = runVelkin({"--battle", "70301", "--fire", "--seed", "7", "--frames", std::to_string(FRAMES),
                            "--input", input, "--screenshot", shot, "--screenshot-at", "560:" + moveShot},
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

TEST(BattleEndless, APausedHeroMovesToAnEmptyBaseAndTheBattleRunsToItsEnd)
{
    TempDir dir;
    BattleRun moved = play(dir, "moved", true);
    ASSERT_EQ(moved.result.exitCode, 0) << moved.result.output;
    const std::string& out = moved.result.output;
    const auto play_ = out.find("Play onCreate");
    const auto pause = out.find("mgrUI: showGamePause wGamePause", play_);
    const auto hold = out.find("holdTower Velkin_", pause);
    const auto over = out.find("mgrUI: showGameOver wGameFireModeOver", hold);
    ASSERT_NE(play_, std::string::npos) << out;
    EXPECT_NE(pause, std::string::npos) << "p pauses the running battle with its window: " << out;
    EXPECT_NE(hold, std::string::npos) << "a hold while paused lifts base 1's hero: " << out;
    EXPECT_NE(over, std::string::npos) << "the endless battle ends with its own result: " << out;
    EXPECT_EQ(out.find("failed:"), std::string::npos) << out;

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
