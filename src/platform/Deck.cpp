/*
 * Turns drawable items into quads and triangles. A deck is asked for an index counted from 1:
 * getBounds answers with a box and emit pushes the geometry into an EmitContext, while an index
 * below 1 gives no box and draws nothing. The geometry comes from one rectangle, from pairs of
 * regions and quads, from a nine-piece patch, a tile grid, a mesh, or a callback that draws
 * through DrawContext. DrawContext works out lines, joins and points in window space, but passes
 * filled shapes on in the drawing's own coordinates.
 */
#include "platform/Deck.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace plat {

// Widens x and y only; z stays as it was. Callers start the box at a real point, so that the
// result is not stretched to some unrelated origin.
void Bounds::add(double x, double y)
{
    xMin = std::min(xMin, x);
    yMin = std::min(yMin, y);
    xMax = std::max(xMax, x);
    yMax = std::max(yMax, y);
}

namespace {
// The two corners may come in any order: {10, 0, 2, 5} gives x from 2 to 10 and y from 0 to 5.
Bounds rectBounds(const std::array<double, 4>& r)
{
    return {std::min(r[0], r[2]), std::min(r[1], r[3]), 0, std::max(r[0], r[2]), std::max(r[1], r[3]), 0};
}
} // namespace

// ---- QuadDeck ----

std::optional<Bounds> QuadDeck::getBounds(int index) const
{
    if (index < 1)
        return std::nullopt;
    return rectBounds(m_rect);
}

// The index only has to be 1 or more; its value does not change the picture. The corners go out as
// stored, not sorted as in getBounds, so a reversed rectangle keeps its direction.
void QuadDeck::emit(EmitContext& ctx, int index) const
{
    if (index < 1)
        return;
    ctx.quad(m_rect[0], m_rect[1], m_rect[2], m_rect[3], float(m_uv[0]), float(m_uv[1]), float(m_uv[2]),
             float(m_uv[3]), ctx.slots ? 1.0f : 0.0f);
}

// ---- QuadListDeck ----

bool QuadListDeck::setUVRect(std::size_t i, double u0, double v0, double u1, double v1)
{
    if (i < 1 || i > m_uvs.size())
        return false;
    // Corners run (u0,v0), (u1,v0), (u1,v1), (u0,v1), the same order as in setRect, because corner
    // k of a region is drawn at corner k of its quad. The region's slot is left alone.
    m_uvs[i - 1].c = {u0, v0, u1, v0, u1, v1, u0, v1};
    return true;
}

// Reorders the four corners and leaves their values alone. A horizontal flip alone yields source
// corners 1, 0, 3, 2, and a diagonal one alone yields 0, 3, 2, 1. Bits outside the mask are
// ignored, so a whole grid cell value can be passed as flips.
std::array<double, 8> flippedCorners(const std::array<double, 8>& corners, int flips)
{
    if ((flips & tileFlip::MASK) == 0)
        return corners;
    // The corner at (s, t) of the drawn square shows the source corner reached by undoing the
    // flips in the reverse order: the vertical, the horizontal, then the transpose.
    static constexpr int S[4] = {0, 1, 1, 0}, T[4] = {0, 0, 1, 1};
    std::array<double, 8> out{};
    for (int k = 0; k < 4; ++k) {
        int s = S[k], t = T[k];
        if (flips & tileFlip::VERTICAL)
            t = 1 - t;
        if (flips & tileFlip::HORIZONTAL)
            s = 1 - s;
        if (flips & tileFlip::DIAGONAL)
            std::swap(s, t);
        // Turns (s, t) back into a corner number: the t = 0 side holds corners 0 and 1, and the t
        // = 1 side runs backwards, with 3 at s = 0 and 2 at s = 1.
        const int from = t == 0 ? s : 3 - s;
        out[2 * k] = corners[2 * from];
        out[2 * k + 1] = corners[2 * from + 1];
    }
    return out;
}

bool QuadListDeck::setUVQuad(std::size_t i, const std::array<double, 8>& corners)
{
    if (i < 1 || i > m_uvs.size())
        return false;
    m_uvs[i - 1].c = corners;
    return true;
}

