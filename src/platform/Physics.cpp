/*
 * Wraps a Box2D world behind calls that check their arguments before narrowing them to float,
 * logging what they refuse. Contacts reach the owner's handler through a listener, which finds
 * each fixture's PhysicsLink in its user data. While the world steps, reports a contact or
 * destroys something it counts as locked: creating, stepping and moving are refused, and
 * destruction is queued. flush empties that queue after a step or a direct destruction, so a body
 * or fixture pointer may become invalid there.
 */
#include "platform/Physics.h"

#include "platform/Guard.h"
#include "platform/Log.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cfloat>
#include <cmath>
#include <string>

namespace plat {

namespace {

// Finite, and within what the library's float arithmetic can hold.
bool finite(std::initializer_list<double> values)
{
    // The bound leaves room for squaring: 1e18 squared is 1e36 and fits a float, while 1e20
    // squared would overflow to infinity inside the library's length computations.
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v) && std::fabs(v) < 1e18; });
}

void refuse(const std::string& what)
{
    logError("Physics: " + what);
}

bool pointsFinite(const std::vector<PhysicsPoint>& points)
{
    return std::all_of(points.begin(), points.end(), [](const PhysicsPoint& p) {
        return finite({p.first, p.second});
    });
}

// CreateFixture clones the shape, so callers can pass one from their stack. The link is stored as
// a bare pointer and is not owned. Density keeps Box2D's default of 0, so a fixture adds no mass
// until setDensity and then resetMassData are called.
b2Fixture* attach(b2Body* body, const b2Shape& shape, PhysicsLink* link)
{
    b2FixtureDef def;
    def.shape = &shape;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(link);
    return body->CreateFixture(&def);
}

} // namespace

// Passes the library's four contact callbacks on to the world's single handler. A contact is
// reported when both fixtures have a link and at least one of the two links has the phase's bit
// set in contactPhases.
class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& world) : m_owner(world) {}
    void BeginContact(b2Contact* contact) override { report(ContactPhase::Begin, contact); }
    void EndContact(b2Contact* contact) override { report(ContactPhase::End, contact); }
    void PreSolve(b2Contact* contact, const b2Manifold*) override { report(ContactPhase::PreSolve, contact); }
    void PostSolve(b2Contact* contact, const b2ContactImpulse*) override
    {
        report(ContactPhase::PostSolve, contact);
    }

private:
    void report(ContactPhase phase, b2Contact* contact)
    {
        PhysicsLink* a = linkOf(contact->GetFixtureA());
        PhysicsLink* b = linkOf(contact->GetFixtureB());
        // A phase's enum value serves directly as its bit in the mask. If one link asks for Begin
        // and the other for nothing, Begin is still reported, with both links passed.
        const unsigned bit = static_cast<unsigned>(phase);
        if (!a || !b || !m_owner.m_handler || !((a->contactPhases | b->contactPhases) & bit))
            return;
        // An exception must not unwind through the library's step: it would leave it locked.
        ++m_owner.m_reporting;
        // m_reporting is above 0 while the handler runs, so isLocked holds there even when the
        // contact ends because of a destruction outside a step, when the library's own lock is not
        // set.
        guard("Physics: a contact handler", [&] { m_owner.m_handler(phase, *a, *b, contact); });
        --m_owner.m_reporting;
    }

    PhysicsWorld& m_owner;
};

// The world starts without gravity. It keeps only a raw pointer to the listener, so the listener
// must live as long as it is registered.
PhysicsWorld::PhysicsWorld()
    : m_world(std::make_unique<b2World>(b2Vec2(0, 0))), m_listener(std::make_unique<Listener>(*this))
{
    m_world->SetContactListener(m_listener.get());
}

PhysicsWorld::~PhysicsWorld()
{
    // Destroying the world reports no contacts; the listener goes after it.
    m_world->SetContactListener(nullptr);
    m_world.reset();
}

// The library's own flag covers only its step. The two counters add the time a handler runs and
// the time destroyNow works, when contacts can end and call back into this class.
bool PhysicsWorld::isLocked() const
{
    return m_world->IsLocked() || m_reporting > 0 || m_destroying > 0;
}

