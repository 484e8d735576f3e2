/*
 * Runs tutorial scripts from their table rows to their effects. Rows of text are parsed into
 * GuideScriptData, a GuideManager is built over the script and trigger tables, and a
 * GuideScriptMachine carries out the commands until the script ends or an overlay pauses it. The
 * fixture holds both tables, the opened windows, the log lines and the recorded bus messages; the
 * tests read their results there, in the guide log and in the saved user data. Scripts and
 * triggers have to be in the tables before manager() loads them. The manager, the UI and the
 * running machine are globals, so teardown releases them and renews the services they worked with.
 */
#include "games/SceneInit.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrUI.h"
#include "games/system/guide/WorldPausing.h"
#include "games/system/guide/GuideLog.h"
#include "games/system/guide/GuideManager.h"
#include "games/system/guide/GuideScriptData.h"
#include "games/system/guide/GuideScriptMachine.h"
#include "games/system/guide/GuideWiring.h"
#include "games/system/guide/TouchEmulator.h"
#include "norva/display/Scene.h"
#include "norva/globals/NamedValues.h"
#include "norva/manager/InputManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgHandler.h"
#include "norva/util/MsgManager.h"
#include "support/ActionRootScope.h"
#include "support/LogCapture.h"
#include "support/StandInWindows.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::TablePtr;
using norva::Value;
using testing_support::ActionRootScope;
using testing_support::LogCapture;
using testing_support::StandInWindows;

namespace {

using Row = std::vector<std::string>;

// A script row: the command, then para1 ... para8.
TablePtr row(const Row& cells)
{
    // An empty row still gets a cmd, the empty text, so the parser meets a record of the usual
    // shape.
    auto r = Table::record({{"cmd", Value(cells.empty() ? "" : cells[0])}});
    // Short rows are padded with empty texts up to para8, and cells past the eighth parameter are
    // dropped. {"click", "{100}"} gives para1 = "{100}" and para2 to para8 = "".
    for (int i = 1; i <= 8; ++i)
        r->set("para" + std::to_string(i), Value(i < static_cast<int>(cells.size()) ? cells[i] : ""));
    return r;
}

// Rows keyed by step 1, 2, 3 ...
Value rows(const std::vector<Row>& script)
{
    // Keys are doubles counted from 1, so script[0] becomes step 1, the numbering that the jump
    // tests rely on.
    auto t = Table::make();
    for (std::size_t i = 0; i < script.size(); ++i)
        t->set(Value(static_cast<double>(i + 1)), Value(row(script[i])));
    return Value(t);
}

// A scene that records the tutorial's pause and resume.
class RecordingWorldScene : public norva::Scene, public WorldPausing {
public:
    void pauseWorld() override { calls.push_back("pause"); }
    void resumeWorld() override { calls.push_back("resume"); }
    std::vector<std::string> calls;
};

// Fixture for the guide tests. A test fills the tables with script() and trigger(), calls
// manager(), starts a script by id or by trigger key, and moves past an overlay with
// resumeCurrent().
class GuideTest : public ::testing::Test {
protected:
    // The tables are made anew here, so ids and trigger keys of one test can be used again in the
    // next.
    void SetUp() override
    {
        norva::MsgManager::get().initialize();
        do_not_show_guide_ = false;
        gMgrUI() = mgrUI::create();
        scripts = Table::make();
        triggers = Table::make();
    }
    void TearDown() override
    {
        // The global objects are released first, then the services are renewed by name. Without
        // this a saved guide log, a touch filter or a loaded table would carry over into the next
        // test.
        gGuideMgr().reset();
        gMgrUI().reset();
        gCurGameData().curGuideScriptMachine.reset();
        testing_support::renewService("InputManager");
        testing_support::renewService("touch emulator");
        testing_support::renewService("MsgManager");
        testing_support::renewService("data tables");
        testing_support::renewService("user data");
        testing_support::renewService("global tick");
        do_not_show_guide_ = false;
    }

