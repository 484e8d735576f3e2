/*
 * Rasterises shapes into a straight-alpha image and converts it to bytes. Each shape method
 * reduces to a bounding box, an inside test and a colour or paint function, and hands them to
 * fill. fill turns the share of sample points inside the shape into a coverage, and blend lays the
 * colour over the pixel already there, so the order of drawing calls decides what ends up on top.
 * opaqueBounds and rgba8 only read the finished pixels.
 */
#include "Canvas.h"

#include "platform/Hex.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace contentgen {

Colour parseColour(const std::string& text)
{
    // Failure yields the default Colour, which is opaque black and not transparent.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return {};
    // Alpha starts at 1 because the seven-character form fills only the first three channels.
    // "#ff800080" gives 1, 128/255, 0 and 128/255.
    double ch[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = plat::hexDigit(text[1 + 2 * i]), lo = plat::hexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return {};
        ch[i] = (hi * 16 + lo) / 255.0;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

// Source-over compositing on straight colours. The weighted sum is divided by the resulting alpha,
// so white at half coverage on a clear pixel stays white with alpha 0.5 instead of turning grey.
// The caller keeps x and y inside the image, as the index is not checked.
void Canvas::blend(int x, int y, const Colour& c, double coverage)
{
    Colour& d = m_px[std::size_t(y) * m_w + x];
    const double sa = c.a * coverage;
    const double oa = sa + d.a * (1 - sa);
    if (oa <= 0) {
        // Transparent stays transparent: a default colour is opaque black.
        d = Colour{0, 0, 0, 0};
        return;
    }
    d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
    d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
    d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
    d.a = oa;
}

void Canvas::fill(double x0, double y0, double x1, double y1, const Inside& inside, const Paint& paint)
{
    // Clipping to the image lets shapes hang over its edges and keeps blend's index valid. The box
    // only limits the work, so one that is too large costs time, while one that is too small cuts
    // the shape.
    const int px0 = std::max(0, int(std::floor(x0))), py0 = std::max(0, int(std::floor(y0)));
    const int px1 = std::min(m_w, int(std::ceil(x1)) + 1), py1 = std::min(m_h, int(std::ceil(y1)) + 1);
    for (int y = py0; y < py1; ++y) {
        for (int x = px0; x < px1; ++x) {
            int hits = 0;
            // With 4 samples a side the test points lie at 1/8, 3/8, 5/8 and 7/8 of the pixel; 8
            // hits out of 16 give a coverage of 0.5.
            for (int sy = 0; sy < m_samples; ++sy)
                for (int sx = 0; sx < m_samples; ++sx)
                    if (inside(x + (sx + 0.5) / m_samples, y + (sy + 0.5) / m_samples))
                        ++hits;
            // The paint is asked once per touched pixel, at its centre, which on an edge pixel may
            // lie outside the shape.
            if (hits)
                blend(x, y, paint(x + 0.5, y + 0.5), double(hits) / (m_samples * m_samples));
        }
    }
}

void Canvas::fill(double x0, double y0, double x1, double y1, const Inside& inside, const Colour& colour)
{
    fill(x0, y0, x1, y1, inside, [&colour](double, double) { return colour; });
}

void Canvas::circle(double cx, double cy, double r, const Colour& c)
{
    ellipse(cx, cy, r, r, c);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, const Colour& c)
{
    // The inside test divides by both radii, so a flat ellipse draws nothing.
    if (rx <= 0 || ry <= 0)
        return;
    fill(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [=](double x, double y) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1;
        },
        c);
}

void Canvas::capsule(double x0, double y0, double x1, double y1, double r, const Colour& c)
{
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    fill(
        std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
        [=](double x, double y) {
            // t is the point's projection on the segment, 0 at the first end and 1 at the second.
            // Clamping it makes the distance run to the nearest end, which rounds the caps; a
            // segment of no length becomes a disk.
            double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
            return ex * ex + ey * ey <= r * r;
        },
        c);
}

void Canvas::rect(double x0, double y0, double x1, double y1, double radius, const Colour& c)
{
    fill(
        x0, y0, x1, y1,
        [=](double x, double y) {
            if (x < x0 || x > x1 || y < y0 || y > y1)
                return false;
            // The point is pulled to the nearest spot of the rectangle shrunk by the radius, so
            // only corners are rounded. In a 10×10 box at the origin with radius 3, (1, 1) goes to
            // (3, 3) at squared distance 8 and is inside, while (0.5, 0.5) has 12.5 and is
            // outside.
            const double cx = std::clamp(x, x0 + radius, x1 - radius),
                         cy = std::clamp(y, y0 + radius, y1 - radius);
            const double ex = x - cx, ey = y - cy;
            return ex * ex + ey * ey <= radius * radius;
        },
        c);
}

void Canvas::polygon(const std::vector<std::array<double, 2>>& points, const Colour& c)
{
    polygon(points, [&c](double, double) { return c; });
}

void Canvas::polygon(const std::vector<std::array<double, 2>>& pts, const Paint& paint)
{
    if (pts.size() < 3)
        return;
    double x0 = pts[0][0], y0 = pts[0][1], x1 = x0, y1 = y0;
    for (const auto& p : pts) {
        x0 = std::min(x0, p[0]);
        y0 = std::min(y0, p[1]);
        x1 = std::max(x1, p[0]);
        y1 = std::max(y1, p[1]);
    }
    fill(
        x0, y0, x1, y1,
        [&pts](double x, double y) {
            bool in = false;
            // j trails i and starts at the last point, which closes the outline without repeating
            // the first one.
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const auto &a = pts[i], &b = pts[j];
                // Counts the edges crossed to the right of the point. An end level with y counts
                // as not below it, so a shared vertex is not counted twice, and horizontal edges
                // fail the first test before the division by their zero height.
                if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0])
                    in = !in;
            }
            return in;
        },
        paint);
}