bool QuadListDeck::setUVSlot(std::size_t i, int slot)
{
    if (i < 1 || i > m_uvs.size() || slot < 1)
        return false;
    m_uvs[i - 1].slot = slot;
    return true;
}

bool QuadListDeck::setRect(std::size_t i, double x0, double y0, double x1, double y1)
{
    if (i < 1 || i > m_quads.size())
        return false;
    m_quads[i - 1].c = {x0, y0, x1, y0, x1, y1, x0, y1};
    return true;
}

bool QuadListDeck::setQuad(std::size_t i, const std::array<double, 8>& corners)
{
    if (i < 1 || i > m_quads.size())
        return false;
    m_quads[i - 1].c = corners;
    return true;
}

// The two numbers are stored unchecked and tested when the pair is visited, so pairs may be set
// before the regions and quads they name.
bool QuadListDeck::setPair(std::size_t i, std::size_t uvIndex, std::size_t quadIndex)
{
    if (i < 1 || i > m_pairs.size())
        return false;
    m_pairs[i - 1] = {uvIndex, quadIndex};
    return true;
}

// The range is not checked against the pairs here; forPairs cuts it to those that exist.
bool QuadListDeck::setList(std::size_t i, std::size_t firstPair, std::size_t count)
{
    if (i < 1 || i > m_lists.size())
        return false;
    m_lists[i - 1] = {firstPair, count};
    return true;
}

// Shared by getBounds and emit, so the box covers the same quads that are drawn. Without lists the
// index names a single pair; as soon as there are lists it names a list, and single pairs can no
// longer be reached directly.
template <class F> void QuadListDeck::forPairs(int index, F&& visit) const
{
    if (index < 1)
        return;
    auto visitPair = [&](std::size_t p) {
        if (p < 1 || p > m_pairs.size())
            return;
        const Pair& pair = m_pairs[p - 1];
        // Pairs that name regions or quads that do not exist draw nothing.
        if (pair.uv < 1 || pair.uv > m_uvs.size() || pair.quad < 1 || pair.quad > m_quads.size())
            return;
        visit(m_uvs[pair.uv - 1], m_quads[pair.quad - 1]);
    };
    if (m_lists.empty()) {
        visitPair(static_cast<std::size_t>(index));
        return;
    }
    if (static_cast<std::size_t>(index) > m_lists.size())
        return;
    const List& l = m_lists[index - 1];
    // One past the last pair, still counted from 1. With 10 pairs, a list of 5 starting at pair 8
    // ends at min(13, 11) = 11 and visits 8, 9 and 10.
    std::size_t end = std::min(l.first + l.count, m_pairs.size() + 1);
    for (std::size_t p = l.first; p < end; ++p)
        visitPair(p);
}

std::optional<Bounds> QuadListDeck::getBounds(int index) const
{
    // Stays empty until a valid pair is visited, so an index that draws nothing reports no bounds
    // instead of an empty box.
    std::optional<Bounds> b;
    forPairs(index, [&](const UV&, const Quad& q) {
        for (int k = 0; k < 4; ++k) {
            if (!b)
                b = Bounds{q.c[0], q.c[1], 0, q.c[0], q.c[1], 0};
            b->add(q.c[2 * k], q.c[2 * k + 1]);
        }
    });
    return b;
}

void QuadListDeck::emit(EmitContext& ctx, int index) const
{
    const bool slots = ctx.slots;
    forPairs(index, [&](const UV& uv, const Quad& q) {
        const double xy[8] = {q.c[0], q.c[1], q.c[2], q.c[3], q.c[4], q.c[5], q.c[6], q.c[7]};
        const float t[8] = {float(uv.c[0]), float(uv.c[1]), float(uv.c[2]), float(uv.c[3]),
                            float(uv.c[4]), float(uv.c[5]), float(uv.c[6]), float(uv.c[7])};
        // The region's slot goes along only when the context works with slots; otherwise 0 is
        // sent.
        ctx.quad4(xy, t, slots ? float(uv.slot) : 0.0f);
    });
}

