// The shop's windows reached by taps in one process, as a phone runs them: the entry's wiring
// and bootstrap with every real window, the data set and the local server over the loopback, a
// fake phone host (FakeHostScope, so real-money rows open the platform's payment under
// `__force_mobile__`), a fixed calendar clock (plat::setCalendarClock) and input scripts fed
// through the app's input-source hook. The title's Start brings the hub; its day's offer window
// opens by itself. Each test boots once.

#include "config.h"
#include "entry.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/protocol/GameProtocol.h"
#include "games/sdk/SdkBridge.h"
#include "games/ui/component/cMallItem.h"
#include "games/ui/component/cRewardItem.h"
#include "games/ui/page/MallRules.h"
#include "games/ui/page/pMall.h"
#include "games/ui/page/pWelfare.h"
#include "games/ui/window/wCDKey.h"
#include "games/ui/window/wComboLotter.h"
#include "games/ui/window/wFirstReward.h"
#include "games/ui/window/wMainHud.h"
#include "games/ui/window/wMsgBoxBase.h"
#include "games/ui/window/wMall.h"
#include "games/ui/window/wTimeReward.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Env.h"
#include "platform/FileSystem.h"
#include "platform/InputScript.h"
#include "platform/MainQueue.h"
#include "platform/Window.h"
#include "support/FakeHost.h"
#include "support/LogCapture.h"
#include "support/RecordingSound.h"
#include "support/TempDir.h"
#include "support/WidgetGallery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace velkin;
using namespace testing_support;
using norva::Value;

