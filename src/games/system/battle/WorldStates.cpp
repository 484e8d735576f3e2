/*
 * Drives a battle through its states: a mission is loaded, its opening story shown, the count-down
 * played, the waves run, and the win or loss closed. loadMission resets the shared m_state and
 * enters the show state; from there server replies, the count-down's completion and the run tick
 * each choose the next state. update steps the state machine first and then the world clock, which
 * stands still while gamePaused is set. Delayed work carries the load number it was made under, so
 * a call left from an earlier mission does nothing in a new one.
 */
#include "games/system/battle/World.h"

#include "games/factory/AniDriver.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "games/model/Sound.h"
#include "games/sdk/SdkBridge.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/Enemy.h"
#include "games/system/battle/Tower.h"
#include "games/system/battle/WorldScene.h"
#include "games/system/guide/TutorialSeams.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Table.h"
#include "norva/display/DisplayObject.h"
#include "norva/display/Layer.h"
#include "norva/display/Sprite.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/Executors.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace velkin {

namespace {

constexpr const char* GUIDE_WAIT_TIME = "GAME_WAIT_time";
constexpr double GUIDE_WAIT_SECONDS = 21;
// The win waits for the items still lying on the map to be picked up: 20 frames each, at most
// 120, then 60 more.
constexpr int WIN_DELAY_FRAMES = 60;
constexpr int WIN_DELAY_PER_ITEM = 20;
constexpr int WIN_DELAY_ITEMS_CAP = 120;
// A search circle that covers the whole map.
constexpr double WHOLE_MAP_RADIUS = 2000;
constexpr int WARM_UP_ANIMS[] = {901263, 901266, 901269, 901053};

// The observer is optional; without one nothing is reported.
void reportRequest(std::string_view name)
{
    if (BattleObserver* o = battleObserver())
        o->request(name);
}

void reportHud(std::string_view msgId)
{
    if (BattleObserver* o = battleObserver())
        o->hudMessage(msgId);
}

// The level mode, which has no mode number, becomes nil.
norva::Value modeValue(const std::optional<int>& mode)
{
    return mode ? norva::Value(static_cast<double>(*mode)) : norva::Value();
}

} // namespace

// The handlers are given in the order enter, execute, leave. Resume acts in its execute handler
// because it needs the engine time that update passes along, which an enter handler here does not
// use.
void World::registerStates()
{
    registerState<World>(ST_GAME_SHOW, &World::enterShow, nullptr, nullptr);
    registerState<World>(ST_GAME_STORY, nullptr, nullptr, nullptr);
    registerState<World>(ST_GAME_START, &World::enterStart, &World::executeStart, nullptr);
    registerState<World>(ST_GAME_RUN, &World::enterRun, &World::executeRun, &World::leaveRun);
    registerState<World>(ST_GAME_PAUSE, &World::enterPause, nullptr, nullptr);
    registerState<World>(ST_GAME_RESUME, nullptr, &World::executeResume, nullptr);
    registerState<World>(ST_GAME_OVER, nullptr, &World::executeOver, nullptr);
}

void World::joinStateBus(std::vector<norva::MsgHandler::Pair>& pairs)
{
    // shared_from_this needs the world to be owned by a shared_ptr already, so this cannot be
    // called from its constructor.
    auto self = std::static_pointer_cast<World>(shared_from_this());
    pairs.push_back({MSG_MISSION_STORY, method(self, &World::onMissionStoryResp)});
    pairs.push_back({MSG_MISSION_START, method(self, &World::onMissionStartResp)});
    pairs.push_back({MSG_MISSION_END, method(self, &World::onMissionEndResp)});
    pairs.push_back({MSG_CONTINUE_GAME, method(self, &World::continueGame)});
}

// Runs fn after the given number of frames, unless the world has gone, was disposed or has loaded
// another mission by then. The callback holds only a weak pointer, so a waiting call does not keep
// the world alive.
void World::laterThisLoad(int frames, std::function<void(World&)> fn)
{
    std::weak_ptr<World> weak = std::static_pointer_cast<World>(shared_from_this());
    norva::Executors::callLaterFrame(frames, [weak, load = m_loadNumber, fn = std::move(fn)] {
        auto world = weak.lock();
        if (!world || world->m_state.isDestroy || world->m_loadNumber != load)
            return;
        fn(*world);
    });
}

