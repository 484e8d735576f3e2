#pragma once

#include <cmath>

namespace plat {

// A 2D affine transform with row vectors: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine identity() { return {}; }
    static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    // Degrees; a positive angle turns clockwise on the y-down screen.
    static Affine rotation(double degrees)
    {
        double r = degrees * (M_PI / 180.0);
        double cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

    void apply(double x, double y, double& ox, double& oy) const
    {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    // This transform applied after `inner`: p -> this(inner(p)).
    Affine after(const Affine& inner) const
    {
        return {a * inner.a + c * inner.b,
                b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx,
                b * inner.tx + d * inner.ty + ty};
    }
    double determinant() const { return a * d - b * c; }
    // The inverse; false (and identity) when the transform is singular.
    [[nodiscard]] bool invert(Affine& out) const
    {
        double det = determinant();
        if (det == 0 || !std::isfinite(det)) {
            out = {};
            return false;
        }
        double inv = 1.0 / det;
        out.a = d * inv;
        out.b = -b * inv;
        out.c = -c * inv;
        out.d = a * inv;
        out.tx = -(out.a * tx + out.c * ty);
        out.ty = -(out.b * tx + out.d * ty);
        return true;
    }
    // The lengths of the transformed unit axes.
    double scaleX() const { return std::hypot(a, b); }
    double scaleY() const { return std::hypot(c, d); }
};

} // namespace plat