// ---- StretchPatchDeck ----

std::optional<Bounds> StretchPatchDeck::getBounds(int index) const
{
    if (index < 1)
        return std::nullopt;
    return rectBounds(m_rect);
}

namespace {
// Model-space sizes of three spans over a length drawn at `scale`: fixed spans keep
// fraction × length on screen, stretching spans share the rest by their fractions.
std::array<double, 3> spanSizes(const std::array<StretchPatchDeck::Span, 3>& spans, double length, double scale)
{
    std::array<double, 3> out{};
    // A mirrored drawing has a negative scale but needs the same sizes, so only the magnitude
    // counts. The floor keeps the divisions below away from zero.
    double s = std::fabs(scale) > 1e-12 ? std::fabs(scale) : 1e-12;
    double fixedTotal = 0, stretchFractions = 0;
    for (const auto& sp : spans) {
        if (sp.stretch)
            stretchFractions += sp.fraction;
        else
            fixedTotal += sp.fraction * length / s;
    }
    // For length 100, scale 2 and fractions 0.2 fixed, 0.6 stretching, 0.2 fixed, the fixed spans
    // take 0.2 × 100 / 2 = 10 each and leave 80. The sizes 10, 80, 10 appear as 20, 160, 20 on
    // screen.
    double rest = length - fixedTotal;
    if (rest < 0) {
        // Too small for its borders: the fixed spans shrink to fit and nothing stretches.
        double k = fixedTotal > 0 ? length / fixedTotal : 0;
        // The same spans at scale 0.25 would ask for 80 each at the borders; k = 100 / 160 = 0.625
        // brings them to 50, 0, 50.
        for (int i = 0; i < 3; ++i)
            out[i] = spans[i].stretch ? 0 : spans[i].fraction * length / s * k;
        return out;
    }
    for (int i = 0; i < 3; ++i) {
        if (spans[i].stretch)
            out[i] = stretchFractions > 0 ? rest * spans[i].fraction / stretchFractions : 0;
        else
            out[i] = spans[i].fraction * length / s;
    }
    // Fixed fractions 0.25, 0.25, 0.5 over length 100 at scale 2 come to 12.5, 12.5, 25, and k = 2
    // doubles them to fill the length.
    if (stretchFractions <= 0) {
        // Nothing stretches: the fixed spans spread over the whole length.
        double k = fixedTotal > 0 ? length / fixedTotal : 0;
        for (auto& v : out)
            v *= k;
    }
    return out;
}
} // namespace

// Draws up to nine pieces, row by row. Positions advance by the sizes from spanSizes while texture
// coordinates advance by the plain fractions; this difference is what keeps the borders at their
// size while the middle stretches.
void StretchPatchDeck::emit(EmitContext& ctx, int index) const
{
    if (index < 1)
        return;
    double x0 = m_rect[0], y0 = m_rect[1];
    double w = m_rect[2] - m_rect[0], h = m_rect[3] - m_rect[1];
    auto cw = spanSizes(m_cols, w, ctx.modelScaleX);
    auto rh = spanSizes(m_rows, h, ctx.modelScaleY);
    double uw = m_uv[2] - m_uv[0], vh = m_uv[3] - m_uv[1];
    double y = y0, v = m_uv[1];
    for (int r = 0; r < 3; ++r) {
        double x = x0, u = m_uv[0];
        double vNext = v + m_rows[r].fraction * vh;
        for (int c = 0; c < 3; ++c) {
            double uNext = u + m_cols[c].fraction * uw;
            // A collapsed span emits no quad, but u and v still move past its fraction below, so
            // the next piece reads its own part of the texture.
            if (cw[c] != 0 && rh[r] != 0)
                ctx.quad(x, y, x + cw[c], y + rh[r], float(u), float(v), float(uNext), float(vNext));
            x += cw[c];
            u = uNext;
        }
        y += rh[r];
        v = vNext;
    }
}

// ---- GridDeck ----

