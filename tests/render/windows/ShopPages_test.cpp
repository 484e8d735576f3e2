// The mall's and the welfare window's pages and the offer, first-reward, gift-code and diamond
// shop windows on the window harness and the local server: what each shows, what its taps send
// and how the answers move it. Frames are kept in build/test-output (shop_page_*.png,
// shop_window_*.png).

#include "config.h"
#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrUI.h"
#include "games/protocol/GameProtocol.h"
#include "games/sdk/SdkBridge.h"
#include "games/ui/component/cMallItem.h"
#include "games/ui/component/cNumber.h"
#include "games/ui/component/cRewardItem.h"
#include "games/ui/component/cState.h"
#include "games/ui/component/cSignIn.h"
#include "games/ui/page/MallRules.h"
#include "games/ui/page/pMall.h"
#include "games/ui/page/pWelfare.h"
#include "games/ui/window/wCDKey.h"
#include "games/ui/window/wDiamondShop.h"
#include "games/ui/window/wFirstReward.h"
#include "games/ui/window/wMall.h"
#include "games/ui/window/wTimeReward.h"
#include "norva/util/MsgManager.h"
#include "platform/FileSystem.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"
#include "support/UiHarness.h"
#include "support/WidgetGallery.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

// The mall and welfare tests run on this fixture: the harness with a player already asked for. Its
// helpers are used to find a window's page, count what went to the server and look into the open
// windows' trees.
class ShopPages : public testing_support::UiHarness {
protected:
    void SetUp() override
    {
        UiHarness::SetUp();
        // This comes after the harness's own set-up, which has to stand before a request can go
        // out. The tests read gold and diamond through base() without asking for the player
        // themselves.
        requestPlayer();
    }
    void TearDown() override
    {
        // The tip flag outlives the test's windows. The lottery tests turn it off, and without
        // this reset a later test's first tap would draw at once instead of asking.
        mall::setLotteryShowTip(true);
        UiHarness::TearDown();
    }
    // Finds a tab's page by its number, counted from 1. The result is null both when the page has
    // not been made yet and when the made page is of another class, so callers check it before
    // use.
    template <class P> std::shared_ptr<P> page(wTab& w, int index)
    {
        auto it = w.pageClass.find(index);
        return it == w.pageClass.end() ? nullptr : std::dynamic_pointer_cast<P>(it->second);
    }
    // Names in the order they were sent, repeats kept. The tests print them when a count is wrong,
    // to show what went out instead.
    std::vector<std::string> requestNames() const
    {
        std::vector<std::string> out;
        for (const auto& r : requests())
            out.push_back(r.name);
        return out;
    }
    // Counts exact name matches over the whole test, not since the last call, so expected values
    // add up: getLottery is 1 after the first draw and 2 after the second.
    std::size_t sent(const std::string& name) const
    {
        std::size_t n = 0;
        for (const auto& r : requests())
            n += r.name == name;
        return n;
    }
    // Reads the live base info at each call. A test that compares before and after must keep the
    // earlier value in a variable of its own.
    double base(const char* field) { return gfGetBaseInfo()->number(field); }
    // Closes the open windows of the class as their own close would, without their taps.
    void disposeAll(const std::string& windowClass)
    {
        // The class name must match exactly, so closing wMsgBoxCheck leaves a wMsgBoxItem open.
        // With no such window open, just the two frames pass.
        for (const auto& win : gMgrUI()->openWindows())
            if (auto w = std::dynamic_pointer_cast<wBase>(win); w && w->className() == windowClass)
                w->dispose();
        frames(2);
    }
    // A plain substring search over the dump of the windows. Class checks therefore search for the
    // whole quoted pair, as "class": "wToast", which a label's text is unlikely to match.
    bool treesHold(const std::string& what) const { return windowTrees().find(what) != std::string::npos; }
};

} // namespace

