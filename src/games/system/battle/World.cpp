/*
 * Owns the objects of one battle and takes them from creation to release. The create functions
 * turn an id into a pooled, loaded object, and updateObjects steps the members, carries out
 * removals and refreshes the search data. Three structures have to agree: the FSM root runs the
 * members but holds them weakly, m_held keeps them alive by private index, and the physics
 * distribution answers searches by place. createWorldObjects must come before anything is added,
 * and createMapLayers before objects are loaded that are to appear on the layers.
 */
#include "games/system/battle/World.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/Buff.h"
#include "games/system/battle/Bullet.h"
#include "games/system/battle/EndObject.h"
#include "games/system/battle/Enemy.h"
#include "games/system/battle/Item.h"
#include "games/system/battle/Schedule.h"
#include "games/system/battle/Skill.h"
#include "games/system/battle/Tower.h"
#include "games/system/battle/TowerGroup.h"
#include "norva/core/Table.h"
#include "norva/display/DisplayObject.h"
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
    // Null until someone assigns through the returned reference, so callers test it before each
    // report.
    static BattleObserver* observer = nullptr;
    return observer;
}

std::shared_ptr<World> World::create()
{
    auto world = std::make_shared<World>();
    // Both buses add their pairs to one list, which is set as a whole before message processing
    // starts.
    std::vector<norva::MsgHandler::Pair> pairs;
    world->joinStateBus(pairs);
    world->joinItemBus(pairs);
    world->setListeners(pairs);
    world->startProcMsg();
    return world;
}

World::World()
{
    // The keys are the mode numbers that searchObjs accepts; a mode without an entry is skipped
    // there.
    m_pickFuncList = {
        {1, &World::pickNearestUnit}, {2, &World::pickMostHpUnit}, {3, &World::pickFastestUnit}};
    registerStates();
}

World::~World()
{
    // Covers a world dropped without dispose. dispose itself cannot be called here, because
    // shared_from_this no longer works in a destructor.
    if (m_worldFsmRoot && !m_disposed)
        m_worldFsmRoot->dispose();
}

void World::createWorldObjects()
{
    if (m_worldFsmRoot)
        return;
    m_objCounter = 0;
    m_worldFsmRoot = std::make_shared<FSMRoot>();
    // dropRecycled depends on this record to learn which indices were vacated.
    m_worldFsmRoot->setRecordRemovals(true);
    m_physicsDistribution = PhysicsDistribution::create(this);
}

void World::createMapLayers(const std::shared_ptr<norva::Scene>& renderScene)
{
    if (m_layers)
        return;
    PhysicsObject::setBounds(0, VIEW_W, 0, VIEW_H, 0, 0);
    auto camera = plat::Camera::create();
    camera->setLoc(0, 0, 640);
    auto layers = std::make_shared<BattleLayers>();
    for (int index = -2; index <= 2; ++index) {
        auto layer = norva::Layer::create();
        // A smaller number is drawn later and touched first: the overlay (2) in front, the
        // background (-2) behind, and all five behind the windows, whose layers take the
        // default priority unless they name one.
        layer->setPriority(norva::Layer::NO_PRIORITY + 3 - index);
        // Layers -2, -1 and 0 share the one camera; 1 and 2 are given none, so they do not follow
        // it.
        if (index <= 0)
            layer->setCamera(camera);
        if (index == -1)
            layer->setSortMode(plat::SortMode::Vector, {0, 1, 0, 0});
        if (index == 0)
            layer->setSortMode(plat::SortMode::Vector, {0, 1, 0, 0.01});
        if (index == 0 || index == 2)
            layer->setTouchEnabled(true);
        if (renderScene)
            layer->setScene(renderScene);
        layers->byIndex[index] = layer;
    }
    m_layers = layers;
}

std::shared_ptr<norva::Layer> World::layer(int index) const
{
    // Gives null until createMapLayers has run.
    return m_layers ? m_layers->at(index) : nullptr;
}

void World::dropRecycled()
{
    // Only a removed member can be held under an index it no longer has; they go in index order.
    std::vector<std::int64_t> removed = m_worldFsmRoot->takeRemovals();
    // Equal sizes mean that nothing is held beyond the root's members, so the search is skipped.
    if (m_held.size() == m_worldFsmRoot->fsmObjects().size())
        return;
    std::sort(removed.begin(), removed.end());
    for (const std::int64_t at : removed) {
        auto it = m_held.find(at);
        if (it == m_held.end())
            continue;
        // An index can be given out again. If 7 was vacated and now holds an object whose own
        // index is 7, that object stays; one whose index is empty or, say, 12 is let go.
        const auto index = it->second->privateIndex();
        if (!index || *index != at)
            m_held.erase(it);
    }
}

