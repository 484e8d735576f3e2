#pragma once

#include "norva/core/Value.h"

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

namespace norva {

// The framework's one logging service. Every call writes whole lines through the output target;
// a line stops at the first absent (nil) argument. Logging never throws, whatever it is given.
class Logger {
public:
    enum Level : int {
        LEVEL_NONE = 0,
        LEVEL_INFO = 1,
        LEVEL_WARN = 2,
        LEVEL_ERROR = 3,
        LEVEL_DEBUG = 4,
        LEVEL_STACK_TRACE = 5,
        LEVEL_TABLE = 6,
    };

    // Console colour flags; a colour of 0 is plain.
    enum Colour : int { COLOUR_NONE = 0, COLOUR_RED = 1, COLOUR_GREEN = 2, COLOUR_INTENSITY = 4 };
    static constexpr int WARN_COLOUR = COLOUR_RED | COLOUR_GREEN | COLOUR_INTENSITY;
    static constexpr int ERROR_COLOUR = COLOUR_RED | COLOUR_INTENSITY;

    // The output target: a colour and the pieces of one line, the prefix first. The logger hands
    // over the pieces up to the first absent one, so a target never sees a nil.
    using Target = std::function<void(int colour, std::span<const Value> pieces)>;

    static constexpr const char* DUMP_FILE = "__logger__.txt";

    template <class... V> static void info(V&&... v) { infov({Value(std::forward<V>(v))...}); }
    template <class... V> static void warn(V&&... v) { warnv({Value(std::forward<V>(v))...}); }
    template <class... V> static void error(V&&... v) { errorv({Value(std::forward<V>(v))...}); }
    template <class... V> static void debug(V&&... v) { debugv({Value(std::forward<V>(v))...}); }

    static void infov(std::initializer_list<Value> args)
    {
        infov(std::span<const Value>(args.begin(), args.size()));
    }
    static void warnv(std::initializer_list<Value> args)
    {
        warnv(std::span<const Value>(args.begin(), args.size()));
    }
    static void errorv(std::initializer_list<Value> args)
    {
        errorv(std::span<const Value>(args.begin(), args.size()));
    }
    static void debugv(std::initializer_list<Value> args)
    {
        debugv(std::span<const Value>(args.begin(), args.size()));
    }
    static void infov(std::span<const Value> args);
    static void warnv(std::span<const Value> args);
    static void errorv(std::span<const Value> args);
    static void debugv(std::span<const Value> args);

    // The current call stack as one piece.
    static void stackTrace();
    // A block of lines showing a nested table; the title is the name, or the value's text form.
    // Keys are sorted (algorithm::keyLess) unless `unsorted`; a table met again on the way down
    // prints as CYCLE_MARK, and tables nested deeper than MAX_TABLE_DEPTH as DEPTH_MARK.
    static constexpr const char* CYCLE_MARK = "[cycle]";
    static constexpr const char* DEPTH_MARK = "[too deep]";
    static constexpr int MAX_TABLE_DEPTH = 64;
    static void printTable(const Value& value, const Value& name = Value(), bool unsorted = false);
    // One entry "[%Y/%m/%d %H:%M:%S] text" appended to "__logger__.txt" while dumping is on.
    static void appDump(const std::string& text);

    static bool isEnabled(int level);
    static void setEnabled(int level, bool on);
    static void setDumpEnabled(bool on);
    static bool isDumpEnabled();
    static void setTarget(Target t);
    static Target target();
    // The default target: pieces to standard output, colours (ANSI) only on a terminal.
    static void consoleTarget(int colour, std::span<const Value> pieces);
    // The pieces' text forms, each followed by one blank, up to the first absent piece.
    static std::string lineText(std::span<const Value> pieces);

    // The clock of the line prefixes and dump entries (seconds since the epoch); tests fix it.
    static void setClock(std::function<long long()> clock);
    // Points the platform's log output at this logger (done at first use as well).
    static void installPlatformSink();
    // Back to all levels on, no dump, the console target, the real clock and the platform sink.
    static void reset();
};

} // namespace norva