bool GridDeck::setTileUV(std::size_t i, double u0, double v0, double u1, double v1)
{
    if (i < 1 || i > m_tiles.size())
        return false;
    // Tiles are numbered from 1, which leaves cell value 0 free to mean an empty cell.
    m_tiles[i - 1] = {u0, v0, u1, v1};
    return true;
}

// Resets every cell to 0, so it must run before setRow and setTile, and calling it again discards
// the map. Clamping keeps negative sizes out of the allocation and limits it to 4096 × 4096 cells.
void GridDeck::setSize(int columns, int rows, double cellWidth, double cellHeight)
{
    m_cols = std::clamp(columns, 0, 4096);
    m_rowCount = std::clamp(rows, 0, 4096);
    m_cellW = cellWidth;
    m_cellH = cellHeight;
    m_cells.assign(static_cast<std::size_t>(m_cols) * m_rowCount, 0);
}

// A short list leaves the rest of the row as it was, and surplus values are ignored; both still
// give true.
bool GridDeck::setRow(int row, const std::vector<int>& values)
{
    if (row < 1 || row > m_rowCount)
        return false;
    for (int c = 0; c < m_cols && c < static_cast<int>(values.size()); ++c)
        m_cells[static_cast<std::size_t>(row - 1) * m_cols + c] = values[c];
    return true;
}

// The value is stored whole, with flip bits next to the tile number. The number is not checked
// against the tiles until the grid is drawn.
bool GridDeck::setTile(int column, int row, int value)
{
    if (column < 1 || column > m_cols || row < 1 || row > m_rowCount)
        return false;
    m_cells[static_cast<std::size_t>(row - 1) * m_cols + (column - 1)] = value;
    return true;
}

// Gives the raw cell, flip bits included. Outside the grid it gives 0, which cannot be told apart
// from an empty cell.
int GridDeck::getTile(int column, int row) const
{
    if (column < 1 || column > m_cols || row < 1 || row > m_rowCount)
        return 0;
    return m_cells[static_cast<std::size_t>(row - 1) * m_cols + (column - 1)];
}

// Covers one copy of the grid, empty cells included; repeats beyond it are not counted even when
// the grid repeats.
std::optional<Bounds> GridDeck::getBounds(int index) const
{
    if (index < 1)
        return std::nullopt;
    return Bounds{0, 0, 0, m_cols * m_cellW, m_rowCount * m_cellH, 0};
}

