/*
 * Checks the physics wrappers against the Box2D objects beneath them, which raw() exposes. A world
 * makes bodies and a body makes fixtures; callers work in display units with y pointing down, and
 * the world's unitsToMeters scales them for Box2D, so at the default 0.06 a length of 20 becomes
 * 1.2. Bad input is refused with a null or false result, and the inherited log shows the reason
 * where a test looks for it. Wrappers are shared pointers that can outlive what they wrap, which
 * isDestroyed() tells. Changes asked for during a step are either put off to its end or refused.
 */
#include "norva/display/Sprite.h"
#include "norva/physics/PhysicsWorld.h"
#include "support/DisplayFixture.h"

#include <box2d/box2d.h>
#include <cmath>
#include <gtest/gtest.h>

using namespace norva;

namespace {

class PhysicsTest : public testing_support::DisplayFixture {
protected:
    // A static floor chain at y = 300 from x = 0 to 400, listed in the given order.
    std::shared_ptr<PhysicsBody> floor(PhysicsWorld& w, bool leftToRight = true)
    {
        auto f = w.addBody("static");
        // Both orders describe the same line, but the order decides which side of it is solid.
        f->addEdges(leftToRight ? std::vector<double>{0, 300, 200, 300, 400, 300}
                                : std::vector<double>{400, 300, 200, 300, 0, 300});
        return f;
    }
    // Steps at a fixed 60 per second, so 60 steps are one second of simulated time.
    static void run(PhysicsWorld& w, int steps)
    {
        for (int i = 0; i < steps; ++i)
            w.step(1.0 / 60);
    }
};

} // namespace

TEST_F(PhysicsTest, DefaultsAndRecords)
{
    auto w = PhysicsWorld::create();
    EXPECT_EQ(w->getUnitsToMeters(), 0.06);
    EXPECT_EQ(w->getGravity(), (std::pair<double, double>{0, 10}));
    // Passing a record replaces the defaults instead of adding to them: without unitsToMeters the
    // scale is 1 and not 0.06, and the empty record below gives no gravity at all.
    auto own = PhysicsWorld::create(Table::record({{"gravity", Table::list({1, 2})}}));
    EXPECT_EQ(own->getUnitsToMeters(), 1) << "a record without unitsToMeters keeps the platform's scale";
    EXPECT_EQ(own->getGravity(), (std::pair<double, double>{1, 2}));
    auto bare = PhysicsWorld::create(Table::make());
    EXPECT_EQ(bare->getGravity(), (std::pair<double, double>{0, 0}));

    struct TypeCase {
        const char* name;
        std::optional<b2BodyType> type;
    };
    // An empty name is refused like an unknown one; only leaving the argument out, as further
    // down, means dynamic.
    for (const TypeCase& c : {TypeCase{"dynamic", b2_dynamicBody},
                              {"static", b2_staticBody},
                              {"kinematic", b2_kinematicBody},
                              {"ghost", std::nullopt},
                              {"", std::nullopt}}) {
        auto b = w->addBody(c.name);
        EXPECT_EQ(b != nullptr, c.type.has_value()) << c.name;
        if (b) {
            EXPECT_EQ(b->raw()->GetType(), *c.type) << c.name;
        }
    }
    EXPECT_TRUE(log.contains("an unknown body type: ghost"));
    EXPECT_EQ(w->addBody()->raw()->GetType(), b2_dynamicBody);
    // Three known names and the default make four; the refused names left no body behind.
    EXPECT_EQ(w->getBodies().size(), 4u);
}

// Box2D chains collide from one side only, on the right of their direction in its own y-up terms.
// For an edge running in +x the normal is (0, -1), which with y down points up the screen, towards
// the falling box. Listed the other way, the normal points down and the box passes through.
TEST_F(PhysicsTest, AChainFloorHoldsFromAboveOnlyWhenListedLeftToRight)
{
    struct Case {
        bool leftToRight;
        bool holds;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        auto w = PhysicsWorld::create();
        floor(*w, c.leftToRight);
        // The position is the top-left corner, so a box 20 high at rest on the floor at 300 reads
        // 280.
        auto box = w->createRect(100, 200, 20, 20);
        ASSERT_TRUE(box);
        run(*w, 240);
        if (c.holds) {
            EXPECT_NEAR(box->getY(), 280, 0.5) << "at rest on the floor: its top-left corner 20 above it";
            EXPECT_NEAR(box->getX(), 100, 0.5);
            EXPECT_NEAR(box->getAngle(), 0, 0.1);
        } else {
            EXPECT_GT(box->getY(), 400) << "it fell through";
        }
    }
}

