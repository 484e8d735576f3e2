/*
 * Routes call and line events to one profiler through a process-wide slot, then turns the gathered
 * tables into sorted log reports. A Scope raises a call event when built and a return event when
 * destroyed; the static hooks look up the slot and either add to a count or record times there.
 * Timing pairs each return with the latest open start of the same function, so calls and returns
 * must nest. Reports only read the tables, so they can be printed while a hook stays installed.
 */
#include "norva/util/Profiler.h"

#include "norva/core/Table.h"
#include "norva/lang/string.h"
#include "norva/util/Logger.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace norva {

namespace {

// The weak pointer keeps the hook from prolonging its profiler's life. The kind is held as an int
// because Profiler::Hook is private and cannot be named here; 0 matches Hook::None.
struct HookSlot {
    std::weak_ptr<Profiler> profiler;
    bool installed = false;
    int kind = 0;
};

HookSlot& hookSlot()
{
    static HookSlot slot;
    return slot;
}

// An empty function here means the device clock, which now() falls back to.
std::function<double()>& clockSlot()
{
    static std::function<double()> clock;
    return clock;
}

double now()
{
    return clockSlot() ? clockSlot()() : plat::deviceTime();
}

const char* shownName(const std::string& name)
{
    return name.empty() ? "?" : name.c_str();
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct TimeRow {
    ProfileFunction fn;
    std::string label;
    double avg = 0;
    double max = 0;
    double min = 0;
};

// A sort key: a numeric field of the rows and its direction. Keys naming anything else are
// passed over, for every row alike, so the comparison stays a strict weak ordering.
struct SortKey {
    double TimeRow::*field = nullptr;
    bool line = false;
    bool descending = false;
};

// Turns a text or a list of texts into sort keys, keeping their order as their precedence. Any
// other value gives no keys, which leaves the rows sorted by label alone.
std::vector<SortKey> sortKeysOf(const Value& keys)
{
    std::vector<std::string> names;
    if (keys.isString())
        names.push_back(keys.asString());
    else if (keys.isTable())
        for (const Value& v : keys.asTable()->listPart())
            if (v.isString())
                names.push_back(v.asString());
    std::vector<SortKey> out;
    for (std::string name : names) {
        SortKey k;
        // The minus is stripped before the name is matched, so "-avg" becomes avg with descending
        // set.
        if (!name.empty() && name[0] == '-') {
            k.descending = true;
            name.erase(0, 1);
        }
        if (name == "avg")
            k.field = &TimeRow::avg;
        else if (name == "max")
            k.field = &TimeRow::max;
        else if (name == "min")
            k.field = &TimeRow::min;
        else if (name == "line")
            k.line = true;
        else
            continue;
        out.push_back(k);
    }
    return out;
}

} // namespace

Profiler::~Profiler()
{
    HookSlot& slot = hookSlot();
    // By the time this runs the last shared owner is gone, so a slot naming this profiler has
    // already expired. A hook that belongs to another live profiler has not, and stays installed.
    if (slot.installed && slot.profiler.expired())
        slot = {};
}

void Profiler::install(Hook hook)
{
    HookSlot& slot = hookSlot();
    // Needs a profiler owned by a shared_ptr, which create() provides.
    slot.profiler = std::static_pointer_cast<Profiler>(shared_from_this());
    slot.installed = true;
    slot.kind = static_cast<int>(hook);
}

void Profiler::setLineHook()
{
    // Line and call counts share this table, so clearing it here and in setCallHook keeps the two
    // kinds from mixing.
    counter.clear();
    install(Hook::Line);
}

void Profiler::setCallHook()
{
    counter.clear();
    install(Hook::Call);
}

void Profiler::setTimeHook()
{
    timeCounter = {};
    install(Hook::Time);
}

void Profiler::clearHook()
{
    hookSlot() = {};
}

bool Profiler::hookInstalled()
{
    return hookSlot().installed && !hookSlot().profiler.expired();
}

void Profiler::setClock(std::function<double()> clock)
{
    clockSlot() = std::move(clock);
}

void Profiler::count(const std::string& source, int line, const std::string& name)
{
    auto& lines = counter[source];
    auto it = lines.find(line);
    // The first event at a line fixes the name shown for it; later ones only raise the count.
    if (it == lines.end())
        it = lines.emplace(line, Count{0, name}).first;
    ++it->second.count;
}

void Profiler::hookLine(const ProfileFunction& fn, int line)
{
    const HookSlot& slot = hookSlot();
    if (!slot.installed || slot.kind != static_cast<int>(Hook::Line))
        return;
    // Locking holds the profiler alive until the count is written.
    if (auto p = slot.profiler.lock())
        p->count(fn.source, line, fn.name);
}

void Profiler::hookCall(const ProfileFunction& fn)
{
    const HookSlot& slot = hookSlot();
    if (!slot.installed)
        return;
    auto p = slot.profiler.lock();
    if (!p)
        return;
    if (slot.kind == static_cast<int>(Hook::Call)) {
        p->count(fn.source, fn.line, fn.name);
    } else if (slot.kind == static_cast<int>(Hook::Time)) {
        TimeCounter& t = p->timeCounter;
        t.infos[fn] = fn;
        t.names[fn] = fn.name;
        // Pushed as on a stack, so a recursive call adds its own start above the outer one. The
        // clock is read after the names are stored, which keeps that work out of the measured
        // time.
        t.calls[fn].push_back(now());
    }
}

void Profiler::hookReturn(const ProfileFunction& fn)
{
    const HookSlot& slot = hookSlot();
    if (!slot.installed || slot.kind != static_cast<int>(Hook::Time))
        return;
    auto p = slot.profiler.lock();
    if (!p)
        return;
    TimeCounter& t = p->timeCounter;
    t.infos[fn] = fn;
    t.names[fn] = fn.name;
    auto it = t.calls.find(fn);
    // A return without a recorded start is dropped. This happens when the timing table was
    // cleared, or the time hook installed, after the call had begun.
    if (it == t.calls.end() || it->second.empty())
        return;
    // The latest start belongs to the innermost call. With starts at 1.0 and 1.2, a return at 1.5
    // records 0.3 and one at 2.0 records 1.0, so the outer duration includes the inner one.
    const double start = it->second.back();
    it->second.pop_back();
    t.times[fn].push_back(now() - start);
}

Profiler::Scope::Scope(std::string_view name, SourceSite where)
{
    // Leaves m_fn empty, so the destructor reports nothing even if a hook is installed before the
    // scope ends.
    if (!hookSlot().installed)
        return;
    m_fn = ProfileFunction{where.file_name(), static_cast<int>(where.line()),
                           name.empty() ? std::string(where.function_name()) : std::string(name)};
    hookCall(*m_fn);
}

Profiler::Scope::~Scope()
{
    if (m_fn)
        hookReturn(*m_fn);
}

void Profiler::reportCounter(int maxRows, long long minCount, std::optional<std::string> sourcePattern) const
{
    struct Row {
        std::string source;
        int line;
        std::string name;
        long long count;
    };
    std::vector<Row> rows;
    const Counter copy = counter;
    for (const auto& [source, lines] : copy) {
        if (sourcePattern && !lstring::find(source, *sourcePattern))
            continue;
        for (const auto& [line, c] : lines)
            if (c.count >= minCount)
                rows.push_back({source, line, c.name, c.count});
    }
    // Source and line break ties, and together they identify a row, so equal counts print in the
    // same order each time.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.count != b.count)
            return a.count > b.count;
        if (a.source != b.source)
            return a.source < b.source;
        return a.line < b.line;
    });

    char buf[64];
    Logger::info("---------- ProfileMonitor reportCounter begin ----------");
    std::snprintf(buf, sizeof buf, "|%8s|  ", "COUNT");
    Logger::info(std::string(buf) + "FUNC");
    int printed = 0;
    for (const Row& r : rows) {
        // A maxRows of 0 or less prints the header and footer alone.
        if (printed >= maxRows)
            break;
        std::snprintf(buf, sizeof buf, "|%8lld|  ", r.count);
        Logger::info(std::string(buf) + r.source + ":" + std::to_string(r.line) + " in '" +
                     shownName(r.name) + "'");
        ++printed;
    }
    Logger::info("---------- ProfileMonitor reportCounter  end  ----------");
}

