/*
 * Plays battles on a real World built from small tables: opening story, count-down, waves, win,
 * loss, relive, reload, endless mode and dispose. The constructor fills the tables, wires the
 * network modules and scripts a loopback server; a test may then swap tables or replies before it
 * loads. load hands the mission and scene to the world, play goes on to the running state, and
 * frame and tick move time forward on one shared counter, m_frame. The tests then read the world's
 * state, the server's request list, the recorded scene calls, the message bus and the log.
 */
#include "BattleFixture.h"
#include "battlekit/BusSpy.h"
#include "games/SceneInit.h"
#include "games/ShellWiring.h"
#include "games/globals/UserData.h"
#include "games/system/battle/EndObject.h"
#include "games/system/battle/Enemy.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/system/netmsg/NetWiring.h"
#include "network/ConnInfoHandlerManager.h"
#include "norva/core/Json.h"
#include "norva/util/Executors.h"
#include "platform/Clock.h"
#include "games/system/battle/Tower.h"
#include "support/FakeHost.h"
#include "support/NetKit.h"
#include "support/StandInWorldScene.h"

#include <gtest/gtest.h>

using namespace velkin;

namespace {

// Ids that key the tables below. LEVEL has two wave groups and CHAPTER_END one, while FIRE names
// just the first and last group of a range.
constexpr long long ENEMY_ID = 200101;
constexpr long long UNIT_VIEW = 510001;
constexpr long long LEVEL = 70001;
constexpr long long CHAPTER_END = 70010;
constexpr long long FIRE = 70301;

norva::Value row(std::initializer_list<std::pair<std::string_view, norva::Value>> fields)
{
    return norva::Value(norva::Table::record(fields));
}

norva::Value list(std::initializer_list<norva::Value> items)
{
    return norva::Value(norva::Table::list(items));
}

norva::Value num(long long n)
{
    return norva::Value(static_cast<double>(n));
}

// A wave group row: start, count, gap, index, path.
norva::Value group(double start, long long count, double gap, long long index, long long path)
{
    return row({{"enemyID", num(ENEMY_ID)},
                {"enemyCount", num(count)},
                {"startTime", start},
                {"deltaTime", gap},
                {"index", num(index)},
                {"pathID", num(path)}});
}

// The path has a single point, its end. A rect of 5, 5, 0, 0, 0, 0 shifts the whole path when a
// mission loads: a start at x 60 becomes 65 and an end at 880 becomes 885. Six zeros leave it
// where it is.
norva::Value path(long long id, double sx, double sy, double ex, double ey, norva::Value rect)
{
    return row({{"ID", num(id)},
                {"startRect", std::move(rect)},
                {"points", list({list({ex, ey, 0})})},
                {"startX", sx},
                {"startY", sy},
                {"startZ", 0},
                {"endX", ex},
                {"endY", ey},
                {"endZ", 0}});
}

norva::Value zeros()
{
    return list({0, 0, 0, 0, 0, 0});
}

// The missionHP of 10 is read back from the state, from an end object and from the mission-end
// request. The single build location is later fetched as buildLocs().at(1), so that index counts
// from 1.
norva::Value mission(long long id, norva::Value groups, norva::Value storys = list({0, 0, 0, 0}))
{
    return row({{"ID", num(id)},
                {"mapName", ""},
                {"missionHP", 10},
                {"storys", std::move(storys)},
                {"buildLoc", list({list({230, 250, 0})})},
                {"enemyGroups", std::move(groups)}});
}

// The fold sets the pairs from left to right, and each id passes through num, so keys are stored
// as doubles like the other numbers in the rows.
template <class... Rows> norva::Value rows(Rows... pairs)
{
    auto t = norva::Table::make();
    (t->set(num(pairs.first), pairs.second), ...);
    return norva::Value(t);
}

// The world on its own data, driven as the battle scene drives it (every second frame, with the
// engine time), its requests answered by a scripted server on the loopback through the real
// response handlers, and its scene a recording stand-in that starts the battle on "battle".
class WorldStatesTest : public battle_test::BattleFixture {
protected:
    // Runs anew for each test, so a table that one test replaces or an animation that it erases is
    // back in place for the next.
    WorldStatesTest()
    {
        norva::PoolManager::get().register_(
            TYPE_ENEMY, [](const norva::Value&, norva::Args) { return std::make_shared<Enemy>(); },
            [](const norva::ObjectPtr& o, norva::Args) {
                if (auto e = std::dynamic_pointer_cast<Enemy>(o))
                    e->init();
            });
        giveAnim(1, 30, 1);
        giveAnim(ID_ANIM_COUNT_DOWN, 30, 1); // a one-second count-down
        giveAnim(ID_ANIM_START, 30, 1);
        auto views = norva::Table::make();
        auto byName = norva::Table::make();
        // Enemies and end objects get the same five actions, all of them on animation 1, which is
        // registered above.
        for (const char* name : {"Create", "StandF", "StandSW", "MoveSW", "HurtF"})
            byName->set(name, row({{"viewAnimID", 1}, {"effAnims", norva::Table::make()}}));
        views->set(num(UNIT_VIEW), norva::Value(byName));
        views->set(num(ID_VIEW_END), norva::Value(byName));
        gfInitOneDataTable(DATA_KEY_VIEW, norva::Value(views));
        gfInitOneDataTable(DATA_KEY_ENEMY, rows(std::pair{ENEMY_ID, row({{"hp", 100},
                                                                          {"atk", 0},
                                                                          {"def", 0},
                                                                          {"radius", 20},
                                                                          {"vBase", 0},
                                                                          {"dmg", 5},
                                                                          {"viewID", num(UNIT_VIEW)}})}));
        // Paths 300001 and 300002 end at the same x, 880, but at different y, so a level that uses
        // both gets one end object, not two.
        gfInitOneDataTable(DATA_KEY_PATH, rows(std::pair{300001LL, path(300001, 40, 140, 880, 170, zeros())},
                                               std::pair{300002LL, path(300002, 40, 400, 880, 300, zeros())},
                                               std::pair{300003LL, path(300003, 60, 500, 880, 500,
                                                                        list({5, 5, 0, 0, 0, 0}))}));
        // LEVEL adds up to 2 + 1 = 3 enemies, with groups due at 3 s and 5 s. The three groups
        // from 7003011 on are one second apart with one enemy each; 7003012 is in no mission's
        // list and is reached just through the range.
        gfInitOneDataTable(DATA_KEY_ENEMY_GROUP,
                           rows(std::pair{7000101LL, group(3, 2, 1.4, 1, 300001)},
                                std::pair{7000102LL, group(5, 1, 1, 2, 300002)},
                                std::pair{7003011LL, group(0, 1, 1, 1, 300001)},
                                std::pair{7003012LL, group(1, 1, 1, 2, 300001)},
                                std::pair{7003013LL, group(2, 1, 1, 3, 300001)}));
        gfInitOneDataTable(DATA_KEY_MISSION,
                           rows(std::pair{LEVEL, mission(LEVEL, list({num(7000101), num(7000102)}))},
                                std::pair{CHAPTER_END, mission(CHAPTER_END, list({num(7000101)}))},
                                std::pair{FIRE, mission(FIRE, list({num(7003011), num(7003013)}))}));
        gCurGameData() = CurGameData{};

        norva::MsgManager::get().initialize();
        gfInitOneDataTable(norva::Value(DATA_KEY_BASE_INFO), norva::Value(norva::Table::make()));
        wireNetwork();
        bootSteps().bindGameModules();
        auto client = gfStartFakeServerHandler("fake");
        // The ASSERT macros return from the function and so cannot be used in a constructor; a
        // failed start is recorded here and the test body still runs.
        EXPECT_TRUE(client && client->start("fake", "", "", ConnInfoHandler::CONN_TYPE_LOCAL, client->callbacks()));
        server = std::make_unique<testing_support::ScriptedEndpoint>("fake", "fakeServer");
        // By default the server says that the story is over, so the opening and a win both pass
        // straight on to their next request.
        storyOver();
        // The drop list must be present even when empty: a start reply without one is logged and
        // the scene gets no battle message, which would leave the world in its opening.
        server->reply(CMD_MISSION_START,
                      {{CMD_MISSION_START_RESP,
                        R"({"Code":0,"Desc":"","Data":{"Data":{"MissionId":70001,"DropList":{"List":[],"BossList":[]}}}})"}});
        // The first awards cover two rows of one kind, a D beside a G, and an S written as an id
        // with its count. Four rows are expected from them.
        server->reply(CMD_MISSION_END,
                      {{CMD_MISSION_END_RESP,
                        R"({"Code":0,"Desc":"","Data":{"Result":{"IsWin":true,"Star":3,"Award":{"G":[50],"D":[2]},)"
                        R"("FirstAward":[{"G":[10,20]},{"D":[5],"G":[1]},{"S":[{"3200001":2}]}]}}})"}});
        worldScene = std::make_shared<Scene>();
    }
    // Undoes what a test left in globals. The guide hook can hold a lambda over a test's local
    // variables, so it must not stay set, and the tick slot is emptied before the connection
    // manager is taken away.
    ~WorldStatesTest() override
    {
        gCurGameData() = CurGameData{};
        tutorialSeams().runGuide = nullptr;
        server.reset();
        globalTickSlots().connMgr = nullptr;
        setConnMgr(nullptr);
    }

