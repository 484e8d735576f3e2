/*
 * Checks the rules for rolling, limiting and granting rewards, together with the id and date
 * helpers they rest on. Drop rows are turned into records of gold, diamonds, energy and heroes;
 * DoLimit then trims a mission's list of such records, and doAward compares a player's claim with
 * the cached list before granting it. Static awards take another path, from a table row through
 * buildAward to doAward on the user. Since draws are random, the rows use rates and amounts that
 * leave one possible result, or the test accepts a range.
 */
#include "ServerFixture.h"

#include "games/server/VelkinStaticAward.h"
#include "games/server/utilStruct.h"
#include "support/Services.h"

using namespace velkin;
using namespace server_fixture;

namespace {

void dropRows(const std::string& rowsJson)
{
    table(DATA_KEY_DROP_LIST4Server, rowsJson);
}

} // namespace

TEST_F(ServerTest, HeroDataIdsAndDates)
{
    // Both ids fit 1000000 + 10000 * first + 1000 * second + third: 1, 1, 2 gives 1000000 + 10000
    // + 1000 + 2 = 1011002. A negative part gives 0 instead of an id.
    EXPECT_EQ(heroDataId(1, 1, 2), 1011002);
    EXPECT_EQ(heroDataId(2, 1, 1), 1021001);
    EXPECT_EQ(heroDataId(1, -1, 1), 0);
    // 57600 is 16 * 3600, so 57599 is the last second of day 0. A day has 86400 seconds, which
    // makes 57600 + 86399 the last second of day 1.
    EXPECT_EQ(utilStruct::GetDate(57599), 0);
    EXPECT_EQ(utilStruct::GetDate(57600), 1) << "the day turns at 16:00 UTC";
    EXPECT_EQ(utilStruct::GetDate(57600 + 86399), 1);
}

TEST_F(ServerTest, MethodTwoNeverReadsBoxOnesRate)
{
    // Box 2's rate alone covers every draw: box 1 is never chosen, whatever its own rate.
    dropRows(R"([{"ID":1,"RandomMethod":2,"Datas":[[10000,1,5,5],[10000,2,7,7]]},
                 {"ID":2,"RandomMethod":2,"Datas":[[0,1,3,3]]},
                 {"ID":3,"RandomMethod":1,"Datas":[[10000,1,4,4],[0,2,9,9],[10000,1,0,0]]},
                 {"ID":4,"RandomMethod":1,"Datas":[[10000,4,5,0]]},
                 {"ID":5,"RandomMethod":1,"Datas":[[10000,4,4,0]]},
                 {"ID":6,"RandomMethod":9,"Datas":[[10000,1,1,1]]},
                 {"ID":7,"RandomMethod":1,"Datas":[[10000,1,9,2]]}])");
    // The draw is random, so one pass could give the right box by luck; twenty make a wrong choice
    // likely to show.
    for (int i = 0; i < 20; ++i) {
        auto [r, err] = drop_makeDropFromDropID(nullptr, norva::Value(1), nullptr, true);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->Golds.empty());
        EXPECT_EQ(r->Diamonds, std::vector<std::int32_t>{7});
    }
    auto [one, e1] = drop_makeDropFromDropID(nullptr, norva::Value(2), nullptr, true);
    EXPECT_EQ(one->Golds, std::vector<std::int32_t>{3}) << "a single box is always chosen";
    auto [each, e3] = drop_makeDropFromDropID(nullptr, norva::Value(3), nullptr, true);
    EXPECT_EQ(each->Golds, std::vector<std::int32_t>{4}) << "rate 0 never, amount 0 adds nothing";
    // The last argument is false here, which lets a box open. Row 4 opens row 5, whose own entry
    // is a box again, and that second level is refused.
    auto [nested, e4] = drop_makeDropFromDropID(nullptr, norva::Value(4), nullptr, false);
    EXPECT_TRUE(log.contains("drop_makeDropFromBoxData() box recursion!")) << "a box inside a box is refused";
    EXPECT_TRUE(nested->Golds.empty());
    // Without clearing, the recursion message of the draw above would satisfy the next check.
    log.clear();
    auto [lottery, e5] = drop_makeDropFromDropID(nullptr, norva::Value(5), nullptr, true);
    EXPECT_TRUE(log.contains("box recursion")) << "no box at all where boxes are off";
    auto [bad, e6] = drop_makeDropFromDropID(nullptr, norva::Value(6), nullptr, true);
    EXPECT_TRUE(e6.has_value());
    // The amounts 9 and 2 stand in the wrong order; the roll still has to fall between 2 and 9,
    // with a warning in the log.
    auto [swapped, e7] = drop_makeDropFromDropID(nullptr, norva::Value(7), nullptr, true);
    ASSERT_EQ(swapped->Golds.size(), 1u);
    EXPECT_GE(swapped->Golds[0], 2);
    EXPECT_LE(swapped->Golds[0], 9);
    EXPECT_TRUE(log.contains("drop box amounts reversed"));
}

