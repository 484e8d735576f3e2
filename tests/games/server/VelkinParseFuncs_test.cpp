/*
 * Sends commands with JSON data to the local game server through a probe session and checks both
 * the reply frames and the server's user object. ServerHandlerTest supplies constants, tables and
 * a user with known funds; OfferTest adds the daily offers and a payment platform that records its
 * calls. Tests that expect a refusal often compare the user serialized before and after, so an
 * unwanted change to saved state shows. Requests within a test share one user, so their order is
 * part of the expected numbers.
 */
#include "ProbeSession.h"
#include "ServerFixture.h"
#include "games/globals/_GVar.h"
#include "games/protocol/GameProtocol.h"
#include "games/server/ServerPlatform.h"
#include "games/server/VelkinParseFuncs.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Json.h"

using namespace velkin;
using namespace server_fixture;
using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

class ServerHandlerTest : public ServerTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the lines below override some of its values.
        // GOLD_LIMIT rises from 1000 to 100000, which keeps sums such as the 2362 gold of the
        // store test under the limit.
        ServerTest::SetUp();
        setConst("drop_ITEM_STATICAWARD", Value(7));
        setConst("GOLD_LIMIT", Value(100000));
        setConst("lotteryPayGold", Value(100));
        setConst("lotteryPayDiamond", Value(10));
        setConst("lotteryPayComboGold", Value(900));
        setConst("lotteryPayComboDiamond", Value(90));
        setConst("lotteryDropIdGold", Value(1));
        setConst("lotteryDropIdDiamond", Value(2));
        setConst("COMBO_LOTTERY", Value(10));
        setConst("LOTTERY_BY_DIAMOND", Value(10));
        setConst("LOTTERY_RECEIVE_DIAMOND", Value(30));
        setConst("velkinUpgradeGold", Value(100));
        // Tower 1011001 climbs to 1011002 for 100 experience and to 1011003 for 200 more, where
        // the chain ends with nextID 0. Row 1031001 points at 1039999, which has no row, to
        // provoke the broken chain error. carryExp is what a hero yields when it is used up in an
        // upgrade.
        table(DATA_KEY_TOWER, R"([
            {"ID":1011001,"name":"A","level":1,"nextID":1011002,"nextExp":100,"carryExp":40},
            {"ID":1011002,"name":"A","level":2,"nextID":1011003,"nextExp":200,"carryExp":80},
            {"ID":1011003,"name":"A","level":3,"nextID":0,"nextExp":0,"carryExp":120},
            {"ID":1021001,"name":"B","level":1,"nextID":0,"carryExp":150},
            {"ID":1031001,"name":"C","level":1,"nextID":1039999,"nextExp":10,"carryExp":10}])");
        // Most texts read "t" plus their id, so an expected "t162" tells which row the handler
        // picked. Rows 105, 107 and 170 hold format marks instead, to check that the handler fills
        // in its numbers.
        auto texts = Table::make();
        for (int id : {100, 101, 102, 103, 104, 106, 120, 121, 122, 124, 143,
                       150, 151, 152, 161, 162, 163, 164, 167, 168, 169, 171})
            texts->set(Value(id),
                       Value(Table::record({{"ID", Value(id)}, {"cn", Value("t" + std::to_string(id))}})));
        texts->set(Value(105), Value(Table::record({{"ID", Value(105)}, {"cn", Value("cost %d")}})));
        texts->set(Value(107), Value(Table::record({{"ID", Value(107)}, {"cn", Value("%s, level %d")}})));
        texts->set(Value(170), Value(Table::record({{"ID", Value(170)}, {"cn", Value("left %d")}})));
        gfInitOneDataTable(Value(DATA_KEY_SERVER_TEXT), Value(texts));
        // Drop rows: 1 a hero every roll, 2 nothing, 9 a broken random method.
        table(DATA_KEY_DROP_LIST4Server, R"([{"ID":1,"RandomMethod":1,"Datas":[[10000,5,1]]},
            {"ID":2,"RandomMethod":1,"Datas":[]},{"ID":9,"RandomMethod":9,"Datas":[[10000,1,1,1]]},
            {"ID":11,"RandomMethod":1,"Datas":[[10000,1,10,10]]},{"ID":12,"RandomMethod":1,"Datas":[[10000,1,20,20]]},
            {"ID":13,"RandomMethod":1,"Datas":[[10000,1,30,30]]},{"ID":21,"RandomMethod":1,"Datas":[[10000,2,1,1]]},
            {"ID":22,"RandomMethod":1,"Datas":[[10000,2,2,2]]},{"ID":23,"RandomMethod":1,"Datas":[[10000,2,3,3]]}])");
        table(DATA_KEY_DROP_VELKIN,
              R"([{"ID":1,"towers":[2],"starMin":1,"starMax":1,"levelMin":1,"levelMax":1}])");
        // On a win, awardStatic pays by the stars reached: rows 11 to 13 give 10, 20 or 30 gold.
        // Rows 21 to 23 in award give 1, 2 and 3 diamonds, paid once for each star won for the
        // first time.
        table(DATA_KEY_MISSION,
              R"([{"ID":70001,"storys":[0,0,0,0],"power":5,"lootsLimit":[0],"enemyGroups":[],
            "missionHP":10,"mastery":[3,6,10],"awardStatic":[11,12,13],"award":[21,22,23],"NextMission":[70002]},
            {"ID":70002,"preID":[70001],"storys":[0,0,0,0],"power":0,"missionHP":10,"mastery":[3,6,10]}])");
        table(DATA_KEY_STATIC_AWARD,
              R"([{"ID":501,"Datas":[[1,100],[5,1021001]]},{"ID":502,"Datas":[[2,7]]}])");
        // Store rows are keyed by StoreID, so the table helper, which keys by ID, does not fit.
        // Many rows carry one odd value for one refusal: limits of -2 and 2.5, an unknown price
        // type in row 5, an unknown item type in row 10, a negative price in row 11 and a count of
        // 0 in row 12.
        auto store = Table::make();
        auto rows = json(R"([
            {"StoreID":1,"ItemID":0,"Type":1,"PriceType":1,"Price":50,"Count":500,"Limit":3,"Tip":"N"},
            {"StoreID":2,"ItemID":0,"Type":1,"PriceType":1,"Price":0,"Count":1,"Limit":0,"Tip":"N"},
            {"StoreID":3,"ItemID":0,"Type":1,"PriceType":1,"Price":0,"Count":1,"Limit":-2,"Tip":"N"},
            {"StoreID":4,"ItemID":0,"Type":1,"PriceType":1,"Price":0,"Count":1,"Limit":2.5,"Tip":"N"},
            {"StoreID":5,"ItemID":0,"Type":1,"PriceType":4,"Price":0,"Count":9,"Limit":-1,"Tip":"N"},
            {"StoreID":6,"ItemID":1021001,"Type":5,"PriceType":1,"Price":50,"Count":1,"Limit":-1,"Tip":"N"},
            {"StoreID":7,"ItemID":501,"Type":7,"PriceType":2,"Price":10,"Count":2,"Limit":-1,"Tip":"N"},
            {"StoreID":8,"ItemID":0,"Type":1,"PriceType":1,"Price":0,"Count":1,"Limit":-1,"Tip":""},
            {"StoreID":9,"ItemID":0,"Type":1,"PriceType":1,"Price":0,"Count":1,"Limit":-1,"Tip":"own text"},
            {"StoreID":10,"ItemID":0,"Type":99,"PriceType":1,"Price":50,"Count":1,"Limit":-1,"Tip":"N"},
            {"StoreID":11,"ItemID":0,"Type":1,"PriceType":1,"Price":-1,"Count":1,"Limit":-1,"Tip":"N"},
            {"StoreID":12,"ItemID":0,"Type":1,"PriceType":1,"Price":0,"Count":0,"Limit":-1,"Tip":"N"},
            {"StoreID":13,"ItemID":0,"Type":10001,"PriceType":2,"Price":5,"Count":2,"Limit":-1,"Tip":"N"}])");
        for (const Value& r : rows.asTable()->listPart())
            store->set(r.asTable()->get("StoreID"), r);
        gfInitOneDataTable(Value(DATA_KEY_STORE), Value(store));

        ProbeSession::Options o;
        o.storeDir = dir.path().string();
        o.now = now;
        o.loadTables = false;
        session = std::make_unique<ProbeSession>(o);
        // These are the funds the expected sums start from: 1000 gold, 100 diamonds and 10 bag
        // places. They are written straight to the user, so no reply frame comes of it.
        user().Gold = 1000;
        user().Diamond = 100;
        user().BagMax = 10;
    }
    VelkinUser& user() { return *gServerUser(); }
    // Puts the hero on the user without sending a command; tests then name it in requests by its
    // Index.
    VelkinPtr addHero(int dataId)
    {
        auto h = velkin_createVelkin(&user(), Value(dataId));
        EXPECT_TRUE(user().VelkinAdd(h, true));
        return h;
    }
    // Returns the frames that this one command caused, so the size of the result is the number of
    // replies. An empty result is how the tests recognise a request the server logged as an error,
    // or one it has no reply for.
    std::vector<ProbeSession::Frame> call(int cmd, const std::string& data = "null")
    {
        session->sendJson(cmd, data);
        session->settle();
        return session->takeNew();
    }
    // Takes the final frame because most handlers send the changed base info or hero first and
    // their own answer last. A successful upgrade is the other way round, with its answer in
    // front, so that test reads the frames from call. The result is null when nothing came back.
    TablePtr last(int cmd, const std::string& data = "null")
    {
        auto frames = call(cmd, data);
        return frames.empty() ? nullptr : frames.back().data.asTable();
    }
    // A grant without a charge is asked for as the platform's payment result would: against an
    // order the server opened for the row.
    std::string buy(int storeId, int cmd = CMD_BUY_ITEM)
    {
        // A real-money grant needs an open order for the row, or the server gives nothing. For row
        // 5 this opens "order-5" with a count of 9, the same as the row's own.
        if (cmd == CMD_RMB_BUY_ITEM)
            user().openOrder({storeId, "order-" + std::to_string(storeId), 9});
        auto reply = last(cmd, R"({"StoreID":)" + std::to_string(storeId) + "}");
        if (!reply)
            return "(no reply)";
        // A reply without "Datas" granted nothing, so the mark is added to its text. A purchase
        // whose row has an empty tip returns "", which is therefore a success.
        return reply->string("Desc") + (reply->has("Datas") ? "" : " (refused)");
    }
    std::unique_ptr<ProbeSession> session;
};

} // namespace

