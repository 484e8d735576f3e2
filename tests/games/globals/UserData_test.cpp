/*
 * These tests cover the player's data in two halves. The first feeds server replies to the setters
 * and reads back what the game derives from them: base info, chapter unlocks, map tax and the
 * mission list. The second saves records to a file in a temporary folder, starts again over the
 * same folder and compares, with the password going to a credential store instead. Both halves
 * change process-wide state such as the calendar clock, the named values and the current store,
 * which the fixtures put back in TearDown.
 */
#include "games/globals/GameConst.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "norva/globals/NamedValues.h"
#include "norva/util/MsgHandler.h"
#include "norva/util/MsgManager.h"
#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "support/ActionRootScope.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/Services.h"
#include "util/RecordStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

using namespace velkin;
using norva::NamedValues;
using norva::Table;
using norva::TablePtr;
using norva::Value;
using testing_support::ActionRootScope;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
    }
    void TearDown() override
    {
        // Takes away a fixed clock a test may have installed, then rebuilds the named values,
        // since tests also add drop_ITEM_ names that registerGameConstants alone would not be sure
        // to remove.
        plat::setCalendarClock(nullptr);
        NamedValues::clear();
        registerGameConstants();
    }

    // Chapters of ten missions from 8000001 on.
    void chapters(int count)
    {
        // Chapter c gets the id 8000001 + c and the missions 70000 + c * 10 + m, so chapter 0
        // holds 70001 to 70010 and chapter 1 starts at 70011. The result replaces the game level
        // table, so no data file is needed.
        auto levels = Table::make();
        for (int c = 0; c < count; ++c) {
            auto group = Table::make();
            for (int m = 1; m <= 10; ++m)
                group->push(Value(70000 + c * 10 + m));
            levels->set(Value(8000001 + c), Value(Table::record({{"missionGroup", Value(group)}})));
        }
        gfInitOneDataTable(DATA_KEY_GAMELEVEL, Value(levels));
    }

    // One mission record as a reply carries it; Open is true in all of them, so a mission counts
    // as locked in these tests only by having no record.
    static Value mission(int id, int star, int tax = 0)
    {
        return Value(Table::record({{"Id", Value(id)}, {"Star", Value(star)}, {"Tax", Value(tax)}, {"Open", Value(true)}}));
    }
};

} // namespace

TEST_F(Progress, BaseInfoMergesFieldByFieldAndTurnsSkillKeysIntoNumbers)
{
    EXPECT_EQ(gfGetBaseInfo()->number("gold", -1), 0);
    gfSetBaseInfo(Value(Table::record({{"gold", Value(100)},
                                       {"diamond", Value(5)},
                                       {"skillPoints", Value(Table::record({{"10021", Value(3)}, {"ice", Value(4)}}))}})));
    // Capturing starts after the first reply, so the log line about a bad key looked for below
    // comes from "bad" and not from "ice".
    LogCapture log;
    gfSetBaseInfo(Value(Table::record({{"diamond", Value(7)}})));
    TablePtr info = gfGetBaseInfo();
    EXPECT_EQ(info->number("gold"), 100) << "a field the reply lacks stays";
    EXPECT_EQ(info->number("diamond"), 7);
    TablePtr points = info->table("skillPoints");
    ASSERT_TRUE(points) << "a reply without skillPoints keeps the map";
    EXPECT_EQ(points->get(Value(10021)), Value(3));
    EXPECT_TRUE(points->get(Value("10021")).isNil());
    // Both parts of the table are counted, so the check holds whether the number key is kept in
    // the list part or the keyed part.
    EXPECT_EQ(points->keyedSize() + points->length(), 1u) << "the key that is no number is skipped";

    // The only key is unusable here, which must end in a log line and not in a failure; the same
    // goes for the plain number passed as a reply next.
    gfSetBaseInfo(Value(Table::record({{"skillPoints", Value(Table::record({{"bad", Value(1)}}))}})));
    EXPECT_TRUE(log.contains("skillPoints key is not a number"));
    gfSetBaseInfo(Value(3));
    EXPECT_TRUE(log.contains("gfSetBaseInfo: the reply is not a table"));

    // The kinds are looked up through these registered names, so they must be set before the
    // points are read. Key 99 belongs to none of them and is left out of the result.
    NamedValues::set("drop_ITEM_SK_ELE", Value(10021));
    NamedValues::set("drop_ITEM_SK_ICE", Value(10023));
    gfSetSkillPoints(Value(Table::record({{"", Value()}})));
    auto set = Table::make();
    set->set(Value(10021), Value(2));
    set->set(Value(99), Value(9));
    gfSetSkillPoints(Value(set));
    TablePtr kinds = gfGetSkillPoints();
    EXPECT_EQ(kinds->get(Value(10021)), Value(2));
    EXPECT_TRUE(kinds->get(Value(10023)).isNil()) << "a kind without a count is absent";
    EXPECT_TRUE(kinds->get(Value(99)).isNil()) << "only the four kinds";
    EXPECT_EQ(gfGetSkillPoint(Value(10021)), 2);
    EXPECT_EQ(gfGetSkillPoint(Value()), 0);
    // The power reply lands in the same base info table, so its fields are read back from there.
    gfSetPowerRestore(Value(Table::record({{"powerCur", Value(8)}, {"powerNextTime", Value(300)}})));
    EXPECT_EQ(gfGetBaseInfo()->number("powerNextTime"), 300);
}

