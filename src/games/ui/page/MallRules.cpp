/*
 * Decides what the mall's pages list, show and allow, working on plain values. Free functions
 * choose and order store rows, vet prices, check bag space and roll for gift codes. LotteryFlow is
 * a state machine the page drives: tap, then confirm if the player is asked, then revealed and
 * ended. It shares the g_showTip flag with the rest of the program: tap reads it and confirm can
 * clear it.
 */
#include "games/ui/page/MallRules.h"

#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

#include <algorithm>
#include <cmath>

namespace velkin::mall {

using norva::TablePtr;
using norva::Value;

namespace {

// Raises missing on failure but doesn't clear it, so the caller must start it at false. A stored 0
// leaves it false.
double numberOr0(const TablePtr& row, const char* field, bool& missing)
{
    const Value& v = row->get(field);
    if (v.isNumber() && std::isfinite(v.asNumber()))
        return v.asNumber();
    missing = true;
    return 0;
}

bool g_showTip = true;

} // namespace

std::vector<TablePtr> goodsRowsOf(int page, const Value& store)
{
    struct Entry {
        double weight;
        double storeId;
        TablePtr row;
    };
    std::vector<Entry> entries;
    auto table = store.asTable();
    if (!table) {
        norva::Log::e("mall: the store table is missing; the page lists nothing");
        return {};
    }
    table->forEach([&](const Value&, const Value& v) {
        auto row = v.asTable();
        // NAN equals no page, so a row without a numeric Page is skipped.
        if (!row || row->get("Page").asNumber(NAN) != page)
            return;
        bool noWeight = false, noId = false;
        double weight = numberOr0(row, "Weight", noWeight);
        double id = numberOr0(row, "StoreID", noId);
        if (noWeight)
            norva::Log::w("mall: store row", row->get("StoreID"), "has no Weight; it counts 0");
        entries.push_back({weight, id, row});
    });
    // Weights 5, 5 and 9 with ids 3, 1 and 7 come out as ids 7, 1, 3. numberOr0 lets only finite
    // keys in, which the comparison needs for a consistent order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.weight != b.weight)
            return a.weight > b.weight;
        return a.storeId < b.storeId;
    });
    std::vector<TablePtr> out;
    out.reserve(entries.size());
    for (auto& e : entries)
        out.push_back(std::move(e.row));
    return out;
}

std::optional<ShownPrice> shownPrice(const TablePtr& row)
{
    if (!row)
        return std::nullopt;
    const Value& type = row->get("PriceType");
    const Value& price = row->get("Price");
    // A missing type becomes NAN, fails the three comparisons and is treated as unknown.
    double t = type.asNumber(NAN);
    if (t != PRICE_GOLD && t != PRICE_DIAMOND && t != PRICE_MONEY) {
        norva::Log::w("mall: store row", row->get("StoreID"), "has an unknown PriceType", type, "; no price shown");
        return std::nullopt;
    }
    if (!price.isNumber() || !std::isfinite(price.asNumber())) {
        norva::Log::w("mall: store row", row->get("StoreID"), "has a Price that is no number; no price shown");
        return std::nullopt;
    }
    return ShownPrice{static_cast<int>(t), price.asNumber()};
}

bool bagHasRoom(long long owned, long long needed, long long bagMax)
{
    // An exact fit passes: 90 owned and 10 needed fit 100, while 91 and 10 don't.
    return owned + needed <= bagMax;
}

const LotteryKind* lotteryKind(int kind)
{
    for (const auto& k : LOTTERY_KINDS)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

bool lotteryShowTip()
{
    return g_showTip;
}

void setLotteryShowTip(bool show)
{
    g_showTip = show;
}

bool rollGiftCode(int rolls, long long rate)
{
    // The range from 1 to rate would be empty below 1.
    if (rate < 1)
        return false;
    for (int i = 0; i < rolls; ++i)
        if (gfGetRandom(1, rate) == GIFT_CODE_HIT)
            return true;
    return false;
}

bool lotteryBonusClaimable(const Value& lotteryCount, const Value& threshold)
{
    double count = lotteryCount.asNumber(NAN);
    double need = threshold.asNumber(NAN);
    return std::isfinite(count) && std::isfinite(need) && need > 0 && count >= need;
}

LotteryFlow::Tap LotteryFlow::tap(int kind, long long owned, long long bagMax)
{
    const LotteryKind* k = lotteryKind(kind);
    if (m_state != State::Ready || !k)
        return Tap::Ignored;
    // Stored before the bag check, so kind() names this button even after BagFull, while the state
    // stays Ready.
    m_kind = kind;
    if (!bagHasRoom(owned, k->bagNeeded, bagMax))
        return Tap::BagFull;
    if (lotteryShowTip()) {
        m_state = State::Asking;
        return Tap::Ask;
    }
    m_state = State::Waiting;
    return Tap::Send;
}

bool LotteryFlow::confirm(bool dontAskAgain)
{
    // The first confirm leaves Asking, so a repeated one returns false and sends nothing.
    if (m_state != State::Asking)
        return false;
    if (dontAskAgain)
        setLotteryShowTip(false);
    m_state = State::Waiting;
    return true;
}

void LotteryFlow::cancel()
{
    if (m_state == State::Asking)
        m_state = State::Ready;
}

int LotteryFlow::revealed()
{
    // Leaving Waiting here makes a draw's rolls count once: kind 3 earns 10 on the first call and
    // 0 on the next.
    if (m_state != State::Waiting)
        return 0;
    m_state = State::Revealing;
    const LotteryKind* k = lotteryKind(m_kind);
    return k ? k->giftCodeRolls : 0;
}

void LotteryFlow::ended()
{
    m_state = State::Ready;
}

} // namespace velkin::mall
