/*
 * Checks the game's configuration tables against one another and against ids, counts and prices
 * that the code expects, and returns each mismatch as a line of text. One Lint object runs its
 * checks in turn. Each check walks a table row by row, follows the ids in the columns to the
 * tables they point at, and files what does not hold through one shared list of problems. The
 * checks read their data through the game's own getters, the named constants and, for client texts
 * and maps, files on disk. A check goes on after a problem, so one run gathers as many as it can.
 */
#include "support/DataSetLint.h"

#include "games/data/RewardConfig.h"
#include "games/data/UnlockLevelConfig.h"
#include "games/globals/_GVar.h"
#include "games/system/battle/World.h"
#include "games/system/guide/GuideScriptData.h"
#include "norva/core/Table.h"
#include "norva/globals/NamedValues.h"
#include "platform/FileSystem.h"
#include "util/JsonParser.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace testing_support {

namespace {

using norva::Table;
using norva::TablePtr;
using norva::Value;
using velkin::gfGetData;

// The store row of the endless mode's beans, as the battle buys it.
constexpr double BEAN_OFFER = velkin::World::ID_STORE_BIANBIAN;

// Holds the list of problems and the small lookups that the checks share. The checks keep no other
// state between them, so a new one needs only a method, a declaration here and a call in run().
class Lint {
public:
    std::vector<std::string> run();

private:
    // Builds one line such as "Store row 5 column Price: why". With an empty column the " column
    // ..." part is dropped, which suits problems that concern the whole row. It only records, so
    // the caller decides whether to go on with the row.
    void problem(const std::string& table, const Value& row, const std::string& column, const std::string& why)
    {
        m_problems.push_back(table + " row " + norva::toText(row) + (column.empty() ? "" : " column " + column) +
                             ": " + why);
    }
    // Gives null when the getter yields anything but a table, so callers must test the result
    // before they use it.
    TablePtr table(const char* key)
    {
        Value t = gfGetData(Value(key));
        return t.isTable() ? t.asTable() : nullptr;
    }
    // A row counts as present only when its value is itself a table. A table that did not load
    // makes every id look absent, so references into it are all reported too.
    bool has(const char* key, const Value& id)
    {
        auto t = table(key);
        return t && t->get(id).isTable();
    }
    // A constant that is undefined or no number reads as -1. Undefined names are reported by
    // constants(), and the other checks simply compare with -1 and carry on.
    double constant(const char* name)
    {
        return norva::NamedValues::get(name).asNumber(-1);
    }
    // Visits each row that is itself a table. A table that did not load is filed as a problem of
    // its own, because otherwise a check over it would visit nothing and appear to pass. Values
    // that are no tables are passed over without a report.
    void rows(const char* key, const std::function<void(const Value& id, const Table& row)>& visit)
    {
        auto t = table(key);
        if (!t) {
            m_problems.push_back(std::string(key) + ": the table did not load");
            return;
        }
        t->forEach([&](const Value& id, const Value& row) {
            if (row.isTable())
                visit(id, *row.asTable());
        });
    }
    // The entries of a list cell, as numbers (non-numbers as nil).
    std::vector<Value> list(const Table& row, const char* column)
    {
        // Entries come out in table order but counted from 0, so column entry 1 is out[0]. A
        // nested table, such as one build location, is handed on as a table. A column that is no
        // table gives an empty vector, so callers cannot tell an absent column from an empty list.
        std::vector<Value> out;
        auto t = row.get(column).asTable();
        if (t)
            for (std::size_t i = 1; i <= t->length(); ++i)
                out.push_back(t->at(i));
        return out;
    }
    // Files a problem unless target is a row of targetKey. By default the number 0 means "refers
    // to nothing" and passes; callers give false for zeroIsNone where the column must name a row.
    // Only the number 0 is let through this way, so a nil still goes on to the lookup.
    void ref(const char* table, const Value& id, const char* column, const Value& target, const char* targetKey,
             bool zeroIsNone = true)
    {
        if (zeroIsNone && target.isNumber() && target.asNumber() == 0)
            return;
        if (!has(targetKey, target))
            problem(table, id, column, norva::toText(target) + " is no " + targetKey + " row");
    }
    // The order of the tests matters: the text is taken only after the value is known to be a
    // string, and the disk is asked only about a path that is not empty.
    void file(const char* table, const Value& id, const char* column, const Value& path)
    {
        if (!path.isString() || path.asString().empty() || !plat::fs::exists(path.asString()))
            problem(table, id, column, "no file " + norva::toText(path));
    }

    void fixedIds();
    void constants();
    void texts();
    void missions();
    void waves();
    void heroes();
    void views();
    void sounds();
    void stories();
    void economy();
    void guide();
    void drops();
    // Calls visit for each box of a drop row and of the drop rows nested in it. Callers leave
    // depth at 0; only the recursion passes it on.
    void boxes(const Value& dropId, const std::function<void(const Value& box)>& visit, int depth = 0);