TEST_F(PhysicsTest, BodiesFromPropsCarryTheirPropCentred)
{
    addImage("box.png", 40, 20);
    auto w = PhysicsWorld::create();
    auto prop = Sprite::create(Table::record({{"texture", "box.png"}}));
    ASSERT_EQ(prop->getSize(), (std::pair<double, double>{40, 20}));
    auto body = w->createBodyFromProp(prop, "dynamic");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->prop, prop);
    EXPECT_EQ(PhysicsBody::bodyOf(*prop), body);
    ASSERT_EQ(body->getFixtures().size(), 1u);
    // Fixture positions count from 1. The cast relies on a box being the default shape for a prop
    // when no fixture records are given.
    const auto* box = static_cast<const b2PolygonShape*>(body->getFixtureAt(1)->raw()->GetShape());
    ASSERT_EQ(box->m_count, 4);
    // The 40 by 20 prop is centred on the body, so its corners lie 20 and 10 away: 1.2 and 0.6
    // after scaling. Vertices 0 and 2 are opposite corners.
    EXPECT_NEAR(box->m_vertices[0].x, -20 * 0.06, 1e-6);
    EXPECT_NEAR(box->m_vertices[0].y, -10 * 0.06, 1e-6);
    EXPECT_NEAR(box->m_vertices[2].x, 20 * 0.06, 1e-6);
    EXPECT_NEAR(box->m_vertices[2].y, 10 * 0.06, 1e-6);

    ASSERT_TRUE(body->setPos(100, 50));
    ASSERT_TRUE(body->setAngle(90));
    // The prop's corners in its own space, through its node and the body's: its centre sits on the
    // body and its top-left corner, (−20, −10) from the body, turns 90° clockwise (y down).
    auto bounds = prop->getBounds();
    ASSERT_TRUE(bounds);
    const auto& m = prop->node()->worldMatrix();
    double x = 0, y = 0, cx = 0, cy = 0;
    m.apply(bounds->xMin, bounds->yMin, x, y);
    m.apply((bounds->xMin + bounds->xMax) / 2, (bounds->yMin + bounds->yMax) / 2, cx, cy);
    EXPECT_NEAR(cx, 100, 1e-6);
    EXPECT_NEAR(cy, 50, 1e-6);
    // A quarter turn takes (x, y) to (-y, x), so the corner offset (-20, -10) becomes (10, -20),
    // and the body at (100, 50) puts it at (110, 30).
    EXPECT_NEAR(x, 110, 1e-6);
    EXPECT_NEAR(y, 30, 1e-6);

    auto round =
        w->createBodyFromProp(prop, "static", {Table::record({{"shape", "circle"}, {"name", "rim"}})});
    ASSERT_TRUE(round);
    const b2Shape* circle = round->findFixtureByName("rim")->raw()->GetShape();
    EXPECT_EQ(circle->GetType(), b2Shape::e_circle);
    EXPECT_NEAR(circle->m_radius, 20 * 0.06, 1e-6) << "half the prop's width";
    EXPECT_NEAR(static_cast<const b2CircleShape*>(circle)->m_p.x, 0, 1e-9);
    // A plain display object has no size to build a shape from, so no body comes back.
    EXPECT_FALSE(w->createBodyFromProp(DisplayObject::create()));
    EXPECT_TRUE(log.contains("a prop without a size"));
}

