/*
 * Checks the bridge to the host app in both directions: requests that leave as a command with a
 * data table, and JSON answers that come back and act on the client. A fake host records the
 * commands sent, a recorder collects the ids posted on the message bus, and a log capture holds
 * the error texts. Bus posts are delivered by enterFrame and server requests by the connection
 * manager's update, so both must run before the results are compared.
 */
#include "games/sdk/SdkBridge.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "network/ConnInfoHandlerManager.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "norva/util/MsgManager.h"
#include "support/FakeHost.h"
#include "support/LogCapture.h"
#include "support/NetKit.h"

#include <gtest/gtest.h>

using namespace velkin;
using namespace testing_support;

TEST(SdkBridge, WithoutAHostEveryRequestDoesNothing)
{
    EXPECT_FALSE(plat::hostBridge());
    EXPECT_FALSE(sdkCallHostBridge("setVersion", norva::Value(2)));
    EXPECT_FALSE(gfSdkReq_MoreGameExist());
}

TEST(SdkBridge, PaymentRequestForm)
{
    FakeHostScope scope;
    // Dropping the four dashes turns 36 characters into 32. The next check shows that a longer
    // input is cut: 40 characters also come out as 32.
    EXPECT_EQ(sdkOrderNumber("0f8c2d1e-3a4b-4c5d-8e9f-0a1b2c3d4e5f"), "0f8c2d1e3a4b4c5d8e9f0a1b2c3d4e5f");
    EXPECT_EQ(sdkOrderNumber(std::string(40, 'a')).size(), 32u);
    // The price 6 leaves as the text "600", a hundred times the amount. The colour marks are
    // stripped from the name, the row id becomes text, and "ab-cd" loses its dash.
    gfSdkReq_OpenPay(6, "<yellow>60钻石</>6", 1001, "ab-cd");
    ASSERT_EQ(scope.host().sent().size(), 1u);
    const auto& sent = scope.host().sent()[0];
    EXPECT_EQ(sent.cmd, "/c/OpenPay");
    auto pay = sent.data.asTable()->table("payInfo");
    EXPECT_EQ(pay->string("price"), "600");
    EXPECT_EQ(pay->string("total"), "600");
    EXPECT_EQ(pay->string("name"), "60钻石6");
    EXPECT_EQ(pay->string("number"), "1001");
    EXPECT_EQ(pay->string("orderno"), "abcd");
}

