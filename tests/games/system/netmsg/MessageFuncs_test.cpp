/*
 * Calls the request functions and checks what they put on the wire: the command number, the JSON
 * text, the handler chosen and the batching. The fixture installs a connection manager whose
 * transport only records transfers, then loads two store rows. A request merely queues a frame;
 * pumpFrames runs one manager update, which hands the queued bytes to the recording transport, and
 * decodes them. Tests therefore make their requests first and pump afterwards, except the login
 * test, which looks at the handler queues directly.
 */
#include "games/system/netmsg/MessageFuncs.h"

#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "network/ConnInfoHandlerManager.h"
#include "network/MsgCodec.h"
#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velkin;
using testing_support::LogCapture;

namespace {

// The game handler with a transport that keeps every transfer; the frames of a transfer are
// decoded back with the client's own codec.
class RequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new manager for each test, so frames left queued by one test cannot turn up in the
        // next one's pump.
        setConnMgr(std::make_unique<ConnInfoHandlerManager>());
        ConnCallbacks cb = fakeServerClientCallbacks();
        // Each call keeps its bytes as one string, which lets a test tell several frames in one
        // transfer from several transfers.
        cb.sendFunc = [this](ConnInfoHandler&, std::string bytes) { transfers.push_back(std::move(bytes)); };
        cb.doMsgFunc = [](ConnInfoHandler&, const MsgRecord&) {};
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can take the game
        // handler as present.
        ASSERT_TRUE(ensureConnMgr().startHandler(CONN_HANDLER_NAME_GAME, "", "", std::string("local"), cb));

        // Rows 1009 and 1010 are the ones the gold and diamond grants refer to. Their Count of 1
        // and Tip "N" differ from the values the tests pass in, so a value taken from the row, or
        // written back into it, would show.
        auto store = norva::Table::make();
        store->set(1009, norva::Value(norva::Table::record({{"StoreID", norva::Value(1009)},
                                                          {"Count", norva::Value(1)},
                                                          {"Tip", norva::Value("N")}})));
        store->set(1010, norva::Value(norva::Table::record({{"StoreID", norva::Value(1010)},
                                                          {"Count", norva::Value(1)},
                                                          {"Tip", norva::Value("N")}})));
        ASSERT_TRUE(gfInitOneDataTable(norva::Value(DATA_KEY_STORE), norva::Value(store)));
    }
    // The send callback holds a pointer to this fixture, so the manager is dropped before the
    // fixture is destroyed.
    void TearDown() override { setConnMgr(nullptr); }

    // The frames that left in one pump, as (command, body after the two integers).
    std::vector<std::pair<int, std::string>> pumpFrames()
    {
        // Cleared at the start and not at the end, so a test can still count the transfers after
        // the frames are returned.
        transfers.clear();
        gConnMgr()->update();
        std::vector<std::pair<int, std::string>> out;
        for (const auto& t : transfers) {
            std::size_t at = 0;
            // One transfer may hold several frames back to back; a frame is read only while a
            // whole four-byte length is left.
            while (at + 4 <= t.size()) {
                // The length leaves out its own four bytes but covers the version and the command.
                // For {"SkillId":10001}, 17 bytes of JSON, it is 8 + 17 = 25, and the next frame
                // starts 29 bytes further on.
                std::int32_t len = frame::readInt32(t.data() + at);
                std::string body = t.substr(at + 4, len);
                // The body holds the version at byte 0, the command at byte 4 and the JSON from
                // byte 8. A request without data leaves an empty string here.
                out.emplace_back(frame::readInt32(body.data() + 4), body.substr(8));
                EXPECT_EQ(frame::readInt32(body.data()), 1) << "the client writes version 1";
                at += 4 + len;
            }
        }
        return out;
    }
    // Reads the row back through the game's own accessor, so a check sees the table as it is after
    // a request.
    norva::TablePtr storeRow(int id) { return gfGetStoreData(norva::Value(id)).asTable(); }

    LogCapture log;
    std::vector<std::string> transfers;
};

} // namespace