    // Answers the battle message by starting the battle at once, unless autoStart is off. The
    // world is held weakly, so the scene does not keep it alive, and a message that comes after
    // its end is just recorded.
    struct Scene : testing_support::StandInWorldScene {
        std::weak_ptr<World> world;
        bool autoStart = true;
        void postMsg(SceneMessage message) override
        {
            // Read before the move below, after which the message may no longer hold its id.
            const bool battle = message.msgId == "battle";
            StandInWorldScene::postMsg(std::move(message));
            if (auto w = world.lock(); battle && autoStart)
                w->setNextState(ST_GAME_START);
        }
    };

    void storyOver()
    {
        server->reply(CMD_MISSION_STORY,
                      {{CMD_MISSION_STORY_RESP, R"({"Code":0,"Desc":"","Data":{"Data":{"IsOver":true}}})"}});
    }

    // One frame of the game: the global tick (acting on every 6th frame), the action tree, then
    // the world on every second frame.
    void frame()
    {
        // The counter grows for the whole test, through reloads and new worlds, so the engine time
        // given to update does not go back. Frame 8 updates the world with 8 steps; frame 9 does
        // not update it.
        ++m_frame;
        onGlobalTick();
        frames(1);
        if (m_frame % 2 == 0)
            world->update(static_cast<double>(m_frame) * plat::Clock::STEP);
    }
    // Frames up to and including the next world update.
    void tick()
    {
        // Ends on an even frame whatever it started from, and so makes exactly one world update:
        // from 7 one frame reaches 8, from 8 two frames reach 10.
        frame();
        if (m_frame % 2 != 0)
            frame();
    }
    // Asks done before the first frame, so a condition already met gives 0. It is asked again at
    // the end and must therefore have no side effects. Running out of frames records a failure but
    // does not stop the test.
    int until(const std::function<bool()>& done, int maxFrames = 2000)
    {
        int n = 0;
        while (!done() && n < maxFrames) {
            frame();
            ++n;
        }
        EXPECT_TRUE(done()) << "not reached in " << maxFrames << " frames";
        return n;
    }
    void load(long long id, std::optional<int> mode = std::nullopt)
    {
        // Set on each load, because a test may have replaced the world since the last one and the
        // scene needs the current one to start its battle.
        worldScene->world = world;
        world->loadMission(worldScene, id, mode);
    }
    // Load, opening and count-down, to the first running tick still to come.
    void play(long long id, std::optional<int> mode = std::nullopt)
    {
        load(id, mode);
        until([&] { return world->getState() == ST_GAME_RUN; });
    }
    // Holds one entry for each matching request; the callers use just its size, often as a
    // difference, since the server's list keeps growing through a test.
    std::vector<int> requestsOf(int cmd) const
    {
        std::vector<int> out;
        for (const auto& r : server->requests())
            if (r.Cmd == cmd)
                out.push_back(r.Cmd);
        return out;
    }
    const velkin::MsgRecord* lastRequest(int cmd) const
    {
        // Stays null when no such request was sent, which the tests use both to wait for a request
        // and to rule one out. They read the record at once and do not keep the pointer across
        // further frames.
        const velkin::MsgRecord* found = nullptr;
        for (const auto& r : server->requests())
            if (r.Cmd == cmd)
                found = &r;
        return found;
    }
    void killAll()
    {
        // The search reaches past the paths used here, which lie within x 40 to 885 and y 140 to
        // 500. Enemies still to spawn are not touched, so callers first wait until no group is
        // pending or active.
        for (auto& obj : world->searchAllObject(TYPE_ENEMY, 480, 320, 0, 2000))
            obj->removeFromWorld();
    }