// Calls the experience function directly, without messages. From 1011001, 350 points pay 100 for
// level 2 and 200 for level 3; the remaining 50 have no further level and are lost, so the
// experience ends at 0. When the next row cannot be found, the hero keeps its id and the added 20
// while the error is returned.
TEST_F(ServerHandlerTest, TheLevelChainCarriesOverflowAndStopsAtTheTop)
{
    struct Case {
        int dataId;
        int exp;
        long long add;
        int endId;
        int endExp;
        bool levelled;
        bool error;
    };
    const Case cases[] = {
        {1011001, 0, 99, 1011001, 99, false, false},
        {1011001, 0, 100, 1011002, 0, true, false},
        {1011001, 50, 100, 1011002, 50, true, false},
        {1011001, 0, 350, 1011003, 0, true, false},  // two levels, the rest beyond the top lost
        {1011003, 30, 10, 1011003, 0, false, false}, // at the top
        {1011001, 0, 0, 1011001, 0, false, false},
        {1011001, 0, -5, 1011001, 0, false, true},
        {1031001, 0, 20, 1031001, 20, false, true}, // the next row is missing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dataId) + " +" + std::to_string(c.add));
        auto hero = velkin_createVelkin(&user(), Value(c.dataId));
        hero->Exp = c.exp;
        // The two results are independent: whether a level was gained, and an optional error text
        // that is empty on success.
        auto [levelled, err] = velkin_addExp(&user(), hero.get(), c.add);
        EXPECT_EQ(hero->DBId, c.endId);
        EXPECT_EQ(hero->Exp, c.endExp);
        EXPECT_EQ(levelled, c.levelled);
        EXPECT_EQ(err.has_value(), c.error);
    }
}

