/*
 * Times one battle update and splits the cost between skills, bullets, enemies and housekeeping. A
 * battle is built from small data tables made here, then warmed up until bullets are flying. Each
 * update walks the objects of the world's root by hand, charges each object's time to its kind,
 * and then handles removals and the grid refresh. The sums are divided by the number of timed
 * updates at the end. The log target, services and view size are shared by the whole process, so
 * only one battle may exist at a time.
 */
#include "games/data/GamePoolConfig.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "games/system/battle/Bullet.h"
#include "games/system/battle/Enemy.h"
#include "games/system/battle/PhysicsDistribution.h"
#include "games/system/battle/Schedule.h"
#include "games/system/battle/Skill.h"
#include "games/system/battle/Tower.h"
#include "games/system/battle/ViewDriver.h"
#include "games/system/battle/World.h"
#include "norva/core/Services.h"
#include "norva/core/Table.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/Logger.h"
#include "platform/Random.h"
#include "util/Utils.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace velkin;

constexpr long long TOWER_ID = 100101;
constexpr long long ENEMY_ID = 200101;
constexpr long long BULLET_ID = 400101;
// One world update covers two frames at 60 Hz, about 0.033 s.
constexpr double STEP = 2.0 / 60;

// Builds a data table with a single row, stored under its id as a numeric key, which is the shape
// the table setup below is given.
norva::Value rows(long long id, std::initializer_list<std::pair<std::string_view, norva::Value>> fields)
{
    auto t = norva::Table::make();
    t->set(norva::Value(static_cast<double>(id)), norva::Value(norva::Table::record(fields)));
    return norva::Value(t);
}

// A world that drops what its root recycled, as its own update does.
struct BenchWorld : World {
    // Lets the hand-written update run a step that otherwise belongs inside the world class.
    void drop() { dropRecycled(); }
};

// 12 towers with their skills over n enemies, the canned rows of the tests, no views (the
// "Create" view's end is stood in for by moving fresh bullets on).
struct Battle {
    std::shared_ptr<BenchWorld> world;
    // Running sums in microseconds. They also grow during untimed updates, so the warm-up has to
    // clear them.
    double skills = 0, bullets = 0, enemies = 0, rest = 0;
    long long updates = 0;
    // Bullets updated in the latest pass, set back to zero at the start of each one.
    std::size_t inFlight = 0;
    norva::Logger::Target m_previousLog;

    explicit Battle(int n)
    {
        // Saved before the silent target replaces it, so the destructor can put it back.
        m_previousLog = norva::Logger::target();
        norva::Logger::setTarget([](int, std::span<const norva::Value>) {});
        // The benchmark library may run the function several times to settle its iteration count.
        // Renewing the services gives each battle fresh pools and tables, and the new pool manager
        // must be initialised before objects are made.
        norva::Services::renewOne("PoolManager");
        norva::Services::renewOne("PoolConfig");
        norva::Services::renewOne("data tables");
        auto c = GamePoolConfig::create()->getConfig();
        norva::PoolManager::get().init(c.limits, c.registration);
        VIEW_W = 960;
        VIEW_H = 640;
        // A fixed seed puts the enemies in the same places on each run, so results can be
        // compared.
        plat::random::seed(20261229);
        // The activeTime lies far beyond any run. A shotInterval of 0.5 s spans 15 updates of
        // STEP, so a single update can differ much from the average.
        gfInitOneDataTable(DATA_KEY_TOWER, rows(TOWER_ID, {{"hp", 1},
                                                           {"atk", 31},
                                                           {"def", 0},
                                                           {"targetType", TYPE_SKILL_ATK},
                                                           {"atkRange", 220},
                                                           {"atkCount", 3},
                                                           {"AIMode", norva::Table::list({1, 2})},
                                                           {"bulletGroup", norva::Table::list({BULLET_ID})},
                                                           {"shotInterval", 0.5},
                                                           {"shotDeltaTime", 0.1},
                                                           {"chargeTime", 0.1},
                                                           {"activeTime", 1e12},
                                                           {"dmgFunc", "dmg_90009"},
                                                           {"params", norva::Table::list({0, 1.5, 10})}}));
        gfInitOneDataTable(DATA_KEY_SKILL, norva::Value(norva::Table::make()));
        // Huge hp and zero base speed hold the number and places of the enemies steady, so the
        // load does not drift while it is measured.
        gfInitOneDataTable(
            DATA_KEY_ENEMY,
            rows(ENEMY_ID, {{"hp", 1e12}, {"atk", 0}, {"def", 0}, {"radius", 20}, {"vBase", 0}, {"dmg", 5}}));
        gfInitOneDataTable(DATA_KEY_BULLET, rows(BULLET_ID, {{"hp", 1},
                                                             {"atk", 0},
                                                             {"def", 0},
                                                             {"radius", 6},
                                                             {"vBase", 250},
                                                             {"followAble", 1},
                                                             {"boomRange", 40},
                                                             {"boomAtkModify", 50},
                                                             {"boomCount", 3},
                                                             {"dmgFunc", "dmg_90009"},
                                                             {"params", norva::Table::list({0, 1.5, 10})}}));
        world = std::make_shared<BenchWorld>();
        world->createWorldObjects();
        world->createMapLayers(nullptr);
        world->state().startGame = true;
        // Four towers to a row in three rows, from 120, 110 to 840, 530.
        for (int i = 0; i < 12; ++i)
            (void)world->createTower(TOWER_ID, 120 + (i % 4) * 240, 110 + (i / 4) * 210);
        for (int i = 0; i < n; ++i) {
            BattlePath path;
            // The margin of 20 equals the enemy radius, so each enemy starts wholly inside the
            // view.
            path.startX = static_cast<double>(gfGetRandom(20, 940));
            path.startY = static_cast<double>(gfGetRandom(20, 620));
            // The path ends where it starts, which leaves the enemy nowhere to walk.
            path.end = std::array<double, 3>{path.startX, path.startY, 0};
            auto e = world->createEnemy(ENEMY_ID, path);
            e->setLoc(path.startX, path.startY);
            e->setNextState(ST_NORMAL);
        }
        // 120 updates are 4 s of world time, enough for shots to be under way before timing
        // starts.
        for (int i = 0; i < 120; ++i)
            update(false);
        // update(false) leaves the update count alone but still adds to the sums. Without this
        // reset the warm-up would be spread over the timed updates.
        skills = bullets = enemies = rest = 0;
        updates = 0;
    }
    ~Battle()
    {
        // The world goes first, while the pools its objects were made with are still in place.
        world->dispose();
        norva::Services::renewOne("PoolManager");
        norva::Services::renewOne("PoolConfig");
        norva::Logger::setTarget(m_previousLog);
    }

