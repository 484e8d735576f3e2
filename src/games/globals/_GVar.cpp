/*
 * Loads the game's JSON data files into one file-local registry of tables keyed by name, derives a
 * few extra tables from them, and answers lookups by key and row id. gfInitAllDataTable drives the
 * load in a fixed order: plain tables first, then the links, drop lists and constants built on
 * them, then a freeze, and last the cached shop values that need both tables and constants.
 * Lookups come in two kinds: those through gfGetData log an error when nothing is found, those
 * through rowOf return nil quietly. The functions at the end follow ids from tower to view to
 * animation and hand out a pooled driver.
 */
#include "games/globals/_GVar.h"

#include "games/factory/AniDriver.h"
#include "games/globals/GameConst.h"
#include "norva/manager/PoolManager.h"
#include "norva/globals/NamedValues.h"
#include "norva/util/Logger.h"
#include "norvaExt/norvaExtenders.h"
#include "util/JsonParser.h"

#include <string>
#include <vector>

namespace velkin {

namespace Log = norva::Log;
using norva::NamedValues;
using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

// Built on first use, so it is ready whenever the first caller arrives. Entries are added only
// through gfInitOneDataTable, so each stored value is a table under a text key.
Table& registry()
{
    static Table t;
    return t;
}

// Values worked out once at the end of the load or handed over by a hook. They live outside the
// registry, so freezeDataTables does not visit them and resetDataTables has to clear them
// separately.
struct Globals {
    Value signList;
    Value buyGoldInfo;
    Value buyDiamondInfo;
    Value modelActive;
};

Globals& globals()
{
    static Globals g;
    return g;
}

const std::string STARS(60, '*');

std::string cfgPath(const char* file)
{
    return std::string(DATA_TABLE_FOLDER) + file;
}

Value parseTable(const char* file, const char* layout)
{
    std::string l = layout;
    return JsonParser::parseJsonFile(
        cfgPath(file), [&l](const Value& data) { return JsonParser::parseCommonFunc(data, l); });
}

Value parseConstants(const char* file)
{
    return JsonParser::parseJsonFile(cfgPath(file),
                                     [](const Value& data) { return JsonParser::parseConstsJsonData(data); });
}

// A compiled constant, or the value a constant table gave it.
double constant(const char* name, double compiled)
{
    return NamedValues::number(name, compiled);
}

// Null when the key has not been registered, so callers test the result before use.
TablePtr tableOf(const char* key)
{
    return registry().get(key).asTable();
}

// The quiet lookup: a missing table, an id that cannot be a key and an unknown id all give nil
// with no log. Use gfGetData where a missing row should be reported.
Value rowOf(const char* key, const Value& id)
{
    TablePtr t = tableOf(key);
    if (!t || !id.isValidKey()) return {};
    return t->get(id);
}

// Nil, empty text and an empty table count as empty. A number is never empty, so a cell holding 0
// is kept.
bool isEmptyCell(const Value& v)
{
    if (v.isNil()) return true;
    if (v.isString()) return v.asString().empty();
    if (v.isTable()) return v.asTable()->empty();
    return false;
}

// The non-empty cells of the columns data1 to data8 of a row, in column order.
void appendDropCells(const Table& row, Table& into)
{
    // Gaps close up: data1 = A, data2 = "", data3 = B gives a list with A first and B second, so a
    // position in the list does not tell the column.
    for (int i = 1; i <= 8; ++i) {
        const Value& cell = row.get("data" + std::to_string(i));
        if (!isEmptyCell(cell)) into.push(cell);
    }
}

// Turns the backward links (preID) into forward ones: if mission 5 has preID {3, 4}, then 5 is
// added to NextMission of both 3 and 4. It writes into the mission rows, so it must run after the
// mission table is registered and before the freeze.
void linkNextMissions()
{
    TablePtr missions = tableOf(DATA_KEY_MISSION);
    if (!missions) return;
    missions->forEach([&](const Value& id, const Value& rowValue) {
        const TablePtr& row = rowValue.asTable();
        if (!row) return;
        const Value& pre = row->get("preID");
        if (pre.isNil()) return;
        if (!pre.isTable()) {
            Log::w("MissionData: preID is not a list, mission:", norva::toText(id));
            return;
        }
        for (const Value& preId : pre.asTable()->listPart()) {
            if (!preId.isValidKey()) continue;
            const TablePtr& target = missions->get(preId).asTable();
            // A preID that names no existing mission is passed over without a log.
            if (!target) continue;
            TablePtr next = target->table("NextMission");
            // A list that already has entries is kept and added to; only an absent or empty one is
            // replaced.
            if (!next || next->empty()) {
                next = Table::make();
                target->set("NextMission", Value(next));
            }
            next->push(id);
        }
    });
}

// Builds two tables from one file: the plain list of cells per id, and a record that also carries
// the random method. If the file gives no table, neither key is registered.
void loadDropLists()
{
    Value drops = parseTable("DropData.json", "m");
    if (!drops.isTable()) return;
    auto list = Table::make();
    auto server = Table::make();
    drops.asTable()->forEach([&](const Value& id, const Value& rowValue) {
        const TablePtr& row = rowValue.asTable();
        if (!row) return;
        auto cells = Table::make();
        // Each end gets its own list, so the two registered tables do not share a cell list.
        auto serverCells = Table::make();
        appendDropCells(*row, *cells);
        appendDropCells(*row, *serverCells);
        list->set(id, Value(cells));
        server->set(id, Value(Table::record(
                            {{"Datas", Value(serverCells)}, {"RandomMethod", row->get("randomMethod")}})));
    });
    gfInitOneDataTable(DATA_KEY_DROP_LIST, Value(list));
    gfInitOneDataTable(DATA_KEY_DROP_LIST4Server, Value(server));
}

// Must run before the calls of constant() in gfInitAllDataTable, which would otherwise see only
// the compiled values. ClientConsts.json is read second, so a name in both files ends with its
// value: 1 in Consts and 2 in ClientConsts gives 2.
void loadConstants()
{
    for (const char* file : {"Consts.json", "ClientConsts.json"}) {
        Value consts = parseConstants(file);
        if (const TablePtr& t = consts.asTable())
            t->forEachKeyed([file](const Value& name, const Value& v) {
                if (!name.isString()) return;
                // Compiled names the code compares by value: a row cannot change them.
                if (isFixedConstant(name.asString())) {
                    Log::w("constant table", file, "names the fixed constant", name.asString(), "; the row is ignored");
                    return;
                }
                NamedValues::set(name.asString(), v);
            });
    }
}

// The hook gets an empty table when the file yields none, so it need not handle a missing one.
// Without a hook the value is nil.
void loadModelActive()
{
    Value consts = parseConstants("ModelActive.json");
    TablePtr t = consts.isTable() ? consts.asTable() : Table::make();
    const auto& make = dataTableSeams().makeModelActive;
    globals().modelActive = make ? make(t) : Value();
}

// Without a hook the raw steps are stored as they are. The key is registered even when the file
// gives nothing, so a lookup finds an empty table.
void loadGuideScripts()
{
    Value scripts = parseTable("GuideScript.json", "mm");
    auto out = Table::make();
    if (const TablePtr& t = scripts.asTable()) {
        const auto& make = dataTableSeams().makeGuideScript;
        t->forEach(
            [&](const Value& id, const Value& steps) { out->set(id, make ? make(id, steps) : steps); });
    }
    gfInitOneDataTable(DATA_KEY_GUIDE_SCRIPT, Value(out));
}

// Keeps the list part in file order and drops entries that are not tables; a value that is no
// table gives an empty vector.
std::vector<TablePtr> listRows(const Value& parsed)
{
    std::vector<TablePtr> rows;
    if (const TablePtr& t = parsed.asTable())
        for (const Value& r : t->listPart())
            if (r.isTable()) rows.push_back(r.asTable());
    return rows;
}

// Merges the rows that share an ID into one bundle. Two rows with ID 7, one with cells A and B and
// the next with C, give one bundle whose Datas is A, B, C. Desc comes from the first row of the
// ID; that of later rows is ignored.
void loadStaticAwards()
{
    auto bundles = Table::make();
    for (const TablePtr& row : listRows(parseTable("StaticAward.json", "a"))) {
        const Value& id = row->get("ID");
        if (!id.isValidKey()) continue;
        TablePtr bundle = bundles->get(id).asTable();
        if (!bundle) {
            bundle = Table::record({{"ID", id}, {"Desc", row->get("Desc")}, {"Datas", Value(Table::make())}});
            bundles->set(id, Value(bundle));
        }
        appendDropCells(*row, *bundle->table("Datas"));
    }
    gfInitOneDataTable(DATA_KEY_STATIC_AWARD, Value(bundles));
}

// Groups the shop rows by type, keeping file order within a group, so the position in Paras
// follows the order of the rows.
void loadShopGroups()
{
    auto groups = Table::make();
    for (const TablePtr& row : listRows(parseTable("ShopData.json", "a"))) {
        const Value& type = row->get("type");
        if (!type.isValidKey()) continue;
        TablePtr group = groups->get(type).asTable();
        if (!group) {
            group =
                Table::record({{"Type", type}, {"Paras", Value(Table::make())}, {"CountLimit", Value(0)}});
            groups->set(type, Value(group));
        }
        TablePtr paras = group->table("Paras");
        paras->push(Value(Table::record(
            {{"Times", row->get("times")}, {"Amount", row->get("amount")}, {"Price", row->get("price")}})));
        // Set again after each push so that it equals the number of rows: three rows of one type
        // end with CountLimit 3.
        group->set("CountLimit", Value(static_cast<double>(paras->length())));
    }
    gfInitOneDataTable(DATA_KEY_SHOP, Value(groups));
}

// Describes one purchase: Price units of baseType buy Count units of convertType. A store row with
// Price 10 and Count 100 gives baseCount 10 and convertCount 100. Nil when the store has no such
// row, so the store table must be registered first.
Value quickBuyInfo(double storeId, double baseType, double convertType)
{
    Value row = rowOf(DATA_KEY_STORE, Value(storeId));
    if (!row.isTable()) return {};
    const Table& r = *row.asTable();
    return Value(Table::record({{"baseType", Value(baseType)},
                                {"baseCount", r.get("Price")},
                                {"convertType", Value(convertType)},
                                {"convertCount", r.get("Count")},
                                {"storyId", Value(storeId)}}));
}

} // namespace

