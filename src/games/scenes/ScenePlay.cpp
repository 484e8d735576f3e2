/*
 * Runs a battle scene around one World: it loads the mission in steps, feeds it frames, touches
 * and keys, and turns messages and gestures into hero placement. The world exists from loading
 * step 60 until onDestroy, so code that uses it tests it first. A hero in the player's hand is
 * selectTower, with its old base in fromLoc; a hold or a createTower message fills them, a drag
 * moves the hero and a release puts it down. Placements go into the formation record, which
 * onBattle saves and buildSaveBattleTower reads back.
 */
#include "games/scenes/ScenePlay.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/TowerItem.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/model/Sound.h"
#include "games/scenes/SceneLevelSelect.h"
#include "games/system/battle/PhysicsDistribution.h"
#include "games/system/battle/Skill.h"
#include "games/system/battle/Tower.h"
#include "games/system/battle/ViewHandler.h"
#include "games/system/battle/World.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Json.h"
#include "norva/core/Application.h"
#include "norva/display/Animation.h"
#include "norva/display/Layer.h"
#include "norva/event/hammer/Hammer.h"
#include "norva/factory/AniHelper.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/Executors.h"
#include "norva/util/Logger.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"
#include "platform/Random.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

namespace velkin {

namespace {

// The codes are the ASCII values of the lower-case letters: g is 103 and z is 122.
constexpr int KEY_G = 103;
constexpr int KEY_M = 109;
constexpr int KEY_N = 110;
constexpr int KEY_P = 112;
constexpr int KEY_Q = 113;
constexpr int KEY_R = 114;
constexpr int KEY_W = 119;
constexpr int KEY_X = 120;
constexpr int KEY_Z = 122;

// State that outlives a single scene. frameToggle is 0 or 1 and picks the frames that update the
// world; keySpeed is the speed last chosen with q and w, from 1 to MAX_KEY_SPEED. A new ScenePlay
// goes on with the values the last one left until resetShared sets both to 1.
struct Shared {
    int frameToggle = 1;
    int keySpeed = 1;
};

Shared& shared()
{
    static Shared s;
    return s;
}

// The formation record's keys are base numbers; one read back from the record file may be the
// number's text.
std::optional<int> baseNumberOf(const norva::Value& key)
{
    double n = 0;
    if (key.isNumber()) {
        n = key.asNumber(0);
    } else if (key.isString()) {
        const std::string& s = key.asString();
        int parsed = 0;
        auto res = std::from_chars(s.data(), s.data() + s.size(), parsed);
        // The whole text must be a number: "12" gives 12, while "12a" leaves a rest and "" does
        // not parse, so both give nothing.
        if (res.ec != std::errc() || res.ptr != s.data() + s.size())
            return std::nullopt;
        n = parsed;
    } else {
        return std::nullopt;
    }
    // Bases count from 1. The range is tested before the casts, so a large value never reaches a
    // conversion to int; 2.5 fails the last test because its int is 2.
    if (n < 1 || n > 1e6 || n != static_cast<double>(static_cast<int>(n)))
        return std::nullopt;
    return static_cast<int>(n);
}

norva::TablePtr formation()
{
    return gfGetDataBattleTower();
}

// Notes which hero stands on a base, under the base's number as key. A nil index forgets the base.
// Without a record nothing happens.
void formationSet(int base, const norva::Value& index)
{
    auto record = formation();
    if (!record)
        return;
    // The text form of the key goes first. Otherwise base 3 could be held under both "3" and 3,
    // with two different heroes.
    record->set(norva::Value(std::to_string(base)), norva::Value());
    record->set(norva::Value(static_cast<double>(base)), index);
}

void formationClear(int base)
{
    formationSet(base, norva::Value());
}

std::string indexText(const norva::Value& index)
{
    return index.isNil() ? std::string() : norva::toText(index);
}

} // namespace

int ScenePlay::frameToggle()
{
    return shared().frameToggle;
}

int ScenePlay::keySpeed()
{
    return shared().keySpeed;
}

void ScenePlay::resetShared()
{
    // The whole struct is replaced, so a field added to Shared is reset as well.
    shared() = Shared{};
}

norva::ScenePtr ScenePlay::selfAsScene()
{
    return std::dynamic_pointer_cast<norva::SceneContract>(shared_from_this());
}

// The scene owns the world, so the world is given a weak pointer back; a strong one would keep
// both alive for good.
std::weak_ptr<WorldScene> ScenePlay::selfAsWorldScene()
{
    return std::dynamic_pointer_cast<WorldScene>(shared_from_this());
}

std::shared_ptr<norva::Scene> ScenePlay::renderScene()
{
    return std::static_pointer_cast<norva::Scene>(shared_from_this());
}

void ScenePlay::onCreate(const norva::Params& params)
{
    if (params) {
        levelId = static_cast<long long>(params->number("levelId", 0));
        const norva::Value mode = params->get("gameMode");
        // The mode keeps its default unless the parameters carry a number; a missing level, in
        // contrast, becomes 0.
        if (mode.isNumber())
            gameMode = static_cast<int>(mode.asNumber(0));
    }
    loadingStep = 0;
    isLoading = true;
    norva::Logger::debug("Play onCreate");
    // The back button acts as pause. The application may keep this handler longer than the scene
    // lives, so it holds the scene weakly and does nothing for one that is gone or disposed; it
    // returns true either way.
    std::weak_ptr<ScenePlay> weak = std::static_pointer_cast<ScenePlay>(shared_from_this());
    norva::Application::get().registerBackButtonEvent([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed())
            self->onPause();
        return true;
    });
}

