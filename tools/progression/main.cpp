// progression: one seeded run of a player from a fresh record (or a slice of an earlier run) to
// the last chapter, through the local server and the battle simulator. Prints one line per
// chapter; --report writes the JSON report, --check holds the run to the data set's targets.

#include "progression/Progression.h"

#include "norva/core/Services.h"
#include "norva/util/Logger.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// Returns the exit code, so main can hand it straight back. Code 2 stands for bad arguments and
// for a run that failed; 1 is left for missed targets.
int usage(const std::string& why)
{
    std::fprintf(stderr,
                 "progression: %s\n"
                 "usage: progression --store DIR [--res DIR] [--seed N] [--from SLICE] [--until-chapter C]\n"
                 "                   [--battles-per-day N] [--max-battles N] [--no-endless] [--report FILE]\n"
                 "                   [--check] [--verbose]\n",
                 why.c_str());
    return 2;
}

// Accepts a value only when the whole string is a non-negative decimal: "12x" stops the parse at
// the x and is refused, as are an empty string, "-1" and a number too large for long long.
std::optional<long long> number(const std::string& s)
{
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 0)
        return std::nullopt;
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    progression::Options o;
    std::string res = ".", reportFile;
    bool check = false, verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-endless") {
            o.endless = false;
            continue;
        }
        if (a == "--check") {
            check = true;
            continue;
        }
        if (a == "--verbose") {
            verbose = true;
            continue;
        }
        // The flags without a value have all continued by now, so whatever gets here consumes the
        // next argument. An unknown option in last place is therefore reported as a missing value.
        if (i + 1 >= argc)
            return usage("missing value of " + a);
        const std::string v = argv[++i];
        if (a == "--res") {
            res = v;
        } else if (a == "--store") {
            o.storeDir = v;
        } else if (a == "--from") {
            o.fromSlice = v;
        } else if (a == "--report") {
            reportFile = v;
        } else {
            auto n = number(v);
            if (!n)
                return usage("not a number: " + v);
            // The ranges are part of the match, so a known option with a bad value falls through
            // to the last branch: "--until-chapter 9" ends as "unknown option or value
            // --until-chapter 9".
            if (a == "--seed")
                o.seed = static_cast<std::uint64_t>(*n);
            else if (a == "--until-chapter" && *n >= 1 && *n <= 7)
                o.untilChapter = static_cast<int>(*n);
            else if (a == "--battles-per-day" && *n >= 1)
                o.battlesPerDay = static_cast<int>(*n);
            else if (a == "--max-battles")
                o.maxBattles = static_cast<int>(*n);
            else
                return usage("unknown option or value " + a + " " + v);
        }
    }
    if (o.storeDir.empty())
        return usage("--store DIR is needed");
    // Relative folders are the caller's, not the run-time root's.
    auto absolute = [](std::string& p) {
        // An empty path stays empty, because emptiness carries meaning: no slice to continue from,
        // or no report to write. In /work, "out" becomes "/work/out".
        if (!p.empty() && p[0] != '/') {
            char cwd[4096];
            if (getcwd(cwd, sizeof cwd))
                p = std::string(cwd) + "/" + p;
        }
    };
    // These must run before the chdir below, which changes what getcwd returns. The --res folder
    // itself is entered as given.
    absolute(o.storeDir);
    absolute(o.fromSlice);
    absolute(reportFile);
    if (chdir(res.c_str()) != 0)
        return usage("cannot enter " + res);
    norva::Logger::setTarget([verbose](int level, std::span<const norva::Value> pieces) {
        // The battles' own lines are many; errors always show.
        if (verbose || level == norva::Logger::LEVEL_ERROR)
            std::fprintf(stderr, "%s\n", norva::Logger::lineText(pieces).c_str());
    });

    const auto t0 = std::chrono::steady_clock::now();
    progression::Result r = progression::run(o);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Besides storing the time, this first assignment turns a report that is still null into an
    // object; the value() calls below throw on null.
    r.report["wallSeconds"] = wall;
    r.report["simulatorSeconds"] = r.simulatorSeconds;
    r.report["serverSeconds"] = r.serverSeconds;
    std::fputs(progression::chapterLines(r).c_str(), stdout);
    // The type of each default picks the type value() returns, so 0LL has to stay to match %lld.
    // The defaults also cover a run that stopped before it filled in a figure.
    std::printf("%d battles, %lld requests in %.1f s (simulator %.1f s, server %.1f s); record %lld bytes, "
                "%.2f ms a save\n",
                r.report.value("battles", 0), r.requests, wall, r.simulatorSeconds, r.serverSeconds,
                r.report.value("recordBytes", 0LL), r.report.value("saveMilliseconds", 0.0));
    // The report is written before the result is looked at, so a failed run leaves its report too.
    if (!reportFile.empty())
        std::ofstream(reportFile) << r.report.dump(1) << "\n";
    norva::Services::shutdown();
    // A failed run skips the target check, so exit code 1 means a completed run that missed at
    // least one target.
    if (!r.ok)
        return 2;
    if (check) {
        auto failures = progression::checkTargets(r.report, progression::dataSetTargets());
        for (const auto& f : failures)
            std::printf("target: %s\n", f.c_str());
        return failures.empty() ? 0 : 1;
    }
    return 0;
}
