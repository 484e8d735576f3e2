#pragma once

#include "games/system/battle/Mover.h"
#include "norva/core/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace velkin {

class Enemy;

// One wave group: a copy of its EnemyGroupData row with the load's own fields.
struct WaveGroup {
    long long groupID = 0;
    double startTime = 0;
    long long enemyID = 0;
    long long enemyCount = 0;
    double deltaTime = 0;
    long long index = 0;
    // The group's own processed copy of its path row (offsets drawn at load).
    BattlePath path;
    long long createCount = 0;
    double nextEnemyCreatTime = 0;
};

// The world's part for the mission's waves: the groups waiting for their start time, the groups
// spawning, and in the endless mode the copies of the last group and the wave reached. It knows
// of the world only the maker of enemies it is given, so it can be checked on its own.
class WorldWaves {
public:
    // An enemy of that id on the path; nothing when it cannot be made.
    using EnemyMaker = std::function<std::shared_ptr<Enemy>(long long enemyId, const BattlePath& path)>;
    // The endless mode's last group comes again this long after the copy before it.
    static constexpr double REPEAT_SECONDS = 12;
    // A fire-mode id range wider than this is a broken row, not a mission.
    static constexpr long long MAX_GROUP_RANGE = 10000;

    // What a load found: the enemies its groups hold, and the path starts and ends by x (a later
    // path with the same x replaces the y).
    struct Loaded {
        long long enemyCount = 0;
        std::map<double, double> starts, ends;
    };

    explicit WorldWaves(EnemyMaker createEnemy);

    // The mission row's groups (the endless mode's enemyGroups is a range of two ids) with their
    // processed paths become the pending ones; nothing is active. A group or path without a row is
    // logged and skipped; a row that is no list, or a range that is no two ids or too wide, leaves
    // no group.
    Loaded load(const norva::Value& mission, long long missionId, bool endless);
    // One run tick at the world time the tick sees: the first pending group due starts, then each
    // active group spawns its next enemy when its gap has passed (a group spawned out leaves
    // instead, one per tick). The endless mode posts each new wave and queues a copy of the last.
    void tick(double worldTime, bool endless);
    // No group waits or spawns.
    bool done() const { return m_pending.empty() && m_active.empty(); }
    // The group ids of this mission, pending or active.
    std::set<long long> knownGroups() const;
    void clear();

    const std::vector<WaveGroup>& pending() const { return m_pending; }
    const std::vector<WaveGroup>& active() const { return m_active; }
    // The endless mode's wave reached (its groups' index; 0 before the first).
    long long wave() const { return m_wave; }

private:
    bool groupIds(const norva::Value& mission, long long missionId, bool endless, std::vector<long long>& ids) const;
    void start(std::size_t pendingIndex, bool endless);

    EnemyMaker m_createEnemy;
    std::vector<WaveGroup> m_pending;
    std::vector<WaveGroup> m_active;
    long long m_wave = 0;
};

} // namespace velkin
