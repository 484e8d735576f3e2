#pragma once

#include <functional>
#include <string>

namespace plat {

// The platform's own log output. The framework points the sink at its logger at start; until
// then lines go to standard error. Levels below the filter are dropped.
enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);
void setLogFilter(LogLevel lowest);
LogLevel logFilter();
void log(LogLevel level, const std::string& text);
inline void logError(const std::string& text) { log(LogLevel::Error, text); }
inline void logWarn(const std::string& text) { log(LogLevel::Warn, text); }
inline void logInfo(const std::string& text) { log(LogLevel::Info, text); }

// Text as the console takes it. Consoles here take UTF-8, so this is the identity; it stays one
// named step so that a console with another code page changes one place.
inline std::string consoleText(std::string text)
{
    return text;
}

} // namespace plat