    // Grows in the order in which the checks find things, and is never cleared.
    std::vector<std::string> m_problems;
};

// Checks the rows that code refers to by number. No column of another table need point at them, so
// a reference check alone could miss that one is gone.
void Lint::fixedIds()
{
    const std::pair<const char*, std::vector<double>> fixed[] = {
        {velkin::DATA_KEY_TOWER, {1093001, 1114001, 1124001}},
        {velkin::DATA_KEY_BULLET, {3900001, 3900002, 3900003}},
        {velkin::DATA_KEY_ITEM, {10001, 10002, 10003, 10004, 10012}},
        {velkin::DATA_KEY_STORE, {1, 5, 6, 7, 8, 23, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
                                  1011, 1012, 1013, 1014, BEAN_OFFER}},
        {velkin::DATA_KEY_VIEW, {500002, 500007, 500008}},
        {velkin::DATA_KEY_SOUND_SRC, {1001, 1003, 1009, 1010, 2001, 2002, 2003}},
        {velkin::DATA_KEY_ANIM,
         {901246, 901253, 901254, 901257, 901258, 901263, 901266, 901269, 901272, 901274, 901275, 901053, 900711}},
        {velkin::DATA_KEY_GAMELEVEL, {8000001, 8000002, 8000003, 8000004, 8000005, 8000006, 8000007}},
        {velkin::DATA_KEY_MISSION, {70301}},
    };
    // The ids are doubles so that BEAN_OFFER can stand in the same list and so that they go into
    // Value as the numbers the tables are looked up with.
    for (const auto& [key, ids] : fixed)
        for (double id : ids)
            if (!has(key, Value(id)))
                problem(key, Value(id), "", "a row the game names is missing");
    // Covers 70 missions, which are the seven chapters of ten that missions() expects the chapter
    // rows to list.
    for (int id = 70001; id <= 70070; ++id)
        if (!has(velkin::DATA_KEY_MISSION, Value(id)))
            problem(velkin::DATA_KEY_MISSION, Value(id), "", "a level mission is missing");
    // An undefined constant arrives here as -1, so the report then names row -1 along with the
    // constant that led to it.
    for (const char* skill : {"drop_ITEM_SK_ELE", "drop_ITEM_SK_FIRE", "drop_ITEM_SK_ICE", "drop_ITEM_SK_TRANCE"})
        if (!has(velkin::DATA_KEY_ITEM, Value(constant(skill))))
            problem(velkin::DATA_KEY_ITEM, Value(constant(skill)), "", std::string("no item for ") + skill);
    // The user skills' store rows, by the hub's skill slots.
    const std::pair<double, const char*> skillRows[] = {
        {7, "drop_ITEM_SK_ELE"}, {5, "drop_ITEM_SK_FIRE"}, {6, "drop_ITEM_SK_ICE"}, {8, "drop_ITEM_SK_TRANCE"}};
    // Ties each store id to the skill it must sell, so swapping two rows is caught even though
    // both still exist. For example, store row 7 must have the value of drop_ITEM_SK_ELE as its
    // Type. An absent row is passed over here because ids 5 to 8 are already in the fixed store
    // list above.
    for (const auto& [storeId, kind] : skillRows) {
        Value row = velkin::gfGetStoreData(Value(storeId));
        if (row.isTable() && row.get("Type").asNumber() != constant(kind))
            problem("Store", Value(storeId), "Type", std::string("sells ") + kind);
    }
}

void Lint::constants()
{
    // The order matters at the front: the first eleven names are the drop_ITEM_* kinds, and the
    // loop below takes exactly those by index. Add a new kind among them and raise the loop's
    // bound; put other constants after them.
    static const char* const names[] = {
        "drop_ITEM_GOLD", "drop_ITEM_DIAMOND", "drop_ITEM_ENERGY", "drop_ITEM_BOX", "drop_ITEM_VELKIN",
        "drop_ITEM_POWER", "drop_ITEM_STATICAWARD", "drop_ITEM_SK_ELE", "drop_ITEM_SK_FIRE", "drop_ITEM_SK_ICE",
        "drop_ITEM_SK_TRANCE", "ITEM_TYPE_POWER", "GOLD_LIMIT", "DIAMOND_LIMIT", "SKILL_POINT_LIMIT", "POWER_MAX",
        "power_RESTORE_TIME", "power_RESTORE_VALUE", "DIAMOND_RELIVE", "CDKEY_RATE", "COMBO_LOTTERY",
        "LOTTERY_BY_DIAMOND", "LOTTERY_RECEIVE_DIAMOND", "lotteryPayGold", "lotteryPayDiamond", "lotteryPayComboGold",
        "lotteryPayComboDiamond", "lotteryDropIdGold", "lotteryDropIdDiamond", "bag_DEFAULT_COUNT", "bag_ADD_COUNT",
        "check_MATERIAL_COUNT", "check_PACKAGE_TIP", "auto_MATERIAL_STAR", "auto_MATERIAL_LEVEL", "velkinUpgradeGold",
        "skillUpgradeGold", "newbie_gold", "newbie_diamond", "newbie_power", "newbie_skill", "newbie_velkins"};
    for (const char* n : names)
        if (norva::NamedValues::get(n).isNil())
            problem("Consts", Value(n), "name", "the constant is not defined");
    // The kinds must differ because drops() and economy() pick a branch by comparing a type with
    // them. If two shared a value, a box of one kind would be checked by the rules of the other.
    // Undefined kinds all read as -1, so a second undefined one is reported here as well.
    std::set<double> kinds;
    for (int i = 0; i < 11; ++i)
        if (!kinds.insert(constant(names[i])).second)
            problem("Consts", Value(names[i]), "value", "two drop_ITEM_* share a value");
    auto newbies = norva::NamedValues::get("newbie_velkins").asTable();
    auto skills = norva::NamedValues::get("newbie_skill").asTable();
    // newbie_skill must be a table of exactly four entries; a constant that is no table fails in
    // the same way.
    if (!skills || skills->length() != 4)
        problem("Consts", Value("newbie_skill"), "value", "four counts expected");
    // Each starting hero must be a real hero row, and 0 is not accepted as "none". The bag must
    // hold them with ten places to spare: with 5 starting heroes, bag_DEFAULT_COUNT must be at
    // least 15.
    if (newbies) {
        for (std::size_t i = 1; i <= newbies->length(); ++i)
            ref("Consts", Value("newbie_velkins"), "value", newbies->at(i), velkin::DATA_KEY_TOWER, false);
        if (constant("bag_DEFAULT_COUNT") < double(newbies->length()) + 10)
            problem("Consts", Value("bag_DEFAULT_COUNT"), "value", "below the newbie heroes + 10");
    }
    // Either constant being off gives this one problem, filed under power_RESTORE_TIME.
    if (constant("power_RESTORE_TIME") != 600 || constant("power_RESTORE_VALUE") != 1)
        problem("Consts", Value("power_RESTORE_TIME"), "value", "600 s and 1 point are the restore rule");
    // The two lottery drop ids must exist before their contents mean anything. drops() later walks
    // the same rows, and boxes() says nothing about an id it cannot find, so an absent row is
    // reported only here.
    for (const char* drop : {"lotteryDropIdGold", "lotteryDropIdDiamond"})
        ref("Consts", Value(drop), "value", Value(constant(drop)), velkin::DATA_KEY_DROP_LIST4Server, false);
    // Only asks that both tables are there; what they contain is checked in guide().
    if (!gfGetData(Value(velkin::DATA_KEY_GUIDE)).isTable() || !gfGetData(Value(velkin::DATA_KEY_GUIDE_SCRIPT)).isTable())
        m_problems.push_back("GuideData / GuideScript: the tables did not load");
}

// Counts the values a text takes and refuses every format except %s, %d and %%. "50%% of %d" gives
// true with a count of 1, while "%2d" gives false because widths are not accepted. After a
// refusal, count holds what was found up to that point.
bool formatOk(const std::string& text, int& count)
{
    count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        // A lone % at the very end has no letter after it, so the text is refused before the next
        // character is read.
        if (i + 1 >= text.size())
            return false;
        // Moves past the character after the %, so that a pair is read as a unit. In "%%d" the
        // second % is used up here and the d is plain text, which gives a count of 0.
        const char c = text[++i];
        if (c == 's' || c == 'd')
            ++count;
        else if (c != '%')
            return false;
    }
    return true;
}