// ---- Loading ----

void World::loadMission(const std::weak_ptr<WorldScene>& s, long long missionId, std::optional<int> mode)
{
    m_scene = s;
    m_state.missionID = missionId;
    m_state.gameMode = mode;
    if (m_state.isDestroy) {
        norva::Log::e("loadMission: the world is disposed; mission id:", static_cast<double>(missionId));
        return;
    }
    const norva::Value mission = gfGetData(norva::Value(DATA_KEY_MISSION), norva::Value(static_cast<double>(missionId)));
    if (!mission.isTable()) {
        norva::Log::e("loadMission: the mission is nil.");
        return;
    }
    // Every delayed call of the load before this one finds the number changed and does nothing.
    ++m_loadNumber;
    m_outcome.reset();

    m_state.useSkillData = norva::Table::record({{"skill1", 0}, {"skill2", 0}, {"skill3", 0}, {"skill4", 0}});
    auto& game = gCurGameData();
    game.missionID = norva::Value(static_cast<double>(missionId));
    game.gameMode = modeValue(mode);
    game.mission = mission;
    game.curEnergy = 0;
    m_state.worldTime = 0;
    m_state.lastFrameDT = 0;
    m_state.totalEnemyCount = 0;

    // The first load builds the world's objects; later loads keep them and only empty the world.
    if (!m_worldFsmRoot)
        createWorldObjects();
    else
        removeAllObject();

    game.guide_once_event_.waitTime = false;
    releaseStartObj();
    // The clear must come first: in the endless mode getSkillPoints only fills in missing ids, so
    // the last battle's counts would otherwise carry over.
    m_userSkills.counts().clear();
    m_userSkills.getSkillPoints();

    const norva::Value mapValue = mission.get("mapName");
    createMap(mapValue.isString() ? mapValue.asString() : std::string());

    m_state.missionMaxHP = m_state.missionHP = mission.get("missionHP").asNumber(0);
    m_state.storys = norva::Table::make();
    if (const norva::Value list = mission.get("storys"); list.isTable()) {
        const auto& items = list.asTable()->listPart();
        // The list is flat, with keys and values in turn. Five items give two pairs, and the
        // fifth, a key without a value, is left out.
        for (std::size_t i = 0; i + 1 < items.size(); i += 2)
            m_state.storys->set(items[i], items[i + 1]);
    }

    cleanBuildLoc();
    const norva::Value locs = mission.get("buildLoc");
    // The deep copy keeps changes to the build places out of the mission row, which gCurGameData
    // also refers to.
    createBuildLoc(locs.isTable() ? norva::Value(locs.asTable()->deepCopy()) : norva::Value());

    // The waves are loaded before the marks are made, because the start and end points come out of
    // this call.
    const WorldWaves::Loaded loaded = m_waves.load(mission, missionId, m_state.gameMode == GAME_MODE_FIRE);
    m_state.totalEnemyCount += loaded.enemyCount;
    createStartAndEnd(loaded.starts, loaded.ends);
    if (m_waves.pending().empty())
        norva::Log::e("EnemyGroups is empty!");

    // The opening's clock stands, whatever state the load came from.
    m_state.gamePaused = true;
    setNextState(ST_GAME_SHOW);
}

void World::createMap(const std::string& texture)
{
    if (!m_layers) {
        auto s = m_scene.lock();
        createMapLayers(s ? s->renderScene() : nullptr);
    }
    // A reload of the same map keeps the background sprite that is already there.
    if (texture == m_state.mapName)
        return;
    if (m_bgMap)
        m_bgMap->dispose();
    // The map covers the view from its top-left corner, as the paths and bases are laid out.
    auto sprite = texture.empty() ? nullptr : gfGetSprite(texture, std::nullopt, std::nullopt, layer(-2));
    if (sprite)
        sprite->setPos(0, 0);
    m_bgMap = sprite;
    m_state.mapName = texture;
}

