/*
 * Paints a game's pictures from code and JSON parameters: posed figures, effect frames, interface
 * skins and a world map. Colours come from optional JSON keys with a fallback, sizes are scaled to
 * the canvas, and a phase moves the animated shapes. Shapes are laid from back to front, so the
 * order of the calls inside a branch is the layering. The effect and skin entry points choose a
 * branch by the name of a kind and report an unknown one with false. The map is the exception: it
 * fills a raw pixel buffer on several threads and uses a canvas just for the towns laid over it.
 */
#include "Drawings.h"

#include "Captions.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <cmath>
#include <cstdio>

namespace contentgen {

namespace {

using Json = nlohmann::json;

// A missing key takes the fallback; a key holding anything but a string makes the JSON library
// throw.
Colour colourOf(const Json& j, const char* key, const char* fallback)
{
    return parseColour(j.contains(key) ? j[key].get<std::string>() : std::string(fallback));
}

double rad(double degrees)
{
    return degrees * M_PI / 180;
}

// The points of a star around (cx, cy): `points` tips at radius `outer`, valleys at `inner`,
// the first tip at `startDeg`.
std::vector<std::array<double, 2>> star(double cx, double cy, int points, double inner, double outer,
                                        double startDeg)
{
    std::vector<std::array<double, 2>> out;
    // Tips and valleys alternate, so there are twice as many corners as tips, 180 / points degrees
    // apart: 36 degrees for five tips. With y growing downwards, a start of -90 puts the first tip
    // at the top.
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = rad(startDeg + 180.0 * i / points);
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

} // namespace

// Each key is optional. The default height of 96 is also the unit of the figure's coordinates, so
// it draws at scale 1.
FigureStyle figureStyle(const Json& j)
{
    FigureStyle s;
    s.body = colourOf(j, "body", "#3a6fd8");
    s.trim = colourOf(j, "trim", "#f2c14e");
    s.skin = colourOf(j, "skin", "#f1c9a5");
    s.hair = colourOf(j, "hair", "#4a2c17");
    s.weapon = colourOf(j, "weapon", "#d9dde3");
    s.outline = colourOf(j, "outline", "#1b1b24");
    s.height = j.value("height", 96.0);
    return s;
}

// Sizes the canvas and places the point between the feet that drawFigure measures from. Clearing
// the lowest bit makes both sides even: a height of 96 gives 180 by 150 with the origin at (90,
// 140), and a height of 50 gives 94 by 78.
FigureFrame figureFrame(const FigureStyle& style)
{
    const double k = style.height / 96;
    const int w = int(std::ceil(180 * k)) & ~1, h = int(std::ceil(150 * k)) & ~1;
    return {w, h, w / 2.0, h - 10 * k};
}

// Draws one pose in units of a figure 96 high, measured from the frame's origin, with negative y
// upwards. The frame must come from the same style, since both derive their scale from its height.
// Limbs, body, head and weapon are painted from the farthest to the nearest.
void drawFigure(Canvas& c, const FigureFrame& f, const FigureStyle& s, const Pose& p)
{
    const double k = s.height / 96;
    const double ox = f.originX, oy = f.originY;
    const double turn = 2 * M_PI * p.phase;
    // A facing that is neither of these two gets the side view.
    const bool front = p.facing == "F", back = p.facing == "NE";
    const bool attack = p.action == "attack", move = p.action == "move", hurt = p.action == "hurt";
    // bob, lean and line are already in pixels. They are added after X() or Y(), but divided by k
    // where they go into limb(), which scales its coordinates again.
    const double bob = (p.action == "stand" ? -1.5 * std::sin(turn) : 0) * k;
    const double lean = hurt ? -6 * k : 0;
    const double line = 1.6 * k;
    // The trousers are mixed from this colour, so the red of a hurt pose reaches them too.
    Colour body = hurt ? s.body.mix(parseColour("#e03a3a"), 0.45) : s.body;
    Colour trousers = body.mix(parseColour("#000000"), 0.35);

    auto X = [&](double x) { return ox + x * k; };
    auto Y = [&](double y) { return oy + y * k; };
    // A wider capsule in the outline colour goes under the coloured one, leaving a rim of `line`
    // pixels. Coordinates and r are in figure units.
    auto limb = [&](double x0, double y0, double x1, double y1, double r, const Colour& col) {
        c.capsule(X(x0), Y(y0), X(x1), Y(y1), r * k + line, s.outline);
        c.capsule(X(x0), Y(y0), X(x1), Y(y1), r * k, col);
    };

    // Legs and feet.
    const double stride = move ? 10 * std::sin(turn) : 0;
    const double stance = attack ? 13 : front ? 8 : 9;
    const double hipY = -38 + bob / k;
    limb(-6 + lean / k, hipY, -stance + stride, -3, 4.2, trousers);
    // This leg lifts its end by up to 3 units while the cosine is positive, in the first and last
    // quarter of the cycle, and stays level for the rest.
    limb(6 + lean / k, hipY, stance - stride, -3 - (move ? 3 * std::max(0.0, std::cos(turn)) : 0), 4.2,
         trousers);
    limb(-stance + stride - 2, -2, -stance + stride + 3, -2, 3, s.outline);
    limb(stance - stride - 2, -2, stance - stride + 3, -2, 3, s.outline);

    // The weapon arm's angle: raised behind the head, then swung down in front.
    const double swing = attack ? -150 + 190 * std::clamp(p.phase * 1.25, 0.0, 1.0) : 55 + 6 * std::sin(turn);
    const double shoulderY = -66 + bob / k;
    // The arm is 22 units long from a shoulder at x 15; positive angles point down because y does.
    const double handFX = 15 + 22 * std::cos(rad(swing)), handFY = shoulderY + 22 * std::sin(rad(swing));
    const double backHandX = front ? -19 : -17 + (move ? -4 * std::sin(turn) : 0);

    // The arm behind the body.
    limb(-14 + lean / k, shoulderY, backHandX + lean / k, -44 + bob / k, 3.6,
         back ? body : s.skin.mix(body, 0.5));

    // Body, belt and, from behind, a cape.
    c.rect(X(-15) + lean - line, Y(-73) + bob - line, X(15) + lean + line, Y(-35) + bob + line, 6 * k + line,
           s.outline);
    c.rect(X(-15) + lean, Y(-73) + bob, X(15) + lean, Y(-35) + bob, 6 * k, body);
    c.rect(X(-15) + lean, Y(-43) + bob, X(15) + lean, Y(-38) + bob, 1.5 * k, s.trim);
    // The cape covers the back of the body and its belt, so it must follow them; the other views
    // get a collar in its place.
    if (back)
        c.polygon({{X(-13) + lean, Y(-70) + bob},
                   {X(13) + lean, Y(-70) + bob},
                   {X(17) + lean, Y(-30) + bob},
                   {X(-17) + lean, Y(-30) + bob}},
                  s.trim.mix(parseColour("#000000"), 0.25));
    else
        c.polygon({{X(-4) + lean, Y(-72) + bob}, {X(4) + lean, Y(-72) + bob}, {X(0) + lean, Y(-60) + bob}},
                  s.trim);

    // Head and hair.
    const double hx = X(lean / k + (front ? 0 : 1)), hy = Y(-86) + bob;
    c.circle(hx, hy, 12.5 * k + line, s.outline);
    c.circle(hx, hy, 12.5 * k, back ? s.hair : s.skin);
    if (!back) {
        // With an inner radius of 0 the arc is a solid half disc, and 180 to 360 degrees is the
        // upper half because y grows downwards.
        c.arc(hx, hy, 0, 12.5 * k, 180, 360, s.hair);
        if (front) {
            c.circle(hx - 4.5 * k, hy + 1 * k, 1.8 * k, s.outline);
            c.circle(hx + 4.5 * k, hy + 1 * k, 1.8 * k, s.outline);
            c.capsule(hx - 3 * k, hy + 6 * k, hx + 3 * k, hy + 6 * k, 0.8 * k, s.outline);
        } else {
            c.circle(hx + 6 * k, hy + 1 * k, 1.9 * k, s.outline);
            c.capsule(hx + 9 * k, hy + 6 * k, hx + 11 * k, hy + 6 * k, 0.8 * k, s.outline);
            c.circle(hx - 4 * k, hy - 2 * k, 4 * k, s.hair);
        }
    }

    // The weapon arm, the sword and, at the blow, the slash.
    const double sx = 15 + lean / k;
    limb(sx, shoulderY, handFX + lean / k, handFY, 3.6, back ? body : s.skin);
    // The blade continues the arm's direction for 38 units beyond the hand.
    const double tipX = handFX + 38 * std::cos(rad(swing)), tipY = handFY + 38 * std::sin(rad(swing));
    limb(handFX + lean / k, handFY, tipX + lean / k, tipY, 2.2, s.weapon);
    // The guard lies across the blade, 4 units to either side of the hand, at the swing angle plus
    // 90.
    const double gx = 4 * std::cos(rad(swing + 90)), gy = 4 * std::sin(rad(swing + 90));
    limb(handFX + lean / k - gx, handFY - gy, handFX + lean / k + gx, handFY + gy, 1.8, s.trim);
    // The fist comes last so that it closes over both the grip and the guard.
    c.circle(X(handFX) + lean, Y(handFY), 3.4 * k, s.skin);
    // Between these phases the swing passes from about -43 to 40 degrees, inside the arc's span of
    // -70 to 50. The outer radius of 60 is the arm's 22 plus the blade's 38, so the slash follows
    // the tip.
    if (attack && p.phase >= 0.45 && p.phase <= 0.8)
        c.arc(X(15), Y(shoulderY), 50 * k, 60 * k, -70, 50, s.trim.withAlpha(0.55));
}

namespace {

// A numeral or a letter from strokes on a 10 x 14 grid, so the count-down reads without a font.
const std::vector<std::array<double, 4>>& glyphStrokes(char ch)
{
    static const std::vector<std::array<double, 4>> one{{5, 1, 5, 13}, {5, 1, 3, 3}, {3, 13, 7, 13}};
    static const std::vector<std::array<double, 4>> two{
        {2, 3, 4, 1}, {4, 1, 7, 1}, {7, 1, 8, 3}, {8, 3, 8, 5}, {8, 5, 2, 13}, {2, 13, 8, 13}};
    static const std::vector<std::array<double, 4>> three{
        {2, 2, 4, 1}, {4, 1, 7, 1}, {7, 1, 8, 3}, {8, 3, 7, 6}, {7, 6, 4, 7}, {4, 7, 7, 8}, {7, 8, 8, 11},
        {8, 11, 7, 13}, {7, 13, 4, 13}, {4, 13, 2, 12}};
    static const std::vector<std::array<double, 4>> g{
        {8, 2, 6, 1}, {6, 1, 4, 1}, {4, 1, 2, 3}, {2, 3, 2, 11}, {2, 11, 4, 13}, {4, 13, 7, 13}, {7, 13, 8, 11},
        {8, 11, 8, 8}, {8, 8, 5, 8}};
    static const std::vector<std::array<double, 4>> o{
        {4, 1, 6, 1}, {6, 1, 8, 3}, {8, 3, 8, 11}, {8, 11, 6, 13}, {6, 13, 4, 13}, {4, 13, 2, 11}, {2, 11, 2, 3},
        {2, 3, 4, 1}};
    // The second stroke is almost a point; its rounded ends make it the dot.
    static const std::vector<std::array<double, 4>> bang{{5, 1, 5, 9}, {5, 12.5, 5, 12.6}};
    static const std::vector<std::array<double, 4>> x{{2, 4, 8, 13}, {8, 4, 2, 13}};
    static const std::vector<std::array<double, 4>> l{{2, 1, 2, 13}, {2, 13, 8, 13}};
    static const std::vector<std::array<double, 4>> v{{2, 1, 5, 13}, {5, 13, 8, 1}};
    static const std::vector<std::array<double, 4>> u{{2, 1, 2, 11}, {2, 11, 4, 13}, {4, 13, 6, 13}, {6, 13, 8, 11},
                                                      {8, 11, 8, 1}};
    static const std::vector<std::array<double, 4>> y{{2, 1, 5, 7}, {8, 1, 5, 7}, {5, 7, 5, 13}};
    static const std::vector<std::array<double, 4>> b{{2, 1, 2, 13}, {2, 1, 6, 1}, {6, 1, 8, 3}, {8, 3, 8, 5},
                                                      {8, 5, 6, 7}, {2, 7, 6, 7}, {6, 7, 8, 9}, {8, 9, 8, 11},
                                                      {8, 11, 6, 13}, {6, 13, 2, 13}};
    static const std::vector<std::array<double, 4>> dollar{{8, 3, 6, 2}, {6, 2, 4, 2}, {4, 2, 2, 4}, {2, 4, 4, 7},
                                                           {4, 7, 6, 7}, {6, 7, 8, 10}, {8, 10, 6, 12},
                                                           {6, 12, 4, 12}, {4, 12, 2, 11}, {5, 0, 5, 14}};
    // Characters without strokes, the space and lower-case letters among them, return this empty
    // list and leave a blank cell. Being static, the lists stay valid for the caller to hold by
    // reference.
    static const std::vector<std::array<double, 4>> none;
    switch (ch) {
    case 'L': return l;
    case 'V': return v;
    case 'U': return u;
    case 'Y': return y;
    case 'B': return b;
    case '$': return dollar;
    case '1': return one;
    case '2': return two;
    case '3': return three;
    case 'G': return g;
    case 'O': return o;
    case '!': return bang;
    case 'X': return x;
    default: return none;
    }
}

// Draws text in square-wide cells from its top-left corner; a glyph is 1.4 cells high, so callers
// that centre it start 0.7 cells above the middle. The text is walked byte by byte, so a character
// outside ASCII takes several blank cells.
void glyphs(Canvas& c, const std::string& text, double x0, double y0, double cell, double weight, const Colour& ink,
            const Colour& edge)
{
    const double k = cell / 10;
    // The edges of the whole word go down before any ink, so a letter's edge can't cover its
    // neighbour. With a cell of 20 and a weight of 1.1, the strokes get 3.52 for the edge and 2.2
    // for the ink.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < text.size(); ++i)
            for (const auto& s : glyphStrokes(text[i])) {
                const double ox = x0 + double(i) * cell;
                c.capsule(ox + s[0] * k, y0 + s[1] * k, ox + s[2] * k, y0 + s[3] * k,
                          pass == 0 ? weight * k * 1.6 : weight * k, pass == 0 ? edge : ink);
            }
}

// A jagged bolt from the top to the bottom of the canvas.
std::vector<std::array<double, 2>> bolt(double w, double h, double phase)
{
    std::vector<std::array<double, 2>> pts;
    const int n = 7;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        // Odd and even corners are pushed to opposite signs by at most 28% of the width, and the
        // sine changes each push with the phase. Because 6.28 is nearly a full turn, phase 1
        // closely matches phase 0.
        const double swing = (i % 2 ? 1 : -1) * w * 0.28 * std::sin(1.7 + phase * 6.28 + i);
        // The first and last corners stay on the centre line, 2 pixels from the canvas's top and
        // bottom.
        pts.push_back({w / 2 + (i == 0 || i == n ? 0 : swing), 2 + t * (h - 4)});
    }
    return pts;
}

} // namespace

// The subjects of the effect families: each kind draws what its name says, so a contact sheet
// of the effects reads at a glance.
bool drawSubject(Canvas& c, const std::string& kind, const Json& j, double phase, const Colour& core,
                 const Colour& colour)
{
    // The radius stops one pixel short of the nearer edges, so round shapes keep a margin.
    const double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1;
    const Colour dark = colourOf(j, "dark", "#2a1a10");
    if (kind == "smoke") {
        for (int i = 0; i < 7; ++i) {
            // Seven puffs 51.4 degrees apart make about a full circle. Over the phase they turn by
            // 90 degrees and drift from 0.38 r to about 0.44 r.
            const double a = rad(i * 51.4 + phase * 90), d = r * 0.38 * (1 + 0.15 * phase);
            c.radial(cx + d * std::cos(a), cy + d * std::sin(a) * (h / w), r * 0.55, colour.withAlpha(0.85),
                     colour.withAlpha(0));
        }
        c.radial(cx, cy, r * 0.6, core.withAlpha(0.7), colour.withAlpha(0));
        return true;
    }
    if (kind == "explosion") {
        c.radial(cx, cy, r, colour.withAlpha(0.7), colour.withAlpha(0));
        // The two stars have 11 and 9 tips and start 15 degrees apart, so their points don't line
        // up; both turn by 40 degrees over the phase.
        c.polygon(star(cx, cy, 11, r * 0.45, r * 0.92, phase * 40), colour);
        c.polygon(star(cx, cy, 9, r * 0.3, r * 0.6, phase * 40 + 15), core.mix(colour, 0.3));
        c.radial(cx, cy, r * 0.3, core, core.withAlpha(0.5));
        return true;
    }
    if (kind == "ray") {
        // A beam of light: bright along its axis, fading to the sides and the ends.
        c.fill(0, 0, w, h, [](double, double) { return true; }, [&](double x, double y) {
            // Both distances are 0 at the centre and 1 at the edge. Alpha falls to 0 at the sides,
            // but along the beam it stays full up to about 0.45 and is still 0.2 at the ends.
            const double across = std::abs(x - cx) / (w / 2), along = std::abs(y - cy) / (h / 2);
            const double a = std::clamp(1 - across, 0.0, 1.0) * std::clamp(1.2 - along * along, 0.0, 1.0);
            return core.mix(colour, std::clamp(across * 2, 0.0, 1.0)).withAlpha(a);
        });
        return true;
    }
    if (kind == "rays") {
        const int n = j.value("spikes", 12);
        for (int i = 0; i < n; ++i) {
            // Each wedge fills 1 / 2.5 of its share of the circle: with 12 spikes, 12 degrees of
            // light and 18 of gap. The phase turns them 30 degrees, exactly one step for 12
            // spikes, so that default loops without a jump.
            const double a0 = rad(360.0 * i / n + phase * 30), a1 = a0 + rad(360.0 / n / 2.5);
            c.polygon({{cx, cy}, {cx + r * std::cos(a0), cy + r * std::sin(a0)}, {cx + r * std::cos(a1), cy + r * std::sin(a1)}},
                      [&](double x, double y) {
                          // Colour and alpha both follow the distance from the centre; the tip
                          // keeps an alpha of 0.1.
                          return core.mix(colour, std::clamp(std::hypot(x - cx, y - cy) / r, 0.0, 1.0))
                              .withAlpha(std::clamp(1.1 - std::hypot(x - cx, y - cy) / r, 0.0, 1.0));
                      });
        }
        c.radial(cx, cy, r * 0.35, core, core.withAlpha(0));
        return true;
    }
    if (kind == "firework") {
        const int n = 12;
        // The burst opens from a quarter of the radius to the whole, while its trails fade from
        // full alpha to half.
        const double spread = 0.25 + 0.75 * phase;
        for (int i = 0; i < n; ++i) {
            const double a = rad(360.0 * i / n);
            const double x1 = cx + r * spread * std::cos(a), y1 = cy + r * spread * std::sin(a);
            c.capsule(cx + r * spread * 0.5 * std::cos(a), cy + r * spread * 0.5 * std::sin(a), x1, y1,
                      std::max(1.0, r * 0.04), colour.withAlpha(1 - 0.5 * phase));
            c.circle(x1, y1, std::max(1.5, r * 0.07), core);
        }
        if (phase < 0.3)
            c.radial(cx, cy, r * 0.3, core, core.withAlpha(0));
        return true;
    }
    if (kind == "firering" || kind == "ring2") {
        // A ring lying flat: an ellipse of flame tongues.
        const double ry = h / 2 - 1, rx = w / 2 - 1;
        c.fill(0, 0, w, h, [](double, double) { return true; }, [&](double x, double y) {
            // Dividing by each half-axis turns the ellipse into a unit circle, so d is 1 on the
            // rim whatever the canvas's shape.
            const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
            // A bell curve centred at 0.8: alpha is 1 there and about 0.37 at 0.68 and 0.92, which
            // gives the ring soft sides.
            const double band = std::exp(-std::pow((d - 0.8) / 0.12, 2));
            return core.mix(colour, std::clamp(std::abs(d - 0.8) * 6, 0.0, 1.0)).withAlpha(std::clamp(band, 0.0, 1.0));
        });
        for (int i = 0; i < 14; ++i) {
            const double a = rad(360.0 * i / 14 + phase * 25);
            const double x = cx + rx * 0.8 * std::cos(a), y = cy + ry * 0.8 * std::sin(a);
            // Each tongue stands on the ring's centre line and rises 0.15 to 0.45 of ry; the index
            // inside the sine keeps neighbours at different heights.
            c.polygon({{x - rx * 0.06, y}, {x, y - ry * (0.3 + 0.15 * std::sin(i + phase * 6))}, {x + rx * 0.06, y}},
                      colour.withAlpha(0.9));
        }
        return true;
    }
    if (kind == "blade") {
        c.arc(cx, cy + r * 0.5, r * 0.7, r * 0.98, -165 + phase * 20, -15 + phase * 20, colour.withAlpha(0.85));
        // The core arc is thinner and 15 degrees shorter at both ends, so the colour beneath shows
        // as a border. Both turn together by 20 degrees.
        c.arc(cx, cy + r * 0.5, r * 0.82, r * 0.94, -150 + phase * 20, -30 + phase * 20, core);
        return true;
    }
    if (kind == "sword") {
        const Colour hilt = colourOf(j, "hilt", "#7a4a1e");
        c.polygon({{cx, h - 2}, {cx - w * 0.14, h * 0.3}, {cx, h * 0.22}, {cx + w * 0.14, h * 0.3}}, colour);
        // The highlight spans just the left side of the blade, from its tip to near the guard; the
        // blade points down.
        c.polygon({{cx, h - 6}, {cx - w * 0.04, h * 0.32}, {cx, h * 0.26}}, core);
        c.rect(w * 0.12, h * 0.17, w * 0.88, h * 0.23, 2, hilt);
        c.rect(cx - w * 0.06, 2, cx + w * 0.06, h * 0.18, 2, hilt);
        return true;
    }
    if (kind == "rubble") {
        const int n = 5;
        for (int i = 0; i < n; ++i) {
            const double a = rad(72.0 * i + phase * 50), d = r * 0.45;
            // The stones' sizes cycle through 0.28, 0.34 and 0.40 of r, and their ring is
            // flattened to 0.6 of its height.
            const double x = cx + d * std::cos(a), y = cy + d * std::sin(a) * 0.6, s = r * (0.28 + 0.06 * (i % 3));
            c.polygon({{x - s, y}, {x - s * 0.3, y - s * 0.8}, {x + s * 0.7, y - s * 0.5}, {x + s, y + s * 0.4},
                       {x, y + s * 0.8}},
                      colour.mix(dark, 0.25 * (i % 2)));
        }
        return true;
    }
    if (kind == "crater") {
        const double rx = w / 2 - 1, ry = h / 2 - 1;
        c.fill(0, 0, w, h, [](double, double) { return true; }, [&](double x, double y) {
            const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
            // The fill covers the whole canvas, so pixels outside the ellipse must come back fully
            // transparent.
            if (d > 1)
                return Colour{0, 0, 0, 0};
            const Colour rim = colour.mix(core, 0.3);
            // The rim colour starts at d 0.75; inside it the ground goes from dark at the centre
            // towards the main colour. Alpha stays full up to d 0.875 and drops to 0 at the rim.
            return (d > 0.75 ? rim : dark.mix(colour, d)).withAlpha(std::clamp((1 - d) * 8, 0.0, 1.0));
        });
        return true;
    }
    if (kind == "lightning") {
        const auto pts = bolt(w, h, phase);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            // The minimum widths keep both the halo and the core visible on a narrow canvas, where
            // a share of w would fall below a pixel.
            c.capsule(pts[i - 1][0], pts[i - 1][1], pts[i][0], pts[i][1], std::max(2.0, w * 0.08), colour.withAlpha(0.6));
            c.capsule(pts[i - 1][0], pts[i - 1][1], pts[i][0], pts[i][1], std::max(1.0, w * 0.03), core);
        }
        return true;
    }
    if (kind == "meteor") {
        // A burning rock falling from the upper right: its tail, then the rock.
        const double rr = r * 0.32, mx = w * 0.3, my = h * 0.7;
        c.polygon({{mx - rr, my}, {w - 2, 2}, {mx + rr, my}}, [&](double x, double y) {
            // t is 0 at the rock and reaches 1 at the distance of the upper right corner, so the
            // tail cools and vanishes on the way.
            const double t = std::clamp(std::hypot(x - mx, y - my) / std::hypot(w - mx, my), 0.0, 1.0);
            return core.mix(colour, t).withAlpha(1 - t);
        });
        c.radial(mx, my, rr * 1.6, colour.withAlpha(0.8), colour.withAlpha(0));
        c.circle(mx, my, rr, dark);
        c.circle(mx - rr * 0.3, my - rr * 0.3, rr * 0.35, colour);
        return true;
    }
    if (kind == "ice") {
        for (int i = 0; i < 6; ++i) {
            // Long and short spikes alternate at 0.95 and 0.7 of r. Each sixth of the phase flips
            // the parity, so the two sets trade places and the crystal twinkles.
            const double a = rad(60.0 * i - 90), len = r * (0.7 + 0.25 * ((i + int(phase * 6)) % 2));
            const double x1 = cx + len * std::cos(a), y1 = cy + len * std::sin(a);
            // This is the spike's own angle plus 90 degrees, so its base lies across its length.
            const double side = rad(60.0 * i), s = r * 0.14;
            c.polygon({{cx + s * std::cos(side), cy + s * std::sin(side)}, {x1, y1},
                       {cx - s * std::cos(side), cy - s * std::sin(side)}},
                      colour.withAlpha(0.9));
            c.capsule(cx, cy, x1, y1, std::max(1.0, r * 0.03), core);
        }
        c.radial(cx, cy, r * 0.4, core, colour.withAlpha(0));
        return true;
    }
    if (kind == "diamond") {
        c.polygon({{cx, 2}, {w - 2, cy * 0.8}, {cx, h - 2}, {2, cy * 0.8}}, colour);
        // The upper right facet is lightened and the lower left one darkened over the plain shape,
        // which reads as light from one side.
        c.polygon({{cx, 2}, {w - 2, cy * 0.8}, {cx, cy * 0.8}}, core.mix(colour, 0.4));
        c.polygon({{2, cy * 0.8}, {cx, cy * 0.8}, {cx, h - 2}}, colour.mix(dark, 0.3));
        return true;
    }
    if (kind == "energy") {
        c.radial(cx, cy, r, colour.withAlpha(0.5), colour.withAlpha(0));
        c.radial(cx, cy, r * 0.55, core, colour);
        // Three arcs of 60 degrees with equal gaps turn by 120 degrees, one full step, so the last
        // phase meets the first.
        for (int i = 0; i < 3; ++i)
            c.arc(cx, cy, r * 0.62, r * 0.7, i * 120 + phase * 120, i * 120 + 60 + phase * 120, core.withAlpha(0.8));
        return true;
    }
    if (kind == "banner") {
        const Colour trim = colourOf(j, "trim", "#ffd23c");
        // The notched ribbon ends go first; the plate then covers their inner sides.
        c.polygon({{2, h * 0.3}, {w * 0.1, h * 0.5}, {2, h * 0.8}, {w * 0.16, h * 0.8}, {w * 0.16, h * 0.3}}, dark);
        c.polygon({{w - 2, h * 0.3}, {w * 0.9, h * 0.5}, {w - 2, h * 0.8}, {w * 0.84, h * 0.8}, {w * 0.84, h * 0.3}}, dark);
        c.rect(w * 0.12, h * 0.12, w * 0.88, h * 0.88, h * 0.12, trim);
        c.rect(w * 0.14, h * 0.18, w * 0.86, h * 0.82, h * 0.1, colour);
        const std::string text = j.value("text", std::string());
        if (!text.empty()) {
            // The word takes at most 60% of the width. On a 200 by 60 banner two letters are
            // limited by the height to cells of 27, seven by the width to about 17.
            const double cell = std::min(h * 0.45, w * 0.6 / double(text.size()));
            glyphs(c, text, cx - cell * double(text.size()) / 2, cy - cell * 0.7, cell, 1.1, core, dark);
        }
        return true;
    }
    if (kind == "glyph") {
        const std::string text = j.value("text", std::string("1"));
        // Glyphs are 1.4 cells high, so dividing by 1.45 leaves a narrow margin above and below.
        const double cell = std::min(h / 1.45, w / double(text.size()));
        glyphs(c, text, cx - cell * double(text.size()) / 2, cy - cell * 0.7, cell, 1.3, colour, dark);
        return true;
    }
    if (kind == "finger") {
        const Colour nail = colourOf(j, "nail", "#f7e3d3");
        // Each part is laid twice, larger and darker and then in its own colour, to leave an
        // outline.
        c.capsule(cx, h * 0.14, cx, h * 0.55, w * 0.16, colour.mix(dark, 0.3));
        c.capsule(cx, h * 0.14, cx, h * 0.55, w * 0.13, colour);
        c.rect(w * 0.2, h * 0.5, w * 0.85, h - 2, w * 0.18, colour.mix(dark, 0.3));
        c.rect(w * 0.23, h * 0.52, w * 0.82, h - 5, w * 0.16, colour);
        c.ellipse(cx, h * 0.13, w * 0.08, h * 0.05, nail);
        return true;
    }
    if (kind == "eggTop" || kind == "eggBottom") {
        const Colour spot = colourOf(j, "spot", "#e05a8a");
        const bool top = kind == "eggTop";
        // The two halves of one egg, broken along a zigzag.
        std::vector<std::array<double, 2>> shape;
        for (int i = 0; i <= 24; ++i) {
            // The curved side takes 25 points, 7.5 degrees apart: 180 to 360 for the top half,
            // which bulges upwards, and 0 to 180 for the bottom one.
            const double a = rad(top ? 180 + 7.5 * i : 7.5 * i);
            const double ry = top ? h - 2 : h - 2;
            shape.push_back({cx + (w / 2 - 2) * std::cos(a), (top ? h - 1 : 1) + ry * std::sin(a) * (top ? 1 : 1)});
        }
        for (int i = 0; i <= 8; ++i)
            shape.push_back({(top ? 2 : w - 2) + (top ? 1 : -1) * (w - 4) * i / 8.0, (top ? h - 1 : 1) + (i % 2 ? (top ? -8 : 8) : 0)});
        c.polygon(shape, colour);
        c.circle(cx - w * 0.15, top ? h * 0.55 : h * 0.4, r * 0.16, spot);
        c.circle(cx + w * 0.2, top ? h * 0.7 : h * 0.3, r * 0.1, spot);
        return true;
    }
    if (kind == "flag") {
        const Colour pole = colourOf(j, "pole", "#5a3a1a");
        c.rect(w * 0.08, 2, w * 0.16, h - 2, 2, pole);
        // The free corner sways by 4 pixels either way over the phase, while the two at the pole
        // stay still.
        c.polygon({{w * 0.16, h * 0.06}, {w - 2, h * 0.2 + 4 * std::sin(phase * 6.28)}, {w * 0.16, h * 0.5}}, colour);
        return true;
    }
    if (kind == "streak") {
        c.fill(0, 0, w, h, [](double, double) { return true; }, [&](double x, double y) {
            const double across = std::abs(y - cy) / (h / 2), along = x / w;
            // The streak brightens from nothing at the left to full strength at about 77% of the
            // width, and fades towards its upper and lower edges.
            const double a = std::clamp(1 - across * across, 0.0, 1.0) * std::clamp(along * 1.3, 0.0, 1.0);
            return core.mix(colour, across).withAlpha(a);
        });
        return true;
    }
    if (kind == "emblem") {
        c.rect(2, 2, w - 2, h - 2, h * 0.3, dark);
        c.rect(5, 5, w - 5, h - 5, h * 0.25, colour);
        c.polygon(star(cx, cy, 5, r * 0.35, r * 0.85, -90), core);
        return true;
    }
    if (kind == "pickup") {
        c.ellipse(cx, cy + r * 0.1, r * 0.9, r * 0.75, dark);
        // Smaller and set slightly higher than the dark ellipse, it leaves 0.05 r of rim at the
        // top but 0.15 r at the bottom, which gives the item thickness.
        c.ellipse(cx, cy + r * 0.05, r * 0.8, r * 0.65, colour);
        c.ellipse(cx - r * 0.25, cy - r * 0.2, r * 0.22, r * 0.15, core.withAlpha(0.8));
        return true;
    }
    if (kind == "frame") {
        // The running light around a skill button's frame: a rounded square edge with a bright
        // spot that the phase moves round it.
        c.fill(0, 0, w, h, [&](double x, double y) {
            // The fourth power in place of the square gives an ellipse with squared-off sides. d
            // is 1 two pixels inside the canvas edge, and the band from 0.88 to 1 forms the frame.
            const double d = std::pow(std::pow(std::abs(x - cx) / (w / 2 - 2), 4) + std::pow(std::abs(y - cy) / (h / 2 - 2), 4), 0.25);
            return d > 0.88 && d <= 1;
        }, colour.withAlpha(0.9));
        const double t = phase * 4;
        // The whole part of t picks the side, clockwise from the top, and the fraction the place
        // along it. Phase 0.375 gives t 1.5: side 1, halfway down the right. The remainder sends
        // phase 1 back to the start.
        const int side = int(t) % 4;
        const double f = t - std::floor(t), m = 6;
        const double px = side == 0 ? m + f * (w - 2 * m) : side == 1 ? w - m : side == 2 ? w - m - f * (w - 2 * m) : m;
        const double py = side == 0 ? m : side == 1 ? m + f * (h - 2 * m) : side == 2 ? h - m : h - m - f * (h - 2 * m);
        c.radial(px, py, w * 0.16, core, colour.withAlpha(0));
        return true;
    }
    // No branch matched, and nothing has been painted.
    return false;
}

