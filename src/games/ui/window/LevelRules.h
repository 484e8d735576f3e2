#pragma once

// The rules of the mode choice and the level grid that hold without a widget: where the run of
// open levels ends, the page the grid starts on, a page's stars, the level text the battle HUD
// shows, the endless gate, and what a tap on a locked level does.

#include "norva/core/Table.h"

#include <string>

namespace velkin::levelRules {

// Ten levels to a page, at most seven pages, three stars a level.
inline constexpr int LEVELS_PER_PAGE = 10;
inline constexpr int MAX_PAGE = 7;
inline constexpr int LEVEL_COUNT = LEVELS_PER_PAGE * MAX_PAGE;
// The endless mode opens once more than this many levels lead the list open.
inline constexpr int FIRE_MODE_GATE = 8;
inline constexpr const char* TOAST_EARLIER_LEVELS = "请先完成前面的关卡";
inline constexpr double TOAST_SECONDS = 2;

// The index (from 1) of the last record of the leading run of open records; 1 when the first is
// locked or the list is empty. A record without `unlock` counts as locked.
int leadingOpenIndex(const norva::TablePtr& levels);
// The record the grid opens on: the run's last, or the one after it when the run's last has a
// star and there is a next one within the seventy levels.
int startIndex(const norva::TablePtr& levels);
// The page of a record index: 1 + (index - 1) / 10.
int pageOfIndex(int index);
// The stars of records 10 (page - 1) + 1 to 10 page; a missing record adds nothing.
int pageStars(const norva::TablePtr& levels, int page);
// "%d/30" filled with the stars.
std::string pageStarText(int stars);
// "%d-%d": the page and the mission's number within it.
std::string curLevelText(int page, long long missionId);
// Whether the endless introduction's Enter works.
bool fireModeEnabled(int leadingOpen, bool forFree);

// A tap on a locked level.
enum class LockedTap {
    Nothing,      // a level of the first chapter, or a chapter that opens by stars
    Toast,        // the earlier levels first
    UnlockDialog, // the chapter may be bought open
};
struct LockedTapResult {
    LockedTap action = LockedTap::Nothing;
    long long firstMission = 0; // the first mission of the tapped level's chapter
};
// Read against the player's mission records and the chapter unlock rule.
LockedTapResult lockedTap(long long missionId);

} // namespace velkin::levelRules
