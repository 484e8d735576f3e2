/*
 * Drives the wave scheduler with small hand-made tables and chosen times, covering level lists,
 * endless ranges and broken input. The group and path rows go into global data tables, so giveRows
 * has to run before load, which receives only group ids. Spawner takes the place of the world: the
 * waves call its maker for each enemy, and the tests compare what it recorded with the pending and
 * active groups after each tick.
 */
#include "games/system/battle/WorldWaves.h"

#include "battlekit/BusSpy.h"
#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/system/battle/Enemy.h"
#include "norva/core/Table.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

Value row(std::initializer_list<std::pair<std::string_view, Value>> fields)
{
    return Value(Table::record(fields));
}

Value list(std::initializer_list<Value> items)
{
    return Value(Table::list(items));
}

// Group rows (start, count, gap, index, path) and two paths, 1 ending at x 880 and 2 at 700.
void giveRows()
{
    // All groups use enemy 9, so spawns are told apart by enemyGroupID, not by enemy id.
    auto group = [](double start, double count, double gap, double index, double path) {
        return row({{"enemyID", 9},
                    {"enemyCount", count},
                    {"startTime", start},
                    {"deltaTime", gap},
                    {"index", index},
                    {"pathID", path}});
    };
    auto groups = Table::make();
    // Group 11 has the lower id and the lower index but starts later than 12, so start order
    // differs from both id order and wave order.
    groups->set(Value(11), group(1, 2, 0.5, 1, 1));
    groups->set(Value(12), group(0, 1, 1, 2, 2));
    groups->set(Value(13), group(2, 1, 1, 2, 99)); // a path without its row
    gfInitOneDataTable(DATA_KEY_ENEMY_GROUP, Value(groups));
    auto path = [](double id, double sx, double ex) {
        return row({{"ID", id},
                    {"startRect", list({0, 0, 0, 0, 0, 0})},
                    {"points", list({list({ex, 100, 0})})},
                    {"startX", sx},
                    {"startY", 100},
                    {"endX", ex},
                    {"endY", 100}});
    };
    auto paths = Table::make();
    paths->set(Value(1), path(1, 40, 880));
    paths->set(Value(2), path(2, 40, 700));
    gfInitOneDataTable(DATA_KEY_PATH, Value(paths));
}

// The part on its own: the enemies it asks for are recorded, not added to any world.
struct Spawner {
    struct Spawn {
        long long enemyId;
        double startX;
        std::shared_ptr<Enemy> enemy;
    };
    // The callback keeps a plain pointer to this Spawner, which must therefore outlive the waves
    // that call it. The tests declare the Spawner first, so it is destroyed last.
    WorldWaves::EnemyMaker maker()
    {
        return [this](long long enemyId, const BattlePath& path) {
            // The group id and create index are not known here. Keeping the shared pointer in
            // spawns lets a test read what the waves write into the enemy afterwards.
            auto enemy = std::make_shared<Enemy>();
            spawns.push_back({enemyId, path.startX, enemy});
            return enemy;
        };
    }
    std::vector<Spawn> spawns;
};

} // namespace