    std::unique_ptr<testing_support::ScriptedEndpoint> server;
    std::shared_ptr<Scene> worldScene;
    int m_frame = 0;
};

TEST_F(WorldStatesTest, TheOpeningAsksForTheStoryThenTheStartAndCountsDownIntoTheRun)
{
    battlekit::BusSpy bus;
    load(LEVEL);
    EXPECT_EQ(world->getState(), ST_GAME_SHOW);
    EXPECT_EQ(gCurGameData().missionID.asNumber(), LEVEL);
    EXPECT_TRUE(gCurGameData().gameMode.isNil());
    // Two enemies of group 7000101 and one of 7000102. The total is known at load, before any
    // enemy has appeared.
    EXPECT_EQ(world->state().totalEnemyCount, 3);
    EXPECT_EQ(world->state().missionHP, 10);
    until([&] { return world->getState() == ST_GAME_START; });
    ASSERT_EQ(server->requests().size(), 2u);
    EXPECT_EQ(server->requests()[0].Cmd, CMD_MISSION_STORY);
    // The default of -1 makes a missing State fail, since the expected value is itself 0. The
    // closing story asks with State 1.
    EXPECT_EQ(server->requests()[0].Data.get("State").asNumber(-1), 0);
    EXPECT_EQ(server->requests()[1].Cmd, CMD_MISSION_START);
    EXPECT_EQ(server->requests()[1].Data.get("MissionId").asNumber(), LEVEL);
    EXPECT_EQ(worldScene->calls, (std::vector<std::string>{"buildSaveBattleTower", "postMsg:battle"}));
    EXPECT_FALSE(world->state().startGame);

    // The count-down lasts its animation (one second: 60 frames); the clock stands meanwhile.
    const int counted = until([&] { return world->getState() == ST_GAME_RUN; });
    EXPECT_GE(counted, 59);
    EXPECT_LE(counted, 61);
    EXPECT_EQ(world->state().worldTime, 0);
    EXPECT_TRUE(world->state().startGame);
    // Six frames hold three world updates, enough for the enemy count to be announced and for the
    // clock to leave 0.
    for (int i = 0; i < 6; ++i)
        frame();
    auto monsters = bus.of(MSG_MISSION_MONSTER);
    ASSERT_FALSE(monsters.empty());
    EXPECT_EQ(monsters.front().args[0].asNumber(), 3);
    EXPECT_GT(world->state().worldTime, 0);
}

TEST_F(WorldStatesTest, GroupsStartOnePerTickAndEachSpawnsAfterItsGap)
{
    // In list order: due at once with two to spawn; due at once with none; due much later; due
    // at once behind the late one.
    gfInitOneDataTable(DATA_KEY_ENEMY_GROUP, rows(std::pair{1LL, group(0, 2, 0.05, 1, 300001)},
                                                  std::pair{2LL, group(0, 0, 1, 2, 300001)},
                                                  std::pair{3LL, group(1000, 1, 1, 3, 300001)},
                                                  std::pair{4LL, group(0, 1, 1, 4, 300001)}));
    gfInitOneDataTable(DATA_KEY_MISSION, rows(std::pair{LEVEL, mission(LEVEL, list({1, 2, 3, 4}))}));
    play(LEVEL);
    struct Expect {
        std::vector<long long> active; // group ids after the tick
        std::vector<long long> counts; // their createCount
    };
    // An update covers two frames, about 0.033 s, and the first group's gap is 0.05 s. It
    // therefore spawns on the second tick, is too early on the third and spawns again on the
    // fourth. A group whose count is used up leaves the active list.
    const Expect ticks[] = {
        {{1}, {0}},       // world time 0: the first starts, nothing spawns yet (0 < 0 fails)
        {{1}, {1}},       // the second starts and is removed at once, ending the scan
        {{1, 4}, {1, 1}}, // the fourth starts past the late third; the first waits its gap
        {{1}, {2}},       // the first spawns again; the fourth is done and goes, ending the scan
        {{}, {}},         // the first is done
    };
    int n = 0;
    for (const Expect& e : ticks) {
        SCOPED_TRACE(++n);
        // Taken before the tick, because a group's start is judged by the time that the previous
        // tick left behind.
        const double T = world->state().worldTime;
        tick();
        std::vector<long long> ids, counts;
        for (const auto& g : world->waves().active()) {
            ids.push_back(g.groupID);
            counts.push_back(g.createCount);
        }
        EXPECT_EQ(ids, e.active) << "T " << T;
        EXPECT_EQ(counts, e.counts) << "T " << T;
    }
    ASSERT_EQ(world->waves().pending().size(), 1u);
    EXPECT_EQ(world->waves().pending()[0].groupID, 3);
    // 2 + 0 + 1 enemies have spawned. The group due at 1000 s has not started, yet its enemy is
    // already part of the total of 4.
    EXPECT_EQ(world->physicsDistribution()->getSize(TYPE_ENEMY), 3u);
    EXPECT_EQ(world->state().totalEnemyCount, 4);
}

TEST_F(WorldStatesTest, PausingKeepsTheWorldTimeAndSpeedTwoDoublesItsSteps)
{
    play(LEVEL);
    // Lets the clock move away from 0 first, so that a clock reset by the pause would be noticed.
    for (int i = 0; i < 5; ++i)
        tick();
    world->pauseWorld();
    const double paused = world->state().worldTime;
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(world->state().worldTime, paused);
    EXPECT_EQ(world->state().lastFrameDT, 0);
    world->resumeWorld();
    tick(); // resumes: the clock restarts from this engine time
    EXPECT_EQ(world->getState(), ST_GAME_RUN);
    EXPECT_EQ(world->state().worldTime, paused) << "no jump over the pause";
    tick();
    const double one = world->state().lastFrameDT;
    EXPECT_GT(one, 0);
    world->setGameSpeed(2);
    const double before = world->state().worldTime;
    // tick ends on an even frame, so this is the very time of the last update, computed by the
    // same product. That is why the doubles below can be compared without a tolerance.
    const double engineBefore = static_cast<double>(m_frame) * plat::Clock::STEP;
    tick();
    const double engineNow = static_cast<double>(m_frame) * plat::Clock::STEP;
    EXPECT_EQ(world->state().lastFrameDT, (engineNow - engineBefore) * 2);
    EXPECT_EQ(world->state().worldTime, before + world->state().lastFrameDT);
    // The speed is a global that outlives this world, so it is put back for the tests that follow.
    gGameSpeed = 1;
}

TEST_F(WorldStatesTest, AWinWaitsForTheItemsLyingOnTheMapThenEndsTheMission)
{
    gfInitOneDataTable(DATA_KEY_ITEM, rows(std::pair{10004LL, row({{"ID", 10004}, {"viewID", num(UNIT_VIEW)}})}));
    struct Case {
        int items;
        int delay;
    };
    // The delay is 60 frames with nothing on the map and 100 with two items, which is 20 more for
    // each. Ten items give 180 and not 260, so it does not keep growing at that rate.
    for (const Case c : {Case{0, 60}, Case{2, 100}, Case{10, 180}}) {
        SCOPED_TRACE(c.items);
        // Each round gets a fresh world, while the server, the scene and the frame counter carry
        // on from the round before.
        world->dispose();
        world = World::create();
        play(LEVEL);
        until([&] { return world->waves().pending().empty() && world->waves().active().empty(); });
        for (int i = 0; i < c.items; ++i)
            world->addItem(10004, 100 + 10.0 * i, 100, 0, "E", 1);
        killAll();
        until([&] { return world->state().gameOver; });
        const int detected = m_frame;
        // The list of calls is shared by the three rounds, so a new call is recognised by growth
        // over this count.
        const std::size_t calls = seams.gameOvers.size();
        until([&] { return seams.gameOvers.size() > calls; });
        // The delayed call's first step is the frame after the tick that scheduled it.
        EXPECT_EQ(m_frame - detected, c.delay + 1);
        EXPECT_EQ(world->getState(), ST_GAME_RUN) << "items can still be picked meanwhile";
    }
    // No closing story: the mission end goes at the first story reply, and its reply shows the win.
    until([&] { return world->getState() == ST_GAME_OVER; });
    const auto* end = lastRequest(CMD_MISSION_END);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->Data.get("MissionId").asNumber(), LEVEL);
    EXPECT_EQ(end->Data.get("IsWin").asBool(), true);
    EXPECT_EQ(end->Data.get("MissionHP").asNumber(), 10);
    EXPECT_EQ(end->Data.get("Gold").asNumber(-1), 0);
    EXPECT_GT(end->Data.get("Time").asNumber(), 0);
    EXPECT_EQ(end->Data.get("VelkinIndexs").isNil(), true);
    // The first two worlds were disposed as soon as their win call was recorded, so the one win
    // shown belongs to the third round.
    ASSERT_EQ(worldScene->wins.size(), 1u);
    const auto& won = worldScene->wins[0];
    EXPECT_EQ(won.star.asNumber(), 3);
    EXPECT_EQ(norva::toJson(won.awards).value_or(""), R"([{"iconId":1,"count":50,"type":"G"}])");
    EXPECT_EQ(norva::toJson(won.firstAwards).value_or(""),
              R"([{"iconId":1,"count":10,"type":"G"},{"iconId":1,"count":20,"type":"G"},)"
              R"({"iconId":1,"count":1,"type":"G"},{"iconId":3200001,"count":2,"type":"S"}])")
        << "of G, D, B and S only the first present counts";
    EXPECT_TRUE(requestsOf(CMD_MISSION_UNLOCK).empty()) << "70002 opens no chapter";
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_TRUE(world->state().gamePaused);
    EXPECT_FALSE(world->state().startGame);
}

