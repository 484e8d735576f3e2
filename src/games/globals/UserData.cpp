/*
 * Keeps the player's state: base info and the chapter map in the registry, mission and level
 * records in a private store, and the local user records loaded from storage. Server data enters
 * through the set and update functions; when missions or levels change, gfUpdateMapInfo derives
 * each chapter's unlock and tax state again and posts a message. Getters such as gfGetMissionData
 * and gfGetDataSetting return the live table, so a caller's edits change the state in memory. User
 * records are loaded by gfInitUserDataTable and are written back only by the save functions.
 */
#include "games/globals/UserData.h"

#include "games/data/UnlockLevelConfig.h"
#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "util/RecordStore.h"

#include <ctime>

namespace velkin {

namespace Log = norva::Log;
using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

constexpr long long FIRST_MISSION_ID = 70001;
constexpr long long FIRST_CHAPTER_ID = 8000001;
// Chapter ids are consecutive, so with 7 chapters the last one gfGetLevelConfig asks for is
// 8000007.
constexpr int CHAPTER_COUNT = 7;
// The credential store keeps the login password under the record's key.
constexpr const char* PASSWORD_KEY = DATA_LOGIN;

// Server records keyed by their Id: missions holds the mission records, and taxTimes holds the
// level records whose TaxTime gfUpdateMapInfo reads.
struct Progress {
    TablePtr missions = Table::make();
    TablePtr taxTimes = Table::make();
};

Progress& progress()
{
    static Progress p;
    return p;
}

// A null table means the record has not been loaded or asked for yet. The server text has no such
// state: it is empty both before loading and when no address is stored.
struct Records {
    TablePtr login;
    TablePtr setting;
    TablePtr battleTower;
    std::string server;
    TablePtr guide;
    TablePtr custom;
};

Records& records()
{
    static Records r;
    return r;
}

// Fills an empty slot with the default record, so a getter works before gfInitUserDataTable has
// run. The slot is taken by reference: later calls return the same table and keep edits made to
// it. The key must be one whose default is a table.
TablePtr ensureRecord(TablePtr& slot, const char* key)
{
    if (!slot)
        slot = defaultUserRecord(key).asTable();
    return slot;
}

// Registers a zeroed table when the registry has none, so setters can write before the first
// server reply. The default has no skillPoints, which is why the skill point readers test for a
// missing table.
TablePtr baseInfo()
{
    Value v = gfGetRegistryTable(DATA_KEY_BASE_INFO);
    if (v.isTable())
        return v.asTable();
    auto t = Table::record({{"bagMax", Value(0)},
                            {"diamond", Value(0)},
                            {"gold", Value(0)},
                            {"powerCur", Value(0)},
                            {"powerMax", Value(0)},
                            {"powerNextTime", Value(0)}});
    gfInitOneDataTable(DATA_KEY_BASE_INFO, Value(t));
    return t;
}

TablePtr mapInfo()
{
    Value v = gfGetRegistryTable(DATA_KEY_MAP_INFO);
    if (v.isTable())
        return v.asTable();
    auto t = Table::make();
    gfInitOneDataTable(DATA_KEY_MAP_INFO, Value(t));
    return t;
}

// A skill point map with number keys; text keys that read as numbers become numbers.
TablePtr numberKeyed(const TablePtr& points)
{
    auto out = Table::make();
    points->forEach([&](const Value& k, const Value& v) {
        if (k.isNumber()) {
            out->set(k, v);
            return;
        }
        // Without this step a lookup by the number 12 would miss an entry stored under the text
        // "12". If the map holds both forms, the one visited later wins.
        std::optional<double> n = k.isString() ? norva::parseNumber(k.asString()) : std::nullopt;
        if (!n) {
            Log::w("gfSetBaseInfo: skillPoints key is not a number, skipped:", norva::toText(k));
            return;
        }
        out->set(Value(*n), v);
    });
    return out;
}

bool sameLocalDate(std::time_t a, std::time_t b)
{
    std::tm ta{}, tb{};
    // localtime_r returns null for a time it cannot convert. The dates then count as different,
    // which gfUpdateMapInfo treats as tax being due.
    if (!localtime_r(&a, &ta) || !localtime_r(&b, &tb))
        return false;
    return ta.tm_year % 100 == tb.tm_year % 100 && ta.tm_mon == tb.tm_mon && ta.tm_mday == tb.tm_mday;
}

// The kinds that loadTableRecord tells apart when it checks a stored field against its default.
// Types not listed share Other and so count as the same kind.
enum class Kind { Nil, Bool, Number, String, Table, Other };
Kind kindOf(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Nil: return Kind::Nil;
    case Value::Type::Bool: return Kind::Bool;
    case Value::Type::Number: return Kind::Number;
    case Value::Type::String: return Kind::String;
    case Value::Type::Table: return Kind::Table;
    default: return Kind::Other;
    }
}

