/*
 * Loads JSON fixtures from a temporary working directory into the game data registry and checks
 * what the getters answer. A test writes its files, calls gfInitAllDataTable and then reads rows,
 * derived tables and named constants back through the gfGet functions. The loader opens relative
 * paths, so the working directory has to be switched before the load. Seams and named constants
 * are shared by the whole process, which is why the fixture resets them on both sides of a test.
 */
#include "games/globals/GameConst.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "norva/globals/NamedValues.h"
#include "norva/manager/ResourceManager.h"
#include "platform/FileSystem.h"
#include "support/ActionRootScope.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Table;
using norva::TablePtr;
using norva::Value;
using testing_support::LogCapture;
using testing_support::StdoutCapture;
using testing_support::TempDir;

namespace {

// The log capture is a member, so it already listens while a test loads its tables, and messages
// from the load can be checked afterwards.
class DataRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The working directory belongs to the process, so the old one is kept for TearDown to put
        // back.
        m_oldCwd = plat::fs::workingDirectory();
        EXPECT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
        norva::NamedValues::clear();
        dataTableSeams() = {};
    }
    void TearDown() override
    {
        dataTableSeams() = {};
        norva::NamedValues::clear();
        // Members are destroyed after TearDown, so the process has already left the temporary
        // directory when TempDir goes away.
        EXPECT_TRUE(plat::fs::setWorkingDirectory(m_oldCwd));
    }

    void cfg(const std::string& file, const std::string& json)
    {
        // The prefix matches the relative path the loader opens, as in games/r/cfg/TextData.json,
        // so a file written here is found once the working directory is the temporary one.
        dir.write(std::string("games/r/cfg/") + file, json);
    }

    // A small data set covering the derived tables.
    void writeFixtures()
    {
        // NextMission is derived by turning preID around: 70001 is named by 70002 and 70003, and
        // 70002 by 70003 alone. The id 79999 has no row, so the load also has to get past a
        // predecessor that does not exist.
        cfg("MissionData.json", R"({"fields":["ID","preID","NextMission"],"types":["I","T","T"],
            "values":[["70001","",""],["70002","{70001}",""],["70003","{70001, 70002, 79999}","{}"]]})");
        // Only data1 and data2 of the eight cells are filled, so the derived drop list must end up
        // with two entries.
        cfg("DropData.json",
            R"({"fields":["ID","randomMethod","data1","data2","data3","data4","data5","data6","data7","data8"],
            "types":["I","I","T","T","T","T","T","T","T","T"],
            "values":[["5001","2","{1, 10}","{2, 20}","","","","","",""]]})");
        // Two rows share the ID 900. They are merged into one award that collects the filled cells
        // of both, three in all, while 901 has none.
        cfg("StaticAward.json", R"({"fields":["ID","Desc","data1","data2"],"types":["I","S","T","T"],
            "values":[["900","first","{1}","{2}"],["900","second","{3}",""],["901","other","",""]]})");
        // The three rows of type 3 become the sign list, and the single row of type 1 gives that
        // type a CountLimit of 1.
        cfg("ShopData.json",
            R"({"fields":["id","type","times","amount","price"],"types":["I","I","I","I","I"],
            "values":[["1","3","1","100","0"],["2","3","2","200","0"],["3","3","3","300","0"],["4","1","1","50","5"]]})");
        // The purchase infos come from two rows: StoreID 23 sells 1000 for a price of 10, and
        // StoreID 1 sells 60 for a price of 6.
        cfg("Store.json",
            R"({"fields":["StoreID","ItemID","Type","PriceType","Price","Count"],"types":["I","I","I","I","I","I"],
            "values":[["23","0","1","2","10","1000"],["1","0","2","3","6","60"]]})");
        cfg("Consts.json", R"({"fields":["ID","type","name","value"],"types":["I","S","S","S"],
            "values":[["1","I","GOLD_LIMIT","100"],["2","I","POWER_MAX","50"]]})");
        cfg("ClientConsts.json", R"({"fields":["ID","type","name","value"],"types":["I","S","S","S"],
            "values":[["1","I","GOLD_LIMIT","200"]]})");
        cfg("TextData.json", R"({"fields":["ID","cn"],"types":["I","S"],"values":[["161","没有这个商品"]]})");
        cfg("TowerData.json", R"({"fields":["ID","group","star"],"types":["I","I","I"],
            "values":[["1001","1","1"],["1002","1","2"],["1003","2","1"]]})");
        // Both rows have the ID 10 and differ in state, so a view is a table of rows keyed by
        // state.
        cfg("ViewData.json", R"({"fields":["ID","state","viewAnimID"],"types":["I","S","I"],
            "values":[["10","idle","501"],["10","walk","502"]]})");
        cfg("StoryData.json", R"({"fields":["ID","step","text"],"types":["I","I","S"],
            "values":[["1","1","a"],["1","2","b"],["2","1","c"]]})");
        cfg("GuideScript.json", R"({"fields":["ID","step","cmd"],"types":["I","I","S"],
            "values":[["1","1","open"],["1","2","click"]]})");
        cfg("ModelActive.json", R"({"fields":["ID","type","name","value"],"types":["I","S","S","S"],
            "values":[["1","S","mall","ST_OPEN"]]})");
    }

    TempDir dir;
    LogCapture log;
    std::string m_oldCwd;
};

