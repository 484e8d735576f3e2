/*
 * Builds flat shapes as lists of points with one colour per point and hands them to a platform
 * mesh deck. The shape functions compute local points, ask vertexColors for a colour list of the
 * same length, pass both to create and then set the position. The deck is filled once, in build,
 * and no method here changes it afterwards. Bad input is mostly logged and answered with a magenta
 * or empty mesh, but newPolygon can return null.
 */
#include "norva/display/Mesh.h"

#include "norva/manager/ShaderManager.h"
#include "norva/util/Logger.h"
#include "norva/util/Triangulation.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace norva {

std::shared_ptr<Mesh> Mesh::create(const std::vector<Point>& vertices, const std::vector<Rgb>& colors,
                                   Primitive primitive)
{
    auto mesh = make<Mesh>();
    mesh->build(vertices, colors, primitive);
    return mesh;
}

void Mesh::build(const std::vector<Point>& vertices, const std::vector<Rgb>& colors, Primitive primitive)
{
    // On this return, as on the one for refused vertices below, m_deck stays null and the prop
    // gets no deck; create still returns a usable object.
    if (vertices.empty() || colors.empty())
        return;
    std::vector<double> xy;
    xy.reserve(vertices.size() * 2);
    for (const Point& p : vertices) {
        xy.push_back(p[0]);
        xy.push_back(p[1]);
    }
    std::vector<std::array<float, 4>> rgba;
    rgba.reserve(colors.size());
    for (const Rgb& c : colors)
        rgba.push_back({static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), 1.0f});
    auto deck = plat::MeshDeck::create();
    // The deck is stored and attached only after it has accepted the vertices, so deck() never
    // gives a half-filled one.
    if (!deck->setVertices(xy, rgba)) {
        Logger::error("Mesh", "the mesh has", static_cast<double>(vertices.size()), "vertices but",
                      static_cast<double>(colors.size()), "colours; nothing is drawn");
        return;
    }
    deck->setPrimitive(primitive == Primitive::Fan ? plat::MeshDeck::Primitive::Fan
                                                   : plat::MeshDeck::Primitive::Triangles);
    m_deck = deck;
    prop()->setDeck(deck);
    // If the manager has no such shader, the mesh keeps its deck and no shader is set here.
    if (auto shader = ShaderManager::get().getShader(ShaderManager::BASIC_COLOR_SHADER))
        setShader(shader);
}

Mesh::Rgb Mesh::parseColor(const std::string& text)
{
    auto hex = [&](std::size_t at, double& out) {
        unsigned v = 0;
        const char* first = text.data() + at;
        auto [end, ec] = std::from_chars(first, first + 2, v, 16);
        // Both characters must be consumed: for "1G" from_chars succeeds after one digit, and only
        // the end pointer shows the error.
        if (ec != std::errc() || end != first + 2)
            return false;
        out = v / 255.0;
        return true;
    };
    Rgb c{};
    // The length test comes first, so that hex never reads past the text. "#FF8000" gives 1, 128 /
    // 255 ≈ 0.502 and 0.
    if (text.size() == 7 && text[0] == '#' && hex(1, c[0]) && hex(3, c[1]) && hex(5, c[2]))
        return c;
    Logger::error("Mesh", "wrong colour value:", text, "(expected #RRGGBB); magenta is drawn");
    return {1, 0, 1};
}

Mesh::Gradient Mesh::newGradient(std::string color1, std::string color2, double angle)
{
    return Gradient{std::move(color1), std::move(color2), angle};
}

