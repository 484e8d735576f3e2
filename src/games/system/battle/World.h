#pragma once

#include "games/model/FSMObject.h"
#include "games/model/FSMRoot.h"
#include "games/system/battle/PhysicsDistribution.h"
#include "games/system/battle/PhysicsObject.h"
#include "norva/core/Value.h"
#include "platform/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {
class Scene;
}

namespace velkin {

class Schedule;

// The battle world. This slice holds its object side: the object counter, the clock fields,
// the object root, the grid, the map bounds and layers, the object factory, removals, searches
// and target picks. Every entity reaches the world through these.
//
// The root holds its members weakly; the world keeps every object and schedule it adds
// strongly until the root has recycled it.
class World : public plat::Object, public FSMObject {
public:
    using PickFunc = void (World::*)(std::vector<PhysicsObjectPtr>& list, long long count);
    // A bound on the removal passes after one root update: a recycle that keeps marking
    // objects ends here, logged.
    static constexpr int MAX_REMOVAL_PASSES = 64;

    std::string className() const override { return "World"; }
    static std::shared_ptr<World> create();
    World();
    ~World() override;

    // The mission load's first step: the root and the grid (once), then the bounds, a camera
    // and the five layers on the scene (once).
    void createWorldObjects();
    void createMapLayers(const std::shared_ptr<norva::Scene>& scene);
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

    // The entities' factory operations that come with the entity classes; here they give
    // nothing, and a subclass (or the next slice) fills them.
    virtual PhysicsObjectPtr createSkill(long long skillId, const PhysicsObjectPtr& owner);
    virtual PhysicsObjectPtr createBuff(long long buffId, const PhysicsObjectPtr& owner,
                                        const PhysicsObjectPtr& target);
    virtual PhysicsObjectPtr createBullet(long long bulletId, double x, double y, double z);

    // Recycles every object; the world is not used afterwards.
    void dispose() override;

    // Fields.
    double worldTime = 0;
    double lastFrameDT = 0;
    bool startGame = false;
    std::optional<int> gameMode;
    long long totalEnemyCount = 0;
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
};

} // namespace velkin
