#pragma once

// What the daily offer and first-reward windows decide, apart from their widgets: the offer
// cells' texts, amounts and buy buttons as the server's answers and the platform's payment
// results move them, the re-roll button, and the first reward's claim.

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <string>
#include <vector>

namespace velkin::offers {

class TimeRewardFlow {
public:
    struct Cell {
        int storeId = 0;
        std::string text;
        double count = 0;
        bool bought = false;
        bool buyEnabled = false;
        // A payment of the cell is under way: an answer meanwhile keeps its buy off.
        bool paying = false;
    };

    // The cells of the offer configuration, their texts and amounts from the "custom" record's
    // cache; every buy button off until the server's answer.
    explicit TimeRewardFlow(const norva::TablePtr& custom);

    // The server's answer (the offers, or nil when refused or malformed): a valid one sets every
    // cell and its button (on unless bought); nil keeps what the cells show. The re-roll button
    // comes back either way.
    void answered(const norva::Value& offers);
    // The re-roll tap: true when the request goes out (the button off until the answer).
    bool reroll();
    bool rerollEnabled() const { return m_rerollEnabled; }
    // A cell's buy tap: true when the purchase goes out (its button off from the tap).
    bool buy(std::size_t index);
    // The platform's results: the first cell of the store id is bought, or buyable again.
    void paySucceeded(const norva::Value& storeId);
    void payFailed(const norva::Value& storeId);

    const std::vector<Cell>& cells() const { return m_cells; }
    bool answeredOnce() const { return m_answered; }

private:
    Cell* firstOf(const norva::Value& storeId);
    std::vector<Cell> m_cells;
    bool m_rerollEnabled = false;
    bool m_answered = false;
};

// The first reward's Get: on while the reward is due and no claim waits; a claim sends the four
// grants in order and waits until the server's state says claimed (the window then posts
// "firstRewarConfirm" and closes) or, when a grant was refused, until its time runs out (Get on
// again, the rows not granted still due).
class FirstRewardClaim {
public:
    static constexpr int WAIT_FRAMES = 180;

    bool getEnabled(double state) const;
    // The store ids to grant, in order; none while Get is off.
    std::vector<int> claim(double state);
    // A base info's state: true once the reward is spent.
    bool stateArrived(double state);
    // One frame while waiting; true when the wait ran out.
    bool tick();
    bool waiting() const { return m_waiting; }

private:
    bool m_waiting = false;
    int m_waited = 0;
};

} // namespace velkin::offers