    // Parsing happens in this call, so complaints about bad rows are in the log before manager()
    // runs. The result is stored as a plat::Object and is read back with
    // asObjectOf<GuideScriptData>().
    void script(double id, const std::vector<Row>& steps)
    {
        scripts->set(Value(id), Value(std::static_pointer_cast<plat::Object>(GuideScriptData::create(Value(id), rows(steps)))));
    }
    // Adds one row that starts a script when its key is raised. The key joins the three texts with
    // underscores: "UI", "SKILL1", "click" answers to runGuide("UI_SKILL1_click"). Several rows
    // may share a key.
    void trigger(const std::string& type, const std::string& name, const std::string& point, double scriptId)
    {
        // The next free number is the total of both parts of the table plus one, so it does not
        // matter whether the table counts earlier rows as list or as keyed entries: after two rows
        // the third gets 3.
        triggers->set(Value(static_cast<double>(triggers->keyedSize() + triggers->length() + 1)),
                      Value(Table::record({{"doType", Value(type)},
                                           {"doName", Value(name)},
                                           {"doPoint", Value(point)},
                                           {"script", Value(scriptId)}})));
    }
    // Loads the tables and makes the manager.
    std::shared_ptr<GuideManager> manager()
    {
        // Both tables are loaded before the manager is created. A test that adds a script later
        // calls manager() again, which replaces the global manager.
        gfInitOneDataTable(DATA_KEY_GUIDE_SCRIPT, Value(scripts));
        gfInitOneDataTable(DATA_KEY_GUIDE, Value(triggers));
        gGuideMgr() = GuideManager::create();
        return gGuideMgr();
    }
    // Null once a script has ended, so a non-null result after startMachine() means that the
    // script is paused.
    std::shared_ptr<GuideScriptMachine> current() const { return gCurGameData().curGuideScriptMachine; }
    void resumeCurrent()
    {
        // The local copy keeps the machine alive during resume(), since the global pointer is
        // cleared when the script runs to its end. A failed assertion here leaves this helper, not
        // the calling test.
        auto m = current();
        ASSERT_TRUE(m);
        m->resume();
    }
    // Records bus messages of the given ids as "<id>:<args>".
    void listen(std::initializer_list<const char*> ids)
    {
        // The handler is kept in the fixture, and a second listen() replaces the first. Arguments
        // are joined with colons, so a post with 10001 and 3 is recorded as
        // "autoBuildTower:10001:3".
        bus = norva::MsgHandler::newAssembledHandler();
        std::vector<norva::MsgHandler::Pair> pairs;
        // Each listener captures its own copy of the id, because the callback gets the arguments
        // without the name of the message.
        for (const char* id : ids)
            pairs.push_back({id, norva::Function([this, name = std::string(id)](norva::Args args) {
                                 std::string s = name;
                                 for (const Value& a : args)
                                     s += ":" + norva::toText(a);
                                 posted.push_back(s);
                                 return Value();
                             })});
        bus->setListeners(pairs);
        bus->startProcMsg();
    }

    // Drives the frames that bus batches and emulated touches wait for; nothing moves on until a
    // test calls frames().
    ActionRootScope root;
    LogCapture log;
    StandInWindows windows{{"wGuide"}};
    TablePtr scripts, triggers;
    std::shared_ptr<norva::MsgHandler> bus;
    // Messages in order of delivery, which is later than the command that posted them.
    std::vector<std::string> posted;
};

// An accepted overlay row that many tests reuse. The cells after the command are direction,
// position, head icon, text, extra positions, panel position, arrow position and name; tests
// overwrite cells by index (2 for the position, 5 for the extra positions), so the order matters.
const Row ARROW = {"showArrow", "UP", "{10, 20, 30, 40}", "head.png", "hi", "", "{0, 0}", "{0, 0}", "guide"};

} // namespace

