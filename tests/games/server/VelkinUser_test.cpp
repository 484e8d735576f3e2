/*
 * Exercises the player record on its own, without a session: changes to currency, heroes, skill
 * points, missions and power, and the way to storage and back. Changes go through methods that
 * keep values within limits and log what they cut or refuse. GoldChange also raises toDBFlag when
 * it is given a delta other than 0. The loading tests feed in damaged or odd records and expect
 * defaults, skipped entries or a copy set aside. Time is passed in or taken from the fixture's
 * now, so results do not depend on the real clock.
 */
#include "ServerFixture.h"
#include "games/protocol/GameProtocol.h"

using namespace velkin;
using namespace server_fixture;

TEST_F(ServerTest, CurrencyChangesAreCutToTheirLimitsWithWarnings)
{
    struct Case {
        const char* what;
        int start;
        long long delta;
        int expected;
        const char* warning;
    };
    // Gold is capped at 1000 here, so 900 + 500 = 1400 is cut to 1000, and 100 - 150 = -50 is
    // raised to 0. The delta of 5000000000 does not fit in 32 bits, so it has to stay 64 bits wide
    // until the limit is applied.
    const std::vector<Case> cases = {
        {"spend more than held", 100, -150, 0, "gold was limited by gold min :"},
        {"past the limit", 900, 500, 1000, "gold was limited by gold max :"},
        {"a sum past 32 bits", 900, 5000000000LL, 1000, "gold was limited by gold max :"},
        {"plain", 10, 5, 15, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        VelkinUser u;
        u.Gold = c.start;
        u.GoldChange(c.delta, "test");
        EXPECT_EQ(u.Gold, c.expected);
        EXPECT_TRUE(u.toDBFlag);
        if (c.warning) {
            EXPECT_TRUE(log.contains(c.warning));
        }
    }
    VelkinUser u;
    u.GoldChange(0, "nothing");
    EXPECT_FALSE(u.toDBFlag) << "a delta of 0 changes nothing";
}

TEST_F(ServerTest, HeroAddsAndRemovals)
{
    VelkinUser u;
    // With room for one hero, the second gets in only by force, and the capacity becomes 1 - 2 =
    // -1. Code that reads VelkinCapacity must therefore expect negative values.
    u.BagMax = 1;
    auto a = velkin_createVelkin(&u, norva::Value(1011001));
    auto b = velkin_createVelkin(&u, norva::Value(1011002));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->Index, b->Index) << "two heroes of one second differ by the counter";
    ASSERT_EQ(a->Skills.size(), 1u);
    EXPECT_EQ(a->Skills[0].DBId, 2001);
    EXPECT_TRUE(u.VelkinAdd(a, false));
    EXPECT_FALSE(u.VelkinAdd(b, false)) << "a full bag refuses silently";
    EXPECT_TRUE(u.VelkinAdd(b, true));
    EXPECT_EQ(u.VelkinCapacity(), -1);
    // Force overrides the bag limit but not the check for a hero already held.
    EXPECT_FALSE(u.VelkinAdd(a, true));
    EXPECT_TRUE(log.contains("VelkinUser:VelkinAdd: velkin re add"));
    // The copy has the same Index as the stored hero but is another object. VelkinDel wants the
    // very object in the list, so an equal copy removes nothing.
    auto twin = std::make_shared<Velkin>(*a);
    EXPECT_FALSE(u.VelkinDel(twin));
    EXPECT_TRUE(log.contains("VelkinUser:VelkinDel: diff velkin obj"));
    EXPECT_TRUE(u.VelkinDel(a));
    EXPECT_EQ(u.VelkinListSize, 1);
    EXPECT_EQ(velkin_createVelkin(&u, norva::Value(999)), nullptr);
}

TEST_F(ServerTest, SkillPointsKeepTheirKeyAtZero)
{
    VelkinUser u;
    u.SkillPointChange(norva::Value(10001), 2);
    // 2 - 3 would be -1 and is cut to 0. The entry stays in the map, so a count of 1 with value 0
    // is a valid state.
    u.SkillPointChange(norva::Value(10001), -3);
    EXPECT_TRUE(log.contains("skill point was limited by skill point min :"));
    ASSERT_EQ(u.SkillPoints.count("10001"), 1u);
    EXPECT_EQ(u.SkillPointGet(norva::Value(10001)), 0);
    EXPECT_TRUE(u.SkillPointChange(norva::Value(), 1).has_value());
}

