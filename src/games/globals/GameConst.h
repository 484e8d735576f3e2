#pragma once

#include "games/globals/GameMessages.h"
#include "norva/core/Value.h"
#include "platform/Timer.h"

#include <array>
#include <string>
#include <string_view>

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
// The bus and scene message names are in the catalogue, games/globals/GameMessages.h.

// Item type letters, the keys of award maps. A hero uses the box's letter: an award entry "B"
// is a hero.
inline constexpr const char* ITEM_TYPE_GOLD = "G";
inline constexpr const char* ITEM_TYPE_DIAMOND = "D";
inline constexpr const char* ITEM_TYPE_BOX = "B";
inline constexpr const char* ITEM_TYPE_VELKIN = "B";
inline constexpr const char* ITEM_TYPE_ENERGY = "E";
inline constexpr const char* ITEM_TYPE_SKILL = "S";
inline constexpr const char* ITEM_TYPE_BIANBIAN = "bianbian";

// Item data ids of dropped items; the hero shares the box's id.
constexpr int ID_ITEM_GOLD = 10001;
constexpr int ID_ITEM_DIAMOND = 10002;
constexpr int ID_ITEM_BOX = 10003;
constexpr int ID_ITEM_VELKIN = 10003;
constexpr int ID_ITEM_ENERGY = 10004;
constexpr int ID_ITEM_BIANBIAN = 10012;

// What a purchase is paid with or turned into; 3 is also the shop type of the sign-in rows.
constexpr int buy_TYPE_GOLD = 0;
constexpr int buy_TYPE_POWER = 1;
constexpr int buy_TYPE_SIGN = 3;
constexpr int buy_TYPE_DIAMOND = 4;
constexpr int buy_TYPE_RMB = 5;

// The store rows of the quick purchases: gold for diamonds, diamonds for real money.
constexpr int ID_STORE_QUICK_GOLD = 23;
constexpr int ID_STORE_QUICK_DIAMOND = 1;

// Icon kinds of award lines.
constexpr int ITEM_ICON_GOLD = 1;
constexpr int ITEM_ICON_DIAMOND = 2;
constexpr int ITEM_ICON_POWER = 3;

constexpr int lottery_PAY_GOLD = 1;
constexpr int lottery_PAY_DIAMOND = 2;

constexpr int mailAction_MAIL_SET_READ = 0;
constexpr int mailAction_DEL_MAILS = 1;
constexpr int mailAction_GET_ITEM = 2;

constexpr int MAIL_STATUS_DEFAULT = 0;
constexpr int MAIL_STATUS_OPENED = 1;
constexpr int MAIL_STATUS_DELETED = 2;

// The most sign-ins a player can collect.
constexpr int MAX_SIGN = 15;

// The tip shown when a gift-code grant of one of these store rows arrives; %s is the amount.
struct AddItemTip {
    int storeId;
    const char* text;
};
inline constexpr std::array<AddItemTip, 6> ADD_ITEM_TIP{{
    {1009, "<tip_green>获得金币%s!</>"},
    {1010, "<tip_green>获得钻石%s!</>"},
    {1011, "<tip_green>获得落雷%s个!</>"},
    {1012, "<tip_green>获得陨火%s个!</>"},
    {1013, "<tip_green>获得极冰%s个!</>"},
    {1014, "<tip_green>获得机甲归为%s个!</>"},
}};

// The last mission of the level mode; level missions are 70001 to MISSION_ID_MAX.
constexpr int MISSION_ID_MAX = 70070;
// The level mode is "no mode": GMAE_MODE_LEVEL is nil wherever a mode is a value.
inline const norva::Value GMAE_MODE_LEVEL{};
constexpr int GAME_MODE_FIRE = 2;

// Bullets fired by the first three user skills.
constexpr int ID_SKILL1 = 3900001;
constexpr int ID_SKILL2 = 3900002;
constexpr int ID_SKILL3 = 3900003;

constexpr int TYPE_SKILL_ATK = 0;
constexpr int TYPE_SKILL_GAIN = 1;

constexpr int TYPE_HP_BAR_ENEMY = 1;
constexpr int TYPE_HP_BAR_LIANHUA = 2;

// From this star count up a hero card shows "ico_star1.png" instead of "ico_star.png".
constexpr int SUPER_TOWER_STAR = 1;

