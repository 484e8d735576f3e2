/*
 * Publishes the compiled game constants in the NamedValues registry and reads them back with
 * checks on their kind. Two lists drive this: tunable() holds what a constant row may replace and
 * fixed() what stays compiled; registerGameConstants puts both into the registry, first while the
 * module loads. Data may replace entries there, but the C++ constants do not change, so code that
 * wants the tuned value has to ask constNumber, constInt, constText or addItemTip. Using a
 * constant directly gives the compiled value.
 */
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

// The names are string literals, so the bare pointer stays valid for the whole run.
struct Named {
    const char* name;
    Value value;
};

// A constant by its own name, so the name and the compiled value are written once.
#define NAMED(constant) Named{#constant, Value(constant)}

// Pushing in array order keeps the link to the facing numbers: "StandSW" goes in first for DIR_SW
// = 1 and "StandF" fifth for DIR_F = 5.
Value directionalList(const DirectionalViews& views)
{
    auto t = Table::make();
    for (const char* v : views)
        t->push(Value(v));
    return Value(t);
}

// Keyed by store id, not by position, because addItemTip looks the text up with the id itself:
// 1009 leads to the gold tip.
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
    // Built on the first call, which comes from g_registered during static initialization. A new
    // constant that data may tune has to be listed here, or the registry does not know it and the
    // getters return their fallback.
    static const std::vector<Named> list = {
        NAMED(GLOBAL_FPS),
        NAMED(ANIM_COMMON_SCALE),
        NAMED(SS),
        NAMED(NUM1_PNG),
        NAMED(NUM2_PNG),
        NAMED(NUM3_PNG),
        NAMED(NUM4_PNG),
        NAMED(NUM5_PNG),
        NAMED(NUM1_CODES),
        NAMED(NUM2_CODES),
        NAMED(NUM3_CODES),
        NAMED(NUM4_CODES),
        NAMED(NUM5_CODES),
        {"ADD_ITEM_TIP", addItemTipTable()},
        NAMED(ITEM_TYPE_GOLD),
        NAMED(ITEM_TYPE_DIAMOND),
        NAMED(ITEM_TYPE_BOX),
        NAMED(ITEM_TYPE_VELKIN),
        NAMED(ITEM_TYPE_ENERGY),
        NAMED(ITEM_TYPE_SKILL),
        NAMED(ITEM_TYPE_BIANBIAN),
        NAMED(ID_ITEM_GOLD),
        NAMED(ID_ITEM_DIAMOND),
        NAMED(ID_ITEM_BOX),
        NAMED(ID_ITEM_VELKIN),
        NAMED(ID_ITEM_ENERGY),
        NAMED(ID_ITEM_BIANBIAN),
        NAMED(buy_TYPE_GOLD),
        NAMED(buy_TYPE_POWER),
        NAMED(buy_TYPE_SIGN),
        NAMED(buy_TYPE_DIAMOND),
        NAMED(buy_TYPE_RMB),
        NAMED(ID_STORE_QUICK_GOLD),
        NAMED(ID_STORE_QUICK_DIAMOND),
        NAMED(ITEM_ICON_GOLD),
        NAMED(ITEM_ICON_DIAMOND),
        NAMED(ITEM_ICON_POWER),
        NAMED(lottery_PAY_GOLD),
        NAMED(lottery_PAY_DIAMOND),
        NAMED(mailAction_MAIL_SET_READ),
        NAMED(mailAction_DEL_MAILS),
        NAMED(mailAction_GET_ITEM),
        NAMED(MAIL_STATUS_DEFAULT),
        NAMED(MAIL_STATUS_OPENED),
        NAMED(MAIL_STATUS_DELETED),
        NAMED(MAX_SIGN),
        NAMED(MISSION_ID_MAX),
        NAMED(GAME_MODE_FIRE),
        NAMED(ID_SKILL1),
        NAMED(ID_SKILL2),
        NAMED(ID_SKILL3),
        NAMED(TYPE_SKILL_ATK),
        NAMED(TYPE_SKILL_GAIN),
        NAMED(TYPE_HP_BAR_ENEMY),
        NAMED(TYPE_HP_BAR_LIANHUA),
        NAMED(SUPER_TOWER_STAR),
        NAMED(SELECT_VELKIN_TYPE_MAIN),
        NAMED(SELECT_VELKIN_TYPE_MATERIAL),
        NAMED(STATUS_BATTLE_READY),
        NAMED(STATUS_BATTLE_VIEW),
        NAMED(STATUS_TOWER_VIEW),
        NAMED(UPGRADE_TYPE_LEVEL),
        NAMED(UPGRADE_TYPE_SKILL),
        NAMED(STORY_START_STATE),
        NAMED(STORY_END_STATE),
        NAMED(STORY_DIRECTION_LEFT),
        NAMED(STORY_DIRECTION_RIGHT),
        NAMED(IDX_START_STORY),
        NAMED(IDX_END_STORY),
        NAMED(TILE_WIDTH),
        NAMED(TILE_HEIGHT),
        NAMED(MAP_W),
        NAMED(MAP_H),
        NAMED(ID_ANIM_START),
        NAMED(ID_ANIM_COUNT_DOWN),
        NAMED(ID_VIEW_END),
        NAMED(SRC_SHADOW),
        NAMED(START_ANIM_Y_OFFSET),
        NAMED(EVOLVE_TIME),
        NAMED(RESTORE_TIME),
        NAMED(SEARCH_DELTA_TIME),
        NAMED(REFRESH_DELTA_TIME),
        NAMED(HP_BAR_FREE_TIME),
        NAMED(EFF_COMMON_ROT),
        NAMED(DIR_SW),
        NAMED(DIR_SE),
        NAMED(DIR_NW),
        NAMED(DIR_NE),
        NAMED(DIR_F),
        NAMED(IDX_ROAD_X),
        NAMED(IDX_ROAD_Y),
        NAMED(IDX_ROAD_Z),
        NAMED(IDX_RANDOM_X),
        NAMED(IDX_RANDOM_Y),
        NAMED(IDX_RANDOM_Z),
        NAMED(IDX_BUFF_PERCENT),
        NAMED(IDX_BUFF_ID),
        NAMED(ID_SRC_SOUND_BTN_CLICK),
        NAMED(ID_SRC_SOUND_GOLD),
        NAMED(ID_SRC_SOUND_WIN),
        NAMED(ID_SRC_SOUND_LOSE),
        NAMED(ID_SRC_SOUND_BG_LOGIN),
        NAMED(ID_SRC_SOUND_BG_MAIN),
        NAMED(ID_SRC_SOUND_BG_GAME),
        NAMED(PANEL_NUMBER_W),
        NAMED(PANEL_NUMBER_H),
        NAMED(BUTTON_W),
        NAMED(BUTTON_H),
        NAMED(PANEL_ITEM_W),
        NAMED(PANEL_ITEM_H),
        NAMED(PAGE_W),
        NAMED(PAGE_H),
        NAMED(BUTTON_BACK_W),
        NAMED(BUTTON_BACK_H),
        NAMED(SIGNIN_W),
        NAMED(SIGNIN_H),
        NAMED(RADIO_GROUP_LEVEL_ID),
        NAMED(RADIO_GROUP_FILTER_ID),
        NAMED(RADIO_GROUP_MAIL_ID),
    };
    return list;
}