// Draws one frame of an effect. The two main colours are resolved here with their defaults and
// handed on to drawSubject, which takes the kinds this function doesn't match. An unknown kind
// therefore returns false with the canvas untouched.
bool drawEffect(Canvas& c, const std::string& kind, const Json& j, double phase)
{
    const double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1;
    const Colour core = colourOf(j, "core", "#ffffff");
    const Colour colour = colourOf(j, "colour", "#ffb43a");
    if (kind == "flash") {
        const int spikes = j.value("spikes", 8);
        c.radial(cx, cy, r, colour.withAlpha(0.55), colour.withAlpha(0));
        // Over the phase the star turns by half the distance between two tips: 22.5 degrees for 8
        // spikes.
        c.polygon(star(cx, cy, spikes, r * 0.32, r * 0.95, -90 + 180.0 / spikes * phase),
                  [&](double x, double y) {
                      const double d = std::hypot(x - cx, y - cy) / r;
                      // The factor of 1.4 brings the full colour in at about 0.71 of r, leaving
                      // the tips in one colour.
                      return core.mix(colour, std::clamp(d * 1.4, 0.0, 1.0));
                  });
        c.radial(cx, cy, r * 0.35, core, core.withAlpha(0.6));
        return true;
    }
    if (kind == "spark") {
        c.radial(cx, cy, r, colour.withAlpha(0.6), colour.withAlpha(0));
        c.polygon(star(cx, cy, 4, r * 0.16, r * 0.98, -90), [&](double x, double y) {
            const double d = std::hypot(x - cx, y - cy) / r;
            return core.mix(colour, std::clamp(d * 1.6, 0.0, 1.0));
        });
        c.circle(cx, cy, r * 0.18, core);
        return true;
    }
    if (kind == "ring") {
        // The outer radius stays put while the inner one grows from 0.55 r to 0.8 r, so the ring
        // thins out. The core line takes the middle 30% of whatever width is left.
        const double inner = r * (0.55 + 0.25 * phase);
        c.arc(cx, cy, inner, r, -180, 180, colour.withAlpha(0.85));
        c.arc(cx, cy, inner + (r - inner) * 0.35, inner + (r - inner) * 0.65, -180, 180, core);
        return true;
    }
    if (kind == "glow") {
        c.radial(cx, cy, r, core, colour.withAlpha(0));
        return true;
    }
    if (kind == "coin") {
        // The width follows the cosine as in a coin turning: full at phase 0, narrowest at 0.5,
        // full again at 1. The floor of 0.12 keeps a sliver visible when it is edge-on.
        const double squash = std::max(0.12, std::abs(std::cos(M_PI * phase)));
        const Colour rim = colourOf(j, "rim", "#b07a12");
        c.ellipse(cx, cy, r * squash, r, rim);
        c.ellipse(cx, cy, r * squash * 0.8, r * 0.8, colour);
        c.ellipse(cx - r * squash * 0.25, cy - r * 0.3, r * squash * 0.18, r * 0.25, core.withAlpha(0.8));
        return true;
    }
    if (kind == "portal") {
        // An upright gate: a ring of light filling the canvas, its swirl turned by the phase.
        const double rx = w / 2 - 1, ry = h / 2 - 1;
        c.ellipse(cx, cy, rx, ry, colour.withAlpha(0.85));
        c.ellipse(cx, cy, rx * 0.78, ry * 0.84, core.mix(colour, 0.35).withAlpha(0.9));
        for (int i = 0; i < 3; ++i) {
            // Three lights a third of a turn apart make one full circuit over the phase.
            const double a = 2 * M_PI * (phase + i / 3.0);
            c.ellipse(cx + std::cos(a) * rx * 0.45, cy + std::sin(a) * ry * 0.55, rx * 0.16, ry * 0.1, core);
        }
        return true;
    }
    if (kind == "orb") {
        c.radial(cx, cy, r, colour.withAlpha(0.7), colour.withAlpha(0));
        c.arc(cx, cy, r * 0.55, r * 0.8, 360 * phase, 360 * phase + 220, core.withAlpha(0.85));
        // The bright centre goes over the arc and softens its inner side.
        c.radial(cx, cy, r * 0.45, core, colour.withAlpha(0.8));
        return true;
    }
    if (kind == "gem") {
        // The size starts at 0.85, pulses between 0.7 and 1.0, and returns to its start at phase
        // 1; the glow's alpha follows it.
        const double s = 0.85 + 0.15 * std::sin(2 * M_PI * phase);
        c.radial(cx, cy, r, colour.withAlpha(0.5 * s), colour.withAlpha(0));
        c.polygon({{cx, cy - r * 0.8 * s}, {cx + r * 0.6 * s, cy - r * 0.2 * s}, {cx, cy + r * 0.8 * s},
                   {cx - r * 0.6 * s, cy - r * 0.2 * s}},
                  colour);
        c.polygon({{cx, cy - r * 0.8 * s}, {cx + r * 0.6 * s, cy - r * 0.2 * s}, {cx, cy - r * 0.05}}, core.withAlpha(0.8));
        return true;
    }
    return drawSubject(c, kind, j, phase, core, colour);
}

} // namespace contentgen