// The tables of the data files are shared by the client and the local game server: once loaded,
// neither end may change what the other reads. The player's progress tables stay writable; a
// reload replaces whole tables.
void freezeDataTables()
{
    // Covers what is registered at this moment; a table added later stays writable until the next
    // call.
    registry().forEachKeyed([](const Value& key, const Value& t) {
        if (key == Value(DATA_KEY_BASE_INFO) || key == Value(DATA_KEY_MAP_INFO))
            return;
        // The key text is passed along as the table's label.
        if (const TablePtr& table = t.asTable())
            table->freeze(norva::toText(key));
    });
}

// The hooks are read during the load, so they must be set before gfInitAllDataTable runs; setting
// one later changes nothing until the next load.
DataTableSeams& dataTableSeams()
{
    static DataTableSeams s;
    return s;
}

Value& gSignList()
{
    return globals().signList;
}

Value& BUY_GOLD_INFO()
{
    return globals().buyGoldInfo;
}

Value& BUY_DIAMOND_INFO()
{
    return globals().buyDiamondInfo;
}

Value& gModelActive()
{
    return globals().modelActive;
}

// Leaves the hooks and the named constants as they are. The globals are assigned in place, so
// references from gSignList and its neighbours stay valid and read nil afterwards.
void resetDataTables()
{
    registry().clear();
    globals() = {};
}