// The constants the code compares by their compiled value only.
const std::vector<Named>& fixed()
{
    // Membership in this list is what isFixedConstant reports, so moving a name between the two
    // lists changes whether a constant row may replace it. The view arrays and the timer modes are
    // written out by hand because they are first converted, to tables and to ints.
    static const std::vector<Named> list = {
        NAMED(ST_NONE),
        NAMED(ST_CREATE),
        NAMED(ST_STANDBY),
        NAMED(ST_NORMAL),
        NAMED(ST_DEAD),
        NAMED(ST_DESTROY),
        NAMED(ST_EVOLVE),
        NAMED(ST_RESTORE),
        NAMED(ST_ARL_DST),
        NAMED(ST_BOOM),
        NAMED(ST_MOVE),
        NAMED(ST_STAND),
        NAMED(ST_OPENING),
        NAMED(ST_IN_CD),
        NAMED(ST_SEARCH_TARGET),
        NAMED(ST_PREPARE),
        NAMED(ST_ATTACK_BEFORE),
        NAMED(ST_ATTACK_IN),
        NAMED(ST_ATTACK_AFTER),
        NAMED(ST_REVIVE),
        NAMED(ST_GAME_SHOW),
        NAMED(ST_GAME_STORY),
        NAMED(ST_GAME_START),
        NAMED(ST_GAME_RUN),
        NAMED(ST_GAME_PAUSE),
        NAMED(ST_GAME_RESUME),
        NAMED(ST_GAME_OVER),
        NAMED(ST_UI_CREATE),
        NAMED(ST_UI_BUILD),
        NAMED(ST_UI_STANDBY),
        NAMED(ST_UI_LEAVE),
        NAMED(MSG_CLEAN_SCRIPT),
        NAMED(MSG_CLOSE_WINDOWS),
        NAMED(MSG_MISSION_STORY),
        NAMED(MSG_NEXT_STORY),
        NAMED(MSG_MISSION_START),
        NAMED(MSG_MISSION_END),
        NAMED(MSG_SKILL_CLICK),
        NAMED(MSG_REVIVE),
        NAMED(MSG_CONTINUE_GAME),
        NAMED(MSG_MISSION_HP),
        NAMED(MSG_MISSION_MONSTER),
        NAMED(MSG_MISSION_BO),
        NAMED(MSG_AUTO_BUILD_TOWER),
        NAMED(MSG_DISPOSE_BATTLE_READY),
        NAMED(MSG_UPDATE_TOWER),
        NAMED(MSG_REWARD_SKILL),
        NAMED(MSG_CLOSE_LOADING),
        NAMED(MSG_LOADING_STEP),
        NAMED(MSG_LOTTERY_END),
        NAMED(MSG_ADD_TIP),
        NAMED(MSG_BACK_LEVEL),
        NAMED(MSG_CHANGE_TOWER_BASE),
        NAMED(MSG_BUY_BB_CLICK),
        NAMED(MSG_FIRST_REWARD_CONFIRM),
        NAMED(MSG_TIME_REWARD_BUY),
        NAMED(MSG_RMB_PAY_SUC),
        NAMED(MSG_RMB_PAY_FAL),
        NAMED(MSG_PAY_SUC),
        NAMED(MSG_UPDATE_SINGLE_MISSION),
        NAMED(MSG_GET_CDKEY_SUC),
        NAMED(MSG_USE_CDKEY_OVER),
        NAMED(VIEW_CREATE),
        NAMED(VIEW_DEAD),
        NAMED(VIEW_NORMAL),
        NAMED(VIEW_EVOLVE),
        NAMED(VIEW_RESTORE),
        NAMED(VIEW_BUFF),
        NAMED(VIEW_REVIVE),
        NAMED(SOUND_ATTACK),
        NAMED(SOUND_DEAD),
        NAMED(SOUND_EVOLVE),
        NAMED(SOUND_PICK),
        NAMED(SOUND_SHOUT),
        NAMED(SOUND_BOOM),
        NAMED(TYPE_END),
        NAMED(TYPE_TOWER),
        NAMED(TYPE_ENEMY),
        NAMED(TYPE_BULLET),
        NAMED(TYPE_SKILL),
        NAMED(TYPE_BUFF),
        NAMED(TYPE_ITEM),
        {"VIEW_STAND", directionalList(VIEW_STAND)},
        {"VIEW_MOVE", directionalList(VIEW_MOVE)},
        {"VIEW_ATTACK", directionalList(VIEW_ATTACK)},
        {"VIEW_HURT", directionalList(VIEW_HURT)},
        {"ANIM_MODE_NORMAL", Value(static_cast<int>(ANIM_MODE_NORMAL))},
        {"ANIM_MODE_LOOP", Value(static_cast<int>(ANIM_MODE_LOOP))},
    };
    return list;
}