void World::updateObjects()
{
    if (!m_worldFsmRoot || m_disposed)
        return;
    // A member's step may drop the last outside reference to the world, so this one keeps it alive
    // until the function ends.
    auto keep = shared_from_this();
    const norva::Value args[] = {norva::Value(m_state.worldTime), norva::Value(m_state.lastFrameDT)};
    m_worldFsmRoot->update(args);
    // Objects marked by a recycle (a removed hero's skills and buffs) go in the same pass.
    int passes = 0;
    while (!m_worldFsmRoot->pendingRemoveObjects().empty()) {
        // The limit stops removals that keep marking further objects from holding up the frame
        // forever.
        if (++passes > MAX_REMOVAL_PASSES) {
            norva::Log::e("World.updateObjects: removals still pending after", MAX_REMOVAL_PASSES,
                          "passes; the rest go with the next update");
            break;
        }
        m_worldFsmRoot->processPendingRemove();
    }
    // References are dropped only after the removal passes, when the members' indices show who has
    // left, and before the search data is refreshed.
    dropRecycled();
    if (m_physicsDistribution)
        m_physicsDistribution->refreshDistribution(m_state.lastFrameDT);
}

bool World::addObject(const PhysicsObjectPtr& obj, long long id)
{
    if (!obj || !m_worldFsmRoot)
        return false;
    obj->setId(id);
    // Ids count up from 1 and are not reused within a battle, so a remembered id tells a pooled
    // object's new life from its old one. A failed add still uses up its number.
    obj->setObjID(++m_objCounter);
    if (m_physicsDistribution)
        m_physicsDistribution->addPhysicsObject(*obj);
    if (!m_worldFsmRoot->addObject(obj)) {
        // The root refused the object, so the registration and the id are undone and the caller
        // gets it back as it was, apart from its type id.
        if (m_physicsDistribution)
            m_physicsDistribution->removePhysicsObject(*obj);
        obj->setObjID(std::nullopt);
        return false;
    }
    // The root assigns the private index, so it can be read only after a successful add. From here
    // on the world keeps the object alive.
    m_held[*obj->privateIndex()] = obj;
    // The observer hears of the object before the create function has loaded its row, so it should
    // not expect row values yet.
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
    // Checked first so that an unknown type is logged by name instead of being asked of the pool.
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
        // An object that could not be added goes back to its pool, as nobody else holds it.
        pools.put(obj);
        return nullptr;
    }
    return obj;
}

std::shared_ptr<Schedule> World::createSchedule()
{
    if (!m_worldFsmRoot)
        return nullptr;
    // A schedule is a plain FSM member: it comes from no pool, gets no object id and cannot be
    // found by searches.
    auto schedule = std::make_shared<Schedule>(this);
    if (!m_worldFsmRoot->addObject(schedule))
        return nullptr;
    m_held[*schedule->privateIndex()] = schedule;
    return schedule;
}

