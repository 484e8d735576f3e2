/*
 * Holds the state behind two offer windows as plain flags, without sending or drawing anything
 * itself. A tap goes in first, and a true result or a filled list tells the caller to send; the
 * answer, payment result or frame tick that follows is then fed back in to release the button.
 * Cells are matched to answers by position and to payments by store id.
 */
#include "games/ui/window/OfferFlows.h"

#include "games/data/RewardConfig.h"
#include "games/protocol/GameProtocol.h"

#include <cmath>

namespace velkin::offers {

using norva::TablePtr;
using norva::Value;

TimeRewardFlow::TimeRewardFlow(const TablePtr& custom)
{
    auto texts = custom ? custom->table("timeRewardText") : nullptr;
    auto counts = custom ? custom->table("timeRewardCount") : nullptr;
    std::size_t i = 0;
    for (const auto& offer : RewardConfig().timeReward) {
        // Raised before use because table entries count from 1, while m_cells counts from 0.
        ++i;
        Cell c;
        c.storeId = offer.storeId;
        const Value text = texts ? texts->at(i) : Value();
        c.text = text.isString() ? text.asString() : std::to_string(offer.count);
        c.count = counts ? counts->at(i).asNumber(offer.count) : offer.count;
        m_cells.push_back(std::move(c));
    }
}

void TimeRewardFlow::answered(const Value& offers)
{
    m_rerollEnabled = true;
    auto list = offers.asTable();
    // A list whose length differs from the cells is dropped whole, since entries are paired by
    // position. The re-roll button is already on again by then.
    if (!list || list->length() != m_cells.size())
        return;
    m_answered = true;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        auto o = list->at(i + 1).asTable();
        if (!o)
            continue;
        Cell& c = m_cells[i];
        c.text = o->string(FIELD_TEXT);
        c.count = o->number(FIELD_COUNT);
        c.bought = o->get(FIELD_BOUGHT).asBool(false);
        c.buyEnabled = !c.bought && !c.paying;
    }
}

bool TimeRewardFlow::reroll()
{
    if (!m_rerollEnabled)
        return false;
    m_rerollEnabled = false;
    return true;
}

bool TimeRewardFlow::buy(std::size_t index)
{
    if (index >= m_cells.size() || !m_cells[index].buyEnabled)
        return false;
    m_cells[index].buyEnabled = false;
    m_cells[index].paying = true;
    return true;
}

TimeRewardFlow::Cell* TimeRewardFlow::firstOf(const Value& storeId)
{
    for (auto& c : m_cells)
        if (storeId.asNumber(NAN) == c.storeId)
            return &c;
    // A store id that is not a number is compared as NAN, which equals nothing, so the result is
    // null and the payment changes no cell.
    return nullptr;
}

void TimeRewardFlow::paySucceeded(const Value& storeId)
{
    if (Cell* c = firstOf(storeId)) {
        c->bought = true;
        c->buyEnabled = false;
        c->paying = false;
    }
}

void TimeRewardFlow::payFailed(const Value& storeId)
{
    if (Cell* c = firstOf(storeId)) {
        c->paying = false;
        // An answer that came during the payment may have marked the cell bought, so a failed
        // payment turns the button on only if it is not.
        c->buyEnabled = !c->bought;
    }
}

bool FirstRewardClaim::getEnabled(double state) const
{
    return !m_waiting && state == FIRST_REWARD_DUE;
}

std::vector<int> FirstRewardClaim::claim(double state)
{
    if (!getEnabled(state))
        return {};
    m_waiting = true;
    m_waited = 0;
    std::vector<int> ids;
    for (const auto& line : RewardConfig().firstReward)
        ids.push_back(line.storeId);
    return ids;
}

bool FirstRewardClaim::stateArrived(double state)
{
    if (state != FIRST_REWARD_CLAIMED)
        return false;
    m_waiting = false;
    return true;
}

bool FirstRewardClaim::tick()
{
    // With WAIT_FRAMES at 180, the first 179 calls after a claim return false and the 180th ends
    // the wait.
    if (!m_waiting || ++m_waited < WAIT_FRAMES)
        return false;
    m_waiting = false;
    return true;
}

} // namespace velkin::offers