namespace {

// 2026-01-01 15:59 UTC: 23:59 of the day in UTC+8.
constexpr std::int64_t BEFORE_MIDNIGHT = 1767283140;

// Boots the game once for each test and plays it from outside: taps go in through the app's input
// source, payment and gift code results come in as host messages, and the checks read the open
// windows, the base info and what the fake host was sent. Nothing advances unless frames are
// stepped, so a helper that taps or waits also moves the game on. The helpers look windows up
// again when called, since a window may be disposed between two steps.
class ShopWindowsFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("VELKIN_DOCUMENTS_DIR", docs.file("docs").c_str(), 1);
        plat::Env::reset();
        plat::Env::setLaunchValue("__force_mobile__", "1");
        // The lambda reads `now` on every call, so a test turns the day just by adding to it. It
        // holds `this`, which is why TearDown takes the clock out before the fixture goes.
        plat::setCalendarClock([this] { return now; });
        sound = RecordingSoundSystem::install();
        plat::useSimulationDeviceClock();
        plat::mainQueue::setDeterministic(true);
        velkin::runEntry();
        // Keeps the game's saved files inside the temporary directory; the gift code test looks
        // for its picture under this path.
        config::get().WORK_ROOT = docs.file("work");
        // Waits are bounded: the loop ends as soon as the window is there, and after 300 frames
        // the assertion below reports the timeout instead of hanging.
        for (int n = 0; n < 300 && !window<wBase>("wMain"); ++n)
            frames(1);
        ASSERT_TRUE(window<wBase>("wMain")) << "the title";
        frames(30);
        tap(480, 533); // Start
        for (int n = 0; n < 400 && !window<wTimeReward>(); ++n)
            frames(1);
        ASSERT_TRUE(window<wTimeReward>()) << "the day's offer window opens by itself on the first hub";
        frames(40);
    }
    // Undoes what would outlive the fixture in this process: the input hook, the lottery setting,
    // the launch value, the clock and the environment variable. The variable is unset before the
    // last Env::reset(), so the facts read afterwards no longer name the removed directory.
    void TearDown() override
    {
        // Every opener of the shop's windows found its window: none fell back to the seam line.
        for (const char* seam : {"mgrUI: showMall", "mgrUI: showWelfare", "mgrUI: showTimeReward",
                                 "mgrUI: showFirstReward", "mgrUI: showComboLottery", "mgrUI: showCDKey",
                                 "mgrUI: showDiamondShop", "mgrUI: no window for the menu key"})
            EXPECT_FALSE(log.contains(seam)) << seam;
        plat::App::get().setInputSourceHook(nullptr);
        mall::setLotteryShowTip(true);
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

    // Plays the script lines, their frames counted from the next frame, then two frames more.
    void play(const std::string& lines)
    {
        std::istringstream in(lines);
        std::string out, line;
        // Offsets in the script are relative, but the parser gets absolute frames. At frame 100
        // the base is 101, so "2 up 1 480 533" becomes "103 up 1 480 533".
        const std::uint64_t base = plat::Clock::frame() + 1;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::uint64_t f = 0;
            // Every line has to begin with its offset. Without a number the extraction fails, the
            // getline below reads nothing, and the line's command is lost.
            words >> f;
            std::string rest;
            std::getline(words, rest);
            // `rest` still starts with the space that followed the offset, so none is added here.
            out += std::to_string(base + f) + rest + "\n";
        }
        std::string error;
        auto script = plat::InputScript::parse(out, &error);
        // A fatal assertion returns from this helper only; the calling test goes on after a script
        // that did not parse.
        ASSERT_TRUE(script) << error;
        auto player = std::make_shared<plat::InputScriptPlayer>(std::move(*script));
        plat::InputScriptPlayer::install(player);
        // At most 600 frames are played. Running out is not reported here; it shows in the
        // caller's next check.
        for (int n = 0; n < 600 && !player->finished(); ++n)
            frames(1);
        frames(2);
        plat::App::get().setInputSourceHook(nullptr);
    }
    void tap(double x, double y)
    {
        // Coordinates are cut to whole numbers, so 480.7 is tapped at 480. The press is held from
        // offset 0 to offset 2, which means a tap steps several frames before it returns.
        const std::string at = std::to_string(int(x)) + " " + std::to_string(int(y));
        play("0 down 1 " + at + "\n2 up 1 " + at + "\n");
    }
    void tap(const norva::DisplayObject& o)
    {
        // The centre is taken once, before the press, so a widget that is still moving can be
        // missed. Callers therefore step frames after opening a window or changing a tab.
        const auto [x, y] = WidgetGallery::centreOf(o);
        tap(x, y);
    }

    // The last open window of the class.
    template <class W> std::shared_ptr<W> window(const std::string& windowClass = "") const
    {
        std::shared_ptr<W> found;
        // Before the UI manager exists the answer is null, which lets SetUp poll from its first
        // frame.
        if (!gMgrUI())
            return found;
        for (const auto& w : gMgrUI()->openWindows()) {
            auto t = std::dynamic_pointer_cast<W>(w);
            // A disposed window may still be listed, so it is skipped. The class name tells apart
            // windows that are asked for by a shared base, as in window<wBase>("wMain"); left
            // empty, the type alone decides. Later matches replace earlier ones.
            if (t && !t->isDisposed() && (windowClass.empty() || t->className() == windowClass))
                found = t;
        }
        return found;
    }
    template <class P> std::shared_ptr<P> page(wTab& w, int index) const
    {
        // find() leaves the map as it is when the index has no page. A page of another type also
        // gives null, through the cast.
        auto it = w.pageClass.find(index);
        return it == w.pageClass.end() ? nullptr : std::dynamic_pointer_cast<P>(it->second);
    }

    // SetUp leaves the day's offer open, so the tests that go on to the hub's own buttons call
    // this first.
    void closeOffer()
    {
        auto offer = window<wTimeReward>();
        ASSERT_TRUE(offer);
        tap(*offer->buttonClose);
        frames(40);
        ASSERT_FALSE(window<wTimeReward>());
    }
    // The hub's mall (the menu button opens the packs), then a tab.
    std::shared_ptr<wMall> mallAt(int tab)
    {
        // The tap is at a fixed place on the hub, so it is made only while no mall is open; a
        // later call with another tab reuses the open window.
        if (!window<wMall>()) {
            tap(905, 235);
            frames(40);
        }
        auto mall = window<wMall>();
        if (mall && mall->curIndex != tab) {
            tap(*mall->radioTabs.at(tab));
            frames(40);
        }
        return mall;
    }

    // Answers every open message box with its first button, as a player reads and confirms it.
    void confirmBoxes()
    {
        // The box is looked up afresh in each round, because another may be open once one is
        // confirmed. Four rounds are the limit, so a box that will not close cannot loop forever.
        for (int n = 0; n < 4; ++n) {
            auto box = window<wMsgBoxBase>();
            if (!box || box->buttons.empty())
                return;
            tap(*box->buttons.front());
            frames(30);
        }
    }
    // The classes of the open windows, for failure messages.
    std::string openClasses() const
    {
        std::string out;
        if (gMgrUI())
            for (const auto& w : gMgrUI()->openWindows())
                if (auto b = std::dynamic_pointer_cast<wBase>(w); b && !b->isDisposed())
                    out += b->className() + " ";
        return out;
    }
    // A missing or non-numeric field reads as -1, so it cannot be mistaken for a balance of 0.
    double base(const char* field) const { return gfGetBaseInfo()->get(field).asNumber(-1); }
    // Requests and replies cross the loopback only while frames are stepped; a server-held value
    // checked straight after a tap would still be the old one.
    void settle() { frames(40); }

    norva::TablePtr lastPay()
    {
        // Searched from the newest, so after a second purchase this is the second order and not
        // the cancelled one.
        for (auto it = host.host().sent().rbegin(); it != host.host().sent().rend(); ++it)
            if (it->cmd == gSdkCmd_OpenPay)
                return it->data.asTable()->table("payInfo");
        return nullptr;
    }
    std::size_t sentOf(const std::string& cmd)
    {
        std::size_t n = 0;
        // The comparison adds 1 for a match. The count runs from the start of the test and is not
        // reset, so a second payment is expected as 2.
        for (const auto& s : host.host().sent())
            n += s.cmd == cmd;
        return n;
    }
    void payResult(int code)
    {
        auto pay = lastPay();
        ASSERT_TRUE(pay);
        // The number and order number of the last request are sent back, so the result names the
        // order it settles. For row 305 paid, code is 1 and number is "305"; 0 stands for
        // cancelled. Both strings are pasted in unescaped, so they must not contain quotes.
        sdkHostCallBridge(R"({"cmd":"/c/payResult","data":{"code":)" + std::to_string(code) +
                          R"(,"payData":{"payInfo":{"number":")" + pay->string("number") + R"(","orderno":")" +
                          pay->string("orderno") + R"("}}}})");
        settle();
    }
    // Taps the buy button of the common goods' row of that store id.
    void buyRow(pMallList& p, double storeId)
    {
        for (const auto& widget : p.listItem->getWidgets()) {
            // Widgets of another type and cells without data are passed over.
            auto cell = std::dynamic_pointer_cast<cMallItem>(widget);
            if (cell && cell->data && cell->data->number("StoreID") == storeId) {
                tap(*cell->buttonBuy);
                settle();
                return;
            }
        }
        // This failure is not fatal, so the test continues; the payment count checked after the
        // call then stops it.
        ADD_FAILURE() << "no cell shows row " << storeId;
    }

    // Declared first and so destroyed last, after the host and the log.
    TempDir docs;
    LogCapture log;
    FakeHostScope host;
    // Seconds in UTC. Adding 120 goes from 15:59 to 16:01, past midnight in UTC+8.
    std::int64_t now = BEFORE_MIDNIGHT;
    std::shared_ptr<RecordingSoundSystem> sound;
};

} // namespace