TEST_F(ServerHandlerTest, UpgradeChecksInOrderThenLevelsChargesAndRemoves)
{
    auto main = addHero(1011001);
    auto top = addHero(1011003);
    auto m1 = addHero(1021001);
    auto m2 = addHero(1011001);
    auto broken = addHero(1031001);
    // An empty subs text leaves the SubIndexes field out altogether, which the server answers with
    // 40; a present but empty list is a different case and gets 41.
    auto req = [](const std::string& mainIndex, const std::string& subs) {
        return R"({"MainIndex":")" + mainIndex + R"(")" + (subs.empty() ? "" : R"(,"SubIndexes":)" + subs) +
               "}";
    };
    struct Case {
        std::string request;
        int code;
    };
    call(CMD_GET_BASE_INFO); // the first message opens the mission logs
    // Some requests are wrong in two ways, and their code shows which check comes first. An
    // unknown main hero with an empty list gives 10 and a hero at the top level gives 20, not 41.
    // Code 30 covers a list with an unknown hero, the main hero itself, a duplicate, or an object
    // in place of an array.
    const Case refusals[] = {
        {req("missing", "[]"), 10},
        {req(top->Index, "[]"), 20},
        {req(main->Index, R"(["missing"])"), 30},
        {req(main->Index, R"([")" + main->Index + R"("])"), 30},
        {req(main->Index, R"([")" + m1->Index + R"(",")" + m1->Index + R"("])"), 30},
        {req(main->Index, R"({"a":")" + m1->Index + R"("})"), 30},
        {req(main->Index, ""), 40},
        {req(main->Index, "[]"), 41},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.request);
        // The whole user is serialized, so a change in any saved field shows. The base info
        // request was sent earlier because opening the mission logs alters the user and would
        // spoil the first comparison.
        std::string before = *norva::toJson(Value(user().toTable()));
        auto frames = call(CMD_VELKIN_UPGRADE, c.request);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].data.asTable()->number("Code"), c.code);
        EXPECT_EQ(*norva::toJson(Value(user().toTable())), before);
    }
    // The two heroes used up carry 150 + 40 = 190 experience, and at 100 gold per 100 that costs
    // 190. With 189 the request is one gold short.
    user().Gold = 189;
    auto poor =
        last(CMD_VELKIN_UPGRADE, req(main->Index, R"([")" + m1->Index + R"(",")" + m2->Index + R"("])"));
    EXPECT_EQ(poor->number("Code"), 50);
    EXPECT_EQ(poor->string("Desc"), "cost 190");

    // A broken chain fails before any change: the hero keeps its level and nothing is charged.
    std::string before = *norva::toJson(Value(user().toTable()));
    // The 40 experience of m2 passes the 10 that the broken hero needs, so the server must look up
    // its next row and fails there. The 189 gold would cover the cost of 40, so the empty reply is
    // not about money.
    EXPECT_TRUE(call(CMD_VELKIN_UPGRADE, req(broken->Index, R"([")" + m2->Index + R"("])")).empty());
    EXPECT_TRUE(log.contains("nextId(1039999) is invalid"));
    EXPECT_EQ(*norva::toJson(Value(user().toTable())), before);

    user().Gold = 190;
    auto frames =
        call(CMD_VELKIN_UPGRADE, req(main->Index, R"([")" + m1->Index + R"(",")" + m2->Index + R"("])"));
    // The answer comes first, then the upgraded hero, then one frame for each hero used up, with a
    // DBId of 0 as the sign of removal, and the base info last. Of the 190 experience 100 pay for
    // level 2, and 90 remain.
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].data.asTable()->string("Desc"), "t106, level 2");
    EXPECT_EQ(frames[1].data.asTable()->number("DBId"), 1011002);
    EXPECT_EQ(frames[1].data.asTable()->number("Exp"), 90);
    EXPECT_EQ(frames[2].data.asTable()->number("DBId"), 0);
    EXPECT_EQ(frames[3].data.asTable()->number("DBId"), 0);
    EXPECT_EQ(frames[4].data.asTable()->number("gold"), 0) << "exactly the cost leaves 0";
    EXPECT_FALSE(user().VelkinGet(m1->Index));
    EXPECT_FALSE(user().VelkinGet(m2->Index));
    auto list = last(CMD_GET_VELKIN_LIST);
    // The list is asked for again to see that the server stored what the upgrade frame reported.
    // The flag keeps the test from passing when the hero is not in the list at all.
    bool seen = false;
    for (const Value& h : list->listPart())
        if (h.asTable()->string("Index") == main->Index) {
            seen = true;
            EXPECT_EQ(h.asTable()->number("Exp"), 90);
        }
    EXPECT_TRUE(seen);
}

TEST_F(ServerHandlerTest, TheUpgradeChargesTheShownCostRoundedUpFromTheConstant)
{
    // 190 experience at 125 gold per 100: the window shows 237.5, the server charges 238.
    setConst("velkinUpgradeGold", Value(125));
    auto main = addHero(1011001);
    auto m1 = addHero(1021001);
    auto m2 = addHero(1011001);
    const std::string request =
        R"({"MainIndex":")" + main->Index + R"(","SubIndexes":[")" + m1->Index + R"(",")" + m2->Index + R"("]})";
    call(CMD_GET_BASE_INFO);
    // 190 * 125 / 100 is 237.5 and becomes 238; 1 * 125 / 100 is 1.25 and becomes 2. Rounding to
    // the nearest number would give 1 for the second, so this pair tells rounding up from rounding
    // off.
    EXPECT_EQ(velkinUpgradeCost(190), 238);
    EXPECT_EQ(velkinUpgradeCost(1), 2) << "a fraction of a gold is a whole gold";
    user().Gold = 237;
    auto poor = last(CMD_VELKIN_UPGRADE, request);
    EXPECT_EQ(poor->number("Code"), 50) << "one gold short of the rounded cost";
    EXPECT_EQ(poor->string("Desc"), "cost 238");
    EXPECT_EQ(user().Gold, 237);
    user().Gold = 300;
    // The same request can be sent again because the refusal left the heroes in the bag. It now
    // pays 238 out of 300, leaving 62.
    auto frames = call(CMD_VELKIN_UPGRADE, request);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[4].data.asTable()->number("gold"), 62);

    // Without the constant: logged, 100 per 100.
    setConst("velkinUpgradeGold", Value());
    EXPECT_EQ(velkinUpgradeCost(190), 190);
    EXPECT_TRUE(log.contains("no velkinUpgradeGold constant"));
}