// Every command's accepted and refused rows, with the refusal texts as logged.
TEST_F(GuideTest, EveryCommandsAcceptedAndRefusedRows)
{
    struct Case {
        Row cells;
        // Part of the expected log text; the line has to contain it, not equal it.
        std::string refusal; // empty: accepted
    };
    // Jumps must be whole numbers, so "1.5" is refused, while a value may be written in hex, as
    // "0x10" shows. A position may hold names in place of numbers, but it needs four entries. The
    // "[2]" in the exPos refusal is the place, counted from 1, of the bad entry {5}.
    const std::vector<Case> cases = {
        {{"checkFlag", "a", "2", "1"}, ""},
        {{"checkFlag", "a", "x", "1"}, "true jump is invalid(x)"},
        {{"checkFlag", "a", "1", "1.5"}, "false jump is invalid(1.5)"},
        {{"setFlag", "a", "true"}, ""},
        {{"setFlag", "a", "false"}, ""},
        {{"setFlag", "a", "yes"}, "value is invalid (yes)"},
        {{"checkValue", "a", "3", "1", "2", "3"}, ""},
        {{"checkValue", "a", "", "1", "2", "3"}, "refValue is invalid"},
        {{"checkValue", "a", "3", "?", "2", "3"}, "lt jump is invalid(?)"},
        {{"checkValue", "a", "3", "1", "", "3"}, "eq jump is invalid()"},
        {{"checkValue", "a", "3", "1", "2", "z"}, "gt jump is invalid(z)"},
        {{"setValue", "a", "0x10"}, ""},
        {{"setValue", "a", "ten"}, "value is invalid (ten)"},
        {ARROW, ""},
        {{"showArrow", "LEFT", "{\"x\", \"y\", 30, 40}", "", "", "{{1, 2, 3, 4}}", "{0, 0}", "{0, 0}"}, ""},
        {{"showArrow", "NORTH", "{1, 2, 3, 4}", "", "", "", "{0, 0}", "{0, 0}"}, "arrowDir is invalid(NORTH)"},
        {{"showArrow", "UP", "{1, 2, 3}", "", "", "", "{0, 0}", "{0, 0}"}, "pos is invalid({1, 2, 3})"},
        {{"showArrow", "UP", "{1, 2, 3, 4}", "", "", "{{1, 2, 3, 4}, {5}}", "{0, 0}", "{0, 0}"},
         "exPos is invalid [2]({{1, 2, 3, 4}, {5}})"},
        {{"showArrow", "UP", "{1, 2, 3, 4}", "", "", "", "{0}", "{0, 0}"}, "panelPos is invalid({0})"},
        {{"showArrow", "UP", "{1, 2, 3, 4}", "", "", "", "{0, 0}", ""}, "arrowPos is invalid()"},
        {{"pauseGame"}, ""},
        {{"resumeGame"}, ""},
        {{"runScript", "12"}, ""},
        {{"runScript", "twelve"}, "scriptId is invalid"},
        {{"moveTower", "10001", "3"}, ""},
        {{"moveTower", "", "3"}, "towerID is invalid"},
        {{"moveTower", "10001", "b"}, "loc is invalid"},
        {{"setTouchFilter", "{\"touchDown\"}"}, ""},
        {{"setTouchFilter", ""}, ""},
        {{"click", "{100, 200}"}, ""},
        {{"click", "{100}"}, "pos is invalid({100})"},
        {{"addAward", "skill", "600001"}, ""},
        {{"addAward", "", "600001"}, "award type is invalid!"},
        {{"addAward", "skill", "many"}, "itemID is invalid(many)"},
        {{"cleanScript"}, ""},
        {{"changeTowerBase", "1", "2"}, ""},
        {{"changeTowerBase", "one", "2"}, "base1 is invalid(one)"},
        {{"changeTowerBase", "1", "two"}, "base2 is invalid(two)"},
    };
    // The rows above use fourteen different commands. A new command makes this fail, a reminder to
    // add its accepted and refused rows.
    EXPECT_EQ(guideCommands().size(), 14u);
    for (const Case& c : cases) {
        // Cleared for each row, or a refusal logged for an earlier row could satisfy the search
        // below.
        log.clear();
        // The script has a single row, so maxStep tells the outcome: 1 when the row was taken, 0
        // when it was refused.
        auto s = GuideScriptData::create(Value(7), rows({c.cells}));
        std::string shown;
        for (const auto& cell : c.cells)
            shown += cell + " ";
        if (c.refusal.empty()) {
            EXPECT_EQ(s->maxStep, 1) << shown;
            EXPECT_FALSE(log.contains("parse cmd err")) << shown;
        } else {
            EXPECT_EQ(s->maxStep, 0) << shown;
            bool found = false;
            // Prefix and refusal must stand in the same line; two separate contains() calls could
            // be met by two unrelated lines.
            for (const auto& l : log.lines())
                if (l.text.find("GuideScriptData:init parse cmd err") != std::string::npos &&
                    l.text.find(c.refusal) != std::string::npos)
                    found = true;
            EXPECT_TRUE(found) << shown << "-> " << c.refusal;
        }
    }
}

TEST_F(GuideTest, ShowArrowBuildsTheWayPointsAndCheckPoints)
{
    auto alone = GuideScriptData::create(Value(1), rows({ARROW}));
    ASSERT_EQ(alone->maxStep, 1);
    const TablePtr& rec = alone->cmds[0].record;
    EXPECT_EQ(rec->number("arrowDir"), ARROW_UP);
    EXPECT_EQ(rec->string("headIcon"), "head.png");
    EXPECT_EQ(rec->string("text"), "hi");
    EXPECT_EQ(rec->string("name"), "guide");
    // Joins the event names of the check points, each followed by a blank, so that kind and order
    // are compared in one text.
    auto kinds = [](const TablePtr& points) {
        std::string out;
        for (const Value& p : points->listPart())
            out += p.asTable()->string("e") + " ";
        return out;
    };
    // With no extra positions there is one way point, and the finger goes down and up on it: two
    // check points for one place.
    EXPECT_EQ(kinds(rec->table("checkPoints")), "touch release ");
    EXPECT_EQ(rec->table("wayPoints")->length(), 1u);

    Row path = ARROW;
    // Two extra positions follow the main one, giving three way points. The first is touched, the
    // middle one dragged over and the last released on, so the third check point starts with 200,
    // the x of the last position.
    path[5] = "{{100, 100, 50, 50}, {200, 100, 50, 50}}";
    auto three = GuideScriptData::create(Value(1), rows({path}));
    const TablePtr& r3 = three->cmds[0].record;
    EXPECT_EQ(kinds(r3->table("checkPoints")), "touch drag release ");
    EXPECT_EQ(r3->table("wayPoints")->length(), 3u);
    EXPECT_EQ(r3->table("checkPoints")->at(3).asTable()->table("p")->at(1), Value(200));
}

