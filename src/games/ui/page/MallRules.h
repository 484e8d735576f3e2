#pragma once

// The rules of the mall's pages that hold without a widget: which store rows a goods page lists
// and in what order, the shown price, the bag check, the lottery's draw kinds, its run-wide
// "ask first" flag, the gift-code rolls and the lottery page's states.

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <array>
#include <optional>
#include <vector>

namespace velkin::mall {

// The rows of the store whose `Page` is `page`, by `Weight` from the largest down, equal weights
// by `StoreID` ascending (so a page shows the same order every time). A row without a number
// `Weight` counts 0; a store that is no table lists nothing. Both are logged.
std::vector<norva::TablePtr> goodsRowsOf(int page, const norva::Value& store);

// Price types of a store row.
inline constexpr int PRICE_GOLD = 1;
inline constexpr int PRICE_DIAMOND = 2;
inline constexpr int PRICE_MONEY = 3;

struct ShownPrice {
    int type = 0;
    double amount = 0;
};
// The price a cell shows: nothing for an unknown price type or a price that is no finite
// number (logged with the row); the server refuses such a row.
std::optional<ShownPrice> shownPrice(const norva::TablePtr& row);

// Whether `needed` more heroes fit a bag of `bagMax` that holds `owned`.
bool bagHasRoom(long long owned, long long needed, long long bagMax);

// The lottery's draw kinds, by the button's place from the left.
struct LotteryKind {
    int kind;
    const char* idlePicture;
    const char* busyPicture;
    const char* priceConst;
    int confirmText;
    int bagNeeded;
    int payType;
    bool combo;
    int giftCodeRolls;
};
inline constexpr int LOTTERY_PAY_GOLD = 1;
inline constexpr int LOTTERY_PAY_DIAMOND = 2;
inline constexpr std::array<LotteryKind, 3> LOTTERY_KINDS{{
    {1, "games/r/new/dan_01.png", "games/r/new/dan_01b.png", "lotteryPayGold", 120, 1, LOTTERY_PAY_GOLD, false, 0},
    {2, "games/r/new/dan_02.png", "games/r/new/dan_02b.png", "lotteryPayDiamond", 101, 1, LOTTERY_PAY_DIAMOND, false, 1},
    {3, "games/r/new/dan_03.png", "games/r/new/dan_03b.png", "lotteryPayComboDiamond", 101, 10, LOTTERY_PAY_DIAMOND, true,
     10},
}};
// The kind, or null for a place no button has.
const LotteryKind* lotteryKind(int kind);

// The run-wide "ask before a draw": true when the program starts, shared by every lottery page,
// never saved. It is a service state, so every test starts with it set.
bool lotteryShowTip();
void setLotteryShowTip(bool show);

// The number every gift-code roll hopes for.
inline constexpr long long GIFT_CODE_HIT = 212;
// Up to `rolls` draws from 1 to `rate`; true at the first that is GIFT_CODE_HIT (the rest are
// not drawn). A rate below GIFT_CODE_HIT never hits.
bool rollGiftCode(int rolls, long long rate);

// Whether the lottery bonus can be claimed: the draws counted reach a threshold above 0.
bool lotteryBonusClaimable(const norva::Value& lotteryCount, const norva::Value& threshold);

// The lottery page's states. A draw's gift-code rolls wait for the granted draw's reveal, so a
// draw the server refuses rolls nothing.
class LotteryFlow {
public:
    enum class State { Ready, Asking, Waiting, Revealing };
    enum class Tap { Ignored, BagFull, Ask, Send };

    // A draw button: ignored unless ready or for a kind without a button; the bag check; then the
    // confirm box while the run asks first, else the request at once (waiting).
    Tap tap(int kind, long long owned, long long bagMax);
    // The confirm box's button; a ticked box stops the asking for the run. True when the request
    // goes out (once per box).
    bool confirm(bool dontAskAgain);
    void cancel();
    // A granted draw's reveal arrived: the gift-code rolls it earns (0 when not waiting).
    int revealed();
    // "lotteryEnd": ready again, whether the draw was granted or refused.
    void ended();

    State state() const { return m_state; }
    // The kind of the draw under way (the last tapped).
    int kind() const { return m_kind; }

private:
    State m_state = State::Ready;
    int m_kind = 0;
};

} // namespace velkin::mall
