#pragma once

#include "platform/DrawList.h"
#include "platform/Object.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plat {

class Texture;
class TextureList;

// Six numbers: x, y, z minimum and maximum of a deck in its prop's own space.
struct Bounds {
    double xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
    bool contains(double x, double y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
    void add(double x, double y);
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// What a prop draws. The index a prop gives is 1-based; an index of 0 or less draws nothing and
// has no bounds (the prop checks that before asking the deck).
class Deck : public Object {
public:
    std::string className() const override { return "Deck"; }
    virtual std::optional<Bounds> getBounds(int index) const = 0;
    virtual void emit(EmitContext& ctx, int index) const = 0;

    // A texture or a texture list the deck draws with, unless its prop gives its own.
    void setTexture(std::shared_ptr<Texture> t)
    {
        m_texture = std::move(t);
        m_textureList.reset();
    }
    void setTextureList(std::shared_ptr<TextureList> l)
    {
        m_textureList = std::move(l);
        m_texture.reset();
    }
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    const std::shared_ptr<TextureList>& textureList() const { return m_textureList; }
    // Whether the deck draws untextured (vector drawings and meshes).
    virtual bool untextured() const { return false; }

private:
    std::shared_ptr<Texture> m_texture;
    std::shared_ptr<TextureList> m_textureList;
};

// How a tile is turned when drawn, as bits above the tile number of a grid cell's value: the
// transpose (the diagonal) first, then left to right, then top to bottom.
namespace tileFlip {
inline constexpr int HORIZONTAL = 1 << 30;
inline constexpr int VERTICAL = 1 << 29;
inline constexpr int DIAGONAL = 1 << 28;
inline constexpr int MASK = HORIZONTAL | VERTICAL | DIAGONAL;
} // namespace tileFlip
// Texture corners (clockwise from the top-left) as drawn with the tileFlip bits.
std::array<double, 8> flippedCorners(const std::array<double, 8>& corners, int flips);

// One textured quad.
class QuadDeck : public Deck {
public:
    static std::shared_ptr<QuadDeck> create() { return std::make_shared<QuadDeck>(); }
    std::string className() const override { return "QuadDeck"; }
    void setRect(double x0, double y0, double x1, double y1) { m_rect = {x0, y0, x1, y1}; }
    void setUVRect(double u0, double v0, double u1, double v1) { m_uv = {u0, v0, u1, v1}; }
    std::array<double, 4> getRect() const { return m_rect; }
    std::array<double, 4> getUVRect() const { return m_uv; }
    std::optional<Bounds> getBounds(int index) const override;
    void emit(EmitContext& ctx, int index) const override;

private:
    std::array<double, 4> m_rect{0, 0, 0, 0};
    std::array<double, 4> m_uv{0, 0, 1, 1};
};

// Texture regions, quads, pairs of a region and a quad, and lists of pairs; index i draws list i
// (or pair i when no lists are given). Each region names the slot of the texture list it uses.
class QuadListDeck : public Deck {
public:
    static std::shared_ptr<QuadListDeck> create() { return std::make_shared<QuadListDeck>(); }
    std::string className() const override { return "QuadListDeck"; }

    void reserveUVRects(std::size_t n) { m_uvs.assign(n, UV{}); }
    bool setUVRect(std::size_t i, double u0, double v0, double u1, double v1);
    // Corners clockwise from the top-left.
    bool setUVQuad(std::size_t i, const std::array<double, 8>& corners);
    // Region i's corners; nothing when there is no such region.
    std::optional<std::array<double, 8>> uvQuad(std::size_t i) const
    {
        if (i < 1 || i > m_uvs.size())
            return std::nullopt;
        return m_uvs[i - 1].c;
    }
    // The texture-list slot (from 1) a region draws with.
    bool setUVSlot(std::size_t i, int slot);
    void reserveQuads(std::size_t n) { m_quads.assign(n, Quad{}); }
    bool setRect(std::size_t i, double x0, double y0, double x1, double y1);
    bool setQuad(std::size_t i, const std::array<double, 8>& corners);
    void reservePairs(std::size_t n) { m_pairs.assign(n, Pair{}); }
    bool setPair(std::size_t i, std::size_t uvIndex, std::size_t quadIndex);
    void reserveLists(std::size_t n) { m_lists.assign(n, List{}); }
    bool setList(std::size_t i, std::size_t firstPair, std::size_t count);

    std::size_t uvCount() const { return m_uvs.size(); }
    std::size_t quadCount() const { return m_quads.size(); }
    std::size_t pairCount() const { return m_pairs.size(); }
    std::size_t listCount() const { return m_lists.size(); }
    // The number of indexes the deck can draw.
    std::size_t size() const { return m_lists.empty() ? m_pairs.size() : m_lists.size(); }

    std::optional<Bounds> getBounds(int index) const override;
    void emit(EmitContext& ctx, int index) const override;

private:
    struct UV {
        std::array<double, 8> c{0, 0, 1, 0, 1, 1, 0, 1};
        int slot = 1;
    };
    struct Quad {
        std::array<double, 8> c{0, 0, 0, 0, 0, 0, 0, 0};
    };
    struct Pair {
        std::size_t uv = 0, quad = 0; // from 1; 0 = unset
    };
    struct List {
        std::size_t first = 0, count = 0;
    };
    template <class F> void forPairs(int index, F&& visit) const;

    std::vector<UV> m_uvs;
    std::vector<Quad> m_quads;
    std::vector<Pair> m_pairs;
    std::vector<List> m_lists;
};

// Three rows and three columns, each a fraction of the image that either stretches or keeps
// its size on screen: under the prop's scale the fixed ones keep their pixel size and the
// stretching ones take up the rest.
class StretchPatchDeck : public Deck {
public:
    struct Span {
        double fraction;
        bool stretch;
    };
    static std::shared_ptr<StretchPatchDeck> create() { return std::make_shared<StretchPatchDeck>(); }
    std::string className() const override { return "StretchPatchDeck"; }
    void setRows(const std::array<Span, 3>& rows) { m_rows = rows; }
    void setColumns(const std::array<Span, 3>& cols) { m_cols = cols; }
    const std::array<Span, 3>& rows() const { return m_rows; }
    const std::array<Span, 3>& columns() const { return m_cols; }
    void setRect(double x0, double y0, double x1, double y1) { m_rect = {x0, y0, x1, y1}; }
    void setUVRect(double u0, double v0, double u1, double v1) { m_uv = {u0, v0, u1, v1}; }
    std::optional<Bounds> getBounds(int index) const override;
    void emit(EmitContext& ctx, int index) const override;

private:
    std::array<Span, 3> m_rows{Span{0.495, false}, Span{0.01, true}, Span{0.495, false}};
    std::array<Span, 3> m_cols{Span{0.495, false}, Span{0.01, true}, Span{0.495, false}};
    std::array<double, 4> m_rect{0, 0, 0, 0};
    std::array<double, 4> m_uv{0, 0, 1, 1};
};

// A grid of cells, each holding the number of a tile region (0 draws nothing); it may repeat
// across the whole view along either axis.
class GridDeck : public Deck {
public:
    static std::shared_ptr<GridDeck> create() { return std::make_shared<GridDeck>(); }
    std::string className() const override { return "GridDeck"; }
    void reserveTiles(std::size_t n) { m_tiles.assign(n, {0, 0, 1, 1}); }
    bool setTileUV(std::size_t i, double u0, double v0, double u1, double v1);
    std::size_t tileCount() const { return m_tiles.size(); }
    void setSize(int columns, int rows, double cellWidth, double cellHeight);
    bool setRow(int row, const std::vector<int>& values);
    // A value is a tile number (from 1; 0 draws nothing), with tileFlip bits to turn it.
    bool setTile(int column, int row, int value);
    int getTile(int column, int row) const;
    void setRepeat(bool x, bool y)
    {
        m_repeatX = x;
        m_repeatY = y;
    }
    int columns() const { return m_cols; }
    int rows() const { return m_rowCount; }
    std::optional<Bounds> getBounds(int index) const override;
    void emit(EmitContext& ctx, int index) const override;

private:
    std::vector<std::array<double, 4>> m_tiles;
    std::vector<int> m_cells;
    int m_cols = 0;
    int m_rowCount = 0;
    double m_cellW = 0;
    double m_cellH = 0;
    bool m_repeatX = false;
    bool m_repeatY = false;
};

// Immediate drawing for script-drawn decks: a pen with a colour, a line width and a point
// size, all in window pixels for widths, model space for positions.
class DrawContext {
public:
    explicit DrawContext(EmitContext& ctx) : m_ctx(ctx) {}
    void setPenColor(double r, double g, double b, double a) { m_pen = {float(r), float(g), float(b), float(a)}; }
    void setPenWidth(double w) { m_width = w; }
    void setPointSize(double s) { m_pointSize = s; }
    // A polyline through the points (x1, y1, x2, y2, ...).
    void drawLine(const std::vector<double>& points);
    void drawPoints(const std::vector<double>& points);
    void drawRay(double x, double y, double dx, double dy);
    void drawRect(double x0, double y0, double x1, double y1);
    void fillRect(double x0, double y0, double x1, double y1);
    void drawCircle(double cx, double cy, double r, int steps);
    void fillCircle(double cx, double cy, double r, int steps);
    void drawEllipse(double cx, double cy, double rx, double ry, int steps);
    void fillEllipse(double cx, double cy, double rx, double ry, int steps);
    // A triangle fan: the first point is the centre.
    void fillFan(const std::vector<double>& points);
    // Triangles with a colour per vertex (straight RGBA).
    void fillTriangles(const std::vector<double>& points, const std::vector<std::array<float, 4>>& colors);

    // Lines wider than one pixel are built as triangles: a quad per segment, and where two
    // segments meet a mitred corner (bevelled when the miter would reach beyond four half
    // widths), so thick outlines have no notches.
    static constexpr double MITER_LIMIT = 4;

private:
    void segment(double x0, double y0, double x1, double y1);
    // The corner at (bx, by) between the segments from (ax, ay) and to (cx, cy), model space.
    void join(double ax, double ay, double bx, double by, double cx, double cy);
    std::array<float, 4> m_pen{1, 1, 1, 1};
    double m_width = 1;
    double m_pointSize = 1;
    EmitContext& m_ctx;
};

// A deck drawn by a function each frame; its rectangle gives its bounds even while drawing is
// switched off.
class ScriptDeck : public Deck {
public:
    using DrawFn = std::function<void(DrawContext&, int index)>;
    static std::shared_ptr<ScriptDeck> create() { return std::make_shared<ScriptDeck>(); }
    std::string className() const override { return "ScriptDeck"; }
    void setRect(double x0, double y0, double x1, double y1) { m_rect = {x0, y0, x1, y1}; }
    std::array<double, 4> getRect() const { return m_rect; }
    void setDrawCallback(DrawFn fn) { m_draw = std::move(fn); }
    void setDrawEnabled(bool on) { m_enabled = on; }
    bool drawEnabled() const { return m_enabled; }
    bool untextured() const override { return true; }
    std::optional<Bounds> getBounds(int index) const override;
    void emit(EmitContext& ctx, int index) const override;

private:
    std::array<double, 4> m_rect{0, 0, 0, 0};
    DrawFn m_draw;
    bool m_enabled = true;
};

// Coloured polygons: positions with a colour each, drawn as a fan or as triangles.
class MeshDeck : public Deck {
public:
    enum class Primitive : std::uint8_t { Fan, Triangles };
    static std::shared_ptr<MeshDeck> create() { return std::make_shared<MeshDeck>(); }
    std::string className() const override { return "MeshDeck"; }
    // Positions (x1, y1, x2, y2, ...) and one straight colour per position; counts that differ
    // are refused (false, logged).
    bool setVertices(const std::vector<double>& xy, const std::vector<std::array<float, 4>>& colors);
    void setPrimitive(Primitive p) { m_primitive = p; }
    bool untextured() const override { return true; }
    std::size_t vertexCount() const { return m_colors.size(); }
    std::optional<Bounds> getBounds(int index) const override;
    void emit(EmitContext& ctx, int index) const override;

private:
    std::vector<double> m_xy;
    std::vector<std::array<float, 4>> m_colors;
    Primitive m_primitive = Primitive::Fan;
};

} // namespace plat