constexpr int SELECT_VELKIN_TYPE_MAIN = 1;
constexpr int SELECT_VELKIN_TYPE_MATERIAL = 2;

constexpr int STATUS_BATTLE_READY = 1;
constexpr int STATUS_BATTLE_VIEW = 2;
constexpr int STATUS_TOWER_VIEW = 3;

constexpr int UPGRADE_TYPE_LEVEL = 1;
constexpr int UPGRADE_TYPE_SKILL = 2;

constexpr int STORY_START_STATE = 0;
constexpr int STORY_END_STATE = 1;
constexpr int STORY_DIRECTION_LEFT = 1;
constexpr int STORY_DIRECTION_RIGHT = 2;
constexpr int IDX_START_STORY = 1;
constexpr int IDX_END_STORY = 2;

// The battle map in tiles of TILE_WIDTH x TILE_HEIGHT points.
constexpr int TILE_WIDTH = 80;
constexpr int TILE_HEIGHT = 80;
constexpr int MAP_W = 12;
constexpr int MAP_H = 8;

constexpr int ID_ANIM_START = 901246;
constexpr int ID_ANIM_COUNT_DOWN = 901275;
constexpr int ID_VIEW_END = 500002;
inline constexpr const char* SRC_SHADOW = "games/r/eff/st/shadow.png";
constexpr int START_ANIM_Y_OFFSET = 10;

// Seconds of world time, except RESTORE_TIME, which counts updates of the restoring tower.
constexpr double EVOLVE_TIME = 1;
constexpr double RESTORE_TIME = 1;
constexpr double SEARCH_DELTA_TIME = 0.1;
constexpr double REFRESH_DELTA_TIME = 0.06;
constexpr double HP_BAR_FREE_TIME = 2;

constexpr double EFF_COMMON_ROT = 45;

// Facing directions; the view state lists below are indexed by them (from 1).
constexpr int DIR_SW = 1;
constexpr int DIR_SE = 2;
constexpr int DIR_NW = 3;
constexpr int DIR_NE = 4;
constexpr int DIR_F = 5;

using DirectionalViews = std::array<const char*, 5>;
inline constexpr DirectionalViews VIEW_STAND{"StandSW", "StandSE", "StandNW", "StandNE", "StandF"};
inline constexpr DirectionalViews VIEW_MOVE{"MoveSW", "MoveSE", "MoveNW", "MoveNE", "MoveF"};
inline constexpr DirectionalViews VIEW_ATTACK{"AttackSW", "AttackSE", "AttackNW", "AttackNE", "AttackF"};
inline constexpr DirectionalViews VIEW_HURT{"HurtSW", "HurtSE", "HurtNW", "HurtNE", "HurtF"};
// The view name of a direction (DIR_SW .. DIR_F); "" for any other number.
constexpr const char* viewByDirection(const DirectionalViews& views, int dir)
{
    return dir >= DIR_SW && dir <= DIR_F ? views[static_cast<std::size_t>(dir - 1)] : "";
}

inline constexpr const char* VIEW_CREATE = "Create";
inline constexpr const char* VIEW_DEAD = "Dead";
inline constexpr const char* VIEW_NORMAL = "StandF";
inline constexpr const char* VIEW_EVOLVE = "Evolve";
inline constexpr const char* VIEW_RESTORE = "Restore";
inline constexpr const char* VIEW_BUFF = "Buff";
inline constexpr const char* VIEW_REVIVE = "Resurrection";

inline constexpr const char* SOUND_ATTACK = "Attack";
inline constexpr const char* SOUND_DEAD = "Dead";
inline constexpr const char* SOUND_EVOLVE = "Evolve";
inline constexpr const char* SOUND_PICK = "Pick";
inline constexpr const char* SOUND_SHOUT = "Shout";
inline constexpr const char* SOUND_BOOM = "Boom";

// Battle object kinds, which are also the names of their pools.
inline constexpr const char* TYPE_END = "cEndObject";
inline constexpr const char* TYPE_TOWER = "cTower";
inline constexpr const char* TYPE_ENEMY = "cEnemy";
inline constexpr const char* TYPE_BULLET = "cBullet";
inline constexpr const char* TYPE_SKILL = "cSkill";
inline constexpr const char* TYPE_BUFF = "cBuff";
inline constexpr const char* TYPE_ITEM = "cItem";

