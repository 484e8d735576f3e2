#pragma once

#include "games/system/battle/BuffModify.h"
#include "games/system/battle/PhysicsObject.h"

#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace velkin {

// A path record: start, end, extra passes and way points.
struct BattlePath {
    double startX = 0, startY = 0, startZ = 0;
    std::optional<std::array<double, 3>> end;
    int loopCount = 0;
    std::vector<std::array<double, 3>> points;
    // Reads a path row; a row without way points or end logs once and gives what it has.
    static BattlePath fromRow(const norva::Value& row);
};

// Straight movement from way point to way point at a base speed growing by an acceleration at
// every adjustment, path loops, an end point, arrival and leaving the map.
class Mover : public PhysicsObject, public BuffModify {
public:
    static constexpr double INSTANT_SPEED = 3000;
    // The remaining time of a mover that can never arrive (no speed).
    static constexpr double NEVER = std::numeric_limits<double>::infinity();

    std::string className() const override { return "Mover"; }
    void init() override;
    // The base load, then radius, speeds and followAble (a speed of 0 or below is logged once
    // per row and kept: such a mover stands, never arriving).
    void load(const BattleLayersPtr& layers, World* world, const norva::Value& row) override;
    virtual void onArrival() {}
    void tryMove(double step);
    void arrival();
    virtual void outOfMap();
    void setPath(const BattlePath& path);
    bool findNextPath();
    void setDestination(double x, double y, double z = 0);
    void adjustSpeed();
    void setParabola(double, double, double = 0) {}

    const std::vector<std::array<double, 3>>& wayPoint() const { return m_wayPoint; }
    std::size_t nextPonitIndex() const { return m_nextPonitIndex; }
    std::array<double, 3> nextPoint() const { return {m_nextPointX, m_nextPointY, m_nextPointZ}; }
    const std::optional<std::array<double, 3>>& endPoint() const { return m_end; }
    int loopCount() const { return m_loopCount; }
    double totalMoveTime() const { return m_totalMoveTime; }
    bool movable() const { return m_movable; }
    void setMovable(bool on) { m_movable = on; }
    bool dynamicPath() const { return m_dynamicPath; }
    void setDynamicPath(bool on) { m_dynamicPath = on; }
    bool followAble() const { return m_followAble; }
    void setFollowAble(bool on) { m_followAble = on; }

protected:
    std::vector<std::array<double, 3>> m_wayPoint;
    std::size_t m_nextPonitIndex = 1;
    double m_nextPointX = 0, m_nextPointY = 0, m_nextPointZ = 0;
    std::optional<std::array<double, 3>> m_end;
    int m_loopCount = 0;
    double m_totalMoveTime = 0;
    bool m_movable = false;
    bool m_dynamicPath = false;
    bool m_followAble = false;
};

} // namespace velkin