TEST_F(Progress, ChapterUnlockRule)
{
    struct Case {
        long long id;
        int stars;
        LevelUnlock expected;
    };
    // A refusal has two forms. With too few stars it carries the need, the gap and the price:
    // 70070 with 100 stars needs 134 and lacks 34. An id outside 70001 to 70070 is refused with
    // zeros however many stars there are, as 70071 with 200 shows. The price is 15 whether 1 or 34
    // stars are missing.
    const Case cases[] = {
        {70011, 25, {false, 26, 1, 15}}, {70011, 26, {true, 0, 0, 0}}, {70001, 0, {true, 0, 0, 0}},
        {70301, 200, {false, 0, 0, 0}},  {69999, 200, {false, 0, 0, 0}}, {70070, 134, {true, 0, 0, 0}},
        {70070, 100, {false, 134, 34, 15}}, {70071, 200, {false, 0, 0, 0}}, {0, 0, {false, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Renewed for each case so that stars from the case before are not added to this total.
        testing_support::renewService("user data");
        // The total is spread over records of three stars and one rest.
        auto list = Table::make();
        // For 25 stars this makes eight records of three and one of one, with the ids 70001 to
        // 70009; for 0 stars the list stays empty.
        int left = c.stars, id = 70001;
        while (left > 0) {
            int s = std::min(left, 3);
            list->push(mission(id++, s));
            left -= s;
        }
        gfSetMissionData(Value(list));
        LevelUnlock got = gfBigLevelUnlockEnabled(c.id);
        EXPECT_EQ(got.enabled, c.expected.enabled) << c.id << " " << c.stars;
        EXPECT_EQ(got.needStars, c.expected.needStars) << c.id << " " << c.stars;
        EXPECT_EQ(got.missingStars, c.expected.missingStars) << c.id << " " << c.stars;
        EXPECT_EQ(got.price, c.expected.price) << c.id << " " << c.stars;
    }
}

TEST_F(Progress, MapInfoTaxComparesLocalDates)
{
    const char* oldTz = std::getenv("TZ");
    // The value is copied because the pointer from getenv may no longer be valid after setenv.
    std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "Asia/Tokyo", 1);
    // The C library takes up the new zone here; the local dates compared below depend on it.
    tzset();
    // 2026-03-10 12:00 in Tokyo.
    const std::int64_t now = 1773111600;
    plat::setCalendarClock([now] { return now; });
    chapters(2);
    gfInitLevelData();
    struct Case {
        Value taxTime;
        int tax;
        bool expected;
    };
    // The rule goes by calendar day and not by elapsed time: 13 hours is less than a day, but it
    // reaches back over midnight from noon to 23:00, so tax is due again.
    const Case cases[] = {
        {Value(static_cast<double>(now - 86400)), 50, true},  // yesterday
        {Value(static_cast<double>(now - 3600)), 50, false},  // earlier today
        {Value(static_cast<double>(now - 13 * 3600)), 50, true}, // 23:00 the day before, local time
        {Value(), 50, true},                                  // never collected
        {Value(static_cast<double>(now - 86400)), 0, false},  // nothing to collect
    };
    for (const Case& c : cases) {
        // The level data is set up again for each case because the nil case sends no level record,
        // and so nothing in its reply would replace a TaxTime left by the case before.
        gfInitLevelData();
        auto levels = Table::make();
        if (!c.taxTime.isNil())
            levels->push(Value(Table::record({{"Id", Value(8000001)}, {"TaxTime", c.taxTime}})));
        gfSetMissionData(Value(Table::list({mission(70001, 3, c.tax), mission(70002, 1)})), Value(levels));
        TablePtr ch1 = gfGetMapInfo()->get(Value(8000001)).asTable();
        ASSERT_TRUE(ch1);
        EXPECT_EQ(ch1->boolean("tax"), c.expected) << norva::toText(c.taxTime) << " tax " << c.tax;
        EXPECT_TRUE(ch1->boolean("unlock"));
        // The amount is reported even when it cannot be collected: in the second case taxNum is 50
        // while tax is false.
        EXPECT_EQ(ch1->number("taxNum"), c.tax);
        TablePtr ch2 = gfGetMapInfo()->get(Value(8000002)).asTable();
        ASSERT_TRUE(ch2);
        // Chapter 2 has no mission record in the reply, so it is listed but locked and has no tax.
        EXPECT_FALSE(ch2->boolean("unlock"));
        EXPECT_FALSE(ch2->boolean("tax"));
    }
    // No frame has run in this test, so the posted message is still waiting in the queue.
    EXPECT_GT(norva::MsgManager::get().pendingCount(), 0u) << "updateLevelButton is posted";
    gfUpdateGameLevelData(Value(Table::record(
        {{"Level", Value(Table::record({{"Id", Value(8000001)}, {"TaxTime", Value(static_cast<double>(now))}}))}})));
    EXPECT_EQ(gfGetGameLevelData()->get(Value(8000001)).asTable()->number("TaxTime"), static_cast<double>(now));
    LogCapture log;
    // A record without an Id has no key to be stored under, so it is logged.
    gfSetMissionData(Value(Table::list({Value(Table::record({{"Star", Value(3)}}))})));
    EXPECT_TRUE(log.contains("without Id"));
    // An unset TZ must be unset again and not set to an empty text, because the C library treats
    // the two differently.
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(Progress, LevelConfigListsChaptersUpToTheFirstMissingOne)
{
    chapters(2);
    gfInitOneDataTable(DATA_KEY_MISSION, Value(Table::record({})));
    // Only mission 70002 has a row, so it alone shows a boss of 1; missions without a row must
    // read as 0.
    gfGetRegistryTable(DATA_KEY_MISSION).asTable()->set(Value(70002), Value(Table::record({{"boss", Value(1)}})));
    gfSetMissionData(Value(Table::list({mission(70001, 2)})));
    LogCapture log;
    // Chapters are looked up by rising id until one is missing: 8000001 and 8000002 give ten
    // entries each, and 8000003 ends the list.
    TablePtr config = gfGetLevelConfig();
    ASSERT_EQ(config->length(), 20u);
    TablePtr first = config->at(1).asTable();
    EXPECT_EQ(first->get("id"), Value(70001));
    EXPECT_EQ(first->get("name"), Value("1"));
    EXPECT_TRUE(first->boolean("unlock"));
    EXPECT_EQ(first->number("star"), 2);
    EXPECT_EQ(first->number("boss"), 0);
    TablePtr second = config->at(2).asTable();
    EXPECT_FALSE(second->boolean("unlock"));
    EXPECT_EQ(second->number("star"), 0);
    EXPECT_EQ(second->number("boss"), 1);
    // The name is the mission's place in its chapter, as text, so entry 20 is "10" and not "20".
    EXPECT_EQ(config->at(20).asTable()->get("name"), Value("10"));
    int misses = 0;
    // Each log line adds 0 or 1. A sum of exactly 1 proves that the search stops at the first gap
    // and does not go on to later ids.
    for (const std::string& t : log.texts())
        misses += t.find("can't find id:8000003") != std::string::npos;
    EXPECT_EQ(misses, 1);
}

TEST_F(Progress, CurrentRunStartsEmpty)
{
    CurGameData& d = gCurGameData();
    EXPECT_TRUE(d.missionID.isNil());
    EXPECT_TRUE(d.gameMode.isNil());
    EXPECT_FALSE(d.guide_once_event_.itemdrop);
    EXPECT_FALSE(d.guide_once_event_.waitTime);
    EXPECT_EQ(d.curGuideScriptMachine, nullptr);
}

namespace {

// Each test gets its own documents folder and an in-memory credential store. The fixture holds on
// to the store as well, so passwords outlast a restart and a test can look into it directly.
class Records : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::CredentialStore::setCurrent(secrets);
    }
    void TearDown() override
    {
        plat::CredentialStore::setCurrent(nullptr);
    }

    // A fresh process over the same documents folder.
    void restart()
    {
        // The data file has to be loaded before the user records are built from it.
        initData(docs.path().string());
        gfInitUserDataTable();
    }

    std::string fileBytes() const { return testing_support::readFileBytes(docs.file("RMS_VELKIN.dat")); }

    TempDir docs;
    ActionRootScope frames;
    std::shared_ptr<plat::MemoryCredentialStore> secrets = std::make_shared<plat::MemoryCredentialStore>();
};

} // namespace

