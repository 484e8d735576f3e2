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

norva::Value modeValue(const std::optional<int>& mode)
{
    return mode ? norva::Value(static_cast<double>(*mode)) : norva::Value();
}

std::string missionText(long long missionId)
{
    return "关卡id:" + std::to_string(missionId);
}

// A skill item id written as a JSON key comes back as a text.
norva::Value itemIdOf(const norva::Value& key)
{
    if (!key.isString())
        return key;
    const std::string& s = key.asString();
    long long n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec == std::errc() && end == s.data() + s.size())
        return norva::Value(static_cast<double>(n));
    return key;
}

norva::Value awardEntry(const norva::Value& iconId, const norva::Value& count, const char* type)
{
    return norva::Value(norva::Table::record({{"iconId", iconId}, {"count", count}, {"type", type}}));
}

} // namespace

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
    auto self = std::static_pointer_cast<World>(shared_from_this());
    pairs.push_back({MSG_MISSION_STORY, method(self, &World::onMissionStoryResp)});
    pairs.push_back({MSG_MISSION_START, method(self, &World::onMissionStartResp)});
    pairs.push_back({MSG_MISSION_END, method(self, &World::onMissionEndResp)});
    pairs.push_back({MSG_CONTINUE_GAME, method(self, &World::continueGame)});
}

void World::laterThisLoad(int frames, std::function<void(World&)> fn)
{
    std::weak_ptr<World> weak = std::static_pointer_cast<World>(shared_from_this());
    norva::Executors::callLaterFrame(frames, [weak, load = m_loadNumber, fn = std::move(fn)] {
        auto world = weak.lock();
        if (!world || world->isDestroy || world->m_loadNumber != load)
            return;
        fn(*world);
    });
}

// ---- Loading ----

void World::loadMission(const std::weak_ptr<WorldScene>& s, long long missionId, std::optional<int> mode)
{
    scene = s;
    missionID = missionId;
    gameMode = mode;
    if (isDestroy) {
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
    m_lost = false;
    clearLossMark();

    useSkillData = norva::Table::record({{"skill1", 0}, {"skill2", 0}, {"skill3", 0}, {"skill4", 0}});
    auto& game = gCurGameData();
    game.missionID = norva::Value(static_cast<double>(missionId));
    game.gameMode = modeValue(mode);
    game.mission = mission;
    game.curEnergy = 0;
    worldTime = 0;
    lastFrameDT = 0;
    totalEnemyCount = 0;

    if (!m_worldFsmRoot)
        createWorldObjects();
    else
        removeAllObject();

    game.guide_once_event_.waitTime = false;
    releaseStartObj();
    m_userSkills.counts().clear();
    m_userSkills.getSkillPoints();

    const norva::Value mapValue = mission.get("mapName");
    createMap(mapValue.isString() ? mapValue.asString() : std::string());

    missionMaxHP = missionHP = mission.get("missionHP").asNumber(0);
    storys = norva::Table::make();
    if (const norva::Value list = mission.get("storys"); list.isTable()) {
        const auto& items = list.asTable()->listPart();
        for (std::size_t i = 0; i + 1 < items.size(); i += 2)
            storys->set(items[i], items[i + 1]);
    }

    cleanBuildLoc();
    const norva::Value locs = mission.get("buildLoc");
    createBuildLoc(locs.isTable() ? norva::Value(locs.asTable()->deepCopy()) : norva::Value());

    const WorldWaves::Loaded loaded = m_waves.load(mission, missionId, gameMode == GAME_MODE_FIRE);
    totalEnemyCount += loaded.enemyCount;
    createStartAndEnd(loaded.starts, loaded.ends);
    if (m_waves.pending().empty())
        norva::Log::e("EnemyGroups is empty!");

    // The opening's clock stands, whatever state the load came from.
    gamePaused = true;
    setNextState(ST_GAME_SHOW);
}

void World::createMap(const std::string& texture)
{
    if (!m_layers) {
        auto s = scene.lock();
        createMapLayers(s ? s->renderScene() : nullptr);
    }
    if (texture == mapName)
        return;
    if (bgMap)
        bgMap->dispose();
    // The map covers the view from its top-left corner, as the paths and bases are laid out.
    auto sprite = texture.empty() ? nullptr : gfGetSprite(texture, std::nullopt, std::nullopt, layer(-2));
    if (sprite)
        sprite->setPos(0, 0);
    bgMap = sprite;
    mapName = texture;
}

void World::createStartAndEnd(const std::map<double, double>& starts, const std::map<double, double>& ends)
{
    for (const auto& [x, y] : starts) {
        auto mark = makeViewDriver(norva::Value(static_cast<double>(ID_ANIM_START)));
        if (!mark) {
            norva::Log::e("createStartAndEnd: no start mark animation", static_cast<double>(ID_ANIM_START));
            break;
        }
        mark->setLayer(layer(-1));
        mark->setLoc(x, y + START_ANIM_Y_OFFSET, 0);
        mark->play(plat::Timer::Mode::Loop);
        startObj.push_back(std::move(mark));
    }
    endObj.clear();
    for (const auto& [x, y] : ends)
        if (auto end = createEndObject(x, y, 0))
            endObj.push_back(std::move(end));
}

void World::releaseStartObj()
{
    for (auto& mark : startObj)
        mark->release();
    startObj.clear();
}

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
    for (int id : WARM_UP_ANIMS)
        if (auto driver = pools.getExAs<AniDriver>("cAniDriver", norva::Value(static_cast<double>(id))))
            pools.put(driver);
}