TEST(SdkBridge, HostResultsDriveTheClient)
{
    LogCapture log;
    FakeHostScope scope;
    // The recorder also listens for ids that must stay silent here, such as "rmbPayFail" and
    // "addTip"; the exact comparison further down fails if one of them is posted.
    BusRecorder bus({"rmbPaySuccess", "rmbPayFail", "addTip", "useCDKeyOver", "getCDKeySuc"});
    setConnMgr(std::make_unique<ConnInfoHandlerManager>());
    std::vector<std::string> transfers;
    ConnCallbacks cb = fakeServerClientCallbacks();
    cb.sendFunc = [&](ConnInfoHandler&, std::string bytes) { transfers.push_back(std::move(bytes)); };
    ensureConnMgr().startHandler(CONN_HANDLER_NAME_GAME, "", "", std::string("local"), cb);
    auto store = norva::Table::make();
    // Goods 1009 to 1011 get store rows. Goods 77 has none, which is what provokes the "can't find
    // goodsid" log below.
    for (int id : {1009, 1010, 1011})
        store->set(id, norva::Value(norva::Table::record({{"StoreID", norva::Value(id)}, {"Count", norva::Value(1)},
                                                           {"Tip", norva::Value("N")}})));
    gfInitOneDataTable(norva::Value(DATA_KEY_STORE), norva::Value(store));

    sdkHostCallBridge(R"({"cmd":"/c/payResult","data":{"code":1,"payData":{"payInfo":{"number":"1008"}}}})");
    // The host reports 120 points with 100 consumed, so the client asks to consume 120 - 100 = 20.
    // With 120 consumed the difference is 0 and no second command goes out.
    sdkHostCallBridge(R"({"cmd":"/adv/resultPoint","data":{"code":1,"point":120,"consumed":100}})");
    ASSERT_EQ(scope.host().sent().size(), 1u);
    EXPECT_EQ(scope.host().sent()[0].cmd, "/adv/consumePoints");
    EXPECT_EQ(scope.host().sent()[0].data.asTable()->number("point"), 20);
    sdkHostCallBridge(R"({"cmd":"/adv/resultPoint","data":{"code":1,"point":120,"consumed":120}})");
    EXPECT_EQ(scope.host().sent().size(), 1u) << "nothing to consume";
    sdkHostCallBridge(R"({"cmd":"/adv/resultConsume","data":{"code":1,"consumePoints":20}})");
    sdkHostCallBridge(R"({"cmd":"/cdk/resultUseCdkey","data":{"code":1,"goods":[{"goodsid":1009,"count":5},
        {"goodsid":77,"count":1},{"goodsid":1010,"count":-3}]}})");
    EXPECT_TRUE(log.contains("gfSdkResp_UseCDKeyResult can't find goodsid err: 77"));
    sdkHostCallBridge("not json");
    EXPECT_TRUE(log.contains("the parms is not json: not json"));
    sdkHostCallBridge(R"({"cmd":"/x/unknown","data":{}})");
    EXPECT_TRUE(log.contains("/x/unknown"));
    norva::MsgManager::get().enterFrame();
    // One "useCDKeyOver" per redeem answer, however many goods it granted.
    EXPECT_EQ(bus.ids(), (std::vector<std::string>{"rmbPaySuccess", "useCDKeyOver"}));
    // The queued requests go out together, which is why three commands arrive as a single
    // transfer.
    gConnMgr()->update();
    ASSERT_EQ(transfers.size(), 1u);
    // 0x10B2 for the paid row, 0x10B0 of row 1009 for the points (count 20), row 1009 again for
    // the gift code (count 5); the refused count -3 sends nothing.
    std::vector<int> cmds;
    std::size_t at = 0;
    // A frame starts with a 32-bit length that leaves out its own four bytes, and its command sits
    // at offset 8. A length of 20 thus puts the next frame 24 bytes on; the loop needs 12 bytes
    // left to read a command.
    while (at + 12 <= transfers[0].size()) {
        cmds.push_back(frame::readInt32(transfers[0].data() + at + 8));
        at += 4 + static_cast<std::size_t>(frame::readInt32(transfers[0].data() + at));
    }
    EXPECT_EQ(cmds, (std::vector<int>{CMD_RMB_BUY_ITEM, CMD_BUY_ITEM, CMD_BUY_ITEM}));
    // The send callback refers to the local transfers list, so the manager is dropped before that
    // list goes out of scope.
    setConnMgr(nullptr);
}

TEST(SdkBridge, EveryRedeemAnswerReEnablesTheGiftCodePageOnce)
{
    LogCapture log;
    FakeHostScope scope;
    BusRecorder bus({"useCDKeyOver", "addTip"});
    struct Case {
        const char* answer;
        std::vector<std::string> posts;
    };
    const Case cases[] = {
        {R"({"code":0,"msg":"used"})", {"addTip", "useCDKeyOver"}},
        {R"({"code":1,"goods":[{"goodsid":77,"count":1}]})", {"useCDKeyOver"}}, // unknown goods
        {R"({"code":1,"goods":[]})", {"useCDKeyOver"}},
        {R"({"code":1})", {"useCDKeyOver"}}, // no goods list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Posts of the case before must not count for this one, since the ids are compared as a
        // whole list, order included: a refusal shows its tip first and then frees the page.
        bus.clear();
        sdkHostCallBridge(std::string(R"({"cmd":"/cdk/resultUseCdkey","data":)") + c.answer + "}");
        norva::MsgManager::get().enterFrame();
        EXPECT_EQ(bus.ids(), c.posts);
    }
}