// Compares how many values each text takes with how many its caller passes. A translation that
// gains or loses a %s would otherwise show only when that text is formatted in the game.
void Lint::texts()
{
    // Server texts and the values the server formats into them.
    const std::map<int, int> server = {{100, 0}, {101, 1}, {102, 0}, {103, 0}, {104, 0}, {105, 1}, {106, 2},
                                       {107, 2}, {120, 1}, {121, 1}, {122, 0}, {123, 0}, {124, 0}, {143, 0},
                                       {150, 0}, {151, 0}, {152, 0}, {161, 0}, {162, 0}, {163, 0}, {164, 0},
                                       {165, 2}, {166, 2}, {167, 0}, {168, 0}, {169, 0}, {170, 1}, {171, 0}};
    // formatOk fills count before it is compared with arity, and the message prints it. For text
    // 106, "%s has %d" fits because two values are given, while "%s" alone is reported as taking
    // 1.
    for (const auto& [id, arity] : server) {
        Value text = velkin::gfGetServerText(Value(id), "cn");
        int count = 0;
        if (!text.isString() || text.asString().empty())
            problem("TextData", Value(id), "cn", "a server text is missing");
        else if (!formatOk(text.asString(), count) || count != arity)
            problem("TextData", Value(id), "cn", "formats " + std::to_string(count) + " values, the server gives " +
                                                     std::to_string(arity));
    }
    // Client texts (the texts manager's own table) and the values the windows format into them.
    std::map<int, int> client;
    // Builds one map from id to number of values. An id put into two of these lists would keep the
    // value of the later one, so each id belongs in just one.
    for (int id : {1, 2, 3, 12, 14, 16, 36, 40, 41, 42, 43, 44, 45, 47, 48, 49, 52, 53, 54, 56, 57, 100, 102, 103,
                   104, 106, 107, 108, 109, 110, 111, 116, 117, 118, 119})
        client[id] = 0;
    // 15: the skill's name and its description, one each; 25 and 26: the mail's title and text;
    // 39: a combination card's hero name.
    for (int id : {7, 8, 9, 10, 11, 13, 15, 17, 18, 19, 20, 22, 23, 24, 25, 26, 33, 34, 38, 39, 51, 55, 101, 120})
        client[id] = 1;
    for (int id : {35, 50})
        client[id] = 2;
    // The client's texts are read straight from the JSON file and parsed here, as a table apart
    // from the server texts used above.
    Value texts = velkin::JsonParser::parseJsonFile("games/r/cfg/text_data.json", velkin::JsonParser::parseTwoDimension);
    for (const auto& [id, arity] : client) {
        Value text = texts.get(Value(id)).get("cn");
        int count = 0;
        if (!text.isString() || text.asString().empty())
            problem("text_data", Value(id), "cn", "a client text is missing");
        else if (!formatOk(text.asString(), count) || count != arity)
            problem("text_data", Value(id), "cn", "formats " + std::to_string(count) + " values, the windows give " +
                                                      std::to_string(arity));
    }
    // Goes over all server texts, including ids that the map above does not list, and checks only
    // the kind of format. How many values such a text takes is not judged, and a row without a
    // string in cn passes.
    rows(velkin::DATA_KEY_SERVER_TEXT, [&](const Value& id, const Table& row) {
        int count = 0;
        if (!formatOk(row.get("cn").isString() ? row.get("cn").asString() : "", count))
            problem("TextData", id, "cn", "only %s, %d and %% may appear");
    });
}

