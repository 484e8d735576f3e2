#include "games/system/battle/World.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/Schedule.h"
#include "norva/core/Table.h"
#include "norva/display/Layer.h"
#include "norva/display/Scene.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Layer.h"

#include <algorithm>

namespace velkin {

BattleObserver*& battleObserver()
{
    static BattleObserver* observer = nullptr;
    return observer;
}

std::shared_ptr<World> World::create()
{
    return std::make_shared<World>();
}

World::World()
{
    m_pickFuncList = {
        {1, &World::pickNearestUnit}, {2, &World::pickMostHpUnit}, {3, &World::pickFastestUnit}};
}

World::~World()
{
    if (m_worldFsmRoot && !m_disposed)
        m_worldFsmRoot->dispose();
}

void World::createWorldObjects()
{
    if (m_worldFsmRoot)
        return;
    m_objCounter = 0;
    m_worldFsmRoot = std::make_shared<FSMRoot>();
    m_physicsDistribution = PhysicsDistribution::create(this);
}

void World::createMapLayers(const std::shared_ptr<norva::Scene>& scene)
{
    if (m_layers)
        return;
    PhysicsObject::setBounds(0, VIEW_W, 0, VIEW_H, 0, 0);
    auto camera = plat::Camera::create();
    camera->setLoc(0, 0, 640);
    auto layers = std::make_shared<BattleLayers>();
    for (int index = -2; index <= 2; ++index) {
        auto layer = norva::Layer::create();
        // A smaller number is drawn later: the overlay (2) in front, the background (-2) behind.
        layer->setPriority(20000 - index);
        if (index <= 0)
            layer->setCamera(camera);
        if (index == -1)
            layer->setSortMode(plat::SortMode::Vector, {0, 1, 0, 0});
        if (index == 0)
            layer->setSortMode(plat::SortMode::Vector, {0, 1, 0, 0.01});
        if (index == 0 || index == 2)
            layer->setTouchEnabled(true);
        if (scene)
            layer->setScene(scene);
        layers->byIndex[index] = layer;
    }
    m_layers = layers;
}

std::shared_ptr<norva::Layer> World::layer(int index) const
{
    return m_layers ? m_layers->at(index) : nullptr;
}

void World::dropRecycled()
{
    if (m_held.size() == m_worldFsmRoot->fsmObjects().size())
        return;
    for (auto it = m_held.begin(); it != m_held.end();) {
        const auto index = it->second->privateIndex();
        if (!index || *index != it->first)
            it = m_held.erase(it);
        else
            ++it;
    }
}

void World::updateObjects()
{
    if (!m_worldFsmRoot || m_disposed)
        return;
    auto keep = shared_from_this();
    const norva::Value args[] = {norva::Value(worldTime), norva::Value(lastFrameDT)};
    m_worldFsmRoot->update(args);
    // Objects marked by a recycle (a removed hero's skills and buffs) go in the same pass.
    int passes = 0;
    while (!m_worldFsmRoot->pendingRemoveObjects().empty()) {
        if (++passes > MAX_REMOVAL_PASSES) {
            norva::Log::e("World.updateObjects: removals still pending after", MAX_REMOVAL_PASSES,
                          "passes; the rest go with the next update");
            break;
        }
        m_worldFsmRoot->processPendingRemove();
    }
    dropRecycled();
    if (m_physicsDistribution)
        m_physicsDistribution->refreshDistribution(lastFrameDT);
}

bool World::addObject(const PhysicsObjectPtr& obj, long long id)
{
    if (!obj || !m_worldFsmRoot)
        return false;
    obj->setId(id);
    obj->setObjID(++m_objCounter);
    if (m_physicsDistribution)
        m_physicsDistribution->addPhysicsObject(*obj);
    if (!m_worldFsmRoot->addObject(obj)) {
        if (m_physicsDistribution)
            m_physicsDistribution->removePhysicsObject(*obj);
        obj->setObjID(std::nullopt);
        return false;
    }
    m_held[*obj->privateIndex()] = obj;
    if (BattleObserver* o = battleObserver())
        o->spawn(*obj);
    return true;
}

PhysicsObjectPtr World::addPhysicsObject(const std::string& type, long long id)
{
    if (!m_worldFsmRoot) {
        norva::Log::e("addPhysicsObject: the world has no object root; type:", type);
        return nullptr;
    }
    auto& pools = norva::PoolManager::get();
    if (!pools.isRegistered(type)) {
        norva::Log::e("addPhysicsObject: no pool context for the type:", type);
        return nullptr;
    }
    auto obj = std::dynamic_pointer_cast<PhysicsObject>(pools.get(type));
    if (!obj) {
        norva::Log::e("addPhysicsObject: the pool gave no battle object; type:", type);
        return nullptr;
    }
    if (!addObject(obj, id)) {
        pools.put(obj);
        return nullptr;
    }
    return obj;
}

std::shared_ptr<Schedule> World::createSchedule()
{
    if (!m_worldFsmRoot)
        return nullptr;
    auto schedule = std::make_shared<Schedule>(this);
    if (!m_worldFsmRoot->addObject(schedule))
        return nullptr;
    m_held[*schedule->privateIndex()] = schedule;
    return schedule;
}

bool World::removeObject(FSMObject& obj)
{
    if (!m_worldFsmRoot || !m_worldFsmRoot->removeObject(obj))
        return false;
    if (auto* p = dynamic_cast<PhysicsObject*>(&obj)) {
        if (p->type() == TYPE_ENEMY && p->objID() && !gameMode) {
            --totalEnemyCount;
            if (totalEnemyCount >= 0) {
                norva::MsgManager::get().postMsg(MSG_MISSION_MONSTER, totalEnemyCount);
                if (BattleObserver* o = battleObserver())
                    o->hudMessage(MSG_MISSION_MONSTER);
            }
        }
        p->setObjID(std::nullopt);
    }
    return true;
}

void World::removeAllObject()
{
    if (!m_worldFsmRoot)
        return;
    norva::Log::i("removeAllObject count:", static_cast<double>(m_worldFsmRoot->fsmObjects().size()));
    std::vector<std::shared_ptr<FSMObject>> members;
    for (const auto& [index, weak] : m_worldFsmRoot->fsmObjects())
        if (auto obj = weak.lock())
            members.push_back(std::move(obj));
    for (auto& obj : members)
        m_worldFsmRoot->removeObject(obj);
}

PhysicsDistribution::Result World::searchAllObject(const std::string& type, double x, double y, double z,
                                                   double radius) const
{
    if (!m_physicsDistribution)
        return {};
    return m_physicsDistribution->searchAllObject(type, x, y, z, radius);
}

PhysicsDistribution::Result World::searchObjs(const std::string& type, double x, double y, double z,
                                              double radius, long long count, const std::vector<int>& modes)
{
    if (count < 1)
        return {};
    auto found = searchAllObject(type, x, y, z, radius);
    if (found.size() < 2 || static_cast<long long>(found.size()) <= count)
        return found;
    if (modes.size() >= 2) {
        for (int mode : modes) {
            auto it = m_pickFuncList.find(mode);
            if (it == m_pickFuncList.end())
                continue;
            (this->*(it->second))(found, count);
            if (static_cast<long long>(found.size()) <= count)
                return found;
        }
    }
    return found;
}

namespace {

void cut(std::vector<PhysicsObjectPtr>& list, long long count)
{
    if (count >= 0 && static_cast<long long>(list.size()) > count)
        list.resize(static_cast<std::size_t>(count));
}

} // namespace

void World::pickNearestUnit(std::vector<PhysicsObjectPtr>& list, long long count)
{
    std::stable_sort(list.begin(), list.end(), [](const PhysicsObjectPtr& a, const PhysicsObjectPtr& b) {
        return a->privateCompareParam().value_or(0) < b->privateCompareParam().value_or(0);
    });
    for (auto& obj : list)
        obj->setPrivateCompareParam(std::nullopt);
    cut(list, count);
}

void World::pickMostHpUnit(std::vector<PhysicsObjectPtr>& list, long long count)
{
    std::stable_sort(list.begin(), list.end(), [](const PhysicsObjectPtr& a, const PhysicsObjectPtr& b) {
        return a->hpValue() > b->hpValue();
    });
    cut(list, count);
}

void World::pickFastestUnit(std::vector<PhysicsObjectPtr>& list, long long count)
{
    std::stable_sort(list.begin(), list.end(), [](const PhysicsObjectPtr& a, const PhysicsObjectPtr& b) {
        return a->vBase() > b->vBase();
    });
    cut(list, count);
}

PhysicsObjectPtr World::createSkill(long long skillId, const PhysicsObjectPtr&)
{
    norva::Log::w("World.createSkill: no skill class yet; skill:", static_cast<double>(skillId));
    return nullptr;
}

PhysicsObjectPtr World::createBuff(long long buffId, const PhysicsObjectPtr&, const PhysicsObjectPtr&)
{
    norva::Log::w("World.createBuff: no buff class yet; buff:", static_cast<double>(buffId));
    return nullptr;
}

PhysicsObjectPtr World::createBullet(long long bulletId, double, double, double)
{
    norva::Log::w("World.createBullet: no bullet class yet; bullet:", static_cast<double>(bulletId));
    return nullptr;
}

void World::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    auto keep = shared_from_this();
    if (m_worldFsmRoot)
        m_worldFsmRoot->dispose();
    m_held.clear();
    FSMObject::dispose();
}

} // namespace velkin
