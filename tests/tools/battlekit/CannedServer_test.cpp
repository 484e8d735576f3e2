#include "battlekit/BusSpy.h"
#include "battlekit/CannedServer.h"
#include "battlekit/FramePump.h"
#include "games/globals/GameConst.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Table.h"
#include "norva/util/MsgHandler.h"
#include "norva/util/MsgManager.h"
#include "support/DisplayFixture.h"
#include "support/GamePools.h"

#include <gtest/gtest.h>
#include <map>

using namespace velkin;

namespace {

// The staged data set, the kit's pump and the canned server; every battle message the client's
// response handlers hand the world is heard with the frame it arrives on.
class CannedServerTest : public testing_support::DisplayFixture {
protected:
    CannedServerTest()
    {
        testing_support::installGamePools();
        gfInitAllDataTable();
        canned = std::make_unique<battlekit::CannedServer>([this] { return pump.frame(); });
        listener = norva::MsgHandler::newAssembledHandler();
        std::vector<norva::MsgHandler::Pair> pairs;
        for (const char* id : {MSG_MISSION_STORY, MSG_MISSION_START, MSG_MISSION_END})
            pairs.push_back({id, norva::Function([this, id](norva::Args args) -> norva::Value {
                                 heard.push_back({id, pump.frame(), args.empty() ? norva::Value() : args[0]});
                                 return {};
                             })});
        listener->setListeners(pairs);
        listener->startProcMsg();
    }
    ~CannedServerTest() override
    {
        listener->stopProcMsg();
        canned.reset();
        testing_support::releaseGamePools();
    }

    struct Heard {
        std::string msgId;
        std::uint64_t frame;
        norva::Value data;
    };
    std::vector<Heard> of(const std::string& id) const
    {
        std::vector<Heard> out;
        for (const auto& h : heard)
            if (h.msgId == id)
                out.push_back(h);
        return out;
    }