// Checks each mission row, then the chapter rows that group the missions. Mission 70301 has rules
// of its own: it opens without a previous mission, and its enemyGroups column has another meaning.
void Lint::missions()
{
    const double newbiePower = constant("newbie_power");
    rows(velkin::DATA_KEY_MISSION, [&](const Value& id, const Table& row) {
        const double mid = id.asNumber();
        const char* T = "MissionData";
        const auto pre = list(row, "preID");
        // The two sides differ when a starting mission has a predecessor or any other mission has
        // none. For 70002 with an empty preID the test is false != true, a problem; for 70001 with
        // an empty one it is true != true, which is right.
        if ((mid == 70001 || mid == 70301) != pre.empty())
            problem(T, id, "preID", mid == 70001 || mid == 70301 ? "opens without a previous mission" : "needs its previous mission");
        // Missions form one chain without gaps, also across chapters: 70011, the first of chapter
        // two, must name 70010. An entry can fail both tests and then gives two problems.
        for (const Value& p : pre) {
            ref(T, id, "preID", p, velkin::DATA_KEY_MISSION, false);
            if (p.asNumber() != mid - 1)
                problem(T, id, "preID", "the previous mission is " + norva::toText(Value(mid - 1)));
        }
        // The four numbers are two pairs of a switch and a story id. The loop takes i as the place
        // of the id and i - 1 as its switch, so {1, 5, 0, 9} needs story 5 and never looks up 9.
        const auto storys = list(row, "storys");
        if (storys.size() != 4)
            problem(T, id, "storys", "four numbers expected");
        else
            for (std::size_t i : {1u, 3u})
                if (storys[i - 1].asNumber() != 0 && !velkin::gfGetStory(storys[i]).isTable())
                    problem(T, id, "storys", "no story " + norva::toText(storys[i]));
        // The size is tested first, since the comparisons index three entries. The thresholds must
        // rise strictly: {1, 2, 3} passes and {2, 2, 3} does not.
        const auto mastery = list(row, "mastery");
        if (mastery.size() != 3 || !(mastery[0].asNumber() < mastery[1].asNumber() && mastery[1].asNumber() < mastery[2].asNumber()))
            problem(T, id, "mastery", "three ascending thresholds expected");
        // Each list needs three drop ids, and each id must exist; 0 does not stand for "no award".
        // The ids are looked up even when the number of them is wrong.
        for (const char* c : {"awardStatic", "award"}) {
            const auto a = list(row, c);
            if (a.size() != 3)
                problem(T, id, c, "three drop ids expected");
            for (const Value& d : a)
                ref(T, id, c, d, velkin::DATA_KEY_DROP_LIST4Server, false);
        }
        if (list(row, "lootsLimit").empty())
            problem(T, id, "lootsLimit", "a gold cap expected");
        // A row without a numeric power reads as -1 and is refused. Otherwise thirty starts must
        // fit into the starting power: at 5 a mission, newbie_power must be at least 150. If
        // newbie_power is undefined it reads as -1, and every mission is reported.
        const double power = row.get("power").asNumber(-1);
        if (power < 0 || power * 30 > newbiePower)
            problem(T, id, "power", "a new player must be able to start 30 missions");
        for (const char* c : {"missionHP", "maxEnergy"})
            if (row.get(c).asNumber() <= 0)
                problem(T, id, c, "must be positive");
        file(T, id, "mapName", row.get("mapName"));
        const auto bases = list(row, "buildLoc");
        if (bases.empty())
            problem(T, id, "buildLoc", "no build locations");
        for (const Value& b : bases)
            if (!b.isTable() || b.asTable()->length() != 3)
                problem(T, id, "buildLoc", "each entry is {x, y, z}");
        // For 70301 this column holds the first and last id of a range; for the other missions it
        // lists the wave ids themselves. Reading one form as the other would check the wrong rows.
        const auto groups = list(row, "enemyGroups");
        if (mid == 70301) {
            if (groups.size() != 2 || groups[0].asNumber() > groups[1].asNumber())
                problem(T, id, "enemyGroups", "the fire mission gives [first, last]");
            else {
                // The waves must get harder: index rises strictly, starting above 0, and hit
                // points times number of enemies never fall. A wave of 5 enemies with 100 hp makes
                // 500, so a next wave of 8 with 60 hp makes 480 and is reported, under the column
                // index.
                double lastIndex = 0, lastHP = 0;
                for (double g = groups[0].asNumber(); g <= groups[1].asNumber(); ++g) {
                    Value group = velkin::gfGetEnemyGroupData(Value(g));
                    if (!group.isTable()) {
                        problem(T, id, "enemyGroups", "the range misses " + norva::toText(Value(g)));
                        // Leaves lastIndex and lastHP as they were, so the next wave found is
                        // compared with the last one that exists.
                        continue;
                    }
                    Value enemy = velkin::gfGetEnemyData(group.get("enemyID"));
                    const double hp = enemy.get("hp").asNumber() * group.get("enemyCount").asNumber();
                    if (group.get("index").asNumber() <= lastIndex || hp < lastHP)
                        problem("EnemyGroupData", Value(g), "index", "the fire waves must escalate");
                    // Updated even after a problem, so each wave is measured against its direct
                    // neighbour and one odd wave does not mark all the later ones.
                    lastIndex = group.get("index").asNumber();
                    lastHP = hp;
                }
            }
        } else {
            if (groups.empty())
                problem(T, id, "enemyGroups", "no waves");
            for (const Value& g : groups)
                ref(T, id, "enemyGroups", g, velkin::DATA_KEY_ENEMY_GROUP, false);
        }
    });
    // Chapter c must list its ten missions in order, starting at 70001 + 10 * (c - 1). For chapter
    // 3 the fifth entry has i = 4 and must be 70001 + 20 + 4 = 70025. An absent chapter gives an
    // empty list and is reported as not having ten missions.
    for (int c = 1; c <= 7; ++c) {
        const Value cid(8000000 + c);
        Value chapter = velkin::gfGetLevelList().get(cid);
        const auto group = chapter.isTable() ? list(*chapter.asTable(), "missionGroup") : std::vector<Value>{};
        if (group.size() != 10)
            problem("GameLevelData", cid, "missionGroup", "ten missions expected");
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group[i].asNumber() != 70001 + 10 * (c - 1) + double(i))
                problem("GameLevelData", cid, "missionGroup", "holds " + norva::toText(group[i]) + " out of order");
    }
}

// Checks what a wave is made of: the group, the path it walks, and the enemy with its loot.
void Lint::waves()
{
    rows(velkin::DATA_KEY_ENEMY_GROUP, [&](const Value& id, const Table& row) {
        ref("EnemyGroupData", id, "enemyID", row.get("enemyID"), velkin::DATA_KEY_ENEMY, false);
        ref("EnemyGroupData", id, "pathID", row.get("pathID"), velkin::DATA_KEY_PATH, false);
        if (row.get("enemyCount").asNumber() < 1)
            problem("EnemyGroupData", id, "enemyCount", "no enemies");
    });
    rows(velkin::DATA_KEY_PATH, [&](const Value& id, const Table& row) {
        const auto rect = list(row, "startRect");
        // The bounds test below indexes into this list, so a row of another length is left at
        // once. The return ends only this row's visit; the other paths are still checked.
        if (rect.size() != 6) {
            problem("PathData", id, "startRect", "six numbers expected");
            return;
        }
        // The first two entries are the lowest and highest x offset of the start area and the next
        // two those for y; the last two are not used here. The area around a point must lie within
        // 0 to 960 by 0 to 640. With x offsets -20 and 20, x = 930 passes, but x = 945 reaches 965
        // and fails.
        auto inside = [&](double x, double y) {
            return x + rect[0].asNumber() >= 0 && x + rect[1].asNumber() < 960 && y + rect[2].asNumber() >= 0 &&
                   y + rect[3].asNumber() < 640;
        };
        if (!inside(row.get("startX").asNumber(), row.get("startY").asNumber()))
            problem("PathData", id, "startX", "the start area leaves the map");
        if (!inside(row.get("endX").asNumber(), row.get("endY").asNumber()))
            problem("PathData", id, "endX", "the path end leaves the map");
        // Way points are tested with the same offsets as the start, so the room around the path
        // counts all the way along, not just its middle line. The shape of the point is tested
        // before its coordinates are read.
        for (const Value& p : list(row, "points"))
            if (!p.isTable() || p.asTable()->length() != 3 || !inside(p.asTable()->at(1).asNumber(), p.asTable()->at(2).asNumber()))
                problem("PathData", id, "points", "a way point is not an {x, y, z} inside the map");
    });
    // An enemy may have 0 as viewID or soundID, which means it has none. Its hit points and its
    // speed must both be above 0, and either failure is filed under hp.
    rows(velkin::DATA_KEY_ENEMY, [&](const Value& id, const Table& row) {
        ref("EnemyData", id, "viewID", row.get("viewID"), velkin::DATA_KEY_VIEW);
        ref("EnemyData", id, "soundID", row.get("soundID"), velkin::DATA_KEY_SOUND);
        if (row.get("hp").asNumber() <= 0 || row.get("vBase").asNumber() <= 0)
            problem("EnemyData", id, "hp", "an enemy needs hit points and a speed");
        // An unknown drop id is reported by ref, since boxes() returns silently for it. The walk
        // includes nested drop rows, so a skill kind hidden two rows down is found too, and is
        // reported under the enemy whose loot leads there.
        for (const Value& loot : list(row, "loots")) {
            ref("EnemyData", id, "loots", loot, velkin::DATA_KEY_DROP_LIST4Server, false);
            boxes(loot, [&](const Value& box) {
                const double type = box.asTable()->at(2).asNumber();
                for (const char* k : {"drop_ITEM_SK_ELE", "drop_ITEM_SK_FIRE", "drop_ITEM_SK_ICE", "drop_ITEM_SK_TRANCE"})
                    if (type == constant(k))
                        problem("EnemyData", id, "loots", "skill points in enemy loot are never granted");
            });
        }
    });
}