TEST_F(GuideTest, BadRowsAreLoggedAndSkippedAndJumpsCountAcceptedCommandsOnly)
{
    // Rows out of order in the table are taken by ascending step; an unknown command and a refused
    // row take no step, so the jump 2 of step 1 skips exactly the one accepted command after it.
    auto t = Table::make();
    t->set(Value(4), Value(row({"setFlag", "b", "true"})));
    t->set(Value(1), Value(row({" check Flag ", "a", "1", "2"})));
    t->set(Value(2), Value(row({"dance", "a"})));
    t->set(Value(3), Value(row({"setFlag", "a", "maybe"})));
    t->set(Value(5), Value(row({"setFlag", "c", "true"})));
    scripts->set(Value(3), Value(std::static_pointer_cast<plat::Object>(GuideScriptData::create(Value(3), Value(t)))));
    EXPECT_TRUE(log.contains("GuideScriptData:init parse func is nil, cmd  3 dance"));
    EXPECT_TRUE(log.contains("GuideScriptData:init parse cmd err 3 setFlag value is invalid (maybe)"));
    auto s = scripts->get(Value(3)).asObjectOf<GuideScriptData>();
    ASSERT_EQ(s->maxStep, 3);
    EXPECT_EQ(s->cmds[0]._cmdName, "checkFlag") << "blanks leave the name";
    // Line numbers count accepted commands: the row with key 5 is the third one taken, after the
    // rows with keys 1 and 4, and gets 3.
    EXPECT_EQ(s->cmds[2]._lineNum, 3);
    // Flag "a" is unset, so the false jump applies: 1 + 2 = 3, the command that sets "c". Counting
    // table rows instead would have led to the refused row 3.
    manager()->startMachine(Value(3));
    EXPECT_EQ(gGuideMgr()->guideLog->checkFlag(Value("b")), Value(false)) << "skipped";
    EXPECT_EQ(gGuideMgr()->guideLog->checkFlag(Value("c")), Value(true));
    EXPECT_FALSE(current());
}

// Parameter texts that are not data are read by the data reader, logged and refused.
TEST_F(GuideTest, ParameterTablesThatAreNotDataAreRefused)
{
    // The braces balance, so the reader turns this text down for its depth of 300 and not for a
    // missing brace.
    const std::string deep = std::string(300, '{') + std::string(300, '}');
    for (const std::string& text : {std::string("os.exit(1)"), std::string("{1, 2, 3, 4"),
                                    std::string("(function() return {1,2,3,4} end)()"), deep}) {
        log.clear();
        Row r = ARROW;
        r[2] = text;
        auto s = GuideScriptData::create(Value(1), rows({r}));
        EXPECT_EQ(s->maxStep, 0) << text;
        // Two lines are expected for one bad cell: the reader's own error, then the command's
        // refusal of the position it did not get.
        EXPECT_TRUE(log.contains("gfParseStringToTable err")) << text;
        EXPECT_TRUE(log.contains("pos is invalid(")) << text;
    }
}

TEST_F(GuideTest, AFlaggedOverlayShowsOnceAndTheLogIsSavedOnceAtTheEnd)
{
    // On the first run "seen" is unset, so 1 + 1 = 2 opens the overlay, and step 3 sets the flag
    // after the resume. On the second run the true jump gives 1 + 2 = 3 and passes the overlay.
    script(1, {{"checkFlag", "seen", "2", "1"}, ARROW, {"setFlag", "seen", "true"}});
    // Reads the flag without changing the log, for the check at the end that such a run saves
    // nothing.
    script(2, {{"checkFlag", "seen", "1", "1"}});
    trigger("UI", "SKILL1", "click", 1);
    auto mgr = manager();
    mgr->runGuide("UI_SKILL1_click");
    ASSERT_EQ(windows.opened().size(), 1u);
    EXPECT_EQ(windows.opened()[0]->priority, mgrUI::GUIDE_PRIORITY);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->runState, GuideScriptMachine::STATE_PAUSED);
    EXPECT_EQ(current()->step, 2) << "the overlay's step";
    // Tables are compared by identity here: a save puts a new table into the user data, so a
    // different pointer means that a save took place.
    const TablePtr before = gfGetDataGuideLogs();
    resumeCurrent();
    EXPECT_FALSE(current());
    const TablePtr saved = gfGetDataGuideLogs();
    EXPECT_NE(saved, before) << "saved when the machine stopped";
    EXPECT_EQ(saved->table("flags")->get(Value("seen")), Value(true));
    EXPECT_TRUE(saved->table("values")->empty());

    mgr->runGuide("UI_SKILL1_click");
    EXPECT_EQ(windows.opened().size(), 1u) << "the set flag skips the overlay";
    EXPECT_FALSE(current());
    // Taken after the second run, so that the comparison below covers script 2 alone.
    const TablePtr again = gfGetDataGuideLogs();
    mgr->startMachine(Value(2));
    EXPECT_EQ(gfGetDataGuideLogs(), again) << "an unchanged log is not saved again";
}