// ---- The tick and the clock ----

void World::update(double engineTime)
{
    if (isDestroy)
        return;
    auto keep = shared_from_this();
    m_retiredDrivers.clear();
    const norva::Value arg(engineTime);
    FSMObject::update(norva::Args(&arg, 1));
    if (isDestroy)
        return;
    if (!gamePaused) {
        lastFrameDT = (engineTime - _lastFrameTime) * gGameSpeed;
        worldTime += lastFrameDT;
        _lastFrameTime = engineTime;
    } else {
        lastFrameDT = 0;
    }
    updateObjects();
}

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
    if (!isDestroy)
        setNextState(ST_GAME_PAUSE);
}

void World::resumeWorld()
{
    if (getState() != ST_GAME_PAUSE)
        return;
    if (m_lost) {
        norva::Log::w("resumeWorld: the battle is lost; only a relive or a new load goes on");
        return;
    }
    setNextState(ST_GAME_RESUME);
}

// ---- States ----

void World::enterShow(norva::Args)
{
    setGameSpeed(1);
    curStoryIndex = STORY_START_STATE;
    reqMsgFunc_missionStory(static_cast<double>(missionID), STORY_START_STATE);
    reportRequest("missionStory");
}

void World::enterStart(norva::Args)
{
    m_userSkills.refreshSkills();
    applyCombinationBuffs();
    hideBuildLoc();
    gamePaused = false;
    startGame = false;
    gameOver = false;
    storyShow = false;

    const std::uint64_t load = m_loadNumber;
    auto countDown = makeViewDriver(norva::Value(static_cast<double>(ID_ANIM_COUNT_DOWN)));
    if (!countDown) {
        norva::Log::e("the count-down animation is missing; the battle starts without it:",
                      static_cast<double>(ID_ANIM_COUNT_DOWN));
        laterThisLoad(2, [load](World& w) { w.countDownComplete(nullptr, load); });
        return;
    }
    countDown->setLayer(layer(2));
    countDown->setLoc(VIEW_W / 2.0, VIEW_H / 2.0, 0);
    const ViewDriver* raw = countDown.get();
    std::weak_ptr<World> weak = std::static_pointer_cast<World>(shared_from_this());
    countDown->setCompleteListener([weak, raw, load] {
        if (auto w = weak.lock())
            w->countDownComplete(raw, load);
    });
    m_countDowns.push_back(std::move(countDown));
    m_countDowns.back()->play(plat::Timer::Mode::Normal);
}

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
    if (isDestroy || load != m_loadNumber)
        return;
    if (auto s = scene.lock())
        s->startBattleUI(modeValue(gameMode));
    setNextState(ST_GAME_RUN);
    auto& bus = norva::MsgManager::get();
    if (gameMode == GAME_MODE_FIRE) {
        bus.postMsg(MSG_MISSION_BO, 1.0);
        bus.postMsg(MSG_SET_GOLD, static_cast<double>(FireModeData.BIANBIAN_DEFAULT_COUNT));
        reportHud(MSG_MISSION_BO);
        reportHud(MSG_SET_GOLD);
    } else {
        bus.postMsg(MSG_MISSION_MONSTER, static_cast<double>(totalEnemyCount));
        reportHud(MSG_MISSION_MONSTER);
    }
    hideBuildNum();
    m_userSkills.updateSkillCount();
    startGame = true;
}

