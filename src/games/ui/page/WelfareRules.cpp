/*
 * Works out the sign-in days, an award's strip of entries and the forms of a gift code from plain
 * data. signGrid places a marker from the number of signed days and the last sign time, and fills
 * one record per listed day. GiftCodeEntry keeps the raw text and derives the shown and sent forms
 * from it on demand, so the display's changes don't reach the sent code.
 */
#include "games/ui/page/WelfareRules.h"

#include "games/globals/_GVar.h"
#include "games/manager/mgrText.h"
#include "norva/lang/string.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

#include <cmath>

namespace velkin::welfare {

using norva::TablePtr;
using norva::Value;

std::optional<SignGrid> signGrid(const TablePtr& baseInfo, const Value& signList, std::int64_t now)
{
    if (!baseInfo || !baseInfo->get("signLog").isNumber())
        return std::nullopt;
    SignGrid grid;
    auto list = signList.asTable();
    auto paras = list ? list->table("Paras") : nullptr;
    double limit = list ? list->get("CountLimit").asNumber(0) : 0;
    // Written as a negated comparison so that a NaN limit is rejected too.
    if (!paras || !(limit >= 1)) {
        norva::Log::e("pSignIn: the sign list has no days (Paras, CountLimit); the grid is empty");
        return grid;
    }
    const auto signLog = static_cast<long long>(std::clamp(baseInfo->get("signLog").asNumber(0), 0.0, 1e9));
    const double last = baseInfo->get("lastSignTime").asNumber(0);
    // With signLog 3 and no sign today the marker is 4 and days 1 to 3 are signed. Had today been
    // signed, it would be 3, with that day signed as well.
    long long marker = signLog + 1;
    if (last > 0 && std::isfinite(last) && gfGetDate(static_cast<std::int64_t>(last)) == gfGetDate(now)) {
        grid.isSign = true;
        marker = signLog;
    }
    // With a CountLimit of 30, a signLog of 30 gives 30, not 31.
    marker = std::min<long long>(marker, static_cast<long long>(std::min(limit, 1e9)));
    grid.marker = static_cast<int>(std::max<long long>(marker, 0));
    int day = 0;
    for (const Value& entry : paras->listPart()) {
        ++day;
        // An entry that is no table still uses up a day number, with nil item and times.
        auto e = entry.asTable();
        SignDay d;
        d.cur = day == grid.marker;
        d.sign = day < grid.marker || (d.cur && grid.isSign);
        d.itemId = e ? e->get("Amount") : Value();
        d.times = e ? e->get("Times") : Value();
        if (d.cur)
            grid.award = d.itemId;
        grid.days.push_back(std::move(d));
    }
    return grid;
}

std::vector<Value> awardCells(const Value& awardId)
{
    auto row = gfGetData(Value(DATA_KEY_STATIC_AWARD), awardId).asTable();
    auto datas = row ? row->table("Datas") : nullptr;
    if (!datas) {
        norva::Log::w("pSignIn: award", awardId, "has no static award row; the strip is empty");
        return {};
    }
    std::vector<Value> out;
    for (const Value& v : datas->listPart()) {
        if (out.size() == AWARD_CELLS_MAX)
            break;
        out.push_back(v);
    }
    return out;
}

std::string sentCode(const std::string& raw)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '<') {
            // Drops a bracket pair with something inside: "<b>AB</b>" gives "AB". An empty "<>" or
            // an unclosed "<" is kept as typed.
            std::size_t end = raw.find('>', i + 1);
            if (end != std::string::npos && end > i + 1) {
                i = end;
                continue;
            }
        }
        if (c == '\t' || c == '\b' || c == '\r' || c == '\n')
            continue;
        out.push_back(c);
    }
    std::size_t first = out.find_first_not_of(' ');
    // Must be tested before substr, which throws for a start of npos.
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string plainText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += "\xEF\xBC\x9C";
        else if (c == '>')
            out += "\xEF\xBC\x9E";
        else
            out.push_back(c);
    }
    return out;
}

std::string shownCode(const std::string& raw)
{
    std::string format = gMgrText() ? gMgrText()->getText(55) : std::string();
    if (format.empty())
        format = "%s";
    return norva::lstring::format(format, {Value(plainText(raw))}).value_or(plainText(raw));
}

std::optional<std::string> GiftCodeEntry::redeem()
{
    if (m_waiting)
        return std::nullopt;
    // Set even when the cleaned code is empty, so answered() must follow before another redeem.
    m_waiting = true;
    return sentCode(m_raw);
}

} // namespace velkin::welfare
