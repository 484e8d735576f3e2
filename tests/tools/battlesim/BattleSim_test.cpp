/*
 * Plays whole missions through BattleSim and judges the summary and event log that each battle
 * leaves. play() runs one battle and gathers its output with the mission's enemy groups from the
 * data tables; violations() then walks the log line by line and returns a text for each broken
 * rule. Hand-written logs test violations() itself. Real battles are checked for repeatable
 * output, for equal loot with timed and real views, for keeping the rules in each chapter, and
 * against stored golden logs. Command line parsing is tested without a battle.
 */
#include "battlesim/BattleSim.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/system/battle/World.h"
#include "norva/core/Table.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

using battlesim::BattleSim;
using battlesim::Options;

namespace {

const std::string PACK = std::string(VELKIN_SOURCE_DIR) + "/tests/tools/battlesim/pack.json";
// Ends in a slash because case names are appended directly. It points into the source tree, so
// logs written anew replace the stored ones there.
const std::string GOLDEN = std::string(VELKIN_SOURCE_DIR) + "/tests/tools/battlesim/golden/";

// What one battle leaves behind: the summary as text and parsed, the log with one JSON object per
// line, and the group data that the log is checked against.
struct Played {
    bool started = false;
    std::string summary, log;
    // The mission's groups as the data tables hold them: id → (enemyCount, index).
    std::map<long long, std::pair<long long, long long>> groups;
    nlohmann::json result;
};

// Runs one battle to its end. The data tables are read after run() and while the simulator still
// lives, so the groups are those the battle was played with, including what a pack file brought
// in.
Played play(Options o)
{
    Played r;
    BattleSim sim(o);
    r.started = sim.run();
    r.summary = sim.summaryJson();
    r.log = sim.eventText();
    // The last argument turns exceptions off, so a summary that is not JSON gives a discarded
    // value instead of throwing.
    r.result = nlohmann::json::parse(r.summary, nullptr, false);
    norva::TablePtr row = velkin::gfGetMission(norva::Value(o.mission)).asTable();
    norva::TablePtr ids = row ? row->table("enemyGroups") : nullptr;
    std::vector<long long> list;
    // An endless mission stores its groups as a first and a last id, both included: {5, 8} means
    // 5, 6, 7 and 8. The defaults 0 and -1 make the range empty when both are missing. Other
    // missions list each id. Without a mission row the list stays empty.
    if (ids && o.fire)
        for (long long id = ids->at(1).asInteger(0); id <= ids->at(2).asInteger(-1); ++id)
            list.push_back(id);
    else if (ids)
        for (const norva::Value& id : ids->listPart())
            list.push_back(id.asInteger(0));
    // An id that has no group row is skipped, so `groups` may hold fewer entries than the mission
    // names.
    for (long long id : list)
        if (norva::TablePtr g = velkin::gfGetEnemyGroupData(norva::Value(id)).asTable())
            r.groups[id] = {g->get("enemyCount").asInteger(0), g->get("index").asInteger(0)};
    return r;
}

// What must hold on every battle's log; each broken rule is one text naming the line.
std::vector<std::string> violations(const Played& run, bool fire)
{
    std::vector<std::string> out;
    // `spawned` counts the enemy lines per group and `due` adds up the counts announced by its
    // wave lines. A group that is started again as a copy raises `due` again, so the two stay
    // comparable.
    std::map<long long, long long> spawned, due;
    std::map<long long, double> lastStart;
    std::set<long long> dead;
    long long lastBo = 0, highest = 0, lastGroup = 0;
    // The map runs in rising id order, so `lastGroup` ends as the highest id. `highest` is the
    // largest index, which need not belong to that group.
    for (const auto& [id, g] : run.groups) {
        highest = std::max(highest, g.second);
        lastGroup = id;
    }
    bool winDetected = false;
    std::istringstream in(run.log);
    std::string line;
    while (std::getline(in, line)) {
        // A line that cannot be parsed is reported and skipped, and the remaining lines are still
        // checked.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) {
            out.push_back("not JSON: " + line);
            continue;
        }
        const std::string kind = j["kind"];
        if (kind == "wave") {
            const long long g = j["group"];
            const double start = j["startTime"];
            due[g] += j["count"].get<long long>();
            if (winDetected)
                out.push_back("a group starts after the win: " + line);
            if (!(j["seen"].get<double>() >= start))
                out.push_back("a group starts before it is due: " + line);
            if (fire) {
                const long long bo = j["bo"];
                // The wave number may stay the same from one group to the next, but it may not
                // drop or go past the largest index in the tables.
                if (bo < lastBo || bo > highest)
                    out.push_back("the wave number falls or passes the highest index: " + line);
                lastBo = bo;
                // In endless mode a further wave line of the last group is a copy. Its start must
                // be exactly 12 after the one before: a group due at 5 has its copy due at 17.
                if (g == lastGroup && lastStart.count(g)) {
                    if (start != lastStart[g] + 12)
                        out.push_back("a copy is not due 12 s after the group it copies: " + line);
                    // `before` is the time of the previous tick, or null if there was none. If
                    // that tick had already reached the start time, it should have started the
                    // copy: for a start of 17, a `before` of 16.9 is in order and 17 is too late.
                    if (!j["before"].is_null() && j["before"].get<double>() >= start)
                        out.push_back("a copy starts later than the first tick that sees it due: " + line);
                }
            }
            // Stored after the checks above, which need the start of the previous wave line of
            // this group.
            lastStart[g] = start;
        } else if (kind == "enemy") {
            ++spawned[j["group"].get<long long>()];
        } else if (kind == "death") {
            // A death without an id cannot be matched with later hits, so it is passed over. Ids
            // are never taken out of the set: a later hit on the same id counts as broken.
            if (!j["id"].is_null())
                dead.insert(j["id"].get<long long>());
        } else if (kind == "hit") {
            // Null is tested first because reading it as a number would throw.
            if (j["to"].is_null())
                out.push_back("a hit on a recycled object: " + line);
            else if (dead.count(j["to"].get<long long>()))
                out.push_back("a hit on a dead object: " + line);
        } else if (kind == "hp") {
            if (j["hp"].get<double>() < 0)
                out.push_back("missionHP below 0: " + line);
        } else if (kind == "winDetected") {
            winDetected = true;
            if (j["enemies"] != 0 || j["pending"] != 0 || j["active"] != 0)
                out.push_back("a win with enemies or groups left: " + line);
            // Looks at the groups started so far. Indexing `spawned` gives 0 for a group without
            // enemy lines, so a group that spawned nothing is reported too. Enemies logged after
            // the win line come too late to count here.
            for (const auto& [g, n] : due)
                if (spawned[g] != n)
                    out.push_back("a win before group " + std::to_string(g) + " spawned all its enemies");
        }
    }
    // Done after the whole log is read, when the totals are final. A group with enemies but no
    // wave line has 0 due, so it is reported as well.
    for (const auto& [g, n] : spawned)
        if (n > due[g])
            out.push_back("group " + std::to_string(g) + " spawned " + std::to_string(n) + " of " +
                          std::to_string(due[g]));
    const bool won = run.result.value("result", "") == "win";
    if (won && !winDetected)
        out.push_back("a win that was never detected");
    // The check at the win line cannot see a group that never started. Going through the table's
    // groups catches it: with 0 spawned of 2, the battle was won too early.
    if (won)
        for (const auto& [g, c] : run.groups)
            if (spawned[g] != c.first)
                out.push_back("won with group " + std::to_string(g) + " spawning " + std::to_string(spawned[g]) +
                              " of " + std::to_string(c.first));
    return out;
}