TEST_F(ServerHandlerTest, FirstClearAwardsFollowBestAndStars)
{
    // Plays one whole round, since a mission has to be started before it can be ended. The start
    // answers with two frames and takes 5 power, and the end's last frame holds the result.
    auto end = [&](int hp, bool win) {
        auto start = call(CMD_MISSION_START, R"({"MissionId":70001})");
        EXPECT_EQ(start.size(), 2u);
        auto frames = call(CMD_MISSION_END, R"({"MissionId":70001,"MissionHP":)" + std::to_string(hp) +
                                                R"(,"IsWin":)" + (win ? "true" : "false") + "}");
        return frames.back().data.asTable()->table("Data")->table("Result");
    };
    // Enough power for the five rounds that follow, one lost and four won, at 5 power each: 60 -
    // 25 = 35.
    user().PowerCur = 60;
    auto lost = end(10, false);
    EXPECT_FALSE(lost->boolean("IsWin"));
    // Best is one more than the highest star count reached, so a lost round, with no stars, leaves
    // it at 1.
    EXPECT_EQ(user().Missions[70001].Best, 1);
    struct Case {
        int hp;
        int stars;
        const char* firstAward;
        int best;
    };
    // The mission's mastery limits are 3, 6 and 10 health, so 6 left means two stars. That first
    // win pays the first-time awards of stars one and two and sets Best to 3. The one-star win
    // after it pays nothing new and does not lower Best; three stars then pay just the third
    // award, and a repeat pays none.
    const Case cases[] = {
        {6, 2, R"([{"D":[1]},{"D":[2]}])", 3},
        {3, 1, "[]", 3},
        {10, 3, R"([{"D":[3]}])", 4},
        {10, 3, "[]", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        auto r = end(c.hp, true);
        EXPECT_EQ(r->number("Star"), c.stars);
        EXPECT_EQ(*norva::toJson(r->get("FirstAward")), c.firstAward);
        EXPECT_EQ(user().Missions[70001].Best, c.best);
        EXPECT_EQ(*norva::toJson(r->get("Award")),
                  R"({"G":[)" + std::to_string(c.stars * 10) + R"(],"D":[0]})")
            << "the star award plus the pickings";
    }
    EXPECT_EQ(user().PowerCur, 60 - 25);
    // The first win opened 70002; its unlock now answers an empty list, an id without a row too.
    EXPECT_TRUE(user().Missions.count(70002));
    EXPECT_EQ(*norva::toJson(last(CMD_MISSION_UNLOCK, R"({"missionId":70002})")->get("Missions")), "[]");
    EXPECT_EQ(*norva::toJson(last(CMD_MISSION_UNLOCK, R"({"missionId":70099})")->get("Missions")), "[]");
    user().PowerCur = 4;
    auto refused = call(CMD_MISSION_START, R"({"MissionId":70001})");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].data.asTable()->number("Code"), 10);
    user().PowerCur = 5;
    user().PowerMax = 5;
    // Moving the clock gives session->now() a value no earlier start can have stored, so the last
    // check proves that this start wrote the time.
    session->advance(100);
    EXPECT_EQ(call(CMD_MISSION_START, R"({"MissionId":70001})").size(), 2u) << "exactly the cost";
    EXPECT_EQ(user().PowerCur, 0);
    EXPECT_EQ(user().PowerLastTime, session->now()) << "full power before: its clock starts now";
}

