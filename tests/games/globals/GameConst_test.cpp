/*
 * These tests pin the game's constant tables, the named value registry behind them, and the reward
 * and server settings read from it. A constant has a compiled value and a registered one, and the
 * getters take the compiled value as their fallback, so a test stores something in the registry
 * and then reads it back through them. Registry, settings and services are shared by the whole
 * process. A test that depends on first use therefore renews its service before it touches
 * anything, and the fixture registers the constants again before and after each of its tests.
 */
#include "config.h"
#include "games/SceneInit.h"
#include "games/manager/mgrNet.h"
#include "games/data/RewardConfig.h"
#include "games/data/UnlockLevelConfig.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "norva/globals/NamedValues.h"
#include "norva/manager/ResourceManager.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace velkin;
using norva::NamedValues;
using norva::Value;
using testing_support::LogCapture;
using testing_support::TempDir;

TEST(GameConst, StateIdsRunOneToThirtyOneWithoutGaps)
{
    // The array is written in numeric order, so entry i must hold i + 1: ST_NONE at index 0 is 1
    // and ST_UI_LEAVE at index 30 is 31. A new state needs a place here and a higher loop bound.
    const int ids[] = {ST_NONE, ST_CREATE, ST_STANDBY, ST_NORMAL, ST_DEAD, ST_DESTROY, ST_EVOLVE, ST_RESTORE,
                       ST_ARL_DST, ST_BOOM, ST_MOVE, ST_STAND, ST_OPENING, ST_IN_CD, ST_SEARCH_TARGET, ST_PREPARE,
                       ST_ATTACK_BEFORE, ST_ATTACK_IN, ST_ATTACK_AFTER, ST_REVIVE, ST_GAME_SHOW, ST_GAME_STORY,
                       ST_GAME_START, ST_GAME_RUN, ST_GAME_PAUSE, ST_GAME_RESUME, ST_GAME_OVER, ST_UI_CREATE,
                       ST_UI_BUILD, ST_UI_STANDBY, ST_UI_LEAVE};
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(ids[i], i + 1);
}

TEST(GameConst, ABoxAwardIsAHero)
{
    EXPECT_STREQ(ITEM_TYPE_BOX, ITEM_TYPE_VELKIN);
    EXPECT_EQ(ID_ITEM_BOX, ID_ITEM_VELKIN);
    EXPECT_STREQ(viewByDirection(VIEW_ATTACK, DIR_NE), "AttackNE");
    // Directions outside 1 to 5 give an empty text, not null; 0 and 6 are the nearest values on
    // either side.
    EXPECT_STREQ(viewByDirection(VIEW_STAND, 0), "");
    EXPECT_STREQ(viewByDirection(VIEW_STAND, 6), "");
}

class ConstantRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old folder has to be read before the change, or TearDown would have nothing to go
        // back to. The tests write their config rows under dir by relative paths.
        m_oldCwd = plat::fs::workingDirectory();
        EXPECT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
        NamedValues::clear();
        registerGameConstants();
    }
    void TearDown() override
    {
        // Clearing also drops the compiled constants, so they are registered again at once for the
        // tests that follow.
        NamedValues::clear();
        registerGameConstants();
        EXPECT_TRUE(plat::fs::setWorkingDirectory(m_oldCwd));
    }
    TempDir dir;
    std::string m_oldCwd;
};

TEST_F(ConstantRegistry, EveryConstantIsRegisteredWithItsCompiledValue)
{
    EXPECT_EQ(NamedValues::get("GLOBAL_FPS"), Value(10));
    EXPECT_EQ(NamedValues::get("ID_ITEM_GOLD"), Value(10001));
    EXPECT_EQ(NamedValues::get("ITEM_TYPE_BIANBIAN"), Value("bianbian"));
    EXPECT_EQ(NamedValues::get("ST_UI_LEAVE"), Value(31));
    EXPECT_EQ(NamedValues::get("MSG_ADD_TIP"), Value("addTip"));
    // Table positions count from 1, so at(5) is the entry of the last direction.
    EXPECT_EQ(NamedValues::get("VIEW_HURT").asTable()->at(5), Value("HurtF"));
    EXPECT_EQ(addItemTip(1010), "<tip_green>获得钻石%s!</>");
    EXPECT_EQ(addItemTip(1), "");
}

