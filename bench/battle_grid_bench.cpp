/*
 * Compares two ways of finding the enemies near a point, the world's grid and a plain scan of
 * every object, and times a full world update with a thousand walkers. Both searches use the same
 * seeded field, the same probe points and the same sizes, so their rows can be set side by side.
 * Allocation counts are read just before and after the timed loop and averaged over its
 * iterations. The view size and random seed are process-wide, so each benchmark sets what it needs
 * before creating its world.
 */
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/system/battle/Mover.h"
#include "games/system/battle/PhysicsDistribution.h"
#include "games/system/battle/Unit.h"
#include "games/system/battle/World.h"
#include "platform/Random.h"
#include "support/AllocCounter.h"
#include "util/Utils.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using velkin::PhysicsObject;
using velkin::TYPE_ENEMY;

// A world holding n enemies spread over the map by a fixed seed, re-bucketed once.
struct Field {
    std::shared_ptr<velkin::World> world;
    std::vector<std::shared_ptr<PhysicsObject>> objects;
    explicit Field(int n)
    {
        velkin::VIEW_W = 960;
        velkin::VIEW_H = 640;
        plat::random::seed(20261229);
        world = velkin::World::create();
        world->createWorldObjects();
        for (int i = 0; i < n; ++i) {
            auto o = std::make_shared<PhysicsObject>();
            o->init();
            o->setType(TYPE_ENEMY);
            o->setInsertToDistribution(true);
            o->setLoc(static_cast<double>(velkin::gfGetRandom(0, 959)),
                      static_cast<double>(velkin::gfGetRandom(0, 639)));
            o->setRadius(20);
            (void)world->addObject(o, 1);
            // A second list of the same objects, which the plain scan walks without touching the
            // grid.
            objects.push_back(o);
        }
    }
    ~Field() { world->dispose(); }
};

// The probe points: a fixed walk over the map.
double probeX(int i)
{
    // 37 shares no factor with 960, so 960 probes visit every whole x once before repeating: i =
    // 26 gives 962 % 960 = 2.
    return (i * 37) % 960;
}
double probeY(int i)
{
    // 53 shares no factor with 640 either. The x and y cycles differ in length, so a pair of
    // coordinates returns only after 1,920 probes.
    return (i * 53) % 640;
}

// One grid search into a reused list. Counters: found per search, allocations per search
// (0: a search allocates only its result, here reused).
void BM_GridSearch(benchmark::State& state)
{
    const double radius = static_cast<double>(state.range(0));
    Field field(static_cast<int>(state.range(1)));
    auto* grid = field.world->physicsDistribution();
    velkin::PhysicsDistribution::Result out;
    // A search cannot find more than all the objects, so this room is enough and growth of the
    // list stays out of the allocation count.
    out.reserve(field.objects.size());
    int i = 0;
    std::size_t found = 0;
    const auto before = bench::allocationCount();
    for (auto _ : state) {
        grid->searchInto(out, TYPE_ENEMY, probeX(i), probeY(i), radius);
        found += out.size();
        ++i;
        // Keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["allocs"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
}

// The natural peer: every object of the list tested, with the same strict reach.
void BM_ScanAll(benchmark::State& state)
{
    const double radius = static_cast<double>(state.range(0));
    Field field(static_cast<int>(state.range(1)));
    std::vector<std::shared_ptr<PhysicsObject>> out;
    out.reserve(field.objects.size());
    int i = 0;
    for (auto _ : state) {
        // Clearing keeps the reserved memory, so the scan does not pay for allocations either.
        out.clear();
        const double x = probeX(i), y = probeY(i);
        for (const auto& o : field.objects) {
            // An object counts when its own circle overlaps the search circle. With radius 60 and
            // object radius 20 the reach is 80, so a centre exactly 80 away is left out. Comparing
            // squares, here with 6,400, avoids a square root.
            const double dx = x - o->x(), dy = y - o->y(), reach = radius + o->radius();
            if (dx * dx + dy * dy < reach * reach)
                out.push_back(o);
        }
        ++i;
        benchmark::DoNotOptimize(out.data());
    }
}

// A fresh result list per search, as searchAllObject gives it: allocations per search.
void BM_GridSearchFreshResult(benchmark::State& state)
{
    // 400 objects and a radius of 150 are the middle sizes of the grid search, whose row for them
    // is the one to compare with.
    Field field(400);
    int i = 0;
    const auto before = bench::allocationCount();
    for (auto _ : state) {
        // The list is destroyed at the end of each iteration, so its memory is never carried over
        // to the next search.
        auto out = field.world->searchAllObject(TYPE_ENEMY, probeX(i), probeY(i), 0, 150);
        ++i;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocs"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
}

// One world update (root pass, removals, grid refresh) of 1,000 units walking to and fro in
// their normal state.
void BM_WorldUpdateThousandMovers(benchmark::State& state)
{
    velkin::VIEW_W = 960;
    velkin::VIEW_H = 640;
    auto world = velkin::World::create();
    world->createWorldObjects();
    // Set on the class and not on one object, so it holds for all units made here.
    PhysicsObject::setBounds(0, 960, 0, 640);
    std::vector<std::shared_ptr<velkin::Unit>> movers;
    for (int i = 0; i < 1000; ++i) {
        auto m = std::make_shared<velkin::Unit>();
        m->init();
        m->setType(TYPE_ENEMY);
        m->setInsertToDistribution(true);
        m->setVBase(40);
        (void)world->addObject(m, 1);
        velkin::BattlePath path;
        // Forty units to a row in 25 rows, the last at 898, 568, so all of them start inside the
        // bounds.
        path.startX = 40 + (i % 40) * 22;
        path.startY = 40 + (i / 40) * 22;
        // Each lap goes 20 to the right, then back to the starting x but 10 lower.
        path.points = {{path.startX + 20, path.startY, 0}, {path.startX, path.startY + 10, 0}};
        // Large enough that no unit runs out of laps and stops while the update is timed.
        path.loopCount = 1000000;
        m->setPath(path);
        m->setNextState(velkin::ST_NORMAL);
        movers.push_back(m);
    }
    const double step = 2.0 / 60;
    const auto before = bench::allocationCount();
    for (auto _ : state) {
        // Nothing else here advances the world clock, so each iteration sets the time and step
        // itself before the update.
        world->state().worldTime += step;
        world->state().lastFrameDT = step;
        world->updateObjects();
    }
    state.counters["allocs"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    world->dispose();
}

void searchArgs(benchmark::internal::Benchmark* b)
{
    // Nine pairs of radius and object count, in the order the benchmarks read them: range(0) is
    // the radius and range(1) the count.
    for (int radius : {60, 150, 300})
        for (int n : {100, 400, 1600})
            b->Args({radius, n});
}

} // namespace

BENCHMARK(BM_GridSearch)->Apply(searchArgs);
BENCHMARK(BM_ScanAll)->Apply(searchArgs);
BENCHMARK(BM_GridSearchFreshResult);
BENCHMARK(BM_WorldUpdateThousandMovers);

BENCHMARK_MAIN();