// Replaces the whole table under the key. On a bad key or a value that is no table it logs with a
// stack trace, returns false and leaves the registry unchanged.
bool gfInitOneDataTable(const Value& key, const Value& table)
{
    if (!key.isString() || !table.isTable()) {
        Log::e("gfInitOneDataTable err", norva::toText(key), norva::toText(table));
        norva::Logger::stackTrace();
        return false;
    }
    registry().set(key, table);
    return true;
}

// The order of the steps matters: links need the mission table, the cached values need the store
// and shop tables and the constants, and all building that writes into rows must be done before
// the freeze.
void gfInitAllDataTable()
{
    struct Plain {
        const char* key;
        const char* file;
        const char* layout;
    };
    static constexpr Plain plain[] = {
        {DATA_KEY_SERVER_TEXT, "TextData.json", "m"},
        {DATA_KEY_PATH, "PathData.json", "m"},
        {DATA_KEY_ENEMY_GROUP, "EnemyGroupData.json", "m"},
        {DATA_KEY_GAMELEVEL, "GameLevelData.json", "m"},
        {DATA_KEY_PLAYER_SRC, "PlayerSrcData.json", "m"},
        {DATA_KEY_BUFF, "BuffData.json", "m"},
        {DATA_KEY_MISSION, "MissionData.json", "m"},
        {DATA_KEY_TOWER, "TowerData.json", "m"},
        {DATA_KEY_ENEMY, "EnemyData.json", "m"},
        {DATA_KEY_BULLET, "BulletData.json", "m"},
        {DATA_KEY_SKILL, "SkillData.json", "m"},
        {DATA_KEY_VIEW, "ViewData.json", "mm"},
        {DATA_KEY_TOWER_GROUP, "TowerGroupData.json", "m"},
        {DATA_KEY_ITEM, "ItemData.json", "m"},
        {DATA_KEY_SOUND, "SoundData.json", "mm"},
        {DATA_KEY_SOUND_SRC, "SoundSrcData.json", "m"},
        {DATA_KEY_DIAMOND_SHOP, "ui_DiamondShop.json", "m"},
        {DATA_KEY_MAIN_MENU, "ui_MainMenu.json", "m"},
        {DATA_KEY_TOWER_BASE, "ui_TowerBase.json", "m"},
        {DATA_KEY_ANIM, "AnimData.json", "m"},
        {DATA_KEY_GUIDE, "GuideData.json", "m"},
        {DATA_KEY_DROP_VELKIN, "TowerDropData.json", "m"},
        {DATA_KEY_STORE, "Store.json", "m"},
    };
    for (const Plain& p : plain) {
        Value t = parseTable(p.file, p.layout);
        // A file that gives no table is skipped here, so its key is not touched.
        if (t.isTable()) gfInitOneDataTable(p.key, t);
    }
    // Not checked first, unlike the loop above: a result that is no table reaches
    // gfInitOneDataTable, which logs it.
    gfInitOneDataTable(DATA_KEY_STORY, parseTable("StoryData.json", "ma"));
    linkNextMissions();
    loadDropLists();
    // The progress starts at zero, and a second load puts it back to zero.
    gfInitOneDataTable(DATA_KEY_BASE_INFO, Value(Table::record({{"bagMax", Value(0)},
                                                                {"diamond", Value(0)},
                                                                {"gold", Value(0)},
                                                                {"powerCur", Value(0)},
                                                                {"powerMax", Value(0)},
                                                                {"powerNextTime", Value(0)}})));
    loadConstants();
    loadModelActive();
    loadGuideScripts();
    loadStaticAwards();
    loadShopGroups();
    freezeDataTables();
    // The shop group whose type is the sign type, or nil if there is none. It is read after
    // loadShopGroups has built the groups.
    globals().signList = rowOf(DATA_KEY_SHOP, Value(constant("buy_TYPE_SIGN", buy_TYPE_SIGN)));
    globals().buyGoldInfo = quickBuyInfo(constant("ID_STORE_QUICK_GOLD", ID_STORE_QUICK_GOLD),
                                         constant("buy_TYPE_DIAMOND", buy_TYPE_DIAMOND),
                                         constant("buy_TYPE_GOLD", buy_TYPE_GOLD));
    globals().buyDiamondInfo =
        quickBuyInfo(constant("ID_STORE_QUICK_DIAMOND", ID_STORE_QUICK_DIAMOND),
                     constant("buy_TYPE_RMB", buy_TYPE_RMB), constant("buy_TYPE_DIAMOND", buy_TYPE_DIAMOND));
}

