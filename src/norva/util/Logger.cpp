/*
 * Turns log calls into lines and hands them to a replaceable output target, with an optional dump
 * file for warnings, errors, stack traces and explicit entries. The switches, the target and the
 * clock sit in one State behind a recursive mutex, created at first use. An output call passes the
 * nesting guard, takes the lock, checks its switch, then builds the text and writes it with the
 * lock still held. A slow target therefore makes other logging threads wait.
 */
#include "norva/util/Logger.h"

#include "norva/core/Table.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <execinfo.h>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace norva {

namespace {

long long realClock()
{
    return static_cast<long long>(std::time(nullptr));
}

struct State {
    // Recursive, because a target runs with the lock held and may log or change a setting on the
    // same thread; a plain mutex would deadlock there.
    std::recursive_mutex mutex;
    bool selector[Logger::LEVEL_TABLE + 1] = {false, true, true, true, true, true, true};
    bool dump = false;
    Logger::Target target = &Logger::consoleTarget;
    std::function<long long()> clock = &realClock;
};

// Never destroyed: platform and framework objects may still log while statics are torn down.
State& state()
{
    static State* s = [] {
        auto* st = new State;
        Logger::installPlatformSink();
        return st;
    }();
    return *s;
}

// A target or a dump that logs again is allowed a little nesting, never a loop.
thread_local int t_depth = 0;
// Counts nested output calls per thread. With t_depth at 0, 1 or 2 the call goes ahead; a fourth
// one inside three others finds 3 and is dropped. The destructor lowers the count for refused
// calls too, because the constructor raises it for them as well.
struct ReentryGuard {
    bool ok;
    ReentryGuard() : ok(t_depth < 3) { ++t_depth; }
    ~ReentryGuard() { --t_depth; }
};

// Index of the first nil, or the size when there is none: for "a", nil, "b" it is 1, so just "a"
// is shown.
std::size_t firstNil(std::span<const Value> args)
{
    std::size_t n = 0;
    while (n < args.size() && !args[n].isNil())
        ++n;
    return n;
}

// The local time of the current clock in the given strftime format. An empty clock falls back to
// the real one; a time that cannot be converted, or a result that does not fit the 64 bytes, gives
// an empty text.
std::string timeText(State& s, const char* format)
{
    std::time_t t = static_cast<std::time_t>(s.clock ? s.clock() : realClock());
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return "";
    char buf[64];
    std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

void dumpLocked(State& s, const std::string& text)
{
    if (!s.dump || text.empty()) return;
    std::string entry = "[" + timeText(s, "%Y/%m/%d %H:%M:%S") + "] " + text + "\n";
    // The dump is best effort: the logger has nowhere to report its own failure.
    static_cast<void>(plat::fs::appendFile(Logger::DUMP_FILE, entry));
}

// Common path of the four line levels. A switched-off level reaches neither the dump nor the
// target, and `dumped` is true for warnings and errors only. The catch-all keeps exceptions from
// the caller, so a throwing target or a failed allocation loses the line quietly.
void emit(int level, int colour, const char* name, std::span<const Value> args, bool dumped)
{
    try {
        ReentryGuard guard;
        if (!guard.ok) return;
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.selector[level]) return;
        std::span<const Value> shown = args.first(firstNil(args));
        // The dump entry gets the arguments alone, since dumpLocked adds its own date and time. It
        // is written before the target runs, so a throwing target does not cost the entry.
        if (dumped && s.dump) dumpLocked(s, Logger::lineText(shown));
        std::vector<Value> pieces;
        pieces.reserve(shown.size() + 1);
        pieces.emplace_back(std::string(name) + "[" + timeText(s, "%H:%M:%S") + "]");
        pieces.insert(pieces.end(), shown.begin(), shown.end());
        // Called through a copy: a target that calls setTarget would otherwise replace the
        // function it is running in.
        Logger::Target target = s.target;
        if (target) target(colour, pieces);
    } catch (...) {
    }
}

std::string indent(int depth)
{
    return std::string(static_cast<std::size_t>(depth) * 4, ' ');
}

std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string tableValueText(const Value& v)
{
    std::string text;
    switch (v.type()) {
    case Value::Type::String:
        text = "\"" + v.asString() + "\"";
        break;
    case Value::Type::Number:
    case Value::Type::Bool:
        text = toText(v);
        break;
    default:
        text = std::string("[") + typeName(v) + "]";
        break;
    }
    if (text.find('%') == std::string::npos) return text;
    // Inside a table block a percent sign shows as the full-width sign, which no formatter
    // further down the console's way can take for a directive.
    static const std::string wide = plat::consoleText("\xEF\xBC\x85");
    std::string out;
    for (char c : text) {
        if (c == '%')
            out += wide;
        else
            out += c;
    }
    return out;
}

// Keeps a reference to the target, which must outlive the writer and not be empty; printTable
// passes its own checked copy.
class TableWriter {
public:
    TableWriter(const Logger::Target& target, bool unsorted) : m_target(target), m_unsorted(unsorted) {}