TEST_F(ServerHandlerTest, StoreLimitsTipsAndPriceTypes)
{
    struct Case {
        int storeId;
        int cmd;
        const char* desc;
    };
    // The cases run in this order on one user, and the purchase counts carry over from line to
    // line. Row 1 allows three purchases, so its fourth is refused, and the same holds for the
    // second try at row 2.
    const Case cases[] = {
        {1, CMD_BUY_ITEM, "left 2"},
        {1, CMD_BUY_ITEM, "left 1"},
        {1, CMD_BUY_ITEM, "left 0"},
        {1, CMD_BUY_ITEM, "t171 (refused)"},
        {2, CMD_BUY_ITEM, "left 0"}, // Limit 0, never bought: one purchase
        {2, CMD_BUY_ITEM, "t171 (refused)"},
        {3, CMD_BUY_ITEM, "t162 (refused)"},
        {4, CMD_BUY_ITEM, "t162 (refused)"},
        {5, CMD_BUY_ITEM, "t162 (refused)"}, // a price type the store does not know
        {5, CMD_RMB_BUY_ITEM, "t169"},       // granted without a payment step
        {8, CMD_BUY_ITEM, ""},
        {9, CMD_BUY_ITEM, "own text"},
        {10, CMD_BUY_ITEM, "t164 (refused)"},
        {11, CMD_BUY_ITEM, "t162 (refused)"},
        {12, CMD_RMB_BUY_ITEM, "t162 (refused)"},
        {404, CMD_BUY_ITEM, "t161 (refused)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storeId);
        EXPECT_EQ(buy(c.storeId, c.cmd), c.desc);
    }
    EXPECT_EQ(user().StoryLimit[1], 3);
    // Three purchases of row 1 cost 50 and bring 500 each. Rows 2, 8 and 9 add 1 gold each and the
    // granted row 5 adds 9, so 1000 - 150 + 1500 + 12 = 2362; the refused rows leave no trace in
    // the sum.
    EXPECT_EQ(user().Gold, 1000 - 3 * 50 + 3 * 500 + 1 + 9 + 1 + 1);
}

TEST_F(ServerHandlerTest, HeroAndBundleRows)
{
    // Making the bag exactly as large as the number of heroes leaves no free place, whatever the
    // new user starts with.
    user().BagMax = user().VelkinListSize;
    long long gold = user().Gold;
    EXPECT_EQ(buy(6), "t168 (refused)");
    EXPECT_EQ(user().Gold, gold) << "nothing paid for a hero that finds no room";
    EXPECT_EQ(buy(6, CMD_RMB_BUY_ITEM), "t169") << "a grant goes beyond the bag";
    EXPECT_EQ(user().VelkinListSize, user().BagMax + 1);
    EXPECT_EQ(user().Gold, gold);

    // Row 7 has a count of 2, so bundle 501 is opened twice: 2 * 100 gold and two heroes for 10
    // diamonds. The reply's awards show one bundle's worth, while the user holds both. With the
    // hero granted before, the list is now three over the bag size.
    auto reply = last(CMD_BUY_ITEM, R"({"StoreID":7})");
    auto awards = reply->table("Datas")->table("Awards");
    EXPECT_EQ(*norva::toJson(awards->get("G")), "[100]") << "the second bundle";
    EXPECT_EQ(awards->table("B")->length(), 1u);
    EXPECT_EQ(user().Gold, gold + 200);
    EXPECT_EQ(user().Diamond, 90);
    EXPECT_EQ(user().VelkinListSize, user().BagMax + 3);

    // A skill row raises its own skill by the row's count, here skill 10001 from 1 to 3. The other
    // three still have the starting points 2, 3 and 4 from newbie_skill, and the reply lists the
    // four together.
    auto skills = last(CMD_BUY_ITEM, R"({"StoreID":13})");
    EXPECT_EQ(*norva::toJson(skills->table("Datas")->table("Awards")),
              R"({"DataForClient":{"S":{"10001":3,"10002":2,"10003":3,"10004":4}}})");
}

TEST_F(ServerHandlerTest, DrawsCheckRoomAndPriceRollThenCharge)
{
    // One free place is enough for a draw of ten to be accepted. The reply names ten heroes, but
    // the bag takes one; the price of 900 is charged in full, leaving 100 gold.
    user().BagMax = user().VelkinListSize + 1;
    auto combo = call(CMD_LOTTERY_COMBO, R"({"LotteryType":1})");
    ASSERT_EQ(combo.size(), 2u);
    EXPECT_EQ(combo.back().data.asTable()->table("Data")->table("Awards")->table("B")->length(), 10u)
        << "the reply lists every roll's hero";
    EXPECT_EQ(user().VelkinCapacity(), 0) << "the bag took one";
    EXPECT_EQ(user().Gold, 100);
    EXPECT_EQ(user().LotteryCount, 10);
    // The bag is full now, so the draw is refused with 30 although the 100 diamonds would cover
    // the price of 10.
    EXPECT_EQ(last(CMD_LOTTERY, R"({"LotteryType":2})")->number("Code"), 30);

    user().BagMax += 5;
    // Drop row 9 has a random method the roll does not know. The extra bag places given above make
    // sure the request gets as far as the roll.
    setConst("lotteryDropIdGold", Value(9));
    std::string before = *norva::toJson(Value(user().toTable()));
    EXPECT_TRUE(call(CMD_LOTTERY, R"({"LotteryType":1})").empty());
    EXPECT_TRUE(log.contains("扭蛋 ERROR"));
    EXPECT_EQ(*norva::toJson(Value(user().toTable())), before) << "a roll error takes nothing";

    // Drop row 2 holds no entries, so this roll succeeds and wins nothing. It still costs 100 gold
    // and counts as a draw, which brings the counter to 11.
    setConst("lotteryDropIdGold", Value(2));
    auto single = call(CMD_LOTTERY, R"({"LotteryType":1})");
    ASSERT_EQ(single.size(), 2u);
    EXPECT_EQ(single[0].data.asTable()->number("gold"), 0) << "exactly the price";
    EXPECT_EQ(*norva::toJson(single[1].data.asTable()->table("Data")->get("Awards")), "{}");
    // The counter goes from 11 to 15, above the threshold of 10. Collecting takes 10 off, leaving
    // 5, and pays 30 diamonds on top of 100. The second try finds 5 and pays nothing.
    for (int i = 0; i < 4; ++i)
        user().LotteryCount += 1;
    EXPECT_EQ(call(CMD_LOTTERY_RECEIVE).size(), 2u);
    EXPECT_EQ(user().LotteryCount, 5);
    EXPECT_EQ(user().Diamond, 130);
    EXPECT_EQ(call(CMD_LOTTERY_RECEIVE).size(), 1u) << "below the threshold only the reply";
    EXPECT_EQ(user().Diamond, 130);
}

TEST_F(ServerHandlerTest, SignInListEndsAndDays)
{
    // Replaces the global sign-in list with one of the given length. Its entries carry the Amount
    // 502, which is the id of a static award row.
    auto signList = [](int entries) {
        auto paras = Table::make();
        for (int i = 0; i < entries; ++i)
            paras->push(
                Value(Table::record({{"Times", Value(i + 1)}, {"Amount", Value(502)}, {"Price", Value(0)}})));
        gSignList() = Value(
            Table::record({{"Type", Value(3)}, {"Paras", Value(paras)}, {"CountLimit", Value(entries)}}));
    };
    struct Case {
        int entries;
        int refusedAt;
        int code;
    };
    // Two different ends are tested. A list of 7 runs out, so the eighth sign-in gets 20; a list
    // of 20 is still open at the sixteenth, which gets 21, so fifteen sign-ins are the most.
    for (const Case& c : {Case{7, 8, 20}, Case{20, 16, 21}}) {
        SCOPED_TRACE(c.entries);
        signList(c.entries);
        user().SignLog = 0;
        user().LastSignTime = 0;
        for (int n = 1; n < c.refusedAt; ++n) {
            ASSERT_EQ(last(CMD_SIGN)->number("Code"), 0) << n;
            // A day passes after each sign-in, the last one included, so the refusal that follows
            // cannot be the one for signing twice in a day, which has code 10.
            session->advance(86400);
        }
        std::string before = *norva::toJson(Value(user().toTable()));
        auto frames = call(CMD_SIGN);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].data.asTable()->number("Code"), c.code);
        EXPECT_EQ(*norva::toJson(Value(user().toTable())), before);
    }
    // The day turns at midnight UTC+8 (16:00 UTC).
    signList(7);
    user().SignLog = 0;
    user().LastSignTime = 0;
    // The loops above moved the clock 22 days ahead and this sets it back, which is why the last
    // sign-in time was cleared first. One minute later it is a new day at UTC+8 and signing works
    // again; an hour after that it is still the same day.
    session->setNow(1767283140); // 2026-01-01 23:59 UTC+8
    EXPECT_EQ(last(CMD_SIGN)->number("Code"), 0);
    session->advance(60);
    EXPECT_EQ(last(CMD_SIGN)->number("Code"), 0);
    session->advance(3600);
    auto again = last(CMD_SIGN);
    EXPECT_EQ(again->number("Code"), 10);
    EXPECT_EQ(again->string("Desc"), "t151");
    EXPECT_TRUE(log.contains("VelkinServer.onDoMsg err: 0x10a0"));
}