TEST_F(WorldStatesTest, AClosingStoryEndsTheMissionWhenItsLastLineIsDismissedAndARejectedEndKeepsTheRun)
{
    battlekit::BusSpy bus;
    play(LEVEL);
    int asked = 0;
    // Installed after play, because the opening sends the same command and would use up the first
    // answer. The first ask now gets a story line, later ones get the word that the story is over.
    server->on(CMD_MISSION_STORY, [&](const velkin::MsgRecord&) {
        ++asked;
        const char* json = asked == 1 ? R"({"Code":0,"Desc":"","Data":{"Data":{"IsOver":false,"Story":{"cmd":"msg","p1":"a"}}}})"
                                      : R"({"Code":0,"Desc":"","Data":{"Data":{"IsOver":true}}})";
        velkin::MsgRecord r;
        r.Cmd = CMD_MISSION_STORY_RESP;
        r.Data = norva::parseJson(json).value_or(norva::Value());
        return std::vector<velkin::MsgRecord>{r};
    });
    // An empty list sends nothing back, so the world is left waiting without a result.
    server->on(CMD_MISSION_END, [](const velkin::MsgRecord&) { return std::vector<velkin::MsgRecord>{}; });
    until([&] { return world->waves().pending().empty() && world->waves().active().empty(); });
    killAll();
    until([&] { return world->state().storyShow; });
    EXPECT_EQ(lastRequest(CMD_MISSION_STORY)->Data.get("State").asNumber(), 1);
    frame();
    frame();
    auto lines = bus.of(MSG_NEXT_STORY);
    ASSERT_EQ(lines.size(), 1u) << "the line one frame after the window opened";
    EXPECT_EQ(lines[0].args[0].get("p1").asString(), "a");
    // The end must wait while the line is still showing; it goes out once the next story reply
    // says IsOver.
    EXPECT_FALSE(lastRequest(CMD_MISSION_END));
    // The story window asks for the next step itself.
    reqMsgFunc_missionStory(LEVEL, 1);
    until([&] { return lastRequest(CMD_MISSION_END) != nullptr; });
    EXPECT_FALSE(world->state().storyShow);
    lines = bus.of(MSG_NEXT_STORY);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].args.empty() || lines[1].args[0].isNil()) << "closes the window";
    // The server refused the end (no reply): the run goes on with the win set.
    for (int i = 0; i < 30; ++i)
        tick();
    EXPECT_EQ(world->getState(), ST_GAME_RUN);
    EXPECT_TRUE(world->state().gameOver);
}

