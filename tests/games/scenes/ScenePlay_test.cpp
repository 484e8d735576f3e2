// The battle scene on mission 70001 of the data set: the real world, the game's pools with the
// timed view driver, a roster given in code and recording stand-ins for the windows.

#include "games/scenes/ScenePlay.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/scenes/SceneLevelSelect.h"
#include "games/system/battle/Tower.h"
#include "games/system/battle/ViewHandler.h"
#include "games/system/battle/ViewDriver.h"
#include "games/system/battle/World.h"
#include "norva/core/Application.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "support/GamePools.h"
#include "support/DisplayFixture.h"
#include "support/NetKit.h"
#include "support/Services.h"
#include "support/StandInWindows.h"
#include "util/RecordStore.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velkin;
using namespace testing_support;
using norva::Value;

namespace {

constexpr long long MISSION = 70001;
// The mission's bases: (230, 250), (430, 360), (540, 360), (750, 280), (420, 90), (900, 580).
const std::vector<std::pair<double, double>> BASES = {{230, 250}, {430, 360}, {540, 360},
                                                      {750, 280}, {420, 90},  {900, 580}};
const std::vector<std::string> WINDOWS = {"wLoading", "wTip", "wGamePause", "wGameWin", "wGameLose", "wGameAnim"};

// Builds the surroundings of a battle but no scene: each test calls open() and then usually
// load(). Base numbers count from 1, so base n is BASES[n - 1] and list()[n - 1] in the world.
class ScenePlayTest : public DisplayFixture {
protected:
    ScenePlayTest() : windows(WINDOWS)
    {
        installGamePools();
        gfInitAllDataTable();
        // The timed driver takes its animation lengths and box sizes from timedAnimTable, which
        // the next call fills; holds on heroes depend on those boxes.
        viewDriverKind() = ViewDriverKind::Timed;
        giveEveryViewABox();
        VIEW_W = 960;
        VIEW_H = 640;
        norva::MsgManager::get().initialize();
        norva::SceneManager::get().initialize();
        initData(dir.file("docs"));
        gMgrUI() = mgrUI::create();
        gMgrTower() = mgrTower::create();
        giveRoster(4);
        // Runs when a window opens and stamps it with the loading step of that moment, or -1
        // outside loading. It reads the scene member afresh each time, because no scene exists yet
        // when the stamp is set.
        windows.setStamp([this] { return scene && scene->isLoading ? scene->loadingStep : -1; });
    }
    ~ScenePlayTest() override
    {
        // An empty scene takes over first, so the battle scene is closed while the managers and
        // pools it uses still exist. Only then are the scene pointer, the managers and the pools
        // released.
        norva::SceneManager::get().openNextScene("after", norva::Scene::create());
        scene.reset();
        gMgrUI().reset();
        gMgrTower().reset();
        viewDriverKind() = ViewDriverKind::Real;
        timedAnimTable().clear();
        releaseGamePools();
    }

    // Every main animation of the view table as a 24 fps, 80 x 100 point box, so that a hold
    // hits a hero standing within 40 points of its base.
    static void giveEveryViewABox()
    {
        // The table is nested two deep: views, then named entries in each. Entries that are not
        // tables or have no numeric viewAnimID are passed over.
        auto views = gfGetRegistryTable(DATA_KEY_VIEW).asTable();
        ASSERT_TRUE(views);
        views->forEach([](const Value&, const Value& byName) {
            if (auto names = byName.asTable())
                names->forEach([](const Value&, const Value& view) {
                    if (auto row = view.asTable(); row && row->get("viewAnimID").isNumber())
                        timedAnimTable()[row->get("viewAnimID").asInteger(0)] = TimedAnim{24, 1, 80, 100};
                });
        });
    }

    // Heroes h1.. of the first rows of the hero table, in roster order.
    void giveRoster(int count)
    {
        // Row i gets DBId 1011000 + i and the Index "h" + i, so the first hero is 1011001 with
        // Index h1. The tests name heroes by this Index throughout.
        auto records = norva::Table::make();
        for (int i = 1; i <= count; ++i)
            records->push(Value(norva::Table::record({{"DBId", Value(1011000 + i)},
                                                      {"Exp", Value(0)},
                                                      {"Index", Value("h" + std::to_string(i))},
                                                      {"CreateTime", Value(0)},
                                                      {"Skills", Value(norva::Table::make())}})));
        gMgrTower()->receiveTowers(Value(records));
    }