// A copy of the stored record, with the default's fields where the record lacks them or holds
// another kind of value; the default itself when the store has none or no table.
TablePtr loadTableRecord(const char* key)
{
    // The key must name a record whose default is a table. DATA_CONNECT_SERVER defaults to a text,
    // so it is loaded separately.
    TablePtr defaults = defaultUserRecord(key).asTable();
    Value stored = gfLoadData(Value(key));
    if (stored.isNil())
        return defaults;
    if (!stored.isTable()) {
        Log::w("user record", key, "is not a table; its default is used");
        return defaults;
    }
    TablePtr record = stored.asTable()->deepCopy();
    // Only top-level fields are checked; the contents of a nested table such as timeRewardBuy are
    // taken as they are. A stored "music" of 1 is a number where the default is a bool, so it
    // becomes true. Stored fields that the default does not know are kept.
    defaults->forEachKeyed([&](const Value& field, const Value& def) {
        const Value& have = record->get(field);
        if (have.isNil()) {
            record->set(field, def);
        } else if (kindOf(have) != kindOf(def)) {
            Log::w("user record", key, "field", norva::toText(field), "has the wrong kind; its default is used");
            record->set(field, def);
        }
    });
    return record;
}

} // namespace

// ---- Base info ----

TablePtr gfGetBaseInfo()
{
    return baseInfo();
}

// Merges the reply field by field, so fields it lacks keep their stored values. skillPoints is
// replaced as a whole, after its keys have been turned into numbers.
void gfSetBaseInfo(const Value& reply)
{
    const TablePtr& r = reply.asTable();
    if (!r) {
        Log::w("gfSetBaseInfo: the reply is not a table");
        return;
    }
    TablePtr info = baseInfo();
    r->forEach([&](const Value& field, const Value& v) {
        if (field == Value("skillPoints")) {
            if (const TablePtr& points = v.asTable())
                info->set(field, Value(numberKeyed(points)));
            else
                Log::w("gfSetBaseInfo: skillPoints is not a map, kept the stored one");
            return;
        }
        info->set(field, v);
    });
}

// Merges like gfSetBaseInfo but converts no keys, so a skillPoints map in this reply would be
// stored with its keys as they came.
void gfSetPowerRestore(const Value& reply)
{
    const TablePtr& r = reply.asTable();
    if (!r) {
        Log::w("gfSetPowerRestore: the reply is not a table");
        return;
    }
    TablePtr info = baseInfo();
    r->forEach([&](const Value& field, const Value& v) { info->set(field, v); });
}

// Stores the value as given. Its keys must already be numbers for lookups by a numeric id to find
// them.
void gfSetSkillPoints(const Value& points)
{
    baseInfo()->set("skillPoints", points);
}

// Builds a new table, so writing to the result does not change the stored points. A kind with no
// constant or no count is left out, whereas gfGetSkillPoint answers 0 for a missing count.
TablePtr gfGetSkillPoints()
{
    auto out = Table::make();
    TablePtr points = baseInfo()->table("skillPoints");
    if (!points)
        return out;
    for (const char* kind : {"drop_ITEM_SK_ELE", "drop_ITEM_SK_FIRE", "drop_ITEM_SK_ICE", "drop_ITEM_SK_TRANCE"}) {
        Value id = constValue(kind);
        if (!id.isValidKey())
            continue;
        const Value& count = points->get(id);
        if (!count.isNil())
            out->set(id, count);
    }
    return out;
}

double gfGetSkillPoint(const Value& kind)
{
    if (!kind.isValidKey())
        return 0;
    TablePtr points = baseInfo()->table("skillPoints");
    if (!points)
        return 0;
    return points->get(kind).asNumber(0);
}

// ---- Missions and chapters ----

void gfInitLevelData()
{
    // Both progress tables are replaced, not emptied, so a table fetched earlier through
    // gfGetMissionData no longer receives updates. Each configured chapter then starts locked and
    // without tax.
    progress() = Progress{};
    auto info = Table::make();
    if (const TablePtr chapters = gfGetLevelList().asTable())
        chapters->forEach([&](const Value& id, const Value&) {
            info->set(id, Value(Table::record({{"tax", Value(false)}, {"taxNum", Value(0)}, {"unlock", Value(false)}})));
        });
    gfInitOneDataTable(DATA_KEY_MAP_INFO, Value(info));
}