TEST_F(WorldStatesTest, AWinPausedDuringItsDelayStillEndsTheMission)
{
    play(LEVEL);
    until([&] { return world->waves().pending().empty() && world->waves().active().empty(); });
    killAll();
    until([&] { return world->state().gameOver; });
    // Comes right after the win is detected, so it falls inside the 60 frames that a win with no
    // items waits.
    world->pauseWorld();
    // The delay runs on frames, so the closing story's reply finds the battle paused.
    until([&] { return lastRequest(CMD_MISSION_END) != nullptr; });
    // The end reply has to take the world from its paused state to the finished one without a
    // resume in between.
    until([&] { return world->getState() == ST_GAME_OVER; });
    EXPECT_EQ(worldScene->wins.size(), 1u);
}

TEST_F(WorldStatesTest, WinningTheLastMissionOfAChapterUnlocksTheNextWhenTheStarsAllowIt)
{
    struct Case {
        long long mission;
        double stars;
        bool unlock;
    };
    // The three rows are enough stars at a chapter's end, too few stars there, and enough stars on
    // a mission that ends no chapter. The last shows that stars alone unlock nothing.
    for (const Case c : {Case{CHAPTER_END, 1000, true}, Case{CHAPTER_END, 0, false}, Case{LEVEL, 1000, false}}) {
        SCOPED_TRACE(c.mission);
        gfInitLevelData();
        gfSetMissionData(list({row({{"Id", 70001}, {"Star", c.stars}})}));
        const std::size_t before = requestsOf(CMD_MISSION_UNLOCK).size();
        // Set by hand and checked directly, so no battle has to be played. The world here has
        // loaded nothing.
        world->state().missionID = c.mission;
        world->checkNextBigMission();
        // The global tick acts on every 6th frame, so any six frames in a row contain one that can
        // carry the request to the server.
        for (int i = 0; i < 6; ++i)
            frame();
        const auto unlocks = requestsOf(CMD_MISSION_UNLOCK).size() - before;
        EXPECT_EQ(unlocks, c.unlock ? 1u : 0u);
        if (c.unlock) {
            // The mission to unlock is the one after the chapter's last: 70010 + 1 = 70011.
            EXPECT_EQ(lastRequest(CMD_MISSION_UNLOCK)->Data.get("missionId").asNumber(), 70011);
        }
    }
}

