/*
 * Keeps the state shared by battle objects and runs their per-update work: the state machine
 * first, then the collision query against the world's grid, then the shadow's position. A pooled
 * object goes through init, load, updates and recycle in that order; load relies on the cleared
 * fields init leaves, and recycle undoes what load and addShadow took. The map bounds are one
 * rectangle for the whole program, set through setBounds and read by the position tests. Delayed
 * work is tied to the object's current life number, which recycle clears.
 */
#include "games/system/battle/PhysicsObject.h"

#include "games/globals/_GVar.h"
#include "games/model/Sound.h"
#include "games/system/battle/PhysicsDistribution.h"
#include "games/system/battle/ViewHandler.h"
#include "games/system/battle/World.h"
#include "norva/core/Table.h"
#include "norva/display/Layer.h"
#include "norva/display/Sprite.h"
#include "norva/manager/PoolManager.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

#include <cmath>
#include <set>

namespace velkin {

namespace {
// One rectangle shared by all objects; until setBounds runs it is empty, with every edge at 0.
MapBounds g_bounds;
} // namespace

// The set lives as long as the program, so a kind and row pair returns true once, on its first
// call, and false after that, whichever object asks.
bool PhysicsObject::firstReport(const char* kind, long long rowId)
{
    static std::set<std::pair<std::string, long long>> seen;
    return seen.emplace(kind, rowId).second;
}

void PhysicsObject::reportMissingColumns(const norva::Value& row,
                                         std::initializer_list<const char*> columns) const
{
    std::string missing;
    // Columns are joined with commas: with "a" and "c" nil, the text becomes "a, c".
    for (const char* c : columns)
        if (row.get(c).isNil())
            missing += missing.empty() ? c : std::string(", ") + c;
    if (missing.empty())
        return;
    // The key holds the class and the exact list of missing columns as well as the row ID, so the
    // same row is reported again if another class reads it or a different set is missing.
    static std::set<std::pair<std::string, std::string>> seen;
    if (seen.emplace(className() + ":" + missing, norva::toText(row.get("ID"))).second)
        norva::Log::w("a data row lacks columns, which keep their start values; class:", className(),
                      "row:", row.get("ID"), "columns:", missing);
}

void PhysicsObject::update(norva::Args args)
{
    // An argument that is left out counts as 0.
    updateWorld(args.size() > 0 ? args[0].asNumber() : 0, args.size() > 1 ? args[1].asNumber() : 0);
}

void PhysicsObject::updateWorld(double worldTime, double step)
{
    const norva::Value args[] = {norva::Value(worldTime), norva::Value(step)};
    FSMObject::update(args);
    tryCollision();
    // The shadow is placed last, at the position the state handlers and the collision leave
    // behind. The pointer is tested here, after them, because a handler that recycles this object
    // has already cleared it.
    if (m_shadowSprite)
        m_shadowSprite->setLoc(m_x, m_y, 0);
}

void PhysicsObject::init()
{
    FSMObject::init();
    m_id = 0;
    m_name.clear();
    m_desc.clear();
    m_objID.reset();
    m_type.clear();
    m_radius = 0;
    m_h = 0;
    m_x = m_y = m_z = 0;
    m_vBase = 0;
    m_vx = m_vy = m_vz = 0;
    m_aBase = 0;
    m_dir = DIR_F;
    m_degree.reset();
    m_viewID = norva::Value();
    m_viewHandler.reset();
    m_sounds = norva::Value();
    m_shadowSprite.reset();
    m_world = nullptr;
    m_layers.reset();
    m_parent.reset();
    m_collision = false;
    m_rotatable = false;
    // Rearms the guard in recycle, so that this new life can be put back into the pool once more.
    m_hasRecycle = false;
    m_insertToDistribution = false;
    m_xModify = m_yModify = 0;
    m_targetType.clear();
    m_dead = false;
    m_privateCompareParam.reset();
}

void PhysicsObject::recycle()
{
    FSMObject::recycle();
    if (m_shadowSprite) {
        // The member is emptied before the sprite is handed back, so nothing can reach the shadow
        // through this object once the pool owns it.
        auto shadow = std::move(m_shadowSprite);
        m_shadowSprite = nullptr;
        shadow->setLayer(nullptr);
        // A sprite that came from no pool, or that is no longer marked as in use, is not put back,
        // which prevents a second return.
        if (!shadow->poolName().empty() && shadow->poolState() == norva::PS_USING)
            norva::PoolManager::get().put(shadow);
    }
    if (m_viewHandler) {
        m_viewHandler->recycle();
        m_viewHandler.reset();
    }
    if (m_world) {
        // The grid is reached through m_world, so leaving it must come before the pointer is
        // cleared.
        if (m_insertToDistribution && m_world->physicsDistribution())
            m_world->physicsDistribution()->removePhysicsObject(*this);
        m_world = nullptr;
    }
    // With no life number checkID is false for any id, so calls wrapped by onThisLife stop working
    // from here on.
    m_objID.reset();
    m_layers.reset();
    // Goes through once per life, so a repeated recycle cannot put the object into the pool twice.
    if (!m_hasRecycle) {
        m_hasRecycle = true;
        if (!poolName().empty() && poolState() == norva::PS_USING)
            norva::PoolManager::get().put(shared_from_this());
    }
}

void PhysicsObject::load(const BattleLayersPtr& layers, World* world, const norva::Value& row)
{
    m_layers = layers;
    m_world = world;
    const norva::Value centre = row.get("centerModify");
    if (centre.isTable()) {
        // The table counts from 1: entry 1 is the x offset and entry 2 the y offset. Without a
        // table both keep the 0 from init.
        m_xModify = centre.asTable()->at(1).asNumber(0);
        m_yModify = centre.asTable()->at(2).asNumber(0);
    }
    m_viewID = row.get("viewID");
    // A nil or zero viewID means the object has no view, and the methods that use the handler test
    // for that.
    if (m_viewID.truthy() && m_viewID.asNumber() != 0) {
        m_viewHandler =
            norva::PoolManager::get().getExAs<ViewHandler>("cViewHandler", m_viewID, {norva::Value(layers)});
    }
    const norva::Value soundID = row.get("soundID");
    if (soundID.truthy() && soundID.asNumber() != 0) {
        const norva::Value set = gfGetData(norva::Value(DATA_KEY_SOUND), soundID);
        if (set.isTable())
            m_sounds = set;
    }
}

std::shared_ptr<norva::Layer> PhysicsObject::layer(int index) const
{
    return m_layers ? m_layers->at(index) : nullptr;
}

void PhysicsObject::tryCollision()
{
    // Objects with a radius below 1, no world or no target type never reach the grid, so the cheap
    // tests spare them a search.
    if (!m_collision || m_radius < 1 || !m_world || m_targetType.empty())
        return;
    PhysicsDistribution* grid = m_world->physicsDistribution();
    if (!grid)
        return;
    // Every moving object asks each update: the lists are reused, one per nesting level, since
    // a collision handler may move something that asks in turn. Like the world's searchObjs for
    // up to 999 objects with no pick modes, which hands the whole search back.
    static std::vector<PhysicsDistribution::Result> spare;
    PhysicsDistribution::Result found;
    if (!spare.empty()) {
        found = std::move(spare.back());
        spare.pop_back();
    }
    grid->searchInto(found, m_targetType, m_x, m_y, m_radius);
    if (!found.empty())
        onCollision(found);
    // Emptied before it is stored, so a spare list does not keep the found objects alive between
    // searches, while its capacity is there for the next one.
    found.clear();
    spare.push_back(std::move(found));
}

void PhysicsObject::playSound(const std::string& name)
{
    const norva::Value row = m_sounds.get(std::string_view(name));
    if (!row.isTable())
        return;
    if (auto& sound = gSound())
        sound->playSound(row.get("srcID"));
}

void PhysicsObject::stopSound(const std::string& name)
{
    const norva::Value row = m_sounds.get(std::string_view(name));
    if (!row.isTable())
        return;
    if (auto& sound = gSound())
        sound->stopSound(row.get("srcID"));
}

void PhysicsObject::addShadow()
{
    if (m_shadowSprite)
        return;
    m_shadowSprite =
        norva::PoolManager::get().getExAs<norva::Sprite>("cGameSprite", norva::Value(SRC_SHADOW));
    if (!m_shadowSprite)
        return;
    m_shadowSprite->setLoc(m_x, m_y, 0);
    m_shadowSprite->setLayer(layer(-1));
}

void PhysicsObject::setAnimSpeed(double speed)
{
    if (m_viewHandler)
        m_viewHandler->setAnimSpeed(speed);
}

void PhysicsObject::checkDir(double x, double y, double)
{
    // Y grows southward. From (0, 0) towards (5, -3) south is false and east is true, giving
    // DIR_NE; equal coordinates count as north and west.
    const bool south = m_y < y;
    const bool east = m_x < x;
    const int dir = south ? (east ? DIR_SE : DIR_SW) : (east ? DIR_NE : DIR_NW);
    if (dir != m_dir) {
        // The new facing is stored before the handler runs, so onDirChange reads the new value.
        setDir(dir);
        onDirChange();
    }
}

void PhysicsObject::checkDegree(double x, double y, double)
{
    const double degree = gfGetDegree(x - m_x, y - m_y);
    // An empty angle always counts as a change, so the first call after init notifies.
    if (!m_degree || *m_degree != degree) {
        m_degree = degree;
        onDegreeChange();
    }
}

void PhysicsObject::onDegreeChange()
{
    norva::Log::d("onDegreeChange:", m_type);
}

void PhysicsObject::setLoc(double x, double y, double z)
{
    m_x = x;
    m_y = y;
    m_z = z;
    if (m_viewHandler)
        m_viewHandler->setLoc(x, y, z);
}

void PhysicsObject::setCenterLoc(double x, double y, double)
{
    // The inverse of getCenterLoc: with offsets (0, 40), a centre of (100, 200) stores (100, 160),
    // and getCenterLoc gives (100, 200) again.
    setLoc(x - m_xModify, y - m_yModify, 0);
}

void PhysicsObject::setSpeed(double vx, double vy, double vz, std::optional<double> degree)
{
    m_vx = vx;
    m_vy = vy;
    m_vz = vz;
    // Leaving the angle out clears it, so the next checkDegree reports a change even for the same
    // heading.
    m_degree = degree;
}

void PhysicsObject::setRadius(double r)
{
    m_radius = r;
    // The grid is told of a new radius just when this object holds a grid index.
    if (m_world && m_distributionIndex && m_world->physicsDistribution())
        m_world->physicsDistribution()->noteRadius(m_type, r);
}

bool PhysicsObject::collisionWith(const PhysicsObject& other) const
{
    const double dx = m_x - other.m_x;
    const double dy = m_y - other.m_y;
    const double reach = m_radius + other.m_radius;
    // Compares squares to avoid a root; touching counts. Radii 3 and 2 with a distance of (3, 4)
    // give 25 <= 25, a hit.
    return dx * dx + dy * dy <= reach * reach;
}

bool PhysicsObject::isOutOfMap() const
{
    return m_x >= g_bounds.xMin && m_x <= g_bounds.xMax && m_y >= g_bounds.yMin && m_y <= g_bounds.yMax;
}

bool PhysicsObject::hitTestWorld(double x, double y, double z) const
{
    return m_viewHandler && m_viewHandler->hitTestWorld(x, y, z);
}

void PhysicsObject::removeFromWorld()
{
    if (m_world)
        m_world->removeObject(*this);
}

void PhysicsObject::setBounds(double xMin, double xMax, double yMin, double yMax, double, double)
{
    g_bounds.xMin = xMin;
    g_bounds.xMax = xMax;
    g_bounds.yMin = yMin;
    g_bounds.yMax = yMax;
    // A rectangle without width gets ratio 0 instead of a division by zero.
    g_bounds.ratio = (xMax - xMin) != 0 ? (yMax - yMin) / (xMax - xMin) : 0;
    norva::Log::i("setBounds", xMin, xMax, yMin, yMax);
}

const MapBounds& PhysicsObject::bounds()
{
    return g_bounds;
}

// Follows the line from the first point through the second to a map edge. The slope compared with
// the map's ratio picks a horizontal or vertical edge, and the travel direction picks which of the
// two. With x 0 to 200 and y 0 to 100 the ratio is 0.5; from (100, 50) through (110, 60) the slope
// is 1, so y is 100 and x is (100 + 50) / 1 = 150.
std::array<double, 3> PhysicsObject::getBoundsLoc(double x1, double y1, double, double x2, double y2, double)
{
    const MapBounds& b = g_bounds;
    if (x1 == x2 && y1 == y2)
        return {x1, y1, 0};
    // A vertical line has no finite slope, so it is answered before the division below.
    if (x2 == x1)
        return {x1, y2 < y1 ? b.yMin : b.yMax, 0};
    const double k = (y2 - y1) / (x2 - x1);
    const double c = y1 - k * x1;
    const double r = b.ratio;
    const bool left = x2 < x1;
    if (k > r) {
        const double y = left ? b.yMin : b.yMax;
        return {(y - c) / k, y, 0};
    }
    if (k > 0) {
        const double x = left ? b.xMin : b.xMax;
        return {x, k * x + c, 0};
    }
    if (k < -r) {
        const double y = left ? b.yMax : b.yMin;
        return {(y - c) / k, y, 0};
    }
    const double x = left ? b.xMin : b.xMax;
    return {x, k * x + c, 0};
}

std::function<void()> PhysicsObject::onThisLife(std::function<void()> fn)
{
    std::weak_ptr<plat::Object> weak = weak_from_this();
    // Captures a weak reference and the life number of this moment. If that is 7 and the object is
    // later reused as 12, the call does nothing; it also does nothing when the object had no
    // number at wrapping time, since checkID needs both.
    return [weak, life = m_objID, fn = std::move(fn)] {
        auto self = std::dynamic_pointer_cast<PhysicsObject>(weak.lock());
        if (self && self->checkID(life) && fn)
            fn();
    };
}

} // namespace velkin