// The result is a null pointer when the value is not a table, so tests assert it before reading
// through it wherever a miss is possible.
TablePtr row(const Value& v)
{
    return v.asTable();
}

} // namespace

TEST_F(DataRegistry, LoadsTheTablesAndDerivesWhatOthersNeed)
{
    writeFixtures();
    StdoutCapture out;
    gfInitAllDataTable();
    out.finish();

    TablePtr m2 = row(gfGetMission(70002));
    ASSERT_TRUE(m2);
    // The list holds 70002 and 70003, both of which name 70001 in their preID.
    TablePtr next1 = row(gfGetMission(70001))->table("NextMission");
    ASSERT_TRUE(next1);
    EXPECT_EQ(next1->length(), 2u) << "a mission whose preID lists two missions is in both lists";
    TablePtr next2 = m2->table("NextMission");
    ASSERT_TRUE(next2);
    // Lists count from 1, so at(1) is the first entry.
    EXPECT_EQ(next2->at(1), Value(70003));

    TablePtr drops = row(gfGetDropData(5001));
    ASSERT_TRUE(drops);
    EXPECT_EQ(drops->length(), 2u) << "empty cells are left out";
    // The second drop is the cell {2, 20}, whose second number is 20.
    EXPECT_EQ(drops->at(2).asTable()->at(2), Value(20));
    TablePtr server = row(gfGetDropData4Server(5001));
    EXPECT_EQ(server->get("RandomMethod"), Value(2));
    EXPECT_EQ(server->table("Datas")->length(), 2u);
    // This compares the pointers, not the contents: changing one list must not show up in the
    // other.
    EXPECT_NE(server->table("Datas"), drops) << "two lists";

    TablePtr award = row(gfGetStaticAward(900));
    ASSERT_TRUE(award);
    EXPECT_EQ(award->get("ID"), Value(900));
    EXPECT_EQ(award->get("Desc"), Value("first"));
    TablePtr datas = award->table("Datas");
    // Row one gives {1} and {2}, row two gives {3}, and its empty cell adds nothing.
    ASSERT_EQ(datas->length(), 3u);
    EXPECT_EQ(datas->at(3).asTable()->at(1), Value(3)) << "the first row's cells, then the second's";
    EXPECT_TRUE(row(gfGetStaticAward(901))->table("Datas")->empty());

    TablePtr sign = gSignList().asTable();
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->get("CountLimit"), Value(3));
    EXPECT_EQ(sign->table("Paras")->at(3).asTable()->get("Amount"), Value(300));
    EXPECT_EQ(row(gfGetShopData(1))->get("CountLimit"), Value(1));

    TablePtr gold = BUY_GOLD_INFO().asTable();
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->get("baseType"), Value(buy_TYPE_DIAMOND));
    // Store row 23 supplies all of this: Price 10 becomes baseCount, Count 1000 becomes
    // convertCount, and the StoreID itself is kept as storyId.
    EXPECT_EQ(gold->get("baseCount"), Value(10));
    EXPECT_EQ(gold->get("convertType"), Value(buy_TYPE_GOLD));
    EXPECT_EQ(gold->get("convertCount"), Value(1000));
    EXPECT_EQ(gold->get("storyId"), Value(23));
    TablePtr diamond = BUY_DIAMOND_INFO().asTable();
    ASSERT_TRUE(diamond);
    EXPECT_EQ(diamond->get("baseType"), Value(buy_TYPE_RMB));
    EXPECT_EQ(diamond->get("convertCount"), Value(60));

    EXPECT_EQ(norva::NamedValues::get("GOLD_LIMIT"), Value(200)) << "ClientConsts wins";
    EXPECT_EQ(norva::NamedValues::get("POWER_MAX"), Value(50));
    TablePtr base = row(gfGetData(DATA_KEY_BASE_INFO));
    ASSERT_TRUE(base);
    EXPECT_EQ(base->get("powerNextTime"), Value(0));

    EXPECT_EQ(gfGetServerText(161, "cn"), Value("没有这个商品"));
    EXPECT_EQ(row(gfGetView(10))->table("walk")->get("viewAnimID"), Value(502));
    TablePtr story = row(gfGetStory(1));
    ASSERT_EQ(story->length(), 2u);
    EXPECT_EQ(story->at(2).asTable()->get("text"), Value("b"));
    // Group 1 has the heroes 1001 and 1002. Without a star the getter answers 1001; asking for
    // star 2 selects 1002.
    EXPECT_EQ(row(gfGetTowerByGroup(1))->get("ID"), Value(1001));
    EXPECT_EQ(row(gfGetTowerByGroupAndStar(1, 2))->get("ID"), Value(1002));
    EXPECT_TRUE(gfGetTowerByGroup(9).isNil());
    EXPECT_TRUE(row(gfGetData(DATA_KEY_GUIDE_SCRIPT))->get(Value(1)).isTable())
        << "rows kept without the seam";
    // The fixture does contain ModelActive.json, but without the makeModelActive seam no registry
    // is built from it.
    EXPECT_TRUE(gModelActive().isNil());
    EXPECT_TRUE(gfGetStore().isTable());
    EXPECT_TRUE(gfGetDiamondShop().isNil());
}