TEST_F(ServerTest, MissionUnlocksAndEnds)
{
    // 70001 has no previous mission and opens by itself. 70002 waits for 70001, and 70011 names a
    // previous mission that has no row here, so it takes force.
    table(DATA_KEY_MISSION, R"([{"ID":70001,"preID":[],"taxe":7,"NextMission":[70002]},
                                {"ID":70002,"preID":[70001],"taxe":8,"NextMission":[70003]},
                                {"ID":70011,"preID":[70010]}])");
    VelkinUser u;
    u.RefreshMissionList();
    EXPECT_EQ(u.Missions.size(), 1u) << "only missions without a previous one open by themselves";
    EXPECT_FALSE(u.unlockMission(70011, false)) << "a chapter's first mission needs force";
    EXPECT_TRUE(u.unlockMission(70011, true));
    EXPECT_FALSE(u.unlockMission(70011, true)) << "a log exists";
    auto row = gfGetMission(norva::Value(70001)).asTable();
    // One star records the win but leaves Tax at 0. The update carries the finished mission and
    // also 70002, which this win unlocks.
    auto [update, err] = u.OnMissionEnd(row, 1);
    EXPECT_FALSE(err);
    ASSERT_TRUE(update);
    EXPECT_EQ(*norva::toJson(norva::Value(update)),
              R"({"Missions":[{"Id":70001,"Star":1,"Tax":0,"Open":true},{"Id":70002,"Star":0,"Tax":0,"Open":false}]})");
    // Three stars set Tax to the row's taxe, 7. The update now lists one mission, since 70002 was
    // already unlocked.
    auto [update3, err3] = u.OnMissionEnd(row, 3);
    EXPECT_EQ(u.Missions[70001].Tax, 7);
    EXPECT_EQ(update3->table("Missions")->length(), 1u) << "nothing unlocked on a later win";
    auto [none, missing] = u.OnMissionEnd(gfGetMission(norva::Value(70011)).asTable(), 1);
    (void)none;
    // With its log erased the mission still has a row, yet ending it must give an error: a mission
    // has to be unlocked before it can end.
    u.Missions.erase(70011);
    auto [n2, e2] = u.OnMissionEnd(gfGetMission(norva::Value(70011)).asTable(), 1);
    EXPECT_TRUE(e2.has_value());
}

TEST_F(ServerTest, PowerComesBackOverTheCalendarClock)
{
    struct Case {
        const char* what;
        int cur;
        std::int64_t lastAgo; // seconds before now; negative: in the future
        int expectedCur;
        std::int64_t expectedLastAgo;
        std::int64_t nextTime;
    };
    // power_RESTORE_TIME 300, power_RESTORE_VALUE 1, PowerMax 60.
    const std::vector<Case> cases = {
        {"two whole periods", 10, 600, 12, 0, 300},
        {"a part period carries on", 10, 700, 12, 100, 200},
        {"less than a period", 10, 299, 10, 299, 1},
        {"the cap reached", 59, 3000, 60, 0, 300},
        {"at the cap nothing changes", 60, 3000, 60, 3000, 300},
        {"a clock set back", 10, -500, 10, 0, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VelkinUser u;
        u.PowerMax = 60;
        u.PowerCur = c.cur;
        u.PowerLastTime = now - c.lastAgo;
        u.regeneratePower(now);
        EXPECT_EQ(u.PowerCur, c.expectedCur);
        EXPECT_EQ(now - u.PowerLastTime, c.expectedLastAgo);
        // Asked after regeneratePower, because the waiting time is counted from the last time that
        // call has just moved.
        EXPECT_EQ(u.powerNextTime(now), c.nextTime);
    }
    // A restore time of 0 means no regeneration: power stays as it is however long ago the last
    // time was, and the waiting time is 0.
    setConst("power_RESTORE_TIME", norva::Value(0));
    VelkinUser off;
    off.PowerMax = 60;
    off.PowerCur = 1;
    off.PowerLastTime = now - 10000;
    EXPECT_FALSE(off.regeneratePower(now));
    EXPECT_EQ(off.powerNextTime(now), 0) << "regeneration off";
}

TEST_F(ServerTest, SavedRecordsOfTheWrongShapeTakeDefaults)
{
    // Gold is a text and 1e300 is far beyond an integer, so both fall back to 0 while the valid
    // PowerCur beside them is kept. One bad field must not cost the player the rest of the record.
    auto saved = json(R"({"Gold":"lots","Diamond":1e300,"PowerCur":5,
        "VelkinList":{"x":{"DBId":1011001},"Velkin_0_1":{"Index":"Velkin_0_1","DBId":424242,"VelkinData":{"ID":424242}}},
        "SkillPoints":{"10001":3},"Missions":{"70001":{"Id":70001,"Star":2}}})");
    VelkinUser u(*saved.asTable());
    EXPECT_EQ(u.Gold, 0);
    EXPECT_EQ(u.Diamond, 0);
    EXPECT_EQ(u.PowerCur, 5);
    EXPECT_TRUE(log.contains("Gold"));
    EXPECT_EQ(u.VelkinListSize, 1) << "the entry without Index is skipped";
    EXPECT_TRUE(u.VelkinGet("Velkin_0_1")) << "a hero whose row is gone keeps its saved row";
    EXPECT_EQ(u.SkillPoints["10001"], 3);
    EXPECT_EQ(u.Missions[70001].Star, 2);
    auto back = u.toTable();
    EXPECT_TRUE(back->table("SkillPoints")->get("10001").isNumber()) << "text keys stay texts";
    EXPECT_TRUE(back->table("Missions")->get(norva::Value(70001)).isTable()) << "mission keys stay numbers";
}

