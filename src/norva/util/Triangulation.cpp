/*
 * Triangulates a polygon by repeatedly cutting off an ear, a convex corner whose triangle holds no
 * other remaining vertex. The Value overload checks and converts the table, calls the Point
 * overload for the cutting, then turns the result back into a table. The cutting works on V, a
 * list of indices into the contour, so the input points stay untouched while corners are removed.
 */
#include "norva/util/Triangulation.h"

#include "norva/util/Logger.h"

#include <cmath>
#include <cstddef>

namespace norva {

namespace {

constexpr double EPSILON = 1e-10;

// Positive when q lies counterclockwise from p with y pointing up; for edge vectors from one
// corner it is twice the triangle's signed area.
double cross(double px, double py, double qx, double qy)
{
    return px * qy - py * qx;
}

// Points on an edge count as inside.
bool inside(const Triangulation::Point& a, const Triangulation::Point& b, const Triangulation::Point& c,
            const Triangulation::Point& p)
{
    // Holds only for a, b, c in the positive sense, which isEar has checked before calling.
    return cross(c.x - b.x, c.y - b.y, p.x - b.x, p.y - b.y) >= 0 &&
           cross(a.x - c.x, a.y - c.y, p.x - c.x, p.y - c.y) >= 0 &&
           cross(b.x - a.x, b.y - a.y, p.x - a.x, p.y - a.y) >= 0;
}

// Whether the corner at position v (from 1) of the working list is an ear.
bool isEar(const std::vector<Triangulation::Point>& pts, const std::vector<std::size_t>& V, std::size_t u,
           std::size_t v, std::size_t w, std::size_t nv)
{
    const auto& a = pts[V[u - 1]];
    const auto& b = pts[V[v - 1]];
    const auto& c = pts[V[w - 1]];
    // Reflex, straight and nearly flat corners are turned down here, before the costlier scan of
    // the other vertices.
    if (cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y) < EPSILON)
        return false;
    for (std::size_t p = 1; p <= nv; ++p) {
        if (p == u || p == v || p == w)
            continue;
        if (inside(a, b, c, pts[V[p - 1]]))
            return false;
    }
    return true;
}

} // namespace

std::optional<std::vector<Triangulation::Point>> Triangulation::process(const std::vector<Point>& contour)
{
    std::vector<Point> result;
    const std::size_t n = contour.size();
    if (n < 3)
        return result;

    double area = 0;
    // p starts at the last vertex so that the closing edge is counted. The square (0,0), (1,0),
    // (1,1), (0,1) sums to 2 and gives area 1; listed backwards it gives -1.
    for (std::size_t p = n - 1, q = 0; q < n; p = q++) {
        Logger::debug("n, p,q", n, p + 1, q + 1);
        area += contour[p].x * contour[q].y - contour[q].x * contour[p].y;
    }
    area *= 0.5;
    Logger::debug("A=", area);

    // Walked in the positive sense whatever the winding.
    std::vector<std::size_t> V(n);
    for (std::size_t i = 0; i < n; ++i)
        V[i] = area > 0 ? i : n - 1 - i;

    std::size_t nv = n;
    // Allows two full rounds without a cut, and starts afresh after each ear. With 4 corners left,
    // eight misses in a row are tolerated and the ninth pass gives up.
    long long count = 2 * static_cast<long long>(nv);
    std::size_t v = nv;
    result.reserve(3 * (n - 2));
    while (nv > 2) {
        if (--count < 0) {
            Logger::error("ERROR: Polygon is self-intersecting. Can't triangulate.");
            return std::nullopt;
        }
        // Positions count from 1 and wrap. Cutting the last of 4 corners leaves v at 4 with nv at
        // 3, so u restarts at 1.
        std::size_t u = v > nv ? 1 : v;
        v = u + 1 > nv ? 1 : u + 1;
        std::size_t w = v + 1 > nv ? 1 : v + 1;
        if (isEar(contour, V, u, v, w, nv)) {
            result.push_back(contour[V[u - 1]]);
            result.push_back(contour[V[v - 1]]);
            result.push_back(contour[V[w - 1]]);
            V.erase(V.begin() + static_cast<std::ptrdiff_t>(v - 1));
            --nv;
            count = 2 * static_cast<long long>(nv);
        }
    }
    return result;
}

Value Triangulation::process(const TablePtr& contour)
{
    if (!contour) {
        Logger::error("Triangulation", "process()", "contour is nil!");
        return Value(false);
    }
    std::vector<Point> points;
    points.reserve(contour->length());
    for (std::size_t i = 1; i <= contour->length(); ++i) {
        const Value& x = contour->at(i).get("x");
        const Value& y = contour->at(i).get("y");
        // NaN must not get through: it fails every comparison in isEar, so its corner would pass
        // as an ear.
        if (!x.isNumber() || !y.isNumber() || !std::isfinite(x.asNumber()) || !std::isfinite(y.asNumber())) {
            Logger::error("Triangulation", "process()", "point", i, "has no finite x and y");
            return Value(false);
        }
        points.push_back({x.asNumber(), y.asNumber()});
    }
    auto cut = process(points);
    // Too few points give an empty list, not a missing one, so only a failed cut becomes false.
    if (!cut)
        return Value(false);
    TablePtr out = Table::make();
    for (const Point& p : *cut)
        out->push(Value(Table::list({p.x, p.y})));
    return Value(out);
}

} // namespace norva
