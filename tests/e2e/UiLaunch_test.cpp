// `velkin --ui FIXTURE.json`: a UI fixture run in the game after the usual boot, with the local
// server, on a fresh documents folder, its report read back.

#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace testing_support;
using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

bool has(const RunResult& r, const std::string& text)
{
    return r.output.find(text) != std::string::npos;
}

struct UiRun {
    RunResult result;
    TablePtr report;
};

// Runs the fixture (with the extra arguments) on a fresh documents folder and reads its report.
UiRun runUi(const TempDir& dir, const std::string& fixture, std::vector<std::string> extra)
{
    std::vector<std::string> args = {"--ui", dir.write("fixture.json", fixture), "--ui-report", dir.file("report.json")};
    args.insert(args.end(), extra.begin(), extra.end());
    UiRun run;
    run.result = runVelkin(args, "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    if (auto parsed = norva::parseJson(readFileBytes(dir.file("report.json"))))
        run.report = parsed->asTable();
    return run;
}

std::vector<TablePtr> entries(const TablePtr& report, const char* key)
{
    std::vector<TablePtr> out;
    if (report && report->table(key))
        for (const Value& v : report->table(key)->listPart())
            if (v.isTable())
                out.push_back(v.asTable());
    return out;
}

std::vector<std::string> texts(const TablePtr& report, const char* key)
{
    std::vector<std::string> out;
    if (report && report->table(key))
        for (const Value& v : report->table(key)->listPart())
            out.push_back(norva::toText(v));
    return out;
}

bool anyHolds(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

} // namespace

TEST(UiLaunch, ABareFixtureIsBuiltAfterThePlayersRepliesAndReportsWhatItDid)
{
    TempDir dir;
    UiRun run = runUi(dir, R"({
      "frames": 20,
      "items": [{"name": "gold", "class": "cState", "at": [40, 40],
                 "params": {"themeName": "StateIconGold", "msgId": "gold", "values": [[{"$baseInfo": "gold"}]]}}],
      "steps": [{"frame": 2, "item": "gold", "op": "getValue", "args": [1]},
                {"frame": 3, "bus": "uiFixtureProbe", "args": [7]}]
    })",
                      {"--frames", "150", "--seed", "3", "--screenshot", dir.file("bare.png")});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    EXPECT_TRUE(has(run.result, "UiFixture onCreate.")) << run.result.output;
    EXPECT_TRUE(has(run.result, "--ui: the fixture is built on SceneUiFixture")) << run.result.output;
    EXPECT_FALSE(has(run.result, "MainMenu onCreate.")) << "no title";
    EXPECT_FALSE(has(run.result, "LevelSelect onCreate.")) << "no hub";
    ASSERT_TRUE(run.report) << run.result.output;
    EXPECT_EQ(run.report->get("host"), Value("bare"));

    std::vector<std::string> cmds;
    for (const auto& r : entries(run.report, "requests"))
        cmds.push_back(r->string("cmd"));
    EXPECT_EQ(cmds, (std::vector<std::string>{"0x1020", "0x1030"})) << "the base info and the hero list only";

    const auto results = entries(run.report, "results");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->get("op"), Value("getValue"));
    EXPECT_TRUE(results[0]->get("value").isNumber()) << "the new player's gold, from the live base info";

    bool probe = false, baseInfo = false;
    for (const auto& m : entries(run.report, "bus")) {
        probe = probe || (m->get("msg") == Value("uiFixtureProbe") && m->table("args")->at(1) == Value(7));
        baseInfo = baseInfo || m->get("msg") == Value("updateBaseInfo");
    }
    EXPECT_TRUE(probe);
    EXPECT_TRUE(baseInfo);
    EXPECT_TRUE(entries(run.report, "glyphMisses").empty()) << run.result.output;
    EXPECT_EQ(pngSize(dir.file("bare.png")), (std::pair<int, int>{960, 640}));
}