// Runs the three goods pages in turn, each in a mall opened straight on that tab. The first checks
// come before any frames() call, because the blank cells are gone once the page has started.
TEST_F(ShopPages, TheGoodsPagesShowBlankCellsUntilStartedThenTheirRowsByWeight)
{
    const struct {
        int page;
        const char* png;
    } cases[] = {{1, "shop_page_common.png"}, {2, "shop_page_tower.png"}, {3, "shop_page_pack.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        auto w = std::dynamic_pointer_cast<wMall>(open(wMallArgs{Value(c.page)}));
        ASSERT_TRUE(w);
        auto p = page<pMallList>(*w, c.page);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->listItem->getDatas()->length(), std::size_t(pMallList::BLANK_CELLS)) << "blank until started";
        EXPECT_FALSE(p->rows());
        // Sixty frames are one second, enough for the opening to end and the page to start. Until
        // then rows() is null.
        frames(60);
        ASSERT_TRUE(p->rows());
        // The expected rows come from the same rule the mall offers, applied to the store as it is
        // now, so the test holds no goods of its own and survives a change of the store's data.
        const auto expected = mall::goodsRowsOf(c.page, gfGetStore());
        // The sizes must agree before the loop, which indexes both lists. Tables count from 1 and
        // the vector from 0, so expected[0] is compared with at(1).
        ASSERT_EQ(p->rows()->length(), expected.size());
        ASSERT_FALSE(expected.empty());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(p->rows()->at(i + 1).asTable(), expected[i]) << i;
        // The list holds the very table rows() returns, so a later look at either one sees the
        // same rows.
        EXPECT_EQ(p->listItem->getDatas(), p->rows());
        EXPECT_EQ(p->numberGold->shownText(), norva::toText(Value(base("gold"))));
        EXPECT_EQ(p->numberDiamond->shownText(), norva::toText(Value(base("diamond"))));
        capture(c.png);

        // A base info sets the numbers and leaves the list as it is.
        const auto rows = p->listItem->getDatas();
        gfGetBaseInfo()->set("gold", Value(1234));
        // The message is handled before sendMsg returns, which is why the label can be read on the
        // next line without stepping a frame.
        norva::MsgManager::get().sendMsg(MSG_UPDATE_BASE_INFO);
        EXPECT_EQ(p->numberGold->shownText(), "1234");
        EXPECT_EQ(p->listItem->getDatas(), rows);
        w->closeView();
        frames(30);
        // The gold was overwritten locally with 1234, so the player is asked for again before the
        // next page opens.
        requestPlayer();
    }
}

// Follows one purchase from the cell's button to the server and back: one request, the price gone
// from the base info and the page's gold label showing what is left.
TEST_F(ShopPages, AGoldRowBoughtFromTheCommonPageCostsItsPriceAtTheServer)
{
    auto w = std::dynamic_pointer_cast<wMall>(open(wMallArgs{Value(1)}));
    frames(60);
    auto p = page<pMallCommon>(*w, 1);
    ASSERT_TRUE(p);
    // The cheapest gold-priced row.
    norva::TablePtr row;
    for (const Value& v : p->rows()->listPart()) {
        auto r = v.asTable();
        // The first gold row is taken as it comes, then a strictly lower price replaces it, so
        // equal prices keep the earlier row. Gold prices 300, 200, 200 pick the second row.
        if (r->number("PriceType") == mall::PRICE_GOLD && (!row || r->number("Price") < row->number("Price")))
            row = r;
    }
    ASSERT_TRUE(row);
    // Without enough gold the purchase could not go through and the checks below would fail for
    // the wrong reason, so the test stops here.
    ASSERT_LE(row->number("Price"), base("gold")) << "a new player can afford one gold row";
    const double gold = base("gold");
    for (const auto& widget : p->listItem->getWidgets()) {
        auto cell = std::dynamic_pointer_cast<cMallItem>(widget);
        // The cell is found by the row it carries, not by its place, so the tapped price is the
        // one measured above. If no cell on show carries the row, nothing is tapped and the
        // buyItem count fails.
        if (cell && cell->data == row) {
            tapCentre(*cell->buttonBuy);
            break;
        }
    }
    frames(40);
    EXPECT_EQ(sent("buyItem"), 1u) << testing::PrintToString(requestNames());
    // Exactly one price is gone: with 1000 gold and a price of 200, 800 must remain both here and
    // on the page's label.
    EXPECT_EQ(base("gold"), gold - row->number("Price"));
    EXPECT_EQ(p->numberGold->shownText(), norva::toText(Value(gold - row->number("Price"))));
}

