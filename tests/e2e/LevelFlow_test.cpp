// From the title into the first battle and back by taps, as a new player: Start, the hub's
// "level" menu button, the mode choice's level button, level 1 on the grid's first page, the
// story tapped through to the count-down, the HUD sliding in, the first drop's gold picked onto
// the counter, the win's victory window Confirmed, and the hub's way back to the grid with level
// 1's stars and level 2 open. The frames it checks are kept as build/test-output/
// levels_flow_mode.png, levels_flow_grid.png, levels_flow_hud.png, levels_flow_win.png and
// levels_flow_grid_after.png.

#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "support/HubScripts.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;
using nlohmann::json;

namespace {

std::optional<plat::Image> keep(const std::string& shot, const std::string& name)
{
    const auto out = std::filesystem::path(VELKIN_BINARY).parent_path() / "test-output";
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(shot, out / name, std::filesystem::copy_options::overwrite_existing);
    return picture(shot);
}

std::string tapAt(int frame, double x, double y)
{
    const std::string at =
        " " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)) + "\n";
    return std::to_string(frame) + " down 1" + at + std::to_string(frame + 2) + " up 1" + at;
}

// The first node of the trees (depth first) the test accepts, within the window of that class
// when one is named.
std::optional<json> findNode(const json& node, const std::function<bool(const json&)>& test)
{
    if (test(node))
        return node;
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (auto found = findNode(child, test))
                return found;
    return std::nullopt;
}

std::optional<json> findIn(const json& trees, const std::string& windowClass,
                           const std::function<bool(const json&)>& test)
{
    for (const auto& tree : trees)
        if (windowClass.empty() || tree.value("class", "") == windowClass)
            if (auto found = findNode(tree, test))
                return found;
    return std::nullopt;
}

json readTrees(const std::string& path)
{
    const auto text = plat::fs::readFile(path);
    return text ? json::parse(*text, nullptr, false) : json();
}

std::pair<double, double> centreOf(const json& node)
{
    const auto& r = node["rect"];
    return {r[0].get<double>() + r[2].get<double>() / 2, r[1].get<double>() + r[3].get<double>() / 2};
}

bool named(const json& n, const std::string& name)
{
    return n.value("name", "") == name;
}

} // namespace


namespace {

// The hub's "level" menu button's centre (checked against the hub's tree in the run).
constexpr int LEVEL_X = 880, LEVEL_Y = 430;
// The HUD is built when the count-down ends and has slid in well within this many frames of its
// start.
constexpr int HUD_SETTLED = 400;
// From the first drop's overlay to the win's victory window settled: the battle after the hole's
// tap lasts about 2940 frames on this seed, and the window drops in within 50 more.
constexpr int WIN_AFTER_HOLE = 3100;
constexpr int RESULT_SETTLE = 80;
// The victory window's Confirm (its frame centred in the view).
constexpr int CONFIRM_X = 480, CONFIRM_Y = 483;
// From the Confirm to the hub standing after the level selection's loading.
constexpr int HUB_AFTER_CONFIRM = 170;

struct Hole {
    int frame = 0;
    double x = 0, y = 0, w = 0, h = 0;
};

std::optional<Hole> holeOf(const std::string& log)
{
    const std::string line = "wGuide hole: frame ";
    const auto at = log.find(line);
    if (at == std::string::npos)
        return std::nullopt;
    Hole hole;
    std::string word;
    std::istringstream in(log.substr(at + line.size(), log.find('\n', at) - at - line.size()));
    if (!(in >> hole.frame >> word >> hole.x >> hole.y >> hole.w >> hole.h) || word != "at")
        return std::nullopt;
    return hole;
}

// The number a line starting with the text names first, or -1.
int frameOf(const std::string& log, const std::string& what)
{
    const auto at = log.find(what);
    return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + what.size());
}

std::vector<std::string> classesOf(const json& trees)
{
    std::vector<std::string> classes;
    if (trees.is_array())
        for (const auto& w : trees)
            classes.push_back(w.value("class", ""));
    std::sort(classes.begin(), classes.end());
    return classes;
}

// The text a widget of the HUD shows (its own, or its digit label's).
std::string hudText(const json& trees, const std::string& name)
{
    const auto node = findIn(trees, "wGameHud", [&name](const json& n) { return named(n, name); });
    if (!node)
        return "<none>";
    const auto label = findNode(*node, [](const json& n) { return n.contains("text") && n["text"].is_string(); });
    return label ? (*label)["text"].get<std::string>() : "<no text>";
}