// The logging lookup. A nil id asks for the whole table, a nil key returns nil at once without a
// log, and an unknown key logs two errors: one for the key and one for the id.
Value gfGetData(const Value& key, const Value& id)
{
    if (key.isNil()) return {};
    Value result;
    const Value& data = key.isValidKey() ? registry().get(key) : Value::nil();
    if (!data.isTable())
        Log::e("gfGetData, can't find the data in key:", key);
    else if (id.isNil())
        result = data;
    else if (id.isValidKey())
        result = data.asTable()->get(id);
    // Reached by a missing table, an unusable id and an absent row alike, so the log line names
    // both id and key.
    if (result.isNil()) {
        Log::c(Value(STARS));
        Log::e("can't find id:" + (id.isNil() ? std::string("nil") : norva::toText(id)) + " in " +
               norva::toText(key) + ".json file.");
        Log::c(Value(STARS));
    }
    return result;
}

// Nil for an unknown key, with no log, so it suits a check of whether a table was loaded.
Value gfGetRegistryTable(const char* key)
{
    const Value& t = registry().get(key);
    return t.isTable() ? t : Value();
}

Value gfGetMission(const Value& id)
{
    return gfGetData(DATA_KEY_MISSION, id);
}

Value gfGetTower(const Value& id)
{
    return gfGetData(DATA_KEY_TOWER, id);
}