// Walks the draw through its states in order: Asking, Waiting, Revealing and back to Ready. It
// then draws once more to see that the ticked box skips the first of them.
TEST_F(ShopPages, TheLotteryAsksFirstThenWaitsRevealsAndComesBack)
{
    auto w = std::dynamic_pointer_cast<wMall>(open(wMallArgs{Value(4)}));
    frames(60);
    auto p = page<pMallLottery>(*w, 4);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->buttonBonus->getVisible(), false) << "no draws counted yet: the hint";
    EXPECT_TRUE(p->labelHint->getVisible());
    capture("shop_page_lottery_ready.png");
    // The gold draw's plate, sampled beside its caption: its idle gold.
    const auto [goldX, goldY] = testing_support::WidgetGallery::centreOf(*p->lotteryBtns[0]);
    // The point lies 80 left of and 45 above the centre, clear of the caption. The same point is
    // read again during the wait, so a change there comes from the button's picture.
    const auto idle = pixel(int(goldX) - 80, int(goldY) - 45);
    EXPECT_GT(idle.r, 200);
    EXPECT_GT(idle.r, idle.b + 100) << "gold";

    // The gold draw asks first; cancelling (the box closed without a post) sends nothing.
    tapCentre(*p->lotteryBtns[0]);
    frames(30);
    EXPECT_EQ(p->flow().state(), mall::LotteryFlow::State::Asking);
    EXPECT_TRUE(treesHold(R"("class": "wMsgBoxCheck")")) << windowTrees();
    // Disposing the box directly posts no message, which is how a cancel looks to the page.
    disposeAll("wMsgBoxCheck");
    tapCentre(*p->lotteryBtns[0]);
    frames(30);
    EXPECT_EQ(p->flow().state(), mall::LotteryFlow::State::Asking) << "asked again after a cancel";
    // Still zero after two taps and a cancel: the request waits for the confirm message and does
    // not leave with the tap.
    EXPECT_EQ(sent("getLottery"), 0u);

    // Confirmed with the box ticked: waiting, the chosen button busy, every button off.
    norva::MsgManager::get().sendMsg(MSG_CONFIRM_PAY_FOR_LETTERY, Value(true));
    EXPECT_EQ(p->flow().state(), mall::LotteryFlow::State::Waiting);
    EXPECT_FALSE(mall::lotteryShowTip());
    for (const auto& b : p->lotteryBtns)
        EXPECT_FALSE(b->isEnabled());
    capture("shop_page_lottery_waiting.png");
    const auto busy = pixel(int(goldX) - 80, int(goldY) - 45);
    EXPECT_LT(busy.r, 200) << "the chosen button shows its picture for a draw under way";
    // A second confirm and a tap on the waiting button: still the one draw (counted below).
    norva::MsgManager::get().sendMsg(MSG_CONFIRM_PAY_FOR_LETTERY, Value(true));
    tapCentre(*p->lotteryBtns[0]);
    // Steps one frame at a time and stops as soon as the answer ends the wait, so that the reveal
    // is caught while it runs. The limit of 120 frames, two seconds, keeps a lost answer from
    // hanging the test.
    for (int n = 0; n < 120 && p->flow().state() == mall::LotteryFlow::State::Waiting; ++n)
        frames(1);
    EXPECT_EQ(sent("getLottery"), 1u) << testing::PrintToString(requestNames());
    ASSERT_EQ(p->flow().state(), mall::LotteryFlow::State::Revealing);
    frames(10);
    capture("shop_page_lottery_revealing.png");
    // The reveal gets up to ten seconds, 600 frames, and the loop leaves early once the page is
    // Ready.
    for (int n = 0; n < 600 && p->flow().state() != mall::LotteryFlow::State::Ready; ++n)
        frames(1);
    EXPECT_EQ(p->flow().state(), mall::LotteryFlow::State::Ready);
    for (const auto& b : p->lotteryBtns)
        EXPECT_TRUE(b->isEnabled());
    frames(10);
    EXPECT_TRUE(treesHold(R"("class": "wMsgBoxItem")")) << "the new hero's box";
    // Boxes still open are closed here so that the next tap can reach the draw button.
    disposeAll("wMsgBoxItem");
    disposeAll("wMsgBoxCheck");

    // The run no longer asks: a tap sends at once.
    tapCentre(*p->lotteryBtns[0]);
    EXPECT_EQ(p->flow().state(), mall::LotteryFlow::State::Waiting);
    for (int n = 0; n < 600 && p->flow().state() != mall::LotteryFlow::State::Ready; ++n)
        frames(1);
    // Two in total over the test: the confirmed draw and this one. The repeated confirm and the
    // tap during the wait added none.
    EXPECT_EQ(sent("getLottery"), 2u);
}