// Works out the range of columns and rows to visit, then looks up and draws each cell in it. Cell
// sizes must be above zero because the range is found by dividing by them.
void GridDeck::emit(EmitContext& ctx, int index) const
{
    if (index < 1 || m_cols <= 0 || m_rowCount <= 0 || m_cellW <= 0 || m_cellH <= 0)
        return;
    long c0 = 0, c1 = m_cols - 1, r0 = 0, r1 = m_rowCount - 1;
    // The drawing area seen from the grid's own space decides which cells can show: the cells
    // that repeat into view, and for a grid larger than the view (a scrolled map) only the cells
    // under the view, so a frame costs the view's cells, not the grid's.
    Affine inv;
    const bool seen = ctx.toWindow.invert(inv);
    // Without an inverse the visible range is unknown. A repeating grid then has no limits to loop
    // between and is not drawn, while a plain grid falls back to all its cells.
    if ((m_repeatX || m_repeatY) && !seen)
        return;
    if (seen) {
        Bounds area;
        bool first = true;
        // Bit 0 of k picks the x side and bit 1 the y side. All four corners are needed, because
        // under a rotation any of them can be the outermost in grid space.
        for (int k = 0; k < 4; ++k) {
            double wx = (k & 1) ? ctx.area[2] : ctx.area[0];
            double wy = (k & 2) ? ctx.area[3] : ctx.area[1];
            double mx, my;
            inv.apply(wx, wy, mx, my);
            if (first) {
                area = {mx, my, 0, mx, my, 0};
                first = false;
            }
            area.add(mx, my);
        }
        constexpr long MAX_REPEAT = 4096;
        // Cells are culled in whole cells with one to spare, and only when the area is a real one.
        const bool finiteArea = std::isfinite(area.xMin) && std::isfinite(area.xMax) &&
                                std::isfinite(area.yMin) && std::isfinite(area.yMax) &&
                                std::fabs(area.xMin) < 1e15 && std::fabs(area.xMax) < 1e15 &&
                                std::fabs(area.yMin) < 1e15 && std::fabs(area.yMax) < 1e15;
        // A repeating range ignores the grid's own limits and may start below zero: with cells 32
        // wide, an area from -40 to 100 gives columns -2 to 3. The cap bounds the work when the
        // cells are tiny on screen.
        if (m_repeatX) {
            c0 = static_cast<long>(std::floor(area.xMin / m_cellW));
            c1 = std::min(static_cast<long>(std::floor(area.xMax / m_cellW)), c0 + MAX_REPEAT);
        } else if (finiteArea) {
            // Cuts the grid's range to the view: 100 columns of width 32 seen from 320 to 640
            // leave columns 9 to 21. A grid wholly out of view ends with the last column before
            // the first, and the loops do nothing.
            c0 = std::max(c0, static_cast<long>(std::floor(area.xMin / m_cellW)) - 1);
            c1 = std::min(c1, static_cast<long>(std::floor(area.xMax / m_cellW)) + 1);
        }
        if (m_repeatY) {
            r0 = static_cast<long>(std::floor(area.yMin / m_cellH));
            r1 = std::min(static_cast<long>(std::floor(area.yMax / m_cellH)), r0 + MAX_REPEAT);
        } else if (finiteArea) {
            r0 = std::max(r0, static_cast<long>(std::floor(area.yMin / m_cellH)) - 1);
            r1 = std::min(r1, static_cast<long>(std::floor(area.yMax / m_cellH)) + 1);
        }
    }
    // The % operator keeps the sign of v, so a plain remainder could index before the array. For v
    // = -1 and n = 5 it gives -1, then 4 after adding n; the second % brings 5 and above back into
    // range.
    auto wrap = [](long v, long n) { return ((v % n) + n) % n; };
    for (long r = r0; r <= r1; ++r) {
        for (long c = c0; c <= c1; ++c) {
            long gc = m_repeatX ? wrap(c, m_cols) : c;
            long gr = m_repeatY ? wrap(r, m_rowCount) : r;
            const int cell = m_cells[static_cast<std::size_t>(gr) * m_cols + gc];
            // The flip bits must be cleared before the number is compared or used as an index. An
            // empty cell becomes 0 here and is skipped.
            const int tile = cell & ~tileFlip::MASK;
            if (tile < 1 || tile > static_cast<int>(m_tiles.size()))
                continue;
            const auto& uv = m_tiles[tile - 1];
            // The position uses the unwrapped column and row, while the lookup used the wrapped
            // ones; that is how copies of the grid land side by side.
            double x = c * m_cellW, y = r * m_cellH;
            if ((cell & tileFlip::MASK) == 0) {
                ctx.quad(x, y, x + m_cellW, y + m_cellH, float(uv[0]), float(uv[1]), float(uv[2]),
                         float(uv[3]));
                continue;
            }
            // Only the texture corners are reordered; the drawn square keeps its place, so flipped
            // and plain tiles meet at the same edges.
            const auto f = flippedCorners({uv[0], uv[1], uv[2], uv[1], uv[2], uv[3], uv[0], uv[3]}, cell);
            const double xy[8] = {x, y, x + m_cellW, y, x + m_cellW, y + m_cellH, x, y + m_cellH};
            const float fuv[8] = {float(f[0]), float(f[1]), float(f[2]), float(f[3]),
                                  float(f[4]), float(f[5]), float(f[6]), float(f[7])};
            ctx.quad4(xy, fuv);
        }
    }
}

// ---- DrawContext ----