#undef NAMED

// The registry holds the compiled constants from the start, before any constant table.
[[maybe_unused]] const bool g_registered = (registerGameConstants(), true);

} // namespace

// Sets every name of both lists again, so a call made after the constant tables were applied puts
// the compiled values back over the tuned ones.
void registerGameConstants()
{
    for (const Named& n : tunable())
        NamedValues::set(n.name, n.value);
    for (const Named& n : fixed())
        NamedValues::set(n.name, n.value);
}

// The match is exact and case-sensitive: "ST_NONE" gives true, "PAGE_W" false. False does not mean
// that the name is a known tunable constant, since a name in neither list gives the same answer.
bool isFixedConstant(std::string_view name)
{
    for (const Named& n : fixed())
        if (name == n.name)
            return true;
    return false;
}

// Falls back to the compiled value when the entry is not a number, or is infinite or NaN. Zero and
// negative numbers count as valid and are returned: with 1 compiled for EVOLVE_TIME, an entry of
// 1.5 gives 1.5 and an entry of 0 gives 0.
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
    // With 15 compiled for MAX_SIGN, an entry of 20 passes and gives 20; 20.5 differs from its
    // floor, 20, and gives 15; 3000000000 is above the largest 32-bit int, 2147483647, and also
    // gives 15. The two limits themselves are accepted.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return compiled;
    return static_cast<int>(d);
}

std::string constText(std::string_view name, std::string_view compiled)
{
    const Value& v = NamedValues::get(name);
    // An empty string in the registry is still a string, so it is returned as it is and does not
    // bring the compiled text back.
    return v.isString() ? v.asString() : std::string(compiled);
}

// There is no compiled value to fall back on and no check of the kind, so the caller has to test
// what it gets before using it as a number.
Value constValue(std::string_view name)
{
    return NamedValues::get(name);
}

std::string addItemTip(int storeId)
{
    const Value& v = NamedValues::get("ADD_ITEM_TIP");
    // A table in the registry decides alone and is not merged with the compiled tips: if a
    // constant row supplies only 1009, then 1010 gives "" although ADD_ITEM_TIP has a text for it.
    // The text is returned with its %s still in place.
    if (const TablePtr& t = v.asTable()) {
        const Value& text = t->get(Value(storeId));
        return text.isString() ? text.asString() : std::string();
    }
    // Reached only when the registry holds no table under this name, for example after it was
    // cleared; the compiled tips then answer.
    for (const AddItemTip& tip : ADD_ITEM_TIP)
        if (tip.storeId == storeId)
            return tip.text;
    return {};
}

} // namespace velkin