TEST_F(ShopPages, TheDiamondBoxTurnsTheMallToItsFirstTab)
{
    auto w = std::dynamic_pointer_cast<wMall>(open(wMallArgs{Value(4)}));
    frames(60);
    auto p = page<pMallLottery>(*w, 4);
    ASSERT_TRUE(p);
    // The box's buy button is its right end.
    const auto [x, y] = testing_support::WidgetGallery::centreOf(*p->stateDiamond);
    // Half the box's width leads from the centre to the right edge, and 30 back lands inside the
    // button. For a width of 160 the tap would be 50 right of the centre.
    tap(x + cStateBase::DEFAULT_W / 2 - 30, y);
    frames(30);
    EXPECT_EQ(w->curIndex, 1);
    EXPECT_TRUE(page<pMallCommon>(*w, 1));
}

// Signs in for a new player's first day and taps again: one request goes out, and the day's row
// and the button both show that it is done.
TEST_F(ShopPages, TheSignInMarksTodayAndSignsOnce)
{
    auto w = open(wWelfareArgs{});
    auto welfare = std::dynamic_pointer_cast<wWelfare>(w);
    ASSERT_TRUE(welfare);
    frames(60);
    auto p = page<pSignIn>(*welfare, 1);
    ASSERT_TRUE(p);
    auto days = p->listItem->getDatas();
    ASSERT_GE(days->length(), 2u);
    EXPECT_TRUE(days->at(1).asTable()->get("cur").truthy()) << "a new player's marker on day 1";
    EXPECT_FALSE(days->at(1).asTable()->get("sign").truthy());
    EXPECT_TRUE(p->buttonReceive->isEnabled());
    EXPECT_GT(p->componentBonus->getNumChildren(), 0u) << "day 1's award in the strip";
    capture("shop_page_signin.png");

    tapCentre(*p->buttonReceive);
    frames(40);
    EXPECT_EQ(sent("sign"), 1u) << testing::PrintToString(requestNames());
    EXPECT_TRUE(p->isSign);
    EXPECT_FALSE(p->buttonReceive->isEnabled());
    // The list is asked for again instead of using days from above, so the check also holds if the
    // answer puts a new table in the list.
    EXPECT_TRUE(p->listItem->getDatas()->at(1).asTable()->get("sign").truthy());
    tapCentre(*p->buttonReceive);
    frames(20);
    EXPECT_EQ(sent("sign"), 1u) << "signed today: nothing sent";
}

// Types a code with spaces and a tab inside, sends it and counts what reached the platform's host.
// The redeem goes out through the host and not as a game request, so sent() would not see it.
TEST_F(ShopPages, TheGiftCodePageShowsTheCodeAsTypedAndSendsItClean)
{
    testing_support::FakeHostScope host;
    auto welfare = std::dynamic_pointer_cast<wWelfare>(open(wWelfareArgs{}));
    frames(60);
    // The welfare window opens on page 1, and the code page is made when its tab is first chosen,
    // so page() is asked only after this.
    welfare->selectPage(2);
    frames(30);
    auto p = page<pCDKey>(*welfare, 2);
    ASSERT_TRUE(p);
    // The tab is dropped at entry while the outer spaces stay until sending: the box holds two
    // spaces, AB12CD and two spaces, and the host receives AB12CD.
    p->cdkeyBox->onKeyboardEntry("  AB12\tCD  ");
    EXPECT_EQ(p->entry().raw(), "  AB12CD  ");
    EXPECT_NE(p->cdkeyBox->getText().find("AB12CD"), std::string::npos) << p->cdkeyBox->getText();
    capture("shop_page_cdkey.png");
    tapCentre(*p->getBtn);
    // The second tap comes before the redeem is over and must be swallowed by the button that the
    // first one turned off.
    tapCentre(*p->getBtn);
    frames(2);
    std::size_t uses = 0;
    // The command is recognised under three spellings of its name, so the count does not depend on
    // the exact one.
    for (const auto& s : host.host().sent())
        if (s.cmd.find("UseCdkey") != std::string::npos || s.cmd.find("useCdkey") != std::string::npos ||
            s.cmd.find("UseCDKey") != std::string::npos) {
            ++uses;
            EXPECT_EQ(s.data.get("cdkey").asString(), "AB12CD");
        }
    EXPECT_EQ(uses, 1u) << "one redeem while it waits";
    EXPECT_FALSE(p->getBtn->isEnabled());
    EXPECT_FALSE(p->cdkeyBox->isEnabled());
    // Sent by hand in place of the platform's answer. It carries no result, so the page opens its
    // controls again whatever came of the code.
    norva::MsgManager::get().sendMsg(MSG_USE_CDKEY_OVER);
    EXPECT_TRUE(p->getBtn->isEnabled());
    EXPECT_TRUE(p->cdkeyBox->isEnabled());
}