TablePtr gfGetMissionData()
{
    return progress().missions;
}

TablePtr gfGetGameLevelData()
{
    return progress().taxTimes;
}

// Adds or replaces records by Id and removes none, so a partial list leaves the other records
// alone. A nil list is skipped silently, and a record without a usable Id is skipped with a
// warning.
void gfSetMissionData(const Value& missions, const Value& levels)
{
    auto store = [](const Value& list, const TablePtr& into, const char* what) {
        if (list.isNil())
            return;
        const TablePtr& t = list.asTable();
        if (!t) {
            Log::w("gfSetMissionData:", what, "is not a list");
            return;
        }
        for (const Value& rec : t->listPart()) {
            const Value id = rec.isTable() ? rec.asTable()->get("Id") : Value();
            if (!id.isValidKey()) {
                Log::w("gfSetMissionData: a", what, "record without Id is skipped");
                continue;
            }
            into->set(id, rec);
        }
    };
    // Both lists are stored before the single map update, because a chapter's tax state depends on
    // its missions and on its level record.
    store(missions, progress().missions, "mission");
    store(levels, progress().taxTimes, "level");
    gfUpdateMapInfo();
}

void gfUpdateGameLevelData(const Value& data)
{
    const TablePtr& d = data.asTable();
    if (!d)
        return;
    const Value& level = d->get("Level");
    const Value id = level.isTable() ? level.asTable()->get("Id") : Value();
    if (!id.isValidKey()) {
        Log::w("gfUpdateGameLevelData: the level entry has no Id");
        return;
    }
    // Replaces the whole level record of that chapter. If the new TaxTime falls on today, the map
    // update below turns the chapter's tax flag off.
    progress().taxTimes->set(id, level);
    gfUpdateMapInfo();
}

TablePtr gfGetMapInfo()
{
    return mapInfo();
}

// Replaces the whole map and ignores null. Nothing is recalculated or posted here; that waits for
// the next gfUpdateMapInfo.
void gfSetMapInfo(const TablePtr& info)
{
    if (info)
        gfInitOneDataTable(DATA_KEY_MAP_INFO, Value(info));
}

// Derives taxNum and tax from the progress tables on every run. unlock is only ever raised here,
// so an unlocked chapter stays unlocked until its entry or the map is replaced.
void gfUpdateMapInfo()
{
    TablePtr info = mapInfo();
    // Read once, so that all chapters are judged against the same moment.
    const std::time_t now = static_cast<std::time_t>(plat::calendarTime());
    if (const TablePtr chapters = gfGetLevelList().asTable())
        chapters->forEach([&](const Value& id, const Value& row) {
            TablePtr entry = info->get(id).asTable();
            if (!entry) {
                entry = Table::record({{"tax", Value(false)}, {"taxNum", Value(0)}, {"unlock", Value(false)}});
                info->set(id, Value(entry));
            }
            double taxNum = 0;
            const TablePtr group = row.isTable() ? row.asTable()->table("missionGroup") : nullptr;
            if (group)
                for (const Value& missionId : group->listPart()) {
                    if (!missionId.isValidKey())
                        continue;
                    const TablePtr rec = progress().missions->get(missionId).asTable();
                    if (!rec)
                        continue;
                    // One recorded mission is enough to unlock the chapter. The Tax of each
                    // recorded mission is added up: two missions with 10 and 15 give a taxNum of
                    // 25.
                    entry->set("unlock", Value(true));
                    taxNum += rec->number("Tax", 0);
                }
            entry->set("taxNum", Value(taxNum));
            bool tax = false;
            if (entry->boolean("unlock") && taxNum > 0) {
                const TablePtr level = progress().taxTimes->get(id).asTable();
                const Value taxTime = level ? level->get("TaxTime") : Value();
                // A missing TaxTime counts as due. Otherwise the local calendar day decides, not a
                // span of 24 hours: with a TaxTime of 23:50 yesterday, tax is due again at 00:10
                // today.
                tax = !taxTime.isNumber() || !sameLocalDate(now, static_cast<std::time_t>(taxTime.asNumber()));
            }
            entry->set("tax", Value(tax));
        });
    // Posted after the loop, so that listeners find every entry complete. It is sent even when
    // nothing has changed.
    norva::MsgManager::get().postMsg(MSG_UPDATE_LEVEL_BUTTON);
}