void ScenePlay::onLoading()
{
    stepLoading(*this, loadingStep, [this](int step) {
        switch (step) {
        // The order matters: step 60 makes the world whose resources step 70 loads. Step 70 still
        // tests it, since the scene could have let it go in between.
        case 40:
            registerPlayMessages();
            if (gMgrUI())
                gMgrUI()->showTip(selfAsScene());
            break;
        case 60:
            world = World::create();
            // The seed is set before the mission loads, so random draws made during the load
            // repeat from run to run too.
            if (battleLaunch().seed)
                plat::random::seed(*battleLaunch().seed);
            world->loadMission(selfAsWorldScene(), levelId, gameMode);
            bindGestures();
            break;
        case 70:
            if (world)
                world->loadRes();
            break;
        default:
            break;
        }
    });
}

// Attaches the gesture recogniser to the world's layer 0, once. If that layer does not exist yet
// the call does nothing, and onEnterFrame tries again before each world update until it succeeds.
void ScenePlay::bindGestures()
{
    if (layerHammer || !world)
        return;
    auto layer = world->layer(0);
    if (!layer)
        return;
    layerHammer = norva::hammer::Hammer::create(layer);
    // The scene owns the recogniser and the recogniser keeps this callback, so capturing the scene
    // strongly would form a cycle.
    std::weak_ptr<ScenePlay> weak = std::static_pointer_cast<ScenePlay>(shared_from_this());
    layerHammer->on("drag release hold tap", norva::EventCallback([weak](norva::Event& e) {
                        auto self = weak.lock();
                        auto record = e.data.asObjectOf<norva::hammer::GestureRecord>();
                        if (!self || self->isDisposed() || !record)
                            return;
                        const double x = record->center.x, y = record->center.y;
                        if (e.type == "drag") {
                            self->dragAt(x, y);
                        } else if (e.type == "release") {
                            self->releaseAt(x, y);
                        } else if (e.type == "hold") {
                            norva::Logger::debug("layerHammer hold");
                            self->holdAt(x, y);
                        }
                    }));
}