TEST_F(RequestTest, EachRequestHasItsCommandAndFieldSpelling)
{
    struct Case {
        const char* what;
        std::function<void()> call;
        int cmd;
        // Compared as plain text, so key order, odd key spellings and number format all count:
        // 95.5 stays 95.5, and a whole double is written 1 and not 1.0.
        std::string json;
    };
    const std::vector<Case> cases = {
        {"base info", [] { reqMsgFunc_getBaseInfo(); }, CMD_GET_BASE_INFO, ""},
        {"mission list has no data", [] { reqMsgFunc_getMission(); }, CMD_MISSION_LIST, ""},
        {"hero list", [] { reqMsgFunc_getVelkinList(); }, CMD_GET_VELKIN_LIST, ""},
        {"upgrade", [] { reqMsgFunc_getVelkinUpgrade("Velkin_1", {"Velkin_2", "Velkin_3"}); }, CMD_VELKIN_UPGRADE,
         R"({"MainIndex":"Velkin_1","SubIndexes":["Velkin_2","Velkin_3"]})"},
        {"skill upgrade", [] { reqMsgFunc_getSkillUpgrade("V", 2001, {}); }, CMD_SKILL_UPGRADE,
         R"({"VelKinIndex":"V","SkillDBId":2001,"SubIndexes":[]})"},
        {"use skill", [] { reqMsgFunc_useSkill(10001); }, CMD_USE_SKILL, R"({"SkillId":10001})"},
        {"story", [] { reqMsgFunc_missionStory(70001, 0); }, CMD_MISSION_STORY, R"({"MissionId":70001,"State":0})"},
        {"start", [] { reqMsgFunc_missionStart(70001, false); }, CMD_MISSION_START,
         R"({"MissionId":70001,"IsRush":false})"},
        {"end without heroes sends no index list",
         [] { reqMsgFunc_missionEnd(70001, 10, true, 95.5, 30, 20, 0, {}); }, CMD_MISSION_END,
         R"({"MissionId":70001,"MissionHP":10,"IsWin":true,"Time":95.5,"Gold":30,"Enegy":20,"Diamond":0})"},
        {"end with heroes", [] { reqMsgFunc_missionEnd(70001, 10, true, 1, 0, 0, 0, {"Velkin_9"}); }, CMD_MISSION_END,
         R"({"MissionId":70001,"MissionHP":10,"IsWin":true,"Time":1,"Gold":0,"Enegy":0,"Diamond":0,"VelkinIndexs":["Velkin_9"]})"},
        {"unlock is lower-case", [] { reqMsgFunc_missionUnlock(70011); }, CMD_MISSION_UNLOCK,
         R"({"missionId":70011})"},
        {"lottery", [] { reqMsgFunc_getLottery(lottery_PAY_DIAMOND); }, CMD_LOTTERY, R"({"LotteryType":2})"},
        {"combo lottery", [] { reqMsgFunc_getComboLottery(lottery_PAY_DIAMOND); }, CMD_LOTTERY_COMBO,
         R"({"LotteryType":2})"},
        {"lottery bonus", [] { reqMsgFunc_getLotteryReceive(); }, CMD_LOTTERY_RECEIVE, ""},
        {"buy info", [] { reqMsgFunc_getBuyInfo(1); }, CMD_BUY_INFO, R"({"Type":1})"},
        {"collect", [] { reqMsgFunc_getCollect(3); }, CMD_COLLECT, R"({"GameLevelId":3})"},
        {"mail action",
         [] {
             // The arguments are passed as dynamic values, and the list must come out as a JSON
             // array in the same order.
             auto list = norva::Table::list({norva::Value("m1")});
             reqMsgFunc_mailAction(mailAction_GET_ITEM, norva::Value(0), norva::Value(list));
         },
         CMD_MAIL_ACTION, R"({"Action":2,"ItemIndex":0,"List":["m1"]})"},
        {"sign", [] { reqMsgFunc_sign(); }, CMD_SIGN, ""},
        {"buy", [] { reqMsgFunc_buyItem(1008); }, CMD_BUY_ITEM, R"({"StoreID":1008})"},
        {"chapter unlock", [] { reqMsgFunc_buyChapterUnlock(70021); }, CMD_BUY_ITEM,
         R"({"StoreID":1008,"MissionId":70021})"},
        {"real-money grant", [] { reqMsgFunc_rmbBuyItem(1001); }, CMD_RMB_BUY_ITEM, R"({"StoreID":1001})"},
        {"relive", [] { reqMsgFunc_relive(); }, CMD_RELIVE, ""},
        {"get db passes its data", [] { reqMsgFunc_getDB(norva::Value(norva::Table::record({{"a", norva::Value(1)}}))); },
         CMD_GET_DB, R"({"a":1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        auto frames = pumpFrames();
        // Fatal, because the next lines index the first frame. It also catches a request that
        // sends twice or not at all.
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].first, c.cmd);
        EXPECT_EQ(frames[0].second, c.json);
    }
}

