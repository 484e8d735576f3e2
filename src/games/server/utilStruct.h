#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkin::utilStruct {

// {Code, Desc}: the common reply, extended by handlers with Data or Datas.
norva::TablePtr NewCommonResultMsg(int code, const std::string& desc = "");
// Formats the text (the safe formatter), logs it as an error and gives it back.
std::string Error(std::string_view format, std::initializer_list<norva::Value> values = {});
void ShowWarnning(std::initializer_list<norva::Value> values);
void ShowError(std::initializer_list<norva::Value> values);
void DevShowDebug(std::initializer_list<norva::Value> values);
// The day number in UTC+8; now when no time is given.
std::int64_t GetDate(std::optional<std::int64_t> time = std::nullopt);
// prefix_userId_yymmddHHMMSS_counter, the time in local time.
std::string CreatRandomIndex(const std::string& prefix, long long counter, long long userId,
                             std::optional<std::int64_t> time = std::nullopt);

// Numbers of records and requests as the server accepts them: finite and whole, within range.
std::optional<std::int32_t> wholeInt32(const norva::Value& v);
std::optional<std::int64_t> wholeInt64(const norva::Value& v);
// The same, also from a text that holds only such a number (text columns of the data tables).
std::optional<std::int32_t> wholeInt32OrText(const norva::Value& v);
// A saved or data value for a field: the default (with a warning naming the field) when the value
// is present but not a whole number in range.
std::int32_t fieldInt32(const norva::Table& t, std::string_view key, std::int32_t def);
std::int64_t fieldInt64(const norva::Table& t, std::string_view key, std::int64_t def);

// The one reader of a request's Data for every handler. Numbers the server takes as ids or counts
// are finite whole numbers in 32-bit range, flags are booleans, index ids are texts of at most
// INDEX_MAX bytes; anything else is treated as not there (number, flag, index) or reported as
// bad (the ...Or readers, for fields the handler fills with a default when absent).
class RequestReader {
public:
    static constexpr std::size_t INDEX_MAX = 128;

    explicit RequestReader(const norva::Value& data);
    // Whether the message carried a Data record at all.
    bool hasData() const { return m_data != nullptr; }
    bool present(std::string_view key) const;

    std::optional<std::int32_t> number(std::string_view key) const;
    std::optional<bool> flag(std::string_view key) const;
    std::optional<std::string> index(std::string_view key) const;
    // A text of at most maxBytes bytes.
    std::optional<std::string> text(std::string_view key, std::size_t maxBytes) const;
    // The default when absent; nothing when present and not of the field's kind.
    std::optional<std::int32_t> numberOr(std::string_view key, std::int32_t def) const;
    std::optional<bool> flagOr(std::string_view key, bool def) const;
    // A list of distinct index ids no longer than maxCount; the empty list when absent and
    // nothing when it is not such a list (a repeat, a non-text entry, too many entries).
    std::optional<std::vector<std::string>> indexList(std::string_view key, std::size_t maxCount) const;

private:
    norva::TablePtr m_data;
};

} // namespace velkin::utilStruct