TEST_F(ServerHandlerTest, ReliveAndSkillUse)
{
    // The price equals the user's 100 diamonds, so the first revival succeeds and leaves 0. The
    // second answers with Result 0, which is a normal reply, whereas a negative price counts as a
    // broken constant and gets no reply at all.
    setConst("DIAMOND_RELIVE", Value(100));
    auto relive = call(CMD_RELIVE);
    ASSERT_EQ(relive.size(), 2u);
    EXPECT_EQ(*norva::toJson(relive[1].data), R"({"Data":{"Result":1}})");
    EXPECT_EQ(user().Diamond, 0);
    EXPECT_EQ(*norva::toJson(last(CMD_RELIVE)), R"({"Data":{"Result":0}})");
    setConst("DIAMOND_RELIVE", Value(-1));
    EXPECT_TRUE(call(CMD_RELIVE).empty());
    EXPECT_TRUE(log.contains("config err relive"));

    // Using a skill sends no frame whether it works or not. Success shows in the point count
    // falling from 1 to 0, failure in the log and a count that stays at 0.
    user().SkillPoints["10001"] = 1;
    EXPECT_TRUE(call(CMD_USE_SKILL, R"({"SkillId":10001})").empty());
    EXPECT_EQ(user().SkillPointGet(Value(10001)), 0);
    EXPECT_TRUE(call(CMD_USE_SKILL, R"({"SkillId":10001})").empty());
    EXPECT_TRUE(log.contains("count is invalid skillId = 10001"));
    EXPECT_EQ(user().SkillPointGet(Value(10001)), 0);
}

TEST_F(ServerHandlerTest, StoriesPlayOncePerPlayerAndStepByStep)
{
    auto stories = Table::make();
    stories->set(Value(5), json(R"([{"cmd":"msg","p1":"left"},{"cmd":"money","p1":"gold","p2":"100"},
                                    {"cmd":"reward","p1":"1021001"}])"));
    stories->set(Value(6), json(R"([{"cmd":"money","p1":"silver","p2":"5"}])"));
    gfInitOneDataTable(Value(DATA_KEY_STORY), Value(stories));
    // State 0 plays the story in the second place of the list and State 1 the one in the fourth.
    // Mission 70001 thus has story 5 for State 0 and nothing for State 1, while 70003 has story 5
    // in both places.
    table(DATA_KEY_MISSION, R"([{"ID":70001,"storys":[1,5,0,0],"missionHP":10},
                                {"ID":70002,"storys":[0,0,2,6],"missionHP":10},
                                {"ID":70003,"storys":[1,5,2,5],"missionHP":10}])");
    // With no free place left, the hero that story 5 hands out shows whether stories respect the
    // bag size.
    user().BagMax = user().VelkinListSize;
    long long gold = user().Gold;
    auto step = [&](int mission, int state) {
        return call(CMD_MISSION_STORY, R"({"MissionId":)" + std::to_string(mission) + R"(,"State":)" +
                                           std::to_string(state) + "}");
    };
    auto inner = [](const std::vector<ProbeSession::Frame>& f) {
        return f.back().data.asTable()->table("Data")->table("Data");
    };
    struct Case {
        int mission;
        int state;
        std::vector<int> frames;
        const char* reply; // Next, Step, IsOver, and the step's cmd
    };
    // The cases depend on their order, because each request for story 5 moves the player one step
    // on. The text "true 3 on money" means Next is true, the story has 3 steps, it is not over,
    // and the step's command was money. A step that pays or gives a hero sends an additional frame
    // before the usual two; the failed payment in mission 70002 does not.
    const std::vector<Case> cases = {
        {70001, 1, {CMD_GET_BASE_INFO_RESP, CMD_MISSION_STORY_RESP}, "- - over -"},
        {70001, 0, {CMD_GET_BASE_INFO_RESP, CMD_MISSION_STORY_RESP}, "false 3 on msg"},
        {70001,
         0,
         {CMD_GET_BASE_INFO_RESP, CMD_GET_BASE_INFO_RESP, CMD_MISSION_STORY_RESP},
         "true 3 on money"},
        {70001,
         0,
         {CMD_GET_VELKIN_DETAIL_RESP, CMD_GET_BASE_INFO_RESP, CMD_MISSION_STORY_RESP},
         "false 3 on reward"},
        {70001, 0, {CMD_GET_BASE_INFO_RESP, CMD_MISSION_STORY_RESP}, "false 3 over -"},
        {70001, 0, {CMD_GET_BASE_INFO_RESP, CMD_MISSION_STORY_RESP}, "false 3 over -"},
        {70003,
         1,
         {CMD_GET_BASE_INFO_RESP, CMD_MISSION_STORY_RESP},
         "false 3 over -"}, // the story's own history
        {70002, 1, {CMD_GET_BASE_INFO_RESP, CMD_MISSION_STORY_RESP}, "false 1 on money"}, // a failed payment
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mission) + "/" + std::to_string(c.state) + " " + c.reply);
        auto frames = step(c.mission, c.state);
        std::vector<int> got;
        for (const auto& f : frames)
            got.push_back(f.cmd);
        EXPECT_EQ(got, c.frames);
        // A field the reply leaves out is written as "-", so an absent Next and a false one remain
        // distinct in the comparison.
        auto d = inner(frames);
        std::string text = (d->has("Next") ? norva::toText(d->get("Next")) : "-") + " " +
                           (d->has("Step") ? norva::toText(d->get("Step")) : "-") + " " +
                           (d->boolean("IsOver") ? "over" : "on") + " " +
                           (d->has("Story") ? d->table("Story")->string("cmd") : "-");
        EXPECT_EQ(text, c.reply);
        EXPECT_EQ(d->table("missionStoryReqData")->number("MissionId"), c.mission);
    }
    // Story 5 was asked for six times in two missions, yet its gold was paid once.
    EXPECT_EQ(user().Gold, gold + 100);
    EXPECT_EQ(user().VelkinListSize, user().BagMax + 1) << "a story hero goes beyond the bag";
    EXPECT_TRUE(log.contains("剧情:money err : unknow moneyName [silver]"));
    EXPECT_TRUE(call(CMD_MISSION_STORY, R"({"MissionId":70009,"State":0})").empty());
    EXPECT_TRUE(log.contains("invalid missionData, missionId=70009"));
    EXPECT_TRUE(call(CMD_MISSION_STORY, "null").empty());
    EXPECT_TRUE(log.contains("get msg.Data failed"));
}