void World::executeStart(norva::Args args)
{
    const double engineTime = args.empty() ? 0 : args[0].asNumber(0);
    _lastFrameTime = engineTime;
    gameStartTime = engineTime;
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
    const double T = worldTime;

    auto& once = gCurGameData().guide_once_event_;
    if (!once.waitTime && T >= GUIDE_WAIT_SECONDS) {
        once.waitTime = true;
        if (auto& run = tutorialSeams().runGuide)
            run(GUIDE_WAIT_TIME, norva::Value());
        else
            norva::Log::i("tutorial trigger without a tutorial manager:", GUIDE_WAIT_TIME);
    }

    m_waves.tick(T, gameMode == GAME_MODE_FIRE);

    if (m_waves.done() && !gameOver && m_physicsDistribution &&
        m_physicsDistribution->getSize(TYPE_ENEMY) < 1) {
        norva::Log::i("gameWin");
        gameOver = true;
        const auto items = static_cast<int>(
            std::min<std::size_t>(searchAllObject(TYPE_ITEM, 0, 0, 0, WHOLE_MAP_RADIUS).size(), 1000));
        const int frames = std::min(items * WIN_DELAY_PER_ITEM, WIN_DELAY_ITEMS_CAP) + WIN_DELAY_FRAMES;
        laterThisLoad(frames, [](World& w) { w.onGameOver(true); });
    }

    gameEndTime = engineTime;
}

void World::enterPause(norva::Args)
{
    _gamePausedTimeAt = _lastFrameTime;
    gamePaused = true;
}

void World::executeResume(norva::Args args)
{
    // Forward by the time paused, which lands on the engine time: the world time goes on where
    // it stopped.
    _lastFrameTime = args.empty() ? _lastFrameTime : args[0].asNumber(_lastFrameTime);
    gamePaused = false;
    setNextState(ST_GAME_RUN);
}

void World::executeOver(norva::Args)
{
    gamePaused = true;
    startGame = false;
}

// ---- Win, loss, relive ----

void World::onGameOver(bool isWin)
{
    m_reportedOutcome = isWin;
    if (BattleObserver* o = battleObserver())
        o->gameOver(isWin);
    if (isDestroy) {
        norva::Log::w("onGameOver: the world is disposed");
        return;
    }
    win = isWin;
    if (showRangeTower) {
        showRangeTower->hideRange();
        showRangeTower.reset();
    }
    curStoryIndex = STORY_END_STATE;
    if (isWin) {
        if (gHaveSdk) {
            useSkillData->set("missionId", norva::Value(missionText(missionID)));
            gfSdkReq_EventMore("关卡胜利，使用技能情况", norva::Value(useSkillData));
        }
        reqMsgFunc_missionStory(static_cast<double>(missionID), STORY_END_STATE);
        reportRequest("missionStory");
        return;
    }

    m_lost = true;
    if (gHaveSdk) {
        auto map = norva::Table::make();
        for (std::size_t i = 0; i < m_buildLocs.list().size(); ++i) {
            const auto& unit = m_buildLocs.list()[i].unit;
            if (!unit)
                continue;
            map->set("tower" + std::to_string(i + 1),
                     norva::Value("维金id:" + std::to_string(unit->id()) + ",等级:" +
                                  norva::toText(norva::Value(unit->level))));
        }
        map->set("missionId", norva::Value(missionText(missionID)));
        gfSdkReq_EventMore("关卡失败，上阵维金", norva::Value(map));
    }
    if (gameMode == GAME_MODE_FIRE) {
        if (auto custom = gfGetDataCustom(); custom && custom->number("maxLevel") < static_cast<double>(m_waves.wave())) {
            custom->set("maxLevel", norva::Value(static_cast<double>(m_waves.wave())));
            gfSaveDataCustom();
        }
        if (auto driver = scene.lock())
            driver->showGameOver(norva::Value(static_cast<double>(m_waves.wave())));
    } else if (auto s = scene.lock()) {
        s->gameLose();
    } else {
        norva::Log::w("onGameOver: no scene to show the loss");
    }
    setNextState(ST_GAME_PAUSE);
}

void World::loseOnce()
{
    if (m_lossReported)
        return;
    m_lossReported = true;
    onGameOver(false);
}

norva::Value World::continueGame(norva::Args args)
{
    if (isDestroy) {
        norva::Log::w("continueGame: the world is disposed");
        return {};
    }
    const bool over = !args.empty() && args[0].truthy();
    if (over) {
        setNextState(ST_GAME_OVER);
        return {};
    }
    m_lost = false;
    setNextState(ST_GAME_RESUME);
    norva::MsgManager::get().postMsg(MSG_REVIVE);
    return {};
}

// ---- Server exchanges ----

