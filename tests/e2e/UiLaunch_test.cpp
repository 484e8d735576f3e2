// `velkin --ui FIXTURE.json`: a UI fixture run in the game after the usual boot, with the local
// server, on a fresh documents folder, its report read back.

#include "norva/core/Json.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "norva/core/Table.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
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

// The report stays null unless the report file parses, so a test has to assert it before reading
// through it.
struct UiRun {
    RunResult result;
    TablePtr report;
};

// Runs the fixture (with the extra arguments) on a fresh documents folder and reads its report.
UiRun runUi(const TempDir& dir, const std::string& fixture, std::vector<std::string> extra)
{
    // The fixture, the report and the documents folder all live under the caller's directory,
    // which must therefore outlast the reading of the report. The extra arguments come last.
    std::vector<std::string> args = {"--ui", dir.write("fixture.json", fixture), "--ui-report", dir.file("report.json")};
    args.insert(args.end(), extra.begin(), extra.end());
    UiRun run;
    run.result = runVelkin(args, "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    if (auto parsed = norva::parseJson(readFileBytes(dir.file("report.json"))))
        run.report = parsed->asTable();
    return run;
}

// The tables listed under a key of the report, in their order. A null report, an absent key and a
// list without tables all give an empty result, so a caller that indexes it must assert the size
// first.
std::vector<TablePtr> entries(const TablePtr& report, const char* key)
{
    std::vector<TablePtr> out;
    if (report && report->table(key))
        for (const Value& v : report->table(key)->listPart())
            if (v.isTable())
                out.push_back(v.asTable());
    return out;
}

// Like entries, but turns each value into text and drops none, for lists that hold plain lines.
std::vector<std::string> texts(const TablePtr& report, const char* key)
{
    std::vector<std::string> out;
    if (report && report->table(key))
        for (const Value& v : report->table(key)->listPart())
            out.push_back(norva::toText(v));
    return out;
}

// Looks for the text anywhere within a line, and is false for an empty list.
bool anyHolds(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}


// The pixels that differ between two pictures inside a rectangle.
int differing(const plat::Image& a, const plat::Image& b, int x0, int y0, int x1, int y1)
{
    // The right and bottom edges are left out, so 100, 100 to 440, 200 compares 340 * 100 = 34000
    // pixels. A pixel counts once however many of its channels differ, and both pictures must
    // cover the rectangle.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += pixelAt(a, x, y) != pixelAt(b, x, y);
    return n;
}

// What a player does with the components until the windows carry them: the skill strip's
// buttons at 149, 243, ... 399; level cells at 100, 220 and 340 (the last locked); the sort
// filter's slide button at 490 295 and, slid out, its fourth item at 906 295; a password field
// at 600 100; a plain menu button bouncing its tip at 40 470 and the animated lottery one.
const char* const PLAYER_FIXTURE = R"({"frames": 320,
 "items": [
  {"name": "skills", "class": "cSkillPanel", "at": [100, 350]},
  {"name": "lv1", "class": "cLevel", "at": [100, 100], "params": {"groupId": 100, "unlock": true, "text": "1", "star": 2}},
  {"name": "lv2", "class": "cLevel", "at": [220, 100], "params": {"groupId": 100, "unlock": true, "text": "2"}},
  {"name": "lv3", "class": "cLevel", "at": [340, 100], "params": {"groupId": 100, "unlock": false, "text": "3"}},
  {"name": "filter", "class": "cFilter", "at": [460, 250]},
  {"name": "lottery", "class": "cMainMenu", "at": [600, 470], "params": {"size": [100, 100], "menu": [{"$row": ["MainMenuData", 4]}]}},
  {"name": "heroes", "class": "cMainMenu", "at": [40, 470], "params": {"size": [100, 100], "menu": [{"$row": ["MainMenuData", 1]}]}},
  {"name": "login", "class": "cLoginEdit", "at": [600, 100], "params": {"themeName": "EditBoxLogin", "passwordChar": "*", "spriteLabel": "t_edit_password.png", "size": [222, 46]}}
 ],
 "steps": [
  {"frame": 0, "item": "heroes", "op": "setTip", "args": [true]},
  {"frame": 40, "item": "skills", "op": "setSkillCount", "args": [5]},
  {"frame": 110, "item": "lv1", "op": "isActived"},
  {"frame": 150, "item": "lv3", "op": "isUnlock"},
  {"frame": 270, "item": "login", "op": "getText"}
 ]})";
