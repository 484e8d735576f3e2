/*
 * Records drawing calls as closures and replays them in the order they were added whenever the
 * script deck draws. Shapes given with full coordinates capture fixed numbers; size-based shapes
 * take width and height at each draw and so follow a resize. init() creates the deck and must run
 * before setSize() or isDrawDisabled(), which use it. Pen settings are commands in the same list:
 * each holds for the commands after it until another replaces it.
 */
#include "norva/display/Graphics.h"

#include <algorithm>
#include <cmath>

namespace norva {

const PropertyTable& Graphics::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&DisplayObject::properties());
        Resizable::addProperties(t);
        return t;
    }();
    return table;
}

void Graphics::init(const Params& params)
{
    // The params are held back until the last line, because a size among them ends in setSize(),
    // which writes to m_deck.
    DisplayObject::init(nullptr);
    m_deck = plat::ScriptDeck::create();
    // The object owns the deck and the deck owns the callback, so a shared pointer in the capture
    // would form a cycle and keep both alive. Once the object is gone, the callback draws nothing.
    std::weak_ptr<Graphics> weak = std::static_pointer_cast<Graphics>(shared_from_this());
    m_deck->setDrawCallback([weak](plat::DrawContext& dc, int) {
        if (auto self = weak.lock())
            self->draw(dc);
    });
    prop()->setDeck(m_deck);
    // Without params, drawing stays enabled.
    const bool disabled = params && params->get("drawDisabled").truthy();
    m_deck->setDrawEnabled(!disabled);
    copyParams(params, {"drawDisabled"});
}

void Graphics::setSize(std::optional<double> width, std::optional<double> height)
{
    const double w = width.value_or(getWidth()), h = height.value_or(getHeight());
    // Read before the rectangle and the pivot change and put back after them. Passing only a width
    // of 100 while the height is 40 gives the rectangle 0, 0 to 100, 40 and the pivot (50, 20).
    auto [left, top] = getPos();
    m_deck->setRect(0, 0, w, h);
    setPiv(w / 2, h / 2, 0);
    setPos(left, top);
}

void Graphics::draw(plat::DrawContext& dc) const
{
    if (m_commands.empty())
        return;
    // The context multiplies every pen by the object's colour: a white pen is that colour.
    dc.setPenColor(1, 1, 1, 1);
    // Set again on each draw, so a width or point size left over from the previous run does not
    // reach the first commands of this one.
    dc.setPenWidth(1);
    dc.setPointSize(1);
    const double w = getWidth(), h = getHeight();
    for (const Command& c : m_commands)
        c(dc, w, h);
}

Graphics& Graphics::add(Command c)
{
    m_commands.push_back(std::move(c));
    return *this;
}

// x and y are the top-left corner of the circle's box, not its centre: (10, 20) with radius 5 is
// centred at (15, 25). Unless all three are given, the size-based circle is recorded and the given
// values are not used.
Graphics& Graphics::drawCircle(std::optional<double> x, std::optional<double> y, std::optional<double> radius,
                               int steps)
{
    if (x && y && radius)
        return add([cx = *x + *radius, cy = *y + *radius, r = *radius,
                    steps](plat::DrawContext& dc, double, double) { dc.drawCircle(cx, cy, r, steps); });
    return add([](plat::DrawContext& dc, double w, double h) {
        // Half the shorter side serves as radius and as both centre coordinates, so the circle
        // sits against the top-left corner: a 100 by 40 object gets radius 20 around (20, 20).
        const double m = std::min(w, h) / 2;
        dc.drawCircle(m, m, m, 360);
    });
}

// Placed by the corner of its box, as in drawCircle: (0, 0) with radii 30 and 10 is centred at
// (30, 10) and covers 60 by 20.
Graphics& Graphics::drawEllipse(std::optional<double> x, std::optional<double> y, std::optional<double> rx,
                                std::optional<double> ry, int steps)
{
    if (x && y && rx && ry)
        return add([cx = *x + *rx, cy = *y + *ry, a = *rx, b = *ry,
                    steps](plat::DrawContext& dc, double, double) { dc.drawEllipse(cx, cy, a, b, steps); });
    return add([steps](plat::DrawContext& dc, double w, double h) {
        dc.drawEllipse(w / 2, h / 2, w / 2, h / 2, steps);
    });
}

