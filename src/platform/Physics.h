#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;

namespace plat {

enum class PhysicsBodyType : std::uint8_t { Static, Kinematic, Dynamic };

// Contact phases, as bits of a fixture's request.
enum class ContactPhase : std::uint8_t { Begin = 1, End = 2, PreSolve = 4, PostSolve = 8 };
inline constexpr unsigned ALL_CONTACT_PHASES = 15;

// What the user data of a body or a fixture points back to. A fixture's link also says which
// contact phases it asked to be told about.
class PhysicsLink {
public:
    virtual ~PhysicsLink() = default;
    unsigned contactPhases = 0;
};

using PhysicsPoint = std::pair<double, double>;

// The world of the 2D physics library, in metres, seconds and radians (y down, so a positive
// angle turns clockwise on screen). One contact listener reports the four phases of a contact
// when either fixture asked for that phase. The world cannot change while it steps or reports a
// contact: creating a body or fixture then is refused with a log; destroying one is queued and
// done right after. Shapes are checked before the library sees them (it asserts or silently
// substitutes on bad ones): finite numbers, sizes above 0, polygons of 3 to 8 points whose
// convex hull has at least 3 corners and an area (a concave list becomes its convex hull, as the
// library builds it), chains of 2 points or more with no two neighbours closer than the
// library's linear slop.
class PhysicsWorld {
public:
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;
    using ContactHandler =
        std::function<void(ContactPhase, PhysicsLink& a, PhysicsLink& b, b2Contact* contact)>;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    b2World& raw() { return *m_world; }
    bool setGravity(double x, double y);
    PhysicsPoint getGravity() const;
    void setContactHandler(ContactHandler handler) { m_handler = std::move(handler); }
    // Stepping, or reporting a contact.
    bool isLocked() const;

    b2Body* createBody(PhysicsBodyType type, PhysicsLink* link);
    void destroyBody(b2Body* body);
    b2Fixture* addCircle(b2Body* body, double cx, double cy, double radius, PhysicsLink* link);
    b2Fixture* addBox(b2Body* body, double x0, double y0, double x1, double y1, PhysicsLink* link);
    b2Fixture* addPolygon(b2Body* body, const std::vector<PhysicsPoint>& points, PhysicsLink* link);
    b2Fixture* addChain(b2Body* body, const std::vector<PhysicsPoint>& points, PhysicsLink* link);
    void destroyFixture(b2Fixture* fixture);
    // dt in seconds, finite and not below 0.
    bool step(double dt, int velocityIterations = VELOCITY_ITERATIONS,
              int positionIterations = POSITION_ITERATIONS);

    bool setTransform(b2Body* body, double x, double y, double angle);
    bool resetMassData(b2Body* body);
    static PhysicsPoint position(const b2Body* body);
    static double angle(const b2Body* body);
    static PhysicsLink* linkOf(const b2Body* body);
    static PhysicsLink* linkOf(const b2Fixture* fixture);
    static b2Body* bodyOf(b2Fixture* fixture);
    // Points a fixture the library made outside these adders back to its link.
    static void setLink(b2Fixture* fixture, PhysicsLink* link);
    static bool setDensity(b2Fixture* fixture, double density);
    static bool setFriction(b2Fixture* fixture, double friction);
    static bool setRestitution(b2Fixture* fixture, double restitution);
    static bool setFilter(b2Fixture* fixture, double categoryBits, std::optional<double> maskBits,
                          std::optional<double> groupIndex);

    // The corners the library would keep for a polygon (welded, convex hull); nothing for a
    // polygon it cannot build.
    static std::optional<std::vector<PhysicsPoint>> polygonHull(const std::vector<PhysicsPoint>& points);

private:
    class Listener;
    // Runs queued destructions once nothing holds the world.
    void flush();
    void destroyNow(const std::vector<b2Fixture*>& fixtures, const std::vector<b2Body*>& bodies);
    // Being destroyed by the destruction that runs now.
    bool isDying(b2Body* body) const;
    bool isDying(b2Fixture* fixture) const;
    bool refuseLocked(const char* operation) const;

    std::unique_ptr<b2World> m_world;
    std::unique_ptr<Listener> m_listener;
    ContactHandler m_handler;
    int m_reporting = 0;
    int m_destroying = 0;
    std::vector<b2Fixture*> m_deadFixtures;
    std::vector<b2Body*> m_deadBodies;
    std::vector<b2Fixture*> m_dyingFixtures;
    std::vector<b2Body*> m_dyingBodies;
};

} // namespace plat