// These frames count from the start of the run, while the fixture's steps count from the moment it
// is built. The order matters: the step that sets the skill counts has to fall after the first tap
// and before the one at 80, the filter needs the frames from 182 to 240 to slide out before its
// item can be hit, and the password field must be tapped before text arrives for it.
const char* const PLAYER_SCRIPT = "40 down 1 149 399\n42 up 1 149 399\n"       // skill 1 before any count
                                  "80 down 1 243 399\n82 up 1 243 399\n"       // skill 2, emptied
                                  "85 down 1 149 399\n87 up 1 149 399\n"       // skill 1, 5 left
                                  "100 down 1 150 150\n102 up 1 150 150\n"     // the first level cell
                                  "140 down 1 390 150\n142 up 1 390 150\n"     // the locked one
                                  "180 down 1 490 295\n182 up 1 490 295\n"     // the filter slides out
                                  "240 down 1 906 295\n242 up 1 906 295\n"     // its fourth item
                                  "260 down 1 711 123\n262 up 1 711 123\n"     // the password field
                                  "265 text hunter22\n270 key down Return\n272 key up Return\n";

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
    // The fixture names no host, and the report gives the one used in that case.
    EXPECT_EQ(run.report->get("host"), Value("bare"));

    std::vector<std::string> cmds;
    for (const auto& r : entries(run.report, "requests"))
        cmds.push_back(r->string("cmd"));
    // The whole list is compared, so a further request, a repeated one or another order fails as
    // well.
    EXPECT_EQ(cmds, (std::vector<std::string>{"0x1020", "0x1030"})) << "the base info and the hero list only";

    const auto results = entries(run.report, "results");
    // Of the two steps only the operation on an item leaves a result; the bus step shows up among
    // the bus messages instead.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->get("op"), Value("getValue"));
    // Only the kind of value is checked here; the amount is checked by the test on the hub.
    EXPECT_TRUE(results[0]->get("value").isNumber()) << "the new player's gold, from the live base info";

    // The bus carries other messages too, so each flag is gathered over the whole list and neither
    // order nor count matters. Arguments are indexed from 1, which makes the 7 sent by the step
    // at(1).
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
    // The box spans 300 to 538 across, so its last 70 points start at 468 and have their middle at
    // 503; half of its height of 60 puts the tap at 330. The diamond box starts at 380, below the
    // tap. The run goes on to frame 300, long after the fixture's own 10 frames, so that the tap
    // at 260 and the dump at 298 still happen.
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
                      {"--frames", "300", "--seed", "3", "--input", script, "--screenshot", dir.file("hub.png"),
                       "--dump-ui-at", "298:" + dir.file("ui.json")});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    EXPECT_TRUE(has(run.result, "LevelSelect onCreate.")) << run.result.output;
    EXPECT_TRUE(has(run.result, "--ui: the fixture is built on SceneLevelSelect")) << run.result.output;
    ASSERT_TRUE(run.report) << run.result.output;
    const auto results = entries(run.report, "results");
    // Results stand in the order of the steps, gold first and diamond second, and both are indexed
    // below.
    ASSERT_EQ(results.size(), 2u);
    // A new player's purse, as the local server gives it.
    EXPECT_EQ(results[0]->get("value"), Value(2000));
    EXPECT_EQ(results[1]->get("value"), Value(50));

    std::vector<std::string> cmds;
    for (const auto& r : entries(run.report, "requests"))
        cmds.push_back(r->string("cmd"));
    // Only the first three requests are compared, since the hub may send more after them. The min
    // keeps a shorter list from being read past its end; it then simply fails the comparison.
    EXPECT_EQ(std::vector<std::string>(cmds.begin(), cmds.begin() + std::min<std::size_t>(3, cmds.size())),
              (std::vector<std::string>{"0x1020", "0x1030", "0x1054"}))
        << "the title's local Start: base info, hero list, mission list";
    // The tap posts "gold" to the hub, whose handler opens the mall on its third page.
    const auto tree = plat::fs::readFile(dir.file("ui.json"));
    ASSERT_TRUE(tree);
    EXPECT_NE(tree->find(R"("class": "wMall")"), std::string::npos) << *tree;
    EXPECT_NE(tree->find(R"("class": "pMallPack")"), std::string::npos) << "the third page: " << *tree;
    EXPECT_FALSE(anyHolds(texts(run.report, "mgrUI"), "mgrUI: showMall")) << "the mall is a window now";
    // Only messages from frame 260 on count, the frame on which the tap goes down, so a "gold"
    // message sent while the box was being built cannot satisfy the check.
    bool goldPosted = false;
    for (const auto& m : entries(run.report, "bus"))
        goldPosted = goldPosted || (m->get("msg") == Value("gold") && m->number("frame") >= 260);
    EXPECT_TRUE(goldPosted) << "the buy button's bus message after the tap";
    bool click = false;
    // Takes a sound from the tap's frame onwards, whatever its name, so sounds of the title and of
    // loading are left out.
    for (const auto& s : entries(run.report, "sounds"))
        click = click || s->number("frame") >= 260;
    EXPECT_TRUE(click) << "the buy button's click sound";
}