TEST_F(PhysicsTest, FixtureParametersNamesAndDestruction)
{
    auto w = PhysicsWorld::create();
    auto b = w->addBody();
    // Adds one fixture per usable record and returns them in the order of the records. Each record
    // leaves out different keys, so the checks below can tell applied values from defaults.
    auto data = b->addPhysicsData({
        Table::record({{"pe_fixture_id", "id"}, {"name", "named"}, {"radius", 5}, {"density", 0}}),
        Table::record({{"pe_fixture_id", "hull"},
                       {"shape", Table::list({0, 0, 10, 0, 10, 10, 5, 2, 0, 10})},
                       {"friction", 0},
                       {"filter", Table::record({{"categoryBits", 4}, {"maskBits", 2}})}}),
        Table::record({{"shape", "rectangle"},
                       {"xMin", 0},
                       {"yMin", 0},
                       {"xMax", 4},
                       {"yMax", 4},
                       {"restitution", 0.5},
                       {"name", "hull"}}),
        Table::record({{"shape", "star"}}),
    });
    ASSERT_EQ(data.size(), 3u) << "an unknown shape adds nothing";
    EXPECT_EQ(b->getFixtures(), data);
    EXPECT_EQ(data[0]->getName(), Value("named")) << "name wins over pe_fixture_id";
    EXPECT_EQ(data[0]->raw()->GetDensity(), 0) << "a present 0 is applied";
    EXPECT_EQ(data[1]->raw()->GetFriction(), 0);
    EXPECT_EQ(data[1]->raw()->GetFilterData().categoryBits, 4);
    EXPECT_EQ(data[1]->raw()->GetFilterData().maskBits, 2);
    // The record gives no density, so the default of 1 stays although its friction and filter were
    // set.
    EXPECT_EQ(data[1]->raw()->GetDensity(), 1) << "the defaults first";
    EXPECT_NEAR(data[2]->raw()->GetFriction(), 0.3, 1e-6);
    EXPECT_NEAR(data[2]->raw()->GetRestitution(), 0.5, 1e-6);
    // The value is Box2D's own default mask, which collides with every category.
    EXPECT_EQ(data[2]->raw()->GetFilterData().maskBits, 0xFFFF) << "an absent mask keeps the platform's";
    // Of the five points, (5, 2) lies inside the square spanned by the other four and drops out of
    // the hull.
    EXPECT_EQ(static_cast<const b2PolygonShape*>(data[1]->raw()->GetShape())->m_count, 4)
        << "a concave list becomes its convex hull";
    // One fixture got the name from pe_fixture_id and the other from name; the search finds both,
    // in the order they were added.
    EXPECT_EQ(b->findFixturesByName("hull"), (std::vector{data[1], data[2]}));
    // Takes the fixture out of the body's list and out of Box2D, while the wrapper held in `data`
    // lives on and reports itself destroyed.
    data[1]->destroy();
    EXPECT_TRUE(data[1]->isDestroyed());
    EXPECT_EQ(b->getFixtures(), (std::vector{data[0], data[2]}));
    EXPECT_EQ(b->findFixtureByName("hull"), data[2]);
    EXPECT_FALSE(b->findFixtureByName("nobody"));
    int count = 0;
    // Counts through Box2D's own list, so a fixture dropped from the wrapper's list but left in
    // the simulation would show.
    for (const b2Fixture* f = b->raw()->GetFixtureList(); f; f = f->GetNext())
        ++count;
    EXPECT_EQ(count, 2);
}

TEST_F(PhysicsTest, OnlyListeningBodiesGetCollisionsAndOnlyFromFixturesHeldWhenTheyListened)
{
    auto w = PhysicsWorld::create();
    auto ground = floor(*w);
    auto listener = w->createRect(50, 200, 20, 20);
    auto late = w->addBody();
    // Gives the body a fixture to hold when the listener is added. It sits 200 above the body's
    // origin, far from the floor, so it causes no collision itself.
    late->addCircle(10, -200, 2);
    std::vector<std::string> got, gotLate, gotGround;
    listener->addEventListener(Event::COLLISION, [&](Event& e) {
        got.push_back(e.field("phase").asString());
        EXPECT_EQ(e.target.lock(), listener);
        auto a = e.field("fixtureA").asObjectOf<PhysicsFixture>();
        auto b = e.field("fixtureB").asObjectOf<PhysicsFixture>();
        ASSERT_TRUE(a && b);
        // Either of the pair can be the listener's own fixture, so a handler must not count on it
        // being fixtureA.
        EXPECT_TRUE(a->getBody() == listener || b->getBody() == listener);
        EXPECT_TRUE(e.field("arbiter").asObjectOf<PhysicsBody::Arbiter>()->contact);
    });
    late->addEventListener(Event::COLLISION,
                           [&](Event& e) { gotLate.push_back(e.field("phase").asString()); });
    // Added after the listener, so contacts of this rectangle are not reported, though it takes
    // part in the simulation and holds the body up.
    late->addRect(0, 0, 20, 20);
    late->setPos(250, 200);
    run(*w, 180);
    EXPECT_FALSE(got.empty());
    EXPECT_EQ(got.front(), "begin");
    EXPECT_NE(std::find(got.begin(), got.end(), "begin"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "postSolve"), got.end());
    EXPECT_TRUE(gotLate.empty()) << "the fixture added after the listener asked for nothing";
    EXPECT_FALSE(ground->hasEventListener(Event::COLLISION));
    EXPECT_NEAR(late->getY(), 280, 2) << "it still collides";
}