// A flat list of x, y pairs. It is moved into the command and lives as long as it, so later
// changes to the caller's vector have no effect.
Graphics& Graphics::drawLine(std::vector<double> points)
{
    return add([p = std::move(points)](plat::DrawContext& dc, double, double) { dc.drawLine(p); });
}

Graphics& Graphics::drawPoints(std::vector<double> points)
{
    return add([p = std::move(points)](plat::DrawContext& dc, double, double) { dc.drawPoints(p); });
}

Graphics& Graphics::drawRay(std::optional<double> x, std::optional<double> y, std::optional<double> dx,
                            std::optional<double> dy)
{
    if (x && y && dx && dy)
        return add([a = *x, b = *y, c = *dx, d = *dy](plat::DrawContext& dc, double, double) {
            dc.drawRay(a, b, c, d);
        });
    // Starts at the top-left corner with the width and height as dx and dy, along the object's
    // diagonal.
    return add([](plat::DrawContext& dc, double w, double h) { dc.drawRay(0, 0, w, h); });
}

Graphics& Graphics::drawRect(std::optional<double> x0, std::optional<double> y0, std::optional<double> x1,
                             std::optional<double> y1)
{
    if (x0 && y0 && x1 && y1)
        return add([a = *x0, b = *y0, c = *x1, d = *y1](plat::DrawContext& dc, double, double) {
            dc.drawRect(a, b, c, d);
        });
    return add([](plat::DrawContext& dc, double w, double h) { dc.drawRect(0, 0, w, h); });
}

// The outline is worked out now from the given corners, so unlike the size-based shapes it does
// not follow a later resize.
Graphics& Graphics::drawRoundRect(double x0, double y0, double x1, double y1, double rx, double ry, int steps)
{
    return drawLine(roundRectPath(x0, y0, x1, y1, rx, ry, steps));
}

// Same placement as drawCircle, so a filling and an outline with equal arguments cover each other.
Graphics& Graphics::fillCircle(std::optional<double> x, std::optional<double> y, std::optional<double> radius,
                               int steps)
{
    if (x && y && radius)
        return add([cx = *x + *radius, cy = *y + *radius, r = *radius,
                    steps](plat::DrawContext& dc, double, double) { dc.fillCircle(cx, cy, r, steps); });
    return add([steps](plat::DrawContext& dc, double w, double h) {
        const double m = std::min(w, h) / 2;
        dc.fillCircle(m, m, m, steps);
    });
}

Graphics& Graphics::fillEllipse(std::optional<double> x, std::optional<double> y, std::optional<double> rx,
                                std::optional<double> ry, int steps)
{
    if (x && y && rx && ry)
        return add([cx = *x + *rx, cy = *y + *ry, a = *rx, b = *ry,
                    steps](plat::DrawContext& dc, double, double) { dc.fillEllipse(cx, cy, a, b, steps); });
    return add([steps](plat::DrawContext& dc, double w, double h) {
        dc.fillEllipse(w / 2, h / 2, w / 2, h / 2, steps);
    });
}

Graphics& Graphics::fillFan(std::vector<double> points)
{
    return add([p = std::move(points)](plat::DrawContext& dc, double, double) { dc.fillFan(p); });
}

Graphics& Graphics::fillRect(std::optional<double> x0, std::optional<double> y0, std::optional<double> x1,
                             std::optional<double> y1)
{
    if (x0 && y0 && x1 && y1)
        return add([a = *x0, b = *y0, c = *x1, d = *y1](plat::DrawContext& dc, double, double) {
            dc.fillRect(a, b, c, d);
        });
    return add([](plat::DrawContext& dc, double w, double h) { dc.fillRect(0, 0, w, h); });
}

// Counts as one command, though with non-zero radii it fills seven fans: three bands and four
// corners.
Graphics& Graphics::fillRoundRect(double x0, double y0, double x1, double y1, double rx, double ry, int steps)
{
    return add([fans = roundRectFans(x0, y0, x1, y1, rx, ry, steps)](plat::DrawContext& dc, double, double) {
        for (const auto& f : fans)
            dc.fillFan(f);
    });
}

// Takes effect at draw time and only for commands added later; those before the first colour
// command use the white pen set by draw().
Graphics& Graphics::setPenColor(double r, double g, double b, double a)
{
    return add([r, g, b, a](plat::DrawContext& dc, double, double) { dc.setPenColor(r, g, b, a); });
}