// Both maps are keyed by x, so each x holds a single point. Start marks are appended and rely on
// releaseStartObj having run before; the end objects are replaced here.
void World::createStartAndEnd(const std::map<double, double>& starts, const std::map<double, double>& ends)
{
    for (const auto& [x, y] : starts) {
        auto mark = makeViewDriver(norva::Value(static_cast<double>(ID_ANIM_START)));
        if (!mark) {
            norva::Log::e("createStartAndEnd: no start mark animation", static_cast<double>(ID_ANIM_START));
            // Every mark uses the same animation id, so the remaining ones are not tried after a
            // failure.
            break;
        }
        mark->setLayer(layer(-1));
        mark->setLoc(x, y + START_ANIM_Y_OFFSET, 0);
        mark->play(plat::Timer::Mode::Loop);
        m_startObj.push_back(std::move(mark));
    }
    m_endObj.clear();
    for (const auto& [x, y] : ends)
        if (auto end = createEndObject(x, y, 0))
            m_endObj.push_back(std::move(end));
}

void World::releaseStartObj()
{
    for (auto& mark : m_startObj)
        mark->release();
    m_startObj.clear();
}

// The retired drivers were already released in countDownComplete, so they are only dropped here.
void World::releaseCountDowns()
{
    for (auto& driver : m_countDowns)
        driver->release();
    m_countDowns.clear();
    m_retiredDrivers.clear();
}

void World::loadRes()
{
    auto& pools = norva::PoolManager::get();
    if (!pools.isRegistered("cAniDriver")) {
        norva::Log::w("loadRes: no animation driver pool");
        return;
    }
    // Each driver is taken out and put straight back, which leaves the pool with one made before
    // the battle asks for it.
    for (int id : WARM_UP_ANIMS)
        if (auto driver = pools.getExAs<AniDriver>("cAniDriver", norva::Value(static_cast<double>(id))))
            pools.put(driver);
}

// ---- The tick and the clock ----

void World::update(double engineTime)
{
    if (m_state.isDestroy)
        return;
    // A state handler may dispose the world or drop its last outside reference; this keeps the
    // object alive to the end of the tick, and isDestroy is read again after the handlers.
    auto keep = shared_from_this();
    m_retiredDrivers.clear();
    const norva::Value arg(engineTime);
    FSMObject::update(norva::Args(&arg, 1));
    if (m_state.isDestroy)
        return;
    if (!m_state.gamePaused) {
        // World time grows by engine time multiplied by the game speed: a frame of 0.05 at speed 2
        // adds 0.1.
        m_state.lastFrameDT = (engineTime - m_state.lastFrameTime) * gGameSpeed;
        m_state.worldTime += m_state.lastFrameDT;
        m_state.lastFrameTime = engineTime;
    } else {
        m_state.lastFrameDT = 0;
    }
    updateObjects();
}

// The global speed is set even before the world has objects. Each living physics object then gets
// it for its animation too, as that speed is held per object.
void World::setGameSpeed(double speed)
{
    gGameSpeed = speed;
    if (!m_worldFsmRoot)
        return;
    for (const auto& [index, weak] : m_worldFsmRoot->fsmObjects())
        if (auto obj = weak.lock())
            if (auto* p = dynamic_cast<PhysicsObject*>(obj.get()))
                p->setAnimSpeed(speed);
}

void World::pauseWorld()
{
    if (!m_state.isDestroy)
        setNextState(ST_GAME_PAUSE);
}

void World::resumeWorld()
{
    if (getState() != ST_GAME_PAUSE)
        return;
    // A lost battle also sits in the pause state, so the state alone does not tell whether it may
    // go on.
    if (m_outcome.lost()) {
        norva::Log::w("resumeWorld: the battle is lost; only a relive or a new load goes on");
        return;
    }
    setNextState(ST_GAME_RESUME);
}

// ---- States ----

void World::enterShow(norva::Args)
{
    setGameSpeed(1);
    // Remembered because a reply with Next asks for the following line with this same index. The
    // answer arrives in onMissionStoryResp.
    m_state.curStoryIndex = STORY_START_STATE;
    reqMsgFunc_missionStory(static_cast<double>(m_state.missionID), STORY_START_STATE);
    reportRequest("missionStory");
}