TEST_F(PhysicsTest, ChangesFromACollisionListenerWaitForTheEndOfTheStep)
{
    auto w = PhysicsWorld::create();
    floor(*w);
    auto doomed = w->createRect(50, 250, 20, 20);
    auto fading = w->createRect(150, 250, 20, 20);
    // Starts out non-null, so that finding it null at the end proves the addBody inside the
    // listener was refused. The body made here stays in the world and is part of the later count.
    std::shared_ptr<PhysicsBody> made = w->addBody();
    int calls = 0;
    doomed->addEventListener(Event::COLLISION, [&](Event&) {
        ++calls;
        w->destroyBody(doomed);
        // Asked for twice on purpose: the body is still there until the step ends, and the second
        // request must not destroy it again.
        w->destroyBody(doomed);
        made = w->addBody();
        EXPECT_FALSE(w->step(1.0 / 60)) << "no step inside a step";
    });
    fading->addEventListener(Event::COLLISION, [&](Event& e) {
        // The floor's fixture may come first, so the listener looks for the one that belongs to
        // this body.
        auto f = e.field("fixtureA").asObjectOf<PhysicsFixture>();
        if (f->getBody() != fading)
            f = e.field("fixtureB").asObjectOf<PhysicsFixture>();
        f->destroy();
        // Adding a fixture during the step is refused outright, while the destroy above is
        // accepted and carried out later.
        EXPECT_FALSE(fading->addCircle(0, 0, 3));
    });
    // Added after the listener: it asks for no contacts, and the floor does not either.
    fading->addRect(0, -30, 20, -10);
    run(*w, 60);
    EXPECT_GE(calls, 1);
    EXPECT_TRUE(doomed->isDestroyed());
    EXPECT_FALSE(made) << "a body made while the world steps is refused";
    EXPECT_TRUE(log.contains("refused while the world steps"));
    // The floor, `fading` and the body made before the run remain; Box2D's own count must agree
    // with the wrapper's list.
    EXPECT_EQ(w->getBodies().size(), 3u);
    EXPECT_EQ(w->raw().GetBodyCount(), 3);
    EXPECT_EQ(fading->getFixtures().size(), 1u) << "the touching fixture went, the upper one stays";
    EXPECT_FALSE(w->isLocked());
}