// Reads the type of a box from its second entry and, for drop_ITEM_BOX, the id of the nested drop
// row from its third. Entries that are no tables are skipped, which is why the callbacks may use
// asTable() without a test. A row reached by two ways is visited twice.
void Lint::boxes(const Value& dropId, const std::function<void(const Value& box)>& visit, int depth)
{
    Value drop = velkin::gfGetDropData4Server(dropId);
    auto datas = drop.isTable() ? drop.asTable()->table("Datas") : nullptr;
    // The depth limit ends the walk when a drop row contains itself, directly or through others.
    // Depths 0 to 8 are walked, nine rows in a chain; anything deeper is left out without a
    // report.
    if (!datas || depth > 8)
        return;
    for (std::size_t i = 1; i <= datas->length(); ++i) {
        const Value& box = datas->at(i);
        if (!box.isTable())
            continue;
        visit(box);
        if (box.asTable()->at(2).asNumber() == constant("drop_ITEM_BOX"))
            boxes(box.asTable()->at(3), visit, depth + 1);
    }
}

// Checks each drop row by itself, then the lottery rows and everything they lead to, then the hero
// pools that drops can name.
void Lint::drops()
{
    // The kinds a drop box may hold. drop_ITEM_POWER and drop_ITEM_STATICAWARD are constants too
    // but are left out, so a box of either is reported as unknown.
    std::set<double> types;
    for (const char* k : {"drop_ITEM_GOLD", "drop_ITEM_DIAMOND", "drop_ITEM_ENERGY", "drop_ITEM_BOX", "drop_ITEM_VELKIN",
                          "drop_ITEM_SK_ELE", "drop_ITEM_SK_FIRE", "drop_ITEM_SK_ICE", "drop_ITEM_SK_TRANCE"})
        types.insert(constant(k));
    rows(velkin::DATA_KEY_DROP_LIST4Server, [&](const Value& id, const Table& row) {
        const double method = row.get("RandomMethod").asNumber();
        auto datas = row.table("Datas");
        const std::size_t n = datas ? datas->length() : 0;
        if (method != 1 && method != 2)
            problem("DropData", id, "randomMethod", "1 or 2");
        // With the one-of method, box 1 is held back as the fallback, so a row with a single box
        // would have nothing to draw from.
        if (method == 2 && n < 2)
            problem("DropData", id, "data2", "a one-of row keeps box 1 as its fallback and draws from the others");
        for (std::size_t i = 1; i <= n; ++i) {
            const std::string column = "data" + std::to_string(i);
            auto box = datas->at(i).asTable();
            // The entries below are read by position, so a box with fewer than three is reported
            // and skipped.
            if (!box || box->length() < 3) {
                problem("DropData", id, column, "a box is {rate, type, p1[, p2]}");
                continue;
            }
            // What p1 means depends on the type. For a hero it is a hero pool and for a box
            // another drop row, so both are looked up as ids; for the other kinds p1 and p2 are a
            // range. Gold with 50 and 100 passes, while 100 and 50 is reported. The range test
            // must stay last, as comparing an id with p2 says nothing.
            const double type = box->at(2).asNumber(), p1 = box->at(3).asNumber(), p2 = box->at(4).asNumber();
            if (!types.count(type))
                problem("DropData", id, column, "unknown item type " + norva::toText(box->at(2)));
            else if (type == constant("drop_ITEM_VELKIN"))
                ref("DropData", id, column.c_str(), box->at(3), velkin::DATA_KEY_DROP_VELKIN, false);
            else if (type == constant("drop_ITEM_BOX"))
                ref("DropData", id, column.c_str(), box->at(3), velkin::DATA_KEY_DROP_LIST4Server, false);
            else if (p1 > p2)
                problem("DropData", id, column, "p1 above p2");
        }
    });
    // Lottery rows must list their heroes directly. A nested box is itself handed to the callback
    // before its contents are, and as it is not of the hero kind it is reported.
    for (const char* lottery : {"lotteryDropIdGold", "lotteryDropIdDiamond"})
        boxes(Value(constant(lottery)), [&](const Value& box) {
            if (box.asTable()->at(2).asNumber() != constant("drop_ITEM_VELKIN"))
                problem("DropData", Value(constant(lottery)), "data", "a lottery row gives only heroes");
        });
    // A hero pool gives towers with a range of stars and levels, and every combination must be a
    // hero row because any of them may be built from it. Stars 2 to 3 with levels 1 to 2 make four
    // ids for each tower.
    rows(velkin::DATA_KEY_DROP_VELKIN, [&](const Value& id, const Table& row) {
        for (const Value& t : list(row, "towers"))
            for (double s = row.get("starMin").asNumber(); s <= row.get("starMax").asNumber(); ++s)
                for (double l = row.get("levelMin").asNumber(); l <= row.get("levelMax").asNumber(); ++l) {
                    // Packs tower, star and level into one hero id. Tower 9 with star 3 and level
                    // 1 gives 1000000 + 90000 + 3000 + 1 = 1093001, one of the ids fixedIds() asks
                    // for.
                    const double hero = 1000000 + t.asNumber() * 10000 + s * 1000 + l;
                    ref("TowerDropData", id, "towers", Value(hero), velkin::DATA_KEY_TOWER, false);
                }
    });
}