Value gfGetPlayerSrc(const Value& id)
{
    return gfGetData(DATA_KEY_PLAYER_SRC, id);
}

Value gfGetView(const Value& id)
{
    return gfGetData(DATA_KEY_VIEW, id);
}

Value gfGetAnim(const Value& id)
{
    return gfGetData(DATA_KEY_ANIM, id);
}

Value gfGetStaticAward(const Value& id)
{
    return gfGetData(DATA_KEY_STATIC_AWARD, id);
}

Value gfGetMissionList(const Value& chapterId)
{
    return gfGetData(DATA_KEY_GAMELEVEL, chapterId);
}

Value gfGetMissionAll()
{
    return gfGetData(DATA_KEY_MISSION);
}

Value gfGetLevelList()
{
    return registry().get(DATA_KEY_GAMELEVEL);
}

Value gfGetStore()
{
    return registry().get(DATA_KEY_STORE);
}

Value gfGetDiamondShop()
{
    return registry().get(DATA_KEY_DIAMOND_SHOP);
}

Value gfGetMainMenu()
{
    return registry().get(DATA_KEY_MAIN_MENU);
}

Value gfGetTowerBase()
{
    return registry().get(DATA_KEY_TOWER_BASE);
}

// Picks the language column of the text row; nil when either the row or the column is missing, so
// the caller chooses the fallback.
Value gfGetServerText(const Value& id, const std::string& language)
{
    Value row = rowOf(DATA_KEY_SERVER_TEXT, id);
    return row.isTable() ? row.asTable()->get(language) : Value();
}

Value gfGetStory(const Value& id)
{
    return rowOf(DATA_KEY_STORY, id);
}

Value gfGetSkillData(const Value& id)
{
    return rowOf(DATA_KEY_SKILL, id);
}

Value gfGetEnemyGroupData(const Value& id)
{
    return rowOf(DATA_KEY_ENEMY_GROUP, id);
}

Value gfGetEnemyData(const Value& id)
{
    return rowOf(DATA_KEY_ENEMY, id);
}

Value gfGetDropData(const Value& id)
{
    return rowOf(DATA_KEY_DROP_LIST, id);
}

Value gfGetDropData4Server(const Value& id)
{
    return rowOf(DATA_KEY_DROP_LIST4Server, id);
}

Value gfGetDropVelkinData(const Value& id)
{
    return rowOf(DATA_KEY_DROP_VELKIN, id);
}