norva::Value World::onMissionStoryResp(norva::Args args)
{
    if (isDestroy) {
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
        state == ST_GAME_RUN || (state == ST_GAME_PAUSE && gameOver && curStoryIndex == STORY_END_STATE);
    if (step.get("IsOver").truthy()) {
        if (storyShow) {
            bus.sendMsg(MSG_NEXT_STORY);
            storyShow = false;
        }
        if (state == ST_GAME_SHOW) {
            if (auto s = scene.lock())
                s->buildSaveBattleTower();
            reqMsgFunc_missionStart(gCurGameData().missionID.asNumber(static_cast<double>(missionID)), false);
            reportRequest("missionStart");
        } else if (closing) {
            missionEndReq();
        }
        return {};
    }
    if (step.get("Next").truthy()) {
        reqMsgFunc_missionStory(static_cast<double>(missionID), curStoryIndex);
        reportRequest("missionStory");
        return {};
    }
    const norva::Value line = step.get("Story");
    if (!line.isTable()) {
        norva::Log::e("onMissionStoryResp: a story step without its line; dropped");
        return {};
    }
    if (storyShow) {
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
    storyShow = true;
    if (auto s = scene.lock())
        s->showStory(norva::Value(static_cast<double>(missionID)), norva::Value(static_cast<double>(storyState)));
    laterThisLoad(1, [line](World&) { norva::MsgManager::get().sendMsg(MSG_NEXT_STORY, line); });
    return {};
}

norva::Value World::onMissionStartResp(norva::Args args)
{
    if (isDestroy) {
        norva::Log::w("onMissionStartResp: the world is disposed; the reply is dropped");
        return {};
    }
    const norva::Value reply = args.empty() ? norva::Value() : args[0];
    const norva::Value dropList = reply.get("Data").get("Data").get("DropList");
    if (!dropList.isTable()) {
        norva::Log::e("onMissionStartResp: the reply has no drop list; the battle does not start");
        return {};
    }
    rebuildPendingLoots(dropList);
    resetReward();
    if (auto s = scene.lock())
        s->postMsg(SceneMessage{MSG_BATTLE, norva::Value(), norva::Table::make()});
    else
        norva::Log::w("onMissionStartResp: no scene to start the battle");
    return {};
}

void World::missionEndReq()
{
    std::vector<std::string> indexes;
    indexes.reserve(m_drops.tally().B.size());
    for (const norva::Value& hero : m_drops.tally().B)
        indexes.push_back(norva::toText(hero.get("Index")));
    reqMsgFunc_missionEnd(static_cast<double>(missionID), missionHP, win, gameEndTime - gameStartTime, m_drops.tally().G,
                          m_drops.tally().E, m_drops.tally().D, indexes);
    reportRequest("missionEnd");
}

norva::Value World::onMissionEndResp(norva::Args args)
{
    if (isDestroy) {
        norva::Log::w("onMissionEndResp: the world is disposed; the reply is dropped");
        return {};
    }
    const norva::Value result = args.empty() ? norva::Value() : args[0];
    if (!result.isTable()) {
        norva::Log::e("onMissionEndResp: the reply has no result record");
        return {};
    }
    if (!result.get("IsWin").truthy()) {
        setNextState(ST_GAME_OVER);
        return {};
    }

    auto awards = norva::Table::make();
    awards->setArrayHint(true);
    if (const norva::Value gold = result.get("Award").get("G"); gold.isTable() && gold.asTable()->length() > 0)
        awards->push(awardEntry(1.0, gold.asTable()->at(1), "G"));

    auto firstAwards = norva::Table::make();
    firstAwards->setArrayHint(true);
    if (const norva::Value first = result.get("FirstAward"); first.isTable()) {
        for (const norva::Value& award : first.asTable()->listPart()) {
            if (!award.isTable())
                continue;
            if (const norva::Value g = award.get("G"); g.isTable()) {
                for (const norva::Value& n : g.asTable()->listPart())
                    firstAwards->push(awardEntry(1.0, n, "G"));
            } else if (const norva::Value d = award.get("D"); d.isTable()) {
                for (const norva::Value& n : d.asTable()->listPart())
                    firstAwards->push(awardEntry(2.0, n, "D"));
            } else if (const norva::Value b = award.get("B"); b.isTable()) {
                for (const norva::Value& hero : b.asTable()->listPart()) {
                    if (!hero.isTable())
                        continue;
                    if (auto& roster = gMgrTower())
                        roster->updateTower(hero);
                    firstAwards->push(awardEntry(hero.get("DBId"), 1.0, "B"));
                }
            } else if (const norva::Value sk = award.get("S"); sk.isTable()) {
                for (const norva::Value& m : sk.asTable()->listPart())
                    if (m.isTable())
                        m.asTable()->forEach([&](const norva::Value& id, const norva::Value& count) {
                            firstAwards->push(awardEntry(itemIdOf(id), count, "S"));
                        });
            }
        }
    }
    if (auto s = scene.lock())
        s->gameWin(result.get("Star"), norva::Value(awards), norva::Value(firstAwards));
    else
        norva::Log::w("onMissionEndResp: no scene to show the win");
    checkNextBigMission();
    setNextState(ST_GAME_OVER);
    return {};
}

void World::checkNextBigMission()
{
    const long long next = missionID + 1;
    if (next % 10 == 1 && gfBigLevelUnlockEnabled(next).enabled) {
        reqMsgFunc_missionUnlock(static_cast<double>(next));
        reportRequest("missionUnlock");
    }
}

} // namespace velkin
