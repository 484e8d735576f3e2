/*
 * Moves an object along straight legs by counting down the time of each leg instead of measuring
 * the distance left. setPath places the object and findNextPath picks a target; setDestination
 * stores it and adjustSpeed turns it into a velocity and a leg time, which tryMove spends until it
 * asks for the next leg or ends with arrival. adjustSpeed may itself call findNextPath or arrival,
 * so path state has to be up to date before setDestination is called.
 */
#include "games/system/battle/Mover.h"

#include "norva/core/Table.h"
#include "norvaExt/norvaExtenders.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace velkin {

BattlePath BattlePath::fromRow(const norva::Value& row)
{
    BattlePath path;
    path.startX = row.get("startX").asNumber(0);
    path.startY = row.get("startY").asNumber(0);
    path.startZ = row.get("startZ").asNumber(0);
    const norva::Value ex = row.get("endX"), ey = row.get("endY");
    // An end needs both endX and endY as numbers; a missing endZ becomes 0.
    if (ex.isNumber() && ey.isNumber())
        path.end = std::array<double, 3>{ex.asNumber(), ey.asNumber(), row.get("endZ").asNumber(0)};
    // Clamped before the cast so that a huge number cannot overflow the int; a fraction is cut, so
    // 2.7 gives 2 loops.
    path.loopCount = static_cast<int>(std::clamp(row.get("loopCount").asNumber(0), 0.0, 1e6));
    const norva::Value points = row.get("points");
    if (points.isTable()) {
        for (const norva::Value& p : points.asTable()->listPart()) {
            if (!p.isTable())
                continue;
            const auto& t = *p.asTable();
            path.points.push_back(std::array<double, 3>{
                t.at(IDX_ROAD_X).asNumber(0), t.at(IDX_ROAD_Y).asNumber(0), t.at(IDX_ROAD_Z).asNumber(0)});
        }
    }
    if (path.points.empty() && !path.end) {
        // Shared by all calls, so a bad id is logged once per run of the program however often its
        // row is read.
        static std::set<std::string> logged;
        if (logged.insert(norva::toText(row.get("ID"))).second)
            norva::Log::e("BattlePath: a path without way points or end; id:", row.get("ID"));
    }
    return path;
}

void Mover::init()
{
    PhysicsObject::init();
    initBuffModify();
    m_wayPoint.clear();
    m_nextPonitIndex = 1;
    m_nextPointX = m_nextPointY = m_nextPointZ = 0;
    m_end.reset();
    m_loopCount = 0;
    m_totalMoveTime = 0;
    m_movable = false;
    m_dynamicPath = false;
    m_followAble = false;
}

void Mover::load(const BattleLayersPtr& layers, World* world, const norva::Value& row)
{
    PhysicsObject::load(layers, world, row);
    reportMissingColumns(row, {"radius", "vBase", "aBase"});
    setRadius(row.get("radius").asNumber(0));
    m_vBase = row.get("vBase").asNumber(0);
    m_aBase = row.get("aBase").asNumber(0);
    m_followAble = row.get("followAble").truthy();
    // A follower starts on a dynamic path, which makes tryMove skip the leg countdown.
    m_dynamicPath = m_followAble;
}

void Mover::tryMove(double step)
{
    if (!m_movable)
        return;
    const auto loc = getLoc();
    setLoc(loc[0] + m_vx * vModify * step, loc[1] + m_vy * vModify * step, loc[2] + m_vz * vModify * step);
    if (!isOutOfMap()) {
        m_movable = false;
        outOfMap();
        return;
    }
    // On a dynamic path the leg time is ignored, so this method neither snaps to the target nor
    // arrives.
    if (m_dynamicPath)
        return;
    // The modifier scales the countdown as well as the displacement, so a slowed mover still ends
    // its leg at the target. A leg of 100 at speed 50 takes 2 s; at a modifier of 0.5 it moves 25
    // per second, spends 0.5 per second and ends after 4 s.
    m_totalMoveTime -= step * vModify;
    if (m_totalMoveTime <= 0) {
        // Removes the overshoot of the last step, and must come before findNextPath because the
        // next leg is measured from the current position.
        setLoc(m_nextPointX, m_nextPointY, m_nextPointZ);
        if (!findNextPath())
            arrival();
    }
}