    void line(std::string text) const
    {
        Value piece(std::move(text));
        m_target(Logger::COLOUR_NONE, std::span<const Value>(&piece, 1));
    }

    // Writes one table and, by recursion, its subtables, `depth` being the number of tables around
    // it. m_path holds the tables from the root down to this one, so a table counts as a cycle
    // only if it contains itself; one shared by two siblings is printed in full twice.
    void write(const Table& t, int depth)
    {
        line(indent(depth) + "{");
        ++depth;
        std::vector<Table::Entry> entries;
        t.forEach([&](const Value& k, const Value& v) { entries.push_back({k, v}); });
        if (!m_unsorted)
            std::sort(entries.begin(), entries.end(),
                      [](const Table::Entry& a, const Table::Entry& b) { return keyLess(a.key, b.key); });
        m_path.push_back(&t);
        for (const Table::Entry& e : entries) {
            std::string keyText =
                e.key.isString() ? "['" + e.key.asString() + "']" : "[" + toText(e.key) + "]";
            std::string valueText;
            const TablePtr& sub = e.value.asTable();
            if (sub) {
                bool cycle = std::find(m_path.begin(), m_path.end(), sub.get()) != m_path.end();
                // `depth` is already one up here. The root is written with 0 and the deepest table
                // with 63, so 64 levels are shown and a table below them becomes DEPTH_MARK.
                if (!cycle && depth < Logger::MAX_TABLE_DEPTH) {
                    line(indent(depth) + keyText + " = ");
                    write(*sub, depth);
                    continue;
                }
                valueText = cycle ? Logger::CYCLE_MARK : Logger::DEPTH_MARK;
            } else {
                valueText = tableValueText(e.value);
            }
            // Pads the key so that the equals signs line up: ['id'] has 6 characters and gets 12
            // blanks, [7] gets one. Longer keys are not cut.
            line(indent(depth) + padded(std::move(keyText), e.key.isString() ? 18 : 4) + " = " + valueText +
                 ",");
        }
        m_path.pop_back();
        --depth;
        line(depth == 0 ? "}" : indent(depth) + "},");
    }

private:
    const Logger::Target& m_target;
    bool m_unsorted;
    std::vector<const Table*> m_path;
};

const char* ansiColour(int colour)
{
    switch (colour & (Logger::COLOUR_RED | Logger::COLOUR_GREEN)) {
    case Logger::COLOUR_RED | Logger::COLOUR_GREEN:
        return colour & Logger::COLOUR_INTENSITY ? "\033[1;33m" : "\033[0;33m";
    case Logger::COLOUR_RED:
        return colour & Logger::COLOUR_INTENSITY ? "\033[1;31m" : "\033[0;31m";
    case Logger::COLOUR_GREEN:
        return colour & Logger::COLOUR_INTENSITY ? "\033[1;32m" : "\033[0;32m";
    default:
        return colour & Logger::COLOUR_INTENSITY ? "\033[1m" : "";
    }
}

} // namespace

void Logger::infov(std::span<const Value> args)
{
    emit(LEVEL_INFO, COLOUR_NONE, "[info] ", args, false);
}

void Logger::warnv(std::span<const Value> args)
{
    emit(LEVEL_WARN, WARN_COLOUR, "[warn] ", args, true);
}

void Logger::errorv(std::span<const Value> args)
{
    emit(LEVEL_ERROR, ERROR_COLOUR, "[error]", args, true);
}

void Logger::debugv(std::span<const Value> args)
{
    emit(LEVEL_DEBUG, COLOUR_NONE, "[debug]", args, false);
}

