#pragma once

// The player's progress as the game server last reported it (base info, mission records,
// chapter tax times and the chapter map they give), the state of the current battle run, the
// chapter unlock rule, and the six user records of the record store RMS_VELKIN.

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace velkin {

class GuideScriptMachine;

// ---- Base info ----

// The live base info record (DATA_KEY_BASE_INFO of the registry).
norva::TablePtr gfGetBaseInfo();
// Merges a base info reply: each field replaces the stored one, missing fields stay. A
// `skillPoints` map becomes a map with number keys (a key that is not a number is skipped with a
// warning) and replaces the stored map. The caller then posts "updateBaseInfo".
void gfSetBaseInfo(const norva::Value& reply);
// Every field of a power restore reply replaces the stored one.
void gfSetPowerRestore(const norva::Value& reply);
void gfSetSkillPoints(const norva::Value& points);
// A new map of the counts of the four user skill kinds (drop_ITEM_SK_ELE, _FIRE, _ICE,
// _TRANCE); a kind without a count is absent.
norva::TablePtr gfGetSkillPoints();
// The count of one skill kind; 0 without an id, a map or an entry.
double gfGetSkillPoint(const norva::Value& kind);

// ---- Missions and chapters ----

// Empties the mission records and tax times and sets every chapter of GameLevelData to
// {tax false, taxNum 0, unlock false}.
void gfInitLevelData();
// Mission id -> {Id, Star, Tax, Open}.
norva::TablePtr gfGetMissionData();
// Chapter id -> {Id, TaxTime}.
norva::TablePtr gfGetGameLevelData();
// Stores each mission record under its Id and each level entry under its Id, then updates the
// chapter map; either list may be nil. A record without an Id is skipped with a warning.
void gfSetMissionData(const norva::Value& missions, const norva::Value& levels = norva::Value());
// Stores data.Level ({Id, TaxTime}) and updates the chapter map; nothing without data.
void gfUpdateGameLevelData(const norva::Value& data);
// Chapter id -> {unlock, taxNum, tax} (DATA_KEY_MAP_INFO of the registry).
norva::TablePtr gfGetMapInfo();
void gfSetMapInfo(const norva::TablePtr& info);
// Works the chapter map out again and posts "updateLevelButton". `tax` compares local dates
// (two-digit year, month and day) of the calendar clock's now and of the tax time.
void gfUpdateMapInfo();

// The missions of chapters 8000001 to 8000007, in order, up to the first chapter GameLevelData
// lacks: {id, name ("1".."10"), unlock, star, boss}.
norva::TablePtr gfGetLevelConfig();

// The chapter unlock rule for a level mission id.
struct LevelUnlock {
    bool enabled = false;
    int needStars = 0;
    int missingStars = 0;
    int price = 0;
};
// Ids below the first mission or above MISSION_ID_MAX give false with no stars or price.
LevelUnlock gfBigLevelUnlockEnabled(long long missionId);

// ---- The current battle run ----

struct GuideOnceEvents {
    bool itemdrop = false;
    bool waitTime = false;
};
struct CurGameData {
    norva::Value missionID;
    // Nil in the level mode, GAME_MODE_FIRE in the endless mode.
    norva::Value gameMode;
    norva::Value mission;
    double curEnergy = 0;
    // The chosen mission as "%d-%d": chapter page, then its number within it.
    std::string curLevel;
    std::shared_ptr<GuideScriptMachine> curGuideScriptMachine;
    GuideOnceEvents guide_once_event_;
};
CurGameData& gCurGameData();

// ---- User records ----

inline constexpr const char* DATA_LOGIN = "login";
inline constexpr const char* DATA_SETTING = "setting";
inline constexpr const char* DATA_BATTLE_TOWER = "battleTower";
inline constexpr const char* DATA_CONNECT_SERVER = "server";
inline constexpr const char* DATA_GUIDE_LOGS = "guide";
inline constexpr const char* DATA_CUSTOM = "custom";

// The defaults of the records, as new tables ("server" is the empty text).
norva::Value defaultUserRecord(const char* key);

// Loads the six records ("login", "setting", "battleTower", "server", "guide", "custom") from the
// record store, each replaced by its default when the store has none or one of the wrong shape
// (with a warning); fields a stored record lacks take their defaults. The login password comes
// from the platform's credential store, never from the record file.
void gfInitUserDataTable();

norva::TablePtr gfGetDataLogin();
norva::TablePtr gfGetDataSetting();
norva::TablePtr gfGetDataBattleTower();
std::string gfGetDataConnectServer();
// The plain tutorial log table {flags, values}; the tutorial wraps it.
norva::TablePtr gfGetDataGuideLogs();
norva::TablePtr gfGetDataCustom();

// Write the in-memory record under its key (the store saves its file on the next frame). The
// login saver writes the name to the record file and the password to the credential store.
void gfSaveDataLogin();
void gfSaveDataSetting();
void gfSaveDataBattleTower();
void gfSaveDataCustom();
// Writes the address; the in-memory value stays the one loaded at start.
void gfSaveDataConnectServer(const std::string& address);
// Writes the log (an empty table for nil) and holds it in memory.
void gfSaveDataGuideLogs(const norva::Value& data);

// Empties the progress, the run and the in-memory records.
void resetUserData();

} // namespace velkin