    // Only starts the loading; the world does not exist until some frames have run. Without a mode
    // the gameMode parameter is left out entirely, so the scene's own default applies. A second
    // call replaces the scene the test holds.
    void open(long long levelId = MISSION, std::optional<int> mode = std::nullopt)
    {
        auto params = norva::Table::record({{"levelId", Value(static_cast<double>(levelId))}});
        if (mode)
            params->set("gameMode", Value(*mode));
        scene = norva::DisplayObject::make<ScenePlay>();
        norva::SceneManager::get().openNextScene("scenes/Play", scene, params);
    }

    // Frames until the loading has ended; the number of frames it took.
    int load()
    {
        int n = 0;
        // The limit of 200, twice the expected 100 frames, ends the loop when a loading never
        // finishes.
        while (scene->isLoading && n < 200) {
            frames(1);
            ++n;
        }
        return n;
    }

    // The mission's bases, as the world loaded them.
    void readyWorld()
    {
        ASSERT_TRUE(scene->world);
        ASSERT_EQ(scene->world->buildLocs().list().size(), BASES.size());
        // The order matters as much as the positions: the drop tests address bases by number and
        // would check the wrong hero if the world listed them differently.
        for (std::size_t i = 0; i < BASES.size(); ++i) {
            EXPECT_EQ(scene->world->buildLocs().list()[i].x, BASES[i].first);
            EXPECT_EQ(scene->world->buildLocs().list()[i].y, BASES[i].second);
        }
    }

    // Tells whether a position leads back to its base: the coordinates of the first entry must
    // find base number 1.
    bool worldSeats() const
    {
        auto hit = scene->world->findBuildLoc(BASES[0].first, BASES[0].second);
        return hit && hit->number == 1;
    }

    // One entry per base in base order, holding the hero's Index or "-" for an empty base, so that
    // a whole field compares against one list.
    std::vector<std::string> unitsOnBases() const
    {
        std::vector<std::string> out;
        for (const auto& loc : scene->world->buildLocs().list())
            out.push_back(loc.unit ? norva::toText(loc.unit->Index) : "-");
        return out;
    }

    // The saved formation in the same form as unitsOnBases(), so both can be compared with equal
    // lists. Keys outside 1 to 6 and nil values are left out; a key that is not a number falls
    // back to 0 and so drops out too.
    static std::vector<std::string> record()
    {
        std::vector<std::string> out(BASES.size(), "-");
        gfGetDataBattleTower()->forEach([&](const Value& key, const Value& value) {
            const auto n = static_cast<std::size_t>(key.asNumber(0));
            if (n >= 1 && n <= out.size() && !value.isNil())
                out[n - 1] = norva::toText(value);
        });
        return out;
    }

    // Reads the battle flag of the roster entry, not the field. It is also false when the roster
    // has no hero of that Index.
    static bool inBattle(const std::string& index)
    {
        auto ref = gMgrTower()->getTowerByIndex(index);
        return ref && ref->entry->battle;
    }

    StandInWindows windows;
    std::shared_ptr<ScenePlay> scene;
};

} // namespace

TEST_F(ScenePlayTest, TheLoadingOpensItsWindowsMakesTheWorldAtStep60AndClosesAfter100Frames)
{
    BusRecorder bus({MSG_CLOSE_LOADING});
    open();
    // A message posted while loading waits for the first frame after it.
    scene->postMsg({"setSpeed", Value(), norva::Table::record({{"speed", Value(2)}})});
    int worldFrom = -1;
    int n = 0;
    while (scene->isLoading && n < 200) {
        frames(1);
        ++n;
        // Keeps only the first frame on which the world is seen.
        if (scene->world && worldFrom < 0)
            worldFrom = n;
    }
    EXPECT_EQ(n, 100);
    EXPECT_EQ(worldFrom, 60) << "frame 1 runs the counter's 0, frame k (k >= 2) runs step k";
    ASSERT_EQ(windows.classes(), (std::vector<std::string>{"wLoading", "wTip"}));
    // The stamp is the loading step at opening: the tip window, second in the list, came up at
    // step 40.
    EXPECT_EQ(windows.opened()[1]->stamp, 40);
    EXPECT_EQ(scene->queuedMsgs(), 1u);
    EXPECT_EQ(scene->loadingStep, 0);
    frames(1);
    EXPECT_EQ(scene->queuedMsgs(), 0u);
    frames(6);
    EXPECT_EQ(bus.ids(), std::vector<std::string>{MSG_CLOSE_LOADING});
}