    battlekit::FramePump pump;
    std::unique_ptr<battlekit::CannedServer> canned;
    std::shared_ptr<norva::MsgHandler> listener;
    std::vector<Heard> heard;
};

TEST_F(CannedServerTest, RepliesComeInTheSecondTickAfterTheRequestLeftAndTheStoryLineAFrameLater)
{
    battlekit::BusSpy spy;
    pump.step(3); // off the tick boundary: a request waits for the next tick
    canned->stories[8100011] = {norva::Value(norva::Table::record({{"cmd", "msg"}, {"p1", "left"}})),
                                norva::Value(norva::Table::record({{"cmd", "msg"}, {"p1", "right"}}))};
    struct Case {
        const char* name;
        std::function<void()> ask;
        int cmd;
        const char* msgId;
        int delay; // frames from the tick that sent the request to the world hearing it
    };
    // The story line goes one frame after its reply is handled: a delayed call of one frame
    // made in the tick's frame takes its first step on the next frame and runs on the one after.
    const Case cases[] = {
        {"story", [] { reqMsgFunc_missionStory(70001, 0); }, CMD_MISSION_STORY, MSG_MISSION_STORY, 14},
        {"start", [] { reqMsgFunc_missionStart(70001, false); }, CMD_MISSION_START, MSG_MISSION_START, 12},
        {"end", [] { reqMsgFunc_missionEnd(70001, 6, true, 30, 120, 0, 2, {}); }, CMD_MISSION_END, MSG_MISSION_END,
         12},
    };
    for (const Case& c : cases) {
        const std::size_t before = of(c.msgId).size();
        c.ask();
        pump.step(30);
        auto sent = canned->of(c.cmd);
        ASSERT_EQ(sent.size(), 1u) << c.name;
        auto got = of(c.msgId);
        ASSERT_EQ(got.size(), before + 1) << c.name;
        EXPECT_EQ(got.back().frame - sent.back().frame, static_cast<std::uint64_t>(c.delay)) << c.name;
        EXPECT_EQ(sent.back().frame % 6, 5u) << c.name << ": requests leave in a global tick";
    }
    // The story: the first of the two lines, then the second, then the end.
    reqMsgFunc_missionStory(70001, 0);
    pump.step(30);
    reqMsgFunc_missionStory(70001, 0);
    pump.step(30);
    auto story = of(MSG_MISSION_STORY);
    ASSERT_EQ(story.size(), 3u);
    EXPECT_FALSE(story[0].data.asTable()->get("IsOver").asBool(true));
    EXPECT_EQ(story[0].data.asTable()->table("Story")->string("p1"), "left");
    EXPECT_EQ(story[1].data.asTable()->table("Story")->string("p1"), "right");
    EXPECT_TRUE(story[2].data.asTable()->get("IsOver").asBool(false));
    EXPECT_FALSE(story[2].data.asTable()->has("Story"));
    // The start carries its drop list under Data.Data; the win its stars from the row's mastery
    // ({3, 6, 10}: 6 points left is 2 stars) and the claimed gold and diamonds.
    auto start = of(MSG_MISSION_START)[0].data.asTable();
    ASSERT_TRUE(start->table("Data")->table("Data")->table("DropList"));
    auto end = of(MSG_MISSION_END)[0].data.asTable();
    EXPECT_EQ(end->get("Star").asNumber(), 2);
    EXPECT_EQ(end->table("Award")->table("G")->at(1).asNumber(), 120);
    EXPECT_EQ(end->table("Award")->table("D")->at(1).asNumber(), 2);
    EXPECT_FALSE(spy.of("updateBaseInfo").empty()) << "base info comes before the replies";
}

TEST_F(CannedServerTest, ABuyAnswersPaySuccessOnlyForARowItCouldSellAndASkillUseCostsAPoint)
{
    battlekit::BusSpy spy;
    const norva::Value ele = constValue("drop_ITEM_SK_ELE");
    const double points = canned->baseInfo->table("skillPoints")->get(norva::toText(ele)).asNumber(-1);
    ASSERT_GE(points, 1);
    const double diamonds = canned->baseInfo->number("diamond");
    struct Case {
        double storeId;
        bool pays;
    };
    // Row 7 sells three uses of the first skill for 20 diamonds; 999 is no row; 203 costs more
    // gold than a new player has.
    for (const Case c : {Case{7, true}, Case{999, false}, Case{203, false}}) {
        spy.clear();
        reqMsgFunc_buyItem(c.storeId);
        pump.step(30);
        auto paid = spy.of(MSG_PAY_SUC);
        if (c.pays) {
            ASSERT_EQ(paid.size(), 1u) << c.storeId;
            EXPECT_EQ(paid[0].args[0].asNumber(), c.storeId);
        } else {
            EXPECT_TRUE(paid.empty()) << c.storeId;
            EXPECT_EQ(spy.of(MSG_ADD_TIP).size(), 1u) << c.storeId << ": the refusal is a tip";
        }
    }
    EXPECT_EQ(canned->baseInfo->number("diamond"), diamonds - 20);
    EXPECT_EQ(gfGetSkillPoints()->get(ele).asNumber(), points + 3) << "the client took the new base info";
    reqMsgFunc_useSkill(ele.asNumber());
    pump.step(30);
    EXPECT_EQ(canned->baseInfo->table("skillPoints")->get(norva::toText(ele)).asNumber(), points + 2);
    ASSERT_EQ(canned->of(CMD_USE_SKILL).size(), 1u);
    EXPECT_EQ(canned->of(CMD_USE_SKILL)[0].name, "useSkill");
}

TEST_F(CannedServerTest, ARefusedStartAndAnUnansweredEndReachNoWorld)
{
    canned->startRefusal = "体力不足";
    canned->answerEnd = false;
    reqMsgFunc_missionStart(70001, false);
    reqMsgFunc_missionEnd(70001, 6, true, 30, 0, 0, 0, {});
    pump.step(40);
    EXPECT_EQ(canned->requests().size(), 2u);
    EXPECT_TRUE(of(MSG_MISSION_START).empty());
    EXPECT_TRUE(of(MSG_MISSION_END).empty());
}

} // namespace