// Three requests before a single pump must share one transfer and keep their call order.
TEST_F(RequestTest, RequestsOfOneFrameLeaveInOneTransferInOrder)
{
    reqMsgFunc_getBaseInfo();
    reqMsgFunc_getVelkinList();
    reqMsgFunc_getMission();
    auto frames = pumpFrames();
    ASSERT_EQ(transfers.size(), 1u);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].first, CMD_GET_BASE_INFO);
    EXPECT_EQ(frames[1].first, CMD_GET_VELKIN_LIST);
    EXPECT_EQ(frames[2].first, CMD_MISSION_LIST);
}

// A grant is a purchase of a fixed store row with its own count. Only a positive whole number is
// accepted; anything else must queue nothing, not even a corrected value.
TEST_F(RequestTest, StoreGrantsCarryTheirCountAndTipAndRefuseBadCounts)
{
    struct Case {
        const char* what;
        norva::Value count;
        bool sent;
    };
    const std::vector<Case> cases = {
        {"negative", norva::Value(-5), false},
        {"zero", norva::Value(0), false},
        {"a fraction", norva::Value(2.5), false},
        {"huge", norva::Value(1e300), false},
        {"not a number", norva::Value("30"), false},
        {"missing", norva::Value(), false},
        {"whole", norva::Value(30), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reqMsgFunc_AddGold(c.count);
        auto frames = pumpFrames();
        // A refused count is checked twice over: no frame left, and the row still has the Count it
        // was loaded with.
        if (!c.sent) {
            EXPECT_TRUE(frames.empty());
            EXPECT_EQ(storeRow(1009)->number("Count"), 1);
            continue;
        }
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].first, CMD_BUY_ITEM);
        EXPECT_EQ(frames[0].second, R"({"StoreID":1009,"Count":30})") << "no tip: the server keeps the row's";
        EXPECT_EQ(storeRow(1009)->number("Count"), 1) << "the row stays as loaded";
    }
    // With a tip given, the request carries a Tip field as well, while the row keeps its own "N".
    reqMsgFunc_AddDiamond(norva::Value(12), std::string("12 diamonds"));
    auto frames = pumpFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].second, R"({"StoreID":1010,"Count":12,"Tip":"12 diamonds"})");
    EXPECT_EQ(storeRow(1010)->string("Tip"), "N");
}

// Login must use the auth handler's queue and leave the game handler's empty. There is no pump
// here, so the frame is still waiting and can be counted.
TEST_F(RequestTest, LoginGoesToTheAuthHandlerWithItsCacheCleared)
{
    auto auth = gfStartHttpHandler(CONN_HANDLER_NAME_AUTH);
    ASSERT_TRUE(auth);
    // A stale answer is planted first, so that the nil check below proves the login call itself
    // cleared it.
    auth->cache = norva::Value("old");
    reqMsgFunc_login("account_me", "secret");
    EXPECT_TRUE(auth->cache.isNil());
    EXPECT_EQ(auth->queuedOutputFrames(), 1u);
    EXPECT_EQ(gConnMgr()->get(CONN_HANDLER_NAME_GAME)->queuedOutputFrames(), 0u);
    // The second login argument must not appear in the captured log output.
    EXPECT_FALSE(log.contains("secret"));
}