bool World::removeObject(FSMObject& obj)
{
    // False if the root does not accept the removal, so nothing below is counted or cleared for
    // it.
    if (!m_worldFsmRoot || !m_worldFsmRoot->removeObject(obj))
        return false;
    if (auto* p = dynamic_cast<PhysicsObject*>(&obj)) {
        // The object id is cleared below, so an enemy whose removal is asked for twice is counted
        // once. With gameMode set, enemies are not counted at all.
        if (p->type() == TYPE_ENEMY && p->objID() && !m_state.gameMode) {
            --m_state.totalEnemyCount;
            // Going from 1 to 0 still posts the 0, while a drop from 0 to -1 posts nothing.
            if (m_state.totalEnemyCount >= 0) {
                norva::MsgManager::get().postMsg(MSG_MISSION_MONSTER, m_state.totalEnemyCount);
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
    // The members are locked into a list first, so removing them cannot disturb the map being
    // walked and each stays alive until its turn. The calls go straight to the root, so the enemy
    // count and its message are not touched.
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
    // If no more were found than asked for, there is nothing to choose, and the result keeps the
    // search order.
    if (found.size() < 2 || static_cast<long long>(found.size()) <= count)
        return found;
    if (modes.size() >= 2) {
        for (int mode : modes) {
            auto it = m_pickFuncList.find(mode);
            if (it == m_pickFuncList.end())
                continue;
            (this->*(it->second))(found, count);
            // A pick function cuts the list to count, so the first known mode decides and later
            // ones are not reached. With modes 9 and 2 and a count of 3, 9 is skipped and 2 keeps
            // the three with the most hp.
            if (static_cast<long long>(found.size()) <= count)
                return found;
        }
    }
    return found;
}

namespace {

void cut(std::vector<PhysicsObjectPtr>& list, long long count)
{
    // A negative count leaves the list whole.
    if (count >= 0 && static_cast<long long>(list.size()) > count)
        list.resize(static_cast<std::size_t>(count));
}

} // namespace

void World::pickNearestUnit(std::vector<PhysicsObjectPtr>& list, long long count)
{
    // Sorts by the compare value already on the objects, smallest first; an object without one
    // counts as 0 and comes to the front. Ties keep their search order.
    std::stable_sort(list.begin(), list.end(), [](const PhysicsObjectPtr& a, const PhysicsObjectPtr& b) {
        return a->privateCompareParam().value_or(0) < b->privateCompareParam().value_or(0);
    });
    // Cleared before the cut, so the objects about to be dropped do not carry an old value into a
    // later sort.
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

namespace {

// The row of an id in a table, or nil; a miss is logged by the registry.
norva::Value rowOf(const char* key, long long id)
{
    norva::Value row = gfGetData(norva::Value(key), norva::Value(static_cast<double>(id)));
    return row.isTable() ? row : norva::Value();
}

} // namespace

std::shared_ptr<Enemy> World::createEnemy(long long enemyId, const BattlePath& path)
{
    // The row is looked up before the pool is asked, so an unknown id uses up neither an object
    // nor an object id. The other create functions that read a row do the same.
    const norva::Value row = rowOf(DATA_KEY_ENEMY, enemyId);
    if (row.isNil()) {
        norva::Log::e("createEnemy: no EnemyData row; id:", static_cast<double>(enemyId));
        return nullptr;
    }
    auto enemy = std::dynamic_pointer_cast<Enemy>(addPhysicsObject(TYPE_ENEMY, enemyId));
    if (!enemy)
        return nullptr;
    enemy->load(m_layers, this, row);
    enemy->setPath(path);
    // The state is requested last, once the row and path are in place for the enter step.
    enemy->setNextState(ST_CREATE);
    return enemy;
}

std::shared_ptr<Tower> World::createTower(long long heroId, double x, double y, double z)
{
    const norva::Value row = rowOf(DATA_KEY_TOWER, heroId);
    if (row.isNil()) {
        norva::Log::e("createTower: no TowerData row; id:", static_cast<double>(heroId));
        return nullptr;
    }
    auto tower = std::dynamic_pointer_cast<Tower>(addPhysicsObject(TYPE_TOWER, heroId));
    if (!tower)
        return nullptr;
    tower->load(m_layers, this, row);
    // The location is set after the load so that it also reaches the skills and buffs the load has
    // just added.
    tower->setLoc(x, y, z);
    tower->setNextState(ST_CREATE);
    // There is no registry until the bootstrap has made one; the tower is created either way.
    if (auto& group = gTowerGroup())
        group->addTower(norva::Value(tower));
    refreshTowerGroup();
    return tower;
}

PhysicsObjectPtr World::createSkill(long long skillId, const PhysicsObjectPtr& owner)
{
    const norva::Value row = rowOf(DATA_KEY_SKILL, skillId);
    if (row.isNil()) {
        norva::Log::e("createSkill: no SkillData row; id:", static_cast<double>(skillId));
        return nullptr;
    }
    auto skill = std::dynamic_pointer_cast<Skill>(addPhysicsObject(TYPE_SKILL, skillId));
    if (!skill)
        return nullptr;
    // The owner is set before the load, so it is already known while the row is read.
    skill->setParent(owner);
    skill->load(m_layers, this, row);
    // Only the starting position is copied here; later moves reach the skill through the owner's
    // setLoc.
    if (owner)
        skill->setLoc(owner->x(), owner->y(), owner->z());
    skill->setNextState(ST_CREATE);
    return skill;
}

PhysicsObjectPtr World::createBuff(long long buffId, const PhysicsObjectPtr& owner,
                                   const PhysicsObjectPtr& target)
{
    const norva::Value row = rowOf(DATA_KEY_BUFF, buffId);
    if (row.isNil()) {
        norva::Log::e("createBuff: no BuffData row; id:", static_cast<double>(buffId));
        return nullptr;
    }
    auto buff = std::dynamic_pointer_cast<Buff>(addPhysicsObject(TYPE_BUFF, buffId));
    if (!buff)
        return nullptr;
    buff->load(m_layers, this, row);
    buff->setParent(owner);
    buff->setTarget(target);
    // Returned without a state: Unit::addBuff decides between CREATE for a buff it keeps and
    // DESTROY for one it turns away.
    return buff;
}

PhysicsObjectPtr World::createBullet(long long bulletId, double x, double y, double z)
{
    const norva::Value row = rowOf(DATA_KEY_BULLET, bulletId);
    if (row.isNil()) {
        norva::Log::e("createBullet: no BulletData row; id:", static_cast<double>(bulletId));
        return nullptr;
    }
    auto bullet = addPhysicsObject(TYPE_BULLET, bulletId);
    if (!bullet)
        return nullptr;
    bullet->load(m_layers, this, row);
    // No state is requested here, so the bullet's start is left to the caller.
    bullet->setLoc(x, y, z);
    return bullet;
}

PhysicsObjectPtr World::createEndObject(double x, double y, double z)
{
    auto end = addPhysicsObject(TYPE_END, 0);
    if (!end)
        return nullptr;
    // The row is built here instead of read from a table, because the hp comes from the running
    // mission.
    end->load(m_layers, this,
              norva::Value(norva::Table::record({{"radius", EndObject::RADIUS},
                                                 {"viewID", static_cast<double>(ID_VIEW_END)},
                                                 {"hp", m_state.missionHP}})));
    end->setLoc(x, y, z);
    // Starts in STANDBY and skips CREATE, so it does not pass through the period in which a unit
    // ignores damage.
    end->setNextState(ST_STANDBY);
    return end;
}

std::shared_ptr<Item> World::addItem(long long itemId, double x, double y, double z,
                                     const std::string& itemType, double amount)
{
    const norva::Value row = rowOf(DATA_KEY_ITEM, itemId);
    if (row.isNil()) {
        norva::Log::e("addItem: no ItemData row; id:", static_cast<double>(itemId));
        return nullptr;
    }
    auto item = std::dynamic_pointer_cast<Item>(addPhysicsObject(TYPE_ITEM, itemId));
    if (!item)
        return nullptr;
    item->load(m_layers, this, row);
    item->setLoc(x, y, z);
    item->setNextState(ST_CREATE);
    item->itemType = itemType;
    item->amount = amount;
    return item;
}

std::optional<std::pair<std::shared_ptr<Tower>, std::size_t>> World::searchTower(double x, double y, double z)
{
    // The radius of 100 only narrows the candidates; the hit test decides. The first tower hit is
    // returned with its position in the search result.
    auto found = searchAllObject(TYPE_TOWER, x, y, z, 100);
    for (std::size_t i = 0; i < found.size(); ++i)
        if (found[i]->hitTestWorld(x, y, z))
            if (auto tower = std::dynamic_pointer_cast<Tower>(found[i]))
                return std::make_pair(tower, i);
    return std::nullopt;
}

bool World::pickItem(double x, double y, double z)
{
    auto found = searchAllObject(TYPE_ITEM, x, y, z, 100);
    for (auto& obj : found) {
        if (!obj->hitTestWorld(x, y, z))
            continue;
        auto item = std::dynamic_pointer_cast<Item>(obj);
        // onPickItem runs only after a successful removal, so an item that is already leaving
        // cannot be picked again, and the search goes on to the next one under the point.
        if (!item || !removeObject(*item))
            continue;
        item->onPickItem();
        return true;
    }
    return false;
}

void World::dispose()
{
    if (m_disposed)
        return;
    // Set first, so a dispose or updateObjects call made during the teardown returns at once.
    m_disposed = true;
    m_state.isDestroy = true;
    auto keep = shared_from_this();
    stopProcMsg();
    cleanBuildLoc();
    releaseStartObj();
    // A count-down in flight goes back to its pool now; its completion finds the world gone.
    releaseCountDowns();
    // The root is disposed while m_held still keeps its members alive; clearing the map first
    // could destroy them before the root has finished with them.
    if (m_worldFsmRoot)
        m_worldFsmRoot->dispose();
    m_held.clear();
    m_endObj.clear();
    if (m_bgMap) {
        m_bgMap->dispose();
        m_bgMap.reset();
    }
    m_physicsDistribution.reset();
    m_waves.clear();
    FSMObject::dispose();
}

} // namespace velkin