namespace contentgen {

namespace {

// Tests a point against the rounded box by its distance to the nearest point of the box shrunk by
// r. In a 10 by 10 box with r 3, (1, 1) is nearest to (3, 3): 8 <= 9, inside; (0, 0) gives 18,
// outside. A box whose sides have crossed contains nothing.
bool inRoundRect(double x, double y, double x0, double y0, double x1, double y1, double r)
{
    if (x < x0 || x > x1 || y < y0 || y > y1)
        return false;
    // The radius can't exceed half the shorter side; beyond that the clamps below would get a
    // lower bound above the upper one, which std::clamp doesn't allow.
    r = std::min(r, std::min(x1 - x0, y1 - y0) / 2);
    const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    const double ex = x - cx, ey = y - cy;
    return ex * ex + ey * ey <= r * r;
}

// A rounded rectangle: the edge as a ring, the fill inside it, the gloss over the fill's top.
void frame(Canvas& c, double x0, double y0, double x1, double y1, const Json& p)
{
    const double r = p.value("radius", 6.0);
    const double b = p.value("border", 2.0);
    const Colour fill = colourOf(p, "fill", "#dfe5ee");
    if (p.contains("edge") && b > 0) {
        const Colour edge = colourOf(p, "edge", "#000000");
        // The edge is painted as a ring, not as a full plate, so a translucent fill shows the
        // background and not the edge colour. The inner radius is smaller by b, which keeps the
        // two curves concentric.
        c.fill(
            x0, y0, x1, y1,
            [=](double x, double y) {
                return inRoundRect(x, y, x0, y0, x1, y1, r) &&
                       !inRoundRect(x, y, x0 + b, y0 + b, x1 - b, y1 - b, std::max(0.0, r - b));
            },
            edge);
    }
    // Without an edge the fill reaches the rim.
    const double ib = p.contains("edge") ? b : 0;
    const double ir = std::max(0.0, r - ib);
    c.fill(
        x0 + ib, y0 + ib, x1 - ib, y1 - ib,
        [=](double x, double y) { return inRoundRect(x, y, x0 + ib, y0 + ib, x1 - ib, y1 - ib, ir); }, fill);
    if (p.contains("gloss")) {
        const Colour gloss = colourOf(p, "gloss", "#ffffff");
        // The gloss begins one pixel below the top of the fill.
        const double g0 = y0 + ib + 1, g1 = y0 + ib + 1 + p.value("glossHeight", 4.0);
        c.fill(
            x0 + ib, g0, x1 - ib, g1,
            [=](double x, double y) {
                // The second test clips the strip to the fill's rounded corners, one pixel in from
                // its sides.
                return y >= g0 && y <= g1 &&
                       inRoundRect(x, y, x0 + ib + 1, y0 + ib, x1 - ib - 1, y1 - ib, ir);
            },
            gloss);
    }
}

// Unlike frame(), this lays the edge as a whole disc beneath the fill, so a translucent fill lets
// it show through. Without an edge key the border is ignored and the fill takes the full radius.
void disk(Canvas& c, double cx, double cy, double r, const Json& p)
{
    const double b = p.value("border", 2.0);
    if (p.contains("edge") && b > 0)
        c.circle(cx, cy, r, colourOf(p, "edge", "#000000"));
    c.circle(cx, cy, p.contains("edge") ? r - b : r, colourOf(p, "fill", "#ffffff"));
}

// A five-pointed star centred in the box, its outer radius r.
std::vector<std::array<double, 2>> starPoints(double cx, double cy, double r)
{
    std::vector<std::array<double, 2>> pts;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and steps by 36 degrees, tip and valley in turn.
        const double a = -1.5707963267948966 + i * 3.141592653589793 / 5;
        const double rr = i % 2 ? r * 0.45 : r;
        pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return pts;
}

// Draws a named mark in a box 64 units wide and high, centred in the area w by h; the shorter side
// sets the scale. A name that matches no branch, including an empty one, draws nothing, which lets
// callers pass an optional symbol straight in.
void symbol(Canvas& c, const std::string& name, double w, double h, const Colour& ink)
{
    const double k = std::min(w, h) / 64;
    auto X = [&](double x) { return w / 2 + x * k; };
    auto Y = [&](double y) { return h / 2 + y * k; };
    const double line = 5 * k;
    if (name == "check") {
        c.capsule(X(-14), Y(0), X(-4), Y(11), line, ink);
        c.capsule(X(-4), Y(11), X(15), Y(-12), line, ink);
    } else if (name == "cross") {
        c.capsule(X(-12), Y(-12), X(12), Y(12), line, ink);
        c.capsule(X(-12), Y(12), X(12), Y(-12), line, ink);
    } else if (name == "info") {
        c.circle(X(0), Y(-13), line * 1.1, ink);
        c.capsule(X(0), Y(-3), X(0), Y(15), line, ink);
    } else if (name == "warning") {
        c.capsule(X(0), Y(-14), X(0), Y(4), line, ink);
        c.circle(X(0), Y(14), line * 1.1, ink);
    } else if (name == "plus") {
        c.capsule(X(-13), Y(0), X(13), Y(0), line, ink);
        c.capsule(X(0), Y(-13), X(0), Y(13), line, ink);
    } else if (name == "star") {
        c.polygon(starPoints(X(0), Y(1), 20 * k), ink);
    } else if (name == "lock") {
        c.arc(X(0), Y(-4), 8 * k, 13 * k, 180, 360, ink);
        // The arc's band runs from 8 to 13, so legs centred at 10.5 and 2.5 to each side continue
        // it without a step.
        c.capsule(X(-10.5), Y(-4), X(-10.5), Y(2), 2.5 * k, ink);
        c.capsule(X(10.5), Y(-4), X(10.5), Y(2), 2.5 * k, ink);
        c.rect(X(-16), Y(0), X(16), Y(22), 4 * k, ink);
    } else if (name == "clock") {
        c.arc(X(0), Y(0), 15 * k, 20 * k, 0, 360, ink);
        c.capsule(X(0), Y(0), X(0), Y(-11), line * 0.7, ink);
        c.capsule(X(0), Y(0), X(8), Y(4), line * 0.7, ink);
    } else if (name == "arrow") {
        c.polygon({{X(0), Y(-18)}, {X(15), Y(0)}, {X(6), Y(0)}, {X(6), Y(16)}, {X(-6), Y(16)}, {X(-6), Y(0)}, {X(-15), Y(0)}}, ink);
    } else if (name == "arrowDown" || name == "arrowLeft" || name == "arrowRight") {
        // The arrow turned: down, left or right.
        const std::vector<std::pair<double, double>> up = {{0, -18}, {15, 0}, {6, 0}, {6, 16}, {-6, 16}, {-6, 0}, {-15, 0}};
        // Swapping or negating the coordinates turns the shape: the tip (0, -18) goes to (0, 18)
        // for down, (-18, 0) for left and (18, 0) for right.
        std::vector<std::array<double, 2>> turned;
        for (const auto& [x, y] : up)
            turned.push_back(name == "arrowDown"   ? std::array{X(x), Y(-y)}
                             : name == "arrowLeft" ? std::array{X(y), Y(x)}
                                                   : std::array{X(-y), Y(x)});
        c.polygon(turned, ink);
    } else if (name == "shield") {
        c.polygon({{X(0), Y(-20)}, {X(17), Y(-13)}, {X(14), Y(8)}, {X(0), Y(20)}, {X(-14), Y(8)}, {X(-17), Y(-13)}}, ink);
    } else if (name == "bolt") {
        c.polygon({{X(4), Y(-22)}, {X(-12), Y(3)}, {X(-1), Y(3)}, {X(-5), Y(22)}, {X(12), Y(-4)}, {X(1), Y(-4)}}, ink);
    } else if (name == "envelope") {
        c.rect(X(-18), Y(-12), X(18), Y(13), 3 * k, ink);
        // The flap is a translucent shadow over the ink, so it shows on a light ink whatever its
        // hue.
        c.polygon({{X(-18), Y(-12)}, {X(18), Y(-12)}, {X(0), Y(3)}}, Colour{0, 0, 0, 0.35});
    } else if (name == "gear") {
        c.arc(X(0), Y(0), 6 * k, 15 * k, 0, 360, ink);
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            // The teeth start at 13, inside the ring's outer radius of 15, so no gap opens between
            // them and the wheel.
            c.capsule(X(13 * std::cos(a)), Y(13 * std::sin(a)), X(19 * std::cos(a)), Y(19 * std::sin(a)), 3.5 * k, ink);
        }
    } else if (name == "flag") {
        c.capsule(X(-12), Y(-20), X(-12), Y(20), 2.5 * k, ink);
        c.polygon({{X(-10), Y(-20)}, {X(16), Y(-12)}, {X(-10), Y(-3)}}, ink);
    } else if (name == "gift") {
        c.rect(X(-16), Y(-6), X(16), Y(18), 2 * k, ink);
        c.rect(X(-18), Y(-12), X(18), Y(-5), 2 * k, ink);
        c.circle(X(-6), Y(-16), 5 * k, ink);
        c.circle(X(6), Y(-16), 5 * k, ink);
    } else if (name == "bag") {
        c.arc(X(0), Y(-10), 6 * k, 10 * k, 180, 360, ink);
        c.rect(X(-16), Y(-10), X(16), Y(18), 5 * k, ink);
    } else if (name == "orb") {
        c.circle(X(0), Y(0), 16 * k, ink);
        c.circle(X(-5), Y(-5), 5 * k, Colour{1, 1, 1, 0.6});
    } else if (name == "skull") {
        c.circle(X(0), Y(-4), 16 * k, ink);
        c.rect(X(-9), Y(6), X(9), Y(18), 3 * k, ink);
    }
}

} // namespace

