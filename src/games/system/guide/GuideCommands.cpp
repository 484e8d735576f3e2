// The tutorial's command table: each command's parser (a row to a record or a refusal text) and
// its action on the running machine.

#include "games/globals/GameConst.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrUI.h"
#include "games/system/guide/GuideLog.h"
#include "games/system/guide/GuideScriptData.h"
#include "games/system/guide/GuideScriptMachine.h"
#include "games/system/guide/TouchEmulator.h"
#include "games/system/guide/WorldPausing.h"
#include "norva/display/Layer.h"
#include "norva/display/Scene.h"
#include "norva/lang/string.h"
#include "norva/manager/InputManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/Executors.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"
#include "util/JsonParser.h"

#include <cmath>

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;
namespace Log = norva::Log;

namespace {

// Jumps beyond this reach leave any script, so nothing is lost by refusing them.
constexpr double MAX_JUMP = 1e9;
// The hero placement is saved once the hub has seated the hero.
constexpr int SAVE_TOWER_DELAY_FRAMES = 60;

// Reads cell "para1", "para2" and so on as text whatever type the cell holds, so that the parsers
// deal with strings alone. A missing cell and an empty one both come out as the empty string.
std::string para(const Table& row, int n)
{
    const Value& v = row.get("para" + std::to_string(n));
    if (v.isString())
        return v.asString();
    if (v.isNil())
        return "";
    return norva::toText(v);
}

// Gives nothing when the text does not convert to a number, which lets each parser refuse the row
// with its own message.
std::optional<double> number(const std::string& text)
{
    Value v = norva::lstring::toNumber(Value(text));
    if (!v.isNumber())
        return std::nullopt;
    return v.asNumber();
}

// Accepts whole numbers only: "2" gives 2, "-1" gives -1 and "1.5" is refused. "0" becomes
// GUIDE_END_JUMP instead of staying 0, the step doShowArrow returns while it waits. The limit is
// tested before the cast, which keeps the cast in range.
std::optional<long long> jump(const std::string& text)
{
    auto n = number(text);
    if (!n || !std::isfinite(*n) || std::floor(*n) != *n || std::fabs(*n) > MAX_JUMP)
        return std::nullopt;
    return *n == 0 ? GUIDE_END_JUMP : static_cast<long long>(*n);
}

// Never returns null: text that does not parse to a table gives an empty one. Callers therefore
// need only a length test to catch both bad and missing text.
TablePtr table(const std::string& text)
{
    Value v = gfParseStringToTable(Value(text));
    return v.isTable() ? v.asTable() : Table::make();
}

// The null record is what marks a refusal, so an accepted command needs a record even when it has
// no parameters.
GuideParseResult refuse(std::string message)
{
    return {nullptr, std::move(message)};
}
// A refusal whose message ends in "(" carries the refused text.
GuideParseResult refuse(const std::string& message, const std::string& text)
{
    return {nullptr, message + text + ")"};
}

GuideParseResult accept(TablePtr record)
{
    return {std::move(record), {}};
}

// The first member of a doer's result is the step and the second the error text; a normal command
// steps by 1.
GuideDoerResult next()
{
    return {1, std::nullopt};
}
// Jumps are stored in the record as doubles. The parsers let through only whole numbers up to 1e9
// from the script, which a double holds exactly, so the cast back loses nothing.
GuideDoerResult jumpBy(double n)
{
    return {static_cast<long long>(n), std::nullopt};
}
// An absent step together with a message means the command failed.
GuideDoerResult fail(std::string message)
{
    return {std::nullopt, std::move(message)};
}

// A rectangle {x, y, w, h} has at least four entries; x and y may be left to the trigger's data.
bool isRect(const Value& v)
{
    return v.isTable() && v.asTable()->length() >= 4;
}

// ---- log commands ----

GuideParseResult parseCheckFlag(const Table& row)
{
    // The index stays text, as in the other flag and value commands, so that what setFlag stored
    // under "3" is found again here. Both jumps are checked at parse time, and the doer can read
    // them without a test.
    const std::string t = para(row, 2), f = para(row, 3);
    auto yes = jump(t);
    if (!yes)
        return refuse("true jump is invalid(", t);
    auto no = jump(f);
    if (!no)
        return refuse("false jump is invalid(", f);
    return accept(Table::record({{"index", Value(para(row, 1))},
                                 {"trueJump", Value(static_cast<double>(*yes))},
                                 {"falseJump", Value(static_cast<double>(*no))}}));
}

GuideDoerResult doCheckFlag(GuideScriptMachine& m, const GuideCommand& c)
{
    if (!m.user)
        return fail("user is nil");
    // A flag that was never set reads as false and takes falseJump. Flags and values share one
    // store in the log, so a nonzero value under the same index counts as set.
    const bool set = m.user->checkFlag(c.record->get("index")).truthy();
    return jumpBy(c.record->number(set ? "trueJump" : "falseJump"));
}

GuideParseResult parseSetFlag(const Table& row)
{
    // Only the exact lower-case words pass; "TRUE" or "1" is refused rather than read as false.
    const std::string v = para(row, 2);
    if (v != "true" && v != "false")
        return refuse("value is invalid (", v);
    return accept(Table::record({{"index", Value(para(row, 1))}, {"value", Value(v == "true")}}));
}

GuideDoerResult doSetFlag(GuideScriptMachine& m, const GuideCommand& c)
{
    if (!m.user)
        return fail("user is nil");
    // Changes the log in memory and marks it as changed; the stored record is written by
    // GuideLog::save.
    m.user->setFlag(c.record->get("index"), c.record->get("value"));
    return next();
}

GuideParseResult parseCheckValue(const Table& row)
{
    auto ref = number(para(row, 2));
    if (!ref)
        return refuse("refValue is invalid");
    // Same order as para3, para4 and para5, so the message names the first jump that is wrong. All
    // three are required, even if the script expects just one outcome.
    const char* names[] = {"lt jump is invalid(", "eq jump is invalid(", "gt jump is invalid("};
    double jumps[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::string text = para(row, 3 + i);
        auto j = jump(text);
        if (!j)
            return refuse(names[i], text);
        jumps[i] = static_cast<double>(*j);
    }
    return accept(Table::record({{"index", Value(para(row, 1))},
                                 {"refValue", Value(*ref)},
                                 {"ltJump", Value(jumps[0])},
                                 {"eqJump", Value(jumps[1])},
                                 {"gtJump", Value(jumps[2])}}));
}

GuideDoerResult doCheckValue(GuideScriptMachine& m, const GuideCommand& c)
{
    if (!m.user)
        return fail("user is nil");
    // A value never set reads as 0 and is compared like any other. If setFlag stored true under
    // this index, the result is no number and the command fails.
    const Value v = m.user->getValue(c.record->get("index"));
    if (!v.isNumber())
        return fail("value is not a number (" + norva::toText(v) + ")");
    const double ref = c.record->number("refValue");
    // With a refValue of 5, a stored 3 takes ltJump, 5 takes eqJump and 7 takes gtJump.
    const char* key = v.asNumber() < ref ? "ltJump" : v.asNumber() == ref ? "eqJump" : "gtJump";
    return jumpBy(c.record->number(key));
}

// A value of 0 is accepted here; the log then removes the entry, which reads back as 0 all the
// same.
GuideParseResult parseSetValue(const Table& row)
{
    const std::string text = para(row, 2);
    auto v = number(text);
    if (!v)
        return refuse("value is invalid (", text);
    return accept(Table::record({{"index", Value(para(row, 1))}, {"value", Value(*v)}}));
}

GuideDoerResult doSetValue(GuideScriptMachine& m, const GuideCommand& c)
{
    if (!m.user)
        return fail("user is nil");
    m.user->setValue(c.record->get("index"), c.record->get("value"));
    return next();
}

// ---- the overlay ----

GuideParseResult parseShowArrow(const Table& row)
{
    static const std::pair<const char*, int> dirs[] = {
        {"UP", ARROW_UP}, {"DOWN", ARROW_DOWN}, {"LEFT", ARROW_LEFT}, {"RIGHT", ARROW_RIGHT}};
    const std::string dirText = para(row, 1);
    // 0 stands for no match, so each ARROW_ constant in the list has to be nonzero.
    int dir = 0;
    for (const auto& [word, value] : dirs)
        if (dirText == word)
            dir = value;
    if (!dir)
        return refuse("arrowDir is invalid(", dirText);

    const std::string posText = para(row, 2);
    TablePtr pos = table(posText);
    if (!isRect(Value(pos)))
        return refuse("pos is invalid(", posText);

    // Optional: missing or unreadable text gives an empty table, the loop does not run, and the
    // arrow has the single hole at pos.
    const std::string exText = para(row, 5);
    TablePtr ex = table(exText);
    for (std::size_t i = 1; i <= ex->length(); ++i)
        if (!isRect(ex->at(i)))
            return refuse("exPos is invalid [" + std::to_string(i) + "](", exText);

    const std::string panelText = para(row, 6);
    TablePtr panelPos = table(panelText);
    // The panel and arrow positions need at least two entries each and have no default, so a row
    // without them is refused.
    if (panelPos->length() < 2)
        return refuse("panelPos is invalid(", panelText);
    const std::string arrowText = para(row, 7);
    TablePtr arrowPos = table(arrowText);
    if (arrowPos->length() < 2)
        return refuse("arrowPos is invalid(", arrowText);

    // The way points and the check points share their rectangles, so a hole completed from the
    // trigger's data is seen by both.
    auto wayPoints = Table::make();
    auto checkPoints = Table::make();
    wayPoints->push(Value(Table::record({{"p", Value(pos)}})));
    for (std::size_t i = 1; i <= ex->length(); ++i)
        wayPoints->push(Value(Table::record({{"p", ex->at(i)}})));
    // A single hole is both pressed and released, so it yields two check points on the same
    // rectangle.
    if (wayPoints->length() == 1) {
        checkPoints->push(Value(Table::record({{"e", Value("touch")}, {"p", Value(pos)}})));
        checkPoints->push(Value(Table::record({{"e", Value("release")}, {"p", Value(pos)}})));
    } else {
        const std::size_t n = wayPoints->length();
        for (std::size_t i = 1; i <= n; ++i) {
            // With two extra rectangles the sequence is touch on pos, drag on the first extra,
            // release on the second. With one extra there is no drag step.
            const char* e = i == 1 ? "touch" : i == n ? "release" : "drag";
            checkPoints->push(Value(Table::record({{"e", Value(e)}, {"p", wayPoints->at(i).get("p")}})));
        }
    }
    return accept(Table::record({{"arrowDir", Value(dir)},
                                 {"pos", Value(pos)},
                                 {"headIcon", Value(para(row, 3))},
                                 {"text", Value(para(row, 4))},
                                 {"name", Value(para(row, 8))},
                                 {"wayPoints", Value(wayPoints)},
                                 {"checkPoints", Value(checkPoints)},
                                 {"panelPos", Value(panelPos)},
                                 {"arrowPos", Value(arrowPos)}}));
}

GuideDoerResult doShowArrow(GuideScriptMachine& m, const GuideCommand& c)
{
    // The command takes two runs. The first pauses the machine, opens the overlay and returns step
    // 0; a run that finds the machine paused sets it running again and steps on.
    if (m.runState == GuideScriptMachine::STATE_PAUSED) {
        m.runState = GuideScriptMachine::STATE_RUNNING;
        return next();
    }
    m.pause();
    auto ui = gMgrUI();
    if (!ui || !ui->showGuide(Value(c.record)))
        return fail("the tutorial overlay did not open");
    return {0, std::nullopt};
}

// ---- the battle ----

GuideParseResult parseNone(const Table&)
{
    // Takes any row without reading it. The record is an empty table and not null, because null
    // would mean a refusal.
    return accept(Table::make());
}

GuideDoerResult doPauseGame(GuideScriptMachine&, const GuideCommand&)
{
    // The cast gives null when there is no scene or the scene is no WorldPausing; the command then
    // does nothing and the script goes on.
    if (auto* world = dynamic_cast<WorldPausing*>(norva::SceneManager::get().getCurrentScene().get()))
        world->pauseWorld();
    return next();
}

GuideDoerResult doResumeGame(GuideScriptMachine&, const GuideCommand&)
{
    // Passes over other scenes just as doPauseGame does, so the pair can run outside a battle
    // without stopping the script.
    if (auto* world = dynamic_cast<WorldPausing*>(norva::SceneManager::get().getCurrentScene().get()))
        world->resumeWorld();
    return next();
}

GuideParseResult parseRunScript(const Table& row)
{
    auto id = number(para(row, 1));
    if (!id)
        return refuse("scriptId is invalid");
    return accept(Table::record({{"scriptId", Value(*id)}}));
}

GuideDoerResult doNothing(GuideScriptMachine&, const GuideCommand&)
{
    return next();
}

// Both cells must convert to numbers, but whether such a tower or place exists is not checked
// here.
GuideParseResult parseMoveTower(const Table& row)
{
    auto tower = number(para(row, 1));
    if (!tower)
        return refuse("towerID is invalid");
    auto loc = number(para(row, 2));
    if (!loc)
        return refuse("loc is invalid");
    return accept(Table::record({{"towerID", Value(*tower)}, {"loc", Value(*loc)}}));
}

GuideDoerResult doMoveTower(GuideScriptMachine&, const GuideCommand& c)
{
    norva::MsgManager::get().postMsg(MSG_AUTO_BUILD_TOWER, c.record->get("towerID"), c.record->get("loc"));
    // The script steps on at once and does not wait for the save. The callback captures nothing,
    // so it does not depend on the machine or the command still being there.
    norva::Executors::callLaterFrame(SAVE_TOWER_DELAY_FRAMES, [] { gfSaveDataBattleTower(); });
    return next();
}

GuideParseResult parseSetTouchFilter(const Table& row)
{
    // This parser never refuses a row: unreadable text gives an empty list, and entries that are
    // not strings are dropped. The doer relies on that when it calls asString.
    TablePtr types = table(para(row, 1));
    auto list = Table::make();
    for (const Value& v : types->listPart())
        if (v.isString())
            list->push(v);
    return accept(Table::record({{"types", Value(list)}}));
}

GuideDoerResult doSetTouchFilter(GuideScriptMachine& m, const GuideCommand& c)
{
    std::vector<std::string> types;
    for (const Value& v : c.record->table("types")->listPart())
        types.push_back(v.asString());
    norva::InputManager::get().setTouchFilter(types);
    // The machine is told whether a filter is in force; an empty list counts as none.
    m.noteTouchFilter(!types.empty());
    return next();
}

GuideParseResult parseClick(const Table& row)
{
    const std::string text = para(row, 1);
    TablePtr pos = table(text);
    // The length is tested before the entries are read. Entries after the second are ignored.
    if (pos->length() < 2 || !pos->at(1).isNumber() || !pos->at(2).isNumber())
        return refuse("pos is invalid(", text);
    return accept(Table::record({{"x", pos->at(1)}, {"y", pos->at(2)}}));
}

GuideDoerResult doClick(GuideScriptMachine&, const GuideCommand& c)
{
    // The script gives world coordinates, which the scene's first layer turns into window
    // coordinates. Without a scene or layer the error is logged and the click is still sent, with
    // x and y as the script wrote them.
    double x = c.record->number("x"), y = c.record->number("y");
    auto scene = std::dynamic_pointer_cast<norva::Scene>(norva::SceneManager::get().getCurrentScene());
    if (!scene) {
        Log::e("guide click:scene is nil!");
    } else {
        auto layers = scene->getLayers();
        if (layers.empty() || !layers.front())
            Log::e("guide click:layer is nil");
        else
            std::tie(x, y) = layers.front()->worldToWnd(x, y);
    }
    TouchEmulator::click(x, y);
    return next();
}

GuideParseResult parseAddAward(const Table& row)
{
    // Any text that is not empty passes as a type, because it only becomes part of a message name
    // in doAddAward.
    const std::string type = para(row, 1);
    if (type.empty())
        return refuse("award type is invalid!");
    const std::string text = para(row, 2);
    auto id = number(text);
    if (!id)
        return refuse("itemID is invalid(", text);
    return accept(Table::record({{"awardType", Value(type)}, {"itemID", Value(*id)}}));
}

GuideDoerResult doAddAward(GuideScriptMachine&, const GuideCommand& c)
{
    // The type picks the message: "gold" posts MSG_REWARD_PREFIX followed by gold, with the item
    // id as its argument. A new award type thus needs a listener under that name, not a change
    // here.
    norva::MsgManager::get().postMsg(MSG_REWARD_PREFIX + c.record->string("awardType"), c.record->get("itemID"));
    return next();
}

GuideDoerResult doCleanScript(GuideScriptMachine&, const GuideCommand&)
{
    // GuideManager listens for this message and drops its queue of waiting scripts. The script
    // that holds this command goes on to its next line.
    norva::MsgManager::get().postMsg(MSG_CLEAN_SCRIPT);
    return next();
}

GuideParseResult parseChangeTowerBase(const Table& row)
{
    // Each base is checked on its own, so the message shows which of the two cells was wrong.
    const std::string a = para(row, 1), b = para(row, 2);
    auto base1 = number(a);
    if (!base1)
        return refuse("base1 is invalid(", a);
    auto base2 = number(b);
    if (!base2)
        return refuse("base2 is invalid(", b);
    return accept(Table::record({{"base1", Value(*base1)}, {"base2", Value(*base2)}}));
}

GuideDoerResult doChangeTowerBase(GuideScriptMachine&, const GuideCommand& c)
{
    norva::MsgManager::get().postMsg(MSG_CHANGE_TOWER_BASE, c.record->get("base1"), c.record->get("base2"));
    return next();
}

} // namespace