TEST_F(DataRegistry, MissesAreLoggedBetweenStarLines)
{
    writeFixtures();
    gfInitAllDataTable();
    // Whatever the load logged is dropped, so that the next checks see only lines from the
    // lookups.
    log.clear();
    StdoutCapture out;
    EXPECT_TRUE(gfGetData(DATA_KEY_MISSION).isTable());
    EXPECT_TRUE(log.lines().empty()) << "a whole table, no log";

    EXPECT_TRUE(gfGetMission(70099).isNil());
    EXPECT_TRUE(log.contains("can't find id:70099 in MissionData.json file."));

    log.clear();
    EXPECT_TRUE(gfGetData("NoSuchData").isNil());
    // An unknown key gives two messages: one for the missing table and one for the row, where the
    // absent id is printed as nil.
    EXPECT_TRUE(log.contains("gfGetData, can't find the data in key: NoSuchData"));
    EXPECT_TRUE(log.contains("can't find id:nil in NoSuchData.json file."));
    EXPECT_TRUE(gfGetData(Value()).isNil());

    log.clear();
    EXPECT_TRUE(gfGetServerText(9999, "cn").isNil());
    EXPECT_TRUE(gfGetStoreData(404).isNil());
    EXPECT_TRUE(gfGetSkillData(1).isNil());
    EXPECT_TRUE(log.lines().empty()) << "the silent getters";

    std::string printed = out.finish();
    std::string stars(60, '*');
    auto first = printed.find(stars + "\n");
    ASSERT_NE(first, std::string::npos);
    // The search wants two star lines directly after each other, beginning at the first one found.
    EXPECT_NE(printed.find(stars + "\n" + stars + "\n", first), std::string::npos) << printed;
}

TEST_F(DataRegistry, MissingFilesLeaveTheirTablesUnset)
{
    // Without row 23 there is no gold purchase, yet row 1 is enough for the diamond one, so the
    // two are derived independently.
    cfg("Store.json",
        R"({"fields":["StoreID","Price","Count"],"types":["I","I","I"],"values":[["1","6","60"]]})");
    // preID is declared as an integer here, so mission 70002 carries the plain number 70001 where
    // a list is expected. The load reports the mission and carries on with the other tables.
    cfg("MissionData.json",
        R"({"fields":["ID","preID"],"types":["I","I"],"values":[["70001","0"],["70002","70001"]]})");
    StdoutCapture out;
    gfInitAllDataTable();
    out.finish();
    EXPECT_TRUE(BUY_GOLD_INFO().isNil()) << "without store row 23";
    EXPECT_TRUE(BUY_DIAMOND_INFO().isTable());
    EXPECT_TRUE(gSignList().isNil());
    EXPECT_TRUE(gfGetLevelList().isNil());
    EXPECT_TRUE(log.contains("parseJsonFile err! file: games/r/cfg/TextData.json"));
    EXPECT_TRUE(log.contains("gfInitOneDataTable err")) << "the story file is refused by the registry";
    EXPECT_TRUE(log.contains("MissionData: preID is not a list, mission: 70002"));
    // The grouped tables exist but are empty after a failed read, whereas the single derived
    // values above are nil. Callers have to expect both forms.
    EXPECT_TRUE(row(gfGetData(DATA_KEY_STATIC_AWARD))->empty()) << "a failed grouping file is an empty list";
    EXPECT_TRUE(row(gfGetData(DATA_KEY_SHOP))->empty());
    EXPECT_TRUE(row(gfGetData(DATA_KEY_GUIDE_SCRIPT))->empty());
    EXPECT_TRUE(gfGetDropData(1).isNil());
}

