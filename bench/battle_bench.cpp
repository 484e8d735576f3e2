// The battle simulator's costs on the staged data set, timed views unless said otherwise:
// - a dense late-chapter wave with n enemies alive and a hero on every base: µs per world update,
//   simulated battle seconds per wall second, and the cost ratio per doubling of n;
// - a whole 10-minute battle (the endless mission, held for 600 s of world time): its wall time
//   and how many times faster than real time it runs, with the real views beside it.
// Medians of several runs. Run from anywhere: it enters the staged run-time root.

#include "battlesim/BattleSim.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/system/battle/PhysicsDistribution.h"
#include "games/system/battle/World.h"
#include "norva/core/Table.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <unistd.h>
#include <vector>

namespace {

using norva::Value;

constexpr long long DENSE_MISSION = 70070;
constexpr long long LONG_MISSION = 70301;
// A high-star, top-level hero of six groups: one for each base.
const std::vector<std::pair<int, long long>> FORMATION = {{1, 1015010}, {2, 1025010}, {3, 1035010},
                                                          {4, 1045010}, {5, 1055010}, {6, 1065010}};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Groups that all start at once and together spawn n enemies over 100 s of world time, so the
// wave lies spread along the whole path when its last enemy comes; enemies slow and sturdy
// enough that none dies or reaches the end while they are measured; an end that does not fall.
// The loaded tables are read-only: the tuned rows live in writable copies that replace them.
norva::TablePtr writableTable(const char* key)
{
    norva::TablePtr loaded = velkin::gfGetRegistryTable(key).asTable();
    norva::TablePtr copy = loaded ? loaded->deepCopy() : norva::Table::make();
    (void)velkin::gfInitOneDataTable(Value(key), Value(copy));
    return copy;
}

void denseWave(long long n)
{
    writableTable(velkin::DATA_KEY_MISSION);
    writableTable(velkin::DATA_KEY_ENEMY_GROUP);
    writableTable(velkin::DATA_KEY_ENEMY);
    norva::TablePtr mission = velkin::gfGetMission(Value(DENSE_MISSION)).asTable();
    mission->set("missionHP", Value(1e9));
    norva::TablePtr ids = mission->table("enemyGroups");
    const auto groups = static_cast<long long>(ids->length());
    std::set<long long> enemies;
    for (long long i = 0; i < groups; ++i) {
        norva::TablePtr g = velkin::gfGetEnemyGroupData(ids->at(static_cast<std::size_t>(i) + 1)).asTable();
        g->set("startTime", Value(0));
        g->set("deltaTime", Value(100.0 * static_cast<double>(groups) / static_cast<double>(n)));
        g->set("enemyCount", Value(static_cast<double>(n / groups + (i < n % groups ? 1 : 0))));
        enemies.insert(g->get("enemyID").asInteger(0));
    }
    for (long long id : enemies) {
        norva::TablePtr e = velkin::gfGetEnemyData(Value(id)).asTable();
        e->set("hp", Value(e->get("hp").asNumber(1) * 1e6));
        e->set("vBase", Value(e->get("vBase").asNumber(40) * 0.15));
    }
}

struct Dense {
    double usPerUpdate = 0;
    double battleSecondsPerWallSecond = 0;
    double objects = 0; // every object of the world's root: enemies, heroes, skills, bullets, buffs
};

Dense runDense(long long n)
{
    battlesim::Options o;
    o.mission = DENSE_MISSION;
    o.seed = 7;
    o.events = false;
    o.cannedServer = true;
    o.formation = FORMATION;
    o.tuneTables = [n] { denseWave(n); };
    battlesim::BattleSim sim(o);
    if (!sim.start())
        return {};
    auto alive = [&] {
        auto* grid = sim.world()->physicsDistribution();
        return grid ? static_cast<long long>(grid->getSize(velkin::TYPE_ENEMY)) : 0;
    };
    for (int f = 0; f < 60 * 60 * 3 && alive() < n; ++f)
        sim.stepFrame();
    if (alive() < n)
        std::fprintf(stderr, "battle_bench: only %lld of %lld enemies came\n", alive(), n);
    const double s0 = sim.updateSeconds(), t0 = sim.world()->state().worldTime;
    const auto u0 = sim.updates();
    for (int f = 0; f < 300; ++f)
        sim.stepFrame();
    const double wall = sim.updateSeconds() - s0;
    const auto updates = static_cast<double>(sim.updates() - u0);
    return {wall / updates * 1e6, (sim.world()->state().worldTime - t0) / wall,
            static_cast<double>(sim.world()->heldCount())};
}

struct Whole {
    double wallSeconds = 0, updateSeconds = 0;
};

// The endless mission held for 10 minutes of world time: boot, opening and the whole battle.
Whole runWhole(bool realViews)
{
    battlesim::Options o;
    o.mission = LONG_MISSION;
    o.fire = true;
    o.seed = 11;
    o.realViews = realViews;
    o.events = false;
    o.cannedServer = true;
    o.pickItems = true;
    o.formation = FORMATION;
    o.tuneTables = [] {
        writableTable(velkin::DATA_KEY_MISSION);
        velkin::gfGetMission(Value(LONG_MISSION)).asTable()->set("missionHP", Value(1e9));
    };
    const auto t0 = std::chrono::steady_clock::now();
    battlesim::BattleSim sim(o);
    if (!sim.start())
        return {};
    while (sim.world()->state().worldTime < 600 && sim.frame() < 60 * 60 * 12)
        sim.stepFrame();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return {wall, sim.updateSeconds()};
}

} // namespace