void DrawContext::segment(double x0, double y0, double x1, double y1)
{
    // The ends are transformed before the line is widened, so the width is in window units and
    // does not grow or shrink with the drawing's scale.
    double ax, ay, bx, by;
    m_ctx.toWindow.apply(x0, y0, ax, ay);
    m_ctx.toWindow.apply(x1, y1, bx, by);
    double dx = bx - ax, dy = by - ay;
    double len = std::hypot(dx, dy);
    // Also protects the divisions by len below.
    if (len < 1e-9)
        return;
    double half = std::max(m_width, 0.0) * 0.5;
    // The line's normal, half a width long. From (0, 0) to (10, 0) with width 4 it is (0, 2), and
    // the two triangles cover y from -2 to 2.
    double nx = -dy / len * half, ny = dx / len * half;
    const double t1[6] = {ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny};
    const double t2[6] = {ax + nx, ay + ny, bx - nx, by - ny, ax - nx, ay - ny};
    m_ctx.windowTriangle(t1, m_pen);
    m_ctx.windowTriangle(t2, m_pen);
}

// Fills the wedge left open on the outside of the corner at the middle point, where two widened
// segments meet. It uses the same transform and width as segment, so its edges meet theirs.
void DrawContext::join(double x0, double y0, double x1, double y1, double x2, double y2)
{
    double ax, ay, bx, by, cx, cy;
    m_ctx.toWindow.apply(x0, y0, ax, ay);
    m_ctx.toWindow.apply(x1, y1, bx, by);
    m_ctx.toWindow.apply(x2, y2, cx, cy);
    const double l1 = std::hypot(bx - ax, by - ay), l2 = std::hypot(cx - bx, cy - by);
    if (l1 < 1e-9 || l2 < 1e-9)
        return;
    const double d1x = (bx - ax) / l1, d1y = (by - ay) / l1, d2x = (cx - bx) / l2, d2y = (cy - by) / l2;
    // The sine of the turn between the unit directions. Near zero the path goes straight on or
    // doubles straight back, and no outer side can be chosen.
    const double cross = d1x * d2y - d1y * d2x;
    if (std::abs(cross) < 1e-9)
        return;
    const double half = m_width * 0.5;
    // The offsets on the outer side of the turn, where the two quads leave a gap.
    const double side = cross > 0 ? -1 : 1;
    const double n1x = -d1y * half * side, n1y = d1x * half * side;
    const double n2x = -d2y * half * side, n2y = d2x * half * side;
    const double sx = n1x + n2x, sy = n1y + n2y;
    const double s2 = sx * sx + sy * sy;
    // Distance from the corner to the tip where the outer edges meet. For a right angle the sum of
    // the offsets is half × 1.414 long, so the tip is also half × 1.414 away and k below becomes
    // 1. The sharper the turn, the farther the tip, hence the limit.
    const double miter = s2 > 1e-12 ? 2 * half * half / std::sqrt(s2) : 0;
    if (s2 > 1e-12 && miter <= MITER_LIMIT * half) {
        const double k = 2 * half * half / s2;
        const double tx = bx + sx * k, ty = by + sy * k;
        const double t1[6] = {bx, by, bx + n1x, by + n1y, tx, ty};
        const double t2[6] = {bx, by, tx, ty, bx + n2x, by + n2y};
        m_ctx.windowTriangle(t1, m_pen);
        m_ctx.windowTriangle(t2, m_pen);
        return;
    }
    // The tip would reach too far, so the corner is cut off straight between the two outer
    // offsets.
    const double t[6] = {bx, by, bx + n1x, by + n1y, bx + n2x, by + n2y};
    m_ctx.windowTriangle(t, m_pen);
}

void DrawContext::drawLine(const std::vector<double>& p)
{
    const std::size_t n = p.size() / 2;
    for (std::size_t i = 0; i + 1 < n; ++i)
        segment(p[2 * i], p[2 * i + 1], p[2 * i + 2], p[2 * i + 3]);
    // Thin lines go without joins. Having at least three points also guarantees that the closing
    // join can read the point before the last.
    if (m_width <= 1 || n < 3)
        return;
    for (std::size_t i = 1; i + 1 < n; ++i)
        join(p[2 * i - 2], p[2 * i - 1], p[2 * i], p[2 * i + 1], p[2 * i + 2], p[2 * i + 3]);
    // A path that ends where it began turns a corner there too.
    if (p[0] == p[2 * n - 2] && p[1] == p[2 * n - 1])
        join(p[2 * n - 4], p[2 * n - 3], p[0], p[1], p[2], p[3]);
}