TEST(UiLaunch, AFixtureNamingWhatDoesNotExistEndsTheRunWithCode2NamingIt)
{
    // One faulty fixture: a label for the failure trace, the JSON itself and the part of the
    // message that must name the fault.
    struct Case {
        const char* what;
        const char* fixture;
        const char* message;
    };
    // These fixtures put a single component at the top level in place of an items list. The last
    // one breaks off after the colon, so it fails at parsing, before any name in it can be looked
    // up.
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
        // Each case gets its own folder, so neither a report nor saved documents of the case
        // before can affect it.
        TempDir dir;
        // The frame count is only an upper limit. Runs that reach their last frame end with 0 in
        // the other tests, so a code of 2 shows that the fixture stopped this one.
        UiRun run = runUi(dir, c.fixture, {"--frames", "400"});
        EXPECT_EQ(run.result.exitCode, 2) << run.result.output;
        // The message has to carry the full path of the fixture as well as the fault.
        EXPECT_TRUE(has(run.result, std::string("velkin: --ui ") + dir.file("fixture.json") + ": ")) << run.result.output;
        EXPECT_TRUE(has(run.result, c.message)) << run.result.output;
    }
    TempDir dir;
    // Without --ui there is nothing to report on, so this counts as a wrong option and prints the
    // usage text, unlike the faulty fixtures above.
    RunResult r = runVelkin({"--ui-report", dir.file("r.json"), "--frames", "5"});
    EXPECT_EQ(r.exitCode, 2) << "a report without a fixture";
    EXPECT_TRUE(has(r, "usage: velkin")) << r.output;
}