void ScenePlay::registerPlayMessages()
{
    registerShortageMessages(*this);
    // The cast is unchecked. It holds as long as these handlers are called with the ScenePlay that
    // registered them, so they must not be registered on another kind of scene.
    auto play = [](SceneBase_& s) -> ScenePlay& { return static_cast<ScenePlay&>(s); };
    registerMsgHandler(MSG_BATTLE, [play](SceneBase_& s, const SceneMessage&) {
        play(s).onBattle();
        return norva::Value();
    });
    registerMsgHandler(MSG_BUILD_SAVE_BATTLE_TOWER, [play](SceneBase_& s, const SceneMessage&) {
        play(s).buildSaveBattleTower();
        return norva::Value();
    });
    registerMsgHandler(MSG_AUTO, [play](SceneBase_& s, const SceneMessage&) {
        play(s).autoSetTower();
        return norva::Value();
    });
    registerMsgHandler(MSG_CREATE_TOWER, [play](SceneBase_& s, const SceneMessage& m) {
        play(s).onCreateTower(m);
        return norva::Value();
    });
    registerMsgHandler(MSG_BACK_LEVEL, [](SceneBase_&, const SceneMessage&) {
        openLevelSelect();
        return norva::Value();
    });
    registerMsgHandler(MSG_AGAIN_MISSION, [play](SceneBase_& s, const SceneMessage&) {
        norva::MsgManager::get().postMsg(MSG_DISPOSE_BATTLE);
        play(s).reloadMission(play(s).levelId);
        return norva::Value();
    });
    registerMsgHandler(MSG_NEXT_MISSION, [play](SceneBase_& s, const SceneMessage&) {
        norva::MsgManager::get().postMsg(MSG_DISPOSE_BATTLE);
        ScenePlay& p = play(s);
        // Capped at the last mission: asking for the next one there loads the same mission again.
        p.levelId = std::min<long long>(p.levelId + 1, MISSION_ID_MAX);
        p.reloadMission(p.levelId);
        return norva::Value();
    });
    registerMsgHandler(MSG_PAUSE_GAME, [play](SceneBase_& s, const SceneMessage&) {
        play(s).onPause();
        return norva::Value();
    });
    registerMsgHandler(MSG_RESUME_GAME, [play](SceneBase_& s, const SceneMessage&) {
        play(s).onResume();
        return norva::Value();
    });
    registerMsgHandler(MSG_SET_SPEED, [play](SceneBase_& s, const SceneMessage& m) {
        ScenePlay& p = play(s);
        const norva::Value speed = m.data ? m.data->get("speed") : norva::Value();
        // A message without a numeric speed leaves the world's speed as it was. The speed set
        // below acts on the world alone; keySpeed belongs to q and w and is not changed.
        if (!speed.isNumber()) {
            norva::Log::w("setSpeed: no speed in the message");
            return norva::Value();
        }
        if (p.world)
            p.world->setGameSpeed(speed.asNumber(1));
        return norva::Value();
    });
}

// A replay keeps the mode: only windows of the level mode post it.
void ScenePlay::reloadMission(long long missionId)
{
    if (!world)
        return;
    // The held hero belongs to the battle being replaced, so the hand is emptied before the load.
    // Clearing m_overLogged lets the new battle log its own outcome.
    selectTower.reset();
    fromLoc.reset();
    m_overLogged = false;
    // Seeding again makes a replay under a fixed seed start from the same random sequence as the
    // first load.
    if (battleLaunch().seed)
        plat::random::seed(*battleLaunch().seed);
    world->loadMission(selfAsWorldScene(), missionId, std::nullopt);
}

// Also answers r and the resumeGame message, so each of them asks for the music as well as for the
// world to go on.
void ScenePlay::onResume()
{
    if (gSound())
        gSound()->playSound(norva::Value(ID_SRC_SOUND_BG_GAME), true);
    resumeWorld();
}

// Shared by the scene's own pause, the back button, p and the pauseGame message. Only a running
// battle is paused and gets the pause window. In any other state, such as placing heroes or being
// paused already, it posts backLevel, whose handler here opens the hub; so pressing back once the
// pause has taken effect leaves the battle.
void ScenePlay::onPause()
{
    if (gSound())
        gSound()->stopSound(norva::Value(ID_SRC_SOUND_BG_GAME));
    if (world && world->getState() == ST_GAME_RUN) {
        pauseWorld();
        if (gMgrUI())
            gMgrUI()->showGamePause(selfAsScene());
    } else {
        norva::MsgManager::get().postMsg(MSG_BACK_LEVEL);
    }
}

void ScenePlay::pauseWorld()
{
    if (world)
        world->setNextState(ST_GAME_PAUSE);
}

// A lost battle waits paused for a relive or a new load: the world's own resume refuses it, so
// neither r, "resumeGame" nor the tutorial's release runs the battle on after its result.
void ScenePlay::resumeWorld()
{
    if (world)
        world->resumeWorld();
}