void World::enterStart(norva::Args)
{
    m_userSkills.refreshSkills();
    applyCombinationBuffs();
    hideBuildLoc();
    m_state.gamePaused = false;
    m_state.startGame = false;
    m_state.gameOver = false;
    m_state.storyShow = false;

    const std::uint64_t load = m_loadNumber;
    auto countDown = makeViewDriver(norva::Value(static_cast<double>(ID_ANIM_COUNT_DOWN)));
    if (!countDown) {
        norva::Log::e("the count-down animation is missing; the battle starts without it:",
                      static_cast<double>(ID_ANIM_COUNT_DOWN));
        // Deferred by two frames so that countDownComplete does not change the state from inside
        // this enter handler. A null driver tells it that there is nothing to release.
        laterThisLoad(2, [load](World& w) { w.countDownComplete(nullptr, load); });
        return;
    }
    countDown->setLayer(layer(2));
    countDown->setLoc(VIEW_W / 2.0, VIEW_H / 2.0, 0);
    // The raw pointer only identifies the driver in m_countDowns; the listener does not own it,
    // and it holds the world weakly.
    const ViewDriver* raw = countDown.get();
    std::weak_ptr<World> weak = std::static_pointer_cast<World>(shared_from_this());
    countDown->setCompleteListener([weak, raw, load] {
        if (auto w = weak.lock())
            w->countDownComplete(raw, load);
    });
    // Stored before it plays, so its completion finds it in the list.
    m_countDowns.push_back(std::move(countDown));
    m_countDowns.back()->play(plat::Timer::Mode::Normal);
}

// Retires the finished driver first, even when its load is out of date, and only then decides
// whether the battle may begin. A count-down from an earlier mission thus cleans up after itself
// without starting the new one.
void World::countDownComplete(const ViewDriver* driver, std::uint64_t load)
{
    if (driver) {
        auto it = std::find_if(m_countDowns.begin(), m_countDowns.end(),
                               [driver](const std::unique_ptr<ViewDriver>& d) { return d.get() == driver; });
        if (it != m_countDowns.end()) {
            (*it)->release();
            // Dropped on the next tick: this runs inside the driver's own completion.
            m_retiredDrivers.push_back(std::move(*it));
            m_countDowns.erase(it);
        }
    }
    if (m_state.isDestroy || load != m_loadNumber)
        return;
    if (auto s = m_scene.lock())
        s->startBattleUI(modeValue(m_state.gameMode));
    setNextState(ST_GAME_RUN);
    auto& bus = norva::MsgManager::get();
    if (m_state.gameMode == GAME_MODE_FIRE) {
        bus.postMsg(MSG_MISSION_BO, 1.0);
        bus.postMsg(MSG_SET_GOLD, static_cast<double>(FireModeData.BIANBIAN_DEFAULT_COUNT));
        reportHud(MSG_MISSION_BO);
        reportHud(MSG_SET_GOLD);
    } else {
        bus.postMsg(MSG_MISSION_MONSTER, static_cast<double>(m_state.totalEnemyCount));
        reportHud(MSG_MISSION_MONSTER);
    }
    hideBuildNum();
    // In the level mode this reads the counts anew; in the endless mode it keeps those present
    // since the load.
    m_userSkills.updateSkillCount();
    m_state.startGame = true;
}

// Sets the last frame time to the current one on each tick, so the step that update computes next
// is 0 and the world time stands during the count-down even though gamePaused is false. The last
// such tick remains as the start time.
void World::executeStart(norva::Args args)
{
    const double engineTime = args.empty() ? 0 : args[0].asNumber(0);
    m_state.lastFrameTime = engineTime;
    m_state.gameStartTime = engineTime;
}

void World::enterRun(norva::Args)
{
    if (auto& sound = gSound())
        sound->playSound(norva::Value(static_cast<double>(ID_SRC_SOUND_BG_GAME)), true);
}

void World::leaveRun(norva::Args)
{
    if (auto& sound = gSound())
        sound->stopSound(norva::Value(static_cast<double>(ID_SRC_SOUND_BG_GAME)));
}

