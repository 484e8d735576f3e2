/*
 * Helpers without state of their own for the gesture detectors: table merging and walking, and the
 * geometry that derives centre, direction, scale, rotation and speed from touch points. The
 * two-finger functions compare the first two points of each list, so both lists must hold the
 * fingers in the same order. Smaller y counts as up.
 */
#include "norva/event/hammer/utils.h"

#include "norva/event/hammer/const.h"
#include "platform/Timer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace norva::hammer::utils {

void extend(Table& dest, const Table& src, bool keep)
{
    src.forEach([&](const Value& key, const Value& value) {
        if (keep && dest.has(key))
            return;
        dest.set(key, value);
    });
}

void each(const Table& t, const std::function<bool(const Value& value, const Value& key)>& fn)
{
    // The callback gives `forEach` no signal to stop: after the first false the remaining entries
    // are still visited, but `fn` is not called for them.
    bool going = true;
    t.forEach([&](const Value& key, const Value& value) {
        if (going && !fn(value, key))
            going = false;
    });
}

double arrMin(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double arrMax(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

Point getCenter(const std::vector<TouchPoint>& touches)
{
    if (touches.empty())
        return {};
    // Seeded from the first point, since a seed of 0 would pull the box towards the origin. For x
    // values 0, 10 and 100 the centre is 50.
    double minX = touches[0].x, maxX = touches[0].x, minY = touches[0].y, maxY = touches[0].y;
    for (const TouchPoint& t : touches) {
        minX = std::min(minX, t.x);
        maxX = std::max(maxX, t.x);
        minY = std::min(minY, t.y);
        maxY = std::max(maxY, t.y);
    }
    return {(minX + maxX) / 2, (minY + maxY) / 2};
}

double getDistance(Point a, Point b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

double getAngle(Point a, Point b)
{
    return std::atan2(b.y - a.y, b.x - a.x) * 180 / std::numbers::pi;
}

const char* getDirection(Point a, Point b)
{
    // Taken as a minus b, so a positive x is a move to the left: from (50, 0) to (20, 10) gives x
    // 30 and y -10, hence "left".
    const double x = a.x - b.x;
    const double y = a.y - b.y;
    if (std::abs(x) >= std::abs(y))
        return x > 0 ? DIRECTION_LEFT : DIRECTION_RIGHT;
    return y > 0 ? DIRECTION_UP : DIRECTION_DOWN;
}

bool isVertical(std::string_view direction)
{
    return direction == DIRECTION_UP || direction == DIRECTION_DOWN;
}

double getScale(const std::vector<TouchPoint>& start, const std::vector<TouchPoint>& end)
{
    if (start.size() < 2 || end.size() < 2)
        return 1;
    const double from = getDistance({start[0].x, start[0].y}, {start[1].x, start[1].y});
    // Two fingers pressed at one spot have no size to compare with.
    if (!(from > 0))
        return 1;
    return getDistance({end[0].x, end[0].y}, {end[1].x, end[1].y}) / from;
}

double getRotation(const std::vector<TouchPoint>& start, const std::vector<TouchPoint>& end)
{
    if (start.size() < 2 || end.size() < 2)
        return 0;
    // Start points (10, 0), (0, 0) have the angle 0 and end points (0, 10), (0, 0) the angle 90,
    // so the rotation is 90.
    return getAngle({end[1].x, end[1].y}, {end[0].x, end[0].y}) -
           getAngle({start[1].x, start[1].y}, {start[0].x, start[0].y});
}

Point getVelocity(double deltaTime, double deltaX, double deltaY)
{
    // Without this the division would give infinity, or NaN for no displacement.
    if (deltaTime == 0)
        return {};
    return {std::abs(deltaX / deltaTime), std::abs(deltaY / deltaTime)};
}

void clearTimeout(const std::shared_ptr<plat::Timer>& timer)
{
    if (timer)
        timer->stop();
}

} // namespace norva::hammer::utils
