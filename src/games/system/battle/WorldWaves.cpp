/*
 * Runs a mission's waves of enemies: load turns the mission's group ids into waiting groups, then
 * each tick moves at most one due group from m_pending to m_active and lets the active groups make
 * enemies through the m_createEnemy callback. Until load has filled m_pending, tick has nothing to
 * do. Path offsets are drawn once at load, so a group's enemies, and its endless repeats, share
 * one shifted path. In the endless mode start also raises m_wave and keeps m_pending from running
 * empty.
 */
#include "games/system/battle/WorldWaves.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/Enemy.h"
#include "norva/core/Table.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace velkin {

namespace {

// Six numbers, read as three ranges of whole offsets; nothing for anything else.
std::optional<std::array<long long, 6>> startRectOf(const norva::Value& rect)
{
    if (!rect.isTable() || rect.asTable()->length() != 6)
        return std::nullopt;
    std::array<long long, 6> out{};
    for (std::size_t i = 0; i < 6; ++i) {
        const norva::Value& v = rect.asTable()->at(i + 1);
        if (!v.isNumber() || !std::isfinite(v.asNumber()))
            return std::nullopt;
        // The finite test above has to come first, since clamp lets NaN through; the clamp then
        // keeps the cast within range. Floor rounds downwards, so 2.7 gives 2 and -0.5 gives -1.
        out[i] = static_cast<long long>(std::floor(std::clamp(v.asNumber(), -1e9, 1e9)));
    }
    return out;
}

// The path row with the group's own offsets drawn from its start rectangle and added to every
// way point, the start and the end.
BattlePath processPath(const norva::Value& row)
{
    BattlePath path = BattlePath::fromRow(row);
    // Stays zero when the rectangle is refused, so the additions below then leave the path where
    // its row put it.
    double d[3] = {0, 0, 0};
    if (auto rect = startRectOf(row.get("startRect"))) {
        // The rectangle is laid out as x, x, y, y, z, z: {-10, 10, 0, 0, 5, 5} draws x from -10 to
        // 10 and y from 0 to 0. One draw per axis serves the whole path, which moves it without
        // changing its shape.
        d[0] = static_cast<double>(gfGetRandom((*rect)[0], (*rect)[1]));
        d[1] = static_cast<double>(gfGetRandom((*rect)[2], (*rect)[3]));
        d[2] = static_cast<double>(gfGetRandom((*rect)[4], (*rect)[5]));
    } else {
        norva::Log::e("processPath: startRect is not six numbers; the path keeps its points; path id:",
                      row.get("ID"));
    }
    for (auto& p : path.points)
        for (int i = 0; i < 3; ++i)
            p[static_cast<std::size_t>(i)] += d[i];
    path.startX += d[0];
    path.startY += d[1];
    path.startZ += d[2];
    if (path.end)
        for (int i = 0; i < 3; ++i)
            (*path.end)[static_cast<std::size_t>(i)] += d[i];
    return path;
}

} // namespace

WorldWaves::WorldWaves(EnemyMaker createEnemy) : m_createEnemy(std::move(createEnemy))
{
}

bool WorldWaves::groupIds(const norva::Value& mission, long long missionId, bool endless,
                          std::vector<long long>& ids) const
{
    const norva::Value list = mission.get("enemyGroups");
    if (!list.isTable()) {
        norva::Log::e("loadMission: enemyGroups is not a list; mission id:", static_cast<double>(missionId));
        return false;
    }
    const norva::Table& t = *list.asTable();
    if (endless) {
        const norva::Value first = t.at(1), last = t.at(2);
        if (!first.isNumber() || !last.isNumber()) {
            norva::Log::e("loadMission: the fire mode's enemyGroups is not a range of two ids; mission id:",
                          static_cast<double>(missionId));
            return false;
        }
        const long long from = first.asInteger(), to = last.asInteger();
        // Both ends belong to the range, so 1 to 10000 has a difference of 9999 and passes, while
        // 1 to 10001 is refused. A range whose second id is below the first passes too and yields
        // no ids.
        if (to - from >= MAX_GROUP_RANGE) {
            norva::Log::e("loadMission: the fire mode's enemyGroups range is too wide:", first, last);
            return false;
        }
        for (long long id = from; id <= to; ++id)
            ids.push_back(id);
        return true;
    }
    for (const norva::Value& v : t.listPart())
        if (v.isNumber())
            ids.push_back(v.asInteger());
    return true;
}