// The stages build on each other: the paid row makes the first reward due, and the last stage
// claims it from the hub.
TEST_F(ShopWindowsFlow, TheDiamondRowPaidOnThePhoneThenTheTenDrawAndTheFirstReward)
{
    closeOffer();
    auto mall = mallAt(1);
    ASSERT_TRUE(mall);
    auto common = page<pMallCommon>(*mall, 1);
    ASSERT_TRUE(common);
    const double diamonds = base("diamond");

    // Cancelled on the phone: nothing granted.
    buyRow(*common, 305);
    ASSERT_EQ(sentOf(gSdkCmd_OpenPay), 1u);
    payResult(0);
    EXPECT_EQ(base("diamond"), diamonds);
    EXPECT_EQ(gfGetDataCustom()->number(FIELD_FIRST_REWARD_STATE), FIRST_REWARD_NONE);

    // Paid: the row's 300, and the first reward is due.
    buyRow(*common, 305);
    ASSERT_EQ(sentOf(gSdkCmd_OpenPay), 2u);
    payResult(1);
    EXPECT_EQ(base("diamond"), diamonds + 300);
    EXPECT_EQ(common->numberDiamond ? 1 : 0, 1);
    EXPECT_EQ(gfGetDataCustom()->number(FIELD_FIRST_REWARD_STATE), FIRST_REWARD_DUE);

    // The ten-draw through its confirm box; the multi-draw window closed by a tap once dealt.
    mall = mallAt(4);
    auto lottery = page<pMallLottery>(*mall, 4);
    ASSERT_TRUE(lottery);
    // Counted before the draw, so the check after it measures just the ten new heroes.
    const std::size_t heroes = gMgrTower()->towerList.size();
    tap(*lottery->lotteryBtns[2]);
    frames(30);
    ASSERT_TRUE(window<wBase>("wMsgBoxCheck"));
    tap(376, 392); // confirm
    for (int n = 0; n < 300 && !window<wComboLotter>(); ++n)
        frames(1);
    auto combo = window<wComboLotter>();
    ASSERT_TRUE(combo);
    // The tap steps frames of its own, so the dealing has to outlast it for the next check to mean
    // anything.
    tap(480, 600);
    EXPECT_FALSE(combo->isDisposed()) << "a tap while dealing does nothing";
    for (int n = 0; n < 120 && combo->isDealing(); ++n)
        frames(1);
    EXPECT_EQ(combo->cards().size(), 10u);
    tap(480, 600);
    EXPECT_TRUE(combo->isDisposed());
    EXPECT_EQ(gMgrTower()->towerList.size(), heroes + 10);
    // Closing the cards does not free the draw buttons at once; the page's flow must first return
    // to Ready.
    for (int n = 0; n < 600 && lottery->flow().state() != mall::LotteryFlow::State::Ready; ++n)
        frames(1);
    EXPECT_TRUE(lottery->lotteryBtns[0]->isEnabled());

    // The first reward from the hub's button: four grants, the button gone.
    tap(*mall->buttonClose);
    frames(40);
    auto hud = window<wMainHud>();
    ASSERT_TRUE(hud && hud->firstRewarBtn);
    tap(*hud->firstRewarBtn);
    frames(60);
    auto first = window<wFirstReward>();
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->buttonGet->isEnabled());
    const double gold = base("gold");
    tap(*first->buttonGet);
    for (int n = 0; n < 200 && !first->isDisposed(); ++n)
        frames(1);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(gfGetDataCustom()->number(FIELD_FIRST_REWARD_STATE), FIRST_REWARD_CLAIMED);
    EXPECT_EQ(base("gold"), gold + 10000);
    EXPECT_FALSE(hud->firstRewarBtn) << "the hub's button is gone";
}