// The toggle flips on each frame of the run and the world is driven when it returns to 1. From 1,
// the first frame gives 0 and no update, the second gives 1 and an update; after eight frames
// there are four updates, and the ninth leaves it at 0. The toggle is shared by successive scenes,
// so the next battle starts in that phase.
TEST_F(ScenePlayTest, TheWorldIsDrivenOnEverySecondFrameOnAToggleThatOnlyTheServicesReset)
{
    EXPECT_EQ(ScenePlay::frameToggle(), 1);
    open();
    load();
    EXPECT_EQ(scene->drive.updates, 0u) << "no update while loading";
    frames(1);
    EXPECT_EQ(scene->drive.updates, 0u);
    frames(1);
    EXPECT_EQ(scene->drive.updates, 1u) << "the first battle's first update is its second frame";
    frames(6);
    EXPECT_EQ(scene->drive.updates, 4u);
    frames(1);
    // Left at 0: the next battle of the run updates on its first frame after its loading.
    ASSERT_EQ(ScenePlay::frameToggle(), 0);
    open();
    load();
    frames(1);
    EXPECT_EQ(scene->drive.updates, 1u);
}

TEST_F(ScenePlayTest, TheSpeedKeysKeepTheSpeedBetweenOneAndFour)
{
    open();
    load();
    struct Case {
        int key;
        int speed;
    };
    // Key 113 raises the speed and 119 lowers it. The fourth press of 113 stays at 4 and the
    // fourth press of 119 stays at 1; the last press shows that a speed held at the limit moves
    // again at once, with no surplus presses to undo.
    const std::vector<Case> presses = {{113, 2}, {113, 3}, {113, 4}, {113, 4}, {119, 3},
                                       {119, 2}, {119, 1}, {119, 1}, {113, 2}};
    for (std::size_t i = 0; i < presses.size(); ++i) {
        SCOPED_TRACE(i);
        norva::Event e("keyDown");
        e.key = Value(presses[i].key);
        scene->onKeyDown(e);
        EXPECT_EQ(ScenePlay::keySpeed(), presses[i].speed);
    }
}

TEST_F(ScenePlayTest, TheBackKeyWhileLoadingOnlyPostsBackLevelAndDuringTheRunPausesWithTheWindow)
{
    BusRecorder bus({MSG_BACK_LEVEL});
    open();
    // Frame 70 lies between the making of the world at 60 and the end of the loading at 100, the
    // only stretch in which a world exists and the scene still loads.
    for (int i = 0; i < 70; ++i)
        frames(1);
    ASSERT_TRUE(scene->world);
    const int stateBefore = scene->world->getState();
    ASSERT_TRUE(plat::backButton::press());
    frames(7);
    EXPECT_EQ(bus.ids(), std::vector<std::string>{MSG_BACK_LEVEL});
    EXPECT_TRUE(scene->isLoading);
    // The world is already there to be paused, so the unchanged state shows that the key was
    // handled differently and not merely without effect.
    EXPECT_EQ(scene->world->getState(), stateBefore);
    EXPECT_TRUE(windows.openedOf("wGamePause").empty());

    load();
    // Set directly, so the test need not play through the states that come before the run.
    scene->world->setWorldState(ST_GAME_RUN);
    bus.clear();
    ASSERT_TRUE(plat::backButton::press());
    frames(7);
    // The same key now stays off the message bus and acts on the world and its window instead.
    EXPECT_TRUE(bus.ids().empty());
    EXPECT_EQ(scene->world->getState(), ST_GAME_PAUSE);
    EXPECT_EQ(windows.openedOf("wGamePause").size(), 1u);
}