// Builds the page without a welfare window, so the test does the window's part itself: it gives a
// parent of page size, calls onCreate before onStart and disposes of the page at the end.
TEST_F(ShopPages, TheAchievementPageShowsElevenPlaceholderRows)
{
    auto holder = norva::Component::create(Table::record({{"layer", Value(componentLayer())}}));
    holder->setSize(PAGE_W, PAGE_H);
    // The parent goes into the params as a plat::Object, hence the cast up from the component's
    // own pointer type.
    auto p = pAchievement::create(Table::record({{"parent", Value(std::static_pointer_cast<plat::Object>(holder))}}));
    p->onCreate();
    p->onStart();
    frames(2);
    EXPECT_EQ(p->listItem->getDatas()->length(), std::size_t(pAchievement::ROWS));
    capture("shop_page_achievement.png");
    p->dispose();
}

// Takes the offers through the opening answer, a paid re-roll and one purchase, checking at each
// step which buttons are on.
TEST_F(ShopPages, TheOfferWindowShowsTheServersAmountsAndRerollsThroughIt)
{
    auto w = std::dynamic_pointer_cast<wTimeReward>(open(wTimeRewardArgs{}));
    ASSERT_TRUE(w);
    // Checked before any frames() call, while the request made by the opening is still unanswered.
    for (const auto& cell : w->rewardItems)
        EXPECT_FALSE(cell->buttonBuy->isEnabled()) << "off until the server's answer";
    frames(60);
    EXPECT_EQ(sent("timeReward"), 1u) << testing::PrintToString(requestNames());
    ASSERT_TRUE(w->flow().answeredOnce());
    for (const auto& c : w->flow().cells()) {
        EXPECT_TRUE(c.buyEnabled);
        EXPECT_NE(c.text.find('+'), std::string::npos) << c.text;
    }
    capture("shop_window_time_reward.png");

    // Kept before the taps, because the re-roll's answer changes the base info.
    const double diamonds = base("diamond");
    tapCentre(*w->refreshBtn);
    tapCentre(*w->refreshBtn);
    EXPECT_FALSE(w->refreshBtn->isEnabled()) << "off until the answer";
    frames(60);
    // One request from the opening plus one from the two taps. Had both taps counted, this would
    // be 3 and the charge below 20 instead of 10.
    EXPECT_EQ(sent("timeReward"), 2u) << "one re-roll";
    EXPECT_TRUE(w->refreshBtn->isEnabled());
    EXPECT_EQ(base("diamond"), diamonds - 10) << "charged by the server";

    // A buy through an order: off from the tap; a failed payment brings it back.
    tapCentre(*w->rewardItems[0]->buttonBuy);
    frames(30);
    EXPECT_EQ(sent("buyItem"), 1u);
    EXPECT_FALSE(w->rewardItems[0]->buttonBuy->isEnabled());
    // Both payment messages carry the id 1005, and the first cell is the one that answers to it.
    // They stand in for the outcome of the order, which the tap alone leaves open.
    norva::MsgManager::get().sendMsg(MSG_RMB_PAY_FAL, Value(1005));
    EXPECT_TRUE(w->rewardItems[0]->buttonBuy->isEnabled());
    // A success counts even after a reported failure and without a new tap: the cell turns off
    // again, this time as bought.
    norva::MsgManager::get().sendMsg(MSG_RMB_PAY_SUC, Value(1005));
    EXPECT_FALSE(w->rewardItems[0]->buttonBuy->isEnabled());
    EXPECT_TRUE(w->flow().cells()[0].bought);
}

