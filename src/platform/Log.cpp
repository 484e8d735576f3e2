/*
 * Passes lines at or above the filter level to the sink, or to standard error while the sink is
 * empty.
 */
#include "platform/Log.h"

#include <cstdio>

namespace plat {

namespace {
LogSink& sink()
{
    // Built on first use, so it is ready even for logging during static initialisation.
    static LogSink s;
    return s;
}
LogLevel g_filter = LogLevel::Debug;
} // namespace

void setLogSink(LogSink s)
{
    sink() = std::move(s);
}

void setLogFilter(LogLevel lowest)
{
    g_filter = lowest;
}

LogLevel logFilter()
{
    return g_filter;
}

void log(LogLevel level, const std::string& text)
{
    if (level < g_filter)
        return;
    if (sink()) {
        sink()(level, text);
        return;
    }
    static const char* names[] = {"debug", "info", "warn", "error"};
    std::fprintf(stderr, "[plat %s] %s\n", names[static_cast<int>(level)], text.c_str());
}

} // namespace plat