TablePtr gfGetLevelConfig()
{
    auto out = Table::make();
    const Value missionRows = gfGetRegistryTable(DATA_KEY_MISSION);
    for (int c = 0; c < CHAPTER_COUNT; ++c) {
        Value chapter = gfGetMissionList(Value(FIRST_CHAPTER_ID + c));
        // A chapter missing from the configuration ends the list, while a chapter that merely
        // lacks a missionGroup is passed over.
        if (!chapter.isTable())
            break;
        const TablePtr group = chapter.asTable()->table("missionGroup");
        if (!group)
            continue;
        // Numbering restarts in each chapter, so the names "1", "2" and so on repeat across the
        // flat list; only id tells such missions apart.
        int position = 0;
        for (const Value& id : group->listPart()) {
            ++position;
            const TablePtr rec = id.isValidKey() ? progress().missions->get(id).asTable() : nullptr;
            const Value row = missionRows.isTable() && id.isValidKey() ? missionRows.asTable()->get(id) : Value();
            const Value boss = row.isTable() ? row.asTable()->get("boss") : Value();
            // Each listed mission gets an entry, even without a server record or a configuration
            // row; it is then locked, with star 0 and boss 0.
            out->push(Value(Table::record({{"id", id},
                                           {"name", Value(std::to_string(position))},
                                           {"unlock", Value(rec != nullptr)},
                                           {"star", Value(rec ? rec->number("Star", 0) : 0.0)},
                                           {"boss", boss.isNil() ? Value(0) : boss}})));
        }
    }
    return out;
}

LevelUnlock gfBigLevelUnlockEnabled(long long missionId)
{
    // Ids below the first mission would name chapter 0 or less, outside the configuration.
    if (missionId < FIRST_MISSION_ID || missionId > constInt("MISSION_ID_MAX", MISSION_ID_MAX))
        return {};
    // Ten mission ids make up a chapter: 70001 to 70010 give index 0, and 70011 gives index 1.
    const auto chapter = static_cast<std::size_t>((missionId - FIRST_MISSION_ID) / 10);
    const UnlockLevelConfigData& cfg = UnlockLevelConfig();
    // Only unlockStar is checked for length. price is read at the same index below, so it must
    // have at least as many entries.
    if (chapter >= cfg.unlockStar.size())
        return {};
    const int need = cfg.unlockStar[chapter];
    // Stars are summed over all recorded missions, not just those of the chapter asked about.
    double total = 0;
    progress().missions->forEach([&](const Value&, const Value& rec) {
        if (const TablePtr& r = rec.asTable())
            total += r->number("Star", 0);
    });
    // Reaching the requirement exactly is enough. With 30 needed and 22 held, the result below is
    // locked, with 30 required, 8 still missing and the chapter's price.
    if (need <= total)
        return {true, 0, 0, 0};
    return {false, need, need - static_cast<int>(total), cfg.price[chapter]};
}

// ---- The current battle run ----

CurGameData& gCurGameData()
{
    static CurGameData d;
    return d;
}

// ---- User records ----

Value defaultUserRecord(const char* key)
{
    // Held as a std::string so that the comparisons look at the text and not at pointer addresses.
    // The field kinds below are also what loadTableRecord enforces: changing a field's type here
    // discards values stored with the old type. Each call builds new tables, so editing a result
    // does not alter later defaults. An unknown key gives nil.
    const std::string k = key;
    if (k == DATA_LOGIN)
        return Value(Table::record({{"name", Value("")}, {"password", Value("")}}));
    if (k == DATA_SETTING)
        return Value(Table::record({{"movie", Value(false)}, {"music", Value(true)}, {"sound", Value(true)}}));
    if (k == DATA_BATTLE_TOWER || k == DATA_GUIDE_LOGS)
        return Value(Table::make());
    if (k == DATA_CONNECT_SERVER)
        return Value("");
    if (k == DATA_CUSTOM)
        return Value(Table::record({{"firstRewardState", Value(0)},
                                    {"maxLevel", Value(0)},
                                    {"setCharInfo", Value(false)},
                                    {"timeRewardDate", Value(0)},
                                    {"timeRewardRefresh", Value(false)},
                                    {"timeRewardTime", Value(0)},
                                    {"timeRewardCount", Value(Table::make())},
                                    {"timeRewardText", Value(Table::make())},
                                    {"timeRewardBuy", Value(Table::list({Value(false), Value(false), Value(false)}))}}));
    return {};
}

