/*
 * Drives the two offer flows as plain objects, without a window or a server: the test hands in the
 * answers and payment results and reads back which buttons are on. A time offer starts from cached
 * texts, becomes buyable with the first valid answer, and locks a cell from the tap until its
 * payment ends. The first reward is claimed in one go and then waits for a new state or for its
 * wait to run out.
 */
#include "games/ui/window/OfferFlows.h"

#include "games/protocol/GameProtocol.h"
#include "norva/core/Json.h"

#include <gtest/gtest.h>

using namespace velkin;
using namespace velkin::offers;
using norva::Value;

namespace {

Value answer(bool firstBought)
{
    // Only the first cell's Bought varies; it is spliced in as a bare JSON literal, without
    // quotes, so that it parses as a boolean.
    return *norva::parseJson(std::string(R"([
        {"StoreID":1005,"Base":20,"Bonus":7,"Count":27,"Text":"20+7","Bought":)") +
                             (firstBought ? "true" : "false") + R"(},
        {"StoreID":1006,"Base":88,"Bonus":61,"Count":149,"Text":"88+61","Bought":false},
        {"StoreID":1007,"Base":150,"Bonus":10,"Count":160,"Text":"150+10","Bought":false}])");
}

// One character per cell, bought taking precedence over enabled: "B-+" would be bought, off, on.
std::string buttons(const TimeRewardFlow& f)
{
    std::string out;
    for (const auto& c : f.cells())
        out += c.bought ? 'B' : c.buyEnabled ? '+' : '-';
    return out;
}

} // namespace

TEST(OfferFlows, OfferCellsFollowTheAnswersAndThePayments)
{
    auto custom = *norva::parseJson(R"({"timeRewardText":["20+5","88+10","150+10"],"timeRewardCount":[25,98,160]})");
    TimeRewardFlow f(custom.asTable());
    EXPECT_EQ(f.cells()[0].text, "20+5") << "the cache shows until the answer";
    EXPECT_EQ(buttons(f), "---") << "no purchase before the server's answer";
    EXPECT_FALSE(f.buy(0));
    f.answered(Value()); // a missing or malformed answer
    EXPECT_EQ(buttons(f), "---");
    EXPECT_EQ(f.cells()[1].text, "88+10");

    f.answered(answer(false));
    EXPECT_EQ(buttons(f), "+++");
    EXPECT_EQ(f.cells()[0].count, 27);
    EXPECT_TRUE(f.buy(0));
    EXPECT_FALSE(f.buy(0)) << "a double tap buys once";
    EXPECT_EQ(buttons(f), "-++");
    // Payment results name the StoreID, not the cell: 1005 is cell 0.
    f.payFailed(Value(1005));
    EXPECT_EQ(buttons(f), "+++") << "a failed payment turns the button on again";
    EXPECT_TRUE(f.buy(0));
    f.answered(answer(false));
    EXPECT_EQ(buttons(f), "-++") << "an answer while paying keeps that buy off";
    f.paySucceeded(Value(1005));
    // A failure that arrives after the success must not put the cell on sale again.
    f.payFailed(Value(1005));
    EXPECT_EQ(buttons(f), "B++") << "bought stays bought";

    // The re-roll: off from the tap until the answer; a refusal keeps the amounts.
    EXPECT_TRUE(f.reroll());
    EXPECT_FALSE(f.reroll());
    // An empty answer ends the wait of the re-roll but leaves the last good amounts, so cell 1
    // still counts 149.
    f.answered(Value());
    EXPECT_TRUE(f.rerollEnabled());
    EXPECT_EQ(f.cells()[1].count, 149);
    EXPECT_TRUE(f.reroll());
    f.answered(answer(true));
    EXPECT_EQ(buttons(f), "B++");
}

TEST(OfferFlows, TheFirstRewardIsClaimedOnceAndARefusalGivesGetBack)
{
    FirstRewardClaim claim;
    EXPECT_FALSE(claim.getEnabled(FIRST_REWARD_NONE));
    EXPECT_TRUE(claim.claim(FIRST_REWARD_NONE).empty()) << "no purchase yet: Get is off";
    EXPECT_EQ(claim.claim(FIRST_REWARD_DUE), (std::vector<int>{1000, 1001, 1002, 1003}));
    EXPECT_TRUE(claim.claim(FIRST_REWARD_DUE).empty()) << "a double tap claims once";
    EXPECT_FALSE(claim.stateArrived(FIRST_REWARD_DUE));
    EXPECT_TRUE(claim.stateArrived(FIRST_REWARD_CLAIMED));

    FirstRewardClaim refused;
    ASSERT_FALSE(refused.claim(FIRST_REWARD_DUE).empty());
    // Starts at 1, so WAIT_FRAMES - 1 ticks report nothing and the tick after the loop is the one
    // that gives up.
    for (int i = 1; i < FirstRewardClaim::WAIT_FRAMES; ++i)
        ASSERT_FALSE(refused.tick());
    EXPECT_TRUE(refused.tick());
    EXPECT_TRUE(refused.getEnabled(FIRST_REWARD_DUE)) << "a grant refused: Get on, the rest still due";
}