// Uses the offer window that SetUp left open, so closeOffer() is not called.
TEST_F(ShopWindowsFlow, TheDaysOfferRerolledThenOfferOnePaid)
{
    auto offer = window<wTimeReward>();
    ASSERT_TRUE(offer);
    // The server's first answer must be in before the re-roll, or the amounts and the charge could
    // not be told apart.
    ASSERT_TRUE(offer->flow().answeredOnce());
    const double diamonds = base("diamond");
    tap(*offer->refreshBtn);
    settle();
    EXPECT_EQ(base("diamond"), diamonds - 10) << "the re-roll is charged by the server";
    EXPECT_TRUE(offer->refreshBtn->isEnabled());
    // Read after the re-roll, since that replaces the amounts. With 50 diamonds at the start and
    // an amount of 30, the balance ends at 50 - 10 + 30 = 70.
    const double amount = offer->flow().cells()[0].count;
    EXPECT_GE(amount, 25);
    EXPECT_LE(amount, 35);

    tap(*offer->rewardItems[0]->buttonBuy);
    settle();
    ASSERT_EQ(sentOf(gSdkCmd_OpenPay), 1u);
    // Off while the payment is open; after the paid result it stays off because the offer is
    // bought, while the second offer can still be bought.
    EXPECT_FALSE(offer->rewardItems[0]->buttonBuy->isEnabled());
    payResult(1);
    EXPECT_EQ(base("diamond"), diamonds - 10 + amount) << "the server's amount";
    EXPECT_TRUE(offer->flow().cells()[0].bought);
    EXPECT_FALSE(offer->rewardItems[0]->buttonBuy->isEnabled());
    EXPECT_TRUE(offer->rewardItems[1]->buttonBuy->isEnabled());
}

TEST_F(ShopWindowsFlow, ASignInBeforeAndAfterTheDayTurnsAtSixteenUtc)
{
    closeOffer();
    tap(905, 125); // the hub's welfare button
    frames(40);
    auto welfare = window<wWelfare>();
    ASSERT_TRUE(welfare);
    auto signIn = page<pSignIn>(*welfare, 1);
    ASSERT_TRUE(signIn);
    ASSERT_TRUE(signIn->buttonReceive->isEnabled());
    tap(*signIn->buttonReceive);
    settle();
    EXPECT_EQ(base("signLog"), 1);
    EXPECT_FALSE(signIn->buttonReceive->isEnabled());
    confirmBoxes(); // the reply's box
    // The box is gone by now, so the tap reaches the disabled button itself and the unchanged
    // signLog shows that it does nothing.
    tap(*signIn->buttonReceive);
    settle();
    EXPECT_EQ(base("signLog"), 1) << "the same day: nothing more";

    now += 120; // 16:01 UTC: the next day in UTC+8
    // Going to the other tab and back shows the sign-in page again after the clock has moved,
    // before its marker is read.
    tap(*welfare->radioTabs.at(2));
    frames(40);
    tap(*welfare->radioTabs.at(1));
    frames(40);
    auto days = signIn->listItem->getDatas();
    ASSERT_GE(days->length(), 2u);
    // The list counts from 1, so at(2) is day 2; the length is checked first.
    EXPECT_TRUE(days->at(2).asTable()->get("cur").truthy()) << "the marker on day 2; open: " << openClasses();
    EXPECT_TRUE(signIn->buttonReceive->isEnabled());
    tap(*signIn->buttonReceive);
    settle();
    EXPECT_EQ(base("signLog"), 2);
}