void Canvas::arc(double cx, double cy, double rInner, double rOuter, double fromDeg, double toDeg,
                 const Colour& c)
{
    fill(
        cx - rOuter, cy - rOuter, cx + rOuter, cy + rOuter,
        [=](double x, double y) {
            const double dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
            if (d2 < rInner * rInner || d2 > rOuter * rOuter)
                return false;
            double a = std::atan2(dy, dx) * 180 / M_PI;
            // atan2 gives -180 to 180, so the angle is raised by whole turns until it reaches the
            // start. For an arc from 270 to 360, a point at -45 becomes 315 and is inside.
            while (a < fromDeg)
                a += 360;
            return a <= toDeg;
        },
        c);
}

void Canvas::radial(double cx, double cy, double r, const Colour& centre, const Colour& edge)
{
    fill(
        cx - r, cy - r, cx + r, cy + r,
        [=](double x, double y) {
            const double dx = x - cx, dy = y - cy;
            return dx * dx + dy * dy <= r * r;
        },
        [=](double x, double y) {
            const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
            // The clamp matters on the rim, where a pixel's centre can lie beyond r although some
            // of its samples are inside.
            return centre.mix(edge, std::clamp(d, 0.0, 1.0));
        });
}

std::array<int, 4> Canvas::opaqueBounds(double threshold) const
{
    // The bounds start inside out, so the first pixel found sets all four; if none is found, x1
    // stays at 0 and the empty result follows. A lone pixel at (3, 5) gives 3, 5, 4, 6.
    int x0 = m_w, y0 = m_h, x1 = 0, y1 = 0;
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            if (at(x, y).a > threshold) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    if (x1 <= x0)
        return {0, 0, 0, 0};
    return {x0, y0, x1, y1};
}

std::vector<std::uint8_t> Canvas::rgba8() const
{
    std::vector<std::uint8_t> out(m_px.size() * 4);
    auto byte = [](double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    for (std::size_t i = 0; i < m_px.size(); ++i) {
        const Colour& c = m_px[i];
        // A pixel whose alpha rounds to 0 loses its colour too, so all fully clear pixels have the
        // same four zero bytes.
        const bool clear = byte(c.a) == 0;
        out[4 * i] = clear ? 0 : byte(c.r);
        out[4 * i + 1] = clear ? 0 : byte(c.g);
        out[4 * i + 2] = clear ? 0 : byte(c.b);
        out[4 * i + 3] = byte(c.a);
    }
    return out;
}

} // namespace contentgen
