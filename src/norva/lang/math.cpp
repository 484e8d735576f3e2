/*
 * Stateless helpers for plane geometry and small number lists, where the initializer-list
 * overloads wrap their arguments in a span and share the span versions.
 */
#include "norva/lang/math.h"

#include <cmath>
#include <numbers>

namespace norva::lmath {

namespace {
constexpr double RAD_PER_DEG = std::numbers::pi / 180.0;
} // namespace

double even(double x)
{
    // Floor rounds toward minus infinity: 5 gives 4, and -3 gives -4.
    return std::floor(x * 0.5) * 2;
}

double distance(double x0, double y0, double x1, double y1)
{
    double dx = x1 - x0, dy = y1 - y0;
    return std::sqrt(dx * dx + dy * dy);
}

double mfDistance(double x0, double y0, double x1, double y1)
{
    return distance(x0, y0, x1, y1);
}

double mfAngle(double x0, double y0, double x1, double y1)
{
    return std::atan2(y1 - y0, x1 - x0) / RAD_PER_DEG;
}

Point mfCalcPointOnArc(double cx, double cy, double r, double angle)
{
    double a = angle * RAD_PER_DEG;
    return {cx + r * std::cos(a), cy + r * std::sin(a)};
}

Point normalize(double x, double y)
{
    double len = std::sqrt(x * x + y * y);
    // A zero vector has no direction and would divide by zero.
    if (len == 0) return {0, 0};
    return {x / len, y / len};
}

double getAngle(Point p0, Point p1)
{
    return std::atan2(p1.y - p0.y, p1.x - p0.x) / RAD_PER_DEG;
}

double getAngle(Point p0, Point p1, Point p2)
{
    // The result is in radians, unlike the two-point overload, and is not wrapped: (1,0), (0,0),
    // (0,1) give pi + pi/2 = 3pi/2.
    return std::atan2(p1.y - p0.y, p1.x - p0.x) - std::atan2(p1.y - p2.y, p1.x - p2.x);
}

double clamp(double v, double lo, double hi)
{
    // The lower bound is tested first; NaN fails both tests and is returned unchanged.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

double sum(std::span<const double> numbers)
{
    double s = 0;
    for (double n : numbers)
        s += n;
    return s;
}

double sum(std::initializer_list<double> numbers)
{
    return sum(std::span<const double>(numbers.begin(), numbers.size()));
}

double average(std::span<const double> numbers)
{
    // Avoids 0/0, which would give NaN.
    if (numbers.empty()) return 0;
    return sum(numbers) / static_cast<double>(numbers.size());
}

double average(std::initializer_list<double> numbers)
{
    return average(std::span<const double>(numbers.begin(), numbers.size()));
}

} // namespace norva::lmath