TEST_F(GuideTest, JumpsThatLeaveTheScriptEndIt)
{
    struct Case {
        std::vector<Row> steps;
        bool reachedB;
    };
    // Flag "a" is unset in each case, so the second number is the jump taken from step 1 of two.
    // -5 leads to -4 and 9 leads to 10, both outside the script; 1 leads to step 2, which sets
    // "b". A jump of 0 ends the script instead of repeating the step.
    const std::vector<Case> cases = {
        {{{"checkFlag", "a", "1", "0"}, {"setFlag", "b", "true"}}, false},   // 0 ends it
        {{{"checkFlag", "a", "1", "-5"}, {"setFlag", "b", "true"}}, false},  // before the first
        {{{"checkFlag", "a", "1", "9"}, {"setFlag", "b", "true"}}, false},   // past the last
        {{{"checkFlag", "a", "1", "1"}, {"setFlag", "b", "true"}}, true},
    };
    for (const Case& c : cases) {
        // Drops the saved guide log, so a "b" set by one case cannot be read by another, whatever
        // their order.
        testing_support::renewService("user data");
        scripts = Table::make();
        script(1, c.steps);
        manager()->startMachine(Value(1));
        EXPECT_FALSE(current());
        EXPECT_EQ(gGuideMgr()->guideLog->checkFlag(Value("b")).truthy(), c.reachedB);
    }
}

TEST_F(GuideTest, FiftyCommandsPerRunCountedFromTheStartOrTheLastResume)
{
    // A backward loop is cut at 50 commands.
    script(1, {{"setValue", "n", "1"}, {"checkFlag", "never", "1", "-1"}});
    // "never" is unset, so step 2 jumps by -1 back to step 1. Each round is two commands, and the
    // limit of 50 falls after 25 rounds.
    manager()->startMachine(Value(1));
    EXPECT_TRUE(log.contains("GuideScriptMachine:run too much loop count 1"));
    EXPECT_FALSE(current());

    // 45 commands, the overlay, 45 more: neither run reaches 50.
    std::vector<Row> steps(45, Row{"setValue", "n", "1"});
    // The overlay is the 46th command of the first run. After the resume the count starts again
    // and reaches 45, although the script has 91 commands in total.
    steps.push_back(ARROW);
    steps.insert(steps.end(), 45, Row{"setValue", "m", "2"});
    log.clear();
    script(2, steps);
    manager()->startMachine(Value(2));
    ASSERT_TRUE(current());
    resumeCurrent();
    EXPECT_FALSE(current());
    EXPECT_FALSE(log.contains("too much loop count"));
    EXPECT_EQ(gGuideMgr()->guideLog->getValue(Value("m")), Value(2));

    // 60 commands without a pause stop after the 50th.
    std::vector<Row> sixty;
    // Each command sets a value of its own, so the log shows exactly where the run was cut: v50
    // was written, and v51 reads as 0, the answer for a value that was never set.
    for (int i = 1; i <= 60; ++i)
        sixty.push_back({"setValue", "v" + std::to_string(i), "1"});
    log.clear();
    script(3, sixty);
    manager()->startMachine(Value(3));
    EXPECT_TRUE(log.contains("too much loop count 3"));
    EXPECT_EQ(gGuideMgr()->guideLog->getValue(Value("v50")), Value(1));
    EXPECT_EQ(gGuideMgr()->guideLog->getValue(Value("v51")), Value(0));
}