// The grid's visible cells of the first page's upper row, left to right: their number texts
// ("" for a locked level) and rectangles.
std::vector<json> upperRow(const json& trees)
{
    std::vector<json> cells;
    std::function<void(const json&)> walk = [&](const json& n) {
        if (n.value("class", "") == "cLevel" && n.value("visible", false) && n["rect"][1].get<double>() < 300 &&
            n["rect"][0].get<double>() < 900)
            cells.push_back(n);
        if (n.contains("children"))
            for (const auto& c : n["children"])
                walk(c);
    };
    for (const auto& tree : trees)
        if (tree.value("class", "") == "wLevelChooseNew")
            walk(tree);
    std::sort(cells.begin(), cells.end(),
              [](const json& a, const json& b) { return a["rect"][0].get<double>() < b["rect"][0].get<double>(); });
    return cells;
}

std::string cellNumber(const json& cell)
{
    for (const auto& c : cell["children"])
        if (c.contains("text") && c["text"].is_string() && !c["text"].get<std::string>().empty())
            return c["text"];
    return "";
}

bool yellow(const Rgb& p)
{
    return p[0] > 200 && p[1] > 170 && p[2] < 140;
}

// The saved store's record of a mission: the text of its block, or "".
std::string missionRecord(const std::string& store, int id)
{
    const auto at = store.find("[" + std::to_string(id) + "] = {");
    if (at == std::string::npos)
        return "";
    return store.substr(at, store.find('}', at) - at);
}

} // namespace