// Draws a square around each point. The size is applied after the transform, so the squares stay
// upright and equally large under rotation and scaling; a leftover single number is ignored.
void DrawContext::drawPoints(const std::vector<double>& p)
{
    double half = std::max(m_pointSize, 0.0) * 0.5;
    for (std::size_t i = 0; i + 1 < p.size(); i += 2) {
        double wx, wy;
        m_ctx.toWindow.apply(p[i], p[i + 1], wx, wy);
        const double t1[6] = {wx - half, wy - half, wx + half, wy - half, wx + half, wy + half};
        const double t2[6] = {wx - half, wy - half, wx + half, wy + half, wx - half, wy + half};
        m_ctx.windowTriangle(t1, m_pen);
        m_ctx.windowTriangle(t2, m_pen);
    }
}

void DrawContext::drawRay(double x, double y, double dx, double dy)
{
    // A ray runs to the edge of any view: long enough for every window we open.
    double len = std::hypot(dx, dy);
    if (len < 1e-12)
        return;
    // Only the direction counts, not its length: (3, 4) has length 5, so k = 20000 and the ray
    // ends 60000 across and 80000 down the axes from its start.
    double k = 100000.0 / len;
    segment(x, y, x + dx * k, y + dy * k);
}

void DrawContext::drawRect(double x0, double y0, double x1, double y1)
{
    // Segment by segment: vector drawings are redrawn every frame and should not allocate.
    segment(x0, y0, x1, y0);
    segment(x1, y0, x1, y1);
    segment(x1, y1, x0, y1);
    segment(x0, y1, x0, y0);
    if (m_width > 1) {
        // The middle point of each call is the corner being filled; this first one is where the
        // last side returns to the first.
        join(x0, y1, x0, y0, x1, y0);
        join(x0, y0, x1, y0, x1, y1);
        join(x1, y0, x1, y1, x0, y1);
        join(x1, y1, x0, y1, x0, y0);
    }
}

void DrawContext::fillRect(double x0, double y0, double x1, double y1)
{
    const std::array<float, 4> c[3] = {m_pen, m_pen, m_pen};
    const double t1[6] = {x0, y0, x1, y0, x1, y1};
    const double t2[6] = {x0, y0, x1, y1, x0, y1};
    m_ctx.triangle(t1, c);
    m_ctx.triangle(t2, c);
}

void DrawContext::drawEllipse(double cx, double cy, double rx, double ry, int steps)
{
    // Fewer than three steps would enclose no area, and the upper limit bounds the cost of one
    // shape.
    steps = std::clamp(steps, 3, 4096);
    // Reused: vector drawings are redrawn every frame.
    static thread_local std::vector<double> pts;
    // Clearing keeps the capacity for the next call. The buffer belongs to the thread and drawLine
    // is done with it on return, so the next ellipse may overwrite it.
    pts.clear();
    for (int i = 0; i <= steps; ++i) {
        double a = 2 * M_PI * i / steps;
        pts.push_back(cx + rx * std::cos(a));
        pts.push_back(cy + ry * std::sin(a));
    }
    drawLine(pts);
}

void DrawContext::fillEllipse(double cx, double cy, double rx, double ry, int steps)
{
    steps = std::clamp(steps, 3, 4096);
    static thread_local std::vector<double> pts;
    // The centre goes first because fillFan uses the first point as the hub. Four steps make the
    // centre plus five rim points, which gives four triangles.
    pts.assign({cx, cy});
    for (int i = 0; i <= steps; ++i) {
        double a = 2 * M_PI * i / steps;
        pts.push_back(cx + rx * std::cos(a));
        pts.push_back(cy + ry * std::sin(a));
    }
    fillFan(pts);
}

void DrawContext::drawCircle(double cx, double cy, double r, int steps)
{
    drawEllipse(cx, cy, r, r, steps);
}

void DrawContext::fillCircle(double cx, double cy, double r, int steps)
{
    fillEllipse(cx, cy, r, r, steps);
}