TEST_F(ConstantRegistry, ARowReplacesATunableConstantButNotAFixedOne)
{
    // The four rows cover both outcomes: GLOBAL_FPS and MAX_SIGN take the row's value, while
    // ST_NORMAL and MSG_ADD_TIP keep theirs and leave a log line naming them.
    dir.write("games/r/cfg/Consts.json", R"({"fields":["ID","type","name","value"],"types":["I","S","S","S"],
        "values":[["1","I","GLOBAL_FPS","20"],["2","I","ST_NORMAL","9"],["3","S","MSG_ADD_TIP","other"],
                  ["4","I","MAX_SIGN","30"]]})");
    LogCapture log;
    gfInitAllDataTable();
    EXPECT_EQ(constInt("GLOBAL_FPS", GLOBAL_FPS), 20);
    // The registry now answers 20 for GLOBAL_FPS, yet the period stays at 6, because it is not
    // worked out again when rows load.
    EXPECT_EQ(globalTickPeriod(), 6) << "the tick period was worked out when the bootstrap loaded";
    EXPECT_EQ(mgrNet::SHOW_DELAY_TICKS, 5);
    EXPECT_EQ(constInt("MAX_SIGN", MAX_SIGN), 30);
    EXPECT_EQ(NamedValues::get("ST_NORMAL"), Value(ST_NORMAL));
    EXPECT_EQ(NamedValues::get("MSG_ADD_TIP"), Value("addTip"));
    EXPECT_TRUE(log.contains("ST_NORMAL"));
    EXPECT_TRUE(log.contains("MSG_ADD_TIP"));
    EXPECT_FALSE(log.contains("MAX_SIGN"));
}

TEST_F(ConstantRegistry, TypedGettersKeepTheCompiledValueForAValueOfTheWrongKind)
{
    struct Case {
        Value stored;
        int expected;
    };
    // Only a whole number that fits an int is taken. The text "7" is not converted, 7.5 is not
    // rounded, 1e300 is out of range and nil counts as no value, so these four give the compiled
    // 15.
    const Case cases[] = {{Value(7), 7}, {Value("7"), 15}, {Value(7.5), 15}, {Value(1e300), 15}, {Value(), 15}};
    for (const Case& c : cases) {
        NamedValues::set("MAX_SIGN", c.stored);
        EXPECT_EQ(constInt("MAX_SIGN", MAX_SIGN), c.expected) << norva::toText(c.stored);
    }
    NamedValues::set("SRC_SHADOW", Value(3));
    EXPECT_EQ(constText("SRC_SHADOW", SRC_SHADOW), SRC_SHADOW);
}

TEST_F(ConstantRegistry, FirstRewardTakesTheSkillKindsOnItsFirstUse)
{
    // Renewing comes first so that the RewardConfig() call below is the first use and sees the two
    // values set just before it. Without it, a configuration built by an earlier test would still
    // be in place.
    testing_support::renewService("reward configuration");
    NamedValues::set("drop_ITEM_SK_ELE", Value(10021));
    NamedValues::set("drop_ITEM_SK_TRANCE", Value(10024));
    const RewardConfigData& c = RewardConfig();
    NamedValues::set("drop_ITEM_SK_ELE", Value(1));
    EXPECT_EQ(&c, &RewardConfig());
    ASSERT_EQ(c.firstReward.size(), 4u);
    EXPECT_EQ(RewardConfig().firstReward[0].iconId, 10021) << "read once, at the first use";
    EXPECT_EQ(c.firstReward[1].iconId, 10024);
    EXPECT_EQ(c.firstReward[2].iconId, 1093001);
    EXPECT_EQ(c.firstReward[2].type, ITEM_TYPE_VELKIN);
    EXPECT_EQ(c.firstReward[3].count, 10000);
    EXPECT_EQ(c.refreshStoreId, 1004);
    EXPECT_EQ(UnlockLevelConfig().unlockStar[1], 26);
    EXPECT_EQ(UnlockLevelConfig().storeId, 1008);
}