void Mover::arrival()
{
    m_collision = false;
    // Cleared before the hook runs, so an onArrival that starts a new path keeps its own settings.
    m_movable = false;
    onArrival();
}

void Mover::outOfMap()
{
    m_collision = false;
    m_movable = false;
}

void Mover::setPath(const BattlePath& path)
{
    // The position comes first because findNextPath measures the first leg from it. A path with no
    // points and no end, or with an end equal to the start, starts no leg and leaves m_movable as
    // it was.
    setLoc(path.startX, path.startY, path.startZ);
    m_end = path.end;
    m_loopCount = path.loopCount;
    m_wayPoint = path.points;
    m_nextPonitIndex = 1;
    findNextPath();
}

// Starts the next leg and returns false when nothing is left. True can also mean that adjustSpeed
// already arrived, which keeps tryMove from calling arrival a second time.
bool Mover::findNextPath()
{
    // Loops are extra passes: 3 points with a loopCount of 2 give 9 legs before the end point. A
    // new pass heads for the first way point, not for the start.
    if (m_nextPonitIndex > m_wayPoint.size() && m_loopCount > 0 && !m_wayPoint.empty()) {
        --m_loopCount;
        m_nextPonitIndex = 1;
    }
    if (m_nextPonitIndex > m_wayPoint.size() || m_wayPoint.empty()) {
        if (!m_end)
            return false;
        const auto loc = getLoc();
        if (loc[0] == (*m_end)[0] && loc[1] == (*m_end)[1] && loc[2] == (*m_end)[2])
            return false;
        const auto end = *m_end;
        // The end is used up before the leg starts, so the next call finds nothing left and the
        // path finishes.
        m_end.reset();
        setDestination(end[0], end[1], end[2]);
        return true;
    }
    const auto p = m_wayPoint[m_nextPonitIndex - 1];
    // Advanced before setDestination, since a leg of zero length calls back into this method and
    // must see the following point.
    ++m_nextPonitIndex;
    setDestination(p[0], p[1], p[2]);
    return true;
}

void Mover::setDestination(double x, double y, double z)
{
    m_nextPointX = x;
    m_nextPointY = y;
    m_nextPointZ = z;
    adjustSpeed();
}

void Mover::adjustSpeed()
{
    const double dx = m_nextPointX - m_x, dy = m_nextPointY - m_y, dz = m_nextPointZ - m_z;
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The sum is stored back in m_vBase below, so speed grows by leg and not by time: base 100
    // with acceleration 20 gives 120, then 140.
    const double v = m_vBase + m_aBase;
    if (d < 2 && v == 0) {
        m_vx = m_vy = m_vz = 0;
        m_movable = false;
        m_totalMoveTime = 0;
        if (m_rotatable)
            checkDegree(m_x, m_y, m_z);
        else
            checkDir(m_x, m_y, m_z);
        return;
    }
    // Such a mover jumps to its target and arrives at once, leaving further way points unvisited.
    if (v >= INSTANT_SPEED) {
        setLoc(m_nextPointX, m_nextPointY, m_nextPointZ);
        arrival();
        return;
    }
    // A target at the current position has no direction, and the divisions below would be by zero,
    // so the path moves on.
    if (d == 0) {
        if (!findNextPath())
            arrival();
        return;
    }
    m_vBase = v;
    m_vx = v * dx / d;
    m_vy = v * dy / d;
    m_vz = v * dz / d;
    m_degree.reset();
    if (m_rotatable)
        checkDegree(m_x + m_vx, m_y + m_vy, m_z + m_vz);
    else
        checkDir(m_x + m_vx, m_y + m_vy, m_z + m_vz);
    if (v == 0) {
        // No speed: the mover stands on its way for good, never arriving.
        if (firstReport("noSpeed", m_id))
            norva::Log::w("Mover: a speed of 0 or below never reaches its destination; type:", m_type,
                          "id:", static_cast<double>(m_id));
        // Subtracting a step from infinity leaves infinity, so the countdown in tryMove never ends
        // this leg.
        m_totalMoveTime = NEVER;
    } else {
        if (v < 0 && firstReport("noSpeed", m_id))
            norva::Log::w("Mover: a speed of 0 or below never reaches its destination; type:", m_type,
                          "id:", static_cast<double>(m_id));
        m_totalMoveTime = d / v;
    }
    m_movable = !(m_totalMoveTime <= 0 && m_aBase == 0);
}

} // namespace velkin