TEST_F(ServerTest, GoldCapSparesBossGold)
{
    auto rec = [](std::vector<std::int32_t> golds) {
        auto r = newDropOutData();
        r->Golds = std::move(golds);
        return r;
    };
    MissionDropList list;
    list.List = {rec({100, 100}), rec({100})};
    list.BossList = {rec({50})};
    // The totals are filled in by hand and must match the records: 100 + 100 + 100 + 50 = 350,
    // from four gold entries.
    list.sumGold = 350;
    list.sumGoldCount = 4;
    DoLimit(list, 100);
    EXPECT_LE(list.sumGold, 100 + 50);
    long long inList = 0;
    for (const auto& r : list.List)
        for (auto g : r->Golds)
            inList += g;
    EXPECT_EQ(list.sumGold, inList + 50);
    for (const auto& r : list.List)
        EXPECT_FALSE(r->empty()) << "emptied records leave the list";

    MissionDropList bossOnly;
    bossOnly.List = {rec({})};
    // The energy keeps this record from being empty although it has no gold. DoLimit therefore
    // finds nothing to remove in List and must still return, with the total above the limit of 20.
    bossOnly.List[0]->Enegys = {1};
    bossOnly.BossList = {rec({50})};
    bossOnly.sumGold = 50;
    bossOnly.sumGoldCount = 1;
    DoLimit(bossOnly, 20);
    EXPECT_EQ(bossOnly.sumGold, 50) << "boss gold is never removed";
}

TEST_F(ServerTest, EveryClaimCheckComesBeforeAnyGrant)
{
    auto hero = velkin_createVelkin(nullptr, norva::Value(1011001));
    auto r = newDropOutData();
    r->Golds = {30};
    r->Diamonds = {2};
    r->Enegys = {3};
    r->Velkins = {hero};
    MissionDropList cached;
    cached.List = {r};
    cached.sumGold = 30;
    cached.sumDiamond = 2;
    cached.sumEnegy = 3;
    struct Case {
        const char* what;
        std::string request;
        const char* error;
    };
    // The second case asks for valid gold and too many diamonds. If gold were granted as soon as
    // its own check passed, the user would hold 30 after the error instead of 0.
    const std::vector<Case> cases = {
        {"too much gold", R"({"Gold":31})", "gold invalid, 31, 30"},
        {"too many diamonds with good gold", R"({"Gold":30,"Diamond":3})", "diamond invalid, 3, 2"},
        {"energy above the roll", R"({"Enegy":5})", "enegy invalid, 5, 3"},
        {"a hero not dropped", R"({"VelkinIndexs":["Velkin_0_x_9"]})", "vk index invalid, Velkin_0_x_9"},
        {"all in order", R"({"Gold":30,"Diamond":2,"Enegy":3,"VelkinIndexs":[")" + hero->Index + R"("]})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VelkinUser u;
        u.BagMax = 10;
        auto req = json(c.request).asTable();
        auto err = doAward(cached, &u, req.get());
        if (c.error) {
            ASSERT_TRUE(err);
            EXPECT_EQ(*err, c.error);
            EXPECT_EQ(u.Gold, 0);
            EXPECT_EQ(u.Diamond, 0);
            EXPECT_EQ(u.VelkinListSize, 0);
        } else {
            EXPECT_FALSE(err);
            EXPECT_EQ(u.Gold, 30);
            EXPECT_EQ(u.Diamond, 2);
            EXPECT_EQ(u.VelkinListSize, 1);
        }
    }
}

TEST_F(ServerTest, StaticAwardBundlesGoBeyondTheBag)
{
    // The entries stand for 100 gold, one hero, 2 points of skill 10001, a malformed entry and 5
    // diamonds. The diamonds follow the malformed entry to show that it is skipped without ending
    // the bundle.
    table(DATA_KEY_STATIC_AWARD, R"([{"ID":41001,"Datas":[[1,100],[5,1011001],[10001,2],[7],[2,5]]}])");
    VelkinUser u;
    u.BagMax = 0;
    VelkinStaticAward a(norva::Value(41001));
    a.buildAward(&u);
    a.makeDataForClient();
    a.doAward(&u);
    EXPECT_TRUE(log.contains("VelkinStaticAward:buildAward()  err, data is invalid"));
    EXPECT_EQ(u.Gold, 100);
    EXPECT_EQ(u.Diamond, 5);
    EXPECT_EQ(u.VelkinListSize, 1);
    EXPECT_EQ(u.SkillPointGet(norva::Value(10001)), 2);
    EXPECT_EQ(*norva::toJson(a.DataForClient->get("S")), "[[10001,2]]");
    VelkinStaticAward unknown(norva::Value(9));
    EXPECT_TRUE(log.contains("VelkinStaticAward:init got nil"));
}

TEST_F(ServerTest, IndexIdsStayUniqueAgainstTheBagAndTheMissionCache)
{
    VelkinUser u;
    std::string first = utilStruct::CreatRandomIndex("Velkin", 1, 0);
    auto held = std::make_shared<Velkin>();
    held->Index = first;
    u.VelkinList[first] = held;
    // Renewing the counter lets it arrive at the first id again, so the second call has to notice
    // the hero already held by the user.
    testing_support::renewService("server index counter");
    std::string next = CreatRandomIndex("Velkin", 0, &u);
    EXPECT_NE(next, first) << "the counter moves past an id already held";
}
