/*
 * Checks the grid that sorts world objects into cells by type and answers searches by distance. An
 * object is filed under a cell when it joins the world and refiled only by a periodic pass, so
 * between passes a search picks cells by the filed position but measures distance from the current
 * one. Several tests turn on that gap, and pass() closes it on demand. Others pin down the cell
 * arithmetic, the number of cells visited, the result order and the handling of objects off the
 * map.
 */
#include "BattleFixture.h"
#include "games/system/battle/PhysicsDistribution.h"

#include <gtest/gtest.h>

using namespace velkin;
using battle_test::member;

namespace {

class GridTest : public battle_test::BattleFixture {
protected:
    PhysicsDistribution& grid() { return *world->physicsDistribution(); }
    std::shared_ptr<PhysicsObject> add(const std::string& type, double x, double y, double radius = 0)
    {
        // The position is set before the object joins the world, so it is filed under its true
        // cell at once and needs no pass.
        auto obj = member(type, x, y, radius);
        EXPECT_TRUE(world->addObject(obj, 1));
        return obj;
    }
    // Runs one re-bucketing pass now.
    void pass()
    {
        // Using up the countdown does not run the pass; the call after it does. Hence the loop
        // first brings the remaining time to 0 and a further call with 0 does the work.
        while (grid().refreshDeltaTime() > 0)
            grid().refreshDistribution(grid().refreshDeltaTime());
        grid().refreshDistribution(0);
    }
};

TEST(GridCells, ColumnsRowsAndTheMapEdge)
{
    struct Case {
        double x, y;
        int col, row, index;
    };
    // Cells are 80 wide and numbered from 1, with 12 columns and 8 rows: (500, 300) is column 7,
    // row 4, so index 7 + 3 × 12 = 43. Columns and rows are not clamped, but a point off the map
    // gets index 0. The far edges count as off: 959.9 is in column 12 and 960 is not.
    const Case cases[] = {{0, 0, 1, 1, 1},           {79.9, 0, 1, 1, 1},          {80, 0, 2, 1, 2},
                          {959.9, 639.9, 12, 8, 96}, {960, 100, 13, 2, 0},        {100, 640, 2, 9, 0},
                          {-0.1, 10, 0, 1, 0},       {500, 300, 7, 4, 7 + 3 * 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(PhysicsDistribution::columnOf(c.x), c.col) << c.x;
        EXPECT_EQ(PhysicsDistribution::rowOf(c.y), c.row) << c.y;
        EXPECT_EQ(PhysicsDistribution::cellIndexOf(c.x, c.y), c.index) << c.x << "," << c.y;
    }
}

TEST_F(GridTest, ASearchVisitsOnlyTheCellsOfItsWidenedSpan)
{
    add(TYPE_ENEMY, 400, 300);
    struct Case {
        double radius, heldRadius;
        int cells;
    };
    // Radius-0 members: 3 × 3 below one tile, 5 × 5 from one tile; members' own radius widens it.
    const Case cases[] = {{79, 0, 9}, {80, 0, 25}, {0, 0, 9}, {60, 20, 25}, {59, 20, 9}, {150, 10, 49}};
    for (const Case& c : cases) {
        auto probe = add(TYPE_TOWER, 440, 280, c.heldRadius);
        (void)grid().searchAllObject(TYPE_TOWER, 440, 280, 0, c.radius);
        EXPECT_EQ(grid().lastVisitedCells(), c.cells) << c.radius << " " << c.heldRadius;
        // The probe has to go before the next case, since the radius of a held member widens
        // searches for its type.
        probe->recycle();
        pass();
    }
    // Clipped at the map's corner: 2 × 2 cells from the top-left cell with span 1.
    (void)grid().searchAllObject(TYPE_ENEMY, 10, 10, 0, 50);
    EXPECT_EQ(grid().lastVisitedCells(), 4);
}

TEST_F(GridTest, AnEndObjectWithinReachIsFoundWhateverTheCellAlignment)
{
    // The end is in column 3. The search radius of 60 alone would reach column 2 at most; adding
    // the end's own 50 makes 110, a span of 2, which reaches column 3.
    auto end = add(TYPE_END, 178, 300, 50);
    // Arriving at x 79 (column 1) with radius 60: d 99 < 110, though the end is two columns away.
    auto found = grid().searchAllObject(TYPE_END, 79, 300, 0, 60);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], end);
    // The search leaves the squared distance on each object it finds, so callers can compare
    // distances without a square root.
    EXPECT_DOUBLE_EQ(*end->privateCompareParam(), 99.0 * 99.0);
}