void ScenePlay::onEnterFrame()
{
    SceneBase_::onEnterFrame();
    // A handler may have replaced the scene; its world is gone then.
    if (isDisposed())
        return;
    // Flips on each frame, so the world is updated on every second one: starting from 1, the first
    // frame gives 0 and skips, the second gives 1 and updates.
    shared().frameToggle = shared().frameToggle == 1 ? 0 : 1;
    if (shared().frameToggle == 1 && world) {
        bindGestures();
        // Only the time spent inside the update is added up. The steady clock is used because it
        // never runs backwards. The totals are logged when the battle is decided and again in
        // onDestroy.
        const auto start = std::chrono::steady_clock::now();
        world->update(plat::Clock::elapsed());
        drive.worldSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++drive.updates;
        // The flag limits the report to once per loaded mission, even if the outcome is still
        // there on later updates. The world is tested again in case the update led to onDestroy,
        // which empties it.
        if (world && world->reportedOutcome() && !m_overLogged) {
            m_overLogged = true;
            norva::Logger::debug("battle over:", *world->reportedOutcome() ? "win" : "loss", "world time",
                                 world->state().worldTime, "wave", static_cast<double>(world->waves().wave()), "world updates",
                                 static_cast<double>(drive.updates), "world seconds", drive.worldSeconds);
            norva::Logger::debug("battle: the outcome is known on frame", static_cast<double>(plat::Clock::frame()));
        }
    }
}

void ScenePlay::onKeyDown(norva::Event& e)
{
    SceneBase_::onKeyDown(e);
    norva::Logger::debug("onKeyDown", e.key);
    switch (static_cast<int>(e.key.asNumber(0))) {
    case KEY_N:
        if (world && world->physicsDistribution())
            world->physicsDistribution()->printDistribution();
        break;
    case KEY_P:
        onPause();
        break;
    case KEY_R:
        onResume();
        break;
    case KEY_Q:
        // q and w move the speed by 1 and stop at MAX_KEY_SPEED and at 1, so w at speed 1 leaves
        // it at 1.
        shared().keySpeed = std::min(shared().keySpeed + 1, MAX_KEY_SPEED);
        if (world)
            world->setGameSpeed(shared().keySpeed);
        break;
    case KEY_W:
        shared().keySpeed = std::max(shared().keySpeed - 1, 1);
        if (world)
            world->setGameSpeed(shared().keySpeed);
        break;
    case KEY_Z:
    case KEY_X:
    case KEY_M:
    case KEY_G:
    default:
        break;
    }
}

void ScenePlay::onTouchDown(norva::Event& e)
{
    SceneBase_::onTouchDown(e);
    if (world)
        world->onTouchDown(e.x, e.y);
}

void ScenePlay::onTouchMove(norva::Event& e)
{
    if (world)
        world->onTouchMove(e.x, e.y);
}

void ScenePlay::onTouchUp(norva::Event& e)
{
    SceneBase_::onTouchUp(e);
    if (world)
        world->onTouchUp(e.x, e.y);
}

void ScenePlay::onDestroy()
{
    norva::Logger::debug("Play onDestroy; world updates:", static_cast<double>(drive.updates), "world seconds:",
                         drive.worldSeconds);
    // The recogniser goes before the world, because it was created on one of the world's layers.
    if (layerHammer)
        layerHammer->dispose();
    layerHammer.reset();
    if (world)
        world->dispose();
    // The scene lets go of the world and the held hero before the pool's gc(), so it no longer
    // refers to either when that runs. The base class is torn down last.
    world.reset();
    selectTower.reset();
    fromLoc.reset();
    norva::AniHelper::clean();
    norva::PoolManager::get().gc();
    SceneBase_::onDestroy();
}

// ---- What the world calls ----

void ScenePlay::resetTower(const norva::Value& index)
{
    if (gMgrTower())
        gMgrTower()->resetTowerByIndex(indexText(index));
}

// The log line is written first and does not depend on sound or windows, so a run with neither
// still reports its victory. An award value that cannot be turned into JSON leaves its field
// empty.
void ScenePlay::gameWin(const norva::Value& star, const norva::Value& awards, const norva::Value& firstAwards)
{
    // What the victory shows, in one line the runs' checks read (the simulator prints the same).
    norva::Logger::debug("battle won: star=" + norva::toText(star) + " awards=" + norva::toJson(awards).value_or("") +
                         " firstAwards=" + norva::toJson(firstAwards).value_or(""));
    if (gSound())
        gSound()->playSound(norva::Value(ID_SRC_SOUND_WIN));
    if (gMgrUI())
        gMgrUI()->showWin(selfAsScene(), star, awards, firstAwards);
}

