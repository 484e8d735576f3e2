/*
 * Keeps battle objects in per-type grids so that a radius search looks at nearby cells instead of
 * at everything. An object carries its own cell index, which is set while a bucket holds it and
 * empty otherwise; insertion, removal and the periodic pass depend on that and keep it in step
 * with the buckets and the size. Buckets can lag behind movement until refreshDistribution runs,
 * while searches compare current positions. The largest radius per type rises at once through
 * insertion and noteRadius, and falls only in the pass.
 */
#include "games/system/battle/PhysicsDistribution.h"

#include "games/globals/GameConst.h"
#include "games/system/battle/PhysicsObject.h"
#include "games/system/battle/World.h"
#include "norvaExt/norvaExtenders.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace velkin {

namespace {

constexpr int CELLS = MAP_W * MAP_H;

// floor(v / tile) + 1, kept within int range for any input (a NaN counts as off the map).
int cellOf(double v, int tile)
{
    if (!(v == v))
        return -1;
    const double c = std::floor(std::clamp(v, -1e9, 1e9) / tile) + 1;
    return static_cast<int>(c);
}

} // namespace

std::unique_ptr<PhysicsDistribution> PhysicsDistribution::create(World* world)
{
    if (!world) {
        norva::Log::e("PhysicsDistribution: assertion failed: world is nil");
        return nullptr;
    }
    return std::make_unique<PhysicsDistribution>(*world);
}

PhysicsDistribution::PhysicsDistribution(World& world) : m_world(world) {}

PhysicsDistribution::~PhysicsDistribution()
{
    // Objects are shared and may outlive the grid. A leftover index would make
    // insertToDistribution of another grid refuse them.
    for (auto& [type, t] : m_objDistribution)
        for (auto& b : t.buckets)
            for (auto& obj : b)
                obj->setDistributionIndex(std::nullopt);
}

int PhysicsDistribution::columnOf(double x)
{
    return cellOf(x, TILE_WIDTH);
}

int PhysicsDistribution::rowOf(double y)
{
    return cellOf(y, TILE_HEIGHT);
}

int PhysicsDistribution::cellIndexOf(double x, double y)
{
    const int col = columnOf(x);
    const int row = rowOf(y);
    if (col < 1 || col > MAP_W || row < 1 || row > MAP_H)
        return 0;
    // Cells are numbered row by row from 1, which leaves 0 free for off the map. Were MAP_W 10,
    // column 3 of row 2 would be 13. Buckets are stored from 0, hence the -1 wherever one is
    // accessed.
    return col + (row - 1) * MAP_W;
}

PhysicsDistribution::TypeTable& PhysicsDistribution::table(const std::string& type)
{
    auto it = m_objDistribution.find(type);
    if (it == m_objDistribution.end()) {
        TypeTable t;
        // A type gets all its buckets on first use, so later code can index any valid cell without
        // checking the size.
        t.buckets.resize(CELLS);
        it = m_objDistribution.emplace(type, std::move(t)).first;
    }
    return it->second;
}

// Lookup for readers: unlike table, it does not create a grid for a type that was never inserted.
const PhysicsDistribution::TypeTable* PhysicsDistribution::findTable(std::string_view type) const
{
    auto it = m_objDistribution.find(type);
    return it == m_objDistribution.end() ? nullptr : &it->second;
}

void PhysicsDistribution::addPhysicsObject(PhysicsObject& obj)
{
    if (!obj.insertToDistribution())
        return;
    const auto loc = obj.getLoc();
    const int index = cellIndexOf(loc[0], loc[1]);
    if (index == 0) {
        norva::Log::w("out of map:", loc[0], loc[1], obj.z());
        // An object refused here is not picked up by the refresh pass, which visits only held
        // ones; it has to be added again once it is on the map.
        return;
    }
    insertToDistribution(obj, obj.type(), index);
}