// Checks heroes and what hangs on them: skills, bullets, buffs, hero groups and items. Each table
// is walked in full, so a skill or buff that no hero uses is checked as well.
void Lint::heroes()
{
    rows(velkin::DATA_KEY_TOWER, [&](const Value& id, const Table& row) {
        const char* T = "TowerData";
        // Levels of one star have consecutive ids. A hero with a next level must point to its own
        // id plus one and ask for experience above 0, as 1093001 must name 1093002. The last level
        // has 0 in both columns.
        const double next = row.get("nextID").asNumber();
        if (next != 0) {
            ref(T, id, "nextID", row.get("nextID"), velkin::DATA_KEY_TOWER);
            if (next != id.asNumber() + 1 || row.get("nextExp").asNumber() <= 0)
                problem(T, id, "nextID", "the next level of the same star, with its experience");
        } else if (row.get("nextExp").asNumber() != 0) {
            problem(T, id, "nextExp", "the last level needs no experience");
        }
        for (const Value& s : list(row, "skills"))
            ref(T, id, "skills", s, velkin::DATA_KEY_SKILL, false);
        for (const Value& b : list(row, "bulletGroup"))
            ref(T, id, "bulletGroup", b, velkin::DATA_KEY_BULLET, false);
        for (const Value& b : list(row, "buffs"))
            ref(T, id, "buffs", b, velkin::DATA_KEY_BUFF, false);
        ref(T, id, "viewID", row.get("viewID"), velkin::DATA_KEY_VIEW, false);
        ref(T, id, "soundID", row.get("soundID"), velkin::DATA_KEY_SOUND, false);
        // Counts as lasting a whole battle from 3600 upwards, in the unit of the activeTime
        // column.
        if (row.get("activeTime").asNumber() < 3600)
            problem(T, id, "activeTime", "a normal skill stays active for the whole battle");
    });
    rows(velkin::DATA_KEY_SKILL, [&](const Value& id, const Table& row) {
        // A nextID of 0 is accepted and means the skill has no further level. The view below must
        // exist, while the sound may be 0.
        ref("SkillData", id, "nextID", row.get("nextID"), velkin::DATA_KEY_SKILL);
        for (const Value& b : list(row, "bulletGroup"))
            ref("SkillData", id, "bulletGroup", b, velkin::DATA_KEY_BULLET, false);
        ref("SkillData", id, "viewID", row.get("viewID"), velkin::DATA_KEY_VIEW, false);
        ref("SkillData", id, "soundID", row.get("soundID"), velkin::DATA_KEY_SOUND);
        // Only asks that the columns are present; a 0 in one of them passes. The icon must in
        // addition be a file on disk.
        for (const char* c : {"level", "nextExp", "name", "desc", "icon", "carryExp"})
            if (row.get(c).isNil())
                problem("SkillData", id, c, "a column the hero record copies is missing");
        file("SkillData", id, "icon", row.get("icon"));
    });
    rows(velkin::DATA_KEY_BULLET, [&](const Value& id, const Table& row) {
        ref("BulletData", id, "viewID", row.get("viewID"), velkin::DATA_KEY_VIEW, false);
        ref("BulletData", id, "soundID", row.get("soundID"), velkin::DATA_KEY_SOUND);
        // A bullet has either no debuff or one pair, whose second entry is the buff. Other lengths
        // are reported without looking at the entries.
        const auto debuffs = list(row, "debuffs");
        if (debuffs.size() == 2)
            ref("BulletData", id, "debuffs", debuffs[1], velkin::DATA_KEY_BUFF, false);
        else if (!debuffs.empty())
            problem("BulletData", id, "debuffs", "a pair {chance, buff id}");
    });
    rows(velkin::DATA_KEY_BUFF, [&](const Value& id, const Table& row) {
        ref("BuffData", id, "viewID", row.get("viewID"), velkin::DATA_KEY_VIEW);
        // The name picks one of two damage formulas, so any other text, or a value that is no
        // string, is reported.
        const Value f = row.get("dmgFunc");
        if (!f.isString() || (f.asString() != "dmg_90010" && f.asString() != "dmg_90011"))
            problem("BuffData", id, "dmgFunc", "a buff's formula is dmg_90010 or dmg_90011");
    });
    rows(velkin::DATA_KEY_TOWER_GROUP, [&](const Value& id, const Table& row) {
        for (const Value& g : list(row, "group"))
            if (!velkin::gfGetTowerByGroup(g).isTable())
                problem("TowerGroupData", id, "group", "no hero of group " + norva::toText(g));
        file("TowerGroupData", id, "icon", row.get("icon"));
        // star3 is read as pairs, and the second of each pair is a buff id. Starting at 1 with
        // steps of 2 looks up entries 1, 3, 5 counted from 0; the entries between them are not
        // checked.
        const auto star3 = list(row, "star3");
        for (std::size_t i = 1; i < star3.size(); i += 2)
            ref("TowerGroupData", id, "star3", star3[i], velkin::DATA_KEY_BUFF, false);
    });
    // Views are looked up by id and then by name, so an item needs more than an existing view: the
    // view must hold an entry called ItemStand.
    rows(velkin::DATA_KEY_ITEM, [&](const Value& id, const Table& row) {
        Value view = velkin::gfGetData(Value(velkin::DATA_KEY_VIEW), row.get("viewID"));
        if (!view.get("ItemStand").isTable())
            problem("ItemData", id, "viewID", "an item view needs \"ItemStand\"");
        file("ItemData", id, "icon", row.get("icon"));
    });
}

// Follows each view entry through its animation to the source and then to the file on disk.
// Several views can lead to the same source, so one absent file may be reported many times.
void Lint::views()
{
    rows(velkin::DATA_KEY_VIEW, [&](const Value& id, const Table& byName) {
        byName.forEach([&](const Value& name, const Value& row) {
            const Value anim = row.get("viewAnimID");
            // An animation id of 0 means the entry shows none. This return, like the one below,
            // leaves only the current entry and not the whole view.
            if (anim.asNumber() == 0)
                return;
            Value a = gfGetData(Value(velkin::DATA_KEY_ANIM)).get(anim);
            if (!a.isTable()) {
                problem("ViewData", id, norva::toText(name) + " viewAnimID", norva::toText(anim) + " is no AnimData row");
                return;
            }
            Value src = gfGetData(Value(velkin::DATA_KEY_PLAYER_SRC)).get(a.get("srcID"));
            if (!src.isTable())
                problem("AnimData", anim, "srcID", norva::toText(a.get("srcID")) + " is no PlayerSrcData row");
            else
                file("PlayerSrcData", a.get("srcID"), "file", src.get("file"));
        });
    });
}

// Steps are checked by command: msg needs its file in p2, reward needs a hero in p1, and for money
// nothing beyond the command itself is checked.
void Lint::stories()
{
    rows(velkin::DATA_KEY_STORY, [&](const Value& id, const Table& steps) {
        for (std::size_t i = 1; i <= steps.length(); ++i) {
            const Value& step = steps.at(i);
            const Value cmd = step.get("cmd");
            if (!cmd.isString() || (cmd.asString() != "msg" && cmd.asString() != "reward" && cmd.asString() != "money"))
                problem("StoryData", id, "cmd", "msg, reward or money");
            else if (cmd.asString() == "msg")
                file("StoryData", id, "p2", step.get("p2"));
            else if (cmd.asString() == "reward")
                ref("StoryData", id, "p1", Value(norva::parseNumber(step.get("p1").asString()).value_or(0)),
                    velkin::DATA_KEY_TOWER, false);
        }
    });
}