void Logger::stackTrace()
{
    try {
        ReentryGuard guard;
        if (!guard.ok) return;
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.selector[LEVEL_STACK_TRACE]) return;
        void* frames[64];
        int n = backtrace(frames, 64);
        std::string text = "stack traceback:";
        if (char** symbols = backtrace_symbols(frames, n)) {
            for (int i = 0; i < n; ++i) {
                text += "\n\t";
                text += symbols[i];
            }
            // backtrace_symbols returns one malloc'ed block that holds the strings too, so a
            // single free releases it all.
            std::free(symbols);
        }
        dumpLocked(s, text);
        Value piece(std::move(text));
        Target target = s.target;
        if (target) target(COLOUR_NONE, std::span<const Value>(&piece, 1));
    } catch (...) {
    }
}

// A value that is not a table prints as one line between the two title lines, nil as an empty one.
// Nothing from here goes to the dump.
void Logger::printTable(const Value& value, const Value& name, bool unsorted)
{
    try {
        ReentryGuard guard;
        if (!guard.ok) return;
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.selector[LEVEL_TABLE]) return;
        Target target = s.target;
        if (!target) return;
        std::string title = name.isNil() ? toText(value) : toText(name);
        TableWriter writer(target, unsorted);
        writer.line("\n----------begin[" + title + "]----------[" + timeText(s, "%H:%M:%S") + "]");
        if (const TablePtr& t = value.asTable())
            writer.write(*t, 0);
        else
            writer.line(value.isNil() ? std::string() : toText(value));
        writer.line("----------end  [" + title + "]----------\n");
    } catch (...) {
    }
}

void Logger::appDump(const std::string& text)
{
    try {
        ReentryGuard guard;
        if (!guard.ok) return;
        State& s = state();
        std::lock_guard lock(s.mutex);
        dumpLocked(s, text);
    } catch (...) {
    }
}

bool Logger::isEnabled(int level)
{
    if (level < LEVEL_INFO || level > LEVEL_TABLE) return false;
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.selector[level];
}

void Logger::setEnabled(int level, bool on)
{
    // Levels outside 1 to 6 are ignored, which keeps the index inside the array and LEVEL_NONE
    // off.
    if (level < LEVEL_INFO || level > LEVEL_TABLE) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.selector[level] = on;
}

void Logger::setDumpEnabled(bool on)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.dump = on;
}

bool Logger::isDumpEnabled()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.dump;
}

// An empty target silences lines and tables, while warnings, errors and stack traces still reach
// the dump if it is on.
void Logger::setTarget(Target t)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.target = std::move(t);
}

Logger::Target Logger::target()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.target;
}

std::string Logger::lineText(std::span<const Value> pieces)
{
    std::string out;
    for (const Value& p : pieces) {
        if (p.isNil()) break;
        out += toText(p);
        out += ' ';
    }
    return out;
}

void Logger::consoleTarget(int colour, std::span<const Value> pieces)
{
    try {
        // The colour is closed below only if one was opened here, so redirected output gets no
        // escape codes from this function.
        const char* start = colour != COLOUR_NONE && isatty(STDOUT_FILENO) ? ansiColour(colour) : "";
        std::string out = start;
        out += lineText(pieces);
        if (*start) out += "\033[0m";
        out += '\n';
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    } catch (...) {
    }
}

void Logger::setClock(std::function<long long()> clock)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.clock = clock ? std::move(clock) : std::function<long long()>(&realClock);
}

// Platform text arrives as one string piece and then obeys the same switches, prefixes and target
// as other lines.
void Logger::installPlatformSink()
{
    plat::setLogSink([](plat::LogLevel level, const std::string& text) {
        switch (level) {
        case plat::LogLevel::Debug:
            Logger::debug(text);
            break;
        case plat::LogLevel::Info:
            Logger::info(text);
            break;
        case plat::LogLevel::Warn:
            Logger::warn(text);
            break;
        case plat::LogLevel::Error:
            Logger::error(text);
            break;
        }
    });
}

void Logger::reset()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::fill(std::begin(s.selector), std::end(s.selector), true);
    // The fill above also sets slot 0, so LEVEL_NONE has to be turned off after it.
    s.selector[LEVEL_NONE] = false;
    s.dump = false;
    s.target = &Logger::consoleTarget;
    s.clock = &realClock;
    installPlatformSink();
}

} // namespace norva