TEST(WorldWaves, GroupsStartWhenDueAndSpawnEachEnemyAfterItsGapThenLeave)
{
    testing_support::LogCapture log;
    giveRows();
    Spawner spawner;
    WorldWaves waves(spawner.maker());
    // 13 has a row but no path and 14 has no row, so they fail with different messages while 11
    // and 12 still load. The count is 2 + 1 = 3.
    const auto loaded = waves.load(row({{"enemyGroups", list({11, 12, 13, 14})}}), 70001, false);
    EXPECT_EQ(loaded.enemyCount, 3) << "the skipped groups count nothing";
    EXPECT_TRUE(log.contains("get path failed"));
    EXPECT_TRUE(log.contains("get enemy group failed"));
    // Both loaded paths start at (40, 100), so they share one entry keyed by x. Their ends differ
    // in x and give two.
    EXPECT_EQ(loaded.starts, (std::map<double, double>{{40, 100}}));
    EXPECT_EQ(loaded.ends, (std::map<double, double>{{700, 100}, {880, 100}}));
    EXPECT_EQ(waves.knownGroups(), (std::set<long long>{11, 12}));

    // The world times the ticks see; a group starts on its own tick, one per tick.
    struct Step {
        double T;
        std::size_t pending, active, spawned;
    };
    // The gap counts from the previous spawn: 11 spawns at 1.5, 2 - 1.5 = 0.5 is not more than its
    // gap, so the second enemy comes at 2.1. The first spawn does not wait for the gap: 12 has a
    // gap of 1 yet spawns at 0.5. A group stays active on the tick of its last spawn and leaves on
    // a later one.
    const Step steps[] = {
        {0, 1, 1, 0},   // 12 is due at 0 and starts; its first spawn waits for a later time
        {0.5, 1, 1, 1}, // 12 spawns
        {1, 0, 1, 1},   // 11 starts; 12 is spawned out and leaves
        {1.5, 0, 1, 2}, // 11 spawns its first
        {2, 0, 1, 2},   // its gap of 0.5 has not passed (strictly)
        {2.1, 0, 1, 3},
        {2.7, 0, 0, 3},
    };
    for (const Step& s : steps) {
        waves.tick(s.T, false);
        EXPECT_EQ(waves.pending().size(), s.pending) << s.T;
        EXPECT_EQ(waves.active().size(), s.active) << s.T;
        EXPECT_EQ(spawner.spawns.size(), s.spawned) << s.T;
    }
    EXPECT_TRUE(waves.done());
    ASSERT_EQ(spawner.spawns.size(), 3u);
    EXPECT_EQ(spawner.spawns[0].enemy->enemyGroupID, 12);
    EXPECT_EQ(spawner.spawns[2].enemy->enemyGroupID, 11);
    // createIndex counts from 0 within a group, so the second enemy of 11 has 1.
    EXPECT_EQ(spawner.spawns[2].enemy->createIndex, 1);
    EXPECT_EQ(spawner.spawns[1].enemyId, 9);
    EXPECT_EQ(waves.wave(), 0) << "the level mode keeps no wave";
}

TEST(WorldWaves, TheEndlessModeQueuesACopyOfItsLastGroupAndPostsEachNewWaveOnce)
{
    giveRows();
    battlekit::BusSpy bus;
    Spawner spawner;
    WorldWaves waves(spawner.maker());
    // In endless mode the two entries are the inclusive ends of a range, not a list of separate
    // ids.
    waves.load(row({{"enemyGroups", list({11, 12})}}), 70301, true);
    ASSERT_EQ(waves.pending().size(), 2u) << "the range 11 to 12";
    waves.tick(0, true); // 12 (wave 2) starts
    waves.tick(1, true); // 11 (wave 1) starts: the last pending, so it is queued again
    ASSERT_EQ(waves.pending().size(), 1u);
    EXPECT_EQ(waves.pending()[0].groupID, 11);
    EXPECT_EQ(waves.pending()[0].startTime, 1 + WorldWaves::REPEAT_SECONDS);
    // With createCount at 0 the copy still has both of its enemies to make.
    EXPECT_EQ(waves.pending()[0].createCount, 0);
    for (double T = 1.5; T < 30; T += 0.5)
        waves.tick(T, true);
    EXPECT_FALSE(waves.done()) << "the endless mode never runs out";
    // 12, with index 2, started first. When 11 follows with index 1, the wave stays at 2 instead
    // of falling back.
    EXPECT_EQ(waves.wave(), 2);
    norva::MsgManager::get().enterFrame();
    std::vector<double> posted;
    for (const auto& m : bus.of(MSG_MISSION_BO))
        posted.push_back(m.args[0].asNumber());
    EXPECT_EQ(posted, std::vector<double>{2}) << "a lower index is no new wave";
}

TEST(WorldWaves, ABrokenGroupListLeavesNoGroup)
{
    giveRows();
    struct Case {
        const char* name;
        Value groups;
        bool endless;
        const char* logged;
    };
    // A bare 11 is refused although that group has a row, because level mode needs a list. The
    // endless cases need two numeric ids, and 1 to 20000 spans more than is accepted.
    const Case cases[] = {
        {"no list", Value(11), false, "enemyGroups is not a list"},
        {"a range of texts", list({"a", "b"}), true, "is not a range of two ids"},
        {"a range too wide", list({1, 20000}), true, "range is too wide"},
    };
    for (const Case& c : cases) {
        // A new capture, spawner and waves for each case keep the messages and groups of one case
        // from satisfying the checks of the next.
        testing_support::LogCapture log;
        Spawner spawner;
        WorldWaves waves(spawner.maker());
        const auto loaded = waves.load(row({{"enemyGroups", c.groups}}), 1, c.endless);
        EXPECT_TRUE(waves.done()) << c.name;
        EXPECT_EQ(loaded.enemyCount, 0) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
        waves.tick(100, c.endless);
        EXPECT_TRUE(spawner.spawns.empty()) << c.name;
    }
}