bool PhysicsWorld::refuseLocked(const char* operation) const
{
    if (!isLocked())
        return false;
    refuse(std::string(operation) + " refused while the world steps or reports a contact");
    return true;
}

// Allowed while locked, unlike the calls that change bodies: gravity is only a vector that the
// world reads when it solves.
bool PhysicsWorld::setGravity(double x, double y)
{
    if (!finite({x, y})) {
        refuse("gravity must be finite");
        return false;
    }
    m_world->SetGravity(b2Vec2(static_cast<float>(x), static_cast<float>(y)));
    return true;
}

PhysicsPoint PhysicsWorld::getGravity() const
{
    b2Vec2 g = m_world->GetGravity();
    return {g.x, g.y};
}

// Returns null while locked. The body belongs to the world and starts at the origin; the link is
// stored as a bare pointer, so it must outlive the body or its use.
b2Body* PhysicsWorld::createBody(PhysicsBodyType type, PhysicsLink* link)
{
    if (refuseLocked("createBody"))
        return nullptr;
    b2BodyDef def;
    def.type = type == PhysicsBodyType::Static      ? b2_staticBody
               : type == PhysicsBodyType::Kinematic ? b2_kinematicBody
                                                    : b2_dynamicBody;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(link);
    return m_world->CreateBody(&def);
}

bool PhysicsWorld::isDying(b2Body* body) const
{
    return std::find(m_dyingBodies.begin(), m_dyingBodies.end(), body) != m_dyingBodies.end();
}

bool PhysicsWorld::isDying(b2Fixture* fixture) const
{
    // The list is searched before the fixture is dereferenced: a listed fixture may already be
    // freed, and only its address can still be compared. A fixture that is not listed still counts
    // as dying when its whole body is.
    return std::find(m_dyingFixtures.begin(), m_dyingFixtures.end(), fixture) != m_dyingFixtures.end() ||
           isDying(fixture->GetBody());
}

void PhysicsWorld::destroyBody(b2Body* body)
{
    // A contact reported while the body goes may ask for it again: it is gone by then.
    if (!body || isDying(body))
        return;
    if (isLocked()) {
        // A second request for the same body is dropped, because destroying it twice would touch
        // freed memory. The pointer stays valid until flush takes it from the queue.
        if (std::find(m_deadBodies.begin(), m_deadBodies.end(), body) == m_deadBodies.end())
            m_deadBodies.push_back(body);
        return;
    }
    destroyNow({}, {body});
    // Ending the body's contacts may have run handlers that queued more destruction; no step need
    // follow, so the queue is emptied here.
    flush();
}

void PhysicsWorld::destroyFixture(b2Fixture* fixture)
{
    if (!fixture || isDying(fixture))
        return;
    if (isLocked()) {
        if (std::find(m_deadFixtures.begin(), m_deadFixtures.end(), fixture) == m_deadFixtures.end())
            m_deadFixtures.push_back(fixture);
        return;
    }
    destroyNow({fixture}, {});
    flush();
}

// Destroys the given fixtures and bodies at once; the callers make sure the world is not locked.
// Everything is listed as dying before the first destruction, so a handler asking again for one of
// them is ignored, while requests for others go to the queue.
void PhysicsWorld::destroyNow(const std::vector<b2Fixture*>& fixtures, const std::vector<b2Body*>& bodies)
{
    // What is queued for these bodies goes with them.
    std::erase_if(m_deadFixtures, [&](b2Fixture* f) {
        return std::find(bodies.begin(), bodies.end(), f->GetBody()) != bodies.end();
    });
    ++m_destroying;
    m_dyingFixtures.insert(m_dyingFixtures.end(), fixtures.begin(), fixtures.end());
    m_dyingBodies.insert(m_dyingBodies.end(), bodies.begin(), bodies.end());
    // Single fixtures go first, while their bodies are alive. Those whose body is in the list too
    // are skipped, because DestroyBody frees a body's fixtures itself.
    for (b2Fixture* f : fixtures)
        if (std::find(bodies.begin(), bodies.end(), f->GetBody()) == bodies.end())
            f->GetBody()->DestroyFixture(f);
    for (b2Body* b : bodies)
        m_world->DestroyBody(b);
    if (--m_destroying == 0) {
        m_dyingFixtures.clear();
        m_dyingBodies.clear();
    }
}