void ScenePlay::gameLose()
{
    if (gSound())
        gSound()->playSound(norva::Value(ID_SRC_SOUND_LOSE));
    if (gMgrUI())
        gMgrUI()->showLose(selfAsScene());
}

// ---- Formations ----

void ScenePlay::autoSetTower()
{
    if (!world || !gMgrTower())
        return;
    for (std::size_t i = 0; i < world->buildLocs().list().size(); ++i) {
        if (world->buildLocs().list()[i].unit)
            continue;
        auto hero = gMgrTower()->randTower();
        // With no hero to draw, the later bases would stay empty too, so the loop ends here.
        if (!hero)
            return;
        hero->entry->battle = true;
        gMgrTower()->updateTowerById(hero->position);
        const BuildLoc& loc = world->buildLocs().list()[i];
        auto tower = world->createTower(static_cast<long long>(hero->entry->DBId.asNumber(0)), loc.x, loc.y, loc.z);
        if (!tower) {
            // The hero has no row: it stays off the field and free, and the base stays empty.
            hero->entry->battle = false;
            continue;
        }
        tower->Index = norva::Value(hero->entry->Index);
        // Bases are numbered from 1 and the list from 0, so entry 0 is base 1.
        const int number = static_cast<int>(i) + 1;
        formationSet(number, tower->Index);
        world->useBuildLoc(std::nullopt, number, tower, true);
    }
}

// Seats the heroes of the formation record on their bases. Bad keys, taken bases and towers that
// cannot be created are passed over and keep their entries; an entry is dropped only when its hero
// is no longer owned.
void ScenePlay::buildSaveBattleTower()
{
    auto record = formation();
    if (!world || !record || !gMgrTower())
        return;
    // Taken first: entries are dropped on the way.
    std::vector<std::pair<norva::Value, norva::Value>> entries;
    record->forEach([&](const norva::Value& key, const norva::Value& value) { entries.emplace_back(key, value); });
    for (const auto& [key, value] : entries) {
        const auto number = baseNumberOf(key);
        // With 6 bases, number 6 reads entry 5 below and number 7 is skipped. The skipped entry
        // stays in the record, so a mission with more bases can still use it.
        if (!number || static_cast<std::size_t>(*number) > world->buildLocs().list().size()) {
            norva::Log::w("battleTower: no build base", norva::toText(key), "in mission", static_cast<double>(levelId));
            continue;
        }
        const BuildLoc& loc = world->buildLocs().list()[static_cast<std::size_t>(*number) - 1];
        if (loc.unit)
            continue;
        auto hero = gMgrTower()->getTowerByIndex(indexText(value));
        if (!hero) {
            norva::Log::i("battleTower: hero", indexText(value), "is no longer owned; base", *number, "forgotten");
            // The key is used just as it was read, so an entry stored under a text key is the one
            // that goes.
            record->set(key, norva::Value());
            continue;
        }
        auto tower = world->createTower(static_cast<long long>(hero->entry->DBId.asNumber(0)), loc.x, loc.y, loc.z);
        if (!tower)
            continue;
        tower->Index = norva::Value(hero->entry->Index);
        world->useBuildLoc(std::nullopt, *number, tower, true);
    }
}

// Starts the fight. If no base has a hero the field is filled automatically first; a single placed
// hero is enough to leave the layout alone. The formation is saved after that step, so an
// automatic layout is saved as well.
void ScenePlay::onBattle()
{
    if (!world)
        return;
    const bool anyPlaced = std::any_of(world->buildLocs().list().begin(), world->buildLocs().list().end(),
                                       [](const BuildLoc& loc) { return loc.unit != nullptr; });
    if (!anyPlaced)
        autoSetTower();
    norva::Logger::debug("battle: the count-down starts on frame", static_cast<double>(plat::Clock::frame()));
    gfSaveDataBattleTower();
    world->setNextState(ST_GAME_START);
}