TEST_F(ServerTest, AnUnreadableRecordIsKeptAside)
{
    // Loading fails, but the text is stored again under a key ending in the current time, so a
    // later save under RECORD_KEY does not destroy the sole copy.
    gfSaveData(norva::Value("not a record"), norva::Value(VelkinUser::RECORD_KEY));
    VelkinUser u;
    EXPECT_FALSE(u.RealFromDB());
    EXPECT_TRUE(log.contains("the saved player record is not a record"));
    EXPECT_EQ(gfLoadData(norva::Value("RMS_data.bad-" + std::to_string(now))).asString(), "not a record");
}

TEST_F(ServerTest, PendingOrdersAndTheFirstRewardAreSavedWithTheRecord)
{
    VelkinUser u;
    // Two orders more than the limit push out o0 and o1. Store ids repeat as 1005, 1006, 1007, so
    // 1006 belongs to o1, o4, o7 and so on.
    for (int i = 0; i < static_cast<int>(VelkinUser::ORDERS_MAX) + 2; ++i)
        u.openOrder({1005 + i % 3, "o" + std::to_string(i), 20 + i});
    EXPECT_EQ(u.PendingOrders.size(), VelkinUser::ORDERS_MAX);
    EXPECT_EQ(u.PendingOrders.front().orderId, "o2") << "the oldest orders go first";
    EXPECT_TRUE(log.contains("too many pending orders"));
    u.firstRealMoneyGrant();
    u.claimFirstReward(1000);

    auto saved = u.toTable();
    // The first bad order has a number as its OrderId, the second a fractional Count. Both are
    // appended at the end, so finding the user's own last order at the back after loading shows
    // that they were dropped.
    saved->table("PendingOrders")->push(json(R"({"StoreID":1005,"OrderId":7,"Count":1})"));
    saved->table("PendingOrders")->push(json(R"({"StoreID":1005,"OrderId":"x","Count":0.5})"));
    VelkinUser back(*saved);
    ASSERT_EQ(back.PendingOrders.size(), VelkinUser::ORDERS_MAX) << "malformed orders are skipped";
    EXPECT_EQ(back.PendingOrders.back().orderId, u.PendingOrders.back().orderId);
    EXPECT_EQ(back.PendingOrders.back().count, u.PendingOrders.back().count);
    EXPECT_TRUE(back.firstRewardKnown());
    EXPECT_FALSE(back.firstRewardDue(1000)) << "claimed";
    EXPECT_TRUE(back.firstRewardDue(1001));
    EXPECT_FALSE(back.firstRewardDue(1005)) << "no first-reward row";

    // o1 was the first order for 1006 but was pushed out, which leaves o4 as the oldest match.
    auto order = back.takeOrder(1006);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->orderId, "o4");
    // 1000 was claimed before the record was saved, so after this loop 1000 to 1003 are all
    // claimed and the state reads as claimed.
    for (int id : {1001, 1002, 1003})
        back.claimFirstReward(id);
    EXPECT_EQ(back.FirstRewardState, FIRST_REWARD_CLAIMED);
    back.adoptFirstRewardState(norva::Value(0));
    EXPECT_EQ(back.FirstRewardState, FIRST_REWARD_CLAIMED) << "a record that knows its state keeps it";

    VelkinUser fresh;
    // This user has no known state yet, so the value passed in is looked at; 7 is out of range and
    // becomes FIRST_REWARD_NONE with a warning.
    fresh.adoptFirstRewardState(norva::Value(7));
    EXPECT_EQ(fresh.FirstRewardState, FIRST_REWARD_NONE);
    EXPECT_TRUE(log.contains("firstRewardState is not 0, 1 or 2"));
}