void PhysicsWorld::flush()
{
    // Repeats because each round can end contacts whose handlers queue more. Swapping the queues
    // out first lets those requests go into empty vectors instead of the ones being walked. Under
    // a lock it does nothing, and the queue waits for a later flush.
    while (!isLocked() && (!m_deadFixtures.empty() || !m_deadBodies.empty())) {
        std::vector<b2Fixture*> fixtures;
        fixtures.swap(m_deadFixtures);
        std::vector<b2Body*> bodies;
        bodies.swap(m_deadBodies);
        destroyNow(fixtures, bodies);
    }
}

b2Fixture* PhysicsWorld::addCircle(b2Body* body, double cx, double cy, double radius, PhysicsLink* link)
{
    if (!body || refuseLocked("addCircle"))
        return nullptr;
    if (!finite({cx, cy, radius}) || !(radius > 0)) {
        refuse("a circle needs a finite centre and a radius above 0");
        return nullptr;
    }
    b2CircleShape shape;
    shape.m_p.Set(static_cast<float>(cx), static_cast<float>(cy));
    shape.m_radius = static_cast<float>(radius);
    return attach(body, shape, link);
}

b2Fixture* PhysicsWorld::addBox(b2Body* body, double x0, double y0, double x1, double y1, PhysicsLink* link)
{
    if (!body || refuseLocked("addRect"))
        return nullptr;
    // The hull test catches boxes that vanish in float arithmetic: between x = 1e9 and 1e9 + 1
    // both sides round to the same float, the corners weld to two points and the box is refused.
    if (!finite({x0, y0, x1, y1}) || !(x1 > x0) || !(y1 > y0) ||
        !polygonHull({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})) {
        refuse("a rectangle needs finite corners and a size above 0");
        return nullptr;
    }
    b2PolygonShape shape;
    // SetAsBox takes half sizes and a centre: corners (2, 1) and (6, 4) give half sizes of 2 and
    // 1.5 around (4, 2.5).
    shape.SetAsBox(static_cast<float>((x1 - x0) / 2), static_cast<float>((y1 - y0) / 2),
                   b2Vec2(static_cast<float>((x0 + x1) / 2), static_cast<float>((y0 + y1) / 2)), 0);
    return attach(body, shape, link);
}

// Returns the convex hull the library would build from the points, or nothing when it could not
// build one. Near duplicates, inner points and points along a straight edge are left out, so the
// result can be shorter than the input.
std::optional<std::vector<PhysicsPoint>> PhysicsWorld::polygonHull(const std::vector<PhysicsPoint>& points)
{
    if (points.size() < 3 || points.size() > static_cast<std::size_t>(b2_maxPolygonVertices) ||
        !pointsFinite(points))
        return std::nullopt;
    // The library's own steps, in its float arithmetic: weld near points, then wrap the hull.
    std::vector<b2Vec2> ps;
    // Squared, to compare with b2DistanceSquared without a root: points nearer than half the
    // linear slop to one already kept are dropped.
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    for (const auto& p : points) {
        b2Vec2 v(static_cast<float>(p.first), static_cast<float>(p.second));
        if (std::all_of(ps.begin(), ps.end(),
                        [&](const b2Vec2& q) { return b2DistanceSquared(v, q) >= weld; }))
            ps.push_back(v);
    }
    const int n = static_cast<int>(ps.size());
    if (n < 3)
        return std::nullopt;
    // The rightmost point, the lowest of several, is certain to be a corner of the hull, so the
    // wrap can start there and knows it is done on returning to it.
    int i0 = 0;
    for (int i = 1; i < n; ++i)
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y))
            i0 = i;
    std::vector<int> hull;
    int ih = i0;
    // The bound ends the loop if rounding keeps the wrap from returning to its start; the hull
    // then holds n + 1 entries and is refused below.
    while (static_cast<int>(hull.size()) <= n) {
        hull.push_back(ih);
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // The current corner cannot be its own successor, so the next point takes its place as
            // candidate.
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - ps[hull.back()];
            b2Vec2 v = ps[j] - ps[hull.back()];
            float c = b2Cross(r, v);
            // A negative cross product means j lies clockwise of the candidate, so the edge must
            // go to j. On a straight line the farther point wins, which drops those between.
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared()))
                ie = j;
        }
        ih = ie;
        if (ie == i0)
            break;
    }
    // Points on one line end here: (0, 0), (1, 0) and (2, 0) wrap to just the two ends.
    if (hull.size() < 3 || static_cast<int>(hull.size()) > n)
        return std::nullopt;
    // Sums the triangles fanned out from the first corner. A sliver can have three corners and
    // still almost no area, and the library divides by the area to find the centroid.
    float area = 0;
    for (std::size_t i = 1; i + 1 < hull.size(); ++i)
        area += 0.5f * b2Cross(ps[hull[i]] - ps[hull[0]], ps[hull[i + 1]] - ps[hull[0]]);
    if (!(std::fabs(area) > b2_epsilon))
        return std::nullopt;
    std::vector<PhysicsPoint> out;
    for (int i : hull)
        out.emplace_back(ps[i].x, ps[i].y);
    return out;
}

