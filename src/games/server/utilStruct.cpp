/*
 * Helpers the local server shares for building replies, logging, making index ids and turning
 * dynamic values into checked C++ numbers. The 32-bit checks all end in wholeInt32:
 * wholeInt32OrText and RequestReader::number pass their value to it, and fieldInt32 adds a default
 * for what it refuses. Saved and requested fields fail differently. A bad saved field is logged
 * and replaced, while a bad request field comes back as nullopt for the caller to answer.
 */
#include "games/server/utilStruct.h"

#include "norva/lang/string.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"
#include "util/Utils.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <vector>

namespace velkin::utilStruct {

norva::TablePtr NewCommonResultMsg(int code, const std::string& desc)
{
    return norva::Table::record({{"Code", norva::Value(code)}, {"Desc", norva::Value(desc)}});
}

std::string Error(std::string_view format, std::initializer_list<norva::Value> values)
{
    // If the formatter gives no result, the raw format text stands in, so there is still a message
    // to log and return.
    std::string text = norva::lstring::format(format, values).value_or(std::string(format));
    norva::Log::e(text);
    return text;
}

void ShowWarnning(std::initializer_list<norva::Value> values)
{
    // An initializer_list cannot grow, so the values are copied behind the mark. The span passed
    // on only views this vector, which lives until the call has returned.
    std::vector<norva::Value> line{norva::Value(norva::Log::WARN_MARK)};
    line.insert(line.end(), values.begin(), values.end());
    norva::Logger::warnv(std::span<const norva::Value>(line));
}

void ShowError(std::initializer_list<norva::Value> values)
{
    std::vector<norva::Value> line{norva::Value(norva::Log::ERROR_MARK)};
    line.insert(line.end(), values.begin(), values.end());
    norva::Logger::errorv(std::span<const norva::Value>(line));
}

void DevShowDebug(std::initializer_list<norva::Value> values)
{
    norva::Logger::debugv(values);
}

std::int64_t GetDate(std::optional<std::int64_t> time)
{
    return gfGetDate(time);
}

std::string CreatRandomIndex(const std::string& prefix, long long counter, long long userId,
                             std::optional<std::int64_t> time)
{
    std::time_t t = static_cast<std::time_t>(time.value_or(plat::calendarTime()));
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%y%m%d%H%M%S", &local);
    // Prefix "h", user 7 and counter 42 give "h_7_<stamp>_42". The stamp counts whole seconds, so
    // ids made for one user and prefix within a second differ by the counter alone.
    return prefix + "_" + std::to_string(userId) + "_" + stamp + "_" + std::to_string(counter);
}

std::optional<std::int32_t> wholeInt32(const norva::Value& v)
{
    if (!v.isNumber())
        return std::nullopt;
    double d = v.asNumber();
    // The range test must come before the cast, because converting an out-of-range double to an
    // integer is undefined. Both limits are exact as doubles: 2147483647 passes, 2147483648 and
    // 3.5 do not. Infinity equals its own floor, hence the separate finite test.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<std::int32_t>::min() ||
        d > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(d);
}

std::optional<std::int32_t> wholeInt32OrText(const norva::Value& v)
{
    if (!v.isString())
        return wholeInt32(v);
    const std::string& text = v.asString();
    // Eleven characters is the length of "-2147483648", the longest plain 32-bit number. The cap
    // also keeps std::stod far from the overflow at which it throws.
    if (text.empty() || text.size() > 11)
        return std::nullopt;
    std::size_t start = text[0] == '-' ? 1 : 0;
    // std::stod alone would take " 5", "1e3" or "5abc"; the digit test refuses them, and a lone
    // "-" as well. "99999999999" gets through here and is refused by the range test in wholeInt32.
    if (start == text.size() || !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
                                             [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return wholeInt32(norva::Value(std::stod(text)));
}

std::optional<std::int64_t> wholeInt64(const norva::Value& v)
{
    if (!v.isNumber())
        return std::nullopt;
    double d = v.asNumber();
    // Doubles carry whole numbers exactly only up to 2^53.
    constexpr double LIMIT = 9007199254740992.0;
    if (!std::isfinite(d) || d != std::floor(d) || d < -LIMIT || d > LIMIT)
        return std::nullopt;
    return static_cast<std::int64_t>(d);
}

std::int32_t fieldInt32(const norva::Table& t, std::string_view key, std::int32_t def)
{
    // A missing field is normal and takes the default silently; only a present but unusable one,
    // such as 2.5, is logged.
    const norva::Value& v = t.get(key);
    if (v.isNil())
        return def;
    if (auto n = wholeInt32(v))
        return *n;
    norva::Log::w("server record field is not a whole number in range, default used:", std::string(key), v);
    return def;
}

std::int64_t fieldInt64(const norva::Table& t, std::string_view key, std::int64_t def)
{
    const norva::Value& v = t.get(key);
    if (v.isNil())
        return def;
    if (auto n = wholeInt64(v))
        return *n;
    norva::Log::w("server record field is not a whole number in range, default used:", std::string(key), v);
    return def;
}

// Data that is not a table leaves m_data null. Every reader tests for that, directly or through
// present(), so without a record each field simply counts as absent.
RequestReader::RequestReader(const norva::Value& data) : m_data(data.isTable() ? data.asTable() : nullptr) {}

bool RequestReader::present(std::string_view key) const
{
    return m_data && !m_data->get(key).isNil();
}

std::optional<std::int32_t> RequestReader::number(std::string_view key) const
{
    // Digits sent as text are refused here, since wholeInt32 takes numbers only.
    return m_data ? wholeInt32(m_data->get(key)) : std::nullopt;
}

std::optional<bool> RequestReader::flag(std::string_view key) const
{
    if (!m_data || !m_data->get(key).isBool())
        return std::nullopt;
    return m_data->get(key).asBool();
}

std::optional<std::string> RequestReader::index(std::string_view key) const
{
    return text(key, INDEX_MAX);
}

std::optional<std::string> RequestReader::text(std::string_view key, std::size_t maxBytes) const
{
    if (!m_data)
        return std::nullopt;
    const norva::Value& v = m_data->get(key);
    // The limit counts bytes, not characters. An empty text passes, so a caller that needs content
    // has to test for it.
    if (!v.isString() || v.asString().size() > maxBytes)
        return std::nullopt;
    return v.asString();
}

std::optional<std::int32_t> RequestReader::numberOr(std::string_view key, std::int32_t def) const
{
    // With a default of 1, an absent field gives 1, a sent 3 gives 3 and a sent 2.5 gives nullopt,
    // so a malformed field is never mistaken for a missing one.
    return present(key) ? number(key) : std::optional<std::int32_t>(def);
}

std::optional<bool> RequestReader::flagOr(std::string_view key, bool def) const
{
    return present(key) ? flag(key) : std::optional<bool>(def);
}

std::optional<std::vector<std::string>> RequestReader::indexList(std::string_view key, std::size_t maxCount) const
{
    std::vector<std::string> out;
    if (!present(key))
        return out;
    // present() has already shown that m_data is set, so it can be used without another test.
    auto list = m_data->table(key);
    // A keyed part means the value is a record rather than a list.
    if (!list || list->keyedSize() != 0 || list->length() > maxCount)
        return std::nullopt;
    for (const norva::Value& v : list->listPart()) {
        if (!v.isString() || v.asString().size() > INDEX_MAX)
            return std::nullopt;
        // One repeat refuses the whole list: "a", "b", "a" gives nullopt, not two entries. The
        // search is linear for each entry, so its cost depends on the caller keeping maxCount
        // small.
        if (std::find(out.begin(), out.end(), v.asString()) != out.end())
            return std::nullopt;
        out.push_back(v.asString());
    }
    return out;
}

} // namespace velkin::utilStruct
