#include "games/globals/GameConst.h"

#include "norva/core/Table.h"
#include "norva/globals/NamedValues.h"

#include <cmath>
#include <limits>
#include <vector>

namespace velkin {

using norva::NamedValues;
using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

struct Named {
    const char* name;
    Value value;
};

Value directionalList(const DirectionalViews& views)
{
    auto t = Table::make();
    for (const char* v : views)
        t->push(Value(v));
    return Value(t);
}

Value addItemTipTable()
{
    auto t = Table::make();
    for (const AddItemTip& tip : ADD_ITEM_TIP)
        t->set(Value(tip.storeId), Value(tip.text));
    return Value(t);
}

// The constants a constant row may replace.
const std::vector<Named>& tunable()
{
    static const std::vector<Named> list = {
        {"GLOBAL_FPS", Value(GLOBAL_FPS)},
        {"ANIM_COMMON_SCALE", Value(ANIM_COMMON_SCALE)},
        {"SS", Value(SS)},
        {"NUM1_PNG", Value(NUM1_PNG)},
        {"NUM2_PNG", Value(NUM2_PNG)},
        {"NUM3_PNG", Value(NUM3_PNG)},
        {"NUM4_PNG", Value(NUM4_PNG)},
        {"NUM5_PNG", Value(NUM5_PNG)},
        {"NUM1_CODES", Value(NUM1_CODES)},
        {"NUM2_CODES", Value(NUM2_CODES)},
        {"NUM3_CODES", Value(NUM3_CODES)},
        {"NUM4_CODES", Value(NUM4_CODES)},
        {"NUM5_CODES", Value(NUM5_CODES)},
        {"ADD_ITEM_TIP", addItemTipTable()},
        {"GLOBAL_FPS", Value(GLOBAL_FPS)},
        {"ITEM_TYPE_GOLD", Value(ITEM_TYPE_GOLD)},
        {"ITEM_TYPE_DIAMOND", Value(ITEM_TYPE_DIAMOND)},
        {"ITEM_TYPE_BOX", Value(ITEM_TYPE_BOX)},
        {"ITEM_TYPE_VELKIN", Value(ITEM_TYPE_VELKIN)},
        {"ITEM_TYPE_ENERGY", Value(ITEM_TYPE_ENERGY)},
        {"ITEM_TYPE_SKILL", Value(ITEM_TYPE_SKILL)},
        {"ITEM_TYPE_BIANBIAN", Value(ITEM_TYPE_BIANBIAN)},
        {"ID_ITEM_GOLD", Value(ID_ITEM_GOLD)},
        {"ID_ITEM_DIAMOND", Value(ID_ITEM_DIAMOND)},
        {"ID_ITEM_BOX", Value(ID_ITEM_BOX)},
        {"ID_ITEM_VELKIN", Value(ID_ITEM_VELKIN)},
        {"ID_ITEM_ENERGY", Value(ID_ITEM_ENERGY)},
        {"ID_ITEM_BIANBIAN", Value(ID_ITEM_BIANBIAN)},
        {"buy_TYPE_GOLD", Value(buy_TYPE_GOLD)},
        {"buy_TYPE_POWER", Value(buy_TYPE_POWER)},
        {"buy_TYPE_SIGN", Value(buy_TYPE_SIGN)},
        {"buy_TYPE_DIAMOND", Value(buy_TYPE_DIAMOND)},
        {"buy_TYPE_RMB", Value(buy_TYPE_RMB)},
        {"ID_STORE_QUICK_GOLD", Value(ID_STORE_QUICK_GOLD)},
        {"ID_STORE_QUICK_DIAMOND", Value(ID_STORE_QUICK_DIAMOND)},
        {"ITEM_ICON_GOLD", Value(ITEM_ICON_GOLD)},
        {"ITEM_ICON_DIAMOND", Value(ITEM_ICON_DIAMOND)},
        {"ITEM_ICON_POWER", Value(ITEM_ICON_POWER)},
        {"lottery_PAY_GOLD", Value(lottery_PAY_GOLD)},
        {"lottery_PAY_DIAMOND", Value(lottery_PAY_DIAMOND)},
        {"mailAction_MAIL_SET_READ", Value(mailAction_MAIL_SET_READ)},
        {"mailAction_DEL_MAILS", Value(mailAction_DEL_MAILS)},
        {"mailAction_GET_ITEM", Value(mailAction_GET_ITEM)},
        {"MAIL_STATUS_DEFAULT", Value(MAIL_STATUS_DEFAULT)},
        {"MAIL_STATUS_OPENED", Value(MAIL_STATUS_OPENED)},
        {"MAIL_STATUS_DELETED", Value(MAIL_STATUS_DELETED)},
        {"MAX_SIGN", Value(MAX_SIGN)},
        {"MISSION_ID_MAX", Value(MISSION_ID_MAX)},
        {"GAME_MODE_FIRE", Value(GAME_MODE_FIRE)},
        {"ID_SKILL1", Value(ID_SKILL1)},
        {"ID_SKILL2", Value(ID_SKILL2)},
        {"ID_SKILL3", Value(ID_SKILL3)},
        {"TYPE_SKILL_ATK", Value(TYPE_SKILL_ATK)},
        {"TYPE_SKILL_GAIN", Value(TYPE_SKILL_GAIN)},
        {"TYPE_HP_BAR_ENEMY", Value(TYPE_HP_BAR_ENEMY)},
        {"TYPE_HP_BAR_LIANHUA", Value(TYPE_HP_BAR_LIANHUA)},
        {"SUPER_TOWER_STAR", Value(SUPER_TOWER_STAR)},
        {"SELECT_VELKIN_TYPE_MAIN", Value(SELECT_VELKIN_TYPE_MAIN)},
        {"SELECT_VELKIN_TYPE_MATERIAL", Value(SELECT_VELKIN_TYPE_MATERIAL)},
        {"STATUS_BATTLE_READY", Value(STATUS_BATTLE_READY)},
        {"STATUS_BATTLE_VIEW", Value(STATUS_BATTLE_VIEW)},
        {"STATUS_TOWER_VIEW", Value(STATUS_TOWER_VIEW)},
        {"UPGRADE_TYPE_LEVEL", Value(UPGRADE_TYPE_LEVEL)},
        {"UPGRADE_TYPE_SKILL", Value(UPGRADE_TYPE_SKILL)},
        {"STORY_START_STATE", Value(STORY_START_STATE)},
        {"STORY_END_STATE", Value(STORY_END_STATE)},
        {"STORY_DIRECTION_LEFT", Value(STORY_DIRECTION_LEFT)},
        {"STORY_DIRECTION_RIGHT", Value(STORY_DIRECTION_RIGHT)},
        {"IDX_START_STORY", Value(IDX_START_STORY)},
        {"IDX_END_STORY", Value(IDX_END_STORY)},
        {"TILE_WIDTH", Value(TILE_WIDTH)},
        {"TILE_HEIGHT", Value(TILE_HEIGHT)},
        {"MAP_W", Value(MAP_W)},
        {"MAP_H", Value(MAP_H)},
        {"ID_ANIM_START", Value(ID_ANIM_START)},
        {"ID_ANIM_COUNT_DOWN", Value(ID_ANIM_COUNT_DOWN)},
        {"ID_VIEW_END", Value(ID_VIEW_END)},
        {"SRC_SHADOW", Value(SRC_SHADOW)},
        {"START_ANIM_Y_OFFSET", Value(START_ANIM_Y_OFFSET)},
        {"EVOLVE_TIME", Value(EVOLVE_TIME)},
        {"RESTORE_TIME", Value(RESTORE_TIME)},
        {"SEARCH_DELTA_TIME", Value(SEARCH_DELTA_TIME)},
        {"REFRESH_DELTA_TIME", Value(REFRESH_DELTA_TIME)},
        {"HP_BAR_FREE_TIME", Value(HP_BAR_FREE_TIME)},
        {"EFF_COMMON_ROT", Value(EFF_COMMON_ROT)},
        {"DIR_SW", Value(DIR_SW)},
        {"DIR_SE", Value(DIR_SE)},
        {"DIR_NW", Value(DIR_NW)},
        {"DIR_NE", Value(DIR_NE)},
        {"DIR_F", Value(DIR_F)},
        {"IDX_ROAD_X", Value(IDX_ROAD_X)},
        {"IDX_ROAD_Y", Value(IDX_ROAD_Y)},
        {"IDX_ROAD_Z", Value(IDX_ROAD_Z)},
        {"IDX_RANDOM_X", Value(IDX_RANDOM_X)},
        {"IDX_RANDOM_Y", Value(IDX_RANDOM_Y)},
        {"IDX_RANDOM_Z", Value(IDX_RANDOM_Z)},
        {"IDX_BUFF_PERCENT", Value(IDX_BUFF_PERCENT)},
        {"IDX_BUFF_ID", Value(IDX_BUFF_ID)},
        {"ID_SRC_SOUND_BTN_CLICK", Value(ID_SRC_SOUND_BTN_CLICK)},
        {"ID_SRC_SOUND_GOLD", Value(ID_SRC_SOUND_GOLD)},
        {"ID_SRC_SOUND_WIN", Value(ID_SRC_SOUND_WIN)},
        {"ID_SRC_SOUND_LOSE", Value(ID_SRC_SOUND_LOSE)},
        {"ID_SRC_SOUND_BG_LOGIN", Value(ID_SRC_SOUND_BG_LOGIN)},
        {"ID_SRC_SOUND_BG_MAIN", Value(ID_SRC_SOUND_BG_MAIN)},
        {"ID_SRC_SOUND_BG_GAME", Value(ID_SRC_SOUND_BG_GAME)},
        {"PANEL_NUMBER_W", Value(PANEL_NUMBER_W)},
        {"PANEL_NUMBER_H", Value(PANEL_NUMBER_H)},
        {"BUTTON_W", Value(BUTTON_W)},
        {"BUTTON_H", Value(BUTTON_H)},
        {"PANEL_ITEM_W", Value(PANEL_ITEM_W)},
        {"PANEL_ITEM_H", Value(PANEL_ITEM_H)},
        {"PAGE_W", Value(PAGE_W)},
        {"PAGE_H", Value(PAGE_H)},
        {"BUTTON_BACK_W", Value(BUTTON_BACK_W)},
        {"BUTTON_BACK_H", Value(BUTTON_BACK_H)},
        {"SIGNIN_W", Value(SIGNIN_W)},
        {"SIGNIN_H", Value(SIGNIN_H)},
        {"RADIO_GROUP_LEVEL_ID", Value(RADIO_GROUP_LEVEL_ID)},
        {"RADIO_GROUP_FILTER_ID", Value(RADIO_GROUP_FILTER_ID)},
        {"RADIO_GROUP_MAIL_ID", Value(RADIO_GROUP_MAIL_ID)},
        {"SS", Value(SS)},
        {"NUM1_PNG", Value(NUM1_PNG)},
        {"NUM2_PNG", Value(NUM2_PNG)},
        {"NUM3_PNG", Value(NUM3_PNG)},
        {"NUM4_PNG", Value(NUM4_PNG)},
        {"NUM5_PNG", Value(NUM5_PNG)},
        {"NUM1_CODES", Value(NUM1_CODES)},
        {"NUM2_CODES", Value(NUM2_CODES)},
        {"NUM3_CODES", Value(NUM3_CODES)},
        {"NUM4_CODES", Value(NUM4_CODES)},
        {"NUM5_CODES", Value(NUM5_CODES)},
        {"ANIM_COMMON_SCALE", Value(ANIM_COMMON_SCALE)},
    };
    return list;
}

// The constants the code compares by their compiled value only.
const std::vector<Named>& fixed()
{
    static const std::vector<Named> list = {
        {"ST_NONE", Value(ST_NONE)},
        {"ST_CREATE", Value(ST_CREATE)},
        {"ST_STANDBY", Value(ST_STANDBY)},
        {"ST_NORMAL", Value(ST_NORMAL)},
        {"ST_DEAD", Value(ST_DEAD)},
        {"ST_DESTROY", Value(ST_DESTROY)},
        {"ST_EVOLVE", Value(ST_EVOLVE)},
        {"ST_RESTORE", Value(ST_RESTORE)},
        {"ST_ARL_DST", Value(ST_ARL_DST)},
        {"ST_BOOM", Value(ST_BOOM)},
        {"ST_MOVE", Value(ST_MOVE)},
        {"ST_STAND", Value(ST_STAND)},
        {"ST_OPENING", Value(ST_OPENING)},
        {"ST_IN_CD", Value(ST_IN_CD)},
        {"ST_SEARCH_TARGET", Value(ST_SEARCH_TARGET)},
        {"ST_PREPARE", Value(ST_PREPARE)},
        {"ST_ATTACK_BEFORE", Value(ST_ATTACK_BEFORE)},
        {"ST_ATTACK_IN", Value(ST_ATTACK_IN)},
        {"ST_ATTACK_AFTER", Value(ST_ATTACK_AFTER)},
        {"ST_REVIVE", Value(ST_REVIVE)},
        {"ST_GAME_SHOW", Value(ST_GAME_SHOW)},
        {"ST_GAME_STORY", Value(ST_GAME_STORY)},
        {"ST_GAME_START", Value(ST_GAME_START)},
        {"ST_GAME_RUN", Value(ST_GAME_RUN)},
        {"ST_GAME_PAUSE", Value(ST_GAME_PAUSE)},
        {"ST_GAME_RESUME", Value(ST_GAME_RESUME)},
        {"ST_GAME_OVER", Value(ST_GAME_OVER)},
        {"ST_UI_CREATE", Value(ST_UI_CREATE)},
        {"ST_UI_BUILD", Value(ST_UI_BUILD)},
        {"ST_UI_STANDBY", Value(ST_UI_STANDBY)},
        {"ST_UI_LEAVE", Value(ST_UI_LEAVE)},
        {"MSG_CLEAN_SCRIPT", Value(MSG_CLEAN_SCRIPT)},
        {"MSG_CLOSE_WINDOWS", Value(MSG_CLOSE_WINDOWS)},
        {"MSG_MISSION_STORY", Value(MSG_MISSION_STORY)},
        {"MSG_NEXT_STORY", Value(MSG_NEXT_STORY)},
        {"MSG_MISSION_START", Value(MSG_MISSION_START)},
        {"MSG_MISSION_END", Value(MSG_MISSION_END)},
        {"MSG_SKILL_CLICK", Value(MSG_SKILL_CLICK)},
        {"MSG_REVIVE", Value(MSG_REVIVE)},
        {"MSG_CONTINUE_GAME", Value(MSG_CONTINUE_GAME)},
        {"MSG_MISSION_HP", Value(MSG_MISSION_HP)},
        {"MSG_MISSION_MONSTER", Value(MSG_MISSION_MONSTER)},
        {"MSG_MISSION_BO", Value(MSG_MISSION_BO)},
        {"MSG_AUTO_BUILD_TOWER", Value(MSG_AUTO_BUILD_TOWER)},
        {"MSG_DISPOSE_BATTLE_READY", Value(MSG_DISPOSE_BATTLE_READY)},
        {"MSG_UPDATE_TOWER", Value(MSG_UPDATE_TOWER)},
        {"MSG_REWARD_SKILL", Value(MSG_REWARD_SKILL)},
        {"MSG_CLOSE_LOADING", Value(MSG_CLOSE_LOADING)},
        {"MSG_LOADING_STEP", Value(MSG_LOADING_STEP)},
        {"MSG_LOTTERY_END", Value(MSG_LOTTERY_END)},
        {"MSG_ADD_TIP", Value(MSG_ADD_TIP)},
        {"MSG_BACK_LEVEL", Value(MSG_BACK_LEVEL)},
        {"MSG_CHANGE_TOWER_BASE", Value(MSG_CHANGE_TOWER_BASE)},
        {"MSG_BUY_BB_CLICK", Value(MSG_BUY_BB_CLICK)},
        {"MSG_FIRST_REWARD_CONFIRM", Value(MSG_FIRST_REWARD_CONFIRM)},
        {"MSG_TIME_REWARD_BUY", Value(MSG_TIME_REWARD_BUY)},
        {"MSG_RMB_PAY_SUC", Value(MSG_RMB_PAY_SUC)},
        {"MSG_RMB_PAY_FAL", Value(MSG_RMB_PAY_FAL)},
        {"MSG_PAY_SUC", Value(MSG_PAY_SUC)},
        {"MSG_UPDATE_SINGLE_MISSION", Value(MSG_UPDATE_SINGLE_MISSION)},
        {"MSG_GET_CDKEY_SUC", Value(MSG_GET_CDKEY_SUC)},
        {"MSG_USE_CDKEY_OVER", Value(MSG_USE_CDKEY_OVER)},
        {"VIEW_CREATE", Value(VIEW_CREATE)},
        {"VIEW_DEAD", Value(VIEW_DEAD)},
        {"VIEW_NORMAL", Value(VIEW_NORMAL)},
        {"VIEW_EVOLVE", Value(VIEW_EVOLVE)},
        {"VIEW_RESTORE", Value(VIEW_RESTORE)},
        {"VIEW_BUFF", Value(VIEW_BUFF)},
        {"VIEW_REVIVE", Value(VIEW_REVIVE)},
        {"SOUND_ATTACK", Value(SOUND_ATTACK)},
        {"SOUND_DEAD", Value(SOUND_DEAD)},
        {"SOUND_EVOLVE", Value(SOUND_EVOLVE)},
        {"SOUND_PICK", Value(SOUND_PICK)},
        {"SOUND_SHOUT", Value(SOUND_SHOUT)},
        {"SOUND_BOOM", Value(SOUND_BOOM)},
        {"TYPE_END", Value(TYPE_END)},
        {"TYPE_TOWER", Value(TYPE_TOWER)},
        {"TYPE_ENEMY", Value(TYPE_ENEMY)},
        {"TYPE_BULLET", Value(TYPE_BULLET)},
        {"TYPE_SKILL", Value(TYPE_SKILL)},
        {"TYPE_BUFF", Value(TYPE_BUFF)},
        {"TYPE_ITEM", Value(TYPE_ITEM)},
        {"VIEW_STAND", directionalList(VIEW_STAND)},
        {"VIEW_MOVE", directionalList(VIEW_MOVE)},
        {"VIEW_ATTACK", directionalList(VIEW_ATTACK)},
        {"VIEW_HURT", directionalList(VIEW_HURT)},
        {"ANIM_MODE_NORMAL", Value(static_cast<int>(ANIM_MODE_NORMAL))},
        {"ANIM_MODE_LOOP", Value(static_cast<int>(ANIM_MODE_LOOP))},
    };
    return list;
}

// The registry holds the compiled constants from the start, before any constant table.
[[maybe_unused]] const bool g_registered = (registerGameConstants(), true);

} // namespace

