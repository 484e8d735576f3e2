/*
 * Bodies and their fixtures are driven here through the platform's physics world, with world units
 * and degrees on the caller's side and meters and radians on the library's. Each shape method
 * converts its coordinates, asks the platform world for a raw fixture and hands that to adopt,
 * which wraps it, applies the defaults and lists it. Moves go to the library first and then to the
 * display node through syncNode. Contacts come back in as collision events. Once detach has
 * cleared m_body, shape methods log and return null, setters return false and getters return
 * zeros.
 */
#include "norva/physics/PhysicsBody.h"

#include "norva/physics/PhysicsWorld.h"
#include "norva/util/Logger.h"

#include <cmath>
#include <numbers>

namespace norva {

namespace {

// About 57.2958. Multiplying turns the library's radians into degrees, and dividing goes back, so
// 90 degrees becomes about 1.5708.
constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;

// Logs nothing itself, whether the key is absent or holds another type, so that the caller can
// report one message for the whole shape.
std::optional<double> numberOf(const Table& t, const char* key)
{
    const Value& v = t.get(key);
    return v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt;
}

} // namespace

const char* PhysicsBody::PHASE(plat::ContactPhase phase)
{
    switch (phase) {
    case plat::ContactPhase::Begin:
        return "begin";
    case plat::ContactPhase::End:
        return "end";
    case plat::ContactPhase::PostSolve:
        return "postSolve";
    case plat::ContactPhase::PreSolve:
        return "preSolve";
    }
    // Reached only by a value outside the four enumerators. With no default label, a compiler can
    // still warn when a new phase is left out of the switch.
    return "";
}

// Builds a new table on every call, so a caller that changes the result does not change the
// defaults of later fixtures.
Params PhysicsBody::DEFAULT_FIXTURE_PARAMS()
{
    return Table::record({{"density", 1},
                          {"friction", 0.3},
                          {"restitution", 0},
                          {"filter", Table::record({{"categoryBits", 1}})}});
}

// A new fixture gets its link before the world can step again, so no contact misses it.
std::shared_ptr<PhysicsFixture> PhysicsBody::adopt(b2Fixture* fixture)
{
    // The body must already be owned by a shared_ptr, as shared_from_this needs one.
    auto self = std::static_pointer_cast<PhysicsBody>(shared_from_this());
    auto f = PhysicsFixture::create(self, fixture, DEFAULT_FIXTURE_PARAMS());
    if (f)
        m_fixtures.push_back(f);
    // The library recomputes the mass itself only for a fixture made with a density.
    resetMassData();
    return f;
}

std::shared_ptr<PhysicsFixture> PhysicsBody::addCircle(double x, double y, double radius)
{
    auto world = getWorld();
    if (!world || !m_body) {
        Logger::error("PhysicsBody:addCircle, the body is no longer in a world");
        return nullptr;
    }
    b2Fixture* raw = world->platformWorld().addCircle(m_body, world->toMeters(x), world->toMeters(y),
                                                      world->toMeters(radius), nullptr);
    return raw ? adopt(raw) : nullptr;
}

std::shared_ptr<PhysicsFixture> PhysicsBody::addRect(double xMin, double yMin, double xMax, double yMax)
{
    auto world = getWorld();
    if (!world || !m_body) {
        Logger::error("PhysicsBody:addRect, the body is no longer in a world");
        return nullptr;
    }
    b2Fixture* raw = world->platformWorld().addBox(m_body, world->toMeters(xMin), world->toMeters(yMin),
                                                   world->toMeters(xMax), world->toMeters(yMax), nullptr);
    return raw ? adopt(raw) : nullptr;
}

namespace {

// Pairs up a flat coordinate list and converts it to meters: 6 numbers give 3 points, while 5 are
// refused with an error. An empty list passes as zero points, so judging the number of points is
// left to the platform call.
std::optional<std::vector<plat::PhysicsPoint>> pairsOf(const std::vector<double>& points,
                                                       const PhysicsWorld& world, const char* operation)
{
    if (points.size() % 2 != 0) {
        Logger::error(std::string("PhysicsBody:") + operation + ", an odd number of coordinates:",
                      static_cast<double>(points.size()));
        return std::nullopt;
    }
    std::vector<plat::PhysicsPoint> out;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
        out.emplace_back(world.toMeters(points[i]), world.toMeters(points[i + 1]));
    return out;
}

} // namespace

std::shared_ptr<PhysicsFixture> PhysicsBody::addEdges(const std::vector<double>& points)
{
    auto world = getWorld();
    if (!world || !m_body) {
        Logger::error("PhysicsBody:addEdges, the body is no longer in a world");
        return nullptr;
    }
    auto pairs = pairsOf(points, *world, "addEdges");
    b2Fixture* raw = pairs ? world->platformWorld().addChain(m_body, *pairs, nullptr) : nullptr;
    return raw ? adopt(raw) : nullptr;
}

std::shared_ptr<PhysicsFixture> PhysicsBody::addPolygon(const std::vector<double>& points)
{
    auto world = getWorld();
    if (!world || !m_body) {
        Logger::error("PhysicsBody:addPolygon, the body is no longer in a world");
        return nullptr;
    }
    auto pairs = pairsOf(points, *world, "addPolygon");
    b2Fixture* raw = pairs ? world->platformWorld().addPolygon(m_body, *pairs, nullptr) : nullptr;
    return raw ? adopt(raw) : nullptr;
}

// Skipped or failed records leave no gap in the result, so its indexes need not match those of the
// records.
std::vector<std::shared_ptr<PhysicsFixture>> PhysicsBody::addPhysicsData(const std::vector<Params>& records)
{
    std::vector<std::shared_ptr<PhysicsFixture>> out;
    for (const Params& r : records) {
        if (!r)
            continue;
        std::shared_ptr<PhysicsFixture> f;
        // The radius key alone picks the circle case. If its value is not a number the record is
        // logged and dropped, even when it also has a usable shape.
        if (r->has("radius")) {
            auto radius = numberOf(*r, "radius");
            auto center = r->table("center");
            // The center may be keyed or a plain list: x falls back to the first element and y to
            // the second, so the list {3, 4} puts the circle at (3, 4). Without a center it sits
            // at the body's origin.
            double cx = center ? center->get("x").asNumber(center->at(1).asNumber()) : 0;
            double cy = center ? center->get("y").asNumber(center->at(2).asNumber()) : 0;
            if (radius)
                f = addCircle(cx, cy, *radius);
            else
                Logger::error("PhysicsBody:addPhysicsData, a circle radius is not a number");
        } else if (r->get("shape") == Value("rectangle")) {
            auto x0 = numberOf(*r, "xMin"), y0 = numberOf(*r, "yMin");
            auto x1 = numberOf(*r, "xMax"), y1 = numberOf(*r, "yMax");
            if (x0 && y0 && x1 && y1)
                f = addRect(*x0, *y0, *x1, *y1);
            else
                Logger::error("PhysicsBody:addPhysicsData, a rectangle needs xMin, yMin, xMax and yMax");
        } else if (auto shape = r->table("shape")) {
            std::vector<double> points;
            bool numbers = true;
            // A value that is not a number still gets pushed, but it clears the flag and the whole
            // list is then refused, so no polygon is built from a partly valid list.
            for (const Value& v : shape->listPart()) {
                numbers = numbers && v.isNumber();
                points.push_back(v.asNumber());
            }
            if (numbers)
                f = addPolygon(points);
            else
                Logger::error("PhysicsBody:addPhysicsData, a polygon holds something other than numbers");
        }
        // The record is laid over the defaults that adopt has already applied: one with only
        // density 2 keeps friction 0.3.
        if (f) {
            f->copyParams(r);
            out.push_back(f);
        }
    }
    // The adopt call computed the mass with the default density, before copyParams could change
    // it, so it is computed again once all the records are in.
    resetMassData();
    return out;
}

std::shared_ptr<PhysicsFixture> PhysicsBody::getFixtureAt(std::size_t i) const
{
    // Indexes start at 1, so with two fixtures 1 and 2 are valid. The lower bound is tested first
    // because 0 - 1 would wrap around in an unsigned type.
    return i >= 1 && i <= m_fixtures.size() ? m_fixtures[i - 1] : nullptr;
}

std::shared_ptr<PhysicsFixture> PhysicsBody::findFixtureByName(const Value& name) const
{
    for (const auto& f : m_fixtures)
        if (f->getName() == name)
            return f;
    return nullptr;
}

std::vector<std::shared_ptr<PhysicsFixture>> PhysicsBody::findFixturesByName(const Value& name) const
{
    std::vector<std::shared_ptr<PhysicsFixture>> out;
    for (const auto& f : m_fixtures)
        if (f->getName() == name)
            out.push_back(f);
    return out;
}

// A body that is out of its world reports (0, 0), the same as one at the origin; isDestroyed tells
// whether the library body is gone.
std::pair<double, double> PhysicsBody::getPos() const
{
    auto world = getWorld();
    if (!world || !m_body)
        return {0, 0};
    auto [x, y] = plat::PhysicsWorld::position(m_body);
    return {world->toUnits(x), world->toUnits(y)};
}

bool PhysicsBody::setPos(double x, double y)
{
    auto world = getWorld();
    if (!world || !m_body)
        return false;
    // The transform is set as a whole, so the current angle is passed back in to keep it. When the
    // platform refuses, the node is left where it was.
    if (!world->platformWorld().setTransform(m_body, world->toMeters(x), world->toMeters(y),
                                             plat::PhysicsWorld::angle(m_body)))
        return false;
    syncNode();
    return true;
}

bool PhysicsBody::addPos(double dx, double dy)
{
    // For a body without a world getPos gives zeros, but setPos then returns false, so they are
    // never applied.
    auto [x, y] = getPos();
    return setPos(x + dx, y + dy);
}

double PhysicsBody::getAngle() const
{
    return m_body ? plat::PhysicsWorld::angle(m_body) * DEGREES_PER_RADIAN : 0;
}

bool PhysicsBody::setAngle(double degrees)
{
    auto world = getWorld();
    if (!world || !m_body)
        return false;
    // This position is already in meters and goes straight back to the library, so it must not
    // pass through toMeters again.
    auto [x, y] = plat::PhysicsWorld::position(m_body);
    if (!world->platformWorld().setTransform(m_body, x, y, degrees / DEGREES_PER_RADIAN))
        return false;
    syncNode();
    return true;
}

bool PhysicsBody::resetMassData()
{
    auto world = getWorld();
    return world && m_body && world->platformWorld().resetMassData(m_body);
}

bool PhysicsBody::addEventListener(std::string_view type, const EventCallback& cb, double priority)
{
    bool added = EventDispatcher::addEventListener(type, cb, priority);
    // This runs whatever the dispatcher returned, and it widens the phases without a matching step
    // that narrows them here.
    if (type == Event::COLLISION)
        for (const auto& f : m_fixtures)
            f->contactPhases = plat::ALL_CONTACT_PHASES;
    return added;
}

void PhysicsBody::fixtureCollisionHandler(plat::ContactPhase phase, PhysicsFixture& fixtureA,
                                          PhysicsFixture& fixtureB, b2Contact* contact)
{
    if (fixtureA.isDestroyed() || fixtureB.isDestroyed())
        return;
    auto bodyA = fixtureA.getBody(), bodyB = fixtureB.getBody();
    // Both answers are taken before any dispatch, so a listener that A's handler adds to B does
    // not hear this contact unless B already had one. With no listener on either side, no event is
    // built.
    const bool toA = bodyA && bodyA->hasEventListener(Event::COLLISION);
    const bool toB = bodyB && bodyB->hasEventListener(Event::COLLISION);
    if (!toA && !toB)
        return;
    auto arbiter = std::make_shared<Arbiter>();
    arbiter->contact = contact;
    Event e(Event::COLLISION);
    e.setField("phase", PHASE(phase));
    e.setField("fixtureA", Value(fixtureA.shared_from_this()));
    e.setField("fixtureB", Value(fixtureB.shared_from_this()));
    e.setField("arbiter", Value(std::static_pointer_cast<plat::Object>(arbiter)));
    if (toA)
        bodyA->dispatchEvent(e);
    if (toB)
        bodyB->dispatchEvent(e);
    // The library's contact does not belong to the event. A handler that kept the arbiter finds
    // null here afterwards instead of a stale pointer.
    arbiter->contact = nullptr;
}

std::shared_ptr<PhysicsBody> PhysicsBody::bodyOf(const DisplayObject& prop)
{
    // Looks only at the direct parent, and gives null when there is none or it is not a body.
    return std::dynamic_pointer_cast<PhysicsBody>(prop.getParent());
}

void PhysicsBody::syncNode()
{
    auto world = getWorld();
    if (!world || !m_body)
        return;
    auto [x, y] = plat::PhysicsWorld::position(m_body);
    node()->setLoc(world->toUnits(x), world->toUnits(y));
    node()->setRot(plat::PhysicsWorld::angle(m_body) * DEGREES_PER_RADIAN);
}

void PhysicsBody::detach()
{
    // Callers may still hold the fixtures, so each one is detached before the list lets go of it.
    m_body = nullptr;
    for (const auto& f : m_fixtures)
        f->detach();
    m_fixtures.clear();
}

void PhysicsBody::forgetFixture(const PhysicsFixture& fixture)
{
    // Matches by address, not by name, since names may repeat. The list may hold the last
    // reference, so a caller that still needs the fixture must keep its own.
    std::erase_if(m_fixtures, [&](const auto& f) { return f.get() == &fixture; });
}

} // namespace norva
