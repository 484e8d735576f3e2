#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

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
// A saved or data value for a field: the default (with a warning naming the field) when the value
// is present but not a whole number in range.
std::int32_t fieldInt32(const norva::Table& t, std::string_view key, std::int32_t def);
std::int64_t fieldInt64(const norva::Table& t, std::string_view key, std::int64_t def);

} // namespace velkin::utilStruct
