#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <optional>
#include <vector>

namespace norva {

// Cuts a simple polygon, in either winding, into triangles by ear clipping: three consecutive
// vertices per triangle, always in the positive sense. A self-intersecting polygon, or one
// whose corners are all straight or degenerate, cannot be cut: the error is logged.
class Triangulation {
public:
    struct Point {
        double x = 0;
        double y = 0;
    };

    // A list of points, each with `x` and `y`, to a list of pairs {x, y}; false when it cannot
    // be cut, or when a point has no x or y or one that is not a finite number. Fewer than
    // three points give an empty list.
    static Value process(const TablePtr& contour);
    static std::optional<std::vector<Point>> process(const std::vector<Point>& contour);
};

} // namespace norva