// Draws one piece of the interface, chosen by kind, with its settings in p. False means an unknown
// kind or, for lettering, a caption that could not be drawn; in that case a plate and symbol may
// already be on the canvas.
bool drawSkin(Canvas& c, const std::string& kind, const Json& p)
{
    const double w = c.width(), h = c.height();
    if (kind == "clear")
        return true;
    if (kind == "frame") {
        frame(c, 0, 0, w, h, p);
        return true;
    }
    if (kind == "bar") {
        // The bar spans the full width, but y0 and y1 can limit its height within the canvas.
        frame(c, 0, p.value("y0", 0.0), w, p.value("y1", h), p);
        return true;
    }
    if (kind == "disk") {
        disk(c, w / 2, h / 2, std::min(w, h) / 2, p);
        return true;
    }
    if (kind == "backdrop") {
        // A vertical gradient with one band of flat colour, so a screenshot can sample both.
        const Colour top = colourOf(p, "top", "#000000");
        const Colour bottom = colourOf(p, "bottom", "#ffffff");
        const Colour band = colourOf(p, "band", "#ff0000");
        // With both defaults at 0 no row satisfies the range, so there is no band unless it is
        // asked for.
        const double b0 = p.value("bandTop", 0.0), b1 = p.value("bandBottom", 0.0);
        for (int y = 0; y < c.height(); ++y) {
            // Dividing by h - 1 makes the last row exactly the bottom colour; a canvas one row
            // high would divide by zero and takes the top colour instead.
            const Colour row = (y >= b0 && y < b1) ? band : top.mix(bottom, h > 1 ? y / (h - 1) : 0);
            for (int x = 0; x < c.width(); ++x)
                c.set(x, y, row);
        }
        return true;
    }
    if (kind == "spinner") {
        // A strip of square frames; in frame i the i-th of the ring's dots is lit.
        const int frames = std::max(1, int(w / h));
        const Colour lit = colourOf(p, "fill", "#ffd23c");
        const Colour dim = colourOf(p, "edge", "#8d99ae");
        for (int i = 0; i < frames; ++i)
            for (int j = 0; j < frames; ++j) {
                const double a = 2 * 3.14159265358979 * j / frames;
                // Sine for x and negated cosine for y start the ring at the top and run it
                // clockwise, so the lit dot advances that way from frame to frame.
                const double cx = h * i + h / 2 + std::sin(a) * h * 0.36, cy = h / 2 - std::cos(a) * h * 0.36;
                c.circle(cx, cy, h * 0.08, j == i ? lit : dim.withAlpha(0.6));
            }
        return true;
    }
    if (kind == "marker") {
        const double r = std::min(w, h) / 2;
        const double b = p.value("border", 1.0);
        // On a tall canvas this is an upright pill touching both ends; on a square one the two end
        // points meet and it becomes a disc.
        c.capsule(w / 2, r, w / 2, h - r, r, colourOf(p, "edge", "#000000"));
        c.capsule(w / 2, r, w / 2, h - r, r - b, colourOf(p, "fill", "#ffffff"));
        return true;
    }
    if (kind == "star") {
        const double r = std::min(w, h) / 2;
        if (p.contains("edge"))
            c.polygon(starPoints(w / 2, h / 2 + r * 0.08, r - 1), colourOf(p, "edge", "#000000"));
        // The star sits 8% of r low because its lower tips reach only about 0.81 r below the
        // centre, against a full r above it. The fill's radius shrinks by more than the border
        // width, since the slanted sides move in less than the tips do.
        c.polygon(starPoints(w / 2, h / 2 + r * 0.08, r - 1 - p.value("border", 2.0) * 1.6), colourOf(p, "fill", "#ffffff"));
        return true;
    }
    if (kind == "label") {
        // A plate with a word of the stroke glyphs or a symbol on it (captions, locked cells).
        frame(c, 0, 0, w, h, p);
        const std::string text = p.value("text", std::string());
        // Taking at least one character avoids dividing by zero for a label that has only a
        // symbol.
        const double cell = std::min(h * 0.55, w * 0.8 / std::max<std::size_t>(1, text.size()));
        glyphs(c, text, w / 2 - cell * double(text.size()) / 2, h / 2 - cell * 0.7, cell, 1.2,
               colourOf(p, "ink", "#ffffff"), colourOf(p, "edge", "#000000"));
        // The symbol shares the centre with the text and goes on top of it.
        symbol(c, p.value("symbol", std::string()), w, h, colourOf(p, "ink", "#ffffff"));
        return true;
    }
    if (kind == "ground") {
        // The hub: a sky over a field, the horizon at `horizon`, a stone pad under each spot.
        const Colour skyTop = colourOf(p, "skyTop", "#3a6ea5"), skyBottom = colourOf(p, "skyBottom", "#a9d3f0");
        const Colour near = colourOf(p, "grassNear", "#3f7a2e"), far = colourOf(p, "grassFar", "#7fb850");
        const double horizon = p.value("horizon", h / 3);
        for (int y = 0; y < c.height(); ++y) {
            // The sky reaches its lower colour on the row just above a whole-numbered horizon.
            // Below it the grass goes from far to near; the max() avoids dividing by zero when the
            // horizon is at the bottom.
            const Colour row = y < horizon ? skyTop.mix(skyBottom, horizon > 1 ? y / (horizon - 1) : 0)
                                           : far.mix(near, (y - horizon) / std::max(1.0, h - horizon));
            for (int x = 0; x < c.width(); ++x)
                c.set(x, y, row);
        }
        const Colour rim = colourOf(p, "padEdge", "#5a4a32"), pad = colourOf(p, "pad", "#a08a62");
        const double rx = p.value("padW", 60.0) / 2, ry = p.value("padH", 24.0) / 2;
        for (const auto& spot : p.value("spots", Json::array())) {
            // Each spot is an [x, y] pair in canvas pixels; at() throws if one has fewer than two
            // entries.
            const double x = spot.at(0).get<double>(), y = spot.at(1).get<double>();
            c.ellipse(x, y, rx, ry, rim);
            c.ellipse(x, y, rx - 3, ry - 3, pad);
        }
        return true;
    }
    if (kind == "lettering") {
        // A plate (with a fill) or none, a symbol above the middle (with a text) and a line of
        // text in the system font: the title's Start, the settings button, the overlay's buttons.
        if (p.contains("fill"))
            frame(c, 0, 0, w, h, p);
        const std::string text = p.value("text", std::string());
        const std::string mark = p.value("symbol", std::string());
        if (!mark.empty()) {
            // With a text the symbol is centred in the upper 66% and the text goes to 82% of the
            // height: at h 100, rows 33 and 82. Alone, either one is centred.
            const double area = text.empty() ? h : h * 0.66;
            symbol(c, mark, w, area, colourOf(p, "symbolInk", "#ffffff"));
        }
        if (text.empty())
            return true;
        const double cy = p.value("textY", mark.empty() ? h / 2 : h * 0.82);
        std::string error;
        // The size is a whole number of pixels, 40% of the height by default, cut down to an int.
        // A rim of 0 means no outline.
        if (!drawCaptionAt(c, text, w / 2, cy, p.value("textSize", static_cast<int>(h * 0.4)),
                           colourOf(p, "ink", "#ffffff"), colourOf(p, "textEdge", "#000000"), p.value("rim", 0),
                           &error)) {
            std::fprintf(stderr, "contentgen: %s\n", error.c_str());
            return false;
        }
        return true;
    }
    if (kind == "icon") {
        const std::string name = p.value("symbol", std::string());
        // The warning sign gets a triangular plate, an edge with a smaller fill over it; other
        // names get a disc one pixel inside the canvas.
        if (name == "warning") {
            const Colour edge = colourOf(p, "edge", "#000000");
            const Colour fill = colourOf(p, "fill", "#ffd23f");
            c.polygon({{w / 2, 2}, {w - 2, h - 4}, {2, h - 4}}, edge);
            c.polygon({{w / 2, 8}, {w - 8, h - 7}, {8, h - 7}}, fill);
        } else {
            disk(c, w / 2, h / 2, std::min(w, h) / 2 - 1, p);
        }
        symbol(c, name, w, h, colourOf(p, "ink", "#ffffff"));
        return true;
    }
    return false;
}

