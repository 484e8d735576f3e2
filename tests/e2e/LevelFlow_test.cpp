// From the title into the first battle by taps, as a new player: Start, the hub's "level" menu
// button, the mode choice's level button, level 1 on the grid's first page, then the story
// tapped through to the battle's count-down. The frames it checks are kept as
// build/test-output/levels_flow_mode.png and levels_flow_grid.png.

#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "support/HubScripts.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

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

TEST(LevelFlow, FromTheTitleThroughTheModeChoiceAndTheGridIntoTheFirstBattle)
{
    TempDir dir;
    const std::string docs = "VELKIN_DOCUMENTS_DIR=" + dir.file("docs");
    // A first run to the hub, the day's offer window closed: where its "level" button is.
    const std::string start = tapAt(150, 480, 533) + CLOSE_DAYS_OFFER;
    RunResult probe = runVelkin({"--seed", "3", "--frames", "432", "--input", dir.write("probe.txt", start),
                                 "--dump-ui-at", "430:" + dir.file("hub.json")},
                                "VELKIN_DOCUMENTS_DIR=" + dir.file("probe-docs"));
    ASSERT_EQ(probe.exitCode, 0) << probe.output;
    const json hub = readTrees(dir.file("hub.json"));
    ASSERT_TRUE(hub.is_array()) << probe.output;
    const auto level = findIn(hub, "wMainMenu", [](const json& n) { return named(n, "menu_level"); });
    ASSERT_TRUE(level) << hub.dump();
    EXPECT_FALSE(findIn(hub, "wTimeReward", [](const json&) { return true; })) << "the day's offer closed";
    std::string script = start;
    const auto [lx, ly] = centreOf(*level);
    script += tapAt(470, lx, ly);
    // The mode choice's level button, centred left of the middle.
    script += tapAt(520, 260, 320);
    // Level 1, the first cell of the grid's first page, once its opening has ended.
    script += tapAt(580, 147, 269);
    // The opening story, tapped away from the battle field until the count-down.
    for (int f = 760; f < 1180; f += 20)
        script += tapAt(f, 100, 600);

    const std::string modeShot = dir.file("mode.png"), gridShot = dir.file("grid.png"),
                      battleShot = dir.file("battle.png");
    RunResult r = runVelkin({"--seed", "3", "--frames", "1300", "--input", dir.write("flow.txt", script),
                             "--screenshot-at", "510:" + modeShot, "--screenshot-at", "570:" + gridShot,
                             "--screenshot-at", "1070:" + battleShot, "--dump-ui-at",
                             "510:" + dir.file("mode.json"), "--dump-ui-at", "570:" + dir.file("grid.json")},
                            docs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string& out = r.output;

    // The windows the taps met, where the script tapped them.
    const json mode = readTrees(dir.file("mode.json"));
    const auto levelButton =
        findIn(mode, "wModeChoose", [](const json& n) { return named(n, "buttonLevel"); });
    ASSERT_TRUE(levelButton) << mode.dump();
    const auto [bx, by] = centreOf(*levelButton);
    EXPECT_NEAR(bx, 260, 2);
    EXPECT_NEAR(by, 320, 2);
    const json grid = readTrees(dir.file("grid.json"));
    const auto cell = findIn(grid, "wLevelChooseNew", [](const json& n) {
        return n.value("class", "") == "cLevel" && n.value("visible", false) &&
               n["rect"][0].get<double>() < 200 && n["rect"][1].get<double>() < 300;
    });
    ASSERT_TRUE(cell) << grid.dump();
    const auto [cx, cy] = centreOf(*cell);
    EXPECT_NEAR(cx, 147, 2);
    EXPECT_NEAR(cy, 269, 2);

    // The log: no seam line for the level windows, the battle of mission 70001 and its count-down.
    for (const char* seam : {"mgrUI: showModeChoose", "mgrUI: showLevelChoose"})
        EXPECT_EQ(out.find(seam), std::string::npos) << seam << out;
    const auto play = out.find("Play onCreate");
    ASSERT_NE(play, std::string::npos) << "the level's battle opened: " << out;
    EXPECT_NE(out.find("battle: the count-down starts on frame", play), std::string::npos)
        << "the story was tapped through: " << out;
    EXPECT_EQ(out.find("failed:"), std::string::npos) << out;

    const auto modePic = keep(modeShot, "levels_flow_mode.png");
    ASSERT_TRUE(modePic);
    const Rgb levelSide = pixelAt(*modePic, 100, 320), fireSide = pixelAt(*modePic, 540, 320);
    EXPECT_GT(levelSide[1], levelSide[0]) << "the level button's green";
    EXPECT_GT(fireSide[0], fireSide[1]) << "the endless button's red";
    const auto gridPic = keep(gridShot, "levels_flow_grid.png");
    ASSERT_TRUE(gridPic);
    EXPECT_NE(pixelAt(*gridPic, 147, 269), pixelAt(*gridPic, 147 + 166, 269))
        << "level 1 open, level 2 locked";
}