b2Fixture* PhysicsWorld::addPolygon(b2Body* body, const std::vector<PhysicsPoint>& points, PhysicsLink* link)
{
    if (!body || refuseLocked("addPolygon"))
        return nullptr;
    if (!polygonHull(points)) {
        refuse("a polygon needs 3 to 8 finite points whose hull has an area, got " +
               std::to_string(points.size()));
        return nullptr;
    }
    std::vector<b2Vec2> vs;
    for (const auto& p : points)
        vs.emplace_back(static_cast<float>(p.first), static_cast<float>(p.second));
    b2PolygonShape shape;
    // Set receives the original points, not the hull, since it welds and wraps them itself; the
    // check above ensures that this succeeds. A concave outline therefore collides as its hull,
    // with the notches filled.
    shape.Set(vs.data(), static_cast<int32>(vs.size()));
    return attach(body, shape, link);
}

b2Fixture* PhysicsWorld::addChain(b2Body* body, const std::vector<PhysicsPoint>& points, PhysicsLink* link)
{
    if (!body || refuseLocked("addEdges"))
        return nullptr;
    if (points.size() < 2 || points.size() > 65536 || !pointsFinite(points)) {
        refuse("a chain needs 2 finite points or more");
        return nullptr;
    }
    std::vector<b2Vec2> vs;
    for (const auto& p : points)
        vs.emplace_back(static_cast<float>(p.first), static_cast<float>(p.second));
    // The library requires neighbours in a chain to be more than the linear slop apart. Only
    // neighbours are compared, so a chain may return to an earlier point. The index logged is that
    // of the second point of the pair, counted from 0.
    for (std::size_t i = 1; i < vs.size(); ++i) {
        if (!(b2DistanceSquared(vs[i - 1], vs[i]) > b2_linearSlop * b2_linearSlop)) {
            refuse("a chain has coincident neighbouring points at " + std::to_string(i));
            return nullptr;
        }
    }
    // The ghost vertices extend the first and last segments, so the ends collide as straight.
    const b2Vec2 prev = vs[0] + (vs[0] - vs[1]);
    // For (0, 0), (1, 0), (3, 0) the ghosts are (-1, 0) before and (5, 0) after. The minimum of
    // two points ensures that both end segments exist.
    const b2Vec2 next = vs.back() + (vs.back() - vs[vs.size() - 2]);
    b2ChainShape shape;
    shape.CreateChain(vs.data(), static_cast<int32>(vs.size()), prev, next);
    return attach(body, shape, link);
}

bool PhysicsWorld::step(double dt, int velocityIterations, int positionIterations)
{
    if (refuseLocked("step"))
        return false;
    // A time of 0 is accepted: the library then updates contacts but moves nothing.
    if (!finite({dt}) || dt < 0) {
        refuse("a step needs a finite time not below 0");
        return false;
    }
    m_world->Step(static_cast<float>(dt), velocityIterations, positionIterations);
    // Handlers called during the step could only queue destruction; it is carried out here, after
    // the library has released its lock.
    flush();
    return true;
}

