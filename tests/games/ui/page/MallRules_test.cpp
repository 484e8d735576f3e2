/*
 * Checks the mall's rules without building a page: which goods a page lists and in what order,
 * which prices can be shown, bag space, gift-code rolls, the lottery's states and the bonus
 * condition. Store rows are written as JSON and turned into tables by the helpers, and bad rows
 * are judged partly by the log lines they cause. The lottery flow shares one ask flag across its
 * instances, so the order of steps in that test matters.
 */
#include "games/ui/page/MallRules.h"

#include "norva/core/Json.h"
#include "platform/Random.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace velkin;
using namespace velkin::mall;
using norva::Value;

namespace {

Value store(const std::string& rows)
{
    auto list = norva::parseJson(rows)->asTable();
    auto t = norva::Table::make();
    // Keyed by StoreID like a data table, so the order of the rows in the JSON is not what the
    // sorting test sees as list order.
    for (const Value& r : list->listPart())
        t->set(r.asTable()->get("StoreID"), r);
    return Value(t);
}

std::vector<int> ids(const std::vector<norva::TablePtr>& rows)
{
    std::vector<int> out;
    for (const auto& r : rows)
        out.push_back(static_cast<int>(r->number("StoreID")));
    return out;
}

} // namespace

// Higher weight comes first, and equal weights go by ascending StoreID. On page 1 that gives 4
// (50), 3 and 9 (both 5), 6 (no weight, counted as 0) and 2 (-1). Row 8 is left out despite its
// weight of 100, because its Page is the text "1" and not a number.
TEST(MallRules, GoodsRowsAreThePagesByWeightThenStoreId)
{
    testing_support::LogCapture log;
    Value s = store(R"([
        {"StoreID":9,"Page":1,"Weight":5},{"StoreID":3,"Page":1,"Weight":5},{"StoreID":4,"Page":1,"Weight":50},
        {"StoreID":5,"Page":2,"Weight":99},{"StoreID":6,"Page":1},{"StoreID":7,"Page":4,"Weight":1},
        {"StoreID":8,"Page":"1","Weight":100},{"StoreID":2,"Page":1,"Weight":-1}])");
    struct Case {
        int page;
        std::vector<int> ids;
    };
    for (const Case& c : {Case{1, {4, 3, 9, 6, 2}}, Case{2, {5}}, Case{3, {}}}) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(ids(goodsRowsOf(c.page, s)), c.ids);
    }
    EXPECT_TRUE(log.contains("store row 6 has no Weight; it counts 0"));
    EXPECT_TRUE(goodsRowsOf(1, Value()).empty());
    EXPECT_TRUE(log.contains("the store table is missing"));
}