TEST_F(WorldStatesTest, ALostBattleResumesOnlyByARelivedOrANewLoadWithTheFullEnemyCount)
{
    battlekit::BusSpy bus;
    play(LEVEL);
    // Two enemies must be alive at the loss, so that the later reload has old ones to recycle and
    // a wrong count would show.
    until([&] { return world->physicsDistribution()->getSize(TYPE_ENEMY) >= 2; });
    ASSERT_EQ(world->endObjects().size(), 1u) << "both paths end at x 880";
    world->loseOnce();
    EXPECT_EQ(world->getState(), ST_GAME_PAUSE);
    EXPECT_EQ(worldScene->calls.back(), "gameLose");
    EXPECT_TRUE(world->isLost());
    // Being paused is not enough to resume: while the loss mark stands the call is logged and the
    // state stays as it is.
    world->resumeWorld();
    tick();
    EXPECT_EQ(world->getState(), ST_GAME_PAUSE) << "resume refused";
    EXPECT_TRUE(log.contains("resumeWorld: the battle is lost"));
    EXPECT_TRUE(requestsOf(CMD_MISSION_END).empty()) << "a loss sends no end";

    // The paid relive.
    world->continueGame({});
    EXPECT_FALSE(world->isLost());
    tick();
    EXPECT_EQ(world->getState(), ST_GAME_RUN);
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(bus.of(MSG_REVIVE).size(), 1u);
    EXPECT_EQ(world->state().missionHP, 10);

    // Lost again, then "againMission": the new load counts every enemy, whatever is still alive.
    world->loseOnce();
    EXPECT_TRUE(world->isLost());
    load(LEVEL);
    EXPECT_FALSE(world->isLost());
    EXPECT_EQ(world->state().totalEnemyCount, 3);
    // Gives the old enemies time to be recycled before the total is read again; a recycle that
    // still counted would bring it below 3.
    tick();
    tick();
    EXPECT_EQ(world->state().totalEnemyCount, 3) << "the old enemies' recycle counts nothing";
    EXPECT_EQ(world->physicsDistribution()->getSize(TYPE_ENEMY), 0u);
    until([&] { return world->getState() == ST_GAME_RUN; });
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(bus.of(MSG_MISSION_MONSTER).back().args[0].asNumber(), 3);
    // A relive with a true flag ends the battle.
    world->continueGame(std::vector<norva::Value>{norva::Value(true)});
    EXPECT_EQ(world->getState(), ST_GAME_OVER);
}

TEST_F(WorldStatesTest, DelayedCallsAfterAReloadOrTheDisposeDoNothing)
{
    battlekit::BusSpy bus;
    // The story line one frame later: a reload in between drops it.
    server->reply(CMD_MISSION_STORY, {{CMD_MISSION_STORY_RESP,
                                       R"({"Code":0,"Desc":"","Data":{"Data":{"IsOver":false,"Story":{"cmd":"msg"}}}})"}});
    load(LEVEL);
    until([&] { return world->state().storyShow; });
    // Changed before the second load, since that load asks for its story again and must not get a
    // line of its own, which would hide whether the old one was dropped.
    storyOver();
    load(LEVEL);
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_TRUE(bus.of(MSG_NEXT_STORY).empty());

    // The count-down completes after a reload: nothing starts, the new load's opening goes on.
    until([&] { return world->getState() == ST_GAME_START; });
    // Keeps the new load in its opening, so a late count-down from the old battle would be seen as
    // a change of state.
    worldScene->autoStart = false;
    load(LEVEL);
    // The count-down takes about 60 frames, so 70 are enough for the old one to run out.
    for (int i = 0; i < 70; ++i)
        frame();
    EXPECT_EQ(world->getState(), ST_GAME_SHOW);
    EXPECT_FALSE(world->state().startGame);

    // The win delay after a reload.
    worldScene->autoStart = true;
    // The battle message of this load came while autoStart was off, so the start state has to be
    // set by hand.
    world->setNextState(ST_GAME_START);
    until([&] { return world->getState() == ST_GAME_RUN; });
    until([&] { return world->waves().pending().empty() && world->waves().active().empty(); });
    killAll();
    until([&] { return world->state().gameOver; });
    worldScene->autoStart = false;
    load(LEVEL);
    // With no items on the map the win call would come after 61 frames, well within these 100.
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_TRUE(seams.gameOvers.empty());

    // A count-down in flight when the world goes.
    world->setNextState(ST_GAME_START);
    // The state set just before stays readable after the dispose. What must not happen is the
    // count-down's end setting startGame.
    world->dispose();
    for (int i = 0; i < 70; ++i)
        frame();
    EXPECT_FALSE(world->state().startGame);
    EXPECT_EQ(world->getState(), ST_GAME_START);
    EXPECT_TRUE(world->state().isDestroy);
    // Replies after the dispose are dropped with a line.
    world->onMissionStoryResp(std::vector<norva::Value>{row({{"IsOver", true}})});
    world->onMissionStartResp({});
    world->onMissionEndResp({});
    EXPECT_TRUE(log.contains("onMissionStoryResp: the world is disposed"));
    EXPECT_TRUE(log.contains("onMissionEndResp: the world is disposed"));
    // Leaves the fixture with a live world again for its teardown.
    world = World::create();
}