// Every triangle starts at the first point, so the outline must be wholly visible from there, as
// it is for a convex shape. Four points give two triangles; fewer than three give none.
void DrawContext::fillFan(const std::vector<double>& p)
{
    const std::array<float, 4> c[3] = {m_pen, m_pen, m_pen};
    for (std::size_t i = 2; i + 3 < p.size(); i += 2) {
        const double t[6] = {p[0], p[1], p[i], p[i + 1], p[i + 2], p[i + 3]};
        m_ctx.triangle(t, c);
    }
}

// Takes three separate vertices per triangle and stops at whichever list runs out first, dropping
// an unfinished triangle. Seven positions with six colours draw two triangles.
void DrawContext::fillTriangles(const std::vector<double>& p, const std::vector<std::array<float, 4>>& colors)
{
    for (std::size_t v = 0; v + 2 < colors.size() && 2 * (v + 2) + 1 < p.size(); v += 3) {
        const double t[6] = {p[2 * v], p[2 * v + 1], p[2 * v + 2], p[2 * v + 3], p[2 * v + 4], p[2 * v + 5]};
        const std::array<float, 4> c[3] = {colors[v], colors[v + 1], colors[v + 2]};
        m_ctx.triangle(t, c);
    }
}

// ---- ScriptDeck ----

std::optional<Bounds> ScriptDeck::getBounds(int index) const
{
    // The box is the stored rectangle; the callback is not run to measure what it draws.
    if (index < 1)
        return std::nullopt;
    return rectBounds(m_rect);
}

void ScriptDeck::emit(EmitContext& ctx, int index) const
{
    if (index < 1 || !m_enabled || !m_draw)
        return;
    // A new context for each call, so pen and width settings made by one drawing do not carry over
    // to the next.
    DrawContext dc(ctx);
    m_draw(dc, index);
}

// ---- MeshDeck ----

bool MeshDeck::setVertices(const std::vector<double>& xy, const std::vector<std::array<float, 4>>& colors)
{
    // Later code counts vertices by the colours and indexes the positions with that count, so the
    // two must agree. On a mismatch the previous mesh stays in place.
    if (xy.size() != colors.size() * 2) {
        logError("mesh: " + std::to_string(xy.size() / 2) + " positions but " + std::to_string(colors.size()) +
                 " colours");
        return false;
    }
    m_xy = xy;
    m_colors = colors;
    return true;
}

std::optional<Bounds> MeshDeck::getBounds(int index) const
{
    if (index < 1 || m_colors.empty())
        return std::nullopt;
    // Starts at the first vertex, which exists because the colours are not empty and setVertices
    // keeps two coordinates for each colour.
    Bounds b{m_xy[0], m_xy[1], 0, m_xy[0], m_xy[1], 0};
    for (std::size_t i = 0; i + 1 < m_xy.size(); i += 2)
        b.add(m_xy[i], m_xy[i + 1]);
    return b;
}

void MeshDeck::emit(EmitContext& ctx, int index) const
{
    if (index < 1 || m_colors.size() < 3)
        return;
    auto tri = [&](std::size_t i, std::size_t j, std::size_t k) {
        const double t[6] = {m_xy[2 * i], m_xy[2 * i + 1], m_xy[2 * j], m_xy[2 * j + 1], m_xy[2 * k], m_xy[2 * k + 1]};
        const std::array<float, 4> c[3] = {m_colors[i], m_colors[j], m_colors[k]};
        ctx.triangle(t, c);
    };
    // A fan shares vertex 0: five vertices give (0,1,2), (0,2,3) and (0,3,4).
    if (m_primitive == Primitive::Fan) {
        for (std::size_t i = 1; i + 1 < m_colors.size(); ++i)
            tri(0, i, i + 1);
    } else {
        // Separate triangles use up three vertices each, so five vertices give one triangle and
        // the last two are left out.
        for (std::size_t i = 0; i + 2 < m_colors.size(); i += 3)
            tri(i, i + 1, i + 2);
    }
}

} // namespace plat