namespace {

// Smooth value noise from a fixed lattice hash, so the picture is the same on every run.
double lattice(int x, int y, int seed)
{
    // Unsigned arithmetic wraps by definition, so large products and negative coordinates are well
    // defined and give the same hash each time.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits map to 0 through 1, both ends included.
    return double((h ^ (h >> 16)) & 0xffff) / 65535.0;
}

double smoothNoise(double x, double y, int seed)
{
    // floor() and not a plain cast, which would round towards zero: -0.3 must fall in cell -1 with
    // a fraction of 0.7, or the cells around zero would mirror.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    // This curve is flat at 0 and 1, so neighbouring cells join without a visible crease.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = lattice(x0, y0, seed), b = lattice(x0 + 1, y0, seed);
    const double c = lattice(x0, y0 + 1, seed), d = lattice(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

double fractal(double x, double y, int seed)
{
    double sum = 0, amp = 0.5, f = 1;
    // Each octave has twice the detail and half the strength of the one before, and its own seed
    // so that the patterns don't repeat one another.
    for (int o = 0; o < 4; ++o, amp *= 0.5, f *= 2)
        sum += amp * smoothNoise(x * f, y * f, seed + o);
    // The strengths add up to 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375; dividing by that brings the
    // result back to 0 through 1.
    return sum / 0.9375;
}

// Distance from a point to a segment, ends included. From (0, 0) to (10, 0), the point (13, 4)
// projects to t 1.3, is held at 1 and measures 5 from the end. A segment of zero length is treated
// as its single point.
double segmentDistance(double px, double py, const std::array<double, 2>& a, const std::array<double, 2>& b)
{
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((px - a[0]) * dx + (py - a[1]) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(px - a[0] - t * dx, py - a[1] - t * dy);
}

// Clamping first keeps out-of-range colours from wrapping round in the conversion; 0.5 becomes
// 128.
std::uint8_t byte(double v)
{
    return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

} // namespace

// Returns width * height opaque RGBA pixels, row by row. Landmarks are in map pixels and their
// order matters: a road joins each one to the next. The ground is finished on all threads before
// the towns are blended over it.
std::vector<std::uint8_t> drawWorld(int width, int height, const std::vector<std::array<double, 2>>& landmarks,
                                    const Json& params)
{
    const Colour sea = colourOf(params, "sea", "#2a5d8f"), shore = colourOf(params, "shore", "#d9c48a");
    const Colour grass = colourOf(params, "grass", "#5f9a46"), hill = colourOf(params, "hill", "#8a7a52");
    const Colour road = colourOf(params, "road", "#c9a66b");
    // At the default one cell of the coarsest noise is 300 pixels wide; a larger value makes
    // smaller land masses.
    const double scale = params.value("noiseScale", 1.0 / 300);
    std::vector<std::uint8_t> out(std::size_t(width) * height * 4);
    // The land rises near the landmarks so that every town stands on ground. Rows are
    // independent, so they are shared out among threads.
    std::atomic<int> nextRow{0};
    auto rows = [&] {
        // The atomic increment hands each row to exactly one thread, so the threads write to
        // separate parts of the buffer and need no lock.
        for (int y = nextRow++; y < height; y = nextRow++)
            for (int x = 0; x < width; ++x) {
                // Centred on zero: negative values become sea, so without landmarks the shares of
                // land and water are roughly even.
                double land = fractal(x * scale, y * scale, 7) - 0.5;
                double near2 = 1e18;
                for (const auto& l : landmarks)
                    near2 = std::min(near2, (x - l[0]) * (x - l[0]) + (y - l[1]) * (y - l[1]));
                // The lift is 0.45 at a landmark and about 0.27 at 160 pixels. With no landmarks
                // near2 keeps its huge start value and the lift is 0.
                land += 0.45 * std::exp(-near2 / (2 * 160.0 * 160.0));
                double onRoad = 1e9;
                for (std::size_t i = 1; i < landmarks.size(); ++i) {
                    const auto& a = landmarks[i - 1];
                    const auto& b = landmarks[i];
                    // Segments whose box is more than 9 pixels away are skipped, as a road has no
                    // effect beyond that; the skip saves time without changing the picture.
                    if (x < std::min(a[0], b[0]) - 9 || x > std::max(a[0], b[0]) + 9 || y < std::min(a[1], b[1]) - 9 ||
                        y > std::max(a[1], b[1]) + 9)
                        continue;
                    onRoad = std::min(onRoad, segmentDistance(x, y, a, b));
                }
                Colour c;
                if (land < 0) {
                    // The water reaches its deepest colour at a land value of about -0.33.
                    c = sea.mix(Colour{0.08, 0.2, 0.38, 1}, std::clamp(-land * 3, 0.0, 1.0));
                } else if (land < 0.05) {
                    c = shore.mix(grass, land / 0.05);
                } else {
                    // Hills begin to show at 0.2 and take over fully at 0.6.
                    c = grass.mix(hill, std::clamp((land - 0.2) * 2.5, 0.0, 1.0));
                    if (onRoad < 9)
                        c = c.mix(road, std::clamp((9 - onRoad) / 3, 0.0, 1.0));
                }
                const std::size_t i = (std::size_t(y) * width + x) * 4;
                out[i] = byte(c.r);
                out[i + 1] = byte(c.g);
                out[i + 2] = byte(c.b);
                out[i + 3] = 255;
            }
    };
    std::vector<std::thread> workers;
    // hardware_concurrency() may return 0 when the count is unknown, so at least one thread is
    // assumed. The calling thread is one of them, which is why the loop starts at 1.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned t = 1; t < threads; ++t)
        workers.emplace_back(rows);
    rows();
    // The workers hold references to this function's locals and may still be writing rows, so they
    // must finish before the towns are blended and before the return.
    for (std::thread& t : workers)
        t.join();
    // A town at each landmark: a plateau, walls and a keep, drawn on a patch and laid over.
    const int patch = 96;
    for (const auto& l : landmarks) {
        Canvas t(patch, patch);
        const double m = patch / 2.0;
        t.ellipse(m, m + 8, 44, 26, Colour{0.42, 0.36, 0.25, 0.9});
        t.rect(m - 30, m - 14, m + 30, m + 16, 3, Colour{0.55, 0.53, 0.5, 1});
        t.rect(m - 26, m - 10, m + 26, m + 12, 2, Colour{0.72, 0.7, 0.66, 1});
        t.rect(m - 10, m - 34, m + 10, m + 2, 2, Colour{0.62, 0.6, 0.56, 1});
        t.polygon({{m - 14, m - 32}, {m, m - 46}, {m + 14, m - 32}}, Colour{0.72, 0.16, 0.14, 1});
        t.rect(m - 4, m - 2, m + 4, m + 12, 1, Colour{0.25, 0.17, 0.1, 1});
        const auto px = t.rgba8();
        // Puts the middle of the patch on the landmark: one at (100, 100) starts its patch at (52,
        // 52).
        const int ox = int(std::lround(l[0] - m)), oy = int(std::lround(l[1] - m));
        for (int y = 0; y < patch; ++y)
            for (int x = 0; x < patch; ++x) {
                const int wx = ox + x, wy = oy + y;
                // A town near the border is cut off there and not written outside the buffer.
                if (wx < 0 || wy < 0 || wx >= width || wy >= height)
                    continue;
                const std::size_t s = (std::size_t(y) * patch + x) * 4, d = (std::size_t(wy) * width + wx) * 4;
                const int a = px[s + 3];
                for (int k = 0; k < 3; ++k)
                    out[d + k] = std::uint8_t((px[s + k] * a + out[d + k] * (255 - a) + 127) / 255);
            }
    }
    return out;
}

} // namespace contentgen
