// Every picture the level, pre-battle and world-map windows name is in the staged data set at
// the size they draw it, and the texts they show are in the text table.

#include "games/ui/window/wWorldMap.h"
#include "support/RunBinary.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

// The paths are relative, so the test has to run with the staged data set's root as its working
// folder.
TEST(LevelWindowPictures, EveryPictureIsStagedAtItsSize)
{
    struct Picture {
        std::string path;
        int w, h; // 0: any size
    };
    const std::string skin = "games/r/ui/skins/default/";
    const std::vector<Picture> pictures = {
        {"games/r/new/mode_choose.png", 960, 640},
        {"games/r/new/btn_mode_level.png", 389, 116},
        {"games/r/new/btn_mode_fire.png", 389, 116},
        {"games/r/new/pnl_firemode.png", 688, 414},
        {"games/r/new/fire_mode_enter.png", 222, 76},
        {"games/r/new/pnl_level_unlock.png", 538, 404},
        {"games/r/new/t_kown.png", 178, 74},
        {"games/r/new/t_unlock.png", 178, 74},
        {skin + "t_level_name.png", 180, 36},
        {skin + "ico_left.png", 48, 56},
        {skin + "ico_right.png", 48, 56},
        {skin + "ico_up.png", 0, 0},
        {skin + "ico_down.png", 0, 0},
        {skin + "frm_battle_tower_bg.png", 0, 0},
        {skin + "frm_control.png", 0, 0},
        {skin + "t_battle.png", 0, 0},
        {skin + "t_auto.png", 0, 0},
        {skin + "title_text_raids.png", 0, 0},
        {skin + "t_raids.png", 0, 0},
        {skin + "t_confirm.png", 0, 0},
        {skin + "t_noopen.png", 244, 40},
        {skin + "ico_bubble.png", 78, 82},
        // The boss of the seventh chapter's boss levels (the first six come with the cells).
        {skin + "ico_boss7_unlock.png", 78, 78},
    };
    for (const auto& p : pictures) {
        // ASSERT ends the test at the first missing picture, before pngSize is asked to read it.
        ASSERT_TRUE(std::filesystem::exists(p.path)) << p.path;
        // The width alone decides whether the size is compared, so an entry of any size needs 0
        // there.
        if (p.w) {
            EXPECT_EQ(testing_support::pngSize(p.path), (std::pair<int, int>{p.w, p.h})) << p.path;
        }
    }
    // Columns and rows count from 1 up to and including the limits.
    for (int c = 1; c <= velkin::wWorldMap::TILE_COLUMNS; ++c)
        for (int r = 1; r <= velkin::wWorldMap::TILE_ROWS; ++r)
            EXPECT_TRUE(std::filesystem::exists(velkin::wWorldMap::tilePath(c, r))) << c << "," << r;
    // LAYOUT is a path without its extension, so ".dat" is added here.
    EXPECT_TRUE(std::filesystem::exists(std::string(velkin::wWorldMap::LAYOUT) + ".dat"));
}

TEST(LevelWindowPictures, TheDialogsTextsAreInTheTextTable)
{
    std::ifstream in("games/r/cfg/text_data.json");
    ASSERT_TRUE(in);
    // The false turns parse exceptions off: malformed text gives a discarded value, which the next
    // line catches.
    const auto table = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(table.is_discarded());
    std::set<int> present;
    // A row holds the id and the text, both as strings. A row that is too short or has an empty
    // text counts as absent, so ["50", ""] would fail the check for 50.
    for (const auto& row : table.at("values"))
        if (row.size() >= 2 && !row[1].get<std::string>().empty())
            present.insert(std::stoi(row[0].get<std::string>()));
    for (int id : {50, 51, 110, 111})
        EXPECT_TRUE(present.count(id)) << "text " << id;
}