// Each branch returns exactly one colour per vertex, since build draws nothing when the counts
// differ.
std::vector<Mesh::Rgb> Mesh::vertexColors(const ColorSpec& color, const std::vector<Point>& vertices,
                                          bool corners)
{
    const std::size_t n = vertices.size();
    if (const auto* text = std::get_if<std::string>(&color))
        return std::vector<Rgb>(n, parseColor(*text));
    if (const auto* list = std::get_if<std::array<std::string, 4>>(&color)) {
        if (!corners || n != 4) {
            Logger::error("Mesh", "a colour per corner is for rectangles only; magenta is drawn");
            return std::vector<Rgb>(n, parseColor(DEFAULT_COLOR));
        }
        std::vector<Rgb> out;
        for (const std::string& c : *list)
            out.push_back(parseColor(c));
        return out;
    }
    if (const auto* g = std::get_if<Gradient>(&color)) {
        const Rgb c1 = parseColor(g->color1), c2 = parseColor(g->color2);
        const double theta = g->angle * M_PI / 180;
        const double cs = std::cos(theta), sn = std::sin(theta);
        std::vector<double> p(n);
        double lo = 0, hi = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Projects the vertex onto the gradient's direction. At 90 degrees the computed cosine
            // is tiny but not zero; dropping it leaves p = y, so x has no influence.
            p[i] = (std::abs(cs) <= 0.001 ? 0 : vertices[i][0] * cs) + vertices[i][1] * sn;
            // Both limits start at 0, so the range takes in the local origin as well, which is a
            // corner of a rectangle and the centre of a circle.
            lo = std::min(lo, p[i]);
            hi = std::max(hi, p[i]);
        }
        std::vector<Rgb> out(n, c1);
        // Without extent the whole shape takes the first colour.
        if (hi - lo <= 0 || !std::isfinite(hi - lo))
            return out;
        for (std::size_t i = 0; i < n; ++i) {
            // For a rectangle 100 high at 90 degrees, p is 0, 0, 100, 100 and f is 0, 0, 1, 1: the
            // top corners get the first colour, the bottom ones the second.
            const double f = (p[i] - lo) / (hi - lo);
            for (int k = 0; k < 3; ++k)
                out[i][k] = c1[k] + f * (c2[k] - c1[k]);
        }
        return out;
    }
    return std::vector<Rgb>(n, parseColor(DEFAULT_COLOR));
}

std::shared_ptr<Mesh> Mesh::newRect(double x, double y, double width, double height, const ColorSpec& color)
{
    // This order must match the corner texts of a ColorSpec, which vertexColors assigns by index.
    const std::vector<Point> v{{0, 0}, {width, 0}, {width, height}, {0, height}};
    auto mesh = create(v, vertexColors(color, v, true), Primitive::Fan);
    mesh->setPos(x, y);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::newCircle(double x, double y, double radius, const ColorSpec& color,
                                      std::optional<int> segments)
{
    int n = segments.value_or(0);
    if (!segments) {
        // Radius 50 gives 12 × 3 = 36 segments; radius 220 gives 132, cut to 128. The clamp comes
        // before the cast because converting an out-of-range double to int is undefined. A count
        // given by the caller is not capped.
        const double s = 12 * std::ceil(radius / 20);
        n = std::isfinite(s) ? static_cast<int>(std::clamp(s, 0.0, 128.0)) : 0;
    }
    // A radius of zero or less, or one that is not finite, ends up here too when no count was
    // given. With n = 0 the vertex list is empty and an empty mesh is returned.
    if (n < 3) {
        Logger::error("Mesh", "newCircle()", "a circle needs at least 3 segments; nothing is drawn");
        n = 0;
    }
    std::vector<Point> v;
    v.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        // Four segments give 0, 90, 180 and 270 degrees. The first point is not repeated at the
        // end, as the fan's last triangle already closes the rim.
        const double a = (360.0 / n * (i - 1)) * M_PI / 180;
        v.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    auto mesh = create(v, vertexColors(color, v), Primitive::Fan);
    mesh->setPos(x, y);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::newCircle(double x, double y, double radius, int segments)
{
    // The empty ColorSpec makes the circle magenta.
    return newCircle(x, y, radius, ColorSpec{}, segments);
}

std::shared_ptr<Mesh> Mesh::newPolygon(double x, double y, const std::vector<Point>& vertices,
                                       const ColorSpec& color)
{
    std::vector<Triangulation::Point> contour;
    contour.reserve(vertices.size());
    for (const Point& p : vertices)
        contour.push_back({p[0], p[1]});
    auto cut = Triangulation::process(contour);
    // Callers must check for null here, unlike with the rectangle and circle functions.
    if (!cut)
        return nullptr;
    std::vector<Point> v;
    v.reserve(cut->size());
    for (const auto& p : *cut)
        v.push_back({p.x, p.y});
    // Colours are computed for the cut list, not the contour: triangles do not share vertices, so
    // a square's 4 points become 6.
    auto mesh = create(v, vertexColors(color, v), Primitive::Triangles);
    mesh->setPos(x, y);
    return mesh;
}

} // namespace norva