TEST_F(Records, RecordsSurviveARestart)
{
    restart();
    struct Field {
        TablePtr record;
        const char* field;
        Value expected;
    };
    // Each row names a record, a field and the value expected when no file exists yet. The nil for
    // uid means that it has no default and reads as absent.
    const Field defaults[] = {
        {gfGetDataLogin(), "name", Value("")},
        {gfGetDataLogin(), "password", Value("")},
        {gfGetDataSetting(), "movie", Value(false)},
        {gfGetDataSetting(), "music", Value(true)},
        {gfGetDataSetting(), "sound", Value(true)},
        {gfGetDataCustom(), "firstRewardState", Value(0)},
        {gfGetDataCustom(), "maxLevel", Value(0)},
        {gfGetDataCustom(), "setCharInfo", Value(false)},
        {gfGetDataCustom(), "timeRewardDate", Value(0)},
        {gfGetDataCustom(), "timeRewardRefresh", Value(false)},
        {gfGetDataCustom(), "timeRewardTime", Value(0)},
        {gfGetDataCustom(), "uid", Value()},
    };
    for (const Field& f : defaults)
        EXPECT_EQ(f.record->get(f.field), f.expected) << f.field;
    TablePtr buy = gfGetDataCustom()->table("timeRewardBuy");
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->length(), 3u);
    for (const Value& b : buy->listPart())
        EXPECT_EQ(b, Value(false));
    EXPECT_TRUE(gfGetDataCustom()->table("timeRewardCount")->empty());
    EXPECT_TRUE(gfGetDataBattleTower()->empty());
    EXPECT_TRUE(gfGetDataGuideLogs()->empty());
    EXPECT_EQ(gfGetDataConnectServer(), "");

    // Keys 1 and 4 leave a gap, so the table is no plain list and the file must keep the keys
    // themselves, as numbers.
    gfGetDataBattleTower()->set(Value(1), Value("Velkin_a"));
    gfGetDataBattleTower()->set(Value(4), Value("Velkin_b"));
    gfSaveDataBattleTower();
    gfGetDataCustom()->set("maxLevel", Value(12));
    gfGetDataCustom()->set("uid", Value("device-1"));
    // listPart() counts from 0 and at() from 1, so this is the entry that at(2) reads after the
    // restart.
    gfGetDataCustom()->table("timeRewardBuy")->listPart()[1] = Value(true);
    gfSaveDataCustom();
    gfGetDataSetting()->set("music", Value(false));
    gfSaveDataSetting();
    gfGetDataLogin()->set("name", Value("hero"));
    gfGetDataLogin()->set("password", Value("s3cret-pw"));
    gfSaveDataLogin();
    gfSaveDataConnectServer("http://127.0.0.1:9000");
    EXPECT_EQ(gfGetDataConnectServer(), "") << "the loaded address stays until the next start";
    gfSaveDataGuideLogs(Value(Table::record({{"flags", Value(Table::list({Value(1)}))}, {"values", Value(Table::make())}})));
    // One frame runs between the saves and the restart, so that work put off to the next frame is
    // done before the file is read again.
    frames.frames(1);

    restart();
    TablePtr tower = gfGetDataBattleTower();
    EXPECT_EQ(tower->get(Value(1)), Value("Velkin_a"));
    EXPECT_EQ(tower->get(Value(4)), Value("Velkin_b"));
    EXPECT_TRUE(tower->get(Value("4")).isNil()) << "number keys come back as numbers";
    EXPECT_EQ(gfGetDataCustom()->get("maxLevel"), Value(12));
    EXPECT_EQ(gfGetDataCustom()->get("uid"), Value("device-1"));
    EXPECT_EQ(gfGetDataCustom()->table("timeRewardBuy")->at(2), Value(true));
    EXPECT_EQ(gfGetDataSetting()->get("music"), Value(false));
    EXPECT_EQ(gfGetDataSetting()->get("sound"), Value(true));
    EXPECT_EQ(gfGetDataLogin()->get("name"), Value("hero"));
    EXPECT_EQ(gfGetDataLogin()->get("password"), Value("s3cret-pw")) << "from the credential store";
    EXPECT_EQ(gfGetDataConnectServer(), "http://127.0.0.1:9000");
    EXPECT_EQ(gfGetDataGuideLogs()->table("flags")->at(1), Value(1));

    const std::string bytes = fileBytes();
    // Finding the name shows that texts are readable in the file, which gives the password check
    // after it its meaning.
    EXPECT_NE(bytes.find("hero"), std::string::npos);
    EXPECT_EQ(bytes.find("s3cret-pw"), std::string::npos) << "the password never reaches the file";

    // The desktop store forgets the password with the process: the name stays, the password is empty.
    plat::CredentialStore::setCurrent(nullptr);
    restart();
    EXPECT_EQ(gfGetDataLogin()->get("name"), Value("hero"));
    EXPECT_EQ(gfGetDataLogin()->get("password"), Value(""));
}