void PhysicsDistribution::insertToDistribution(PhysicsObject& obj, const std::string& type, int cellIndex)
{
    if (type.empty()) {
        norva::Log::e("insertToDistribution err: type is nil!");
        return;
    }
    // An object that already has an index is left where it is, so it never sits in two buckets.
    if (cellIndex < 1 || cellIndex > CELLS || obj.distributionIndex())
        return;
    TypeTable& t = table(type);
    // The bucket shares ownership, so the object must already be owned by a shared pointer.
    t.buckets[static_cast<std::size_t>(cellIndex - 1)].push_back(
        std::static_pointer_cast<PhysicsObject>(obj.shared_from_this()));
    obj.setDistributionIndex(cellIndex);
    t.maxRadius = std::max(t.maxRadius, obj.radius());
    ++t.size;
}

// The object must have an index, since it is dereferenced unchecked. The type's largest radius is
// left alone, as finding the next largest would mean going through the whole grid.
void PhysicsDistribution::eraseFromBucket(TypeTable& t, PhysicsObject& obj)
{
    auto& b = t.buckets[static_cast<std::size_t>(*obj.distributionIndex() - 1)];
    auto it = std::find_if(b.begin(), b.end(), [&](const auto& held) { return held.get() == &obj; });
    if (it != b.end()) {
        b.erase(it);
        --t.size;
    }
    obj.setDistributionIndex(std::nullopt);
}

void PhysicsDistribution::removePhysicsObject(PhysicsObject& obj)
{
    if (!obj.distributionIndex())
        return;
    // The grid is found by the object's present type, so the type must not change while the object
    // is held.
    auto it = m_objDistribution.find(obj.type());
    if (it == m_objDistribution.end()) {
        obj.setDistributionIndex(std::nullopt);
        return;
    }
    eraseFromBucket(it->second, obj);
}

// Only raises the bound; a smaller radius takes effect at the next pass. A type without a grid can
// be ignored, because insertion reads the radius itself.
void PhysicsDistribution::noteRadius(const std::string& type, double radius)
{
    auto it = m_objDistribution.find(type);
    if (it != m_objDistribution.end())
        it->second.maxRadius = std::max(it->second.maxRadius, radius);
}

void PhysicsDistribution::refreshDistribution(double step)
{
    // The pass runs on the call after the countdown has reached zero: with steps of 0.05, two
    // calls count down from 0.1 and the third does the work. Time overshot is not carried over.
    if (m_refreshDeltaTime > 0) {
        m_refreshDeltaTime -= step;
        return;
    }
    m_refreshDeltaTime = REFRESH_INTERVAL;
    Bucket& visit = m_visit;
    for (auto& [type, t] : m_objDistribution) {
        // Everything held at the start of the pass, in ascending cell order, visited once.
        visit.clear();
        visit.reserve(t.size);
        // Working from a copy matters because the loop below edits the buckets: an object moved to
        // a higher cell would otherwise be met again. The copied pointers also keep an object
        // alive while it is taken out of its bucket.
        for (const auto& b : t.buckets)
            visit.insert(visit.end(), b.begin(), b.end());
        double maxR = 0;
        for (auto& held : visit) {
            PhysicsObject* obj = held.get();
            const auto loc = obj->getLoc();
            const int index = cellIndexOf(loc[0], loc[1]);
            if (index == 0) {
                norva::Log::w("out of map:", loc[0], loc[1], obj->z());
                eraseFromBucket(t, *obj);
                continue;
            }
            // Taken after the map check, so objects dropped in this pass no longer widen the
            // searches.
            maxR = std::max(maxR, obj->radius());
            if (index == *obj->distributionIndex())
                continue;
            eraseFromBucket(t, *obj);
            t.buckets[static_cast<std::size_t>(index - 1)].push_back(held);
            // eraseFromBucket has cleared the index and lowered the size, so both are restored
            // here.
            obj->setDistributionIndex(index);
            ++t.size;
        }
        t.maxRadius = maxR;
        // Emptied at once so that the list does not keep objects alive between passes; its
        // capacity stays.
        visit.clear();
    }
}

std::size_t PhysicsDistribution::getSize(std::string_view type) const
{
    const TypeTable* t = findTable(type);
    // Counts what the buckets hold, including dead objects not yet removed.
    return t ? t->size : 0;
}