TEST_F(WorldStatesTest, TheEndlessModeRepeatsItsLastWaveEveryTwelveSecondsAndSavesTheBestWave)
{
    battlekit::BusSpy bus;
    play(FIRE, GAME_MODE_FIRE);
    // The mission's list holds just 7003011 and 7003013. In this mode they are the ends of a
    // range, so 7003012 is loaded between them.
    EXPECT_EQ(world->waves().pending().size(), 3u) << "the range 7003011 to 7003013";
    struct Start {
        double before, after, due;
    };
    std::vector<Start> starts;
    // 1500 ticks are 3000 frames, about 50 s. The groups are due at 0, 1, 2, 14, 26 and 38 s,
    // which leaves room over the five starts asked for below.
    for (int i = 0; i < 1500; ++i) {
        const double T = world->state().worldTime;
        const auto activeBefore = world->waves().active().size();
        const double due = world->waves().pending().front().startTime;
        const auto pendingBefore = world->waves().pending().size();
        tick();
        EXPECT_FALSE(world->waves().pending().empty());
        EXPECT_LE(world->waves().wave(), 3);
        // A start can show in three ways. When the last group is replaced by its own copy the
        // pending count stays the same, and then a longer active list or a new due time at the
        // front gives it away.
        if (world->waves().active().size() > activeBefore ||
            (world->waves().pending().size() != pendingBefore) ||
            world->waves().pending().front().startTime != due)
            starts.push_back({T, world->state().worldTime, due});
    }
    ASSERT_GE(starts.size(), 5u);
    // Each group starts on the first tick whose world time (the previous tick's) reaches it.
    double expectDue = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(starts[i].before, starts[i].due);
        // The first three starts are the loaded groups, due at 0, 1 and 2 s. From the fourth on
        // each is a copy: 2 + 12 = 14, then 26.
        if (i >= 3) {
            EXPECT_EQ(starts[i].due, expectDue + 12) << "each copy 12 s after the one it copies";
        }
        expectDue = starts[i].due;
    }
    std::vector<double> waves;
    for (const auto& m : bus.of(MSG_MISSION_BO))
        waves.push_back(m.args[0].asNumber());
    // The copies raise no further wave number: it stays at 3 however often the last wave repeats.
    EXPECT_EQ(waves, (std::vector<double>{1, 1, 2, 3}));
    EXPECT_EQ(world->state().totalEnemyCount, 3) << "the endless mode keeps no count";

    // Set below the wave reached, so the loss has a better result to save: 3 replaces 1.
    gfGetDataCustom()->set("maxLevel", 1);
    world->loseOnce();
    EXPECT_EQ(gfGetDataCustom()->number("maxLevel"), 3);
    // In this mode a loss still pauses the world, but the scene is not asked for its lose window.
    // The empty check comes first because back() needs an element.
    EXPECT_TRUE(worldScene->calls.empty() || worldScene->calls.back() != "gameLose");
    EXPECT_EQ(world->getState(), ST_GAME_PAUSE);
}

TEST_F(WorldStatesTest, StartMarksAndEndObjectsStandOnePerDistinctX)
{
    // One group for each path, so that all three paths take part in placing the marks.
    gfInitOneDataTable(DATA_KEY_ENEMY_GROUP, rows(std::pair{1LL, group(0, 1, 1, 1, 300001)},
                                                  std::pair{2LL, group(0, 1, 1, 2, 300002)},
                                                  std::pair{3LL, group(0, 1, 1, 3, 300003)}));
    gfInitOneDataTable(DATA_KEY_MISSION, rows(std::pair{LEVEL, mission(LEVEL, list({1, 2, 3}))}));
    load(LEVEL);
    // Starts at x 40 (twice) and 65 (60 + the fixed offset 5); ends at 880 (twice, the later y
    // wins) and 885.
    EXPECT_EQ(world->startMarkCount(), 2u);
    ASSERT_EQ(world->endObjects().size(), 2u);
    EXPECT_EQ(world->endObjects()[0]->x(), 880);
    // 300 comes from path 300002, the later of the two that end at x 880; path 300001 would have
    // given 170.
    EXPECT_EQ(world->endObjects()[0]->y(), 300);
    EXPECT_EQ(world->endObjects()[1]->x(), 885);
    EXPECT_EQ(std::dynamic_pointer_cast<EndObject>(world->endObjects()[1])->hp(), 10);
    EXPECT_EQ(world->waves().pending()[2].path.startX, 65);
    // The offset moves the path's points as well as its start, so the walk ends where the end
    // object stands.
    EXPECT_EQ(world->waves().pending()[2].path.points[0][0], 885);
}

TEST_F(WorldStatesTest, TheWaitTriggerIsRaisedOnceAt21SecondsOfWorldTime)
{
    std::vector<double> raised;
    // The hook is called with other keys too as a battle goes on, so just this one is recorded,
    // together with the world time at which it came.
    tutorialSeams().runGuide = [&](const std::string& key, const norva::Value&) {
        if (key == "GAME_WAIT_time")
            raised.push_back(world->state().worldTime);
    };
    // The one group is due at 1000 s, so the battle keeps running with nothing to spawn and no win
    // to cut it short.
    gfInitOneDataTable(DATA_KEY_ENEMY_GROUP, rows(std::pair{1LL, group(1000, 1, 1, 1, 300001)}));
    gfInitOneDataTable(DATA_KEY_MISSION, rows(std::pair{LEVEL, mission(LEVEL, list({1}))}));
    play(LEVEL);
    double before = 0;
    // The limit of 30 s ends the loop if the trigger does not come, and the size check below then
    // fails.
    while (raised.empty() && world->state().worldTime < 30) {
        before = world->state().worldTime;
        tick();
    }
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_GE(before, 21.0) << "the previous tick's time reached it";
    for (int i = 0; i < 30; ++i)
        tick();
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_TRUE(gCurGameData().guide_once_event_.waitTime);
    // Loading resets the flag, so a new load can raise the trigger again.
    load(LEVEL);
    EXPECT_FALSE(gCurGameData().guide_once_event_.waitTime) << "once per loaded mission";
}