Value gfGetStoreData(const Value& id)
{
    return rowOf(DATA_KEY_STORE, id);
}

Value gfGetShopData(const Value& type)
{
    return rowOf(DATA_KEY_SHOP, type);
}

namespace {
// A linear walk over the towers, so keep it out of code that runs each frame. The first match in
// the table's own order wins; the walk goes on to the end but found is not overwritten.
Value firstTower(const std::function<bool(const Table&)>& match)
{
    TablePtr towers = tableOf(DATA_KEY_TOWER);
    if (!towers) return {};
    Value found;
    towers->forEach([&](const Value&, const Value& row) {
        if (found.isNil() && row.isTable() && match(*row.asTable())) found = row;
    });
    return found;
}
} // namespace

// Ignores the star: when a group has several towers, the one met first is returned. Use
// gfGetTowerByGroupAndStar for a certain one.
Value gfGetTowerByGroup(const Value& group)
{
    return firstTower([&](const Table& row) { return row.get("group") == group; });
}

Value gfGetTowerByGroupAndStar(const Value& group, const Value& star)
{
    return firstTower([&](const Table& row) { return row.get("group") == group && row.get("star") == star; });
}

// Only logs; the callers return null themselves.
void gfNotFindJsonData(const std::string& tag)
{
    Log::c(Value(tag + "文件出现异常情况！！！"));
    Log::c(Value(SS));
}

// Null when the pool gives no driver.
std::shared_ptr<AniDriver> gfGetAniDriverByAnimID(const Value& animId)
{
    auto driver = norva::PoolManager::get().getExAs<AniDriver>("cAniDriver", animId);
    if (driver && driver->player()) {
        // A pooled driver can still carry the look of its last use, so visibility, scale and
        // colour are set back here. Other state, such as position, is left to the caller.
        if (const auto& inner = driver->player()->player())
            inner->setVisible(true);
        driver->player()->setScl(1, 1);
        driver->player()->setColor(1, 1, 1, 1);
    }
    return driver;
}

// A view id holds several rows, told apart by viewName. A missing view or name is logged and gives
// null.
std::shared_ptr<AniDriver> gfGetAniDriverByViewID(const Value& viewId, const Value& viewName)
{
    static const std::string TAG = "_GVar:gfGetAniDriverByViewID";
    // Fetches the whole table and looks the id up itself, so gfGetData logs only when the table is
    // missing, not the row.
    const Value views = viewId.isNil() ? Value() : gfGetData(Value(DATA_KEY_VIEW));
    const Value rows = views.isTable() ? views.get(viewId) : Value();
    if (!rows.isTable()) {
        gfNotFindJsonData(TAG);
        return nullptr;
    }
    const Value row = viewName.isNil() ? Value() : rows.get(viewName);
    if (!row.isTable()) {
        norva::Logger::error("gfGetAniDriverByViewID, no view named", viewName, "in view", viewId);
        gfNotFindJsonData(TAG);
        return nullptr;
    }
    const Value animId = row.get("viewAnimID");
    // Nil, 0 and empty text mean the view has no animation. That is a normal case, so it returns
    // null without a log, and callers must expect null even for a valid view.
    if (animId.isNil() || animId == Value(0) || animId == Value(""))
        return nullptr;
    return gfGetAniDriverByAnimID(animId);
}

// Goes from the tower row to its viewID and on to the view lookup. A row without a viewID passes
// nil on, which is then logged under the view function's tag.
std::shared_ptr<AniDriver> gfGetAniDriverByTowerID(const Value& heroId, const Value& viewName)
{
    static const std::string TAG = "_GVar:gfGetAniDriverByTowerID";
    const Value towers = heroId.isNil() ? Value() : gfGetData(Value(DATA_KEY_TOWER));
    const Value row = towers.isTable() ? towers.get(heroId) : Value();
    if (!row.isTable()) {
        gfNotFindJsonData(TAG);
        return nullptr;
    }
    return gfGetAniDriverByViewID(row.get("viewID"), viewName);
}

} // namespace velkin