TEST_F(ScenePlayTest, APausedBattleResumesUntilItIsLostThenStaysPausedUnderItsResult)
{
    const auto pressR = [this] {
        norva::Event e("keyDown");
        e.key = Value(114);
        scene->onKeyDown(e);
    };
    // Runs once without a mode and once in GAME_MODE_FIRE, as the rule must hold in both; the
    // trace shows 0 for the first.
    for (std::optional<int> mode : {std::optional<int>(), std::optional<int>(GAME_MODE_FIRE)}) {
        SCOPED_TRACE(mode.value_or(0));
        open(MISSION, mode);
        load();
        ASSERT_TRUE(scene->world);
        scene->world->setWorldState(ST_GAME_PAUSE);
        pressR();
        // The world is driven on every second frame, so two frames contain one update whichever
        // phase the toggle is in.
        frames(2);
        EXPECT_EQ(scene->world->getState(), ST_GAME_RUN) << "r resumes a paused battle";

        // False means lost. The world then pauses, the very state from which r resumed it a moment
        // ago, so the state alone cannot tell the two pauses apart.
        scene->world->onGameOver(false);
        frames(2);
        ASSERT_EQ(scene->world->getState(), ST_GAME_PAUSE);
        const double lostAt = scene->world->state().worldTime;
        // Three ways to resume are tried in a row: the key, the message and the direct call. Each
        // has to be refused.
        pressR();
        scene->sendMsg({"resumeGame", Value(), norva::Table::make()});
        scene->resumeWorld();
        // Twenty frames hold ten updates. An unchanged worldTime shows that the battle did not run
        // on for a while and pause again.
        frames(20);
        EXPECT_EQ(scene->world->getState(), ST_GAME_PAUSE) << "the lost battle stays under its result";
        EXPECT_EQ(scene->world->state().worldTime, lostAt);
    }
}

TEST_F(ScenePlayTest, AHoldLiftsAPlacedHeroOnlyWhileTheWorldIsNotRunning)
{
    open();
    load();
    readyWorld();
    ASSERT_TRUE(worldSeats());
    // Puts h1 to h4 on bases 1 to 4, so base 2 has a hero to lift.
    scene->autoSetTower();
    ASSERT_TRUE(scene->world->buildLocs().list()[1].unit);
    const auto [x, y] = BASES[1];

    scene->world->setWorldState(ST_GAME_RUN);
    scene->holdAt(x, y);
    EXPECT_FALSE(scene->selectTower) << "during the run heroes stay";

    for (int state : {ST_GAME_SHOW, ST_GAME_START, ST_GAME_PAUSE}) {
        SCOPED_TRACE(state);
        scene->world->setWorldState(state);
        scene->holdAt(x, y);
        EXPECT_EQ(scene->selectTower, scene->world->buildLocs().list()[1].unit);
        EXPECT_EQ(scene->fromLoc, 2);
        // Released where it was lifted, the hero returns to its base, so each state starts from
        // the same field.
        scene->releaseAt(x, y);
        EXPECT_FALSE(scene->selectTower);
        EXPECT_FALSE(scene->fromLoc);
    }
    scene->holdAt(10, 10);
    EXPECT_FALSE(scene->selectTower) << "nothing under the finger";
}

