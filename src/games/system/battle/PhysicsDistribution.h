#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkin {

class PhysicsObject;
class World;

// The battle's spatial index: per object type, a grid of MAP_W x MAP_H cells of TILE_WIDTH x
// TILE_HEIGHT points, one bucket per cell. Objects are bucketed when they enter the world and
// re-bucketed by a pass every 0.1 s of world time, never on each move.
//
// A radius search visits the cells within floor((radius + R) / TILE_WIDTH) + 1 of the centre
// cell, where R is the largest radius held for that type, so an object whose own radius reaches
// the circle is found whatever the cell alignment. Buckets hold their objects until they leave
// (PhysicsObject::recycle takes them out), so a search hands out a copy, never a lock.
class PhysicsDistribution {
public:
    using Result = std::vector<std::shared_ptr<PhysicsObject>>;
    static constexpr double REFRESH_INTERVAL = 0.1;

    // A missing world fails construction: create logs and gives nothing.
    static std::unique_ptr<PhysicsDistribution> create(World* world);
    explicit PhysicsDistribution(World& world);
    ~PhysicsDistribution();
    PhysicsDistribution(const PhysicsDistribution&) = delete;
    PhysicsDistribution& operator=(const PhysicsDistribution&) = delete;

    // Inserts an object whose position is on the map and which is kept in the grid.
    void addPhysicsObject(PhysicsObject& obj);
    void insertToDistribution(PhysicsObject& obj, const std::string& type, int cellIndex);
    void removePhysicsObject(PhysicsObject& obj);
    void removeFromDistribution(PhysicsObject& obj) { removePhysicsObject(obj); }
    void refreshDistribution(double step);
    std::size_t getSize(std::string_view type) const;
    // Objects of the type within reach of (x, y), column-major by cell, bucket order within a
    // cell; each found object's squared distance is stored on it.
    Result searchAllObject(std::string_view type, double x, double y, double z, double radius) const;
    // The same into a caller's list (cleared first), for callers that reuse one.
    void searchInto(Result& out, std::string_view type, double x, double y, double radius) const;
    void printDistribution() const;

    // An object held for the type grew its radius: searches widen to reach it.
    void noteRadius(const std::string& type, double radius);

    // The column and row of a point (1-based; outside 1..MAP_W / 1..MAP_H when off the map),
    // and the cell index of an on-map point (0 when off the map).
    static int columnOf(double x);
    static int rowOf(double y);
    static int cellIndexOf(double x, double y);

    // For tests: the number of cells the last search visited, the countdown, the largest radius
    // held for a type, and the objects of one cell.
    int lastVisitedCells() const { return m_lastVisitedCells; }
    double refreshDeltaTime() const { return m_refreshDeltaTime; }
    double maxRadius(std::string_view type) const;
    std::vector<PhysicsObject*> bucket(std::string_view type, int cellIndex) const;

private:
    using Bucket = std::vector<std::shared_ptr<PhysicsObject>>;
    struct TypeTable {
        std::vector<Bucket> buckets;
        std::size_t size = 0;
        double maxRadius = 0;
    };
    TypeTable& table(const std::string& type);
    const TypeTable* findTable(std::string_view type) const;
    void eraseFromBucket(TypeTable& t, PhysicsObject& obj);

    World& m_world;
    // Ascending type names: the pass visits types in a fixed order.
    std::map<std::string, TypeTable, std::less<>> m_objDistribution;
    double m_refreshDeltaTime = REFRESH_INTERVAL;
    mutable int m_lastVisitedCells = 0;
    // The pass's list of members, kept so a pass allocates nothing once it has its size.
    Bucket m_visit;
};

} // namespace velkin
