// The shop's server flows in one process, as a phone runs them: the entry's wiring and bootstrap,
// the real data set and the local server over the loopback, a fake phone host, a fixed
// calendar clock and recording stand-ins for the hub's windows. The title's Start brings the hub
// up; the requests the shop's windows send are then sent as they send them, and the platform's
// payment results are delivered as the host delivers them. Frames are stepped by hand.

#include "entry.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "games/protocol/GameProtocol.h"
#include "games/scenes/SceneLevelSelect.h"
#include "games/scenes/SceneMainMenu.h"
#include "games/sdk/SdkBridge.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/page/WelfareRules.h"
#include "norva/core/Json.h"
#include "norva/manager/SceneManager.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Env.h"
#include "platform/MainQueue.h"
#include "platform/Input.h"
#include "support/FakeHost.h"
#include "support/LogCapture.h"
#include "support/NetKit.h"
#include "support/RecordingSound.h"
#include "support/StandInWindows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace velkin;
using namespace testing_support;
using norva::Value;

namespace {

const std::vector<std::string> HUB_CLASSES = {"wLoading", "wMainMenu", "wMainHud", "wTip",        "wMall",
                                              "wMsgBox",  "wLogin",    "wConnectTest", "wTimeReward", "wFirstReward"};

// 2026-01-01 15:59 UTC: 23:59 of the day in UTC+8.
constexpr std::int64_t BEFORE_MIDNIGHT = 1767283140;

class ShopFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("VELKIN_DOCUMENTS_DIR", docs.file("docs").c_str(), 1);
        // The platform's facts were read before the test: read again, the records go to `docs`.
        plat::Env::reset();
        plat::Env::setLaunchValue("__force_mobile__", "1");
        plat::setCalendarClock([this] { return now; });
        sound = RecordingSoundSystem::install();
        plat::useSimulationDeviceClock();
        plat::mainQueue::setDeterministic(true);
        velkin::runEntry();
        bus = std::make_unique<BusRecorder>(
            std::vector<std::string>{MSG_RMB_PAY_SUC, MSG_RMB_PAY_FAL, MSG_PAY_SUC, MSG_TIME_REWARD_STATE,
                                     MSG_UPDATE_SIGN_LIST, MSG_ADD_TIP});
        startHub();
    }
    void TearDown() override
    {
        plat::Env::setLaunchValue("__force_mobile__", std::nullopt);
        plat::setCalendarClock(nullptr);
        unsetenv("VELKIN_DOCUMENTS_DIR");
        plat::Env::reset();
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            plat::App::get().step();
    }

    // The title's Start, then frames until the base info has come.
    void startHub()
    {
        for (int n = 0; n < 120 && title.opened() == 0; ++n)
            frames(1);
        ASSERT_GT(title.opened(), 0);
        auto [x, y] = title.startCentre();
        plat::Input& in = plat::Input::get();
        in.injectPointerMove(x, y);
        in.injectPointerButton(true);
        frames(1);
        in.injectPointerButton(false);
        frames(60);
        ASSERT_TRUE(gfGetBaseInfo());
        ASSERT_TRUE(gfGetBaseInfo()->get("gold").isNumber()) << "the base info arrived";
    }

    // Lets the requests leave and their replies arrive (a loopback round is two global ticks).
    void settle() { frames(30); }

    double base(const char* field) const { return gfGetBaseInfo()->get(field).asNumber(-1); }

    // The host's last payment request, or nothing.
    norva::TablePtr lastPay()
    {
        for (auto it = host.host().sent().rbegin(); it != host.host().sent().rend(); ++it)
            if (it->cmd == gSdkCmd_OpenPay)
                return it->data.asTable()->table("payInfo");
        return nullptr;
    }
    std::size_t pays()
    {
        std::size_t n = 0;
        for (const auto& s : host.host().sent())
            n += s.cmd == gSdkCmd_OpenPay;
        return n;
    }
    // The platform's result for the last payment it was asked for: 1 paid, 0 cancelled.
    void payResult(int code)
    {
        auto pay = lastPay();
        ASSERT_TRUE(pay);
        sdkHostCallBridge(R"({"cmd":"/c/payResult","data":{"code":)" + std::to_string(code) +
                          R"(,"payData":{"payInfo":{"number":")" + pay->string("number") + R"(","orderno":")" +
                          pay->string("orderno") + R"("}}}})");
        settle();
    }

    TempDir docs;
    LogCapture log;
    FakeHostScope host;
    std::int64_t now = BEFORE_MIDNIGHT;
    std::shared_ptr<RecordingSoundSystem> sound;
    StandInWindows windows{HUB_CLASSES};
    StandInTitle title;
    std::unique_ptr<BusRecorder> bus;
};

} // namespace

