#pragma once

// The data table registry: every static data table of the game in memory under its table key,
// shared by the client and the local game server. Rows are shared, never copied: a change to
// a row is seen by every reader.

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <functional>
#include <memory>
#include <string>

namespace velkin {

class AniDriver;

inline constexpr const char* DATA_KEY_SERVER_TEXT = "TextData";
inline constexpr const char* DATA_KEY_PATH = "PathData";
inline constexpr const char* DATA_KEY_ENEMY_GROUP = "EnemyGroupData";
inline constexpr const char* DATA_KEY_GAMELEVEL = "GameLevelData";
inline constexpr const char* DATA_KEY_PLAYER_SRC = "PlayerSrcData";
inline constexpr const char* DATA_KEY_BUFF = "BuffData";
inline constexpr const char* DATA_KEY_MISSION = "MissionData";
inline constexpr const char* DATA_KEY_TOWER = "TowerData";
inline constexpr const char* DATA_KEY_ENEMY = "EnemyData";
inline constexpr const char* DATA_KEY_BULLET = "BulletData";
inline constexpr const char* DATA_KEY_SKILL = "SkillData";
inline constexpr const char* DATA_KEY_VIEW = "ViewData";
inline constexpr const char* DATA_KEY_TOWER_GROUP = "TowerGroupData";
inline constexpr const char* DATA_KEY_ITEM = "ItemData";
inline constexpr const char* DATA_KEY_SOUND = "SoundData";
inline constexpr const char* DATA_KEY_SOUND_SRC = "SoundSrcData";
inline constexpr const char* DATA_KEY_DIAMOND_SHOP = "DiamondShopData";
inline constexpr const char* DATA_KEY_MAIN_MENU = "MainMenuData";
inline constexpr const char* DATA_KEY_TOWER_BASE = "TowerBaseData";
inline constexpr const char* DATA_KEY_ANIM = "AnimData";
inline constexpr const char* DATA_KEY_GUIDE = "GuideData";
inline constexpr const char* DATA_KEY_DROP_VELKIN = "TowerDropData";
inline constexpr const char* DATA_KEY_STORE = "StoreData";
inline constexpr const char* DATA_KEY_STORY = "StoryData";
inline constexpr const char* DATA_KEY_DROP_LIST = "DropListData";
inline constexpr const char* DATA_KEY_DROP_LIST4Server = "DropListData4Server";
inline constexpr const char* DATA_KEY_BASE_INFO = "BaseInfo";
inline constexpr const char* DATA_KEY_MAP_INFO = "MapInfo";
inline constexpr const char* DATA_KEY_GUIDE_SCRIPT = "GuideScript";
inline constexpr const char* DATA_KEY_STATIC_AWARD = "StaticAward";
inline constexpr const char* DATA_KEY_SHOP = "ShopData";
inline constexpr const char* DATA_KEY_ALL = "All";
inline constexpr const char* DATA_KEY_UNIT = "UnitData";

// The folder of the data table files.
inline constexpr const char* DATA_TABLE_FOLDER = "games/r/cfg/";

// Loads every table and derives the tables and globals others need (next missions, drop lists,
// award bundles, shop groups, the sign-in list, the quick-buy descriptions, the constants).
void gfInitAllDataTable();
// Stores a table under a key, replacing the one before; a key that is not a text or a value
// that is not a table is refused with an error.
bool gfInitOneDataTable(const norva::Value& key, const norva::Value& table);
// Freezes every loaded table but the player's progress (base info, map info): a write to a row is
// refused and logged. gfInitAllDataTable ends with it.
void freezeDataTables();

// The row of the id in the table of the key, or the whole table without an id. A missing table
// or row is logged between two lines of 60 "*"; nothing for a nil key, silently.
norva::Value gfGetData(const norva::Value& key, const norva::Value& id = norva::Value());

// The table under a key of the registry, or nil, silently (for the records this module and the
// player progress keep there).
norva::Value gfGetRegistryTable(const char* key);

// Getters that log a miss (through gfGetData).
norva::Value gfGetMission(const norva::Value& id);
norva::Value gfGetTower(const norva::Value& id);
norva::Value gfGetPlayerSrc(const norva::Value& id);
norva::Value gfGetView(const norva::Value& id);
norva::Value gfGetAnim(const norva::Value& id);
norva::Value gfGetStaticAward(const norva::Value& id);
norva::Value gfGetMissionList(const norva::Value& chapterId);
norva::Value gfGetMissionAll();

// Getters that find nothing silently.
norva::Value gfGetLevelList();
norva::Value gfGetStore();
norva::Value gfGetDiamondShop();
norva::Value gfGetMainMenu();
norva::Value gfGetTowerBase();
norva::Value gfGetServerText(const norva::Value& id, const std::string& language);
norva::Value gfGetStory(const norva::Value& id);
norva::Value gfGetSkillData(const norva::Value& id);
norva::Value gfGetEnemyGroupData(const norva::Value& id);
norva::Value gfGetEnemyData(const norva::Value& id);
norva::Value gfGetDropData(const norva::Value& id);
norva::Value gfGetDropData4Server(const norva::Value& id);
norva::Value gfGetDropVelkinData(const norva::Value& id);
norva::Value gfGetStoreData(const norva::Value& id);
norva::Value gfGetShopData(const norva::Value& type);
// The first TowerData row of the group (and star), in the table's order.
norva::Value gfGetTowerByGroup(const norva::Value& group);
norva::Value gfGetTowerByGroupAndStar(const norva::Value& group, const norva::Value& star);

// Prints "<tag>文件出现异常情况！！！" and the data-error banner to the console.
void gfNotFindJsonData(const std::string& tag);

// Animation drivers from the tables, taken from the pool "cAniDriver" (the caller puts them
// back). A driver with a player shows its inner player, at scale 1 and white, whatever its row
// says; the view getters give nothing (with the data-error notice) for a view id or view name
// without a row, and nothing for a view without an animation (viewAnimID absent or 0).
std::shared_ptr<AniDriver> gfGetAniDriverByAnimID(const norva::Value& animId);
std::shared_ptr<AniDriver> gfGetAniDriverByViewID(const norva::Value& viewId, const norva::Value& viewName);
std::shared_ptr<AniDriver> gfGetAniDriverByTowerID(const norva::Value& heroId, const norva::Value& viewName);

// Globals the loading derives; nil until set.
norva::Value& gSignList();
norva::Value& BUY_GOLD_INFO();
norva::Value& BUY_DIAMOND_INFO();
norva::Value& gModelActive();

// Steps of the loading that belong to later modules: the feature switch registry built from
// the ModelActive constants, and a tutorial script built from its step rows. Without them the
// registry stays nil and each script id keeps its rows as they were read.
struct DataTableSeams {
    std::function<norva::Value(const norva::TablePtr& constants)> makeModelActive;
    std::function<norva::Value(const norva::Value& scriptId, const norva::Value& steps)> makeGuideScript;
};
DataTableSeams& dataTableSeams();

// Empties the registry and the derived globals.
void resetDataTables();

} // namespace velkin
