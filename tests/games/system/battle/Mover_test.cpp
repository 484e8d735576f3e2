/*
 * Checks how a mover follows a path, how its speed decides between moving, landing at once and
 * standing, and what happens at the map's bounds. The Walker subclass counts arrivals and exits
 * through the mover's own callbacks. Setting a path or a destination already settles the first
 * step, so several checks run before any tryMove. Steps are binary fractions of a second, which
 * allows exact comparison of times and places.
 */
#include "BattleFixture.h"
#include "games/system/battle/Mover.h"

#include <gtest/gtest.h>

using namespace velkin;

namespace {

class MoverTest : public battle_test::BattleFixture {
protected:
    struct Walker : Mover {
        std::vector<std::array<double, 3>> visited;
        int arrivals = 0, exits = 0;
        void onArrival() override { ++arrivals; }
        void outOfMap() override
        {
            // The base version must still run, since it belongs to the behaviour under test; the
            // counter is added on top.
            Mover::outOfMap();
            ++exits;
        }
    };
    std::shared_ptr<Walker> walker(double v, double a = 0)
    {
        auto w = std::make_shared<Walker>();
        w->init();
        w->setVBase(v);
        w->setABase(a);
        return w;
    }
    // Moves until it stops, recording every destination it takes; exact steps of 1/32 s.
    void walk(Walker& w, int maxSteps = 100000)
    {
        // setPath has already chosen the first destination, so it is recorded before the loop.
        // Later ones are noticed by a change of nextPoint, so two passed within one step would
        // show up as one. At speed 64 a step covers 2 points, far less than a leg of 100.
        std::array<double, 3> last = w.nextPoint();
        w.visited.push_back(last);
        for (int i = 0; i < maxSteps && w.movable(); ++i) {
            w.tryMove(1.0 / 32);
            if (w.nextPoint() != last) {
                last = w.nextPoint();
                w.visited.push_back(last);
            }
        }
    }
};

TEST_F(MoverTest, LoopsVisitTheWayPointsAgainThenTheEnd)
{
    auto w = walker(64);
    BattlePath path;
    path.startX = 100;
    path.startY = 100;
    path.points = {{200, 100, 0}, {200, 200, 0}, {100, 200, 0}};
    path.end = std::array<double, 3>{400, 400, 0};
    // A loop count of 2 means two repeats after the first pass: 3 × 3 way points and then the end,
    // ten destinations in all. onArrival fires once, at the end, not at each way point.
    path.loopCount = 2;
    w->setPath(path);
    walk(*w);
    std::vector<std::array<double, 3>> want;
    for (int pass = 0; pass < 3; ++pass)
        want.insert(want.end(), path.points.begin(), path.points.end());
    want.push_back({400, 400, 0});
    EXPECT_EQ(w->visited, want);
    EXPECT_EQ(w->arrivals, 1);
    EXPECT_EQ(w->getLoc(), (std::array<double, 3>{400, 400, 0}));
}

TEST_F(MoverTest, SpeedRules)
{
    struct Case {
        double v, a;
        bool movable;
        int arrivals;
        double remaining;
    };
    const double inf = Mover::NEVER;
    // Destination 100 points away.
    const Case cases[] = {
        {3000, 0, false, 1, 0},  // lands at once
        {2999, 1, false, 1, 0},  // v = vBase + aBase
        {50, 0, true, 0, 2},     // d / v
        {0, 0, true, 0, inf},    // stands for good, never arriving
        {-10, 0, false, 0, -10}, // the formulas: a negative time with no acceleration stops it
    };
    for (const Case& c : cases) {
        auto w = walker(c.v, c.a);
        w->setLoc(100, 100);
        BattlePath path;
        path.startX = 100;
        path.startY = 100;
        path.points = {{200, 100, 0}, {300, 100, 0}};
        w->setPath(path);
        EXPECT_EQ(w->movable(), c.movable) << c.v;
        EXPECT_EQ(w->arrivals, c.arrivals) << c.v;
        EXPECT_EQ(w->totalMoveTime(), c.remaining) << c.v;
        // Standing at speed 0 is not the same as being stopped: the step changes nothing, yet the
        // mover stays movable.
        if (c.v == 0) {
            w->tryMove(1.0 / 32);
            EXPECT_EQ(w->getLoc(), (std::array<double, 3>{100, 100, 0}));
            EXPECT_TRUE(w->movable());
        }
    }
    EXPECT_TRUE(log.contains("a speed of 0 or below"));
}

TEST_F(MoverTest, AWayPointOnThePositionIsPassedAtOnce)
{
    auto w = walker(32);
    BattlePath path;
    path.startX = 100;
    path.startY = 100;
    path.points = {{100, 100, 0}, {132, 100, 0}};
    w->setPath(path);
    // The first way point is 0 away and is skipped inside setPath, leaving 32 points at speed 32,
    // hence 1 second.
    EXPECT_EQ(w->nextPoint(), (std::array<double, 3>{132, 100, 0}));
    EXPECT_DOUBLE_EQ(w->totalMoveTime(), 1);
    // A standing object with no speed near its destination stops and faces north-west.
    auto s = walker(0);
    s->setLoc(50, 50);
    s->setDestination(51, 50);
    EXPECT_FALSE(s->movable());
    EXPECT_EQ(s->dir(), DIR_NW);
}

TEST_F(MoverTest, LeavingTheMapComesBeforeArriving)
{
    auto w = walker(320);
    w->setLoc(950, 100);
    w->setDestination(960, 100);
    // The step covers 320 / 16 = 20 points, from x 950 to 970, while the destination at 960 is
    // also the bound. Both leaving and arriving are due, and the exit alone is reported.
    w->tryMove(1.0 / 16);
    EXPECT_EQ(w->exits, 1) << "the step carries it past the bound its destination lay on";
    EXPECT_EQ(w->arrivals, 0);
    EXPECT_FALSE(w->movable());
}

TEST_F(MoverTest, ExitPointsBoundsAndLocations)
{
    struct Case {
        double x1, y1, x2, y2;
        std::array<double, 3> want;
    };
    // The result is where the line from the first point through the second meets the edge of the
    // 960 × 640 map. For slope 3, the 540 points down to the bottom edge take 540 / 3 = 180
    // across, so x is 100 + 180 = 280. Two equal points give no direction and come back unchanged.
    const Case cases[] = {
        {480, 320, 480, 100, {480, 0, 0}}, // straight up: the top edge at the same x
        {480, 320, 480, 400, {480, 640, 0}},
        {480, 320, 580, 320, {960, 320, 0}},
        {480, 320, 380, 320, {0, 320, 0}},
        {100, 100, 200, 400, {280, 640, 0}}, // k = 3 > 2/3: the bottom edge
        {480, 320, 480, 320, {480, 320, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhysicsObject::getBoundsLoc(c.x1, c.y1, 0, c.x2, c.y2, 0), c.want) << c.x2 << "," << c.y2;
    auto w = walker(0);
    w->setLoc(960, 640, 7);
    EXPECT_EQ(w->getLoc()[2], 0);
    // isOutOfMap answers true for a location within the map, bounds included, and false beyond it,
    // so callers must read it that way round.
    EXPECT_TRUE(w->isOutOfMap()) << "on a bound counts as inside";
    w->setLoc(960.01, 640);
    EXPECT_FALSE(w->isOutOfMap());
}

TEST_F(MoverTest, APooledMoverComesBackUnmodified)
{
    auto w = walker(10);
    w->vModify = 0.5;
    w->atkModify = 2;
    // init runs again when an object is reused, so it has to reset the modifiers or they would
    // carry over into the next use.
    w->init();
    EXPECT_EQ(w->vModify, 1);
    EXPECT_EQ(w->atkModify, 1);
}

} // namespace