TEST(UiLaunch, OnTheHubTheGoldBoxShowsTheNewPlayersGoldAndItsBuyButtonOpensTheMallsThirdPage)
{
    TempDir dir;
    // The hub's loading takes 100 frames after the title's Start; the box is built then, and
    // its buy button (the right 70-point cell of a 238 × 60 box at 300, 300) is tapped later.
    const std::string script = dir.write("tap.txt", "260 down 1 503 330\n262 up 1 503 330\n");
    UiRun run = runUi(dir, R"({
      "host": "hub",
      "frames": 10,
      "items": [
        {"name": "gold", "class": "cState", "at": [300, 300],
         "params": {"themeName": "StateIconGold", "msgId": "gold", "scene": {"$scene": true},
                    "values": [[{"$baseInfo": "gold"}]]}},
        {"name": "diamond", "class": "cState", "at": [300, 380],
         "params": {"themeName": "StateIconDiamond", "msgId": "diamond", "scene": {"$scene": true},
                    "values": [[{"$baseInfo": "diamond"}]]}}
      ],
      "steps": [{"frame": 1, "item": "gold", "op": "getValue", "args": [1]},
                {"frame": 1, "item": "diamond", "op": "getValue", "args": [1]}]
    })",
                      {"--frames", "300", "--seed", "3", "--input", script, "--screenshot", dir.file("hub.png")});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    EXPECT_TRUE(has(run.result, "LevelSelect onCreate.")) << run.result.output;
    EXPECT_TRUE(has(run.result, "--ui: the fixture is built on SceneLevelSelect")) << run.result.output;
    ASSERT_TRUE(run.report) << run.result.output;
    const auto results = entries(run.report, "results");
    ASSERT_EQ(results.size(), 2u);
    // A new player's purse, as the local server gives it.
    EXPECT_EQ(results[0]->get("value"), Value(2000));
    EXPECT_EQ(results[1]->get("value"), Value(50));

    std::vector<std::string> cmds;
    for (const auto& r : entries(run.report, "requests"))
        cmds.push_back(r->string("cmd"));
    EXPECT_EQ(std::vector<std::string>(cmds.begin(), cmds.begin() + std::min<std::size_t>(3, cmds.size())),
              (std::vector<std::string>{"0x1020", "0x1030", "0x1054"}))
        << "the title's local Start: base info, hero list, mission list";
    // The tap posts "gold" to the hub, whose handler opens the mall on its third page (a stand-in
    // line until the mall is built).
    EXPECT_TRUE(anyHolds(texts(run.report, "mgrUI"), "mgrUI: showMall wMall page=3")) << run.result.output;
    bool goldPosted = false;
    for (const auto& m : entries(run.report, "bus"))
        goldPosted = goldPosted || (m->get("msg") == Value("gold") && m->number("frame") >= 260);
    EXPECT_TRUE(goldPosted) << "the buy button's bus message after the tap";
    bool click = false;
    for (const auto& s : entries(run.report, "sounds"))
        click = click || s->number("frame") >= 260;
    EXPECT_TRUE(click) << "the buy button's click sound";
}

TEST(UiLaunch, AFixtureNamingWhatDoesNotExistEndsTheRunWithCode2NamingIt)
{
    struct Case {
        const char* what;
        const char* fixture;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"class", R"({"class": "cNoSuch"})", "unknown component class: cNoSuch"},
        {"operation", R"({"class": "cNumber", "steps": [{"frame": 0, "op": "explode"}]})",
         "unknown operation explode of cNumber"},
        {"row", R"({"class": "cNumber", "params": {"text": {"$row": ["StoreData", 424242]}}})",
         "unknown row: StoreData 424242"},
        {"host", R"({"host": "moon", "class": "cNumber"})", "unknown host: moon"},
        {"malformed", R"({"class": )", "not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        UiRun run = runUi(dir, c.fixture, {"--frames", "400"});
        EXPECT_EQ(run.result.exitCode, 2) << run.result.output;
        EXPECT_TRUE(has(run.result, std::string("velkin: --ui ") + dir.file("fixture.json") + ": ")) << run.result.output;
        EXPECT_TRUE(has(run.result, c.message)) << run.result.output;
    }
    TempDir dir;
    RunResult r = runVelkin({"--ui-report", dir.file("r.json"), "--frames", "5"});
    EXPECT_EQ(r.exitCode, 2) << "a report without a fixture";
    EXPECT_TRUE(has(r, "usage: velkin")) << r.output;
}