TEST_F(GuideTest, KeysRaisedWhileAScriptIsPausedStartOneAfterTheOther)
{
    script(1, {ARROW});
    script(2, {ARROW});
    script(3, {{"setFlag", "three", "true"}});
    trigger("UI", "A", "open", 1);
    trigger("UI", "B", "open", 2);
    trigger("UI", "C", "open", 3);
    auto mgr = manager();
    wireGuide();
    mgr->runGuide("UI_A_open");
    mgr->runGuide("UI_B_open", Value(Table::record({{"x", Value(5)}})));
    mgr->runGuide("UI_C_open");
    ASSERT_EQ(windows.opened().size(), 1u);
    // Script 1 has been started and is paused, so just 2 and 3 wait.
    EXPECT_EQ(mgr->guideScriptList->size(), 2u);
    EXPECT_EQ(mgr->curGuideScriptData, Value()) << "the last trigger's data, also none";

    resumeCurrent();
    EXPECT_FALSE(current());
    EXPECT_EQ(windows.opened().size(), 1u) << "the next script waits for the global tick";
    // A full period of ticks is sure to include the one on which the queue is looked at, wherever
    // the counter stands at the start.
    for (int i = 0; i < globalTickPeriod(); ++i)
        onGlobalTick();
    ASSERT_EQ(windows.opened().size(), 2u);
    resumeCurrent();
    // Script 3 has no overlay, so this one round both starts it and runs it to its end.
    for (int i = 0; i < globalTickPeriod(); ++i)
        onGlobalTick();
    EXPECT_TRUE(mgr->guideLog->checkFlag(Value("three")).truthy());
    EXPECT_FALSE(mgr->guideScriptList) << "an empty queue is dropped";
}

TEST_F(GuideTest, TheSwitchAndUnknownKeysAndIds)
{
    // One trigger key gets two rows here, the second with an id that has no script, to show that a
    // bad row does not stop the good one.
    script(1, {{"setFlag", "a", "true"}});
    trigger("UI", "A", "open", 1);
    trigger("UI", "A", "open", 99);
    auto mgr = manager();
    // A marker value: if it is still there after runGuide(), the switch was tested before the
    // trigger's data was stored.
    mgr->curGuideScriptData = Value("old");
    do_not_show_guide_ = true;
    mgr->runGuide("UI_A_open", Value("new"));
    EXPECT_EQ(mgr->curGuideScriptData, Value("old"));
    EXPECT_FALSE(mgr->guideLog->checkFlag(Value("a")).truthy());
    do_not_show_guide_ = false;

    mgr->runGuide("NO_SUCH_key", Value("new"));
    EXPECT_EQ(mgr->curGuideScriptData, Value("new")) << "a key without rows only replaces the data";
    EXPECT_FALSE(mgr->guideScriptList);

    // Script 1 runs to its end at once; id 99 is then logged and leaves nothing in the queue.
    mgr->runGuide("UI_A_open");
    EXPECT_TRUE(mgr->guideLog->checkFlag(Value("a")).truthy());
    EXPECT_TRUE(log.contains("no parsed script for the id 99")) << "passed over";
    EXPECT_FALSE(mgr->guideScriptList);
}

TEST_F(GuideTest, FlagsAndValuesShareOneTableKeyedByTheirText)
{
    // The jumps of checkValue are for less, equal and greater, in that order. "3" holds 7 and
    // equals 7, then reads 0 after the flag is set to false; "n" reads 0 and is less than 1. A
    // wrong branch jumps by 100, out of the script, so "done" is set only if the three compares
    // went right.
    script(1, {{"setValue", "3", "7"},
               {"checkValue", "3", "7", "100", "1", "100"},
               {"setFlag", "3", "false"},
               {"checkValue", "3", "0", "100", "1", "100"},
               {"setValue", "n", "5"},
               {"setValue", "n", "0"},
               {"checkValue", "n", "1", "1", "100", "100"},
               {"setFlag", "done", "true"}});
    auto mgr = manager();
    mgr->startMachine(Value(1));
    EXPECT_TRUE(mgr->guideLog->checkFlag(Value("done")).truthy()) << "each compare took its branch";
    const TablePtr flags = gfGetDataGuideLogs()->table("flags");
    // The entry that remains is "done".
    EXPECT_EQ(flags->keyedSize(), 1u) << "false and 0 remove their entries";
    EXPECT_TRUE(flags->get(Value(3)).isNil());

    GuideLog logOnly;
    // Used directly, the log keeps the type of its key, so the text "3" and the number 3 are two
    // entries and the second reads as 0. Script cells arrive as text and do not meet this
    // difference.
    logOnly.setValue(Value("3"), Value(4));
    EXPECT_EQ(logOnly.getValue(Value(3)), Value(0)) << "\"3\" and 3 never meet";
    // An empty name is answered with false and a log line, not with a failure.
    EXPECT_EQ(logOnly.checkFlag(Value("")), Value(false));
    EXPECT_TRUE(log.contains("GuideLog:checkFlag err: index is nil"));
}

