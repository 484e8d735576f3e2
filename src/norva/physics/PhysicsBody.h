#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/physics/PhysicsFixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class b2Body;

namespace norva {

class PhysicsWorld;

// A body of a physics world, with its fixtures in the order added. Positions are world units
// (view pixels), angles degrees; the world converts them (× unitsToMeters, radians, no sign
// change: y grows down, so a positive angle turns clockwise on both sides). A body is also a
// display object without a picture whose node mirrors its position and angle after each step,
// so a prop parented to it follows it.
class PhysicsBody : public DisplayObject {
public:
    // The four contact phases by name.
    static const char* PHASE(plat::ContactPhase phase);
    // density 1, friction 0.3, restitution 0, filter {categoryBits 1}.
    static Params DEFAULT_FIXTURE_PARAMS();

    // The library's contact record of a "collision" event; valid only while it is dispatched.
    class Arbiter : public plat::Object {
    public:
        std::string className() const override { return "PhysicsBody.Arbiter"; }
        b2Contact* contact = nullptr;
    };

    std::string className() const override { return "PhysicsBody"; }

    // Body space, world units. Each new fixture gets DEFAULT_FIXTURE_PARAMS; nothing (logged)
    // for a shape the library cannot build or while the world steps.
    std::shared_ptr<PhysicsFixture> addCircle(double x, double y, double radius);
    // A one-sided chain: each segment collides only on the side of (e.y, −e.x), so with y down
    // a floor listed left to right holds what falls on it from above.
    std::shared_ptr<PhysicsFixture> addEdges(const std::vector<double>& points);
    // 3 to 8 points (x1, y1, x2, y2, ...); a concave list becomes its convex hull.
    std::shared_ptr<PhysicsFixture> addPolygon(const std::vector<double>& points);
    std::shared_ptr<PhysicsFixture> addRect(double xMin, double yMin, double xMax, double yMax);
    // One fixture per shape record, in order: a record with radius is a circle around center
    // {x, y}; else shape "rectangle" with xMin, yMin, xMax, yMax; else shape holding a list of
    // coordinates is a polygon; any other record adds nothing.
    std::vector<std::shared_ptr<PhysicsFixture>> addPhysicsData(const std::vector<Params>& records);

    const std::vector<std::shared_ptr<PhysicsFixture>>& getFixtures() const { return m_fixtures; }
    std::shared_ptr<PhysicsFixture> getFixtureAt(std::size_t i) const;
    std::shared_ptr<PhysicsFixture> findFixtureByName(const Value& name) const;
    std::vector<std::shared_ptr<PhysicsFixture>> findFixturesByName(const Value& name) const;

    std::pair<double, double> getPos() const;
    double getX() const { return getPos().first; }
    double getY() const { return getPos().second; }
    bool setPos(double x, double y);
    bool setX(double x) { return setPos(x, getY()); }
    bool setY(double y) { return setPos(getX(), y); }
    bool addPos(double dx, double dy);
    double getAngle() const;
    bool setAngle(double degrees);
    bool resetMassData();

    // For "collision" it also asks every fixture the body holds now for all contact phases; a
    // fixture added later is not asked.
    bool addEventListener(std::string_view type, const EventCallback& cb,
                          double priority = Event::PRIORITY_DEFAULT);
    // Turns a contact of two fixtures into one "collision" event (phase, fixtureA, fixtureB,
    // arbiter) for each of the two bodies that listens, A first.
    static void fixtureCollisionHandler(plat::ContactPhase phase, PhysicsFixture& fixtureA,
                                        PhysicsFixture& fixtureB, b2Contact* contact);

    // The prop the body carries, and the body carrying a prop.
    std::shared_ptr<DisplayObject> prop;
    static std::shared_ptr<PhysicsBody> bodyOf(const DisplayObject& prop);

    std::shared_ptr<PhysicsWorld> getWorld() const { return m_world.lock(); }
    bool isDestroyed() const { return m_body == nullptr; }
    b2Body* raw() const { return m_body; }

    // Copies the library's position and angle to the node.
    void syncNode();

protected:
    std::shared_ptr<plat::Node> createNode() override { return plat::Node::create(); }

private:
    friend class PhysicsWorld;
    struct Link : plat::PhysicsLink {
        PhysicsBody* body = nullptr;
    };
    std::shared_ptr<PhysicsFixture> adopt(b2Fixture* fixture);
    // Drops the library objects (the world destroyed them or is about to).
    void detach();
    void forgetFixture(const PhysicsFixture& fixture);
    friend class PhysicsFixture;

    b2Body* m_body = nullptr;
    std::weak_ptr<PhysicsWorld> m_world;
    std::vector<std::shared_ptr<PhysicsFixture>> m_fixtures;
    Link m_link;
};

} // namespace norva