// Positions (from 1) in coordinate triples and in {chance in 1/10000, buff id} pairs.
constexpr int IDX_ROAD_X = 1;
constexpr int IDX_ROAD_Y = 2;
constexpr int IDX_ROAD_Z = 3;
constexpr int IDX_RANDOM_X = 1;
constexpr int IDX_RANDOM_Y = 2;
constexpr int IDX_RANDOM_Z = 3;
constexpr int IDX_BUFF_PERCENT = 1;
constexpr int IDX_BUFF_ID = 2;

// Sound source ids of SoundSrcData.
constexpr int ID_SRC_SOUND_BTN_CLICK = 1001;
constexpr int ID_SRC_SOUND_GOLD = 1003;
constexpr int ID_SRC_SOUND_WIN = 1009;
constexpr int ID_SRC_SOUND_LOSE = 1010;
constexpr int ID_SRC_SOUND_BG_LOGIN = 2001;
constexpr int ID_SRC_SOUND_BG_MAIN = 2002;
constexpr int ID_SRC_SOUND_BG_GAME = 2003;

// Sizes of the shared interface pieces, in view points.
constexpr int PANEL_NUMBER_W = 170;
constexpr int PANEL_NUMBER_H = 36;
constexpr int BUTTON_W = 178;
constexpr int BUTTON_H = 74;
constexpr int PANEL_ITEM_W = 100;
constexpr int PANEL_ITEM_H = 102;
constexpr int PAGE_W = 850;
constexpr int PAGE_H = 552;
constexpr int BUTTON_BACK_W = 82;
constexpr int BUTTON_BACK_H = 82;
constexpr int SIGNIN_W = 144;
constexpr int SIGNIN_H = 84;

// The game's own radio groups; ids handed out by the radio button manager start far above.
constexpr int RADIO_GROUP_LEVEL_ID = 100;
constexpr int RADIO_GROUP_FILTER_ID = 101;
constexpr int RADIO_GROUP_MAIL_ID = 102;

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

// The fire mode's settings. A killed enemy drops a pickup item when a number drawn from 1 to
// DROP_RATE is at least DROP_RATE.
struct FireModeSkillItem {
    int amount = 5;
    int price = 100;
};
struct FireModeBianBianItem {
    int Count = 100;
    int Price = 10;
    int PriceType = 2;
};
struct FireModeDataT {
    int MISSION_ID = 70301;
    // Indexed by user skill, skill1 to skill4.
    std::array<FireModeSkillItem, 4> SKILL_ITEM{};
    std::array<int, 4> SKILL_DEFUALT_COUNT{1, 1, 1, 1};
    int BIANBIAN_DEFAULT_COUNT = 50;
    int DROP_AMOUNT = 10;
    int DROP_RATE = 15;
    FireModeBianBianItem BIANBIAN_ITEM{};
    // %s is the wave count.
    std::array<const char*, 1> shareTexts{"我已经在维金勇士中胜利通过%s波，快来超越我吧！https://velkin.example/"};
};
inline constexpr FireModeDataT FireModeData{};

// ---- The constants in the named-value registry ----
//
// Every constant above is in norva::NamedValues under its own name from the moment this module
// loads, so the constant tables replace it there. The ids, limits, prices and sizes that data
// may tune are read back through the getters below with the compiled value as the fallback.
// State ids, message names, view and sound event names, pool type names and the animation
// modes stay compiled: a constant row naming one of them is refused with a warning.

// Puts every compiled constant into the registry (again: tests clear it).
void registerGameConstants();
// Whether a constant row may not replace the name.
bool isFixedConstant(std::string_view name);

// The registry's value of a constant, or the compiled one when the registry holds none of the
// right kind.
double constNumber(std::string_view name, double compiled);
int constInt(std::string_view name, int compiled);
std::string constText(std::string_view name, std::string_view compiled);
// A number only the constant tables define; nil when they did not.
norva::Value constValue(std::string_view name);

// The grant tip of a gift-code store row (ADD_ITEM_TIP, or the table a constant row gave it);
// "" for any other row.
std::string addItemTip(int storeId);

} // namespace velkin