// Box2D asserts on many degenerate shapes instead of reporting them, so the wrapper has to turn
// them down before they get there.
TEST_F(PhysicsTest, BadShapesAndNumbersAreRefused)
{
    const double inf = INFINITY, nan = NAN;
    auto w = PhysicsWorld::create();
    auto b = w->addBody();
    struct Case {
        const char* what;
        std::function<std::shared_ptr<PhysicsFixture>()> add;
    };
    const Case cases[] = {
        {"a circle at NaN", [&] { return b->addCircle(nan, 0, 1); }},
        {"a radius of 0", [&] { return b->addCircle(0, 0, 0); }},
        {"a negative radius", [&] { return b->addCircle(0, 0, -1); }},
        {"an infinite rectangle", [&] { return b->addRect(0, 0, inf, 1); }},
        {"a rectangle of no width", [&] { return b->addRect(0, 0, 0, 1); }},
        {"a rectangle turned inside out", [&] { return b->addRect(5, 5, 1, 1); }},
        {"a tiny rectangle", [&] { return b->addRect(0, 0, 1e-6, 1e-6); }},
        {"a polygon of 2 points",
         [&] {
             return b->addPolygon({0, 0, 1, 1});
         }},
        {"a polygon of 9 points",
         [&] {
             // Box2D polygons hold at most 8 vertices; the same list without its last point is
             // accepted below.
             return b->addPolygon({0, 0, 10, 0, 20, 5, 25, 15, 20, 25, 10, 30, 0, 25, -5, 15, -3, 5});
         }},
        {"a collinear polygon",
         [&] {
             return b->addPolygon({0, 0, 10, 0, 20, 0});
         }},
        {"a polygon of one point thrice",
         [&] {
             return b->addPolygon({3, 3, 3, 3, 3, 3});
         }},
        {"a polygon with NaN",
         [&] {
             return b->addPolygon({0, 0, 10, 0, nan, 10});
         }},
        {"an odd coordinate count",
         [&] {
             return b->addPolygon({0, 0, 10, 0, 10});
         }},
        {"a chain of one point",
         [&] {
             return b->addEdges({0, 0});
         }},
        {"a chain with coincident points",
         [&] {
             return b->addEdges({0, 0, 10, 0, 10, 0, 20, 0});
         }},
        {"a chain with infinity",
         [&] {
             return b->addEdges({0, 0, inf, 0});
         }},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a line found afterwards comes from that case and not from an
        // earlier one.
        log.clear();
        EXPECT_FALSE(c.add()) << c.what;
        EXPECT_FALSE(log.lines().empty()) << c.what;
    }
    // A refusal must leave nothing behind, neither a wrapper nor a raw fixture.
    EXPECT_TRUE(b->getFixtures().empty());
    EXPECT_EQ(b->raw()->GetFixtureList(), nullptr);
    EXPECT_TRUE(b->addPolygon({0, 0, 10, 0, 20, 5, 25, 15, 20, 25, 10, 30, 0, 25, -5, 15})) << "8 points";

    EXPECT_FALSE(w->createRect(0, 0, 0, 10));
    EXPECT_FALSE(w->createRect(nan, 0, 10, 10));
    EXPECT_EQ(w->getBodies().size(), 1u) << "a refused rectangle leaves no body";
    EXPECT_FALSE(w->step(nan));
    EXPECT_FALSE(w->step(-1));
    EXPECT_FALSE(b->setPos(inf, 0));
    EXPECT_FALSE(b->setAngle(nan));
    // Each record carries one unusable value: a scale that is zero, negative or not a number, and
    // a gravity that is infinite or not a list. The world must keep what it had.
    for (const Params& p :
         {Table::record({{"unitsToMeters", 0}}), Table::record({{"unitsToMeters", -1}}),
          Table::record({{"unitsToMeters", "x"}}), Table::record({{"gravity", Table::list({inf, 0})}}),
          Table::record({{"gravity", 3}})})
        w->copyParams(p);
    EXPECT_EQ(w->getUnitsToMeters(), 0.06);
    EXPECT_EQ(w->getGravity(), (std::pair<double, double>{0, 10}));
    auto f = b->getFixtureAt(1);
    // Bad values are skipped and the old ones stay. Category bits are 16 wide, so 70000 would be
    // cut to 4464 if it were simply stored; the default of 1 has to remain.
    f->copyParams(Table::record(
        {{"density", nan}, {"friction", -1}, {"filter", Table::record({{"categoryBits", 70000}})}}));
    EXPECT_EQ(f->raw()->GetDensity(), 1);
    EXPECT_NEAR(f->raw()->GetFriction(), 0.3, 1e-6);
    EXPECT_EQ(f->raw()->GetFilterData().categoryBits, 1);
}

TEST_F(PhysicsTest, WrappersOutlivingTheirWorldHoldNothing)
{
    auto w = PhysicsWorld::create();
    auto b = w->createRect(0, 0, 10, 10);
    auto f = b->getFixtureAt(1);
    // Drops the test's only reference to the world, which takes the Box2D objects with it while
    // the body and fixture wrappers are still held.
    w.reset();
    EXPECT_TRUE(b->isDestroyed());
    EXPECT_TRUE(f->isDestroyed());
    EXPECT_FALSE(b->setPos(1, 1));
    EXPECT_FALSE(b->addCircle(0, 0, 1));
    // Destroying a fixture that is already gone must do nothing; getting past this call is the
    // check.
    f->destroy();
}
