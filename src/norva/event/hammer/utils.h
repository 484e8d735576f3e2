#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace plat {
class Timer;
}

namespace norva::hammer {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// One finger of a gesture record: where it was when the record was built, and its touch id.
struct TouchPoint {
    double x = 0;
    double y = 0;
    double idx = 0;
};

namespace utils {

// Copies every entry of src into dest; with `keep`, entries dest already has stay as they are.
void extend(Table& dest, const Table& src, bool keep);
// Calls fn(value, key) for every entry (the list part, then the keyed part) until it gives false.
void each(const Table& t, const std::function<bool(const Value& value, const Value& key)>& fn);
// The smallest and the largest value; 0 for an empty list.
double arrMin(const std::vector<double>& values);
double arrMax(const std::vector<double>& values);

// The centre of the bounding box of the points (not their mean); (0, 0) without points.
Point getCenter(const std::vector<TouchPoint>& touches);
double getDistance(Point a, Point b);
// The angle of the vector from a to b in degrees.
double getAngle(Point a, Point b);
// "left" / "right" when the x displacement is at least the y one, else "up" / "down"; no
// displacement gives "right".
const char* getDirection(Point a, Point b);
bool isVertical(std::string_view direction);
// The distance of the first two current points over that of the first two start points; 1
// with fewer than two points in either list, and 1 when the start points coincide.
double getScale(const std::vector<TouchPoint>& start, const std::vector<TouchPoint>& end);
// The angle from the second to the first current point minus that of the start points; 0 with
// fewer than two points in either list.
double getRotation(const std::vector<TouchPoint>& start, const std::vector<TouchPoint>& end);
// The absolute displacement per second on each axis; 0 on an axis when no time has passed.
Point getVelocity(double deltaTime, double deltaX, double deltaY);
// Stops the timer when one is given.
void clearTimeout(const std::shared_ptr<plat::Timer>& timer);

} // namespace utils
} // namespace norva::hammer