// Puts a roster hero into the player's hand. The message carries the hero at 1 and the coordinates
// at 2 and 3. The hero is either a TowerItem or a plain table with an id, and that id is its place
// in towerList, counted from 1; 0 means none was found and is refused.
void ScenePlay::onCreateTower(const SceneMessage& message)
{
    if (!world || !gMgrTower() || !message.data)
        return;
    const norva::Value heroValue = message.data->at(1);
    int position = 0;
    if (auto item = heroValue.asObjectOf<TowerItem>())
        position = item->id;
    else if (heroValue.isTable())
        position = static_cast<int>(heroValue.asTable()->number("id", 0));
    const auto& list = gMgrTower()->towerList;
    if (position < 1 || static_cast<std::size_t>(position) > list.size()) {
        norva::Log::w("createTower: the hero record has no roster position");
        return;
    }
    TowerItemPtr hero = list[static_cast<std::size_t>(position) - 1];
    const double x = message.data->at(2).asNumber(0), y = message.data->at(3).asNumber(0);
    auto tower = world->createTower(static_cast<long long>(hero->DBId.asNumber(0)), x, y, 0);
    if (!tower)
        return;
    // The hero is marked only once its tower exists, so a failed creation leaves the roster
    // untouched.
    hero->battle = true;
    gMgrTower()->updateTowerById(position);
    tower->Index = norva::Value(hero->Index);
    selectTower = tower;
    // This hero has no base to go back to. releaseAt tells it by the empty fromLoc and takes it
    // off the field when it is dropped away from a base.
    fromLoc.reset();
}

// ---- Gestures ----

namespace {

// A hero shows itself through its current skill (it has no view of its own).
const PhysicsObject& towerLook(const Tower& tower)
{
    // The reference points to the tower or to its current skill, so it should be used at once and
    // not stored.
    if (!tower.viewHandler() && tower.curSkill())
        return *tower.curSkill();
    return tower;
}

std::shared_ptr<norva::DisplayObject> towerPlayer(const Tower& tower)
{
    const PhysicsObject& look = towerLook(tower);
    return look.viewHandler() ? look.viewHandler()->getCurPlayer() : nullptr;
}

bool towerHit(const Tower& tower, double x, double y)
{
    return towerLook(tower).hitTestWorld(x, y);
}

} // namespace

// Grows and fades the picked-up hero in parallel over LIFT_SECONDS. Both end away from the normal
// look, with the scale at LIFT_SCALE and the colour and alpha at 0, so the completion must set
// them back to 1 or the hero would stay enlarged and faded out.
void ScenePlay::liftAnimation(const std::shared_ptr<Tower>& tower)
{
    auto player = towerPlayer(*tower);
    if (!player)
        return;
    auto grow = norva::Animation::create(player, LIFT_SECONDS);
    grow->seekScl(LIFT_SCALE, LIFT_SCALE, 1);
    auto fade = norva::Animation::create(player, LIFT_SECONDS);
    fade->seekColor(0, 0, 0, 0);
    auto lift = norva::Animation::create(player, LIFT_SECONDS);
    lift->parallel({grow, fade});
    // The animation holds its targets weakly, and so does its completion: a hero recycled
    // meanwhile is left alone.
    std::weak_ptr<norva::DisplayObject> weak = player;
    lift->callFunc([weak](norva::Animation&) {
        auto p = weak.lock();
        if (!p || p->isDisposed())
            return;
        p->setScl(1, 1, 1);
        p->setColor(1, 1, 1, 1);
    });
    lift->play();
}

// Picks up the hero under the finger. This is refused while the battle runs, and while another
// hero is held, because replacing selectTower would lose track of the first one.
void ScenePlay::holdAt(double windowX, double windowY)
{
    if (!world || world->getState() == ST_GAME_RUN || selectTower)
        return;
    // Bases and heroes are placed in world coordinates, so the window position is converted before
    // the hit test.
    const auto [x, y] = world->toWorld(windowX, windowY);
    std::shared_ptr<Tower> hit;
    std::optional<int> number;
    for (std::size_t i = 0; i < world->buildLocs().list().size(); ++i) {
        const auto& unit = world->buildLocs().list()[i].unit;
        if (unit && towerHit(*unit, x, y)) {
            hit = unit;
            number = static_cast<int>(i) + 1;
            // The first hit ends the search, so where two heroes overlap the one on the
            // lower-numbered base is taken.
            break;
        }
    }
    norva::Logger::debug("holdTower", hit ? norva::toText(hit->Index) : std::string("nil"),
                         number ? std::to_string(*number) : std::string("nil"));
    if (!hit)
        return;
    liftAnimation(hit);
    // The base's list entry still names the hero while it is held; the base changes hands only on
    // release.
    selectTower = hit;
    fromLoc = number;
}

