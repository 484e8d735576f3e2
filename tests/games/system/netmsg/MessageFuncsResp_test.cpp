/*
 * Feeds server replies, written as JSON, to the response functions and checks the bus messages,
 * the opened windows, the tower list and the custom user data that result. reply() runs the
 * response function at once, but messages that it posts reach the recorder only when deliver()
 * turns the bus by a frame; messages that are sent arrive immediately. Tests about timing depend
 * on that difference. The managers the functions write to are globals, made anew for each test,
 * and the connection is a local one with fake server callbacks.
 */
#include "games/system/netmsg/MessageFuncsResp.h"

#include "games/globals/GameConst.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrMail.h"
#include "games/manager/mgrNet.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "norva/util/MsgManager.h"
#include "support/ActionRootScope.h"
#include "support/LogCapture.h"
#include "support/NetKit.h"
#include "support/StandInWindows.h"

#include <gtest/gtest.h>

using namespace velkin;
using testing_support::BusRecorder;
using testing_support::LogCapture;
using testing_support::StandInWindows;

namespace {

// The fixture's recorder hears just these ids. A message that is missing here goes unnoticed, so a
// new one has to be added before a test can expect it or rule it out.
const std::vector<std::string> BUS_IDS = {
    "updateBaseInfo", "lotteryVelKin", "lotteryComboVelKin", MSG_LOTTERY_END, MSG_PAY_SUC, MSG_ADD_TIP,
    "updateSignList", "setMainMenuTip", MSG_CONTINUE_GAME, MSG_UPDATE_SINGLE_MISSION, "updateMail",
    MSG_MISSION_START, MSG_MISSION_END, MSG_MISSION_STORY};

// Fixture that stands in for a logged-in client: a test calls reply() with a command and its JSON,
// then deliver() if it looks at posted messages.
class ResponseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gMgrUI() = mgrUI::create();
        gMgrTower() = mgrTower::create();
        gMgrMail() = mgrMail::create();
        gMgrNet() = mgrNet::create();
        // A fatal assertion in SetUp skips the test body, so no reply is run on a connection that
        // did not start.
        ASSERT_TRUE(handler.start("fake", "", "", ConnInfoHandler::CONN_TYPE_LOCAL, fakeServerClientCallbacks()));
    }
    void TearDown() override
    {
        gMgrUI().reset();
        gMgrTower().reset();
        gMgrMail().reset();
        gMgrNet().reset();
    }
    // Runs one reply through the same dispatch by command number for each test. JSON that does not
    // parse ends this helper before the dispatch, and the test itself goes on.
    void reply(int cmd, const std::string& json)
    {
        MsgRecord m;
        m.Cmd = cmd;
        // An empty text leaves Data unset, which is how the "no data" case is made; "{}" would be
        // an empty object instead.
        if (!json.empty()) {
            auto v = norva::parseJson(json);
            ASSERT_TRUE(v) << json;
            m.Data = *v;
        }
        runResponseFunc(handler, m);
    }
    // Delivers the posted messages.
    void deliver() { norva::MsgManager::get().enterFrame(); }

    LogCapture log;
    BusRecorder bus{BUS_IDS};
    // The window classes these replies may open. Their records stay readable through opened(),
    // which keeps growing during a test.
    StandInWindows windows{{"wMsgBox", "wMsgBoxConvert", "wLevelRaids"}};
    ConnInfoHandler handler;
};

// One hero as the server lists it. Index names the hero and DBId its kind; a DBId of 0 in a push
// removes the hero.
std::string heroJson(const std::string& index, int dbId)
{
    return R"({"Index":")" + index + R"(","DBId":)" + std::to_string(dbId) + R"(,"Exp":0,"CreateTime":0})";
}

} // namespace