TEST_F(ShopFlow, ARealMoneyRowIsGrantedOnlyOnceThePlatformPaidAndTheFirstRewardFollows)
{
    const double diamonds = base("diamond");
    EXPECT_EQ(gfGetDataCustom()->number(FIELD_FIRST_REWARD_STATE), FIRST_REWARD_NONE);
    // (A cancelled payment's order stays pending on the server: the platform may still complete
    // it. A success names its order, which the grant takes.)

    // The 300-diamond row of page 1, then the player cancels on the phone: nothing is granted.
    reqMsgFunc_buyItem(305);
    settle();
    ASSERT_EQ(pays(), 1u);
    EXPECT_EQ(lastPay()->string("number"), "305");
    EXPECT_EQ(lastPay()->string("price"), "3000") << "30 in hundredths";
    payResult(0);
    EXPECT_EQ(base("diamond"), diamonds);
    EXPECT_EQ(bus->ids(), std::vector<std::string>({MSG_ADD_TIP, MSG_RMB_PAY_FAL}));

    // Bought again and paid: the confirming grant gives the row's 300, and the first reward is due.
    bus->clear();
    reqMsgFunc_buyItem(305);
    settle();
    ASSERT_EQ(pays(), 2u);
    payResult(1);
    EXPECT_EQ(base("diamond"), diamonds + 300);
    EXPECT_EQ(gfGetDataCustom()->number(FIELD_FIRST_REWARD_STATE), FIRST_REWARD_DUE);

    // The first reward's four grants, in order; then it is claimed for good.
    const double gold = base("gold");
    for (int id : FIRST_REWARD_STORE_IDS)
        reqMsgFunc_rmbBuyItem(id);
    settle();
    EXPECT_EQ(base("gold"), gold + 10000);
    EXPECT_EQ(gfGetDataCustom()->number(FIELD_FIRST_REWARD_STATE), FIRST_REWARD_CLAIMED);
    EXPECT_TRUE(gMgrTower()->getTowerByDBId(Value(1093001))) << "row 1002's hero joined the roster";
    reqMsgFunc_rmbBuyItem(1003);
    settle();
    EXPECT_EQ(base("gold"), gold + 10000) << "claimed once";
}

TEST_F(ShopFlow, TheDailyOffersAreTheServersAndPaidForItsAmount)
{
    reqMsgFunc_timeReward(false);
    settle();
    auto custom = gfGetDataCustom();
    ASSERT_TRUE(custom->table("timeRewardCount"));
    ASSERT_EQ(custom->table("timeRewardCount")->length(), 3u);
    ASSERT_EQ(base("diamond"), 50) << "a new player's diamonds";

    // Five re-rolls spend the 50; the sixth is short: the server's refusal, the amounts kept.
    for (int i = 0; i < 5; ++i)
        reqMsgFunc_timeReward(true);
    settle();
    EXPECT_EQ(base("diamond"), 0) << "each re-roll charges row 1004's price";
    const std::string rolled = *norva::toJson(custom->get("timeRewardCount"));
    bus->clear();
    reqMsgFunc_timeReward(true);
    settle();
    EXPECT_EQ(bus->ids(), std::vector<std::string>({MSG_ADD_TIP, MSG_TIME_REWARD_STATE}));
    EXPECT_EQ(*norva::toJson(custom->get("timeRewardCount")), rolled);

    // Offer 1 paid through the phone: the server's amount, not the row's 20.
    const double amount = custom->table("timeRewardCount")->at(1).asNumber();
    EXPECT_GE(amount, 25);
    EXPECT_LE(amount, 35);
    reqMsgFunc_buyItem(1005);
    settle();
    ASSERT_EQ(pays(), 1u);
    EXPECT_EQ(lastPay()->string("name"), "20钻石" + norva::toText(Value(amount)));
    payResult(1);
    EXPECT_EQ(base("diamond"), amount);

    // Now a re-roll is paid for: new amounts, offer 1 still bought.
    reqMsgFunc_timeReward(true);
    settle();
    EXPECT_EQ(base("diamond"), amount - 10);
    EXPECT_TRUE(custom->table("timeRewardBuy")->at(1).asBool(false)) << "bought today, after a re-roll too";
    EXPECT_FALSE(custom->table("timeRewardBuy")->at(2).asBool(true));
    reqMsgFunc_buyItem(1005);
    settle();
    EXPECT_EQ(pays(), 1u) << "a bought offer opens no second payment today";

    // The next day (16:00 UTC): new amounts rolled for free, nothing bought.
    now += 120;
    reqMsgFunc_timeReward(false);
    settle();
    EXPECT_EQ(base("diamond"), amount - 10);
    for (const Value& b : custom->table("timeRewardBuy")->listPart())
        EXPECT_FALSE(b.asBool(true));
    reqMsgFunc_buyItem(1005);
    settle();
    EXPECT_EQ(pays(), 2u);
}

TEST_F(ShopFlow, ASignInADayTurningAtMidnightInUtcPlus8)
{
    auto grid = [] {
        auto g = welfare::signGrid(gfGetBaseInfo(), gSignList(), plat::calendarTime());
        return g ? std::pair(g->marker, g->isSign) : std::pair(-1, false);
    };
    EXPECT_EQ(grid(), std::pair(1, false)) << "never signed: day 1, not signed";
    reqMsgFunc_sign();
    settle();
    EXPECT_EQ(base("signLog"), 1);
    EXPECT_EQ(grid(), std::pair(1, true));
    bus->clear();
    reqMsgFunc_sign();
    settle();
    EXPECT_EQ(base("signLog"), 1) << "refused the same day";
    now += 120; // 16:01 UTC: the next day
    EXPECT_EQ(grid(), std::pair(2, false));
    reqMsgFunc_sign();
    settle();
    EXPECT_EQ(base("signLog"), 2);
    EXPECT_EQ(grid(), std::pair(2, true));
}