// Sound rows hold entries by name, and each must name a source; 0 is not allowed. The sources are
// then checked on their own, so a file is looked for even when no sound uses it.
void Lint::sounds()
{
    rows(velkin::DATA_KEY_SOUND, [&](const Value& id, const Table& byName) {
        byName.forEach([&](const Value& name, const Value& row) {
            ref("SoundData", id, (norva::toText(name) + " srcID").c_str(), row.get("srcID"), velkin::DATA_KEY_SOUND_SRC,
                false);
        });
    });
    rows(velkin::DATA_KEY_SOUND_SRC,
         [&](const Value& id, const Table& row) { file("SoundSrcData", id, "srcPath", row.get("srcPath")); });
}

// Checks the store in four steps: each row by itself, what a new player finds in the mall, the
// rows that the reward and unlock settings name, and the static awards that sign-in hands out. The
// later steps compare figures kept in two places, so changing a price or count in one means
// changing the other.
void Lint::economy()
{
    // The rows that grant nothing themselves: the time-reward refresh, the chapter unlock and the
    // endless mode's bean offer (whose beans the battle adds on the purchase's success).
    const std::set<double> grantNothing = {1004, 1008, BEAN_OFFER};
    const std::set<double> skillKinds = {constant("drop_ITEM_SK_ELE"), constant("drop_ITEM_SK_FIRE"),
                                         constant("drop_ITEM_SK_ICE"), constant("drop_ITEM_SK_TRANCE")};
    rows(velkin::DATA_KEY_STORE, [&](const Value& id, const Table& row) {
        const char* T = "Store";
        const double sid = id.asNumber(), type = row.get("Type").asNumber(), item = row.get("ItemID").asNumber();
        const double priceType = row.get("PriceType").asNumber(), limit = row.get("Limit").asNumber();
        // As the checks below use them, 1 is gold, 2 is diamonds and 3 is real money.
        if (priceType != 1 && priceType != 2 && priceType != 3)
            problem(T, id, "PriceType", "1, 2 or 3");
        if (limit == 0 || limit < -1)
            problem(T, id, "Limit", "-1 (no limit) or at least 1");
        if (row.get("Count").asNumber() < 1 || row.get("Price").asNumber() < 0)
            problem(T, id, "Count", "a Count of at least 1 and a Price not below 0");
        // Each type decides what ItemID must be: a hero row, a static award, or for a skill the
        // same number as the type. Gold and diamonds need no item. Any other type grants nothing
        // and is allowed only for the ids in grantNothing, so a new kind of row needs a branch
        // here before it passes.
        if (type == constant("drop_ITEM_VELKIN"))
            ref(T, id, "ItemID", row.get("ItemID"), velkin::DATA_KEY_TOWER, false);
        else if (type == constant("drop_ITEM_STATICAWARD"))
            ref(T, id, "ItemID", row.get("ItemID"), velkin::DATA_KEY_STATIC_AWARD, false);
        else if (skillKinds.count(type) && item != type)
            problem(T, id, "ItemID", "a skill row's item is its skill kind");
        else if (type != constant("drop_ITEM_GOLD") && type != constant("drop_ITEM_DIAMOND") && !skillKinds.count(type) &&
                 !grantNothing.count(sid))
            problem(T, id, "Type", "grants nothing");
        if (sid == BEAN_OFFER && (type != constant("drop_ITEM_BOX") || priceType != 2 ||
                                  row.get("Price").asNumber() != 10 || row.get("Count").asNumber() != 100))
            problem(T, id, "Price", "the endless mode's beans: 100 for 10 diamonds, granting nothing itself");
        // Pages 1 to 3 are the mall. Rows 1000 to 1014 and those in grantNothing must stay off
        // them, and the other rows on them need a weight above 0. Rows on other pages are not
        // judged by either test.
        const double page = row.get("Page").asNumber();
        const bool offMall = (sid >= 1000 && sid <= 1014) || grantNothing.count(sid);
        if (offMall && page >= 1 && page <= 3)
            problem(T, id, "Page", "this row stays off the mall pages");
        if (!offMall && page >= 1 && page <= 3 && row.get("Weight").asNumber() <= 0)
            problem(T, id, "Weight", "a mall row needs a weight");
    });
    // What the mall promises a new player: on page 1 a gold-priced row he can buy and still draw
    // once with gold, one he cannot afford, and a real-money diamond row that pays a ten-draw; on
    // page 3 (where "gold" opens the mall) a pack of gold.
    {
        // The second walk over the store collects flags, as one fitting row anywhere is enough for
        // each promise. With 1000 gold and a draw at 200, a row at 800 is affordable and one at
        // 1001 is not. A row at 900 counts as neither, because buying it leaves too little for the
        // draw.
        const double gold = constant("newbie_gold"), draw = constant("lotteryPayGold");
        bool affordable = false, unaffordable = false, tenDraw = false, goldPack = false;
        rows(velkin::DATA_KEY_STORE, [&](const Value&, const Table& row) {
            const double page = row.get("Page").asNumber(), priceType = row.get("PriceType").asNumber();
            const double price = row.get("Price").asNumber(), type = row.get("Type").asNumber();
            if (page == 1 && priceType == 1 && price + draw <= gold)
                affordable = true;
            if (page == 1 && priceType == 1 && price > gold)
                unaffordable = true;
            if (page == 1 && priceType == 3 && type == constant("drop_ITEM_DIAMOND") &&
                row.get("Count").asNumber() >= constant("lotteryPayComboDiamond"))
                tenDraw = true;
            // A pack of gold is a static award that has gold among its pairs, whose first entry is
            // the kind. The loop's test on datas covers an award row that does not exist.
            if (page == 3 && type == constant("drop_ITEM_STATICAWARD")) {
                auto award = velkin::gfGetData(Value(velkin::DATA_KEY_STATIC_AWARD), row.get("ItemID")).asTable();
                auto datas = award ? award->table("Datas") : nullptr;
                for (std::size_t i = 1; datas && i <= datas->length(); ++i)
                    if (auto pair = datas->at(i).asTable(); pair && pair->at(1).asNumber() == constant("drop_ITEM_GOLD"))
                        goldPack = true;
            }
        });
        if (!affordable || !unaffordable || !tenDraw)
            problem("Store", Value("page 1"), "Price", "a gold row a new player affords with a gold draw, one he cannot, "
                                                      "and a real-money diamond row for a ten-draw");
        if (!goldPack)
            problem("Store", Value("page 3"), "Type", "a pack of gold");
    }
    // The rows the game's reward and unlock configurations name, with what those show the player.
    const auto& reward = velkin::RewardConfig();
    // The line's type letter decides what the store row must grant: S a skill, B the very hero
    // whose id the line shows, and anything else gold. The count must agree in all three cases.
    for (const auto& line : reward.firstReward) {
        Value row = velkin::gfGetStoreData(Value(line.storeId));
        // A skill line's icon id is its skill kind as the constants gave it when the table was made
        // (0 when that was before the constant tables; the kind itself is checked then).
        const double type = row.get("Type").asNumber();
        const bool typeOk = line.type == "S"   ? skillKinds.count(type) && (line.iconId == 0 || type == line.iconId)
                            : line.type == "B" ? type == constant("drop_ITEM_VELKIN") &&
                                                     row.get("ItemID").asNumber() == line.iconId
                                               : type == constant("drop_ITEM_GOLD");
        if (!typeOk || row.get("Count").asNumber() != line.count)
            problem("Store", Value(line.storeId), "Type", "the first reward grants what its window shows");
    }
    // Type, count, price and kind of payment must all agree, but one shared message is filed,
    // under Price.
    for (const auto& offer : reward.timeReward) {
        Value row = velkin::gfGetStoreData(Value(offer.storeId));
        if (row.get("Type").asNumber() != constant("drop_ITEM_DIAMOND") || row.get("Count").asNumber() != offer.count ||
            row.get("Price").asNumber() != offer.price || row.get("PriceType").asNumber() != 3)
            problem("Store", Value(offer.storeId), "Price", "the time offer sells what its window shows, for real money");
    }
    if (velkin::gfGetStoreData(Value(reward.refreshStoreId)).get("Price").asNumber() != reward.refreshCost)
        problem("Store", Value(reward.refreshStoreId), "Price", "the refresh costs what its window shows");
    const auto& unlock = velkin::UnlockLevelConfig();
    if (velkin::gfGetStoreData(Value(unlock.storeId)).get("PriceType").asNumber() != 2)
        problem("Store", Value(unlock.storeId), "PriceType", "a chapter is unlocked with diamonds");
    // Chapter n opens at a star total the chapters before it can give (three stars a mission).
    double stars = 0;
    // Compares before adding, so each chapter is held only against the stars of those before it.
    // The first must open at 0. With ten missions a chapter, the second may ask for up to 30 stars
    // and the third for up to 60; an absent chapter adds none.
    for (std::size_t c = 0; c < unlock.unlockStar.size(); ++c) {
        if (unlock.unlockStar[c] > stars)
            problem("GameLevelData", Value(8000001 + double(c)), "missionGroup",
                    "opens at " + std::to_string(unlock.unlockStar[c]) + " stars, the chapters before give " +
                        norva::toText(Value(stars)));
        Value chapter = velkin::gfGetLevelList().get(Value(8000001 + double(c)));
        stars += 3 * double(chapter.isTable() ? list(*chapter.asTable(), "missionGroup").size() : 0);
    }
    // The sign-in list must have fifteen rows, each with a static award in Amount. The rows
    // present are checked even when their number is wrong, and are reported by their place in the
    // list.
    Value sign = velkin::gSignList();
    auto paras = sign.isTable() ? sign.asTable()->table("Paras") : nullptr;
    if (!paras || paras->length() != 15)
        problem("ShopData", Value(3), "type", "fifteen sign-in rows expected");
    for (std::size_t i = 1; paras && i <= paras->length(); ++i)
        ref("ShopData", Value(double(i)), "amount", paras->at(i).get("Amount"), velkin::DATA_KEY_STATIC_AWARD, false);
    // The second entry of a pair is a hero id only when the first is the hero kind, so other pairs
    // are left alone. Here 0 is not accepted as "none".
    rows(velkin::DATA_KEY_STATIC_AWARD, [&](const Value& id, const Table& row) {
        auto datas = row.table("Datas");
        for (std::size_t i = 1; datas && i <= datas->length(); ++i) {
            auto pair = datas->at(i).asTable();
            if (pair && pair->at(1).asNumber() == constant("drop_ITEM_VELKIN"))
                ref("StaticAward", id, ("data" + std::to_string(i)).c_str(), pair->at(2), velkin::DATA_KEY_TOWER, false);
        }
    });
}