const std::vector<GuideCommandDef>& guideCommands()
{
    // Built on the first call and not changed after that, so pointers to its entries stay valid
    // until the program ends. A new command needs a parser, a doer and one line here, under a name
    // not yet used.
    static const std::vector<GuideCommandDef> table = {
        {"checkFlag", &parseCheckFlag, &doCheckFlag},
        {"setFlag", &parseSetFlag, &doSetFlag},
        {"checkValue", &parseCheckValue, &doCheckValue},
        {"setValue", &parseSetValue, &doSetValue},
        {"showArrow", &parseShowArrow, &doShowArrow},
        {"pauseGame", &parseNone, &doPauseGame},
        {"resumeGame", &parseNone, &doResumeGame},
        {"runScript", &parseRunScript, &doNothing},
        {"moveTower", &parseMoveTower, &doMoveTower},
        {"setTouchFilter", &parseSetTouchFilter, &doSetTouchFilter},
        {"click", &parseClick, &doClick},
        {"addAward", &parseAddAward, &doAddAward},
        {"cleanScript", &parseNone, &doCleanScript},
        {"changeTowerBase", &parseChangeTowerBase, &doChangeTowerBase},
    };
    return table;
}

// Compares names exactly, including case, and returns the first match, or null for an unknown
// name, which the caller has to test for.
const GuideCommandDef* findGuideCommand(std::string_view name)
{
    for (const GuideCommandDef& def : guideCommands())
        if (name == def.name)
            return &def;
    return nullptr;
}

} // namespace velkin
