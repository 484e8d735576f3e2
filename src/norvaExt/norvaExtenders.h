#pragma once

// The framework extension module, a function module. It holds the `Log` facade through which all
// game code logs (namespace norva::Log) and, with the classes it changes, the one-time extension
// step gfExtendNorvaFramework().

#include "norva/core/Value.h"
#include "norva/util/Logger.h"

#include <utility>

namespace norva::Log {

inline constexpr const char* ERROR_MARK = "-->-->-->";
inline constexpr const char* WARN_MARK = "--->--->";
inline constexpr const char* DEBUG_MARK = "----->";

// An error line with its marker in front of the values.
template <class... V> void e(V&&... v)
{
    Logger::error(ERROR_MARK, std::forward<V>(v)...);
}
template <class... V> void w(V&&... v)
{
    Logger::warn(WARN_MARK, std::forward<V>(v)...);
}
template <class... V> void d(V&&... v)
{
    Logger::debug(DEBUG_MARK, std::forward<V>(v)...);
}
template <class... V> void i(V&&... v)
{
    Logger::info(std::forward<V>(v)...);
}
// A table block; an absent unsorted flag counts as true, so keys are printed in the table's own
// order unless false is passed.
void t(const Value& value, const Value& name = Value(), const Value& unsorted = Value());
// The text in the console's code page with a line break, straight to standard output, not
// through the logger.
void c(const Value& text);

} // namespace norva::Log