TEST_F(ScenePlayTest, DropsSwapMoveSendBackOrReturnAndTheRecordFollows)
{
    open();
    load();
    readyWorld();
    ASSERT_TRUE(worldSeats());
    // One drop: the base lifted from, the point of release, and what the field, the saved
    // formation and the flag of h2 must be afterwards. The field and the formation are written out
    // separately because each is updated in its own right.
    struct Case {
        const char* what;
        int from;
        std::pair<double, double> drop;
        std::vector<std::string> bases;
        std::vector<std::string> record;
        bool h2InBattle;
    };
    // Bases 1 to 4 hold h1 to h4 at the start; the hero of base 2 (h2) is lifted.
    const std::vector<Case> cases = {
        {"on an occupied base: a swap", 2, BASES[2], {"h1", "h3", "h2", "h4", "-", "-"},
         {"h1", "h3", "h2", "h4", "-", "-"}, true},
        {"on an empty base: a move", 2, BASES[4], {"h1", "-", "h3", "h4", "h2", "-"},
         {"h1", "-", "h3", "h4", "h2", "-"}, true},
        {"below y 480: back to the roster", 2, {600, 500}, {"h1", "-", "h3", "h4", "-", "-"},
         {"h1", "-", "h3", "h4", "-", "-"}, false},
        {"elsewhere: back to its base", 2, {600, 200}, {"h1", "h2", "h3", "h4", "-", "-"},
         {"h1", "h2", "h3", "h4", "-", "-"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh field: every hero back to the roster, h1..h4 on bases 1..4.
        for (int n = 1; n <= static_cast<int>(BASES.size()); ++n)
            scene->world->useBuildLoc(std::nullopt, n, nullptr);
        gfGetDataBattleTower()->clear();
        for (auto& hero : gMgrTower()->towerList)
            hero->battle = false;
        frames(2);
        for (int i = 0; i < 4; ++i)
            scene->world->buildLocs().at(static_cast<int>(i) + 1)->unit = nullptr;
        scene->autoSetTower();
        ASSERT_EQ(unitsOnBases(), (std::vector<std::string>{"h1", "h2", "h3", "h4", "-", "-"}));
        scene->world->setWorldState(ST_GAME_PAUSE);
        // c.from counts from 1 and BASES from 0: base 2 is entry 1, at (430, 360).
        const auto [fx, fy] = BASES[static_cast<std::size_t>(c.from) - 1];
        scene->holdAt(fx, fy);
        ASSERT_TRUE(scene->selectTower);
        // The drag goes straight to the drop point, and the release is what decides. For the swap,
        // h2 is released at (540, 360), base 3, and h3 moves to base 2, which h2 had left.
        scene->dragAt(c.drop.first, c.drop.second);
        scene->releaseAt(c.drop.first, c.drop.second);
        EXPECT_EQ(unitsOnBases(), c.bases);
        EXPECT_EQ(record(), c.record);
        EXPECT_EQ(inBattle("h2"), c.h2InBattle);
    }
}

TEST_F(ScenePlayTest, TheBattleStartFillsEmptyBasesInRosterOrderOnlyWhenAllAreEmptyAndSavesTheRecord)
{
    // A formation saved beforehand and the field expected after the start. One hero who could be
    // placed is enough to stop the automatic filling: with h4 on base 3 the other bases stay empty
    // although h1 to h3 are free.
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> saved;
        std::vector<std::string> bases;
    };
    const std::vector<Case> cases = {
        {"every base empty", {}, {"h1", "h2", "h3", "h4", "-", "-"}},
        {"one base placed", {{3, "h4"}}, {"-", "-", "h4", "-", "-", "-"}},
        {"a saved hero no longer owned", {{1, "gone"}, {2, "h2"}}, {"-", "h2", "-", "-", "-", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the user data of the previous case. The data and the roster have to be given
        // again afterwards, before the scene opens.
        renewService("user data");
        initData(dir.file("docs"));
        giveRoster(4);
        open();
        load();
        readyWorld();
        auto rec = gfGetDataBattleTower();
        // Written after the loading, so the formation reaches the field through the explicit
        // buildSaveBattleTower call below.
        for (const auto& [base, index] : c.saved)
            rec->set(Value(base), Value(index));
        scene->buildSaveBattleTower();
        // The message that starts the battle: it fills an empty field and saves the formation.
        scene->sendMsg({"battle", Value(), norva::Table::make()});
        ASSERT_TRUE(worldSeats());
        EXPECT_EQ(unitsOnBases(), c.bases);
        // The same list serves for the record. In the third case "gone" is entered for base 1 and
        // finds no hero, so base 1 reads "-" in both, while h2 keeps base 2.
        EXPECT_EQ(record(), c.bases) << "a hero that is gone leaves the record";
        // Loaded back through the storage call, since the record in memory would look right even
        // if nothing had been saved.
        const Value stored = gfLoadData(Value(DATA_BATTLE_TOWER));
        ASSERT_TRUE(stored.isTable());
        // Base 1 stands for the rest: it has a stored entry exactly when the case expects a hero
        // there.
        EXPECT_EQ(stored.asTable()->get(Value(1)).isNil(), c.bases[0] == "-");
    }
}

TEST_F(ScenePlayTest, ASavedFormationKeepsEntriesForBasesTheMissionLacksOrThatAreTaken)
{
    open();
    load();
    readyWorld();
    auto rec = gfGetDataBattleTower();
    // The mission has six bases, so number 9 cannot be placed. The entry stays in the record and
    // only a log line tells of it.
    rec->set(Value(9), Value("h1"));
    // The key is text on purpose; it must still lead to base 2.
    rec->set(Value("2"), Value("h3"));
    scene->buildSaveBattleTower();
    EXPECT_EQ(rec->get(Value(9)), Value("h1")) << "kept for a mission that has the base";
    EXPECT_TRUE(log.contains("battleTower: no build base 9"));
    EXPECT_FALSE(inBattle("h3")) << "a saved formation does not mark its heroes";
    ASSERT_TRUE(worldSeats());
    ASSERT_TRUE(scene->world->buildLocs().list()[1].unit) << "a base number read back as text still places";
    EXPECT_EQ(scene->world->buildLocs().list()[1].unit->Index, Value("h3"));
}

TEST_F(ScenePlayTest, CreateTowerNeedsARosterPositionAndANewHeroDroppedOffEveryBaseGoesBack)
{
    open();
    load();
    readyWorld();
    struct Case {
        const char* what;
        Value hero;
    };
    // The roster position comes from the field id, not from DBId: the second record has a valid
    // DBId and is refused all the same. Id 40 exceeds the roster of four.
    const std::vector<Case> refused = {
        {"no record", Value()},
        {"a record without id", Value(norva::Table::record({{"DBId", Value(1011001)}}))},
        {"an id beyond the roster", Value(norva::Table::record({{"id", Value(40)}}))},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // The message carries the hero record followed by the x and y at which the hero appears.
        scene->sendMsg({"createTower", Value(), norva::Table::list({c.hero, Value(300), Value(300)})});
        EXPECT_FALSE(scene->selectTower);
    }
    EXPECT_TRUE(log.contains("createTower: the hero record has no roster position"));

    auto hero = gMgrTower()->towerList[2];
    scene->sendMsg({"createTower", Value(), norva::Table::list({Value(hero), Value(300), Value(300)})});
    ASSERT_TRUE(scene->selectTower);
    EXPECT_EQ(scene->selectTower->Index, Value("h3"));
    EXPECT_TRUE(inBattle("h3"));
    // A hero fresh from the roster has no base of origin. That is why the release at (600, 200)
    // sends it back to the roster, while a hero lifted from a base returns to that base from the
    // same point.
    EXPECT_FALSE(scene->fromLoc);
    scene->releaseAt(600, 200);
    EXPECT_FALSE(scene->selectTower);
    EXPECT_FALSE(inBattle("h3")) << "dropped off every base: back to the roster";
}

TEST_F(ScenePlayTest, NextMissionStopsAtTheLastMissionAndBackLevelOpensANewHub)
{
    struct Case {
        long long from, to;
    };
    // From 70001 the next mission is 70002; 70070 is the last, so the message leaves the scene on
    // it.
    for (const auto& c : {Case{70001, 70002}, Case{70070, 70070}}) {
        SCOPED_TRACE(c.from);
        open(c.from);
        load();
        scene->postMsg({"nextMission", Value(), norva::Table::make()});
        frames(1);
        EXPECT_EQ(scene->levelId, c.to);
        // The world has to follow as well, not only the scene's own levelId.
        EXPECT_EQ(scene->world->state().missionID, c.to);
    }
    // The hub replaces the scene inside its own message pass: the messages behind are dropped.
    auto world = std::weak_ptr<World>(scene->world);
    scene->postMsg({MSG_BACK_LEVEL, Value(), norva::Table::make()});
    // Queued behind the message that closes the scene, this is the one counted in "dropped
    // messages: 1".
    scene->postMsg({"setSpeed", Value(), norva::Table::record({{"speed", Value(2)}})});
    frames(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<SceneLevelSelect>(norva::SceneManager::get().getCurrentScene()));
    // The fixture still owns the old scene, which is why its state can be read after the hub has
    // taken over.
    EXPECT_TRUE(scene->isDisposed());
    EXPECT_FALSE(scene->world) << "the world goes with the scene";
    EXPECT_TRUE(world.expired());
    EXPECT_TRUE(log.contains("Play onDestroy"));
    EXPECT_TRUE(log.contains("dropped messages: 1"));
}

TEST_F(ScenePlayTest, TheWorldsCallsOpenTheResultWindowsAndHandTheHeroBack)
{
    open();
    load();
    // The flag is set by hand, as the heroes have not been placed here; resetTower finds the
    // roster entry by its Index and clears it.
    gMgrTower()->towerList[0]->battle = true;
    scene->resetTower(Value("h1"));
    EXPECT_FALSE(inBattle("h1"));

    const Value star(3), awards(norva::Table::list({Value(1)})), first(norva::Table::make());
    scene->gameWin(star, awards, first);
    scene->gameLose();
    ASSERT_EQ(windows.openedOf("wGameWin").size(), 1u);
    EXPECT_EQ(windows.openedOf("wGameWin")[0]->field("star"), star);
    EXPECT_EQ(windows.openedOf("wGameLose").size(), 1u);
    // A win and a loss each open an animation window beside their result window, which makes two.
    EXPECT_EQ(windows.openedOf("wGameAnim").size(), 2u);
    EXPECT_EQ(scene->renderScene(), std::static_pointer_cast<norva::Scene>(scene));
}

TEST_F(ScenePlayTest, TheLiftedHerosAnimationRestoresItAndLeavesARecycledHeroAlone)
{
    open();
    load();
    readyWorld();
    ASSERT_TRUE(worldSeats());
    scene->autoSetTower();
    scene->world->setWorldState(ST_GAME_SHOW);
    const auto [x, y] = BASES[0];
    scene->holdAt(x, y);
    ASSERT_TRUE(scene->selectTower);
    const auto& look = scene->selectTower->curSkill();
    ASSERT_TRUE(look && look->viewHandler());
    auto player = look->viewHandler()->getCurPlayer();
    ASSERT_TRUE(player);
    // Ten frames fall inside the 0.3 s of the animation and thirty go past its end. The first
    // checks see it under way, the later ones see scale and alpha back at exactly 1.
    frames(10);
    EXPECT_GT(player->getScl()[0], 1.0) << "growing towards 1.5 over 0.3 s";
    EXPECT_LT(player->getColor()[3], 1.0) << "fading";
    frames(20);
    EXPECT_EQ(player->getScl()[0], 1.0);
    EXPECT_EQ(player->getColor()[3], 1.0);
    scene->releaseAt(x, y);
    // Lifted and gone before the 0.3 s are over: nothing is touched afterwards.
    scene->holdAt(x, y);
    const auto lifted = scene->selectTower;
    ASSERT_TRUE(lifted);
    // Taken before the removal. The object itself stays reachable through lifted, so only its id
    // can tell that this life of it has ended.
    const auto life = lifted->objID();
    // Weak, because owning the picture here would hide whether the recycle let it go.
    std::weak_ptr<norva::DisplayObject> picture = lifted->curSkill()->viewHandler()->getCurPlayer();
    // The removal takes effect in updateObjects(), so the release in between still meets a hero
    // that is marked but not yet recycled.
    scene->world->removeObject(*scene->world->buildLocs().list()[0].unit);
    scene->releaseAt(600, 600);
    scene->world->updateObjects();
    // Runs well past the 0.3 s, so an animation step that still reached for the hero would show up
    // here.
    frames(30);
    EXPECT_FALSE(scene->selectTower) << "the release let the hero go";
    EXPECT_FALSE(lifted->checkID(life)) << "the hero's life ended with its recycle";
    if (auto p = picture.lock()) {
        EXPECT_EQ(p->getLayer(), nullptr) << "the recycled look left the battle";
    }
}

namespace {

// A window with empty hooks, as only its lifetime is tested. Its Args type makes it stand in for
// the story window, which is unregistered at the end under the name wStoryNew.
class HeldWindow : public plat::Object, public GameWindow {
public:
    using Args = wStoryNewArgs;
    std::string className() const override { return "HeldWindow"; }
    void buildUI(const Args&) {}
    void setPriority(double) override {}
};

} // namespace

TEST_F(ScenePlayTest, AWindowWhoseOpenerDropsItLivesWithTheBattleSceneAndGoesWithIt)
{
    // The test must not own the window: a shared pointer here would keep it from expiring.
    std::weak_ptr<HeldWindow> made;
    registerWindowClass([&made](const norva::Params&) {
        auto w = std::make_shared<HeldWindow>();
        made = w;
        return w;
    });
    open();
    load();
    // The world opens the story and keeps nothing of it.
    static_cast<void>(gMgrUI()->showStory(Value(MISSION), Value(0)));
    // The window is checked only after the manager has processed its queue, both after the opening
    // and after the change of scene.
    gMgrUI()->procRenderMsg();
    EXPECT_FALSE(made.expired());
    norva::SceneManager::get().openNextScene("after", norva::Scene::create());
    gMgrUI()->procRenderMsg();
    EXPECT_TRUE(made.expired());
    // The registered factory refers to the local variable made, so it must be gone before the test
    // returns.
    unregisterWindowClass("wStoryNew");
}