TEST(UiLaunch, SkillTapsLevelCellsTheFilterTheMenuButtonsAndTheLoginFieldAsAPlayerUsesThem)
{
    TempDir dir;
    const std::string script = dir.write("player.txt", PLAYER_SCRIPT);
    const std::string early = dir.file("menu-300.png"), later = dir.file("menu-312.png");
    // Both pictures are taken after the script's last input at frame 272, so what differs between
    // them comes from running animations and not from a tap.
    UiRun run = runUi(dir, PLAYER_FIXTURE,
                      {"--frames", "330", "--seed", "5", "--input", script, "--screenshot-at", "300:" + early,
                       "--screenshot-at", "312:" + later});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    ASSERT_TRUE(run.report) << run.result.output;

    // Each skill tap sends its click at once, with the button's count as it stands: none before
    // the first count, 0 for the one the fixture emptied, the count given otherwise.
    std::vector<std::string> clicks;
    std::vector<std::string> sorts;
    for (const auto& m : entries(run.report, "bus")) {
        const TablePtr args = m->table("args");
        // Other messages may carry no arguments or a first argument that is no table; the null
        // record then keeps them out of the skill clicks.
        const TablePtr record = args ? args->at(1).asTable() : nullptr;
        if (m->get("msg") == Value("skill_click") && record) {
            EXPECT_EQ(m->get("posted"), Value(false)) << "sent, not posted";
            // Builds name and count as one text, such as "skill2:0". A missing count is written as
            // "absent", so that it cannot be mistaken for a count of 0.
            clicks.push_back(record->string("name") + ":" +
                             (record->has("count") ? norva::toText(record->get("count")) : std::string("absent")));
        }
        if (m->get("msg") == Value("sortList") && args)
            sorts.push_back(norva::toText(Value(args->at(1))));
    }
    EXPECT_EQ(clicks, (std::vector<std::string>{"skill1:absent", "skill2:0", "skill1:5"}));
    // Only the number of sort messages is checked; their text serves the failure output.
    ASSERT_EQ(sorts.size(), 1u) << "the fourth item's sort, once";

    // Keyed by item and operation, as in "lv1.isActived"; a second answer to the same pair would
    // replace the first. An answer that is missing reads as a default value and fails its
    // comparison instead of stopping the test.
    std::map<std::string, Value> answers;
    for (const auto& r : entries(run.report, "results"))
        answers[r->string("item") + "." + r->string("op")] = r->get("value");
    EXPECT_EQ(answers["lv1.isActived"], Value(true)) << "a tap makes the first cell active";
    EXPECT_EQ(answers["lv3.isUnlock"], Value(false)) << "a locked cell stays locked";
    EXPECT_EQ(answers["login.getText"], Value("hunter22")) << "typed through the text line, committed by Return";
    // Searches everything the run printed, so a log line that echoes the typed text would fail
    // here.
    EXPECT_EQ(run.result.output.find("hunter22"), std::string::npos) << "the log never holds the password";
    EXPECT_TRUE(entries(run.report, "glyphMisses").empty());

    // Both pictures must have decoded before they are dereferenced below.
    const auto a = picture(early), b = picture(later);
    ASSERT_TRUE(a && b);
    // The field shows the mask: a row of dark stars across its pink box.
    int dark = 0;
    // Walks 200 columns along row 120, through the middle of the field. A pixel is dark when its
    // three channels add up to less than 200: 60, 60, 60 gives 180 and counts, 70, 70, 70 gives
    // 210 and does not.
    for (int x = 610; x < 810; ++x) {
        const Rgb p = pixelAt(*a, x, 120);
        dark += p[0] + p[1] + p[2] < 200;
    }
    EXPECT_GT(dark, 40) << "eight stars";
    // The plain button's tip bounces and the lottery button's animation plays between the two
    // frames; the level cells stay as they are.
    EXPECT_GT(differing(*a, *b, 40, 470, 140, 530), 50) << "the bouncing tip";
    // The rectangle reaches 40 pixels past the button on the left and right and 30 above and
    // below, so movement outside its 100 x 100 area counts too.
    EXPECT_GT(differing(*a, *b, 560, 440, 740, 600), 50) << "the lottery button's animation";
    // Covers the row of level cells with no tolerance: one changed pixel fails. It also shows that
    // the differences above are not a change of the whole picture.
    EXPECT_EQ(differing(*a, *b, 100, 100, 440, 200), 0);
}