bool PhysicsWorld::setTransform(b2Body* body, double x, double y, double angle)
{
    if (!body || refuseLocked("setTransform"))
        return false;
    if (!finite({x, y, angle})) {
        refuse("a body position and angle must be finite");
        return false;
    }
    body->SetTransform(b2Vec2(static_cast<float>(x), static_cast<float>(y)), static_cast<float>(angle));
    return true;
}

// Recomputes mass, centre and inertia from the densities of the body's fixtures; needed after
// setDensity, which does not touch the body.
bool PhysicsWorld::resetMassData(b2Body* body)
{
    if (!body || refuseLocked("resetMassData"))
        return false;
    body->ResetMassData();
    return true;
}

PhysicsPoint PhysicsWorld::position(const b2Body* body)
{
    const b2Vec2& p = body->GetPosition();
    return {p.x, p.y};
}

double PhysicsWorld::angle(const b2Body* body)
{
    return body->GetAngle();
}

PhysicsLink* PhysicsWorld::linkOf(const b2Body* body)
{
    // The cast is there because the library offers its user data only through a non-const call;
    // nothing is written. The result is null when no link was given.
    return reinterpret_cast<PhysicsLink*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

PhysicsLink* PhysicsWorld::linkOf(const b2Fixture* fixture)
{
    return reinterpret_cast<PhysicsLink*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

b2Body* PhysicsWorld::bodyOf(b2Fixture* fixture)
{
    return fixture->GetBody();
}

// The listener reads the link anew for each report, so a change applies from the next one; a null
// link silences the fixture's contacts.
void PhysicsWorld::setLink(b2Fixture* fixture, PhysicsLink* link)
{
    fixture->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(link);
}

bool PhysicsWorld::setDensity(b2Fixture* fixture, double density)
{
    if (!finite({density}) || density < 0) {
        refuse("a density must be finite and not below 0");
        return false;
    }
    // Only the fixture changes here; the body keeps its old mass until resetMassData.
    fixture->SetDensity(static_cast<float>(density));
    return true;
}

bool PhysicsWorld::setFriction(b2Fixture* fixture, double friction)
{
    if (!finite({friction}) || friction < 0) {
        refuse("a friction must be finite and not below 0");
        return false;
    }
    // The library mixes the friction of two fixtures when their contact is created, so contacts
    // that already exist keep the old value.
    fixture->SetFriction(static_cast<float>(friction));
    return true;
}

bool PhysicsWorld::setRestitution(b2Fixture* fixture, double restitution)
{
    if (!finite({restitution}) || restitution < 0) {
        refuse("a restitution must be finite and not below 0");
        return false;
    }
    // As with friction, contacts that already exist keep the restitution they were created with.
    fixture->SetRestitution(static_cast<float>(restitution));
    return true;
}

bool PhysicsWorld::setFilter(b2Fixture* fixture, double categoryBits, std::optional<double> maskBits,
                             std::optional<double> groupIndex)
{
    // Whole numbers from 0 to 65535 pass; 65536, 1.5 and NaN do not. Without this test the casts
    // below could be undefined or drop bits.
    auto bits = [](double v) { return v >= 0 && v <= 65535 && v == std::floor(v); };
    b2Filter f = fixture->GetFilterData();
    // All three values are checked before one is written, so a refused call leaves the filter as
    // it was.
    if (!bits(categoryBits) || (maskBits && !bits(*maskBits)) ||
        (groupIndex && !(std::isfinite(*groupIndex) && *groupIndex >= -32768 && *groupIndex <= 32767 &&
                         *groupIndex == std::floor(*groupIndex)))) {
        refuse("a collision filter takes 16-bit whole numbers");
        return false;
    }
    f.categoryBits = static_cast<uint16>(categoryBits);
    if (maskBits)
        f.maskBits = static_cast<uint16>(*maskBits);
    if (groupIndex)
        f.groupIndex = static_cast<int16>(*groupIndex);
    // f is a copy in which an omitted mask or group keeps its current value. Setting it through
    // the library also marks the fixture's existing contacts to be filtered again.
    fixture->SetFilterData(f);
    return true;
}

} // namespace plat