double PhysicsDistribution::maxRadius(std::string_view type) const
{
    const TypeTable* t = findTable(type);
    return t ? t->maxRadius : 0;
}

std::vector<PhysicsObject*> PhysicsDistribution::bucket(std::string_view type, int cellIndex) const
{
    const TypeTable* t = findTable(type);
    if (!t || cellIndex < 1 || cellIndex > CELLS)
        return {};
    std::vector<PhysicsObject*> out;
    for (const auto& obj : t->buckets[static_cast<std::size_t>(cellIndex - 1)])
        out.push_back(obj.get());
    return out;
}

// Height is ignored: the search is a flat circle in x and y.
PhysicsDistribution::Result PhysicsDistribution::searchAllObject(std::string_view type, double x, double y,
                                                                 double /*z*/, double radius) const
{
    Result out;
    searchInto(out, type, x, y, radius);
    return out;
}

void PhysicsDistribution::searchInto(Result& out, std::string_view type, double x, double y,
                                     double radius) const
{
    out.clear();
    m_lastVisitedCells = 0;
    const TypeTable* t = findTable(type);
    // The second test is true only for NaN, which would otherwise reach the cast to int below.
    if (!t || !(radius == radius))
        return;
    // Widened by the largest radius held, so every object whose reach covers the point is seen.
    const double widened = std::clamp((radius + t->maxRadius) / TILE_WIDTH, 0.0, 1e6);
    // The extra cell covers a centre near the edge of its tile. With tiles of 100, radius 120 and
    // largest radius 30, the span is 1 + 1 = 2: from x = 90 in column 1 the reach extends to 240,
    // which lies in column 3.
    const int span = static_cast<int>(std::floor(widened)) + 1;
    const int col = columnOf(x);
    const int row = rowOf(y);
    // Clipping to the grid lets a centre off the map still find objects near the border; if it is
    // too far away the ranges are empty and the loops do not run.
    const int c0 = std::max(1, col - span), c1 = std::min(MAP_W, col + span);
    const int r0 = std::max(1, row - span), r1 = std::min(MAP_H, row + span);
    for (int c = c0; c <= c1; ++c) {
        for (int r = r0; r <= r1; ++r) {
            ++m_lastVisitedCells;
            for (const auto& obj : t->buckets[static_cast<std::size_t>(c + (r - 1) * MAP_W - 1)]) {
                // Dead objects stay in their buckets until they are removed, so they are filtered
                // here.
                if (obj->dead())
                    continue;
                const double dx = x - obj->x();
                const double dy = y - obj->y();
                const double d2 = dx * dx + dy * dy;
                const double reach = radius + obj->radius();
                // Without the first test a negative reach would match once squared: radius -50
                // with an object of 10 gives -40, hence 1600. The comparison is strict, so circles
                // that merely touch do not count.
                if (reach > 0 && d2 < reach * reach) {
                    // The next search that finds the same object overwrites this value, so callers
                    // should use it before searching again.
                    obj->setPrivateCompareParam(d2);
                    out.push_back(obj);
                }
            }
        }
    }
}

void PhysicsDistribution::printDistribution() const
{
    // Prints the enemy grid only; if no enemy was ever inserted, every cell shows 0.
    const TypeTable* t = findTable(TYPE_ENEMY);
    std::ostringstream head;
    head << "    ";
    for (int c = 1; c <= MAP_W; ++c)
        head << (c < 10 ? "  " : " ") << c;
    norva::Log::i(head.str());
    for (int r = 1; r <= MAP_H; ++r) {
        std::ostringstream line;
        line << (r < 10 ? "  " : " ") << r << ' ';
        for (int c = 1; c <= MAP_W; ++c) {
            const std::size_t n =
                t ? t->buckets[static_cast<std::size_t>(c + (r - 1) * MAP_W - 1)].size() : 0;
            // Padding to three characters matches the header's column numbers, and the row label
            // takes the same four characters as the header's margin.
            line << (n < 10 ? "  " : " ") << n;
        }
        norva::Log::i(line.str());
    }
}

} // namespace velkin