namespace {

// The offers' store rows and a platform that takes payments, recording what it was asked.
class OfferTest : public ServerHandlerTest {
protected:
    void SetUp() override
    {
        ServerHandlerTest::SetUp();
        auto store = Table::make();
        auto rows = json(R"([
            {"StoreID":1004,"ItemID":0,"Type":4,"PriceType":2,"Price":10,"Count":1,"Limit":-1,"Tip":"N"},
            {"StoreID":1005,"ItemID":0,"Type":2,"PriceType":3,"Price":2,"Count":20,"Limit":-1,"Tip":"N","Desc":"钻石"},
            {"StoreID":1006,"ItemID":0,"Type":2,"PriceType":3,"Price":8,"Count":88,"Limit":-1,"Tip":"N","Desc":"钻石"},
            {"StoreID":1007,"ItemID":0,"Type":2,"PriceType":3,"Price":12,"Count":150,"Limit":-1,"Tip":"N","Desc":"钻石"}])");
        for (const Value& r : rows.asTable()->listPart())
            store->set(r.asTable()->get("StoreID"), r);
        gfInitOneDataTable(Value(DATA_KEY_STORE), Value(store));
        // The rows are compared with this text in TearDown, so a handler that writes an offer's
        // amount into the shared table fails the test that caused it.
        storeBefore = *norva::toJson(Value(store));
        auto texts = Table::make();
        for (int id : {161, 162, 163, 165, 166, 169, 171})
            texts->set(Value(id),
                       Value(Table::record({{"ID", Value(id)}, {"cn", Value("t" + std::to_string(id))}})));
        gfInitOneDataTable(Value(DATA_KEY_SERVER_TEXT), Value(texts));
        // A payment that opens leaves an entry in the list and sends no frame. The tests then play
        // the platform's part by sending the grant command themselves.
        serverPlatform().canPay = [] { return true; };
        serverPlatform().openPay = [this](double price, const std::string& text, std::int32_t id, const std::string& order) {
            paid.push_back({price, text, id, order});
        };
    }
    void TearDown() override
    {
        // The openPay callback holds this fixture, so the global platform is emptied before the
        // fixture goes away.
        serverPlatform() = {};
        EXPECT_EQ(*norva::toJson(gfGetStore()), storeBefore) << "no request writes a store row";
        ServerHandlerTest::TearDown();
    }
    // The answer's offers as "count/bought" texts, or the refusal's text.
    std::vector<std::string> offers(bool refresh = false)
    {
        // The Refresh flag is sent just for a re-roll. A refusal comes back as a single text, so a
        // test can compare it directly and a failure prints the reason.
        auto reply = last(CMD_TIME_REWARD, refresh ? R"({"Refresh":true})" : "{}");
        if (!reply)
            return {"(no reply)"};
        if (reply->number("Code") != 0)
            return {"refused: " + reply->string("Desc")};
        std::vector<std::string> out;
        for (const Value& v : reply->table("Data")->table("Offers")->listPart()) {
            auto o = v.asTable();
            // The shown text must be made of the same two numbers the reply carries, for instance
            // "20+7" for a base of 20 and a bonus of 7.
            EXPECT_EQ(o->string("Text"),
                      norva::toText(o->get("Base")) + "+" + norva::toText(o->get("Bonus")));
            out.push_back(norva::toText(o->get("Count")) + (o->get("Bought").asBool(false) ? " bought" : ""));
        }
        return out;
    }
    struct Paid {
        double price;
        std::string text;
        std::int32_t storeId;
        std::string orderId;
    };
    std::vector<Paid> paid;
    std::string storeBefore;
};

} // namespace

TEST_F(OfferTest, OffersAreRolledOnceADayAndReRolledForTheirPrice)
{
    auto today = offers();
    ASSERT_EQ(today.size(), 3u);
    EXPECT_EQ(offers(), today) << "the same offers all day";
    session->advance(3600);
    EXPECT_EQ(offers(), today);
    EXPECT_EQ(user().Diamond, 100) << "the day's first roll is free";

    // One diamond short of the 10 that row 1004 asks for a re-roll.
    user().Diamond = 9;
    std::string before = *norva::toJson(Value(user().toTable()));
    EXPECT_EQ(offers(true), std::vector<std::string>{"refused: t166"}) << "short of the re-roll's price";
    EXPECT_EQ(*norva::toJson(Value(user().toTable())), before) << "nothing rolled, nothing charged";

    // Enough for two re-rolls at 10 each. The 5 left over do not pay for a third, which is refused
    // below.
    user().Diamond = 25;
    std::vector<std::string> rolls;
    for (int i = 0; i < 2; ++i) {
        auto frames = call(CMD_TIME_REWARD, R"({"Refresh":true})");
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].cmd, CMD_GET_BASE_INFO_RESP) << "the charge's base info comes first";
    }
    EXPECT_EQ(user().Diamond, 5) << "each re-roll charges row 1004's price";
    EXPECT_EQ(offers(true), std::vector<std::string>{"refused: t166"});

    // A malformed flag is an error: no reply, nothing changed.
    EXPECT_TRUE(call(CMD_TIME_REWARD, R"({"Refresh":"yes"})").empty());
}

TEST_F(OfferTest, AnOfferIsPaidForTheServersAmountAndBoughtForTheDay)
{
    // The offers follow the order of rows 1005, 1006 and 1007, so index 1 is the row bought here.
    // Asking for them first also rolls them for the day.
    auto today = offers();
    // The client names no amount: a Count in the request is ignored on a real-money row.
    EXPECT_TRUE(call(CMD_BUY_ITEM, R"({"StoreID":1006,"Count":999})").empty());
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].storeId, 1006);
    EXPECT_EQ(paid[0].price, 8);
    EXPECT_EQ(paid[0].text, "钻石" + today[1]);
    ASSERT_NE(user().orderOf(1006), nullptr);
    // The amount is fixed in the order when the payment opens. The 999 sent by the client appears
    // neither here nor in the text given to the platform.
    EXPECT_EQ(std::to_string(user().orderOf(1006)->count), today[1]);

    // Without an order the platform's success grants nothing.
    EXPECT_TRUE(call(CMD_RMB_BUY_ITEM, R"({"StoreID":1005})").empty());
    EXPECT_EQ(user().Diamond, 100);
    // No order number is given, so the server goes by the row's open order. Two frames come back
    // and the diamonds grow by the amount promised.
    auto granted = call(CMD_RMB_BUY_ITEM, R"({"StoreID":1006})");
    ASSERT_EQ(granted.size(), 2u);
    EXPECT_EQ(user().Diamond, 100 + std::stoi(today[1]));
    auto after = offers();
    EXPECT_EQ(after[1], today[1] + " bought");
    EXPECT_EQ(buy(1006), "t171 (refused)") << "bought once a day";

    // The re-roll costs 10 diamonds, so the user is given enough for it to go through.
    user().Diamond = 50;
    auto rerolled = offers(true);
    // The word with its leading space has seven characters. If it were absent, a short count such
    // as "98" would make the unsigned position wrap around and substr throw, which fails the test
    // as well.
    EXPECT_EQ(rerolled[1].substr(rerolled[1].size() - 7), " bought") << "a re-roll keeps the bought flags";

    // An order opened today and paid tomorrow gives what was paid for; tomorrow's offer stays buyable.
    EXPECT_TRUE(call(CMD_BUY_ITEM, R"({"StoreID":1007})").empty());
    // Read before the grant, since a grant removes the order it was paid for. The day change that
    // follows rolls new offers, so the amount can no longer be looked up there.
    std::int32_t paidFor = user().orderOf(1007)->count;
    session->advance(86400);
    std::int32_t diamonds = user().Diamond;
    ASSERT_EQ(call(CMD_RMB_BUY_ITEM, R"({"StoreID":1007})").size(), 2u);
    EXPECT_EQ(user().Diamond, diamonds + paidFor);
    for (const auto& o : offers())
        EXPECT_EQ(o.find("bought"), std::string::npos) << "a new day clears the flags: " << o;
}

