#pragma once
// The rules the hero windows (roster, hero info, upgrades, picker) share, apart from their
// widgets so that tests and benchmarks can hold them: the roster's records and gestures, the
// shout, the combination row, the upgrade's cost and checks, and the picker's offer.
#include "games/globals/GameConst.h"
#include "games/globals/TowerItem.h"
#include "norva/core/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin::heroWindows {

// The statuses, upgrade kinds and picker modes are the game's constants (GameConst.h).
using velkin::STATUS_BATTLE_READY;
using velkin::STATUS_BATTLE_VIEW;
using velkin::STATUS_TOWER_VIEW;
using velkin::UPGRADE_TYPE_LEVEL;
using velkin::UPGRADE_TYPE_SKILL;
using velkin::SELECT_VELKIN_TYPE_MAIN;
using velkin::SELECT_VELKIN_TYPE_MATERIAL;

// The roster's geometry: the strip at the bottom, the info panel at the top, the line above
// which a card dragged while placing hands its hero to the hub.
inline constexpr double STRIP_H = 144;
// In the 640-point-high view.
inline constexpr double VIEW_HEIGHT = 640;
inline constexpr double STRIP_Y = VIEW_HEIGHT - STRIP_H; // 496
inline constexpr double DRAG_LINE = VIEW_HEIGHT - 125;   // 515
inline constexpr double PANEL_W = 960;
inline constexpr double PANEL_H = 500;
inline constexpr int LIST_COLUMNS = 6;
inline constexpr double PANEL_IN_SECONDS = 0.6;
inline constexpr double PANEL_OUT_SECONDS = 0.4;
inline constexpr double STRIP_SLIDE_SECONDS = 0.6;

// The heroes, padded with empty records (no hero fields) up to LIST_COLUMNS entries.
std::vector<TowerItemPtr> rosterRecords(const std::vector<TowerItemPtr>& roster);
bool isEmptyRecord(const TowerItemPtr& record);
// A placed hero can be tapped, never dragged out.
std::string cardGestures(const TowerItem& record);
// A drag step at view height y hands the hero over: a real hero, while placing, above the line.
bool handsOver(const TowerItem& record, int status, double y);

// The sound source id of the "Shout" entry of a sound set; nothing (logged) when the row or the
// entry is missing.
std::optional<double> shoutSource(const norva::Value& soundId);

// The combination row of a hero: its title text and the combination ids (none below 1 star or
// in no combination: title 40).
struct CombinationRow {
    int titleText = 40;
    std::vector<long long> ids;
};
CombinationRow combinationRow(const norva::Value& star, const norva::Value& group);

// The experience a hero gives as material of that upgrade kind.
double carriedExp(const TowerItem& record, int upgradeType);
// The gold an upgrade of that much experience shows and checks: exp x rate / 100, unrounded,
// the rate being velkinUpgradeGold (level) or skillUpgradeGold (skill) of the constant tables.
double upgradeRate(int upgradeType);
double upgradeCost(double exp, int upgradeType);
int materialLimit();

// What the Upgrade button does: the first failing check decides.
struct UpgradeCheck {
    enum Kind { Nothing, TipBox, NotEnoughGold, Confirm, Send };
    Kind kind = Nothing;
    int textId = 0;
};
UpgradeCheck checkUpgrade(int upgradeType, double gold, const TowerItemPtr& main,
                          const std::vector<TowerItemPtr>& materials);

// The heroes the picker offers: the whole roster as main hero; as material every hero without
// the battle mark, of the group when one is given.
std::vector<TowerItemPtr> pickerOffer(const std::vector<TowerItemPtr>& roster, int mode,
                                      const std::optional<double>& group);

// The text of a text id formatted with the values; "" (logged) when the id is missing or its
// arity does not fit the values.
std::string textOf(const char* windowClass, int textId, const std::vector<norva::Value>& values = {});

} // namespace velkin::heroWindows
