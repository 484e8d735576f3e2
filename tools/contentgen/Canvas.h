#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace contentgen {

// A straight RGBA colour with channels from 0 to 1.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
    Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
    Colour mix(const Colour& o, double t) const
    {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
};

// "#rrggbb" or "#rrggbbaa"; black for anything else.
Colour parseColour(const std::string& text);

// An image being drawn: straight RGBA in doubles, painted over with anti-aliased shapes
// (`samples` × `samples` per pixel, 4 unless given). Coordinates are pixels, y down, pixel
// centres at +0.5.
class Canvas {
public:
    Canvas(int width, int height, int samples = 4)
        : m_w(width), m_h(height), m_samples(samples), m_px(std::size_t(width) * height, Colour{0, 0, 0, 0})
    {
    }
    int width() const { return m_w; }
    int height() const { return m_h; }

    // A shape given by an inside test and its bounding box, painted with a colour that may vary
    // over the image (the function gets the sample point).
    using Inside = std::function<bool(double x, double y)>;
    using Paint = std::function<Colour(double x, double y)>;
    void fill(double x0, double y0, double x1, double y1, const Inside& inside, const Paint& paint);
    void fill(double x0, double y0, double x1, double y1, const Inside& inside, const Colour& colour);

    void circle(double cx, double cy, double r, const Colour& c);
    void ellipse(double cx, double cy, double rx, double ry, const Colour& c);
    // A segment with round ends, `r` the half width.
    void capsule(double x0, double y0, double x1, double y1, double r, const Colour& c);
    void rect(double x0, double y0, double x1, double y1, double radius, const Colour& c);
    // A closed polygon by the even-odd rule.
    void polygon(const std::vector<std::array<double, 2>>& points, const Colour& c);
    void polygon(const std::vector<std::array<double, 2>>& points, const Paint& paint);
    // A ring between two radii, between two angles (degrees, clockwise from +x on the y-down image).
    void arc(double cx, double cy, double rInner, double rOuter, double fromDeg, double toDeg,
             const Colour& c);
    // A disk whose colour runs from `centre` at the middle to `edge` at radius r.
    void radial(double cx, double cy, double r, const Colour& centre, const Colour& edge);

    // The smallest rectangle (x0, y0, x1, y1, exclusive ends) holding every pixel with alpha
    // above the threshold; all zeros when the image is empty.
    std::array<int, 4> opaqueBounds(double threshold = 1.0 / 255) const;
    Colour at(int x, int y) const { return m_px[std::size_t(y) * m_w + x]; }
    void set(int x, int y, const Colour& c) { m_px[std::size_t(y) * m_w + x] = c; }
    // Eight-bit straight RGBA, rows top-down.
    std::vector<std::uint8_t> rgba8() const;

private:
    void blend(int x, int y, const Colour& c, double coverage);

    int m_w, m_h;
    int m_samples;
    std::vector<Colour> m_px;
};

} // namespace contentgen