TEST(MallRules, ShownPricesAndTheBagCheck)
{
    testing_support::LogCapture log;
    struct Case {
        const char* row;
        std::optional<double> amount;
    };
    // A price needs both a known PriceType and a numeric Price; otherwise there is no value at
    // all, rather than a price of zero.
    const Case cases[] = {
        {R"({"StoreID":1,"PriceType":1,"Price":300})", 300},
        {R"({"StoreID":2,"PriceType":3,"Price":6})", 6},
        {R"({"StoreID":3,"PriceType":7,"Price":6})", std::nullopt},
        {R"({"StoreID":4,"PriceType":2,"Price":"six"})", std::nullopt},
        {R"({"StoreID":5,"Price":6})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto p = shownPrice(norva::parseJson(c.row)->asTable());
        EXPECT_EQ(p ? std::optional<double>(p->amount) : std::nullopt, c.amount);
    }
    EXPECT_TRUE(log.contains("has an unknown PriceType"));
    EXPECT_TRUE(log.contains("has a Price that is no number"));

    // Per draw kind at bagMax - 1 and bagMax: a single needs one place, the ten-draw ten.
    const long long bagMax = 40;
    // Each kind is tried at its own limit. For the ten-draw with a bag of 40, 30 heroes still
    // leave room and 31 do not.
    for (const auto& k : LOTTERY_KINDS) {
        SCOPED_TRACE(k.kind);
        EXPECT_TRUE(bagHasRoom(bagMax - k.bagNeeded, k.bagNeeded, bagMax));
        EXPECT_FALSE(bagHasRoom(bagMax - k.bagNeeded + 1, k.bagNeeded, bagMax));
    }
    EXPECT_TRUE(bagHasRoom(bagMax - 1, 1, bagMax)) << "a hero row at bagMax - 1";
    EXPECT_FALSE(bagHasRoom(bagMax, 1, bagMax)) << "a hero row at bagMax";
}

TEST(MallRules, GiftCodeRollsAskOnlyAtTheRateAndOncePerDraw)
{
    // With a rate below 212 no roll can hit; at 212 about one roll in 212 does.
    plat::random::seed(3);
    // The count is not reset after the first loop, which must leave it at 0. The second loop then
    // expects about 2000 / 212, or 9 hits, and the bounds are wide enough for chance.
    int asked = 0;
    for (int i = 0; i < 2000; ++i)
        asked += rollGiftCode(10, 211);
    EXPECT_EQ(asked, 0);
    for (int i = 0; i < 2000; ++i)
        asked += rollGiftCode(1, 212);
    EXPECT_GT(asked, 2);
    EXPECT_LT(asked, 25);
    // A ten-draw makes ten rolls: it asks in about 1 - (211/212)^10, 4.6 in 100.
    asked = 0;
    // 2000 draws at 4.6 in 100 give about 92 hits. Each draw adds one at most, however many of its
    // ten rolls hit.
    for (int i = 0; i < 2000; ++i)
        asked += rollGiftCode(10, 212) ? 1 : 0;
    EXPECT_GT(asked, 50);
    EXPECT_LT(asked, 150);
}

TEST(MallRules, LotteryStatesAndTheRunWideAskFlag)
{
    // The flag is shared by all flows in the process, so this test needs it still on when it
    // starts.
    ASSERT_TRUE(lotteryShowTip());
    LotteryFlow page;
    // A full bag is reported before any question is asked, and the flow stays Ready.
    EXPECT_EQ(page.tap(3, 31, 40), LotteryFlow::Tap::BagFull) << "ten places needed, nine free";
    EXPECT_EQ(page.state(), LotteryFlow::State::Ready);
    EXPECT_EQ(page.tap(1, 0, 40), LotteryFlow::Tap::Ask);
    EXPECT_EQ(page.tap(2, 0, 40), LotteryFlow::Tap::Ignored) << "the box covers the buttons";
    page.cancel();
    EXPECT_EQ(page.state(), LotteryFlow::State::Ready);
    EXPECT_EQ(page.tap(2, 0, 40), LotteryFlow::Tap::Ask);
    EXPECT_TRUE(page.confirm(false));
    EXPECT_FALSE(page.confirm(false)) << "a second tap of the box's button sends nothing";
    EXPECT_EQ(page.tap(2, 0, 40), LotteryFlow::Tap::Ignored) << "a waiting draw's button";
    // Ending a waiting draw returns it to Ready, and a later reveal then yields no rolls.
    page.ended(); // refused by the server: no reveal, no gift-code roll
    EXPECT_EQ(page.revealed(), 0);
    EXPECT_EQ(page.state(), LotteryFlow::State::Ready);

    EXPECT_EQ(page.tap(3, 0, 40), LotteryFlow::Tap::Ask);
    EXPECT_TRUE(page.confirm(true));
    EXPECT_FALSE(lotteryShowTip()) << "a ticked box stops the asking";
    EXPECT_EQ(page.revealed(), 10) << "the granted ten-draw's rolls";
    EXPECT_EQ(page.state(), LotteryFlow::State::Revealing);
    EXPECT_EQ(page.revealed(), 0) << "one reveal per draw";
    page.ended();

    LotteryFlow another; // another lottery page of the same run (a reopened mall)
    // With the asking switched off, a tap skips the box and goes straight to Waiting, even in a
    // flow that never saw the tick.
    EXPECT_EQ(another.tap(1, 0, 40), LotteryFlow::Tap::Send);
    EXPECT_EQ(another.state(), LotteryFlow::State::Waiting);
    EXPECT_EQ(another.revealed(), 0) << "the gold draw rolls no code";
    EXPECT_EQ(another.tap(4, 0, 40), LotteryFlow::Tap::Ignored);
}

// The count must reach a threshold above zero, so 10 of 10 and 25 of 10 can be claimed but 5 of 0
// cannot. A missing count or threshold also means no.
TEST(MallRules, TheBonusRule)
{
    struct Case {
        Value count, threshold;
        bool claimable;
    };
    const Case cases[] = {
        {Value(9), Value(10), false}, {Value(10), Value(10), true}, {Value(25), Value(10), true},
        {Value(5), Value(0), false},  {Value(), Value(10), false},  {Value(10), Value(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lotteryBonusClaimable(c.count, c.threshold), c.claimable)
            << norva::toText(c.count) << " of " << norva::toText(c.threshold);
}
