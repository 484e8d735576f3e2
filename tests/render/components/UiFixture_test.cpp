// The UI fixtures run in process: a JSON file's items built on the harness, its operations,
// bus and scene messages on their frames, its references resolved in the live state, and every
// name it gets wrong reported by name.

#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/WindowArgs.h"
#include "games/manager/WindowClasses.h"
#include "games/manager/mgrTower.h"
#include "games/ui/component/cState.h"
#include "norva/core/Json.h"
#include "support/UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

// Adds a short way to run a fixture just for its error. The tests that look at results use the
// harness's runFixture, or build a run themselves.
class UiFixtures : public testing_support::UiHarness {
protected:
    // The reason the fixture cannot be run, or "" when it builds and runs its steps.
    std::string errorOf(const std::string& json)
    {
        // Parsing, building and stepping all report into this one text, and the first failure ends
        // the run, so the message returned belongs to the earliest stage that failed.
        std::string error;
        auto fixture = UiFixture::parse(json, &error);
        if (!fixture)
            return error;
        // The parsed fixture is moved into the run, so nothing may read it afterwards. Its items
        // are built in the test's own scene and component layer.
        UiFixtureRun run(std::move(*fixture), scene, componentLayer());
        if (!run.build(&error))
            return error;
        // Frames count from 0, and done is asked before each step, so the loop ends once the run
        // says that the given frame lies past its end.
        for (int frame = 0; !run.done(frame); ++frame)
            if (!run.step(frame, &error))
                return error;
        return "";
    }
};

TEST_F(UiFixtures, AFixtureBuildsItsItemsAndRunsItsStepsOnTheirFramesInTheLiveState)
{
    auto run = runFixture(R"({
      "frames": 12,
      "items": [
        {"name": "gold", "class": "cState", "at": [40, 40],
         "params": {"themeName": "StateIconGold", "msgId": "gold", "scene": {"$scene": true},
                    "values": [[{"$baseInfo": "gold"}]]}},
        {"name": "count", "class": "cNumber", "at": [40, 200], "params": {"size": [160, 48]}}
      ],
      "steps": [
        {"frame": 4, "item": "gold", "op": "getValue", "args": [1]},
        {"frame": 1, "item": "gold", "op": "setValue", "args": [1, 77]},
        {"frame": 2, "item": "count", "op": "setValue", "args": [true, 30, 100]},
        {"frame": 3, "bus": "fixtureBus", "args": [1, "two"]},
        {"frame": 3, "scene": "fixtureScene", "data": {"n": 5}}
      ]
    })",
                          "ui_fixture_runs.png");
    ASSERT_TRUE(run);
    // An item is found by the name the fixture gave it and comes back as its general type, so the
    // cast also checks that the right class was built.
    auto gold = std::dynamic_pointer_cast<cState>(run->component("gold"));
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->getLoc()[0], 40);
    // The operations ran in frame order, whatever their order in the file.
    ASSERT_EQ(run->results().size(), 3u);
    // Two of the five steps are posts to the bus and the scene and leave no result. The other
    // three run on frames 1, 2 and 4, so the getValue listed first in the file comes last and
    // reads the 77 set on frame 1.
    EXPECT_EQ(run->results()[0].op, "setValue");
    EXPECT_EQ(run->results()[2].op, "getValue");
    EXPECT_EQ(run->results()[2].frame, 4);
    EXPECT_EQ(run->results()[2].value, Value(77));
    EXPECT_EQ(gold->lblContent->getText(), "77");

    const auto& bus = busPosts();
    // The post is searched for instead of expected at a fixed place, because the live game may
    // post messages of its own during the same frames.
    auto posted = std::find_if(bus.begin(), bus.end(), [](const auto& p) { return p.msgId == "fixtureBus"; });
    ASSERT_NE(posted, bus.end());
    EXPECT_EQ(posted->args, (std::vector<Value>{Value(1), Value("two")}));
    auto sceneMsg = std::find_if(scenePosts().begin(), scenePosts().end(),
                                 [](const SceneMessage& m) { return m.msgId == "fixtureScene"; });
    ASSERT_NE(sceneMsg, scenePosts().end());
    EXPECT_EQ(sceneMsg->data->get("n"), Value(5));

    // The box is drawn where the fixture put it; the sheet around it stays dark.
    EXPECT_GT(pixel(40 + 120, 40 + 30).r + pixel(40 + 120, 40 + 30).g, 60);
    // This point lies outside both items, which start at x = 40 and y = 40 and 200. The three
    // channels together must stay under 30.
    EXPECT_LT(pixel(600, 500).r + pixel(600, 500).g + pixel(600, 500).b, 30);

    // The box's value came from the live base info, answered by the local server.
    auto fresh = runFixture(R"({"class": "cState", "params": {"values": [[{"$baseInfo": "gold"}]]}})", "ui_fixture_gold.png");
    ASSERT_TRUE(fresh);
    // A fixture that describes one unnamed item at its top level gets it under the name "main".
    auto box = std::dynamic_pointer_cast<cState>(fresh->component("main"));
    ASSERT_TRUE(box);
    // The field is first shown to be a number, so the comparison below cannot pass merely because
    // both sides are nil.
    ASSERT_TRUE(gfGetBaseInfo() && gfGetBaseInfo()->get("gold").isNumber());
    EXPECT_EQ(box->getValue(1), gfGetBaseInfo()->get("gold"));
}