TEST_F(Records, ACorruptFileIsMovedAsideAndTheDefaultsLoad)
{
    // The text breaks off inside a table, so it cannot be parsed. It has to be in place before
    // restart, which does the reading.
    docs.write("RMS_VELKIN.dat", "return { login = { name = ");
    LogCapture log;
    restart();
    EXPECT_EQ(gfGetDataSetting()->get("music"), Value(true));
    EXPECT_EQ(gfGetDataLogin()->get("name"), Value(""));
    bool movedAside = false;
    // Only the word "corrupt" in some file name is required, so the rest of the name may change
    // freely.
    for (const auto& e : std::filesystem::directory_iterator(docs.path()))
        movedAside |= e.path().filename().string().find("corrupt") != std::string::npos;
    EXPECT_TRUE(movedAside);
}

TEST_F(Records, StoredRecordsOfTheWrongShapeTakeTheirDefaults)
{
    restart();
    // gfSaveData stores any value under any key, which lets the test put shapes into the file that
    // the savers of the single records would not produce: a number for a table, a text for a
    // number and a table for an address.
    gfSaveData(Value(5), Value(DATA_SETTING));
    gfSaveData(Value(Table::record({{"maxLevel", Value("high")}, {"uid", Value("u")}})), Value(DATA_CUSTOM));
    gfSaveData(Value(Table::make()), Value(DATA_CONNECT_SERVER));
    gfSaveData(Value(Table::record({{"name", Value("old")}, {"password", Value("legacy-pw")}})), Value(DATA_LOGIN));
    frames.frames(1);
    // Capturing starts before the restart, because the warnings come while the records load.
    LogCapture log;
    restart();
    EXPECT_EQ(gfGetDataSetting()->get("sound"), Value(true));
    EXPECT_TRUE(log.contains("user record setting is not a table"));
    // Repair works field by field: the text in maxLevel gives way to 0, while uid in the same
    // record is kept.
    EXPECT_EQ(gfGetDataCustom()->get("maxLevel"), Value(0));
    EXPECT_EQ(gfGetDataCustom()->get("uid"), Value("u")) << "fields of the right kind stay";
    EXPECT_EQ(gfGetDataCustom()->table("timeRewardBuy")->length(), 3u) << "missing fields take their defaults";
    EXPECT_TRUE(log.contains("maxLevel"));
    EXPECT_EQ(gfGetDataConnectServer(), "");
    // A password an older file held moves to the credential store and leaves the file on the next save.
    EXPECT_EQ(gfGetDataLogin()->get("password"), Value("legacy-pw"));
    // The move happens during loading, before any save. The file still needs the save and the
    // frame below to lose its copy.
    EXPECT_EQ(secrets->get(DATA_LOGIN), std::optional<std::string>("legacy-pw"));
    gfSaveDataLogin();
    frames.frames(1);
    EXPECT_EQ(fileBytes().find("legacy-pw"), std::string::npos);
    // The lines captured since before the restart cover loading, moving and saving the password.
    for (const auto& line : log.texts())
        EXPECT_EQ(line.find("legacy-pw"), std::string::npos) << "nothing logs the password";
}