TEST_F(ResponseTest, BusMessagesAndBoxesOfTheReplies)
{
    struct Case {
        const char* what;
        int cmd;
        std::string json;
        std::vector<std::string> posted;
        std::vector<std::string> boxes;
    };
    // In the last two rows the JSON is itself a quoted text, so it passes the parse in reply() and
    // the response function has to cope with "{broken" or a list inside the text. The lottery of
    // two shows one message per hero, and the relive rows show that Result 1, not the mere arrival
    // of a reply, continues the game.
    const std::vector<Case> cases = {
        {"buy with storeID and text", CMD_BUY_ITEM_RESP, R"({"Code":0,"Desc":"ok","Datas":{"Awards":{},"storeID":1008}})",
         {MSG_PAY_SUC, MSG_ADD_TIP}, {}},
        {"refused buy", CMD_BUY_ITEM_RESP, R"({"Code":0,"Desc":"no gold"})", {MSG_ADD_TIP}, {}},
        {"lottery of two", CMD_LOTTERY_RESP,
         R"({"Code":0,"Desc":"t","Data":{"Awards":{"B":[)" + heroJson("a", 1093001) + "," + heroJson("b", 1114001) +
             "]}}}",
         {"lotteryVelKin", "lotteryVelKin"}, {}},
        {"failed lottery", CMD_LOTTERY_RESP, R"({"Code":10,"Desc":"short"})", {MSG_LOTTERY_END}, {"wMsgBox"}},
        {"combo lottery", CMD_LOTTERY_COMBO_RESP,
         R"({"Code":0,"Desc":"","Data":{"Awards":{"B":[)" + heroJson("c", 1093001) + "]}}}",
         {"lotteryComboVelKin"}, {}},
        {"sign-in refusal", CMD_SIGN_RESP, R"({"Code":10,"Desc":"again tomorrow"})", {}, {"wMsgBox"}},
        {"sign-in", CMD_SIGN_RESP, R"({"Code":0,"Desc":"","Datas":{"Awards":{}}})",
         {"updateSignList", "setMainMenuTip"}, {}},
        {"relive 0", CMD_RELIVE_RESP, R"({"Data":{"Result":0}})", {}, {}},
        {"relive 1", CMD_RELIVE_RESP, R"({"Data":{"Result":1}})", {MSG_CONTINUE_GAME}, {}},
        {"base info", CMD_GET_BASE_INFO_RESP, R"({"gold":5,"diamond":1})", {"updateBaseInfo"}, {}},
        {"mission update", CMD_MISSION_UPDATE, R"({"Missions":[]})", {MSG_UPDATE_SINGLE_MISSION}, {}},
        {"buy info", CMD_BUY_INFO_RESP, R"({"Desc":"","Data":{"BuyInfo":{"baseType":"D"}}})", {}, {"wMsgBoxConvert"}},
        {"upgrade text", CMD_VELKIN_UPGRADE_RESP, R"({"Code":50,"Desc":"need gold"})", {}, {"wMsgBox"}},
        {"no data does nothing", CMD_GET_BASE_INFO_RESP, "", {}, {}},
        {"a text that is not JSON", CMD_GET_BASE_INFO_RESP, R"("{broken")", {}, {}},
        {"a list where an object is expected", CMD_SIGN_RESP, R"("[1,2]")", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bus.clear();
        // The recorder is cleared for each case but the window list is not, so the windows of this
        // case are those from this index on.
        std::size_t before = windows.opened().size();
        reply(c.cmd, c.json);
        deliver();
        // Compares order and number as well as the ids, so a message posted twice fails too.
        EXPECT_EQ(bus.ids(), c.posted);
        std::vector<std::string> boxes;
        for (std::size_t i = before; i < windows.opened().size(); ++i)
            boxes.push_back(windows.opened()[i]->windowClass);
        EXPECT_EQ(boxes, c.boxes);
    }
}

TEST_F(ResponseTest, PayloadsInOrder)
{
    reply(CMD_LOTTERY_RESP, R"({"Code":0,"Desc":"","Data":{"Awards":{"B":[)" + heroJson("a", 1093001) + "," +
                                heroJson("b", 1114001) + "]}}}");
    reply(CMD_BUY_ITEM_RESP, R"({"Code":0,"Desc":"ok","Datas":{"Awards":{},"storeID":1008}})");
    deliver();
    // Two heroes, one purchase and one tip, in the order of the replies: the purchase carries the
    // store id and the tip carries the text of Desc.
    ASSERT_EQ(bus.entries().size(), 4u);
    EXPECT_EQ(bus.entries()[0].args.at(0).asNumber(), 1093001);
    EXPECT_EQ(bus.entries()[1].args.at(0).asNumber(), 1114001);
    EXPECT_EQ(bus.entries()[2].args.at(0).asNumber(), 1008);
    EXPECT_EQ(bus.entries()[3].args.at(0).asString(), "ok");
    // The heroes are also added to the tower list, not just announced on the bus.
    EXPECT_EQ(gMgrTower()->towerList.size(), 2u);
}

TEST_F(ResponseTest, TheFirstPurchaseStateFollowsTheServer)
{
    // The later checks mean something only if the state starts at 0, so the test stops here
    // otherwise.
    ASSERT_EQ(gfGetDataCustom()->number("firstRewardState"), 0);
    reply(CMD_GET_BASE_INFO_RESP, R"({"gold":5,"firstRewardState":1})");
    EXPECT_EQ(gfGetDataCustom()->number("firstRewardState"), 1);
    reply(CMD_GET_BASE_INFO_RESP, R"({"gold":5})");
    EXPECT_EQ(gfGetDataCustom()->number("firstRewardState"), 1) << "a reply without it changes nothing";
    reply(CMD_GET_BASE_INFO_RESP, R"({"gold":5,"firstRewardState":2})");
    EXPECT_EQ(gfGetDataCustom()->number("firstRewardState"), 2);
}

TEST_F(ResponseTest, HeroPushWithDbIdZeroRemovesTheHero)
{
    reply(CMD_GET_VELKIN_LIST_RESP, "[" + heroJson("a", 1093001) + "," + heroJson("b", 1114001) + "]");
    ASSERT_EQ(gMgrTower()->towerList.size(), 2u);
    // The push has no usable DBId, so "a" is found by its Index; the list goes from two heroes to
    // one.
    reply(CMD_VELKIN_SIMPLE, heroJson("a", 0));
    EXPECT_EQ(gMgrTower()->towerList.size(), 1u);
}

TEST_F(ResponseTest, SignRefusalTipUsesTheBlackStyle)
{
    reply(CMD_SIGN_RESP, R"({"Code":10,"Desc":"again tomorrow"})");
    ASSERT_EQ(windows.opened().size(), 1u);
    auto record = windows.opened()[0]->fields;
    // The server's text is wrapped in the style tag before it reaches the box, so the plain Desc
    // would not match.
    EXPECT_EQ(record->string("content"), "<black>again tomorrow</>");
    EXPECT_EQ(record->number("windowW"), 510);
}

TEST_F(ResponseTest, RefusedStartsAndStoriesNeverReachTheBattle)
{
    reply(CMD_MISSION_START_RESP, R"({"Code":10,"Desc":"no power"})");
    reply(CMD_MISSION_START_RESP, R"({"Code":10,"Desc":""})");
    reply(CMD_MISSION_STORY_RESP, R"({"Code":3,"Desc":""})");
    // The bus is turned before the check, or a message wrongly posted by a refusal would still be
    // waiting and go unseen.
    deliver();
    EXPECT_TRUE(bus.ids().empty());
    EXPECT_TRUE(log.contains("mission start refused with no text, Code: 10"));
    EXPECT_EQ(windows.opened().size(), 1u) << "only the start refusal with a text opens a box";
}

TEST_F(ResponseTest, StartReachesTheBattleAtOnceAndTheStoryOneFrameLater)
{
    // The story reply uses a delayed call, which needs an action root to run; the fixture has
    // none.
    testing_support::ActionRootScope frames;
    reply(CMD_MISSION_START_RESP, R"({"Code":0,"Desc":"","Data":{"Data":{"MissionId":70001}}})");
    // deliver() has not been called yet, which proves that the start does not wait for the bus.
    EXPECT_EQ(bus.ids(), std::vector<std::string>{MSG_MISSION_START}) << "sent, not posted";

    bus.clear();
    reply(CMD_MISSION_STORY_RESP, R"({"Code":0,"Desc":"","Data":{"Data":{"Index":3}}})");
    deliver();
    EXPECT_TRUE(bus.ids().empty()) << "not within the reply";
    // After the reply the first frame only starts the delayed call, and the second one fires it.
    // Turning the bus alone, as deliver() did above, does not move it.
    frames.frames(1);
    EXPECT_TRUE(bus.ids().empty()) << "a delayed call's first step is the next frame";
    frames.frames(1);
    ASSERT_EQ(bus.ids(), std::vector<std::string>{MSG_MISSION_STORY});
    // The reply nests Data in Data, and the message carries the inner object, so Index is found at
    // its top level.
    EXPECT_EQ(bus.entries()[0].args.at(0).asTable()->number("Index"), 3) << "the story step itself";
}

TEST_F(ResponseTest, MissionListOpensTheHubOncePerReply)
{
    int opened = 0;
    respSeams().openLevelSelect = [&] { ++opened; };
    reply(CMD_MISSION_LIST_RESP, R"({"Code":0,"Desc":"","Missions":[],"GameLevels":[]})");
    reply(CMD_MISSION_LIST_RESP, R"({"Code":0,"Desc":"","Missions":[],"GameLevels":[]})");
    EXPECT_EQ(opened, 2);
    // The hook outlives the test and holds a reference to the local counter, so it has to be
    // removed before the counter is gone.
    respSeams().openLevelSelect = nullptr;
}

TEST_F(ResponseTest, UnknownCommandsAreIgnoredWithAWarning)
{
    reply(0x7777, "{}");
    // The log shows the command in decimal: 0x7777 is 30583.
    EXPECT_TRUE(log.contains("no response function for cmd: 30583"));
}

TEST_F(ResponseTest, TheOfferAnswerIsTheOfferWindowsCache)
{
    // A second recorder, because the fixture's list does not include MSG_TIME_REWARD_STATE.
    BusRecorder offers{{MSG_TIME_REWARD_STATE, MSG_ADD_TIP}};
    // In each offer Count is Base plus Bonus: 20 + 7 = 27, 88 + 61 = 149, 150 + 10 = 160.
    const std::string good = R"({"Code":0,"Desc":"","Data":{"Date":20454,"Offers":[
        {"StoreID":1005,"Base":20,"Bonus":7,"Count":27,"Text":"20+7","Bought":false},
        {"StoreID":1006,"Base":88,"Bonus":61,"Count":149,"Text":"88+61","Bought":true},
        {"StoreID":1007,"Base":150,"Bonus":10,"Count":160,"Text":"150+10","Bought":false}]}})";
    reply(CMD_TIME_REWARD_RESP, good);
    deliver();
    auto custom = gfGetDataCustom();
    // The offers are split into three lists of equal order, so one index gives the text, the count
    // and the bought state of the same offer.
    EXPECT_EQ(*norva::toJson(custom->get("timeRewardText")), R"(["20+7","88+61","150+10"])");
    EXPECT_EQ(*norva::toJson(custom->get("timeRewardCount")), "[27,149,160]");
    EXPECT_EQ(*norva::toJson(custom->get("timeRewardBuy")), "[false,true,false]");
    ASSERT_EQ(offers.ids(), std::vector<std::string>{MSG_TIME_REWARD_STATE});

    // Refused (a tip) or malformed (a log): the window hears a nil answer, the cache stays.
    struct Case {
        const char* json;
        std::vector<std::string> posts;
    };
    // The third answer has a first offer with Count 999 where 20 + 7 gives 27, and its other two
    // offers are good: one bad offer refuses the whole answer. The last is a list where an object
    // is expected.
    const Case cases[] = {
        {R"({"Code":1,"Desc":"short"})", {MSG_ADD_TIP, MSG_TIME_REWARD_STATE}},
        {R"({"Code":0,"Data":{"Offers":[]}})", {MSG_TIME_REWARD_STATE}},
        {R"({"Code":0,"Data":{"Offers":[{"StoreID":1005,"Base":20,"Bonus":7,"Count":999,"Text":"x","Bought":false},
            {"StoreID":1006,"Base":88,"Bonus":61,"Count":149,"Text":"88+61","Bought":true},
            {"StoreID":1007,"Base":150,"Bonus":10,"Count":160,"Text":"150+10","Bought":false}]}})",
         {MSG_TIME_REWARD_STATE}},
        {"[1]", {MSG_TIME_REWARD_STATE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        offers.clear();
        reply(CMD_TIME_REWARD_RESP, c.json);
        deliver();
        // For a refusal the tip comes before the state message; a malformed answer posts the state
        // message alone.
        EXPECT_EQ(offers.ids(), c.posts);
        EXPECT_EQ(*norva::toJson(custom->get("timeRewardCount")), "[27,149,160]");
    }
    EXPECT_TRUE(log.contains("the offers are missing or malformed"));
}