TEST(BattleSimRules, EachBrokenRuleOfALogIsNamed)
{
    // Group 1 (two enemies, index 1) and the endless mode's last group 2 (one enemy, index 2).
    Played base;
    base.groups = {{1, {2, 1}}, {2, {1, 2}}};
    // Two lines that keep the rules, used as the opening of most cases. They leave group 2 with a
    // start of 5 and wave number 2, so a correct copy would be due at 17 and have wave number 2.
    const std::string waves =
        R"({"kind":"wave","group":1,"count":2,"startTime":1,"seen":1,"before":0.9,"bo":1})" "\n"
        R"({"kind":"wave","group":2,"count":1,"startTime":5,"seen":5,"before":4.9,"bo":2})" "\n";
    struct Case {
        const char* name;
        std::string log;
        bool fire;
        const char* win; // the summary's result
        const char* rule; // empty: the log keeps every rule
    };
    // Each faulty log strays in one point. "late copy" is due at 17, but the tick before was
    // already at 17; "copy time" starts at 16 instead of 17; "bo falls" goes from 2 to 1; "bo
    // passes" reaches 3 where the highest index is 2.
    const Case cases[] = {
        {"clean", waves + R"({"kind":"enemy","group":1})" "\n" R"({"kind":"enemy","group":1})" "\n"
                          R"({"kind":"enemy","group":2})" "\n"
                          R"({"kind":"winDetected","enemies":0,"pending":0,"active":0})",
         false, "win", ""},
        {"too many", waves + R"({"kind":"enemy","group":2})" "\n" R"({"kind":"enemy","group":2})", false, "none",
         "spawned 2 of 1"},
        {"won short", waves + R"({"kind":"enemy","group":1})" "\n"
                              R"({"kind":"winDetected","enemies":0,"pending":0,"active":0})",
         false, "win", "before group 1 spawned"},
        {"enemies left", waves + R"({"kind":"winDetected","enemies":1,"pending":0,"active":0})", false, "none",
         "enemies or groups left"},
        {"dead hit", R"({"kind":"death","id":7})" "\n" R"({"kind":"hit","from":3,"to":7,"dmg":5})", false, "none",
         "dead object"},
        {"recycled hit", R"({"kind":"hit","from":3,"to":null,"dmg":5})", false, "none", "recycled"},
        {"hp", R"({"kind":"hp","hp":-1})", false, "none", "below 0"},
        {"late copy", waves + R"({"kind":"wave","group":2,"count":1,"startTime":17,"seen":17.1,"before":17,"bo":2})",
         true, "none", "first tick that sees it due"},
        {"copy time", waves + R"({"kind":"wave","group":2,"count":1,"startTime":16,"seen":16,"before":15.9,"bo":2})",
         true, "none", "12 s after"},
        {"bo falls", waves + R"({"kind":"wave","group":2,"count":1,"startTime":17,"seen":17,"before":16.9,"bo":1})",
         true, "none", "wave number"},
        {"bo passes", waves + R"({"kind":"wave","group":2,"count":1,"startTime":17,"seen":17,"before":16.9,"bo":3})",
         true, "none", "wave number"},
    };
    for (const Case& c : cases) {
        Played p = base;
        p.log = c.log + "\n";
        // No battle is run here, so the result is set by hand; it is the one summary field that
        // violations() reads.
        p.result = {{"result", c.win}};
        auto found = violations(p, c.fire);
        if (std::string(c.rule).empty()) {
            EXPECT_TRUE(found.empty()) << c.name << ": " << (found.empty() ? "" : found[0]);
            continue;
        }
        ASSERT_FALSE(found.empty()) << c.name;
        // Only the first text is compared, so a case's log must break its named rule before it
        // breaks another.
        EXPECT_NE(found[0].find(c.rule), std::string::npos) << c.name << ": " << found[0];
    }
}