TEST_F(UiFixtures, ReferencesNameDataRowsTheRosterAndOtherItems)
{
    // The base info and roster references read the live player state, so a player has to be there
    // before they are resolved.
    requestPlayer();
    std::string error;
    // The item named "a" is here to be the target of the $item reference; the error case further
    // down asks for "b", which does not exist.
    auto fixture = UiFixture::parse(R"({"items": [{"name": "a", "class": "cNumber"}]})", &error);
    ASSERT_TRUE(fixture) << error;
    UiFixtureRun run(std::move(*fixture), scene, componentLayer());
    ASSERT_TRUE(run.build(&error)) << error;

    // Resolves one reference written as JSON. A failure comes back as a text starting with "error:
    // ", so successes and failures can be compared through the same return value.
    auto ref = [&](const std::string& json) {
        auto v = norva::parseJson(json);
        EXPECT_TRUE(v) << json;
        std::string why;
        auto r = run.resolve(v ? *v : Value(), &why);
        return r ? *r : Value("error: " + why);
    };
    const Value store = ref(R"({"$row": ["StoreData", 1]})");
    ASSERT_TRUE(store.isTable()) << norva::toText(store);
    EXPECT_EQ(store, gfGetData(Value("StoreData"), Value(1)));
    // With a table name and no row id, $row yields the whole table.
    EXPECT_EQ(ref(R"({"$row": ["StoreData"]})"), gfGetData(Value("StoreData")));
    EXPECT_EQ(ref(R"({"$baseInfo": ""})"), Value(gfGetBaseInfo()));
    EXPECT_EQ(ref(R"({"$item": "a"})"), Value(run.component("a")));
    ASSERT_TRUE(gMgrTower() && !gMgrTower()->towerList.empty()) << "a new player owns heroes";
    // Roster references count from 1, so 1 is the front of the list.
    EXPECT_EQ(ref(R"({"$roster": 1})"), Value(gMgrTower()->towerList.front()));
    // References nest in plain lists and records, which are copied, never changed.
    const Value nested = ref(R"({"list": [1, {"$baseInfo": "gold"}], "plain": {"k": "v"}})");
    ASSERT_TRUE(nested.isTable());
    // The reference is the second entry of the nested list, and lists count from 1, so at(2) must
    // hold the resolved value and not the reference itself.
    EXPECT_EQ(nested.asTable()->table("list")->at(2), gfGetBaseInfo()->get("gold"));
    EXPECT_EQ(nested.asTable()->table("plain")->get("k"), Value("v"));

    struct Case {
        const char* json;
        const char* error;
    };
    for (const Case& c : std::vector<Case>{
             {R"({"$row": ["StoreData", 999999]})", "unknown row: StoreData 999999"},
             {R"({"$row": ["NoSuchData", 1]})", "unknown row: NoSuchData 1"},
             {R"({"$roster": 500})", "unknown row: roster entry 500"},
             {R"({"$baseInfo": "noSuchField"})", "unknown row: the base info has no noSuchField"},
             {R"({"$item": "b"})", "unknown item: b"},
             {R"({"$what": 1})", "unknown reference $what"},
         }) {
        // Searching backwards from position 0 matches at the start of the text only, so this is a
        // starts-with test: the message may go on after the name but must begin with the expected
        // words.
        const std::string got = norva::toText(ref(c.json));
        EXPECT_EQ(got.rfind(std::string("error: ") + c.error, 0), 0u) << c.json << " gave " << got;
    }
}