void Profiler::reportTimeCounter(int maxRows, const Value& sortKeys,
                                 std::optional<std::string> namePattern) const
{
    std::vector<TimeRow> rows;
    for (const auto& [fn, durations] : timeCounter.times) {
        // Guards both front() and the division by the number of durations.
        if (durations.empty())
            continue;
        TimeRow r;
        auto info = timeCounter.infos.find(fn);
        r.fn = info != timeCounter.infos.end() ? info->second : fn;
        double sum = 0;
        r.min = r.max = durations.front();
        for (double d : durations) {
            sum += d;
            r.min = std::min(r.min, d);
            r.max = std::max(r.max, d);
        }
        r.avg = sum / static_cast<double>(durations.size());
        // The label is also the text the name pattern searches and the last sort criterion, so a
        // pattern can match the source or line as well as the name.
        r.label = r.fn.source + ":" + std::to_string(r.fn.line) + " in '" + shownName(r.fn.name) + "'";
        rows.push_back(std::move(r));
    }
    const std::vector<SortKey> keys = sortKeysOf(sortKeys);
    // The first key whose values differ decides. With the keys "line" and "-avg", rows go by line,
    // and those on the same line go slowest first.
    std::sort(rows.begin(), rows.end(), [&](const TimeRow& a, const TimeRow& b) {
        for (const SortKey& k : keys) {
            const double va = k.line ? a.fn.line : a.*(k.field);
            const double vb = k.line ? b.fn.line : b.*(k.field);
            if (va != vb)
                return k.descending ? va > vb : va < vb;
        }
        return a.label < b.label;
    });

    const std::optional<std::string> pattern =
        namePattern ? std::optional(lowered(*namePattern)) : std::nullopt;
    char buf[96];
    Logger::info("---------- ProfileMonitor reportTimeCounter begin ----------");
    std::snprintf(buf, sizeof buf, "|%7s|%7s|%7s|  ", "AVG", "MAX", "MIN");
    Logger::info(std::string(buf) + "FUNC");
    int printed = 0;
    for (const TimeRow& r : rows) {
        if (printed >= maxRows)
            break;
        // Skipped rows do not count towards maxRows, so the limit applies to matching rows.
        if (pattern && !lstring::find(lowered(r.label), *pattern))
            continue;
        // Durations are in seconds and print as milliseconds: 0.0125 shows as 12.50.
        std::snprintf(buf, sizeof buf, "|%7.2f|%7.2f|%7.2f|  ", r.avg * 1000, r.max * 1000, r.min * 1000);
        Logger::info(std::string(buf) + r.label);
        ++printed;
    }
    Logger::info("---------- ProfileMonitor reportTimeCounter  end  ----------");
    Logger::info("now", now());
}

} // namespace norva
