#pragma once

#include "norva/display/DisplayObject.h"
#include "platform/Deck.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace norva {

// Vertex-coloured triangles drawn with the plain colour shader "simpleColor": rectangles,
// circles and polygons in one colour, with a colour per corner, or with a linear gradient.
class Mesh : public DisplayObject {
public:
    enum class Primitive { Fan, Triangles };
    using Point = std::array<double, 2>;
    using Rgb = std::array<double, 3>;

    // Two "#RRGGBB" colours and the direction in degrees: 90 runs from the first colour at the
    // top to the second at the bottom.
    struct Gradient {
        std::string color1;
        std::string color2;
        double angle = 90;
    };
    // Nothing (magenta, "#FF00FF"), one "#RRGGBB" text, a gradient, or for rectangles the four
    // corners' texts clockwise from the top-left.
    using ColorSpec = std::variant<std::monostate, std::string, Gradient, std::array<std::string, 4>>;

    static constexpr const char* DEFAULT_COLOR = "#FF00FF";

    std::string className() const override { return "Mesh"; }
    // A mesh of the vertices with a colour each (0 to 1); without vertices or colours, or with
    // counts that differ (logged), the object draws nothing.
    static std::shared_ptr<Mesh> create(const std::vector<Point>& vertices, const std::vector<Rgb>& colors,
                                        Primitive primitive = Primitive::Fan);

    // A fan of the corners (0, 0), (width, 0), (width, height), (0, height), its top-left
    // corner placed at (x, y).
    static std::shared_ptr<Mesh> newRect(double x, double y, double width, double height,
                                         const ColorSpec& color = {});
    // A fan of rim points (no centre point) around (0, 0), its top-left corner placed at (x, y).
    // No segments: 12 × ceil(radius / 20), at most 128.
    static std::shared_ptr<Mesh> newCircle(double x, double y, double radius, const ColorSpec& color = {},
                                           std::optional<int> segments = std::nullopt);
    static std::shared_ptr<Mesh> newCircle(double x, double y, double radius, int segments);
    // The polygon (points in order around it) cut into separate triangles; nothing when the
    // triangulation refuses it (it logs why).
    static std::shared_ptr<Mesh> newPolygon(double x, double y, const std::vector<Point>& vertices,
                                            const ColorSpec& color = {});
    static Gradient newGradient(std::string color1, std::string color2, double angle = 90);

    // "#RRGGBB" to 0..1 channels; anything else is logged and gives magenta.
    static Rgb parseColor(const std::string& text);
    // The colour of every vertex for a description (corner lists only where corners is true).
    static std::vector<Rgb> vertexColors(const ColorSpec& color, const std::vector<Point>& vertices,
                                         bool corners = false);

    // None when no mesh was made.
    const std::shared_ptr<plat::MeshDeck>& deck() const { return m_deck; }

private:
    void build(const std::vector<Point>& vertices, const std::vector<Rgb>& colors, Primitive primitive);

    std::shared_ptr<plat::MeshDeck> m_deck;
};

} // namespace norva