void gfInitUserDataTable()
{
    Records& r = records();
    r.login = loadTableRecord(DATA_LOGIN);
    // The record file holds the name only; a password an older file still holds is taken into
    // the credential store for this run and leaves the file with the next login save.
    std::string filePassword = r.login->string("password");
    // When both places hold a password, the credential store wins. The file's password is used
    // only if the store has none, and it still serves this run if the store refuses it.
    std::optional<std::string> password = plat::CredentialStore::current().get(PASSWORD_KEY);
    if (!filePassword.empty()) {
        Log::w("user record login holds a password; it moves to the credential store");
        if (!password) {
            if (!plat::CredentialStore::current().set(PASSWORD_KEY, filePassword))
                Log::e("the credential store refused the login password");
            password = filePassword;
        }
    }
    // Overwrites whatever the file held, so readers find the password in one field wherever it
    // came from, or an empty text when there is none.
    r.login->set("password", Value(password.value_or("")));

    r.setting = loadTableRecord(DATA_SETTING);
    r.battleTower = loadTableRecord(DATA_BATTLE_TOWER);
    Value server = gfLoadData(Value(DATA_CONNECT_SERVER));
    if (!server.isNil() && !server.isString())
        Log::w("user record server is not a text; its default is used");
    r.server = server.isString() ? server.asString() : std::string();
    r.guide = loadTableRecord(DATA_GUIDE_LOGS);
    r.custom = loadTableRecord(DATA_CUSTOM);
}

TablePtr gfGetDataLogin()
{
    return ensureRecord(records().login, DATA_LOGIN);
}

TablePtr gfGetDataSetting()
{
    return ensureRecord(records().setting, DATA_SETTING);
}

TablePtr gfGetDataBattleTower()
{
    return ensureRecord(records().battleTower, DATA_BATTLE_TOWER);
}

std::string gfGetDataConnectServer()
{
    return records().server;
}

TablePtr gfGetDataGuideLogs()
{
    return ensureRecord(records().guide, DATA_GUIDE_LOGS);
}

TablePtr gfGetDataCustom()
{
    return ensureRecord(records().custom, DATA_CUSTOM);
}

void gfSaveDataLogin()
{
    TablePtr login = gfGetDataLogin();
    const std::string password = login->string("password");
    plat::CredentialStore& secrets = plat::CredentialStore::current();
    // Saving with an empty password deletes the stored one, so clearing the field and saving
    // forgets it.
    if (password.empty())
        secrets.remove(PASSWORD_KEY);
    else if (!secrets.set(PASSWORD_KEY, password))
        Log::e("the credential store refused the login password; it is kept for this run only");
    // Everything but the password goes to the record file.
    TablePtr onFile = login->deepCopy();
    // Removed from the copy only; doing this on the live record would lose the password for the
    // rest of the run. On the next load the field is filled again from the credential store.
    onFile->set("password", Value());
    gfSaveData(Value(onFile), Value(DATA_LOGIN));
}

// Run gfInitUserDataTable before saving: with no record loaded, the getter supplies the default
// and that is what gets written. The same holds for the battle tower and custom records.
void gfSaveDataSetting()
{
    gfSaveData(Value(gfGetDataSetting()), Value(DATA_SETTING));
}

void gfSaveDataBattleTower()
{
    gfSaveData(Value(gfGetDataBattleTower()), Value(DATA_BATTLE_TOWER));
}

void gfSaveDataCustom()
{
    gfSaveData(Value(gfGetDataCustom()), Value(DATA_CUSTOM));
}

void gfSaveDataConnectServer(const std::string& address)
{
    // Only the file changes: this run keeps the address it loaded, the next start reads this one.
    gfSaveData(Value(address), Value(DATA_CONNECT_SERVER));
}

void gfSaveDataGuideLogs(const Value& data)
{
    // The given table itself becomes the live record, not a copy, so later edits by the caller
    // show in gfGetDataGuideLogs. Anything but a table clears the log, both in memory and in
    // storage.
    TablePtr log = data.isTable() ? data.asTable() : Table::make();
    records().guide = log;
    gfSaveData(Value(log), Value(DATA_GUIDE_LOGS));
}

// Clears memory only. Saved records, the credential store and the registry's base info and chapter
// map are untouched. Until gfInitUserDataTable runs again, the getters return defaults and the
// server address is empty.
void resetUserData()
{
    progress() = Progress{};
    records() = Records{};
    gCurGameData() = CurGameData{};
}

} // namespace velkin
