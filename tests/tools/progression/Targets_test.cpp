// The data set's targets over a progression report: each failure names the chapter and the
// figure; a slice of a run is held only to the chapters it played.

#include "progression/Progression.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The report's chapters from `from` (exclusive) to `until` (inclusive).
void keepChapters(Json& r, int from, int until)
{
    Json kept = Json::array();
    for (const Json& c : r["chapters"])
        if (c["chapter"].get<int>() > from && c["chapter"].get<int>() <= until)
            kept.push_back(c);
    r["chapters"] = kept;
}

Json chapter(int c, int battles, int days)
{
    return {{"chapter", c}, {"battles", battles}, {"days", days}};
}

// A report that meets every target: chapters 1 to 7 within small spans, chapter 7 lost with the
// new player's heroes, the endless mode further with the grown roster.
Json passing()
{
    Json r = {{"ok", true}, {"fromChapter", 0}, {"untilChapter", 7}, {"newPlayerLastChapter", "lose"}};
    r["chapters"] = Json::array();
    for (int c = 1; c <= 7; ++c)
        r["chapters"].push_back(chapter(c, c == 1 ? 1 : 10, 1));
    r["endless"] = Json::array({{{"chapter", 0}, {"wave", 12}}, {{"chapter", 7}, {"wave", 30}}});
    r["outOfReach"] = Json::array();
    return r;
}

TEST(ProgressionTargets, AReportIsHeldToEveryTargetNamingChapterAndFigure)
{
    progression::Targets t;
    t.maxBattles = {{1, 3}, {2, 20}, {3, 20}, {4, 20}, {5, 20}, {6, 20}, {7, 20}};
    t.maxDays = {{1, 1}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}};
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        std::vector<std::string> failures;
    };
    const Case cases[] = {
        {"every target met", [](Json&) {}, {}},
        {"a chapter that took too many battles", [](Json& r) { r["chapters"][3]["battles"] = 21; },
         {"chapter 4: 21 battles, the target is 20"}},
        {"a chapter that took too many days", [](Json& r) { r["chapters"][5]["days"] = 4; },
         {"chapter 6: 4 days, the target is 3"}},
        {"a chapter never won", [](Json& r) { keepChapters(r, 0, 6); }, {"chapter 7: never won"}},
        {"a stopped run", [](Json& r) { r["ok"] = false; r["error"] = "step \"upgrade\": refused"; },
         {"the run stopped: step \"upgrade\": refused"}},
        {"the last chapter won by the new player's heroes", [](Json& r) { r["newPlayerLastChapter"] = "win"; },
         {"chapter 7: won with the new player's heroes"}},
        {"an endless mode that does not grow", [](Json& r) { r["endless"][1]["wave"] = 12; },
         {"endless: best wave 12 with the roster of chapter 7, the new player's is 12"}},
        {"a price out of reach", [](Json& r) { r["outOfReach"].push_back("store row 203: 20000 gold, the run earned 9000"); },
         {"store row 203: 20000 gold, the run earned 9000"}},
        // A slice from chapter 4 to 7 is held to chapters 5 to 7 only.
        {"a slice", [](Json& r) {
             r["fromChapter"] = 4;
             keepChapters(r, 4, 7);
             r.erase("newPlayerLastChapter");
             r["endless"].erase(0);
         },
         {}},
        {"a slice that stops early", [](Json& r) {
             r["untilChapter"] = 3;
             keepChapters(r, 0, 3);
         },
         {}},
    };
    for (const Case& c : cases) {
        Json r = passing();
        c.change(r);
        EXPECT_EQ(progression::checkTargets(r, t), c.failures) << c.name;
    }
}

} // namespace

namespace {

// A slice whose record cannot be read stops the run at its first step, naming it, and leaves the
// folders as they were.
TEST(ProgressionRun, AnUnreadableRecordStopsTheRunNamingTheStep)
{
    testing_support::TempDir dir;
    const auto slice = dir.path() / "slice";
    std::filesystem::create_directories(slice);
    std::ofstream(slice / "run.json") << R"({"now": 1767229200, "battles": 3, "days": 1, "battlesToday": 3,
        "draws": 0, "goldSpent": 0, "diamondSpent": 0, "goldEarned": 0, "diamondEarned": 0, "won": 3, "lost": 0,
        "markBattles": 0, "markDays": 0, "chapterBattles": 0, "chapterDays": 0, "chapters": [], "missions": {}, "endless": []})";
    std::ofstream(slice / "RMS_VELKIN.dat") << "{ not a record";
    for (const char* broken : {"record", "run"}) {
        if (std::string(broken) == "run")
            std::ofstream(slice / "run.json") << "{\"now\": ";
        progression::Options o;
        o.storeDir = (dir.path() / "store").string();
        o.fromSlice = slice.string();
        const progression::Result r = progression::run(o);
        EXPECT_FALSE(r.ok) << broken;
        EXPECT_NE(r.error.find("step \"resume\""), std::string::npos) << broken << ": " << r.error;
        EXPECT_TRUE(std::filesystem::exists(slice / "RMS_VELKIN.dat")) << broken;
        EXPECT_EQ(r.report.value("battles", -1), std::string(broken) == "run" ? 0 : 3) << broken;
    }
}

} // namespace