TEST_F(DataRegistry, TheSeamsBuildTheSwitchesAndTheScripts)
{
    writeFixtures();
    // Seams must be set before the load, which is when they are called. This one receives the
    // constants as a name to value table, so "mall" yields the text ST_OPEN.
    dataTableSeams().makeModelActive = [](const TablePtr& consts) { return Value(consts->get("mall")); };
    // Called with a guide's id and the list of its steps. Guide 1 has two rows in the fixture,
    // hence "script 1 of 2".
    dataTableSeams().makeGuideScript = [](const Value& id, const Value& steps) {
        return Value("script " + norva::toText(id) + " of " + std::to_string(steps.asTable()->length()));
    };
    StdoutCapture out;
    gfInitAllDataTable();
    out.finish();
    EXPECT_EQ(gModelActive(), Value("ST_OPEN"));
    EXPECT_EQ(row(gfGetData(DATA_KEY_GUIDE_SCRIPT))->get(Value(1)), Value("script 1 of 2"));
}

TEST_F(DataRegistry, TheRegistryRefusesWhatIsNotATable)
{
    // The key is refused here for being a number although the table is valid; the next call has a
    // valid key and a text in place of the table.
    EXPECT_FALSE(gfInitOneDataTable(Value(5), Value(Table::make())));
    EXPECT_FALSE(gfInitOneDataTable(DATA_KEY_MAP_INFO, Value("x")));
    EXPECT_TRUE(log.contains("gfInitOneDataTable err"));
    auto map = Table::record({{"8000001", true}});
    EXPECT_TRUE(gfInitOneDataTable(DATA_KEY_MAP_INFO, Value(map)));
    EXPECT_EQ(gfGetData(DATA_KEY_MAP_INFO), Value(map)) << "rows are shared, never copied";
}

TEST_F(DataRegistry, NotFindJsonDataPrintsTheTagAndTheBanner)
{
    StdoutCapture out;
    gfNotFindJsonData("_GVar:gfGetAniDriverByViewID");
    std::string printed = out.finish();
    EXPECT_NE(printed.find("_GVar:gfGetAniDriverByViewID文件出现异常情况！！！"), std::string::npos);
    EXPECT_NE(printed.find(SS), std::string::npos);
}

// Both ends read the loaded rows: neither may change them, while the player's progress stays
// writable and a reload still replaces whole tables.
TEST_F(DataRegistry, LoadedRowsAreReadOnly)
{
    writeFixtures();
    StdoutCapture out;
    gfInitAllDataTable();
    out.finish();
    TablePtr store = row(gfGetStore());
    ASSERT_TRUE(store);
    TablePtr first;
    Value firstId;
    // Any row will do for the write test, so the first one visited is taken and no order is
    // assumed. Its id is kept to build the expected message.
    store->forEachKeyed([&](const Value& id, const Value& r) {
        if (!first) {
            first = r.asTable();
            firstId = id;
        }
    });
    ASSERT_TRUE(first);
    const Value count = first->get("Count");
    // Opened right before the refused write, so that the count of one line covers that write
    // alone.
    testing_support::PlatLogCapture plog;
    EXPECT_FALSE(first->set("Count", Value(30)));
    EXPECT_EQ(first->get("Count"), count);
    ASSERT_EQ(plog.lines().size(), 1u);
    EXPECT_EQ(plog.lines()[0], "read-only data StoreData row " + norva::toText(firstId) +
                                   ": the write of Count is refused")
        << "one line names the table, the row and the column";
    // The table itself is frozen as well as its rows: a new row cannot be added, and the lookup
    // below still misses.
    EXPECT_FALSE(store->set(Value(424242), Value(Table::make())));
    EXPECT_TRUE(row(gfGetStoreData(424242)) == nullptr);
    TablePtr next = row(gfGetMission(70001))->table("NextMission");
    next->push(Value(1));
    EXPECT_EQ(next->length(), 2u) << "nested lists are frozen with their row";

    TablePtr copy = first->copy();
    EXPECT_TRUE(copy->set("Count", Value(30))) << "a copy is the caller's own";
    EXPECT_TRUE(gfGetBaseInfo()->set("gold", Value(5))) << "progress stays writable";
    // Freezing covers the contents of a table, not its place in the registry, so a whole new table
    // can still be put under the same key.
    EXPECT_TRUE(gfInitOneDataTable(Value(DATA_KEY_STORE), Value(Table::make()))) << "a reload replaces the table";
}
