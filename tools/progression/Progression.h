#pragma once

// A seeded run of one player from a fresh record through the local server and the battle
// simulator, deciding as a plain player would: the next open mission, a replay of the best won
// one after a loss, a sign-in every simulated day, and gold and diamonds spent on draws and
// upgrades by a fixed policy (docs/ARCHITECTURE.md, "Game data"). Test and balance tooling.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace progression {

struct Options {
    // The record folder; it is kept, with a slice per chapter under "slices/".
    std::string storeDir;
    std::uint64_t seed = 1;
    // Calendar time of a fresh run (2026-01-01 00:00 UTC).
    std::int64_t start = 1767225600;
    // A simulated day ends after this many battles.
    int battlesPerDay = 8;
    // The run ends after this many battles, whatever it reached.
    int maxBattles = 600;
    // The run ends at the first win of this chapter's first mission.
    int untilChapter = 7;
    // Continue from a slice the run wrote (a folder with the record and "run.json").
    std::string fromSlice;
    // Endless battles at the start and at every chapter's first win.
    bool endless = true;
    // The battle's frame cap (minutes of play at 60 frames a second).
    std::uint64_t maxFrames = 60 * 60 * 20;
};

// What one chapter took: the first win of its first mission, counted from the previous chapter's
// first win (chapter 1: from the fresh record).
struct ChapterResult {
    int chapter = 0;
    bool reached = false;
    int battles = 0;      // battles since the previous chapter's first win
    int days = 0;         // simulated days in the same span
    int totalBattles = 0; // battles of the run at the first win
    int totalDays = 0;
    int stars = 0;
    std::optional<int> endlessWave;
};

struct Result {
    bool ok = true;
    // The step, the request and the reply of the failure that stopped the run.
    std::string error;
    nlohmann::ordered_json report;
    std::vector<ChapterResult> chapters;
    std::optional<int> firstEndlessWave;
    double simulatorSeconds = 0, serverSeconds = 0;
    long long requests = 0;
};

Result run(const Options& options);

// One line per chapter, as the tool prints them.
std::string chapterLines(const Result& result);

// The data set's targets over a run's report; each failure names the chapter and the figure.
struct Targets {
    // Battles and simulated days from the previous chapter's first win to this chapter's first
    // win, by chapter (1-based).
    std::map<int, int> maxBattles, maxDays;
    // Chapter 7 must not be won in its first attempt with the new player's heroes.
    int lastChapter = 7;
};
const Targets& dataSetTargets();
std::vector<std::string> checkTargets(const nlohmann::ordered_json& report, const Targets& targets);

} // namespace progression
