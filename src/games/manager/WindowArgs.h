#pragma once

// What each window class is built from: one plain struct per class, named `<class>Args`, whose
// fields are the arguments its opener passes, in the opener's order. `windowClass` binds the
// struct to the class's registered name, so an opener can only open a class with its own
// arguments. `forEachField` lists the fields by name for the seam line and the stand-ins of
// the tests. A field that may be absent is a `std::optional` (or a `Value` left nil where the
// opener passes whatever its caller gave, unchecked); an absent field keeps its place and is
// written as absent, never filled with a default the window does not define.

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <type_traits>

namespace velkin {

// A class built from no arguments.
struct NoWindowArgs {
    template <class F> void forEachField(F&&) const {}
};

// A class name as a template argument, so that each class without arguments still has a struct
// of its own: `using wHelpArgs = NoWindowArgsOf<"wHelp">;`.
template <std::size_t N> struct WindowClassName {
    char text[N];
    constexpr WindowClassName(const char (&name)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            text[i] = name[i];
    }
};
template <WindowClassName Name> struct NoWindowArgsOf : NoWindowArgs {
    static constexpr const char* windowClass = Name.text;
};

// The window bases, each built as an empty window.
using wBaseArgs = NoWindowArgsOf<"wBase">;
using wFrameArgs = NoWindowArgsOf<"wFrame">;
using wFullArgs = NoWindowArgsOf<"wFull">;
using wDialogArgs = NoWindowArgsOf<"wDialog">;
using wMsgBoxBaseArgs = NoWindowArgsOf<"wMsgBoxBase">;

// The tab window's base, opened on a start page (1 when absent).
struct wTabArgs {
    static constexpr const char* windowClass = "wTab";
    std::optional<double> page;
    template <class F> void forEachField(F&& f) const { f("page", page); }
};

// Title, hub and settings.

struct wMainArgs {
    static constexpr const char* windowClass = "wMain";
    norva::TablePtr login; // the "login" user record; the title does not read it
    template <class F> void forEachField(F&& f) const { f("login", login); }
};

struct wLoginArgs {
    static constexpr const char* windowClass = "wLogin";
    norva::TablePtr login; // the "login" user record {name, password}
    template <class F> void forEachField(F&& f) const { f("login", login); }
};

using wCreateAccountArgs = NoWindowArgsOf<"wCreateAccount">;
using wConnectTestArgs = NoWindowArgsOf<"wConnectTest">;
using wMainMenuArgs = NoWindowArgsOf<"wMainMenu">;
using wMainHudArgs = NoWindowArgsOf<"wMainHud">;

struct wSettingArgs {
    static constexpr const char* windowClass = "wSetting";
    norva::TablePtr rows; // mgrUI::settingRows()
    template <class F> void forEachField(F&& f) const { f("rows", rows); }
};

using wHelpArgs = NoWindowArgsOf<"wHelp">;
using wLoadingArgs = NoWindowArgsOf<"wLoading">;
using wTipArgs = NoWindowArgsOf<"wTip">;

struct wToastArgs {
    static constexpr const char* windowClass = "wToast";
    double x = 0;
    double y = 0;
    norva::Value text;
    double seconds = 0;
    template <class F> void forEachField(F&& f) const
    {
        f("x", x);
        f("y", y);
        f("text", text);
        f("seconds", seconds);
    }
};

using wUpdateArgs = NoWindowArgsOf<"wUpdate">;
// Built by class name only: nothing in the game opens them.
using wUpdateOptionArgs = NoWindowArgsOf<"wUpdateOption">;
using wPushArgs = NoWindowArgsOf<"wPush">;
using wRewardArgs = NoWindowArgsOf<"wReward">;

// Levels, battle and tutorial.

struct wModeChooseArgs {
    static constexpr const char* windowClass = "wModeChoose";
    norva::TablePtr levelConfig; // gfGetLevelConfig()
    template <class F> void forEachField(F&& f) const { f("levelConfig", levelConfig); }
};

struct wLevelChooseNewArgs {
    static constexpr const char* windowClass = "wLevelChooseNew";
    norva::TablePtr levelConfig;
    template <class F> void forEachField(F&& f) const { f("levelConfig", levelConfig); }
};

struct wFireModeArgs {
    static constexpr const char* windowClass = "wFireMode";
    bool enabled = false; // the endless mode may be entered
    template <class F> void forEachField(F&& f) const { f("enabled", enabled); }
};

struct wUnlockLevelArgs {
    static constexpr const char* windowClass = "wUnlockLevel";
    norva::Value missionId; // the first mission of the chapter to unlock
    template <class F> void forEachField(F&& f) const { f("missionId", missionId); }
};

struct wWorldMapArgs {
    static constexpr const char* windowClass = "wWorldMap";
    norva::TablePtr mapInfo; // gfGetMapInfo()
    template <class F> void forEachField(F&& f) const { f("mapInfo", mapInfo); }
};

struct wStoryNewArgs {
    static constexpr const char* windowClass = "wStoryNew";
    norva::Value missionId;
    norva::Value state;                  // STORY_START_STATE or STORY_END_STATE
    std::optional<norva::Value> callback; // called when the story ends; the battle passes none
    template <class F> void forEachField(F&& f) const
    {
        f("missionId", missionId);
        f("state", state);
        f("callback", callback);
    }
};

struct wGuideArgs {
    static constexpr const char* windowClass = "wGuide";
    norva::Value step; // the record of the tutorial's "showArrow" command
    template <class F> void forEachField(F&& f) const { f("step", step); }
};

struct wGameHudArgs {
    static constexpr const char* windowClass = "wGameHud";
    double box = 0;
    double diamond = 0;
    double energy = 0;
    double gold = 0;
    norva::Value maxEnergy; // the current mission row's
    norva::Value gameMode;
    template <class F> void forEachField(F&& f) const
    {
        f("box", box);
        f("diamond", diamond);
        f("energy", energy);
        f("gold", gold);
        f("maxEnergy", maxEnergy);
        f("gameMode", gameMode);
    }
};

using wBattleReadyArgs = NoWindowArgsOf<"wBattleReady">;

struct wReadHudArgs {
    static constexpr const char* windowClass = "wReadHud";
    norva::TablePtr baseInfo; // gfGetBaseInfo()
    template <class F> void forEachField(F&& f) const { f("baseInfo", baseInfo); }
};

using wGamePauseArgs = NoWindowArgsOf<"wGamePause">;

struct wGameWinArgs {
    static constexpr const char* windowClass = "wGameWin";
    norva::Value star;
    norva::Value awards;
    norva::Value firstAwards;
    template <class F> void forEachField(F&& f) const
    {
        f("star", star);
        f("awards", awards);
        f("firstAwards", firstAwards);
    }
};

struct wGameAnimArgs {
    static constexpr const char* windowClass = "wGameAnim";
    bool win = false; // the win banner, else the loss's
    template <class F> void forEachField(F&& f) const { f("win", win); }
};

using wGameLoseArgs = NoWindowArgsOf<"wGameLose">;

struct wGameFireModeOverArgs {
    static constexpr const char* windowClass = "wGameFireModeOver";
    norva::Value waves; // the waves reached
    template <class F> void forEachField(F&& f) const { f("waves", waves); }
};

struct wLevelRaidsArgs {
    static constexpr const char* windowClass = "wLevelRaids";
    double gold = 0;    // the sum of the award's "G" list
    double diamond = 0; // the sum of its "D" list
    norva::TablePtr items; // its "B" hero records, merged into the roster
    template <class F> void forEachField(F&& f) const
    {
        f("gold", gold);
        f("diamond", diamond);
        f("items", items);
    }
};

// The menu bar: its configuration record {layout, gap, padding, align, bgThemeName, bgAnchor, bgW,
// bgH, bgX, bgY, menus = [{data, themeName, open}]} and the menu keys it builds (key -> true, or
// a list of keys). No opener makes it.
struct wMenuArgs {
    static constexpr const char* windowClass = "wMenu";
    norva::TablePtr config;
    norva::TablePtr enabled;
    template <class F> void forEachField(F&& f) const
    {
        f("config", config);
        f("enabled", enabled);
    }
};

// Heroes, shop, mail and offers.

struct wTowerNewArgs {
    static constexpr const char* windowClass = "wTowerNew";
    norva::Value status; // mgrUI::STATUS_BATTLE_READY or STATUS_TOWER_VIEW
    template <class F> void forEachField(F&& f) const { f("status", status); }
};

struct wTowerInfoArgs {
    static constexpr const char* windowClass = "wTowerInfo";
    norva::Value heroId;
    template <class F> void forEachField(F&& f) const { f("heroId", heroId); }
};

struct wCombinedArgs {
    static constexpr const char* windowClass = "wCombined";
    norva::Value group; // the DATA_KEY_TOWER_GROUP row of the group id
    norva::Value star;
    template <class F> void forEachField(F&& f) const
    {
        f("group", group);
        f("star", star);
    }
};

using wUpgradeNewArgs = NoWindowArgsOf<"wUpgradeNew">;
using wUpgradeTowerNewArgs = NoWindowArgsOf<"wUpgradeTowerNew">;
using wUpgradeSkillNewArgs = NoWindowArgsOf<"wUpgradeSkillNew">;

struct wSkillArgs {
    static constexpr const char* windowClass = "wSkill";
    norva::Value skillId;
    template <class F> void forEachField(F&& f) const { f("skillId", skillId); }
};

struct wSelectTowerArgs {
    static constexpr const char* windowClass = "wSelectTower";
    norva::Value upgradeType;
    norva::Value selectionType;
    norva::Value group;
    template <class F> void forEachField(F&& f) const
    {
        f("upgradeType", upgradeType);
        f("selectionType", selectionType);
        f("group", group);
    }
};

struct wMallArgs {
    static constexpr const char* windowClass = "wMall";
    norva::Value page = norva::Value(1); // 1 common, 2 heroes, 3 packs, 4 lottery
    template <class F> void forEachField(F&& f) const { f("page", page); }
};

using wWelfareArgs = NoWindowArgsOf<"wWelfare">;
using wBonusArgs = NoWindowArgsOf<"wBonus">;
using wDiamondShopArgs = NoWindowArgsOf<"wDiamondShop">;
using wFirstRewardArgs = NoWindowArgsOf<"wFirstReward">;
using wTimeRewardArgs = NoWindowArgsOf<"wTimeReward">;

struct wComboLotterArgs {
    static constexpr const char* windowClass = "wComboLotter";
    norva::Value heroes; // the heroes of a multi-draw
    template <class F> void forEachField(F&& f) const { f("heroes", heroes); }
};

struct wCDKeyArgs {
    static constexpr const char* windowClass = "wCDKey";
    norva::Value code; // the gift code from the platform
    template <class F> void forEachField(F&& f) const { f("code", code); }
};

struct wMsgBoxItemArgs {
    static constexpr const char* windowClass = "wMsgBoxItem";
    norva::Value heroId;
    template <class F> void forEachField(F&& f) const { f("heroId", heroId); }
};

struct wMsgBoxConvertArgs {
    static constexpr const char* windowClass = "wMsgBoxConvert";
    // {baseType, baseCount, convertType, convertCount}; the window takes BUY_DIAMOND_INFO when
    // it is absent.
    std::optional<norva::Value> buyInfo;
    template <class F> void forEachField(F&& f) const { f("buyInfo", buyInfo); }
};

using wMailArgs = NoWindowArgsOf<"wMail">;

struct wMailInfoArgs {
    static constexpr const char* windowClass = "wMailInfo";
    norva::Value mail; // the mail record
    template <class F> void forEachField(F&& f) const { f("mail", mail); }
};

using wMsgBoxNetArgs = NoWindowArgsOf<"wMsgBoxNet">;

// A message box: its size fields are copied into the window's windowW and windowH before the
// base step. Each button is {themeName, contentTexture, msgId}; a pressed one posts its msgId.
struct wMsgBoxArgs {
    static constexpr const char* windowClass = "wMsgBox";
    double windowW = 0;
    double windowH = 0;
    double titleType = 0;
    norva::Value titleText;
    norva::Value content;
    norva::TablePtr buttons;
    template <class F> void forEachField(F&& f) const
    {
        f("windowW", windowW);
        f("windowH", windowH);
        f("titleType", titleType);
        f("titleText", titleText);
        f("content", content);
        f("buttons", buttons);
    }
};

// The box with a check box that turns the question off for later draws.
struct wMsgBoxCheckArgs : wMsgBoxArgs {
    static constexpr const char* windowClass = "wMsgBoxCheck";
};

// A field as a value: absent optionals and empty tables are nil.
inline norva::Value windowFieldValue(const norva::Value& v) { return v; }
inline norva::Value windowFieldValue(const norva::TablePtr& t) { return t ? norva::Value(t) : norva::Value(); }
inline norva::Value windowFieldValue(double d) { return norva::Value(d); }
inline norva::Value windowFieldValue(bool b) { return norva::Value(b); }
inline norva::Value windowFieldValue(const std::string& s) { return norva::Value(s); }
template <class T> norva::Value windowFieldValue(const std::optional<T>& o)
{
    return o ? windowFieldValue(*o) : norva::Value();
}

// The fields as one record in their order; absent ones are left out.
template <class A> norva::TablePtr windowFields(const A& args)
{
    auto record = norva::Table::make();
    args.forEachField([&record](const char* name, const auto& field) { record->set(name, windowFieldValue(field)); });
    return record;
}

// The other way, for the UI fixtures: a value into a field of its type; false when it has
// another type.
inline bool windowFieldFrom(norva::Value& field, const norva::Value& v)
{
    field = v;
    return true;
}
inline bool windowFieldFrom(norva::TablePtr& field, const norva::Value& v)
{
    if (!v.isTable())
        return false;
    field = v.asTable();
    return true;
}
inline bool windowFieldFrom(double& field, const norva::Value& v)
{
    if (!v.isNumber())
        return false;
    field = v.asNumber();
    return true;
}
inline bool windowFieldFrom(bool& field, const norva::Value& v)
{
    if (!v.isBool())
        return false;
    field = v.asBool();
    return true;
}
inline bool windowFieldFrom(std::string& field, const norva::Value& v)
{
    if (!v.isString())
        return false;
    field = v.asString();
    return true;
}
template <class T> bool windowFieldFrom(std::optional<T>& field, const norva::Value& v)
{
    T value{};
    if (!windowFieldFrom(value, v))
        return false;
    field = std::move(value);
    return true;
}

// Fills the struct's fields from a record by name; a field the record lacks keeps its default.
// False, with the key in *bad, for a key that names no field or a value of another type.
template <class A> bool windowArgsFromFields(A& args, const norva::TablePtr& fields, std::string* bad = nullptr)
{
    std::set<std::string, std::less<>> known;
    bool ok = true;
    args.forEachField([&](const char* name, const auto& field) {
        known.insert(name);
        const norva::Value& v = fields ? fields->get(name) : norva::Value::nil();
        if (v.isNil() || !ok)
            return;
        // The struct is the caller's own (non-const) object; forEachField only lends it as const.
        auto& target = const_cast<std::remove_cvref_t<decltype(field)>&>(field);
        if (!windowFieldFrom(target, v)) {
            ok = false;
            if (bad)
                *bad = name;
        }
    });
    if (ok && fields)
        for (const auto& key : fields->keys())
            if (!key.isString() || !known.count(key.asString())) {
                ok = false;
                if (bad)
                    *bad = key.isString() ? key.asString() : norva::toText(key);
                break;
            }
    return ok;
}

} // namespace velkin
