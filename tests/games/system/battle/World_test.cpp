/*
 * Checks how the battle world numbers, holds, removes and searches its objects, and how schedules
 * run timed tasks. An object is taken from the world, marked by removeFromWorld and let go in a
 * later tick, so tick(0) serves to run the removal pass without advancing time. Searches likewise
 * need a pass first, to place objects in their grid cells. The scheduler is also tested without a
 * world, against a simple model that must produce the same run order.
 */
#include "BattleFixture.h"
#include "games/system/battle/Schedule.h"
#include "games/system/battle/World.h"
#include "norva/display/Layer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace velkin;
using battle_test::member;
using battle_test::TestUnit;

namespace {

class WorldObjectsTest : public battle_test::BattleFixture {
protected:
    // The returned pointer is an owner besides the world. A test that watches an object's end has
    // to drop it and keep at most a weak pointer.
    std::shared_ptr<TestUnit> enemy(double x, double y, double hp = 10, double vBase = 0)
    {
        auto u = std::dynamic_pointer_cast<TestUnit>(world->addPhysicsObject(TYPE_ENEMY, 200101));
        EXPECT_TRUE(u);
        u->load(world->layers(), world.get(), norva::Value(norva::Table::make()));
        u->setLoc(x, y);
        u->setHp(hp);
        u->setVBase(vBase);
        return u;
    }
};

TEST_F(WorldObjectsTest, EveryLifeGetsTheNextNumberAndTheWorldHoldsItUntilItsRecycle)
{
    std::weak_ptr<TestUnit> weak;
    {
        auto a = enemy(10, 10);
        auto b = enemy(20, 20);
        EXPECT_EQ(a->objID(), 1);
        EXPECT_EQ(b->objID(), 2);
        EXPECT_EQ(a->id(), 200101);
        weak = a;
    }
    EXPECT_FALSE(weak.expired()) << "the root holds weakly; the world keeps it";
    auto a = weak.lock();
    a->removeFromWorld();
    EXPECT_FALSE(a->objID()) << "the number is cleared when the root accepts";
    a.reset();
    tick(0);
    // Back in its pool now, which holds it: a new take runs init and numbers the new life.
    auto again = enemy(0, 0);
    // Numbers are not reused: 1 and 2 were given out, so this life gets 3 even if the pool hands
    // back the first object. The two held objects are b's and this one.
    EXPECT_EQ(again->objID(), 3);
    EXPECT_EQ(world->heldCount(), 2u);
    EXPECT_FALSE(world->addPhysicsObject("cNothing", 1));
    EXPECT_TRUE(log.contains("no pool context for the type:"));
}

TEST_F(WorldObjectsTest, RemovingAnEnemyCountsDownOnceInLevelMode)
{
    world->state().totalEnemyCount = 2;
    auto a = enemy(10, 10);
    EXPECT_TRUE(world->removeObject(*a));
    // The repeated removal is refused, so the total goes from 2 to 1 and not on to 0.
    EXPECT_FALSE(world->removeObject(*a));
    EXPECT_EQ(world->state().totalEnemyCount, 1);
    // In this mode removing an enemy leaves the total alone, so it is still 1 after b goes.
    world->state().gameMode = GAME_MODE_FIRE;
    auto b = enemy(10, 10);
    b->removeFromWorld();
    EXPECT_EQ(world->state().totalEnemyCount, 1);
    world->removeAllObject();
    EXPECT_TRUE(log.contains("removeAllObject count:"));
    tick(0);
    EXPECT_EQ(world->heldCount(), 0u);
}

TEST_F(WorldObjectsTest, ObjectsMarkedByARecycleGoInTheSameRemovalPass)
{
    // Marks its part from inside its own recycle, so a new removal arrives while the removal pass
    // is already running.
    struct Owner : TestUnit {
        std::shared_ptr<TestUnit> part;
        void recycle() override
        {
            TestUnit::recycle();
            if (part)
                part->removeFromWorld();
            part.reset();
        }
    };
    auto owner = std::make_shared<Owner>();
    // This object does not come from a pool, so init is called by hand before the world takes it.
    owner->init();
    ASSERT_TRUE(world->addObject(owner, 1));
    owner->load(world->layers(), world.get(), norva::Value(norva::Table::make()));
    owner->part = enemy(5, 5);
    std::weak_ptr<TestUnit> part = owner->part;
    owner->removeFromWorld();
    owner.reset();
    // A single tick has to clear both. A pass that walked a fixed copy of the pending objects
    // would leave the part for the next tick.
    tick(0);
    EXPECT_EQ(world->worldFsmRoot()->fsmObjects().size(), 0u);
    EXPECT_TRUE(world->worldFsmRoot()->pendingRemoveObjects().empty());
    // A pool may keep the part alive after its recycle, so an object that still exists but has
    // been recycled also passes.
    EXPECT_TRUE(part.expired() || part.lock()->hasRecycle());
}

TEST_F(WorldObjectsTest, SearchObjsPicksOnlyWithTwoModes)
{
    // Five enemies on a line, the nearest last in grid order.
    const double xs[] = {100, 180, 260, 340, 420};
    const double hp[] = {5, 50, 20, 40, 10};
    for (int i = 0; i < 5; ++i)
        enemy(xs[i], 300, hp[i], 10.0 * i);
    tick(0.1);
    tick(0); // the pass puts them in their cells
    struct Case {
        long long count;
        std::vector<int> modes;
        std::vector<double> xs;
    };
    // The first mode decides the order. Seen from x 440, {1, 2} with count 3 gives the nearest, at
    // distances 20, 100 and 180; {2, 1} with count 2 gives the highest hp, 50 and 40. With a
    // single mode the count is ignored and all five come back in grid order. The same happens when
    // the count is not below the number found, as with 5 of 5, so callers cannot rely on a sorted
    // result.
    const Case cases[] = {
        {0, {1, 2}, {}},         {3, {1, 2}, {420, 340, 260}}, {3, {2}, {100, 180, 260, 340, 420}},
        {2, {2, 1}, {180, 340}}, {2, {9, 3}, {420, 340}},      {5, {1, 2}, {100, 180, 260, 340, 420}},
    };
    for (const Case& c : cases) {
        auto found = world->searchObjs(TYPE_ENEMY, 440, 300, 0, 400, c.count, c.modes);
        std::vector<double> got;
        for (auto& o : found)
            got.push_back(o->x());
        EXPECT_EQ(got, c.xs) << c.count;
    }
}

TEST_F(WorldObjectsTest, ScheduleRunsDueTasksInAddingOrderAndNothingAfterRemoval)
{
    auto schedule = world->createSchedule();
    ASSERT_TRUE(schedule);
    std::vector<int> ran;
    // Task times are points on the world's clock, not delays: the task added at 0.5 with time 0.5
    // is already due and runs on the next tick(0).
    schedule->addTask(0.5, [&](norva::Args a) { ran.push_back(static_cast<int>(a[0].asNumber())); }, {1});
    schedule->addTask(0.25, [&](norva::Args) { ran.push_back(2); });
    schedule->addTask(0.5, [&](norva::Args) {
        ran.push_back(3);
        schedule->addTask(0.5, [&](norva::Args) { ran.push_back(4); });
    });
    // A task is due when the clock reaches its time exactly, so the 0.25 task runs here and the
    // two 0.5 tasks wait.
    tick(0.25);
    EXPECT_EQ(ran, (std::vector<int>{2}));
    tick(0.25);
    EXPECT_EQ(ran, (std::vector<int>{2, 1, 3})) << "a task added by a running one waits";
    tick(0);
    EXPECT_EQ(ran, (std::vector<int>{2, 1, 3, 4}));
    schedule->addTask(1, [&](norva::Args) { ran.push_back(5); });
    schedule->removeFromWorld();
    // The clock passes 1 here, but the task due then was dropped with its schedule.
    tick(1);
    EXPECT_EQ(ran.size(), 4u);
    EXPECT_EQ(world->heldCount(), 0u);
}

TEST(ScheduleTest, ManyTasksRunAsTheAddingOrderWalkRunsThem)
{
    // Against the plain model: each update runs, in adding order, every task added before it
    // whose time has come (a time that is not a number at once); a task that cleans the schedule
    // stops the rest, and a task added while one runs waits for a later update.
    struct Held {
        int id;
        double time;
    };
    std::vector<Held> model;
    std::vector<int> want, got;
    int modelNext = 0;
    Schedule schedule;
    // A fixed seed and wrapping unsigned arithmetic repeat the same sequence in each run, so a
    // failure can be reproduced.
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<int> cleaners;
    std::function<void(double, bool)> add = [&](double time, bool cleans) {
        const int id = modelNext++;
        model.push_back({id, time});
        if (cleans)
            cleaners.push_back(id);
        const bool spawns = id % 13 == 3;
        // id, cleans, spawns and time are copied because the task runs after add has returned. The
        // rest are locals of the test and can be captured by reference.
        schedule.addTask(time, [&, id, cleans, spawns, time](norva::Args) {
            got.push_back(id);
            if (cleans)
                schedule.cleanTask();
            // The new task has a time that is already due, so running it within the same update
            // would break the rule that it waits. It records -1 because the model has no id for
            // it.
            if (spawns)
                schedule.addTask(time, [&got](norva::Args) { got.push_back(-1); });
        });
    };
    // One cleaner, late, when most tasks have run.
    for (int i = 0; i < 2000; ++i)
        add(i == 1200 ? 45 : i % 211 == 7 ? std::nan("") : static_cast<double>(next() % 5000) / 100.0, i == 1200);
    for (double t = 0; t <= 60; t += static_cast<double>(next() % 300) / 100.0) {
        // Adding goes on after the cleaning too, so a schedule that has been emptied must still
        // accept and run tasks.
        if (next() % 4 == 0)
            add(t + static_cast<double>(next() % 400) / 100.0, false);
        const auto ran = got.size();
        schedule.updateAt(t);
        // The model's run of this update.
        std::vector<Held> keep;
        bool cleaned = false;
        for (const Held& h : model) {
            if (cleaned)
                break;
            // Written as a negation so that NaN counts as due: NaN > t is false. With h.time <= t
            // such a task would never run.
            if (!(h.time > t)) {
                want.push_back(h.id);
                cleaned = std::find(cleaners.begin(), cleaners.end(), h.id) != cleaners.end();
            } else {
                keep.push_back(h);
            }
        }
        // A cleaning drops the tasks that were kept earlier in this walk as well as those not yet
        // reached.
        model = cleaned ? std::vector<Held>{} : keep;
        // Tasks spawned by running ones are not in the model: drop their ids to compare.
        std::erase(got, -1);
        // Both lists grow over the whole test, so this compares the full history and stops at the
        // first update that differs.
        ASSERT_EQ(got, want) << "at time " << t << " after " << ran << " runs";
    }
    // Guards against agreement on nearly empty lists, for example if the cleaner ran too early.
    EXPECT_GT(got.size(), 1000u);
}

TEST_F(WorldObjectsTest, TheLayersAndBoundsOfTheMap)
{
    ASSERT_TRUE(world->layers());
    EXPECT_EQ(world->layers()->byIndex.size(), 5u);
    EXPECT_DOUBLE_EQ(PhysicsObject::bounds().xMax, 960);
    EXPECT_DOUBLE_EQ(PhysicsObject::bounds().yMax, 640);
    // A smaller number draws later: the overlay is in front of the objects, the background behind.
    EXPECT_LT(*world->layer(2)->getPriority(), *world->layer(0)->getPriority());
    EXPECT_LT(*world->layer(0)->getPriority(), *world->layer(-2)->getPriority());
}

} // namespace