void ScenePlay::dragAt(double windowX, double windowY)
{
    if (!world || !selectTower)
        return;
    const auto [x, y] = world->toWorld(windowX, windowY);
    // Over a base the hero snaps to that base's position. releaseAt asks findBuildLoc the same
    // question, so the snap shows where letting go would put the hero.
    if (auto loc = world->findBuildLoc(x, y))
        selectTower->setCenterLoc(loc->x, loc->y, loc->z);
    else
        selectTower->setCenterLoc(x, y);
}

// Puts the held hero down. On a base, it takes that base. Away from one, a hero lifted from a base
// leaves the field if dropped below the roster line and returns to its old base otherwise, while a
// hero fresh from the roster is reset and its tower removed. The formation record is changed along
// with the world wherever a base is involved.
void ScenePlay::releaseAt(double windowX, double windowY)
{
    if (!world || !selectTower)
        return;
    const auto [x, y] = world->toWorld(windowX, windowY);
    // The hand is emptied before the world is called, so a call back into the scene finds no held
    // hero.
    std::shared_ptr<Tower> tower = std::move(selectTower);
    const std::optional<int> from = std::exchange(fromLoc, std::nullopt);
    if (auto loc = world->findBuildLoc(x, y)) {
        tower->setCenterLoc(loc->x, loc->y, loc->z);
        if (from) {
            // The occupant is read before useBuildLoc changes the bases. Moving hero A from base 2
            // to base 5, held by B, records B at 2 and then A at 5; if 5 is empty, 2 is cleared
            // instead. Dropping A back on base 2 finds A itself as occupant, so both writes record
            // A at 2.
            const auto& occupant = world->buildLocs().list()[static_cast<std::size_t>(loc->number) - 1].unit;
            if (occupant)
                formationSet(*from, occupant->Index);
            else
                formationClear(*from);
        }
        formationSet(loc->number, tower->Index);
        world->useBuildLoc(from, loc->number, tower);
    } else if (from) {
        // A larger y is nearer the bottom edge. Past this line the old base is forgotten and given
        // no tower, which empties it.
        if (y > VIEW_H - ROSTER_LINE_FROM_BOTTOM) {
            formationClear(*from);
            world->useBuildLoc(std::nullopt, *from, nullptr);
        } else {
            // A drop on open ground is undone: the same base is passed as both source and target,
            // and the record names the hero there again.
            formationSet(*from, tower->Index);
            world->useBuildLoc(*from, *from, tower);
        }
    } else {
        resetTower(tower->Index);
        world->removeTower(tower);
    }
}

// ---- velkin --battle ----

BattleLaunch& battleLaunch()
{
    static BattleLaunch launch;
    return launch;
}

// Tells whether a battle launch was asked for, not whether the battle opened. Without a level it
// returns false and does nothing; an unknown mission also returns true, after asking the
// application to exit with code 2.
bool openBattleLaunch()
{
    const BattleLaunch& launch = battleLaunch();
    if (!launch.levelId)
        return false;
    const long long id = *launch.levelId;
    if (gfGetMission(norva::Value(static_cast<double>(id))).isNil()) {
        norva::Logger::error("--battle: no mission row for id", static_cast<double>(id));
        std::fprintf(stderr, "velkin: --battle %lld: the data set has no mission of that id\n", id);
        norva::Application::get().exit(2);
        return true;
    }
    auto params = norva::Table::record({{"levelId", norva::Value(static_cast<double>(id))}});
    // Only the fire mode is passed on. Without the entry ScenePlay::onCreate keeps its default
    // mode.
    if (launch.fire)
        params->set("gameMode", norva::Value(GAME_MODE_FIRE));
    norva::SceneManager::get().openNextScene("scenes/Play", norva::DisplayObject::make<ScenePlay>(), params);
    // The title's Start is skipped, so its requests are sent here, on the next frame: the local
    // server starts after the splash, once this call has returned.
    norva::Executors::callLater([] {
        norva::Logger::debug("--battle: the base info and the roster are requested");
        gfInitLevelData();
        reqMsgFunc_getBaseInfo();
        reqMsgFunc_getVelkinList();
    });
    return true;
}

} // namespace velkin