TEST_F(GuideTest, AGuideRecordThatIsNotFlagsAndValuesGivesAnEmptyLogAndIsKeptUntilTheLogChanges)
{
    // "flags" is a text where a table is expected. The record has to be saved before manager() is
    // called, because the guide log is read when the manager is made.
    auto bad = Table::record({{"flags", Value("oops")}, {"values", Value(Table::make())}});
    gfSaveDataGuideLogs(Value(bad));
    script(1, {{"checkFlag", "a", "1", "1"}});
    script(2, {{"setFlag", "a", "true"}});
    auto mgr = manager();
    EXPECT_TRUE(log.contains("the guide record is not {flags, values}"));
    mgr->startMachine(Value(1));
    EXPECT_EQ(gfGetDataGuideLogs(), bad) << "an unchanged log leaves the record alone";
    mgr->startMachine(Value(2));
    EXPECT_EQ(gfGetDataGuideLogs()->table("flags")->get(Value("a")), Value(true));

    // The values of a good record are carried back unchanged.
    auto values = Table::record({{"k", Value(Table::list({Value(1), Value(2)}))}});
    GuideLog kept(Value(Table::record({{"flags", Value(Table::make())}, {"values", Value(values)}})));
    // The flag is set first so that the log has a change to save; the list under "k" must then
    // come through the save untouched.
    kept.setFlag(Value("x"), Value(true));
    kept.save();
    EXPECT_EQ(gfGetDataGuideLogs()->table("values")->table("k")->at(2), Value(2));
}

TEST_F(GuideTest, BattleCommandsReachTheSceneAndTheBus)
{
    auto scene = norva::Scene::make<RecordingWorldScene>(nullptr);
    // The scene must be open before the script runs, since pauseGame and resumeGame act on it
    // directly.
    norva::SceneManager::get().openScene("battle", scene);
    listen({MSG_AUTO_BUILD_TOWER, MSG_CHANGE_TOWER_BASE, "reward_skill", MSG_CLEAN_SCRIPT});
    // cleanScript comes before runScript, but its message is still waiting on the bus while the
    // script runs on. It takes effect when the frames below deliver it.
    script(1, {{"pauseGame"},
               {"moveTower", "10001", "3"},
               {"addAward", "skill", "600001"},
               {"changeTowerBase", "1", "2"},
               {"cleanScript"},
               {"runScript", "5"},
               {"resumeGame"}});
    trigger("GAME", "WAIT", "time", 1);
    trigger("GAME", "WAIT", "time", 1);
    auto mgr = manager();
    // An empty queue is made by hand, so that its disappearance after the delivery can be seen.
    mgr->guideScriptList.emplace();
    mgr->startMachine(Value(1));
    // The scene is called during startMachine() itself, while the bus messages need a frame, so
    // the two are checked at different moments.
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_TRUE(posted.empty()) << "posts go with the bus's next batch";
    root.frames(7);
    EXPECT_EQ(posted, (std::vector<std::string>{"autoBuildTower:10001:3", "reward_skill:600001",
                                                "changeTowerBase:1:2", "clean_script"}));
    EXPECT_FALSE(mgr->guideScriptList) << "clean_script empties the queue";
    // Teardown does not touch the scene manager, so the scene is closed here. The tap test below
    // expects to find no scene.
    norva::SceneManager::get().closeScene(scene);
}

TEST_F(GuideTest, AnEmulatedTapGoesUpSixFramesLaterAndPassesTheTouchFilter)
{
    std::vector<std::string> touches;
    int frame = 0;
    auto input = norva::InputManager::get().sharedAs<norva::EventDispatcher>();
    ASSERT_TRUE(input);
    // The callbacks hold references to the local list and frame counter, so they must not be
    // called once the test body has returned; teardown renews the input manager.
    for (const char* type : {norva::Event::TOUCH_DOWN, norva::Event::TOUCH_UP})
        input->addEventListener(type, norva::EventCallback([&, t = std::string(type)](norva::Event& e) {
                                    touches.push_back(t + "@" + std::to_string(frame) + ":" +
                                                      norva::toText(Value(e.x)) + "," + norva::toText(Value(e.y)));
                                }));
    // The counter goes up before the frame runs. A touch sent inside startMachine() is therefore
    // marked 0, and one sent in the sixth frame is marked 6.
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            root.frames(1);
        }
    };
    // No pause lies between the clicks, so the second finds the emulator busy and leaves no
    // touches of its own.
    script(1, {{"click", "{100, 200}"}, {"click", "{300, 300}"}});
    script(2, {{"setTouchFilter", "{\"touchDown\", \"touchUp\"}"}, {"click", "{50, 60}"}});
    auto mgr = manager();
    mgr->startMachine(Value(1));
    step(7);
    EXPECT_EQ(touches, (std::vector<std::string>{"touchDown@0:100,200", "touchUp@6:100,200"}))
        << "no scene: unconverted; the second click comes while the first is in progress";
    EXPECT_TRUE(log.contains("guide click:scene is nil!"));

    touches.clear();
    mgr->startMachine(Value(2));
    step(7);
    EXPECT_TRUE(touches.empty()) << "the script's filter drops injected touches too";
    // The tap still runs its course when the filter swallows its touches; otherwise the emulator
    // would stay busy for later clicks.
    EXPECT_FALSE(TouchEmulator::isBusy());
    ASSERT_TRUE(norva::InputManager::get().touchFilter()) << "a normal end keeps the script's filter";
}

