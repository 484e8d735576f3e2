// Every skin picture and text id the small windows name is in the staged data set: the pictures
// of their own at the sizes the windows draw them, the texts non-empty.

#include "support/RunBinary.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

// Two independent tests read the staged files by paths relative to the working directory. The
// first walks a table of names, requires each file to exist in the default skin folder, and
// compares the PNG's size where the table gives one. The second parses the text table, gathers the
// ids whose text is non-empty, and looks up a fixed list of ids in that set.
TEST(WindowPictures, EveryPictureTheWindowsNameIsInTheSkinAtItsSize)
{
    struct Picture {
        const char* name;
        int w, h; // 0: any size (stretched or a nine-patch's source)
    };
    // A strip's size is written as frames times frame width where that helps: loading_net.png is
    // 12 * 66 = 792 wide and 66 high.
    const std::vector<Picture> pictures = {
        {"frm_empty.png", 0, 0},      {"pnl_bg_top.png", 0, 0},
        {"btn_bg_close.png", 0, 0},   {"title_warning.png", 290, 112},
        {"title_tip.png", 428, 130},  {"t_confirm.png", 0, 0},
        {"t_back.png", 0, 0},         {"t_cancel.png", 0, 0},
        {"t_convert.png", 0, 0},      {"t_buy.png", 0, 0},
        {"ico_gold2.png", 80, 60},    {"ico_diamond.png", 0, 0},
        {"t_money_sign.png", 34, 34}, {"ico_leftArrow.png", 68, 54},
        {"loading.png", 150, 50},     {"loading_net.png", 12 * 66, 66},
        {"point.png", 20, 20},        {"demo.png", 397, 165},
        {"t_noopen.png", 244, 40},    {"t_setting.png", 180, 36},
        {"t_about.png", 180, 36},     {"t_music_on.png", 0, 0},
        {"t_music_off.png", 0, 0},    {"t_sound_on.png", 0, 0},
        {"t_sound_off.png", 0, 0},    {"t_exit.png", 0, 0},
        {"t_moregame.png", 0, 0},     {"line_mail.png", 580, 8},
        {"btn_close.png", 0, 0},
        // The mail, login and account windows.
        {"t_mail.png", 180, 36},      {"t_info.png", 180, 36},
        {"t_unreadMail.png", 150, 36}, {"t_login.png", 160, 48},
        {"t_login_back.png", 160, 48}, {"t_account.png", 160, 48},
        {"t_edit_account.png", 164, 32}, {"t_edit_password.png", 164, 32},
        {"t_edit_enter_account.png", 164, 32}, {"t_enter_password.png", 164, 32},
        {"t_enter_password2.png", 164, 32},
    };
    for (const auto& p : pictures) {
        const std::string path = std::string("games/r/ui/skins/default/") + p.name;
        // A missing picture ends the test here, so the size is read from a file that exists; a
        // wrong size is merely recorded and the loop goes on.
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        // The width alone decides whether the size is compared, so an entry with a fixed size
        // needs a non-zero width.
        if (p.w) {
            EXPECT_EQ(testing_support::pngSize(path), (std::pair<int, int>{p.w, p.h})) << p.name;
        }
    }
    EXPECT_TRUE(std::filesystem::exists("games/r/img/ui/bg_splash.png"));
}

TEST(WindowPictures, EveryTextTheWindowsNameIsInTheTextTable)
{
    std::ifstream in("games/r/cfg/text_data.json");
    ASSERT_TRUE(in);
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // turns into a failure.
    const auto table = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(table.is_discarded());
    std::set<int> present;
    // Both cells are strings, so the id is converted. A row with an empty text is left out and its
    // id then counts as absent.
    for (const auto& row : table.at("values"))
        if (row.size() >= 2 && !row[1].get<std::string>().empty())
            present.insert(std::stoi(row[0].get<std::string>()));
    for (int id : {1, 2, 3, 25, 26, 36, 42, 43, 44, 52, 53, 101, 108, 109, 110, 116, 117, 118, 119})
        EXPECT_TRUE(present.count(id)) << "text " << id;
}
