#pragma once

#include "platform/Timer.h"

namespace velkin {

// Global ticks per second; the bootstrap's tick runs every 60 / GLOBAL_FPS frames.
constexpr int GLOBAL_FPS = 10;

// The state ids that entities, skills, the battle world, managers and windows share, numbered
// from 1 in this fixed order. Every state machine starts in ST_NONE, which has no handlers.
enum : int {
    ST_NONE = 1,
    ST_CREATE,
    ST_STANDBY,
    ST_NORMAL,
    ST_DEAD,
    ST_DESTROY,
    ST_EVOLVE,
    ST_RESTORE,
    ST_ARL_DST,
    ST_BOOM,
    ST_MOVE,
    ST_STAND,
    ST_OPENING,
    ST_IN_CD,
    ST_SEARCH_TARGET,
    ST_PREPARE,
    ST_ATTACK_BEFORE,
    ST_ATTACK_IN,
    ST_ATTACK_AFTER,
    ST_REVIVE,
    ST_GAME_SHOW,
    ST_GAME_STORY,
    ST_GAME_START,
    ST_GAME_RUN,
    ST_GAME_PAUSE,
    ST_GAME_RESUME,
    ST_GAME_OVER,
    ST_UI_CREATE,
    ST_UI_BUILD,
    ST_UI_STANDBY,
    ST_UI_LEAVE,
};
// What a purchase is paid with or turned into; 3 is also the shop type of the sign-in rows.
constexpr int buy_TYPE_GOLD = 0;
constexpr int buy_TYPE_POWER = 1;
constexpr int buy_TYPE_SIGN = 3;
constexpr int buy_TYPE_DIAMOND = 4;
constexpr int buy_TYPE_RMB = 5;

// The store rows of the quick purchases: gold for diamonds, diamonds for real money.
constexpr int ID_STORE_QUICK_GOLD = 23;
constexpr int ID_STORE_QUICK_DIAMOND = 1;

// The banner printed under a data error that the data designers must look at.
inline constexpr const char* SS = "\n"
                                  "  +--------------------------------------------------+\n"
                                  "  |   !!!   DATA ERROR   !!!   数据表出错了   !!!    |\n"
                                  "  |                                                  |\n"
                                  "  |   请策划同学检查上面报错的数据表和数据行。       |\n"
                                  "  |   Data designers: check the table and the row    |\n"
                                  "  |   named in the error above.                      |\n"
                                  "  +--------------------------------------------------+\n";

// The game's bitmap digit strips (made by tools/digit_strips) and the characters on each, in
// cell order; the screens pass them to the bitmap label with size 1 and the flags false, true.
inline constexpr const char* NUM1_PNG = "games/r/ui/skins/default/num_1.png";
inline constexpr const char* NUM2_PNG = "games/r/ui/skins/default/num_2.png";
inline constexpr const char* NUM3_PNG = "games/r/ui/skins/default/num_3.png";
inline constexpr const char* NUM4_PNG = "games/r/ui/skins/default/num_4.png";
inline constexpr const char* NUM5_PNG = "games/r/ui/skins/default/num_5.png";
inline constexpr const char* NUM1_CODES = "0123456789-+";
inline constexpr const char* NUM2_CODES = "0123456789./:";
inline constexpr const char* NUM3_CODES = "0123456789";
inline constexpr const char* NUM4_CODES = "0123456789";
inline constexpr const char* NUM5_CODES = "0123456789";

// The play modes of animations: the animation timer's continue mode repeats without end, its
// normal mode plays once.
inline constexpr plat::Timer::Mode ANIM_MODE_LOOP = plat::Timer::Mode::Continue;
inline constexpr plat::Timer::Mode ANIM_MODE_NORMAL = plat::Timer::Mode::Normal;
// The factor by which every animation row's scale is multiplied.
constexpr double ANIM_COMMON_SCALE = 1;

} // namespace velkin