// Checks that each guide names an existing script, then runs each script step through the parser
// the tutorial uses, so the rules for a step live in one place.
void Lint::guide()
{
    auto scripts = table(velkin::DATA_KEY_GUIDE_SCRIPT);
    rows(velkin::DATA_KEY_GUIDE, [&](const Value& id, const Table& row) {
        const Value& script = row.get("script");
        if (!scripts || scripts->get(script).isNil())
            problem("GuideData", id, "script", norva::toText(script) + " is no GuideScript script");
    });
    // Without the script table each guide row above has already been reported, and there are no
    // steps to parse.
    if (!scripts)
        return;
    // Read as the tutorial's parsers read them: a row the tutorial would skip is a problem.
    scripts->forEach([&](const Value& id, const Value& steps) {
        const TablePtr& t = steps.asTable();
        if (!t)
            return;
        t->forEach([&](const Value& step, const Value& rowValue) {
            const TablePtr& row = rowValue.asTable();
            if (!row)
                return;
            // Script and step are joined into one text, which stands as the row in the reports,
            // because a step is found only by both.
            const std::string where = norva::toText(id) + " step " + norva::toText(step);
            const velkin::GuideCommandDef* def = velkin::findGuideCommand(row->string("cmd"));
            if (!def) {
                problem("GuideScript", Value(where), "cmd", "unknown command " + row->string("cmd"));
                return;
            }
            // The result holds either a record or an error text. The record must be tested before
            // use, and the icon check below relies on the return for refused steps.
            velkin::GuideParseResult parsed = def->parse(*row);
            if (!parsed.record) {
                problem("GuideScript", Value(where), "", "refused: " + parsed.error);
                return;
            }
            // The icon is taken from the parsed record rather than the raw row, so the path tested
            // is the one that the parser made of it.
            if (row->string("cmd") == "showArrow")
                file("GuideScript", Value(where), "para3", parsed.record->get("headIcon"));
        });
    });
}

// No check uses the result of another, so their order only sets the order of the report. A second
// call on the same object would add every problem again.
std::vector<std::string> Lint::run()
{
    fixedIds();
    constants();
    texts();
    missions();
    waves();
    drops();
    heroes();
    views();
    sounds();
    stories();
    economy();
    guide();
    return m_problems;
}

} // namespace

// Makes a new Lint for each call, so problems from an earlier call are not carried over. An empty
// result means that no check found anything to report.
std::vector<std::string> lintDataSet()
{
    return Lint().run();
}

} // namespace testing_support
