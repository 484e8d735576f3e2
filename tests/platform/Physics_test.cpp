/*
 * Covers two parts of a physics layer over Box2D: polygonHull, which turns loose points into
 * convex corners or refuses them, and what PhysicsWorld allows inside a contact handler. The world
 * is locked while contacts are reported, so additions fail there and destruction waits for the
 * step to end.
 */
#include "platform/Physics.h"

#include <box2d/box2d.h>

#include <gtest/gtest.h>

#include <cmath>

using plat::PhysicsPoint;
using plat::PhysicsWorld;

TEST(PhysicsHull, KeepsWhatTheLibraryWouldBuildAndRefusesWhatItCannot)
{
    struct Case {
        const char* what;
        std::vector<PhysicsPoint> points;
        std::size_t corners; // 0: refused
    };
    // Nine points are refused for the count given, not for the shape: their hull has only seven
    // corners. Points 0.001 apart are merged and points 0.004 apart are not, so the tiny triangle
    // keeps all three.
    const Case cases[] = {
        {"a triangle", {{0, 0}, {1, 0}, {0, 1}}, 3},
        {"a square in either winding", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 4},
        {"a concave arrow", {{0, 0}, {2, 0}, {2, 2}, {1, 0.5}, {0, 2}}, 4},
        {"a point inside", {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}}, 4},
        {"neighbours closer than the weld", {{0, 0}, {1, 0}, {1, 0.001}, {0, 1}}, 3},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0},
        {"all welded", {{0, 0}, {0.001, 0}, {0, 0.001}}, 0},
        {"two points", {{0, 0}, {1, 1}}, 0},
        {"nine points", {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {3, 3}, {2, 4}, {1, 4}, {0, 3}, {-1, 2}}, 0},
        {"a tiny triangle", {{0, 0}, {0.004, 0}, {0, 0.004}}, 3},
        {"not finite", {{0, 0}, {1, 0}, {NAN, 1}}, 0},
        {"infinite", {{0, 0}, {INFINITY, 0}, {0, 1}}, 0},
    };
    for (const Case& c : cases) {
        auto hull = PhysicsWorld::polygonHull(c.points);
        EXPECT_EQ(hull ? hull->size() : 0u, c.corners) << c.what;
    }
}

TEST(PhysicsWorldPlatform, RefusesNewObjectsWhileReportingAndQueuesDestruction)
{
    PhysicsWorld world;
    ASSERT_TRUE(world.setGravity(0, 10));
    EXPECT_FALSE(world.setGravity(NAN, 0));
    plat::PhysicsLink floorLink, boxLink;
    floorLink.contactPhases = plat::ALL_CONTACT_PHASES;
    b2Body* floor = world.createBody(plat::PhysicsBodyType::Static, nullptr);
    ASSERT_TRUE(world.addChain(floor, {{0, 5}, {10, 5}}, &floorLink));
    b2Body* box = world.createBody(plat::PhysicsBodyType::Dynamic, nullptr);
    b2Fixture* boxFixture = world.addBox(box, 0, 0, 1, 1, &boxLink);
    ASSERT_TRUE(boxFixture);
    // In Box2D a new fixture density reaches the body only when its mass is recomputed, so
    // resetMassData has to come after this call.
    ASSERT_TRUE(PhysicsWorld::setDensity(boxFixture, 1));
    ASSERT_TRUE(world.resetMassData(box));
    ASSERT_TRUE(world.setTransform(box, 4, 3.5, 0));
    int reports = 0;
    bool refused = false;
    world.setContactHandler([&](plat::ContactPhase, plat::PhysicsLink&, plat::PhysicsLink&, b2Contact*) {
        ++reports;
        EXPECT_TRUE(world.isLocked());
        refused = world.createBody(plat::PhysicsBodyType::Dynamic, nullptr) == nullptr &&
                  !world.addCircle(box, 0, 0, 1, nullptr) && !world.step(0.1);
        // Asking twice for the same body must still remove it only once; the count after the loop
        // shows that just the floor is left.
        world.destroyBody(box);
        world.destroyBody(box);
    });
    // 120 steps give the box two seconds to fall to the floor at y = 5; the loop ends at the first
    // report.
    for (int i = 0; i < 120 && reports == 0; ++i)
        ASSERT_TRUE(world.step(1.0 / 60));
    EXPECT_GT(reports, 0);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(world.isLocked());
    EXPECT_EQ(world.raw().GetBodyCount(), 1) << "the box went right after the step";
}