TEST(LevelFlow, FromTheTitleIntoTheFirstBattleWonAndBackToTheGridWithItsStars)
{
    TempDir dir;
    const std::string docs = dir.file("docs");
    // Start, the day's offer window closed, the hub's "level" button, the mode choice's level
    // button centred left of the middle, level 1 (the first cell of the grid's first page) once
    // its opening has ended, and the opening story tapped away from the battle field until the
    // count-down.
    std::string script = tapAt(150, 480, 533) + CLOSE_DAYS_OFFER + tapAt(470, LEVEL_X, LEVEL_Y) +
                         tapAt(520, 260, 320) + tapAt(580, 147, 269);
    for (int f = 760; f < 1180; f += 20)
        script += tapAt(f, 100, 600);

    // A first run finds the count-down and the first drop's overlay, which holds the battle
    // until its hole is tapped.
    RunResult probe = runVelkin({"--seed", "3", "--frames", "2400", "--input", dir.write("probe.txt", script)},
                                "VELKIN_DOCUMENTS_DIR=" + dir.file("probe-docs"));
    ASSERT_EQ(probe.exitCode, 0) << probe.output;
    const int countDown = frameOf(probe.output, "battle: the count-down starts on frame ");
    ASSERT_GT(countDown, 0) << "the story was tapped through: " << probe.output;
    const auto hole = holeOf(probe.output);
    ASSERT_TRUE(hole) << probe.output;

    // The hole tapped, then the dropped gold itself (it lies 70 below the hole's top), the win's
    // Confirm, and the hub's way back to the grid.
    const int hud = countDown + HUD_SETTLED, pick = hole->frame + 44, landed = pick + 120;
    const int confirm = hole->frame + WIN_AFTER_HOLE, back = confirm + HUB_AFTER_CONFIRM, after = back + 110;
    // The victory settled while its banner still plays (two seconds from the window's start).
    const int won = confirm - 30;
    script += tapAt(hole->frame + 24, hole->x + hole->w / 2, hole->y + hole->h / 2);
    script += tapAt(pick, hole->x + hole->w / 2, hole->y + 70);
    script += tapAt(confirm, CONFIRM_X, CONFIRM_Y) + tapAt(back, LEVEL_X, LEVEL_Y) + tapAt(back + 50, 260, 320);

    const std::string modeShot = dir.file("mode.png"), gridShot = dir.file("grid.png"), hudShot = dir.file("hud.png"),
                      winShot = dir.file("win.png"), afterShot = dir.file("after.png");
    auto at = [](int frame, const std::string& file) { return std::to_string(frame) + ":" + file; };
    RunResult r = runVelkin(
        {"--seed", "3", "--frames", std::to_string(after + 10), "--input", dir.write("flow.txt", script),
         "--screenshot-at", at(510, modeShot), "--screenshot-at", at(570, gridShot), "--screenshot-at",
         at(hud, hudShot), "--screenshot-at", at(won, winShot), "--screenshot-at", at(after, afterShot),
         "--dump-ui-at", at(460, dir.file("hub.json")), "--dump-ui-at", at(510, dir.file("mode.json")),
         "--dump-ui-at", at(570, dir.file("grid.json")), "--dump-ui-at", at(hud, dir.file("hud.json")),
         "--dump-ui-at", at(landed, dir.file("landed.json")), "--dump-ui-at", at(won, dir.file("win.json")),
         "--dump-ui-at", at(after, dir.file("after.json"))},
        "VELKIN_DOCUMENTS_DIR=" + docs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string& out = r.output;

    // The windows the taps met, where the script tapped them.
    const json hub = readTrees(dir.file("hub.json"));
    const auto level = findIn(hub, "wMainMenu", [](const json& n) { return named(n, "menu_level"); });
    ASSERT_TRUE(level) << hub.dump();
    EXPECT_FALSE(findIn(hub, "wTimeReward", [](const json&) { return true; })) << "the day's offer closed";
    const auto [lx, ly] = centreOf(*level);
    EXPECT_NEAR(lx, LEVEL_X, 2);
    EXPECT_NEAR(ly, LEVEL_Y, 2);
    const json mode = readTrees(dir.file("mode.json"));
    const auto levelButton = findIn(mode, "wModeChoose", [](const json& n) { return named(n, "buttonLevel"); });
    ASSERT_TRUE(levelButton) << mode.dump();
    const auto [bx, by] = centreOf(*levelButton);
    EXPECT_NEAR(bx, 260, 2);
    EXPECT_NEAR(by, 320, 2);
    const json grid = readTrees(dir.file("grid.json"));
    const auto row = upperRow(grid);
    ASSERT_GE(row.size(), 3u) << grid.dump();
    const auto [cx, cy] = centreOf(row[0]);
    EXPECT_NEAR(cx, 147, 2);
    EXPECT_NEAR(cy, 269, 2);
    EXPECT_EQ(cellNumber(row[0]), "1");
    EXPECT_EQ(cellNumber(row[1]), "") << "level 2 locked for a new player";

    // The log: no seam line of any window, the battle of mission 70001 won with the server's stars.
    EXPECT_EQ(out.find("mgrUI:"), std::string::npos) << out;
    EXPECT_EQ(out.find("failed:"), std::string::npos) << out;
    const auto play = out.find("Play onCreate");
    ASSERT_NE(play, std::string::npos) << "the level's battle opened: " << out;
    EXPECT_EQ(frameOf(out, "battle: the count-down starts on frame "), countDown) << "the same run as the probe's";
    const int outcome = frameOf(out, "battle: the outcome is known on frame ");
    ASSERT_GT(outcome, 0) << out;
    ASSERT_LE(outcome + RESULT_SETTLE, won) << "the win came after the script's Confirm: " << out;
    const int stars = frameOf(out, "battle won: star="); // the stars the server granted
    EXPECT_EQ(stars, 3) << out;

    // The HUD slid in: the counter, the level, the monsters left and the five lives, and neither
    // pause nor speed control for a player without the third level's record.
    const json hudTrees = readTrees(dir.file("hud.json"));
    EXPECT_EQ(classesOf(hudTrees), (std::vector<std::string>{"wGameHud", "wTip"}));
    const auto top = findIn(hudTrees, "wGameHud", [](const json& n) { return named(n, "componentTop"); });
    ASSERT_TRUE(top) << hudTrees.dump();
    EXPECT_EQ((*top)["rect"][1].get<double>(), 0) << "the top bar settled in the view";
    EXPECT_EQ(hudText(hudTrees, "numberGold"), "0");
    EXPECT_EQ(hudText(hudTrees, "labelLevelBmp"), "1-1");
    EXPECT_EQ(hudText(hudTrees, "labelMonsterBmp"), "15");
    for (const char* control : {"buttonBack", "buttonSpeed", "buttonBuy"})
        EXPECT_FALSE(findIn(hudTrees, "wGameHud", [control](const json& n) { return named(n, control); }))
            << control;
    const auto lives = findIn(hudTrees, "wGameHud", [](const json& n) { return named(n, "lotusLife"); });
    ASSERT_TRUE(lives);
    const auto hudPic = keep(hudShot, "levels_flow_hud.png");
    ASSERT_TRUE(hudPic);
    const auto& lr = (*lives)["rect"];
    for (int i = 0; i < 5; ++i) {
        const Rgb life = pixelAt(*hudPic, static_cast<int>(lr[0].get<double>() + lr[2].get<double>() * (i + 0.5) / 5),
                                 static_cast<int>(lr[1].get<double>() + lr[3].get<double>() / 2));
        EXPECT_TRUE(life[0] > 200 && life[1] < 100 && life[2] < 100)
            << "life " << i + 1 << " lit: " << life[0] << " " << life[1] << " " << life[2];
    }

    // The picked gold flew onto the counter and counted there.
    const json landedTrees = readTrees(dir.file("landed.json"));
    const std::string gold = hudText(landedTrees, "numberGold");
    EXPECT_GT(std::atoi(gold.c_str()), 0) << "the counter after the pickup: " << gold;

    // The victory window with its three stars and the banner's window, over the HUD.
    const json win = readTrees(dir.file("win.json"));
    EXPECT_EQ(classesOf(win), (std::vector<std::string>{"wGameAnim", "wGameHud", "wGameWin", "wTip"}));
    EXPECT_TRUE(findIn(win, "wGameAnim", [](const json& n) { return n.value("class", "") == "AniPlayer"; }))
        << "the banner still playing: " << win.dump();
    const auto confirmButton = findIn(win, "wGameWin", [](const json& n) { return named(n, "buttonConfirm"); });
    ASSERT_TRUE(confirmButton) << win.dump();
    const auto [fx, fy] = centreOf(*confirmButton);
    EXPECT_NEAR(fx, CONFIRM_X, 2);
    EXPECT_NEAR(fy, CONFIRM_Y, 2);
    const auto winPic = keep(winShot, "levels_flow_win.png");
    ASSERT_TRUE(winPic);
    for (int i = 1; i <= 3; ++i) {
        const auto star =
            findIn(win, "wGameWin", [i](const json& n) { return named(n, "bigStar" + std::to_string(i)); });
        ASSERT_TRUE(star) << i;
        const auto [sx, sy] = centreOf(*star);
        EXPECT_TRUE(yellow(pixelAt(*winPic, static_cast<int>(sx), static_cast<int>(sy + 20)))) << "star " << i;
    }

    // Back through the hub: the grid with level 1's three stars and level 2 open.
    const json afterTrees = readTrees(dir.file("after.json"));
    EXPECT_TRUE(findIn(afterTrees, "wMainMenu", [](const json&) { return true; }).has_value()) << "by the hub";
    const auto afterRow = upperRow(afterTrees);
    ASSERT_GE(afterRow.size(), 3u) << afterTrees.dump();
    EXPECT_EQ(cellNumber(afterRow[0]), "1");
    EXPECT_EQ(cellNumber(afterRow[1]), "2") << "level 2 open";
    EXPECT_EQ(cellNumber(afterRow[2]), "") << "level 3 still locked";
    const auto afterPic = keep(afterShot, "levels_flow_grid_after.png");
    ASSERT_TRUE(afterPic);
    auto middleStar = [](const json& cell) {
        const auto& rc = cell["rect"];
        return std::pair{static_cast<int>(rc[0].get<double>() + rc[2].get<double>() / 2),
                         static_cast<int>(rc[1].get<double>() + 4 + 14)};
    };
    for (const auto& [cell, earned] : std::vector<std::pair<json, bool>>{{afterRow[0], true}, {afterRow[1], false}}) {
        const auto [sx, sy] = middleStar(cell);
        EXPECT_EQ(yellow(pixelAt(*afterPic, sx, sy)), earned) << "the middle star of level " << cellNumber(cell);
    }

    // The saved mission records hold the server's stars, and level 2's record that opens it.
    const auto bytes = plat::fs::readFile(docs + "/RMS_VELKIN.dat");
    ASSERT_TRUE(bytes);
    const std::string store(bytes->begin(), bytes->end());
    const std::string first = missionRecord(store, 70001), second = missionRecord(store, 70002);
    EXPECT_NE(first.find("Star = " + std::to_string(stars) + ","), std::string::npos) << first;
    EXPECT_NE(second.find("Star = 0,"), std::string::npos) << second;
    EXPECT_EQ(missionRecord(store, 70003), "") << "level 3 not opened";

    const auto modePic = keep(modeShot, "levels_flow_mode.png");
    ASSERT_TRUE(modePic);
    const Rgb levelSide = pixelAt(*modePic, 100, 320), fireSide = pixelAt(*modePic, 540, 320);
    EXPECT_GT(levelSide[1], levelSide[0]) << "the level button's green";
    EXPECT_GT(fireSide[0], fireSide[1]) << "the endless button's red";
    const auto gridPic = keep(gridShot, "levels_flow_grid.png");
    ASSERT_TRUE(gridPic);
    EXPECT_NE(pixelAt(*gridPic, 147, 269), pixelAt(*gridPic, 147 + 166, 269)) << "level 1 open, level 2 locked";
}