// Opens the window once for each state, 0 and 1. The state is set before the opening, and the get
// button is on only for 1.
TEST_F(ShopPages, TheFirstRewardsGetIsOnOnlyWhileTheRewardIsDue)
{
    for (double state : {0.0, 1.0}) {
        SCOPED_TRACE(state);
        gfGetDataCustom()->set(FIELD_FIRST_REWARD_STATE, Value(state));
        auto w = std::dynamic_pointer_cast<wFirstReward>(open(wFirstRewardArgs{}));
        ASSERT_TRUE(w);
        frames(60);
        EXPECT_EQ(w->buttonGet->isEnabled(), state == 1.0);
        EXPECT_EQ(w->bonusItems.size(), 4u);
        capture(state == 0 ? "shop_window_first_reward_off.png" : "shop_window_first_reward_on.png");
        if (state == 1.0) {
            tapCentre(*w->buttonGet);
            tapCentre(*w->buttonGet);
            EXPECT_FALSE(w->buttonGet->isEnabled());
            // One request per grant. A second tap that got through would make it 8.
            EXPECT_EQ(sent("rmbBuyItem"), 4u) << "the four grants, once";
        }
        // This message closes the window without a tap on it. The 40 frames let the closing
        // finish, so the next pass starts without the old window.
        norva::MsgManager::get().sendMsg(MSG_DISPOSE_BATTLE);
        frames(40);
        EXPECT_TRUE(w->isDisposed());
    }
}

// Saves the code's picture once into a folder of the test's own, then tries again where no folder
// can be made, to see that a failed save leaves the window usable.
TEST_F(ShopPages, TheGiftCodeWindowShowsTheCodePlainAndSavesItsPicture)
{
    testing_support::TempDir work;
    // Set before the opening, so that the picture goes into a temporary folder that belongs to
    // this test.
    config::get().WORK_ROOT = work.path().string();
    auto w = std::dynamic_pointer_cast<wCDKey>(open(wCDKeyArgs{Value("<red>X9</>K")}));
    ASSERT_TRUE(w);
    frames(40);
    EXPECT_TRUE(treesHold("X9")) << windowTrees();
    EXPECT_FALSE(treesHold("<red>X9")) << "the markup is shown, never styling";
    capture("shop_window_cdkey.png");
    tapCentre(*w->buttonReceive);
    tapCentre(*w->buttonReceive);
    EXPECT_FALSE(w->buttonReceive->getVisible());
    EXPECT_TRUE(w->capturing());
    frames(2);
    capture("shop_window_cdkey_saved.png"); // the frame the picture is taken of
    // The file is written about a second after the frame is taken, and the window closes itself
    // after that, so up to 200 frames are allowed.
    for (int n = 0; n < 200 && !w->isDisposed(); ++n)
        frames(1);
    EXPECT_TRUE(w->isDisposed());
    ASSERT_FALSE(w->savedPath().empty());
    EXPECT_TRUE(plat::fs::readFile(w->savedPath()));
    EXPECT_TRUE(treesHold(R"("class": "wToast")")) << windowTrees();

    // No folder for the picture (a file stands where it goes): the button is back, the window open.
    ASSERT_TRUE(plat::fs::writeFileReplacing(work.file("blocked"), "x"));
    // The root is now an ordinary file. A folder cannot be made below a file, so the save fails
    // whatever rights the test runs with.
    config::get().WORK_ROOT = work.file("blocked");
    auto again = std::dynamic_pointer_cast<wCDKey>(open(wCDKeyArgs{Value("Y7")}));
    ASSERT_TRUE(again);
    frames(40);
    tapCentre(*again->buttonReceive);
    // Three frames are enough, since the missing folder is noticed at the start and not after the
    // second a real picture takes.
    frames(3);
    EXPECT_TRUE(again->buttonReceive->getVisible());
    EXPECT_FALSE(again->isDisposed());
    EXPECT_TRUE(again->savedPath().empty());
    EXPECT_FALSE(logLinesWith("the picture folder cannot be made").empty());
}

