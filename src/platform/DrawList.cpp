/*
 * Turns quads and triangles into vertices, and into indices where the list's form needs them,
 * appended to the list an EmitContext points at. Quads take the context's premultiplied byte
 * colour as it stands, while triangles mix each corner's straight colour with the straight context
 * colour and premultiply here. In the GPU form every primitive must leave a multiple of four
 * vertices in its stream, because its indices are implied by position.
 */
#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
std::uint8_t toByte(float v)
{
    // Clamping comes first so that overbright products saturate instead of wrapping in the byte:
    // 1.2 gives 255, and 0.5 gives 127.5, rounded to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

DrawVertex EmitContext::vertex(double ox, double oy, float u, float v, float slot) const
{
    return DrawVertex{static_cast<float>(ox),
                      static_cast<float>(oy),
                      u,
                      v,
                      color[0],
                      color[1],
                      color[2],
                      color[3],
                      slot,
                      {attr[0], attr[1], attr[2], attr[3]}};
}

void EmitContext::quad(double x0, double y0, double x1, double y1, float u0, float v0, float u1, float v1,
                       float slot)
{
    // Corner order here has to match the texture coordinates below and the 0-1-2, 0-2-3 split.
    const double xy[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
    const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    quad4(xy, uv, slot);
}

void EmitContext::quad4(const double (&xy)[8], const float (&uv)[8], float slot)
{
    const Affine& m = toOutput;
    if (lean) {
        auto& out = list->leanVertices;
        const std::size_t base = out.size();
        out.resize(base + 4);
        // Taken after the resize, which may move the storage.
        LeanVertex* o = out.data() + base;
        for (int i = 0; i < 4; ++i) {
            const double x = xy[2 * i], y = xy[2 * i + 1];
            o[i] = LeanVertex{static_cast<float>(m.a * x + m.c * y + m.tx),
                              static_cast<float>(m.b * x + m.d * y + m.ty),
                              uv[2 * i],
                              uv[2 * i + 1],
                              color[0],
                              color[1],
                              color[2],
                              color[3]};
        }
        return;
    }
    auto& out = list->vertices;
    const std::size_t base = out.size();
    out.resize(base + 4);
    DrawVertex* o = out.data() + base;
    for (int i = 0; i < 4; ++i) {
        double x, y;
        m.apply(xy[2 * i], xy[2 * i + 1], x, y);
        o[i] = vertex(x, y, uv[2 * i], uv[2 * i + 1], slot);
    }
    // Only the recording form stores indices; with 8 vertices already present, this quad adds 8,
    // 9, 10, 8, 10, 11.
    if (!list->gpuForm) {
        const auto b = static_cast<std::uint32_t>(base);
        const std::uint32_t idx[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        list->indices.insert(list->indices.end(), idx, idx + 6);
    }
}

void EmitContext::emitTriangle(const DrawVertex (&corner)[3])
{
    if (lean) {
        // The last corner again: the quad's second half has no area.
        const DrawVertex* in[4] = {&corner[0], &corner[1], &corner[2], &corner[2]};
        for (const DrawVertex* c : in)
            list->leanVertices.push_back(LeanVertex{c->x, c->y, c->u, c->v, c->r, c->g, c->b, c->a});
        return;
    }
    const auto base = static_cast<std::uint32_t>(list->vertices.size());
    list->vertices.insert(list->vertices.end(), corner, corner + 3);
    if (list->gpuForm) {
        // Without this fourth vertex, every later quad in the stream would be read from the wrong
        // corners and indexMark, which divides by four, would miscount.
        list->vertices.push_back(corner[2]);
        return;
    }
    list->indices.push_back(base);
    list->indices.push_back(base + 1);
    list->indices.push_back(base + 2);
}

void EmitContext::triangle(const double (&xy)[6], const std::array<float, 4> (&colors)[3])
{
    DrawVertex corner[3];
    for (int i = 0; i < 3; ++i) {
        double x, y;
        toOutput.apply(xy[2 * i], xy[2 * i + 1], x, y);
        DrawVertex v = vertex(x, y, 0, 0, 0);
        // The combined alpha scales the colour too: red 1 at alpha 0.5 under an opaque white
        // context gives a red byte and an alpha byte of 128 each.
        float a = colors[i][3] * colorF[3];
        v.r = toByte(colors[i][0] * colorF[0] * a);
        v.g = toByte(colors[i][1] * colorF[1] * a);
        v.b = toByte(colors[i][2] * colorF[2] * a);
        v.a = toByte(a);
        corner[i] = v;
    }
    emitTriangle(corner);
}

void EmitContext::windowTriangle(const double (&wxy)[6], const std::array<float, 4>& c)
{
    // One colour serves all three corners, so it is premultiplied once, outside the loop.
    const float a = c[3] * colorF[3];
    const std::uint8_t r = toByte(c[0] * colorF[0] * a), g = toByte(c[1] * colorF[1] * a),
                       b = toByte(c[2] * colorF[2] * a), alpha = toByte(a);
    DrawVertex corner[3];
    for (int i = 0; i < 3; ++i) {
        double x, y;
        // The points are already in window pixels, so toOutput would apply the model transform a
        // second time.
        fromWindow.apply(wxy[2 * i], wxy[2 * i + 1], x, y);
        corner[i] = DrawVertex{static_cast<float>(x), static_cast<float>(y), 0, 0, r, g, b, alpha, 0,
                               {attr[0], attr[1], attr[2], attr[3]}};
    }
    emitTriangle(corner);
}

} // namespace plat