TEST(RewardConfigTest, TimeRewardBonusBoundsFollowTheRates)
{
    const TimeRewardOffer& offer88 = RewardConfig().timeReward[1];
    struct Case {
        int drawn;
        std::pair<int, int> bounds;
    };
    // Draws 1 to 84 give the 10 to 60 band and 85 to 100 the 60 to 80 band; the cases stand on
    // both ends of each.
    const Case cases[] = {{1, {10, 60}}, {84, {10, 60}}, {85, {60, 80}}, {100, {60, 80}}};
    for (const Case& c : cases)
        EXPECT_EQ(timeRewardBonusBounds(offer88, c.drawn), c.bounds) << c.drawn;
    // The fixed seed makes the fifty draws repeatable. The band drawn is not returned, so only the
    // outer limits 10 and 80 can be checked.
    plat::random::seed(3);
    for (int i = 0; i < 50; ++i) {
        int bonus = timeRewardBonus(offer88);
        EXPECT_GE(bonus, 10);
        EXPECT_LE(bonus, 80);
    }
}

TEST(GlobalVarsTest, WithoutRemoteServersTheGameEntryStandsUnderTheLoopbackName)
{
    testing_support::renewService("global vars");
    EXPECT_EQ(CONN_HANDLER_NAME_GAME, "fake");
    auto& addrs = gServerAddrs();
    ASSERT_EQ(addrs.size(), 2u);
    EXPECT_EQ(addrs.at("auth").port, "9101");
    EXPECT_EQ(addrs.at("fake").port, "9103");
    EXPECT_EQ(addrs.at("fake").ip, "");
}

TEST(GlobalVarsTest, ServerHostGetsASecureSchemeUnlessItNamesOne)
{
    struct Case {
        const char* host;
        const char* ip;
    };
    const Case cases[] = {{"", ""},
                          {"game.example", "https://game.example"},
                          {"https://game.example", "https://game.example"},
                          {"http://127.0.0.1", "http://127.0.0.1"}};
    for (const Case& c : cases)
        EXPECT_EQ(serverHostWithScheme(c.host), c.ip) << c.host;

    config::get().SERVER_HOST = "play.example";
    rebuildServerAddrs();
    EXPECT_EQ(gServerAddrs().at("auth").ip, "https://play.example");
    // The host must be emptied before the second rebuild, since that rebuild is expected to log
    // the missing host once IS_CONN_SERVER is on.
    config::get().SERVER_HOST.clear();
    IS_CONN_SERVER = true;
    LogCapture log;
    rebuildServerAddrs();
    EXPECT_TRUE(log.contains("no server host"));
    testing_support::renewService("global vars");
}

TEST(GlobalVarsTest, DevDebugPrintsOnlyWhileSwitchedOn)
{
    testing_support::renewService("global vars");
    LogCapture log;
    g_dev_debug({Value("hidden")});
    EXPECT_FALSE(log.contains("hidden"));
    // The switch is read at each call, so the same function that stayed silent above now prints,
    // with its tag in front of the values.
    gDevDebug = true;
    g_dev_debug({Value("shown"), Value(3)});
    EXPECT_TRUE(log.contains(std::string(DEV_DEBUG_TAG)));
    EXPECT_TRUE(log.contains("shown"));
    testing_support::renewService("global vars");
    EXPECT_EQ(SysActived()->keyedSize(), 9u);
}