TEST_F(ShopPages, TheWelfaresOfferWallButtonIsThereOnlyWithThePlatformAndOpensItsWall)
{
    // Sets the flag back from a destructor, because a failed ASSERT returns from the middle of the
    // loop and a plain assignment at the end would be skipped.
    struct SdkBack {
        ~SdkBack() { gHaveSdk = true; }
    } back;
    for (const bool sdk : {true, false}) {
        SCOPED_TRACE(sdk);
        gHaveSdk = sdk;
        // A new host for each pass, set up before the window opens, so the commands counted below
        // belong to this pass alone.
        testing_support::FakeHostScope host;
        auto welfare = std::dynamic_pointer_cast<wWelfare>(open(wWelfareArgs{}));
        ASSERT_TRUE(welfare);
        frames(60);
        EXPECT_EQ(bool(welfare->buttonOfferWall), sdk);
        if (sdk) {
            tapCentre(*welfare->buttonOfferWall);
            frames(2);
            std::size_t walls = 0;
            for (const auto& s : host.host().sent())
                walls += s.cmd == gSdkCmd_OpenOfferWall;
            EXPECT_EQ(walls, 1u);
            EXPECT_EQ(welfare->curIndex, 1) << "the wall is no page of the window";
        }
        welfare->closeView();
        frames(30);
    }
}

// Taps the first pack and expects a notice in place of an order: no buyItem goes out, and the
// window gains one direct child.
TEST_F(ShopPages, TheDiamondShopShowsItsPacksAndNoneIsBought)
{
    auto w = std::dynamic_pointer_cast<wDiamondShop>(open(wDiamondShopArgs{}));
    ASSERT_TRUE(w);
    frames(40);
    ASSERT_GT(w->listItem->getDatas()->length(), 0u);
    capture("shop_window_diamond_shop.png");
    auto cards = w->listItem->getWidgets();
    ASSERT_FALSE(cards.empty());
    // Counted before the tap, so the test needs no fixed number of parts and only the growth by
    // one matters.
    const std::size_t children = w->getNumChildren();
    tapCentre(*cards.front());
    frames(5);
    EXPECT_EQ(sent("buyItem"), 0u);
    EXPECT_EQ(w->getNumChildren(), children + 1) << "the not-open notice over the card";
    capture("shop_window_diamond_shop_tapped.png");
}

// Hides the lottery page while its draw is unanswered. The page must stay on the bus until the
// draw has ended, or its buttons would still be off when the player comes back.
TEST_F(ShopPages, ADrawAnsweredWhileItsPageIsHiddenStillEndsAndThePageThenLeavesTheBus)
{
    // With the tip off the tap sends at once, so the flow is already Waiting when the page is
    // turned.
    mall::setLotteryShowTip(false);
    auto w = std::dynamic_pointer_cast<wMall>(open(wMallArgs{Value(4)}));
    frames(60);
    auto p = page<pMallLottery>(*w, 4);
    ASSERT_TRUE(p);
    tapCentre(*p->lotteryBtns[0]);
    ASSERT_EQ(p->flow().state(), mall::LotteryFlow::State::Waiting);
    w->selectPage(1);
    frames(20);
    EXPECT_EQ(w->curIndex, 1);
    for (int n = 0; n < 600 && p->flow().state() != mall::LotteryFlow::State::Ready; ++n)
        frames(1);
    EXPECT_EQ(p->flow().state(), mall::LotteryFlow::State::Ready) << "the draw ended on a hidden page";
    for (const auto& b : p->lotteryBtns)
        EXPECT_TRUE(b->isEnabled());
    // Leaving the tab did not take the page off the bus while the draw was under way. It leaves
    // once the flow is Ready, so this can hold only after the loop above.
    EXPECT_FALSE(p->isProcessing()) << "then the hidden page leaves the bus";

    // A gold draw asks for no gift code, so the hidden page hears no code either.
    norva::MsgManager::get().sendMsg(MSG_GET_CDKEY_SUC, Value("HIDDEN-1"));
    frames(2);
    EXPECT_FALSE(treesHold("HIDDEN-1"));
}