TEST_F(OfferTest, SavedOffersComeBackAndABrokenOneRollsAgain)
{
    auto today = offers();
    // Building a second user from the saved table is a load without a session: the date and the
    // bonuses must survive the trip.
    VelkinUser reloaded(*user().toTable());
    EXPECT_EQ(reloaded.TimeRewardDate, user().TimeRewardDate);
    EXPECT_EQ(reloaded.TimeRewardBonus, user().TimeRewardBonus);
    auto saved = user().toTable();
    // Puts 9999 under key 3 of the saved bonuses, far beyond what the third offer can roll.
    // Loading answers with a date of 0, which matches no current day, so the next request rolls
    // the offers anew.
    saved->table("TimeReward")->table("Bonus")->set(Value(3), Value(9999));
    VelkinUser broken(*saved);
    EXPECT_EQ(broken.TimeRewardDate, 0) << "a bonus no roll gives is rolled again";
    EXPECT_TRUE(log.contains("a saved offer bonus is out of its range"));
}

// Needs no session or tables, as a bare user can roll. The fixed seed makes the counts below the
// same on each run with the same generator.
TEST(TimeRewardRolls, TenThousandRollsStayInsideTheRulesAndHitBothSegments)
{
    plat::random::seed(11);
    VelkinUser user;
    // The lowest value starts very high and the highest at 0, so the first roll replaces both.
    std::array<std::pair<int, int>, 3> seen{{{1 << 30, 0}, {1 << 30, 0}, {1 << 30, 0}}};
    std::array<int, 3> upper{};
    for (int i = 0; i < 10000; ++i) {
        user.rollTimeRewards();
        for (std::size_t k = 0; k < 3; ++k) {
            int count = user.timeRewardCount(k);
            seen[k] = {std::min(seen[k].first, count), std::max(seen[k].second, count)};
            const auto& rule = TIME_REWARD_RULES[k];
            // A rule with three points has two segments that meet at bonus[1]. Counting the
            // bonuses above that point tells how often the upper segment was chosen.
            if (rule.points == 3 && user.TimeRewardBonus[k] > rule.bonus[1])
                ++upper[k];
        }
    }
    EXPECT_GE(seen[0].first, 25);
    EXPECT_LE(seen[0].second, 35);
    EXPECT_GE(seen[1].first, 98);
    EXPECT_LE(seen[1].second, 168);
    EXPECT_GE(seen[2].first, 160);
    EXPECT_LE(seen[2].second, 427);
    EXPECT_EQ(seen[2].second, 427) << "the top of offer 3 is reachable";
    // The upper segments come about 16 in 100 (offer 2) and 11 in 100 (offer 3).
    EXPECT_GT(upper[1], 1200);
    // Out of 10000 rolls about 1600 are expected for offer 2 and 1100 for offer 3. The limits
    // leave 400 on either side, wide enough for chance but not for a segment that is ignored or
    // favoured.
    EXPECT_LT(upper[1], 2000);
    EXPECT_GT(upper[2], 700);
    EXPECT_LT(upper[2], 1500);
}

TEST_F(OfferTest, APaidGrantTakesTheOrderItsPaymentNames)
{
    (void)offers();
    EXPECT_TRUE(call(CMD_BUY_ITEM, R"({"StoreID":1005})").empty()); // cancelled on the phone
    session->advance(86400);
    (void)offers();
    EXPECT_TRUE(call(CMD_BUY_ITEM, R"({"StoreID":1005})").empty()); // paid
    // Both orders are for row 1005, one from yesterday and one from today, so the row id alone no
    // longer says which of them was paid.
    ASSERT_EQ(paid.size(), 2u);
    ASSERT_EQ(user().PendingOrders.size(), 2u);
    const std::int32_t today = user().PendingOrders[1].count;
    // The platform was given the full order id. The two are compared in the form that
    // orderNumberOf makes of it, which is also the form the grant request below carries.
    EXPECT_EQ(orderNumberOf(paid[1].orderId), orderNumberOf(user().PendingOrders[1].orderId));

    const std::int32_t diamonds = user().Diamond;
    EXPECT_TRUE(call(CMD_RMB_BUY_ITEM, R"({"StoreID":1005,"OrderNo":"no-such-order"})").empty())
        << "an order number the server never opened grants nothing";
    EXPECT_EQ(user().Diamond, diamonds);
    auto granted = call(CMD_RMB_BUY_ITEM, R"({"StoreID":1005,"OrderNo":")" + orderNumberOf(paid[1].orderId) + R"("})");
    ASSERT_EQ(granted.size(), 2u);
    EXPECT_EQ(user().Diamond, diamonds + today) << "the paid order's amount, not the cancelled one's";
    // The grant removes the order it names and leaves the other one open, in its old place at the
    // front.
    ASSERT_EQ(user().PendingOrders.size(), 1u);
    EXPECT_EQ(user().PendingOrders[0].orderId, paid[0].orderId) << "the cancelled order stays";
    const auto after = offers();
    // The paid order was opened today, so today's offer is marked as bought.
    EXPECT_EQ(after[0].substr(after[0].size() - 7), " bought");
}