TEST_F(UiFixtures, AFixtureNamingWhatDoesNotExistIsRefusedNamingIt)
{
    struct Case {
        const char* what;
        const char* json;
        const char* error;
    };
    // The expected text need only occur somewhere in the error. The cases cover mistakes of form,
    // unknown names in items and windows, and steps whose item, operation or reference does not
    // exist; for a bad reference in a step the message also gives the frame.
    const std::vector<Case> cases = {
        {"malformed", R"({"class": "cNumber",)", "not JSON"},
        {"no item", R"({"frames": 3})", "names its items"},
        {"unknown key", R"({"class": "cNumber", "colour": 1})", "unknown key \"colour\""},
        {"unknown class", R"({"class": "cNoSuch"})", "unknown component class: cNoSuch"},
        {"unknown window", R"({"window": "wNoSuch"})", "unknown window class: wNoSuch"},
        {"unknown operation", R"({"class": "cNumber", "steps": [{"frame": 0, "op": "explode"}]})",
         "unknown operation explode of cNumber"},
        {"operation of no item", R"({"class": "cNumber", "steps": [{"frame": 0, "item": "x", "op": "setText"}]})",
         "unknown item: x"},
        {"unknown row", R"({"class": "cNumber", "params": {"text": {"$row": ["StoreData", 424242]}}})",
         "unknown row: StoreData 424242"},
        {"unknown row in a step", R"({"class": "cNumber", "frames": 3,
                                     "steps": [{"frame": 2, "op": "setText", "args": [{"$roster": 99}]}]})",
         "step at frame 2: unknown row: roster entry 99"},
        {"a step without a frame", R"({"class": "cNumber", "steps": [{"op": "setText"}]})", "\"frame\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = errorOf(c.json);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // The counterpart of the refusals: a step of the same shape with a known operation runs
    // without error. Steps that name no item go to the fixture's single one.
    EXPECT_EQ(errorOf(R"({"class": "cNumber", "steps": [{"frame": 0, "op": "setText", "args": ["7"]}]})"), "");
}

TEST_F(UiFixtures, AWindowIsBuiltAsItsOpenerBuildsItFromItsArgumentsByFieldName)
{
    norva::TablePtr got;
    // Starts at -1, a value the fixture does not use, so that a 7 later shows setPriority was
    // really called.
    double priority = -1;
    // A window that draws nothing and records what it is given. It writes through pointers into
    // the test's locals, which therefore have to outlive any use of the window.
    struct StandIn : FieldWindow {
        norva::TablePtr* out;
        double* priority;
        void setPriority(double p) override { *priority = p; }
        void buildUI(const norva::TablePtr& fields) override { *out = fields; }
    };
    registerWindowClass("wFixtureStandIn", [&](const norva::Params& params) {
        EXPECT_TRUE(params && params->get("scene").isObject()) << "made with {scene}";
        auto w = std::make_shared<StandIn>();
        w->out = &got;
        w->priority = &priority;
        return w;
    });
    auto run = runFixture(R"({"window": "wFixtureStandIn", "priority": 7,
                              "args": {"page": 3, "row": {"$row": ["StoreData", 1]}}})",
                          "ui_fixture_window.png");
    // The factory holds references to this test's locals, so it is unregistered before the first
    // assertion that could leave the test early.
    unregisterWindowClass("wFixtureStandIn");
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->window("main"));
    EXPECT_EQ(priority, 7);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->get("page"), Value(3));
    // References inside the arguments are resolved before the window is built, so it receives the
    // store row itself and not the $row record.
    EXPECT_EQ(got->get("row"), gfGetData(Value("StoreData"), Value(1)));
}

// A typed class's struct is filled by field name; a key that names no field or holds a value of
// another type is refused with the key.
TEST(WindowArgsFromFields, FillsFieldsByNameAndRefusesUnknownKeysAndOtherTypes)
{
    wToastArgs toast;
    std::string bad;
    // The text field accepts a general value, while x and seconds are numbers. The fields left out
    // of the table are not touched.
    ASSERT_TRUE(windowArgsFromFields(toast, Table::record({{"x", 10}, {"text", "hi"}, {"seconds", 2}}), &bad));
    EXPECT_EQ(toast.x, 10);
    EXPECT_EQ(toast.y, 0) << "an absent field keeps its default";
    EXPECT_EQ(toast.text, Value("hi"));
    EXPECT_EQ(toast.seconds, 2);

    wStoryNewArgs story;
    ASSERT_TRUE(windowArgsFromFields(story, Table::record({{"missionId", 70001}, {"callback", true}}), &bad));
    // An optional field becomes set once its key is present, and it keeps the value given, here
    // true.
    ASSERT_TRUE(story.callback.has_value());
    EXPECT_EQ(*story.callback, Value(true));
    // A null table counts as no arguments at all and is accepted, since no field is required.
    EXPECT_TRUE(windowArgsFromFields(story, nullptr, &bad));

    // On refusal the last parameter receives the offending key: "colour" because no field has that
    // name, and "x" below because a text was given for a number.
    EXPECT_FALSE(windowArgsFromFields(toast, Table::record({{"colour", 1}}), &bad));
    EXPECT_EQ(bad, "colour");
    EXPECT_FALSE(windowArgsFromFields(toast, Table::record({{"x", "ten"}}), &bad));
    EXPECT_EQ(bad, "x");
    wSettingArgs setting;
    EXPECT_FALSE(windowArgsFromFields(setting, Table::record({{"rows", 3}}), &bad));
    EXPECT_EQ(bad, "rows");
}

} // namespace
