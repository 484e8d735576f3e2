#pragma once

// The rules of the welfare pages that hold without a widget: the sign-in's day rule and award
// strip, and the gift-code page's three forms of a code (as typed, as shown, as sent).

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkin::welfare {

// One day cell's record.
struct SignDay {
    bool cur = false;
    bool sign = false;
    norva::Value itemId;
    norva::Value times;
};

struct SignGrid {
    std::vector<SignDay> days;
    // The marker day, from 1; 0 when the list has no day.
    int marker = 0;
    // Today is signed already: the sign button is off.
    bool isSign = false;
    // The marker day's award id (nil without a marker).
    norva::Value award;
};

// The day rule over the base info and the sign list at calendar time `now`: days compared as
// UTC+8 day numbers, the marker on signLog + 1 (signLog when today is signed), cut to the list's
// CountLimit. Nothing while the base info has no signLog (the grid stays as it is); an empty
// grid, logged, when the list or its CountLimit is missing or 0.
std::optional<SignGrid> signGrid(const norva::TablePtr& baseInfo, const norva::Value& signList, std::int64_t now);

// The award strip's entries: the static award's first five; none (logged) for an id without a
// row.
inline constexpr std::size_t AWARD_CELLS_MAX = 5;
std::vector<norva::Value> awardCells(const norva::Value& awardId);

// A gift code as typed is kept raw. The page shows it through text 55 as plain text (markup in
// it never styles: its brackets are shown as full-width ones) and sends it without markup,
// tabs, backspaces and line breaks, trimmed of spaces.
std::string sentCode(const std::string& raw);
std::string plainText(const std::string& text);
std::string shownCode(const std::string& raw);

// The gift-code page's entry: the raw code as typed, shown through text 55; a redeem sends the
// cleaned code and waits (box and button off) until the platform's one answer.
class GiftCodeEntry {
public:
    void entered(const std::string& raw) { m_raw = raw; }
    const std::string& raw() const { return m_raw; }
    std::string shown() const { return shownCode(m_raw); }
    // The code to send, or nothing while a redeem waits.
    std::optional<std::string> redeem();
    // "useCDKeyOver".
    void answered() { m_waiting = false; }
    bool waiting() const { return m_waiting; }

private:
    std::string m_raw;
    bool m_waiting = false;
};

} // namespace velkin::welfare
