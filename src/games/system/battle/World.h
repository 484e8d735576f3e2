#pragma once

#include "games/model/FSMObject.h"
#include "games/model/FSMRoot.h"
#include "games/system/battle/Mover.h"
#include "games/system/battle/PhysicsDistribution.h"
#include "games/system/battle/PhysicsObject.h"
#include "games/system/battle/ViewDriver.h"
#include "games/system/battle/WorldBuildLocs.h"
#include "games/system/battle/WorldDrops.h"
#include "games/system/battle/WorldOutcome.h"
#include "games/system/battle/WorldSkills.h"
#include "games/system/battle/WorldState.h"
#include "games/system/battle/WorldWaves.h"
#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "norva/util/MsgHandler.h"
#include "platform/Object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {
class Component;
class DisplayObject;
class Scene;
} // namespace norva

namespace velkin {

class Enemy;
class Item;
class Schedule;
class Tower;
class WorldScene;
class AniDriver;

// The battle of one mission: its machine, clock and load (WorldStates.cpp), objects, grid and
// touches (World.cpp, WorldItems.cpp) over a plain `WorldState`; its parts are WorldWaves,
// WorldBuildLocs, WorldDrops, WorldSkills and WorldOutcome, in files of their own. The scene that
// drives it is reached through `WorldScene` only.
//
// The root holds its members weakly; the world keeps every object and schedule it adds
// strongly until the root has recycled it.
class World : public plat::Object,
              public FSMObject,
              public norva::MsgHandler,
              private WorldSkills::Host,
              private WorldBuildLocs::Host,
              private WorldOutcome::Host {
public:
    using PickFunc = void (World::*)(std::vector<PhysicsObjectPtr>& list, long long count);
    // A bound on the removal passes after one root update: a recycle that keeps marking
    // objects ends here, logged.
    static constexpr int MAX_REMOVAL_PASSES = 64;

    std::string className() const override { return "World"; }
    // An idle world (ST_NONE) with its states registered and its bus listeners joined.
    static std::shared_ptr<World> create();
    World();
    ~World() override;

    // ---- Life, states, clock and load (WorldStates.cpp) ----
    // Stores the scene, id and mode; loads the mission row and enters ST_GAME_SHOW. Without a
    // row it logs and changes nothing else. The scene is held weakly.
    void loadMission(const std::weak_ptr<WorldScene>& scene, long long missionId, std::optional<int> gameMode);
    void loadRes();
    // One battle tick with the engine time in seconds.
    using FSMObject::update;
    void update(double engineTime);
    void setGameSpeed(double speed);
    // The tutorial's and the scene's pause and resume; a lost battle refuses the resume until a
    // relive or a mission load.
    void pauseWorld();
    void resumeWorld();
    bool isLost() const { return m_outcome.lost(); }
    // Bus handlers.
    norva::Value onMissionStoryResp(norva::Args args);
    norva::Value onMissionStartResp(norva::Args args);
    norva::Value onMissionEndResp(norva::Args args);
    norva::Value continueGame(norva::Args args);
    void missionEndReq() { m_outcome.sendEnd(m_drops.tally()); }
    void checkNextBigMission() const { m_outcome.checkNextBigMission(); }
    // The load number: grows with every load; delayed calls check it.
    std::uint64_t loadNumber() const { return m_loadNumber; }

    // ---- The parts' doors and the touches (WorldItems.cpp) ----
    static constexpr int ID_STORE_BIANBIAN = WorldSkills::ID_STORE_BIANBIAN;

    // The build locations and placement (WorldBuildLocs); the create also empties the combination
    // registry's members.
    void createBuildLoc(const norva::Value& list);
    std::optional<BuildLocHit> findBuildLoc(double x, double y, double z = 0) const;
    // Numbers are 1-based; nothing for none.
    void useBuildLoc(std::optional<int> fromNumber, int toNumber, const std::shared_ptr<Tower>& tower,
                     bool silent = false);
    void hideBuildLoc() { m_buildLocs.hideMarkers(); }
    void hideBuildNum() { m_buildLocs.hideBadges(); }
    void cleanBuildLoc() { m_buildLocs.clean(); }
    WorldBuildLocs& buildLocs() { return m_buildLocs; }
    const WorldBuildLocs& buildLocs() const { return m_buildLocs; }
    void removeTower(const std::shared_ptr<Tower>& tower);
    // Posts "setCombinedSkill" (both lists empty in the battle).
    void refreshTowerGroup();
    // The combination registry's buffs for the placed towers (count-down start).
    void applyCombinationBuffs();
    // The drops and the tally (WorldDrops): an empty tally; the mission start reply's drop table
    // for the groups this mission has.
    void resetReward();
    void rebuildPendingLoots(const norva::Value& dropList);
    WorldDrops& drops() { return m_drops; }
    const WorldDrops& drops() const { return m_drops; }
    // The user skills and the bean offer (WorldSkills); the bus reaches them through these.
    WorldSkills& userSkills() { return m_userSkills; }
    const WorldSkills& userSkills() const { return m_userSkills; }
    // The waves (WorldWaves): the groups pending and spawning, the endless mode's wave reached.
    WorldWaves& waves() { return m_waves; }
    const WorldWaves& waves() const { return m_waves; }
    norva::Value onSkillClick(norva::Args args);
    norva::Value rewardSkill(norva::Args args);
    norva::Value buyBianBian(norva::Args args);
    norva::Value onPaySuccess(norva::Args args);
    norva::Value onUpdateBaseInfo(norva::Args args);
    PhysicsObjectPtr createUserSkill(long long bulletId, double x, double y, double z);
    // Window coordinates; converted on layer 0 (taken as they are while it has no scene).
    std::pair<double, double> toWorld(double windowX, double windowY) const;
    void onTouchDown(double windowX, double windowY);
    void onTouchMove(double windowX, double windowY);
    void onTouchUp(double windowX, double windowY);

    // The mission load's first step: the root and the grid (once), then the bounds, a camera
    // and the five layers on the scene (once).
    void createWorldObjects();
    void createMapLayers(const std::shared_ptr<norva::Scene>& renderScene);
    // The tick's steps 3 and 4: the root's update with (worldTime, lastFrameDT), the removals
    // the recycles cause, then the grid's refresh.
    void updateObjects();

    // Takes an object of the type's pool context, numbers this life, adds it to the grid and
    // the root. Nothing (logged) for a type without a context.
    PhysicsObjectPtr addPhysicsObject(const std::string& type, long long id);
    // Adds an object made elsewhere the same way (the pool contexts call this path too).
    bool addObject(const PhysicsObjectPtr& obj, long long id);
    std::shared_ptr<Schedule> createSchedule();
    // Marks the object for removal; true when the root accepted.
    bool removeObject(FSMObject& obj);
    void removeAllObject();

    PhysicsDistribution::Result searchAllObject(const std::string& type, double x, double y, double z,
                                                double radius) const;
    PhysicsDistribution::Result searchObjs(const std::string& type, double x, double y, double z,
                                           double radius, long long count,
                                           const std::vector<int>& modes = {});
    void pickNearestUnit(std::vector<PhysicsObjectPtr>& list, long long count);
    void pickMostHpUnit(std::vector<PhysicsObjectPtr>& list, long long count);
    void pickFastestUnit(std::vector<PhysicsObjectPtr>& list, long long count);

    // The entities' factory operations. A data id without its row is logged and gives nothing.
    std::shared_ptr<Enemy> createEnemy(long long enemyId, const BattlePath& path);
    std::shared_ptr<Tower> createTower(long long heroId, double x, double y, double z = 0);
    virtual PhysicsObjectPtr createSkill(long long skillId, const PhysicsObjectPtr& owner);
    virtual PhysicsObjectPtr createBuff(long long buffId, const PhysicsObjectPtr& owner,
                                        const PhysicsObjectPtr& target);
    virtual PhysicsObjectPtr createBullet(long long bulletId, double x, double y, double z);
    PhysicsObjectPtr createEndObject(double x, double y, double z = 0);
    std::shared_ptr<Item> addItem(long long itemId, double x, double y, double z, const std::string& itemType,
                                  double amount);
    // The tower under a point and its place in the found list.
    std::optional<std::pair<std::shared_ptr<Tower>, std::size_t>> searchTower(double x, double y,
                                                                              double z = 0);
    // True when an item under the point was picked.
    bool pickItem(double x, double y, double z = 0);

    // The entities' calls into the battle; each is reported to the battle observer first.
    virtual void dropItem(Enemy& enemy);
    virtual void addReward(const std::string& itemType, const norva::Value& value);
    virtual void onGameOver(bool isWin);
    // The outcome of the last game over reported to this world (none before the first).
    std::optional<bool> reportedOutcome() const { return m_outcome.reported(); }
    // The world's state as its own machine has it (ST_GAME_RUN …).
    void setWorldState(int state) { m_currentStateID = state; }
    // The shared mission hit points reached 0 or an end object died: the battle is lost once,
    // until a revive or a mission load clears the mark.
    void loseOnce();
    void clearLossMark() { m_outcome.clearLossMark(); }

    // Recycles every object; the world is not used afterwards.
    void dispose() override;

    // ---- State ----
    // The plain state: the parts and the entities read it, the world's drivers step its clock.
    WorldState& state() { return m_state; }
    const WorldState& state() const { return m_state; }
    // The scene that drives the world, held weakly (loadMission sets it too).
    void setScene(const std::weak_ptr<WorldScene>& driver) { m_scene = driver; }
    std::shared_ptr<WorldScene> scene() const { return m_scene.lock(); }
    // The end objects, one per distinct path end x, and the start marks' count.
    const std::vector<PhysicsObjectPtr>& endObjects() const { return m_endObj; }
    std::size_t startMarkCount() const { return m_startObj.size(); }
    // The tower whose range a touch shows, while it is still the life that showed it.
    std::shared_ptr<Tower> shownRangeTower() const;

    bool worldCreated() const { return m_worldFsmRoot != nullptr; }
    const std::shared_ptr<FSMRoot>& worldFsmRoot() const { return m_worldFsmRoot; }
    PhysicsDistribution* physicsDistribution() const { return m_physicsDistribution.get(); }
    const BattleLayersPtr& layers() const { return m_layers; }
    std::shared_ptr<norva::Layer> layer(int index) const;
    std::int64_t objCounter() const { return m_objCounter; }
    std::size_t heldCount() const { return m_held.size(); }
    const std::map<int, PickFunc>& pickFuncList() const { return m_pickFuncList; }

protected:
    void dropRecycled();

    std::shared_ptr<FSMRoot> m_worldFsmRoot;
    std::unique_ptr<PhysicsDistribution> m_physicsDistribution;
    BattleLayersPtr m_layers;
    std::int64_t m_objCounter = 0;
    // Root index → the member, strong until the root recycled it.
    std::map<std::int64_t, std::shared_ptr<FSMObject>> m_held;
    std::map<int, PickFunc> m_pickFuncList;
    bool m_disposed = false;
    WorldSkills m_userSkills{*this};
    WorldBuildLocs m_buildLocs{*this};
    WorldDrops m_drops{[this](long long itemId, double x, double y, double z, const std::string& itemType,
                              double amount) { return addItem(itemId, x, y, z, itemType, amount); }};
    WorldWaves m_waves{[this](long long enemyId, const BattlePath& path) { return createEnemy(enemyId, path); }};
    std::uint64_t m_loadNumber = 0;
    WorldState m_state;
    WorldOutcome m_outcome{m_state, *this};
    std::weak_ptr<WorldScene> m_scene;
    std::shared_ptr<norva::DisplayObject> m_bgMap;
    // The start marks (animation 901246 on layer -1), one per distinct path start x.
    std::vector<std::unique_ptr<ViewDriver>> m_startObj;
    std::vector<PhysicsObjectPtr> m_endObj;
    std::shared_ptr<Tower> m_showRangeTower;

    // ---- Private state of WorldStates.cpp ----
    void registerStates();
    void joinStateBus(std::vector<norva::MsgHandler::Pair>& pairs);
    void enterShow(norva::Args args);
    void enterStart(norva::Args args);
    void executeStart(norva::Args args);
    void enterRun(norva::Args args);
    void executeRun(norva::Args args);
    void leaveRun(norva::Args args);
    void enterPause(norva::Args args);
    void executeResume(norva::Args args);
    void executeOver(norva::Args args);
    void createMap(const std::string& texture);
    void createStartAndEnd(const std::map<double, double>& starts, const std::map<double, double>& ends);
    void releaseStartObj();
    void releaseCountDowns();
    void countDownComplete(const ViewDriver* driver, std::uint64_t load);
    // Runs fn after that many frames unless the world was disposed or loaded again meanwhile.
    void laterThisLoad(int frames, std::function<void(World&)> fn);

    // Count-downs in flight: each goes back to its pool when it completes, whatever the world
    // did meanwhile; the completed wrappers are dropped on the next tick.
    std::vector<std::unique_ptr<ViewDriver>> m_countDowns;
    std::vector<std::unique_ptr<ViewDriver>> m_retiredDrivers;

    // ---- Private state of WorldItems.cpp ----
    // What the user skills ask of the world.
    bool endlessMode() const override;
    bool countingDown() const override;
    double worldClock() const override;
    double& beans() override;
    void toast(double x, double y, const std::string& text) override;
    void offerConversion(const norva::Value& offer) override;
    void joinItemBus(std::vector<norva::MsgHandler::Pair>& pairs);
    // What the build locations ask of the world.
    std::shared_ptr<norva::Layer> buildLayer(int index) const override { return layer(index); }
    std::shared_ptr<WorldScene> buildScene() const override { return m_scene.lock(); }
    void dismissTower(const std::shared_ptr<Tower>& tower) override { removeTower(tower); }
    // What the outcome asks of the world.
    std::shared_ptr<WorldScene> outcomeScene() const override { return m_scene.lock(); }
    void enterState(int state) override { setNextState(state); }
    long long waveReached() const override { return m_waves.wave(); }
    const std::vector<BuildLoc>& fieldLocs() const override { return m_buildLocs.list(); }
    void hideShownRange() override;
    // The tower whose range is shown, while it is still the life that showed it.
    std::shared_ptr<Tower> rangeTower();
    std::optional<std::int64_t> m_showRangeObjID;
};

} // namespace velkin