TEST(BattleSimOptions, MalformedCommandLinesAreRefusedWithTheirReason)
{
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    const Case cases[] = {
        {{"--mission"}, "missing value"},
        {{"--mission", "x1"}, "not a mission id"},
        {{"--speed", "3"}, "1 or 2"},
        {{"--view", "gl"}, "timed or real"},
        {{"--server", "remote"}, "local or canned"},
        {{"--skill", "10:skill1:5"}, "frame:name:x:y"},
        {{"--formation", "1:1011001,2"}, "base:heroId"},
        {{"--enemy-scale", "-1"}, "not a scale"},
        {{"--bogus", "1"}, "unknown option"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(battlesim::parseOptions(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    auto o = battlesim::parseOptions({"--mission", "70301", "--fire", "--seed", "9", "--speed", "2", "--view", "real",
                                      "--skill", "900:skill2:400:300", "--skill", "300:skill1:10:20", "--formation",
                                      "2:1011001,1:1021001"},
                                     error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->fire && o->realViews);
    EXPECT_EQ(o->speed, 2);
    ASSERT_EQ(o->skills.size(), 2u);
    EXPECT_EQ(o->skills[0].name, "skill1") << "uses are played in frame order";
    // The formation keeps the order in which it was given, base 2 before base 1, while the skill
    // uses above are sorted by frame.
    EXPECT_EQ(o->formation[0], (std::pair<int, long long>{2, 1011001}));
}

TEST(BattleSim, AMissionWithoutARowOrABrokenPackIsNotPlayed)
{
    struct Case {
        const char* name;
        long long mission;
        std::string pack;
    };
    testing_support::TempDir dir;
    const std::string broken = dir.file("broken.json");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // play() reads it.
    std::ofstream(broken) << "{\"NoSuchTable\": {\"1\": {}}}";
    // Mission 70001 can be played without a pack, so in the last two cases it is the pack that
    // stops it: one names a table that does not exist, the other is a file that was not written.
    const Case cases[] = {{"no row", 99999, ""}, {"no table", 70001, broken}, {"no file", 70001, dir.file("none")}};
    for (const Case& c : cases) {
        Options o;
        o.mission = c.mission;
        o.packFile = c.pack;
        Played r = play(o);
        EXPECT_FALSE(r.started) << c.name;
        // A battle that did not start still gives a summary that can be parsed, with "none" as its
        // result.
        EXPECT_EQ(r.result.value("result", ""), "none") << c.name;
    }
}

TEST(BattleSim, OneSeedGivesByteIdenticalRunsWithEitherViewAtEitherSpeed)
{
    struct Case {
        bool real;
        double speed;
    };
    // Runs are compared within one case, not between views or speeds.
    for (const Case c : {Case{false, 1}, Case{false, 2}, Case{true, 1}, Case{true, 2}}) {
        Options o;
        o.mission = 70004;
        o.seed = 77;
        o.realViews = c.real;
        o.speed = c.speed;
        o.pickItems = true;
        o.skills = {{900, "skill1", 400, 300}, {1500, "skill4", 230, 250}};
        o.maxFrames = 3600;
        // Both battles run in one process, so state that the first left behind and the second
        // picked up would show as a difference.
        Played a = play(o);
        Played b = play(o);
        ASSERT_TRUE(a.started);
        EXPECT_EQ(a.summary, b.summary) << c.real << " " << c.speed;
        EXPECT_EQ(a.log, b.log) << c.real << " " << c.speed;
        // Two empty or very short logs would be equal as well; the size shows that a real battle
        // was recorded.
        EXPECT_GT(a.log.size(), 10000u);
        EXPECT_EQ(a.log.find("/tmp"), std::string::npos);
        EXPECT_EQ(a.summary.find("battlesim-"), std::string::npos) << "no temporary folder in the output";
    }
}

// Loot is picked by the hit test of its view: the timed views hit the box their first frame
// draws, so they pick the same items on the same frames as the real views.
TEST(BattleSim, TimedAndRealViewsPickTheSameItems)
{
    struct Case {
        long long mission;
        bool fire;
        std::uint64_t frames;
    };
    for (const Case c : {Case{70004, false, 3600}, Case{70301, true, 6000}}) {
        // Plays the mission with one kind of view and returns the tally and the log's pick lines.
        // The lines are kept whole, so the comparison covers all that a pick line records and the
        // order of the picks.
        auto picks = [&c](bool real) {
            Options o;
            o.mission = c.mission;
            o.fire = c.fire;
            o.seed = 77;
            o.realViews = real;
            o.pickItems = true;
            o.maxFrames = c.frames;
            Played r = play(o);
            std::istringstream lines(r.log);
            std::string line, out;
            while (std::getline(lines, line))
                if (line.find("\"kind\":\"pick\"") != std::string::npos)
                    out += line + "\n";
            return std::pair{r.result["tally"].dump(), out};
        };
        const auto timed = picks(false);
        const auto real = picks(true);
        // Two battles without picks would agree too, so at least one pick is required.
        EXPECT_FALSE(timed.second.empty()) << c.mission << ": nothing was picked";
        EXPECT_EQ(timed.first, real.first) << c.mission;
        EXPECT_EQ(timed.second, real.second) << c.mission;
    }
}

// Every mission of the data set, played once on the automatic placement, one chapter per case.
class BattleSimMissions : public ::testing::TestWithParam<int> {};

TEST_P(BattleSimMissions, EveryMissionKeepsTheBattlesRulesAndTheFirstChapterIsWon)
{
    const int chapter = GetParam();
    std::vector<long long> missions;
    // Chapter 0 stands for the endless mission alone. The others have ten missions each: chapter 3
    // gives 70021 to 70030.
    if (chapter == 0)
        missions.push_back(70301);
    else
        for (int n = 1; n <= 10; ++n)
            missions.push_back(70000 + 10 * (chapter - 1) + n);
    for (long long m : missions) {
        Options o;
        o.mission = m;
        o.fire = m == 70301;
        // The mission id serves as the seed, so a failing mission can be played again with the
        // same draws.
        o.seed = static_cast<std::uint64_t>(m);
        // 60 × 60 × 15 is 54000 frames, which is 15 minutes at 60 frames a second. The endless
        // mission gets 20000 frames to reach a result.
        o.maxFrames = o.fire ? 20000 : 60 * 60 * 15;
        Played r = play(o);
        // These two checks end the chapter at once, while a broken rule below is noted and the
        // next mission is still played. Without groups the rules would have little to check
        // against.
        ASSERT_TRUE(r.started) << m;
        ASSERT_FALSE(r.groups.empty()) << m;
        for (const std::string& v : violations(r, o.fire))
            ADD_FAILURE() << m << ": " << v;
        const std::string result = r.result.value("result", "");
        EXPECT_NE(result, "none") << m << " reached no result in " << o.maxFrames << " frames";
        if (chapter == 1) {
            EXPECT_EQ(result, "win") << m << ": a first-chapter mission the new player's heroes lose";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Chapters, BattleSimMissions, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7));

// The fixture pack's missions: two level missions (one with an opening story, one with two
// paths and groups due at once) and an endless one, on canned replies. The logs pin the order of
// the battle's events; VELKIN_UPDATE_GOLDEN=1 writes them anew.
TEST(BattleSimGolden, TheFixturePacksLogsKeepTheirOrder)
{
    struct Case {
        const char* name;
        long long mission;
        bool fire;
        std::uint64_t maxFrames;
    };
    const Case cases[] = {{"story-two-groups", 90001, false, 6000},
                          {"two-paths", 90002, false, 6000},
                          {"endless", 90301, true, 3000}};
    // Being set is enough: the value is not read, so even "0" switches to writing.
    const bool update = std::getenv("VELKIN_UPDATE_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        Options o;
        o.mission = c.mission;
        o.fire = c.fire;
        o.seed = 5;
        o.cannedServer = true;
        o.pickItems = true;
        o.packFile = PACK;
        o.maxFrames = c.maxFrames;
        if (c.mission == 90001)
            o.skills = {{700, "skill2", 330, 300}};
        Played r = play(o);
        ASSERT_TRUE(r.started) << c.name;
        // The rules are checked when logs are written anew as well, so a new golden log that
        // breaks one still fails the test.
        for (const std::string& v : violations(r, c.fire))
            ADD_FAILURE() << c.name << ": " << v;
        // Summary and log are stored as one text, so a change in either is found, and the reported
        // position counts from the start of the summary.
        const std::string text = r.summary + r.log;
        const std::string path = GOLDEN + c.name + ".jsonl";
        if (update) {
            // Binary mode here and in the reading below keeps line ends as they are, so the
            // comparison is byte for byte.
            std::ofstream(path, std::ios::binary) << text;
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream want;
        want << in.rdbuf();
        // A golden file that cannot be opened leaves the stream failed, so it is reported by its
        // path and not as a difference in the text.
        ASSERT_TRUE(in) << path;
        if (want.str() == text)
            continue;
        // The first line that differs, not the whole log.
        std::istringstream a(want.str()), b(text);
        std::string la, lb;
        // Counts the equal lines at the start. If the third line differs, n stops at 2, the
        // message says 3, and `la` and `lb` hold the two versions of that line.
        int n = 0;
        while (std::getline(a, la) && std::getline(b, lb) && la == lb)
            ++n;
        ADD_FAILURE() << c.name << " differs at line " << n + 1 << "\nwant: " << la << "\ngot:  " << lb;
    }
}

} // namespace