WorldWaves::Loaded WorldWaves::load(const norva::Value& mission, long long missionId, bool endless)
{
    Loaded out;
    std::vector<WaveGroup> groups;
    std::vector<long long> ids;
    // The result can be ignored: a refusal leaves ids empty, and the load then ends with no groups
    // and a zero count.
    groupIds(mission, missionId, endless, ids);
    for (long long id : ids) {
        const norva::Value row = gfGetData(norva::Value(DATA_KEY_ENEMY_GROUP), norva::Value(static_cast<double>(id)));
        if (!row.isTable()) {
            norva::Log::e("get enemy group failed", static_cast<double>(id), ", misssion id is ",
                          static_cast<double>(missionId));
            continue;
        }
        const norva::Value pathRow = gfGetData(norva::Value(DATA_KEY_PATH), row.get("pathID"));
        if (!pathRow.isTable()) {
            norva::Log::e("get path failed", row.get("pathID"), ", enemy group id is ", static_cast<double>(id));
            continue;
        }
        WaveGroup g;
        g.groupID = id;
        g.startTime = row.get("startTime").asNumber(0);
        g.enemyID = row.get("enemyID").asInteger(0);
        g.enemyCount = std::max(0LL, row.get("enemyCount").asInteger(0));
        g.deltaTime = row.get("deltaTime").asNumber(0);
        g.index = row.get("index").asInteger(0);
        g.path = processPath(pathRow);
        // Counted from the groups that were kept, after a negative enemyCount was raised to 0. The
        // starts and ends below use the points already shifted by processPath.
        out.enemyCount += g.enemyCount;
        out.starts[g.path.startX] = g.path.startY;
        if (g.path.end)
            out.ends[(*g.path.end)[0]] = (*g.path.end)[1];
        groups.push_back(std::move(g));
    }
    m_pending = std::move(groups);
    m_active.clear();
    return out;
}

void WorldWaves::start(std::size_t pendingIndex, bool endless)
{
    // The group is moved out before its emptied slot is erased, so pendingIndex must be a valid
    // index into m_pending.
    m_active.push_back(std::move(m_pending[pendingIndex]));
    m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(pendingIndex));
    if (!endless)
        return;
    const WaveGroup& started = m_active.back();
    // Only a higher index counts as a new wave. Several groups with the same index, or a repeated
    // copy, post nothing more.
    if (started.index > m_wave) {
        m_wave = started.index;
        norva::MsgManager::get().postMsg(MSG_MISSION_BO, static_cast<double>(m_wave));
        if (BattleObserver* o = battleObserver())
            o->hudMessage(MSG_MISSION_BO);
    }
    if (m_pending.empty()) {
        // The copy keeps the path, count and index. It is timed from the planned start, not from
        // the current tick: a last group at 30 comes again at 42, then 54. As each start refills
        // an empty m_pending, done() stays false from here on.
        WaveGroup again = started;
        again.startTime = started.startTime + REPEAT_SECONDS;
        again.createCount = 0;
        again.nextEnemyCreatTime = 0;
        m_pending.push_back(std::move(again));
    }
}

void WorldWaves::tick(double T, bool endless)
{
    // The first due group in list order starts, not the earliest one. If two are due in the same
    // tick, the second waits for the next tick.
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        if (m_pending[i].startTime <= T) {
            start(i, endless);
            break;
        }
    }

    for (std::size_t i = 0; i < m_active.size(); ++i) {
        WaveGroup& g = m_active[i];
        // Also drops a group of zero enemies before it makes any. The erase shifts the later
        // groups, so the loop stops and they get their turn in the next tick.
        if (g.createCount >= g.enemyCount) {
            m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        // A new group has 0 here and so spawns in the tick that starts it, if T is above 0. The
        // next time counts from T: with a gap of 2, a spawn at 5.1 allows the next one after 7.1,
        // and a long tick is not made up for.
        if (g.nextEnemyCreatTime < T) {
            const long long createIndex = g.createCount;
            const long long groupID = g.groupID;
            // Counted before the maker runs, so an enemy that could not be made still uses up its
            // place in the group.
            ++g.createCount;
            g.nextEnemyCreatTime = T + g.deltaTime;
            // The maker may add to the world; the group is not touched after it.
            if (auto enemy = m_createEnemy(g.enemyID, g.path)) {
                enemy->createIndex = createIndex;
                enemy->enemyGroupID = groupID;
            }
        }
    }
}

std::set<long long> WorldWaves::knownGroups() const
{
    // A set, because an endless repeat waits under the same id as the group still spawning.
    std::set<long long> known;
    for (const WaveGroup& g : m_pending)
        known.insert(g.groupID);
    for (const WaveGroup& g : m_active)
        known.insert(g.groupID);
    return known;
}

void WorldWaves::clear()
{
    m_pending.clear();
    m_active.clear();
}

} // namespace velkin
