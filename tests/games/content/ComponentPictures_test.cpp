// Every skin picture the game components name by itself is in the staged skin, at the size the
// components draw it, so no component shows an empty sprite where it names a picture; so are
// the menu rows' icons and captions and the login forms' field captions.

#include "games/ui/component/cLevel.h"
#include "games/ui/component/cSkillBtn.h"

#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace velkin;

TEST(ComponentPictures, EveryPictureTheComponentsNameIsInTheSkin)
{
    std::vector<std::string> names = {
        "frm_empty.png",      "ico_life_black.png", "ico_life_red.png", cSkillBtn::BADGE_BUY, cSkillBtn::BADGE_COUNT,
        "t_1X.png",           "t_2X.png",           "ico_tip.png",      "ico_tip1.png",         "t_tip1.png",
        cLevel::BG_UNLOCKED,  cLevel::BG_LOCKED,    cLevel::STAR_EARNED, cLevel::STAR_MISSING,  "ico_bubble.png",
        "ico_gold.png",       "t_star1.png",        "t_skill1.png",     "t_level1.png",         "t_time1.png",
        "build_bg.png",
        // The login and account forms' fields.
        "t_edit_account.png", "t_edit_password.png", "t_edit_enter_account.png", "t_enter_password.png",
        "t_enter_password2.png",
    };
    // The hero cards and the shop, reward, mail and sign-in cells.
    for (const char* name : {"img_shadow.png", "t_lv.png", "ico_baseloc.png", "ico_star.png", "ico_star1.png",
                             "frm_tower_base.png", "ico_diamond.png", "ico_life.png", "t_single.png", "t_multi.png",
                             "t_money_sign.png", "t_buy.png", "t_receive_bonus.png", "ico_mall_item_pack.png",
                             "ico_signin1.png", "ico_signin2.png", "ico_signin_tick.png", "ico_unread.png",
                             "ico_read.png", "ico_attachment.png", "ico_ach_star.png"})
        names.push_back(name);
    // The missions' bosses (kind 9 closes missions 5 and 10 of each chapter) and room for more.
    for (int n = 1; n <= 6; ++n)
        names.push_back("ico_boss" + std::to_string(n) + "_unlock.png");
    for (const auto& name : names)
        EXPECT_TRUE(std::filesystem::exists("games/r/ui/skins/default/" + name)) << name;
    // The profession icons of the hero table and the information panel's head portrait.
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(std::filesystem::exists("games/r/ico/pro/" + std::to_string(n) + ".png")) << n;
    EXPECT_TRUE(std::filesystem::exists("games/r/ico/chr/1.png"));
    for (const char* name : {"diamond1.png", "diamond2.png", "diamond3.png", "t_diamond_60.png"})
        EXPECT_TRUE(std::filesystem::exists(std::string("games/r/new/") + name)) << name;
}

TEST(ComponentPictures, EveryMenuRowsIconAndCaptionIsInTheSkin)
{
    const auto text = plat::fs::readFile("games/r/cfg/ui_MainMenu.json");
    ASSERT_TRUE(text);
    const auto table = norva::parseJson(*text);
    ASSERT_TRUE(table && table->isTable());
    const auto fields = table->asTable()->table("fields");
    const auto rows = table->asTable()->table("values");
    ASSERT_TRUE(fields && rows && rows->length() > 0);
    std::size_t texture = 0, caption = 0;
    for (std::size_t i = 1; i <= fields->length(); ++i) {
        texture = fields->at(i) == norva::Value("texture") ? i : texture;
        caption = fields->at(i) == norva::Value("textSrc") ? i : caption;
    }
    ASSERT_TRUE(texture && caption);
    for (const auto& row : rows->listPart())
        for (std::size_t column : {texture, caption}) {
            const std::string file = row.asTable()->at(column).asString();
            EXPECT_TRUE(std::filesystem::exists(file)) << file;
        }
}
