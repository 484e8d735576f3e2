#pragma once

// The framework's math library, namespace norva::lmath (a function module; "math" alone would
// read as the C library). Angles are in degrees unless a function says otherwise.

#include <initializer_list>
#include <span>

namespace norva::lmath {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// floor(x * 0.5) * 2, the largest even integer not above x.
double even(double x);
double distance(double x0, double y0, double x1 = 0, double y1 = 0);
double mfDistance(double x0, double y0, double x1, double y1);
// The direction from the first point to the second.
double mfAngle(double x0, double y0, double x1, double y1);
Point mfCalcPointOnArc(double cx, double cy, double r, double angle);
// The unit vector of (x, y); (0, 0) for the zero vector.
Point normalize(double x, double y);
// The direction of p1 - p0, in degrees.
double getAngle(Point p0, Point p1);
// The direction of p1 - p0 minus the direction of p1 - p2, in radians.
double getAngle(Point p0, Point p1, Point p2);
double clamp(double v, double lo, double hi);
double sum(std::span<const double> numbers);
double sum(std::initializer_list<double> numbers);
// The sum divided by the count; 0 for no numbers.
double average(std::span<const double> numbers);
double average(std::initializer_list<double> numbers);

} // namespace norva::lmath