void World::executeRun(norva::Args args)
{
    const double engineTime = args.empty() ? 0 : args[0].asNumber(0);
    const double T = m_state.worldTime;

    auto& once = gCurGameData().guide_once_event_;
    // Fires once per load, since loadMission resets the flag. The flag is set even when no
    // tutorial is attached, so the log line is not repeated on each tick.
    if (!once.waitTime && T >= GUIDE_WAIT_SECONDS) {
        once.waitTime = true;
        if (auto& run = tutorialSeams().runGuide)
            run(GUIDE_WAIT_TIME, norva::Value());
        else
            norva::Log::i("tutorial trigger without a tutorial manager:", GUIDE_WAIT_TIME);
    }

    m_waves.tick(T, m_state.gameMode == GAME_MODE_FIRE);

    // The battle is won when no waves are left and no enemy is on the map. gameOver is set at
    // once, because the condition stays true during the delay and would otherwise schedule a win
    // on every tick.
    if (m_waves.done() && !m_state.gameOver && m_physicsDistribution &&
        m_physicsDistribution->getSize(TYPE_ENEMY) < 1) {
        norva::Log::i("gameWin");
        m_state.gameOver = true;
        // The count is capped before it is multiplied, which keeps the product within int.
        const auto items = static_cast<int>(
            std::min<std::size_t>(searchAllObject(TYPE_ITEM, 0, 0, 0, WHOLE_MAP_RADIUS).size(), 1000));
        // No items give 60 frames, 3 items give 3 * 20 + 60 = 120, and 10 items reach the cap with
        // 120 + 60 = 180.
        const int frames = std::min(items * WIN_DELAY_PER_ITEM, WIN_DELAY_ITEMS_CAP) + WIN_DELAY_FRAMES;
        laterThisLoad(frames, [](World& w) { w.onGameOver(true); });
    }

    // Overwritten on each run tick, so it keeps the last one when the battle leaves this state.
    m_state.gameEndTime = engineTime;
}

void World::enterPause(norva::Args)
{
    m_state.pausedTimeAt = m_state.lastFrameTime;
    m_state.gamePaused = true;
}

void World::executeResume(norva::Args args)
{
    // Forward by the time paused, which lands on the engine time: the world time goes on where
    // it stopped.
    m_state.lastFrameTime = args.empty() ? m_state.lastFrameTime : args[0].asNumber(m_state.lastFrameTime);
    m_state.gamePaused = false;
    setNextState(ST_GAME_RUN);
}

// Stops the clock here, as a battle can reach this state straight from the run without a pause.
void World::executeOver(norva::Args)
{
    m_state.gamePaused = true;
    m_state.startGame = false;
}

// ---- Win, loss, relive ----

void World::onGameOver(bool isWin)
{
    m_outcome.setReported(isWin);
    if (BattleObserver* o = battleObserver())
        o->gameOver(isWin);
    if (m_state.isDestroy) {
        norva::Log::w("onGameOver: the world is disposed");
        return;
    }
    m_outcome.gameOver(isWin);
}

void World::hideShownRange()
{
    if (m_showRangeTower) {
        m_showRangeTower->hideRange();
        m_showRangeTower.reset();
    }
}

// Several causes of loss may arrive together; takeLoss decides whether this one is reported.
void World::loseOnce()
{
    if (m_outcome.takeLoss())
        onGameOver(false);
}

// A truthy first argument ends the battle; no argument or a falsy one means a relive.
norva::Value World::continueGame(norva::Args args)
{
    if (m_state.isDestroy) {
        norva::Log::w("continueGame: the world is disposed");
        return {};
    }
    const bool over = !args.empty() && args[0].truthy();
    if (over) {
        setNextState(ST_GAME_OVER);
        return {};
    }
    m_outcome.relive();
    // Set directly, since resumeWorld accepts only a paused world whose battle is not lost. The
    // relive comes first, so the outcome is updated before the battle runs on.
    setNextState(ST_GAME_RESUME);
    norva::MsgManager::get().postMsg(MSG_REVIVE);
    return {};
}

// ---- Server exchanges ----