int main(int argc, char** argv)
{
    if (chdir(VELKIN_RES_DIR) != 0) {
        std::fprintf(stderr, "battle_bench: cannot enter %s\n", VELKIN_RES_DIR);
        return 1;
    }
    norva::Logger::setTarget([](int, std::span<const norva::Value>) {});
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // A second argument runs that one wave size alone (for a profiler).
    const long long only = argc > 2 ? std::atoll(argv[2]) : 0;
    std::printf("dense wave on mission %lld, a hero on every base, timed views (median of %d)\n", DENSE_MISSION,
                reps);
    std::printf("%8s %14s %22s %10s %9s\n", "enemies", "us/update", "battle s per wall s", "ratio", "objects");
    double previous = 0;
    for (long long n : {100, 200, 400, 800}) {
        if (only && n != only)
            continue;
        std::vector<double> us, speed, objects;
        for (int r = 0; r < reps; ++r) {
            Dense d = runDense(n);
            us.push_back(d.usPerUpdate);
            speed.push_back(d.battleSecondsPerWallSecond);
            objects.push_back(d.objects);
        }
        const double m = median(us);
        if (previous > 0)
            std::printf("%8lld %14.1f %22.0f %10.2f %9.0f\n", n, m, median(speed), m / previous, median(objects));
        else
            std::printf("%8lld %14.1f %22.0f %10s %9.0f\n", n, m, median(speed), "-", median(objects));
        previous = m;
    }
    if (only)
        return 0;
    std::printf("\na 10-minute battle (mission %lld held 600 s of world time), boot included (median of %d)\n",
                LONG_MISSION, std::max(1, reps / 2));
    std::printf("%8s %12s %16s %14s\n", "views", "wall s", "world updates s", "x real time");
    for (bool real : {false, true}) {
        std::vector<double> wall, upd;
        for (int r = 0; r < std::max(1, reps / 2); ++r) {
            Whole w = runWhole(real);
            wall.push_back(w.wallSeconds);
            upd.push_back(w.updateSeconds);
        }
        std::printf("%8s %12.3f %16.3f %14.0f\n", real ? "real" : "timed", median(wall), median(upd),
                    600 / median(wall));
    }
    return 0;
}