TEST_F(WorldStatesTest, BadInputIsLoggedAndLeavesASafeResult)
{
    // No mission row: nothing changes.
    load(LEVEL);
    // The missing row has to be found before anything is changed: state and enemy total are
    // compared with those of the good load.
    const int state = world->getState();
    world->loadMission(worldScene, 79999, std::nullopt);
    EXPECT_TRUE(log.contains("loadMission: the mission is nil."));
    EXPECT_EQ(world->getState(), state);
    EXPECT_EQ(world->state().totalEnemyCount, 3);

    // A group without a row, a group whose path has none, a start rectangle of five numbers.
    gfInitOneDataTable(DATA_KEY_PATH, rows(std::pair{300001LL, path(300001, 40, 140, 880, 170, list({1, 2, 3, 4, 5}))}));
    gfInitOneDataTable(DATA_KEY_ENEMY_GROUP, rows(std::pair{1LL, group(0, 4, 1, 1, 300001)},
                                                  std::pair{2LL, group(0, 5, 1, 2, 399999)}));
    gfInitOneDataTable(DATA_KEY_MISSION, rows(std::pair{LEVEL, mission(LEVEL, list({1, 2, 3}))},
                                              std::pair{CHAPTER_END, mission(CHAPTER_END, list({}))}));
    load(LEVEL);
    EXPECT_TRUE(log.contains("get enemy group failed 3 , misssion id is  70001"));
    EXPECT_TRUE(log.contains("get path failed"));
    EXPECT_TRUE(log.contains("processPath: startRect is not six numbers"));
    // Just the first group's 4 enemies count. The 5 of the group without a path are left out, and
    // so is group 3, which has no row.
    EXPECT_EQ(world->state().totalEnemyCount, 4);
    ASSERT_EQ(world->waves().pending().size(), 1u);
    // The rectangle of five numbers is ignored as a whole: its first value, 1, would have moved
    // the start to 41.
    EXPECT_EQ(world->waves().pending()[0].path.startX, 40);

    // Replies without their records.
    const int show = world->getState();
    // Posted messages are compared by number, as the opening may have sent some already.
    const std::size_t posted = worldScene->posted.size();
    // Three different gaps: no argument at all, a table without the expected record, and a string
    // where a table belongs. Each is logged and leaves the state alone.
    world->onMissionStoryResp({});
    world->onMissionStartResp(std::vector<norva::Value>{row({{"Code", 0}})});
    world->onMissionEndResp(std::vector<norva::Value>{norva::Value("nope")});
    EXPECT_TRUE(log.contains("onMissionStoryResp: the reply has no story record"));
    EXPECT_TRUE(log.contains("onMissionStartResp: the reply has no drop list"));
    EXPECT_TRUE(log.contains("onMissionEndResp: the reply has no result record"));
    EXPECT_EQ(world->getState(), show);
    EXPECT_EQ(worldScene->posted.size(), posted) << "no battle without the drops";

    // A story line in a state that shows none is dropped.
    world->setNextState(ST_GAME_OVER);
    world->onMissionStoryResp(std::vector<norva::Value>{row({{"IsOver", false}, {"Story", row({{"cmd", "msg"}})}})});
    EXPECT_TRUE(log.contains("onMissionStoryResp: world state is err!"));
    EXPECT_FALSE(world->state().storyShow);

    // No group at all: won on the first running tick.
    log.clear();
    // CHAPTER_END now has an empty group list. It still passes through opening and count-down, and
    // the win comes on a running tick because nothing is pending, active or alive.
    play(CHAPTER_END);
    EXPECT_TRUE(log.contains("EnemyGroups is empty!"));
    tick();
    EXPECT_TRUE(world->state().gameOver);
}

} // namespace

namespace {

TEST_F(WorldStatesTest, AMissingCountDownAnimationStillStartsTheBattleTwoFramesLater)
{
    // Removes the entry from a global table; the fixture's constructor adds it again for the next
    // test.
    velkin::timedAnimTable().erase(ID_ANIM_COUNT_DOWN);
    load(LEVEL);
    until([&] { return world->getState() == ST_GAME_START; });
    EXPECT_TRUE(log.contains("the count-down animation is missing"));
    const int counted = until([&] { return world->getState() == ST_GAME_RUN; });
    // Two frames for the delayed call, plus the wait for the next world update, which comes on
    // even frames. A real count-down would take about 60.
    EXPECT_LE(counted, 4);
    EXPECT_TRUE(world->state().startGame);
}

TEST_F(WorldStatesTest, TheResultsGoToTheAnalyticsOnlyWithThePlatformSdk)
{
    testing_support::FakeHostScope host;
    // Turned on before the battle and off again between the two wins, so the second win must leave
    // no event.
    gHaveSdk = true;
    play(LEVEL);
    auto hero = std::dynamic_pointer_cast<Tower>(norva::PoolManager::get().get(TYPE_TOWER));
    ASSERT_TRUE(hero);
    hero->setId(100101);
    hero->level = 3;
    ASSERT_TRUE(world->buildLocs().at(1));
    // Placed straight on the location, without building, so that the loss has one unit to report
    // with its id and level.
    world->buildLocs().at(1)->unit = hero;
    world->loseOnce();
    // Taken off the location before it goes back to the pool, so the world does not keep a unit
    // that the pool may hand out again.
    world->buildLocs().at(1)->unit.reset();
    norva::PoolManager::get().put(hero);
    world->onGameOver(true);
    gHaveSdk = false;
    world->onGameOver(true);

    std::vector<std::string> events;
    // The host records other messages too; those without a text eventId are skipped.
    for (const auto& sent : host.host().sent())
        if (sent.data.get("eventId").isString())
            events.push_back(sent.data.get("eventId").asString() + " " +
                             norva::toJson(sent.data.get("map")).value_or(""));
    // Exactly two events in this order: the loss with the placed unit, then the first win with
    // four skill counts of 0, as none was used. The list would have a third entry if the win
    // without the SDK were sent.
    EXPECT_EQ(events, (std::vector<std::string>{
                          R"(关卡失败，上阵维金 {"tower1":"维金id:100101,等级:3","missionId":"关卡id:70001"})",
                          R"(关卡胜利，使用技能情况 {"skill1":0,"skill2":0,"skill3":0,"skill4":0,"missionId":"关卡id:70001"})"}));
}

} // namespace