    // One world update, its objects timed by kind.
    void update(bool timed = true)
    {
        using Clock = std::chrono::steady_clock;
        // The clock moves before the walk, because the objects are handed the new time and the
        // step as arguments.
        world->state().worldTime += STEP;
        world->state().lastFrameDT = STEP;
        const norva::Value args[] = {norva::Value(world->state().worldTime), norva::Value(STEP)};
        // Strong references taken up front keep every object alive through the pass and leave the
        // loop untouched when an update adds or drops objects. Anything created during the pass
        // gets its first update in the next one.
        std::vector<std::shared_ptr<FSMObject>> members;
        for (const auto& [index, weak] : world->worldFsmRoot()->fsmObjects())
            if (auto obj = weak.lock())
                members.push_back(std::move(obj));
        inFlight = 0;
        for (auto& obj : members) {
            // An object updated earlier in this pass may have marked this one for removal.
            if (obj->isPendingRemove())
                continue;
            const auto t0 = Clock::now();
            obj->update(args);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            auto* p = dynamic_cast<PhysicsObject*>(obj.get());
            // Whatever is not a physics object also lands here. The null test must come first,
            // since the type is read through p.
            if (!p || p->type() == TYPE_SKILL || p->type() == TYPE_TOWER)
                skills += us;
            else if (p->type() == TYPE_BULLET) {
                bullets += us;
                // The elapsed time was taken above, so this push is not charged to the bullets.
                if (p->getState() == ST_CREATE)
                    p->setNextState(ST_STANDBY);
                // Counts a bullet even when the update just done was its last.
                ++inFlight;
            } else
                enemies += us;
        }
        const auto t0 = Clock::now();
        // Loops until the list is empty, so a removal queued while another is processed is still
        // handled in this update.
        while (!world->worldFsmRoot()->pendingRemoveObjects().empty())
            world->worldFsmRoot()->processPendingRemove();
        world->drop();
        // Comes after the moves and removals, so the next update searches a grid that matches the
        // objects left.
        world->physicsDistribution()->refreshDistribution(STEP);
        rest += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        if (timed)
            ++updates;
    }
};

// One world update of 12 towers and n enemies with bullets in flight. Counters: µs per
// update of the skills (with the towers and magazines), the bullets (moves and collision
// queries), the enemies, and the removals and grid refresh; the bullets alive.
void BM_BattleUpdate(benchmark::State& state)
{
    Battle battle(static_cast<int>(state.range(0)));
    for (auto _ : state)
        battle.update();
    // At least 1, so the averages never divide by zero.
    const double n = static_cast<double>(std::max<long long>(1, battle.updates));
    state.counters["skills_us"] = battle.skills / n;
    state.counters["bullets_us"] = battle.bullets / n;
    state.counters["enemies_us"] = battle.enemies / n;
    state.counters["removal_grid_us"] = battle.rest / n;
    // The number from the last update, not an average like the times.
    state.counters["bullets_alive"] = static_cast<double>(battle.inFlight);
}
// The argument is the number of enemies; the 12 towers stay the same.
BENCHMARK(BM_BattleUpdate)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