TEST_F(GridTest, ReachIsStrictDeadMembersAreSkippedButCounted)
{
    // The radii add up to 50, so a distance of exactly 50 misses and 49.9 hits.
    auto a = add(TYPE_ENEMY, 300, 300, 10);
    EXPECT_TRUE(grid().searchAllObject(TYPE_ENEMY, 350, 300, 0, 40).empty()) << "d = r + R is not in reach";
    EXPECT_EQ(grid().searchAllObject(TYPE_ENEMY, 349.9, 300, 0, 40).size(), 1u);

    auto u = std::dynamic_pointer_cast<Unit>(world->addPhysicsObject(TYPE_ENEMY, 200101));
    ASSERT_TRUE(u);
    u->setLoc(10, 10);
    // The unit is about 14 from the search point, well within 100, so its death is the reason it
    // is not found. It still counts towards getSize, which therefore is not a count of the living.
    u->setDead(true);
    EXPECT_TRUE(grid().searchAllObject(TYPE_ENEMY, 0, 0, 0, 100).empty());
    EXPECT_EQ(grid().getSize(TYPE_ENEMY), 2u);
    EXPECT_EQ(grid().getSize(TYPE_ITEM), 0u);
}

TEST_F(GridTest, ANewMemberIsFoundAtItsPoolPositionUntilThePass)
{
    auto u = world->addPhysicsObject(TYPE_ENEMY, 200101);
    ASSERT_TRUE(u);
    // The world files a pooled object before the caller has placed it, so it starts in cell 1
    // wherever it is put next.
    EXPECT_EQ(u->distributionIndex(), 1);
    u->setLoc(500, 300);
    EXPECT_TRUE(grid().searchAllObject(TYPE_ENEMY, 500, 300, 0, 10).empty());
    // Bucketed in cell 1, it is seen only by searches whose span covers cell 1.
    EXPECT_EQ(grid().searchAllObject(TYPE_ENEMY, 40, 40, 0, 600).size(), 1u);
    // The countdown runs in world steps; the pass comes on the first tick after it ran out.
    tick(0.05);
    tick(0.05);
    EXPECT_EQ(u->distributionIndex(), 1);
    tick(0);
    EXPECT_EQ(u->distributionIndex(), PhysicsDistribution::cellIndexOf(500, 300));
    EXPECT_EQ(grid().searchAllObject(TYPE_ENEMY, 500, 300, 0, 10).size(), 1u);
}

TEST_F(GridTest, ABucketKeepsEntryOrderAndAWalkerOffTheMapLeavesForGood)
{
    auto a = add(TYPE_ENEMY, 100, 100);
    auto b = add(TYPE_ENEMY, 110, 110);
    auto c = add(TYPE_ENEMY, 170, 100); // the next column
    // Results come cell by cell and, within a cell, in order of entry. The first two share column
    // 2 and keep their order; the third is in column 3.
    auto found = grid().searchAllObject(TYPE_ENEMY, 100, 100, 0, 200);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
    EXPECT_EQ(found[2], c);

    a->setLoc(-5, 100);
    pass();
    EXPECT_TRUE(log.contains("out of map:"));
    EXPECT_FALSE(a->distributionIndex());
    EXPECT_EQ(grid().getSize(TYPE_ENEMY), 2u);
    // A pass refiles just the members the grid still holds. Once dropped, an object stays out even
    // when its location is back on the map.
    a->setLoc(100, 100);
    pass();
    EXPECT_FALSE(a->distributionIndex()) << "nothing inserts it again";
    EXPECT_TRUE(grid().searchAllObject(TYPE_ENEMY, 100, 100, 0, 5).empty());
}

TEST_F(GridTest, BadInsertsAreLoggedAndInsertNothing)
{
    // x 960 is already off the grid, although a mover standing there still counts as within its
    // bounds.
    auto off = member(TYPE_ENEMY, 960, 10);
    grid().addPhysicsObject(*off);
    EXPECT_TRUE(log.contains("out of map:"));
    EXPECT_FALSE(off->distributionIndex());
    auto untyped = member("", 10, 10);
    grid().addPhysicsObject(*untyped);
    EXPECT_TRUE(log.contains("insertToDistribution err: type is nil!"));
    EXPECT_FALSE(untyped->distributionIndex());
    auto bullet = member(TYPE_BULLET, 10, 10);
    bullet->setInsertToDistribution(false);
    grid().addPhysicsObject(*bullet);
    EXPECT_EQ(grid().getSize(TYPE_BULLET), 0u);
    grid().removePhysicsObject(*bullet); // not held: nothing
    EXPECT_FALSE(PhysicsDistribution::create(nullptr));
    EXPECT_TRUE(log.contains("world is nil"));
}

TEST_F(GridTest, ASearchAllocatesOnlyItsResult)
{
    for (int i = 0; i < 50; ++i)
        add(TYPE_ENEMY, 20.0 + i * 18, 300);
    // The enemies stand at x 20 + 18i, and those strictly between 180 and 780 match: i from 9 to
    // 42, which is 34. The second search must replace the first result; appending would make 68,
    // outgrow the 64 reserved and move the buffer.
    PhysicsDistribution::Result out;
    out.reserve(64);
    grid().searchInto(out, TYPE_ENEMY, 480, 300, 300);
    EXPECT_EQ(out.size(), 34u);
    const auto* data = out.data();
    grid().searchInto(out, TYPE_ENEMY, 480, 300, 300);
    EXPECT_EQ(out.data(), data) << "a reused result is refilled in place";
}

} // namespace
