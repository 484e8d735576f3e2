#pragma once

#include "norva/core/Value.h"
#include "norva/util/SourceSite.h"
#include "platform/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

// What a profiled function is known by: its source, the line where it is defined and its name.
struct ProfileFunction {
    std::string source;
    int line = 0;
    std::string name;
    friend auto operator<=>(const ProfileFunction&, const ProfileFunction&) = default;
};

// Counts executed lines or calls, or times calls, through the runtime's execution hooks, and
// prints sorted reports. C++ has no per-line or per-call hooks of its own: nothing reports
// lines, so line counts stay empty, and the calls reported are the scopes that code marks with
// Profiler::Scope (the frame loop, benchmarks, any function worth watching). A scope costs a
// test of one flag while no hook is installed.
//
// One hook is installed at a time, process-wide: installing one replaces the one before, and a
// profiler that goes away takes its hook with it. Game thread only.
class Profiler : public plat::Object {
public:
    struct Count {
        long long count = 0;
        std::string name;
    };
    // Source name → line → count.
    using Counter = std::map<std::string, std::map<int, Count>>;
    struct TimeCounter {
        std::map<ProfileFunction, ProfileFunction> infos;
        std::map<ProfileFunction, std::string> names;
        // Start times of the unfinished calls.
        std::map<ProfileFunction, std::vector<double>> calls;
        // Measured durations in seconds.
        std::map<ProfileFunction, std::vector<double>> times;
    };

    static std::shared_ptr<Profiler> create() { return std::make_shared<Profiler>(); }
    ~Profiler() override;
    std::string className() const override { return "Profiler"; }

    // Each clears its table and installs its hook.
    void setLineHook();
    void setCallHook();
    void setTimeHook();
    void clearCounter() { counter.clear(); }
    void clearTimeCounter() { timeCounter = {}; }

    // The count report: rows of at least `minCount`, from sources matching the search pattern
    // when one is given, highest count first, at most `maxRows` of them.
    void reportCounter(int maxRows = 100, long long minCount = 1,
                       std::optional<std::string> sourcePattern = std::nullopt) const;
    // The timing report: rows sorted by the keys (a text or a list of texts, each "avg", "max",
    // "min" or "line", with a leading "-" for descending order), those whose label matches the
    // name pattern (both lower-cased) when one is given, at most `maxRows` of them.
    void reportTimeCounter(int maxRows = 100, const Value& sortKeys = Value("-avg"),
                           std::optional<std::string> namePattern = std::nullopt) const;

    Counter counter;
    TimeCounter timeCounter;

    // What the hooks report, as the runtime would: a line run in a function, a call, a return.
    static void hookLine(const ProfileFunction& fn, int line);
    static void hookCall(const ProfileFunction& fn);
    static void hookReturn(const ProfileFunction& fn);
    // Removes the installed hook.
    static void clearHook();
    static bool hookInstalled();

    // The clock of the timings and the report's "now": the device clock unless set (a
    // benchmark may want a steady clock; an empty function restores the device clock).
    static void setClock(std::function<double()> clock);

    // A call of the enclosing function, from here to the end of the scope. The name defaults
    // to the function the scope is in; the source and line are where the scope is written.
    class Scope {
    public:
        explicit Scope(std::string_view name = {},
                       SourceSite where = SourceSite::current());
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::optional<ProfileFunction> m_fn;
    };

private:
    enum class Hook { None, Line, Call, Time };
    void install(Hook hook);
    void count(const std::string& source, int line, const std::string& name);
};

} // namespace norva