norva::Value World::onMissionStoryResp(norva::Args args)
{
    if (m_state.isDestroy) {
        norva::Log::w("onMissionStoryResp: the world is disposed; the reply is dropped");
        return {};
    }
    const norva::Value step = args.empty() ? norva::Value() : args[0];
    if (!step.isTable()) {
        norva::Log::e("onMissionStoryResp: the reply has no story record");
        return {};
    }
    auto& bus = norva::MsgManager::get();
    const int state = getState();
    // A won battle paused during its win delay or its closing story still closes: otherwise
    // the reply finds the pause, nothing sends the mission end, and the win is lost.
    const bool closing =
        state == ST_GAME_RUN || (state == ST_GAME_PAUSE && m_state.gameOver && m_state.curStoryIndex == STORY_END_STATE);
    if (step.get("IsOver").truthy()) {
        if (m_state.storyShow) {
            // Sent without a line, which marks the end of the story. The flag is cleared so that a
            // later story opens its own view.
            bus.sendMsg(MSG_NEXT_STORY);
            m_state.storyShow = false;
        }
        if (state == ST_GAME_SHOW) {
            if (auto s = m_scene.lock())
                s->buildSaveBattleTower();
            // The saved towers are placed before the start request. The battle itself waits for
            // the reply in onMissionStartResp.
            reqMsgFunc_missionStart(gCurGameData().missionID.asNumber(static_cast<double>(m_state.missionID)), false);
            reportRequest("missionStart");
        } else if (closing) {
            missionEndReq();
        }
        return {};
    }
    if (step.get("Next").truthy()) {
        reqMsgFunc_missionStory(static_cast<double>(m_state.missionID), m_state.curStoryIndex);
        reportRequest("missionStory");
        return {};
    }
    const norva::Value line = step.get("Story");
    if (!line.isTable()) {
        norva::Log::e("onMissionStoryResp: a story step without its line; dropped");
        return {};
    }
    // With the story already open, the line goes straight to it. Only the first line takes the
    // longer way below.
    if (m_state.storyShow) {
        bus.sendMsg(MSG_NEXT_STORY, line);
        return {};
    }
    int storyState = STORY_START_STATE;
    if (state == ST_GAME_SHOW) {
        storyState = STORY_START_STATE;
    } else if (closing) {
        storyState = STORY_END_STATE;
    } else {
        norva::Log::e("onMissionStoryResp: world state is err!");
        return {};
    }
    m_state.storyShow = true;
    if (auto s = m_scene.lock())
        s->showStory(norva::Value(static_cast<double>(m_state.missionID)), norva::Value(static_cast<double>(storyState)));
    // The first line follows one frame after showStory. laterThisLoad drops it if another mission
    // is loaded in between.
    laterThisLoad(1, [line](World&) { norva::MsgManager::get().sendMsg(MSG_NEXT_STORY, line); });
    return {};
}

norva::Value World::onMissionStartResp(norva::Args args)
{
    if (m_state.isDestroy) {
        norva::Log::w("onMissionStartResp: the world is disposed; the reply is dropped");
        return {};
    }
    const norva::Value reply = args.empty() ? norva::Value() : args[0];
    // The drop list lies two Data levels deep. Without it the loot cannot be assigned, so the
    // world stays in the show state.
    const norva::Value dropList = reply.get("Data").get("Data").get("DropList");
    if (!dropList.isTable()) {
        norva::Log::e("onMissionStartResp: the reply has no drop list; the battle does not start");
        return {};
    }
    // Loot and reward are prepared before the scene gets MSG_BATTLE, so the battle does not begin
    // with those of the previous one.
    rebuildPendingLoots(dropList);
    resetReward();
    if (auto s = m_scene.lock())
        s->postMsg(SceneMessage{MSG_BATTLE, norva::Value(), norva::Table::make()});
    else
        norva::Log::w("onMissionStartResp: no scene to start the battle");
    return {};
}

norva::Value World::onMissionEndResp(norva::Args args)
{
    if (m_state.isDestroy) {
        norva::Log::w("onMissionEndResp: the world is disposed; the reply is dropped");
        return {};
    }
    const norva::Value result = args.empty() ? norva::Value() : args[0];
    if (!result.isTable()) {
        norva::Log::e("onMissionEndResp: the reply has no result record");
        return {};
    }
    // A result that is not a win goes straight to the over state with nothing shown from here.
    if (!result.get("IsWin").truthy()) {
        setNextState(ST_GAME_OVER);
        return {};
    }

    // The win is shown from the server's result record, before the over state stops the clock on
    // its next tick.
    m_outcome.showWin(result);
    setNextState(ST_GAME_OVER);
    return {};
}

} // namespace velkin