Graphics& Graphics::setPenWidth(double width)
{
    return add([width](plat::DrawContext& dc, double, double) { dc.setPenWidth(width); });
}

Graphics& Graphics::setPointSize(double size)
{
    return add([size](plat::DrawContext& dc, double, double) { dc.setPointSize(size); });
}

// Drops the pen commands along with the shapes, so new commands start from the defaults in draw().
// The size and the deck stay.
Graphics& Graphics::clear()
{
    m_commands.clear();
    return *this;
}

// Appends to `out` without clearing it, which lets callers join arcs to edges already in the list.
void Graphics::arcPoints(std::vector<double>& out, double cx, double cy, double rx, double ry, double start,
                         double end, int steps)
{
    // Prevents a division by zero below; 0 steps gives just the start and end points.
    steps = std::max(steps, 1);
    for (int i = 0; i <= steps; ++i) {
        // From 90 to 180 degrees in 2 steps this yields 90, 135 and 180.
        const double deg = start + (end - start) * i / steps;
        const double r = deg * M_PI / 180;
        out.push_back(cx + std::cos(r) * rx);
        // Subtracted because y grows downwards here: around (10, 10) with ry 5, 90 degrees lands
        // at y = 5, above the centre.
        out.push_back(cy - std::sin(r) * ry);
    }
}

std::vector<double> Graphics::roundRectPath(double x0, double y0, double x1, double y1, double rx, double ry,
                                            int steps)
{
    const double o = ADJUST_OFFSET;
    if (rx == 0 || ry == 0)
        return {x0 + o, y0 + o, x0 + o, y1, x1, y1, x1, y0 + o, x0, y0};
    // Runs down the left side, along the bottom, up the right side and back along the top. The
    // angles rise within each arc so that it begins where the previous edge ended; turning one
    // round would make the line cross itself. Radii are used as given, so the edges run forward
    // only while rx is at most half the width and ry half the height.
    std::vector<double> p{x0 + o, y0 + ry, x0 + o, y1 - ry};
    arcPoints(p, x0 + rx + o, y1 - ry, rx, ry, 180, 270, steps);
    p.insert(p.end(), {x0 + rx, y1, x1 - rx, y1});
    arcPoints(p, x1 - rx, y1 - ry, rx, ry, 270, 360, steps);
    p.insert(p.end(), {x1, y1 - ry, x1, y0 + ry});
    arcPoints(p, x1 - rx, y0 + ry + o, rx, ry, 0, 90, steps);
    p.insert(p.end(), {x1 - rx, y0 + o, x0 + rx, y0 + o});
    // Ends within ADJUST_OFFSET of the first point, which closes the outline.
    arcPoints(p, x0 + rx + o, y0 + ry + o, rx, ry, 90, 180, steps);
    return p;
}

std::vector<std::vector<double>> Graphics::roundRectFans(double x0, double y0, double x1, double y1,
                                                         double rx, double ry, int steps)
{
    if (rx == 0 || ry == 0)
        return {{x0, y0, x1, y0, x1, y1, x0, y1}};
    auto band = [](double a0, double b0, double a1, double b1) {
        return std::vector<double>{a0, b0, a1, b0, a1, b1, a0, b1};
    };
    // The middle band takes the full height and the side bands only the part between the corners.
    // For 0, 0 to 100, 40 with radii of 10 they are (10, 0)-(90, 40), (0, 10)-(10, 30) and (90,
    // 10)-(100, 30). They touch but do not overlap, as an overlap would show darker or denser with
    // a translucent pen.
    std::vector<std::vector<double>> fans{band(x0 + rx, y0, x1 - rx, y1), band(x0, y0 + ry, x0 + rx, y1 - ry),
                                          band(x1 - rx, y0 + ry, x1, y1 - ry)};
    auto corner = [&](double cx, double cy, double start, double end) {
        // The centre comes first, so the fan's triangles spread from it to the arc and form a
        // quarter pie.
        std::vector<double> f{cx, cy};
        arcPoints(f, cx, cy, rx, ry, start, end, steps);
        fans.push_back(std::move(f));
    };
    corner(x0 + rx, y0 + ry, 90, 180);
    corner(x1 - rx, y0 + ry, 0, 90);
    corner(x1 - rx, y1 - ry, 270, 360);
    corner(x0 + rx, y1 - ry, 180, 270);
    return fans;
}

} // namespace norva
