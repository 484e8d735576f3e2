#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
std::uint8_t toByte(float v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

DrawVertex EmitContext::vertex(double mx, double my, float u, float v, float slot) const
{
    double wx, wy;
    toWindow.apply(mx, my, wx, wy);
    DrawVertex out{static_cast<float>(wx), static_cast<float>(wy), u, v, color[0], color[1], color[2], color[3], slot,
                   {attr[0], attr[1], attr[2], attr[3]}};
    return out;
}

void EmitContext::quad(double x0, double y0, double x1, double y1, float u0, float v0, float u1, float v1,
                       float slot)
{
    const double xy[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
    const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    quad4(xy, uv, slot);
}

void EmitContext::quad4(const double (&xy)[8], const float (&uv)[8], float slot)
{
    std::uint32_t base = vertexCount();
    for (int i = 0; i < 4; ++i)
        list->vertices.push_back(vertex(xy[2 * i], xy[2 * i + 1], uv[2 * i], uv[2 * i + 1], slot));
    const std::uint32_t idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    list->indices.insert(list->indices.end(), idx, idx + 6);
}

void EmitContext::triangle(const double (&xy)[6], const std::array<float, 4> (&colors)[3])
{
    std::uint32_t base = vertexCount();
    for (int i = 0; i < 3; ++i) {
        DrawVertex v = vertex(xy[2 * i], xy[2 * i + 1], 0, 0, 0);
        float a = colors[i][3] * colorF[3];
        v.r = toByte(colors[i][0] * colorF[0] * a);
        v.g = toByte(colors[i][1] * colorF[1] * a);
        v.b = toByte(colors[i][2] * colorF[2] * a);
        v.a = toByte(a);
        list->vertices.push_back(v);
    }
    list->indices.push_back(base);
    list->indices.push_back(base + 1);
    list->indices.push_back(base + 2);
}

void EmitContext::windowTriangle(const double (&wxy)[6], const std::array<float, 4>& c)
{
    std::uint32_t base = vertexCount();
    float a = c[3] * colorF[3];
    for (int i = 0; i < 3; ++i) {
        DrawVertex v{static_cast<float>(wxy[2 * i]),
                     static_cast<float>(wxy[2 * i + 1]),
                     0,
                     0,
                     toByte(c[0] * colorF[0] * a),
                     toByte(c[1] * colorF[1] * a),
                     toByte(c[2] * colorF[2] * a),
                     toByte(a),
                     0,
                     {attr[0], attr[1], attr[2], attr[3]}};
        list->vertices.push_back(v);
    }
    list->indices.push_back(base);
    list->indices.push_back(base + 1);
    list->indices.push_back(base + 2);
}

} // namespace plat