// The mends: a script that ends abnormally clears the touch filter it set, and an overlay that
// cannot open stops its script instead of holding the tutorial for the rest of the run.
TEST_F(GuideTest, AbnormalEndsClearTheScriptsTouchFilterAndAnOverlayThatCannotOpenStops)
{
    // The three scripts begin with the same filter and end in three ways: a command that fails,
    // the limit of 50 commands, and a stop() from outside while the overlay is up.
    const Row filter = {"setTouchFilter", "{\"touchDown\"}"};
    script(1, {filter, {"checkValue", "flag", "1", "1", "1", "1"}});                 // fails
    script(2, {filter, {"setValue", "n", "1"}, {"checkFlag", "never", "1", "-1"}});  // cap
    script(3, {filter, ARROW});                                                     // stop()
    auto mgr = manager();
    // Flags and values share one table, so checkValue finds true where it needs a number, and
    // script 1 fails on its second step.
    mgr->guideLog->setFlag(Value("flag"), Value(true));
    for (double id : {1, 2, 3}) {
        mgr->startMachine(Value(id));
        // Scripts 1 and 2 have already ended by themselves; just script 3 is still there, paused
        // at its overlay.
        if (auto m = current())
            m->stop();
        EXPECT_FALSE(norva::InputManager::get().touchFilter()) << id;
        EXPECT_FALSE(current()) << id;
    }
    EXPECT_TRUE(log.contains("GuideScriptMachine:run err"));
    EXPECT_TRUE(log.contains("doerRet: value is not a number (true)"));

    // Without the window class showArrow has nothing to open, and no one could ever resume the
    // script.
    unregisterWindowClass("wGuide");
    log.clear();
    mgr->startMachine(Value(3));
    EXPECT_TRUE(log.contains("the tutorial overlay did not open"));
    EXPECT_FALSE(current()) << "the next tutorial can run";
    EXPECT_FALSE(norva::InputManager::get().touchFilter());
}

// The data set's own tutorial: the first dropped item holds the battle once per player.
TEST_F(GuideTest, TheDataSetsItemDropTutorialShowsOncePerPlayer)
{
    auto scene = norva::Scene::make<RecordingWorldScene>(nullptr);
    norva::SceneManager::get().openScene("battle", scene);
    wireGuide();
    // Loads the real tables, including the guide scripts, so this test uses neither the fixture's
    // tables nor manager().
    gfInitAllDataTable();
    EXPECT_FALSE(log.contains("GuideScriptData:init")) << "every row of the data set parses";
    gGuideMgr() = GuideManager::create();
    // Stands for the place where the item landed; the overlay's position refers to it by name.
    const Value landed(Table::record({{"x", Value(310)}, {"y", Value(250)}, {"z", Value(0)}}));
    gGuideMgr()->runGuide("GAME_ITEM_drop", landed);
    ASSERT_EQ(windows.opened().size(), 1u);
    // The overlay is handed the parsed showArrow record, so its position can be read before the
    // names are replaced with numbers.
    const TablePtr step = windows.opened()[0]->field("step").asTable();
    ASSERT_TRUE(step);
    EXPECT_FALSE(step->table("pos")->at(1).isNumber()) << "the hole's place comes from the trigger's data";
    EXPECT_EQ(gGuideMgr()->curGuideScriptData, landed);
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"pause"}));
    resumeCurrent();
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_EQ(gfGetDataGuideLogs()->table("flags")->get(Value("firstItemDrop")), Value(true));

    gGuideMgr()->runGuide("GAME_ITEM_drop", landed);
    EXPECT_EQ(windows.opened().size(), 1u) << "once per player";
    // The set flag skips more than the overlay: a second "pause" would make this three or more.
    EXPECT_EQ(scene->calls.size(), 2u);
    norva::SceneManager::get().closeScene(scene);
    // The data set's constants leave with it.
    norva::NamedValues::clear();
    // clear() also removes the game's own constants, so they are registered again for the tests
    // that follow.
    registerGameConstants();
}