TEST_F(ShopWindowsFlow, AGiftCodeTypedIsRedeemedAndALotteryCodeIsSavedAsAPicture)
{
    closeOffer();
    tap(905, 125);
    frames(40);
    auto welfare = window<wWelfare>();
    ASSERT_TRUE(welfare);
    tap(*welfare->radioTabs.at(2));
    frames(40);
    auto page2 = page<pCDKey>(*welfare, 2);
    ASSERT_TRUE(page2);
    // The box is tapped before the text is played, as a player would select it to type.
    tap(*page2->cdkeyBox);
    play("0 text AB-12 <b>x</b>\n2 key down Return\n3 key up Return\n");
    // Only the start of the entry is compared, so the check does not depend on how the markup
    // after the code is kept.
    EXPECT_EQ(page2->entry().raw().find("AB-12"), 0u) << page2->entry().raw();
    // Three ways the platform can answer: goods granted, a refusal with a message, and a success
    // naming goods id 77. After any of them the button must come back on.
    const struct {
        const char* what;
        const char* answer;
    } answers[] = {
        {"granted", R"({"code":1,"goods":[{"goodsid":1009,"count":5}]})"},
        {"refused", R"({"code":0,"msg":"used"})"},
        {"unknown goods", R"({"code":1,"goods":[{"goodsid":77,"count":1}]})"},
    };
    std::size_t uses = 0;
    for (const auto& a : answers) {
        SCOPED_TRACE(a.what);
        tap(*page2->getBtn);
        EXPECT_FALSE(page2->getBtn->isEnabled());
        // `uses` goes up with each round, so the totals expected are 1, 2 and 3: one request per
        // tap.
        ASSERT_EQ(sentOf(gSdkCmd_UseCDke), ++uses);
        for (auto it = host.host().sent().rbegin(); it != host.host().sent().rend(); ++it)
            if (it->cmd == gSdkCmd_UseCDke) {
                // rfind with position 0 matches at the start only, which makes this a prefix test.
                EXPECT_EQ(it->data.get("cdkey").asString().rfind("AB-12", 0), 0u) << "the typed code at the host";
                break;
            }
        sdkHostCallBridge(std::string(R"({"cmd":"/cdk/resultUseCdkey","data":)") + a.answer + "}");
        settle();
        EXPECT_TRUE(page2->getBtn->isEnabled()) << "on again after the answer; open: " << openClasses();
        // Closes the answer's box so that the next round's tap reaches the button.
        confirmBoxes();
    }

    // A code handed out by the platform while the lottery page is current.
    frames(200); // the tips of the answers are gone
    tap(*welfare->buttonClose);
    frames(40);
    ASSERT_FALSE(window<wWelfare>()) << openClasses();
    tap(328, 565); // the hub's lottery button
    frames(60);
    ASSERT_TRUE(window<wMall>()) << openClasses();
    EXPECT_EQ(window<wMall>()->curIndex, 4);
    sdkHostCallBridge(R"({"cmd":"/cdk/resultGetCdkey","data":{"code":1,"cdkey":"GIFT-777"}})");
    frames(30);
    auto code = window<wCDKey>();
    ASSERT_TRUE(code);
    frames(40);
    tap(*code->buttonReceive);
    EXPECT_FALSE(code->buttonReceive->getVisible()) << "not in the picture";
    // The frames drawn as the window system draws them; the capture takes the next one.
    for (int n = 0; n < 300 && !code->isDisposed(); ++n) {
        frames(1);
        plat::Window::get().renderFrame();
    }
    ASSERT_TRUE(code->isDisposed());
    ASSERT_FALSE(code->savedPath().empty());
    // The file name is checked up to its fixed beginning; the next line confirms that the file is
    // really on disk.
    EXPECT_EQ(code->savedPath().rfind(docs.file("work") + "/photo/velkin-CDKEY-", 0), 0u) << code->savedPath();
    EXPECT_TRUE(std::filesystem::exists(code->savedPath()));
    // The log this fixture reads for seam lines is the game's own.
    EXPECT_TRUE(log.contains("wCDKey: the picture is saved as"));
}