void registerGameConstants()
{
    for (const Named& n : tunable())
        NamedValues::set(n.name, n.value);
    for (const Named& n : fixed())
        NamedValues::set(n.name, n.value);
}

bool isFixedConstant(std::string_view name)
{
    for (const Named& n : fixed())
        if (name == n.name)
            return true;
    return false;
}

double constNumber(std::string_view name, double compiled)
{
    const Value& v = NamedValues::get(name);
    return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : compiled;
}

int constInt(std::string_view name, int compiled)
{
    // A value out of an int's range or with a fraction keeps the compiled one: casting it
    // would be undefined or silently different.
    const Value& v = NamedValues::get(name);
    if (!v.isNumber()) return compiled;
    double d = v.asNumber();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return compiled;
    return static_cast<int>(d);
}

std::string constText(std::string_view name, std::string_view compiled)
{
    const Value& v = NamedValues::get(name);
    return v.isString() ? v.asString() : std::string(compiled);
}

Value constValue(std::string_view name)
{
    return NamedValues::get(name);
}

std::string addItemTip(int storeId)
{
    const Value& v = NamedValues::get("ADD_ITEM_TIP");
    if (const TablePtr& t = v.asTable()) {
        const Value& text = t->get(Value(storeId));
        return text.isString() ? text.asString() : std::string();
    }
    for (const AddItemTip& tip : ADD_ITEM_TIP)
        if (tip.storeId == storeId)
            return tip.text;
    return {};
}

} // namespace velkin
