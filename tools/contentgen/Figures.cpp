/*
 * Draws one pose of a hero, monster or map object onto a canvas out of ellipses, limbs, boxes,
 * polygons and arcs. drawSheetFigure turns the pose's rectangle and the record's size into a Pen,
 * which maps figure units to pixels, and passes it to the function that knows the record's plan.
 * Later shapes cover earlier ones, so the order of the drawing calls is the depth order and must
 * be kept when parts are added. Movement is computed from the pose's phase alone and nothing is
 * remembered between calls, so images can be drawn in any order.
 */
#include "Figures.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

namespace {

using Json = nlohmann::ordered_json;
using Points = std::vector<std::array<double, 2>>;

Colour colourOf(const Json& j, const char* key, const char* fallback)
{
    // The fallback applies only when the key is absent; a value that is present but not a string
    // makes get() throw. The contains() test must come first, because a const object cannot be
    // indexed by a missing key.
    return parseColour(j.contains(key) ? j[key].get<std::string>() : std::string(fallback));
}

Colour shade(const Colour& c, double t)
{
    return c.mix(parseColour("#000000"), t);
}

Colour light(const Colour& c, double t)
{
    return c.mix(parseColour("#ffffff"), t);
}

// Drawing in figure units: x from about -50 to 50, y from -100 (the top) to 0 (the ground), scaled
// separately on x and y so that the figure fills its rectangle, the origin staying where it is.
struct Pen {
    // Held by reference, so a Pen must not outlive its canvas; drawSheetFigure makes one for each
    // call.
    Canvas& c;
    // The origin in pixels and the pixels per figure unit on each axis. With ox = 40 and kx = 0.8,
    // x = 50 lands at pixel 80.
    double ox, oy, kx, ky;
    double X(double x) const { return ox + x * kx; }
    double Y(double y) const { return oy + y * ky; }
    // The smaller scale serves lengths that have no axis of their own, such as limb thickness and
    // corner radii, so that they don't swell when the figure is stretched one way.
    double k() const { return std::min(kx, ky); }
    void ellipse(double x, double y, double rx, double ry, const Colour& col) const
    {
        c.ellipse(X(x), Y(y), rx * kx, ry * ky, col);
    }
    void limb(double x0, double y0, double x1, double y1, double r, const Colour& col) const
    {
        c.capsule(X(x0), Y(y0), X(x1), Y(y1), r * k(), col);
    }
    void box(double x0, double y0, double x1, double y1, double r, const Colour& col) const
    {
        c.rect(X(x0), Y(y0), X(x1), Y(y1), r * k(), col);
    }
    void poly(const Points& pts, const Colour& col) const
    {
        Points out;
        for (const auto& p : pts)
            out.push_back({X(p[0]), Y(p[1])});
        c.polygon(out, col);
    }
    void arc(double x, double y, double r0, double r1, double from, double to, const Colour& col) const
    {
        // Both radii take the common scale, so an arc stays circular where an ellipse with equal
        // radii would be stretched along with the figure.
        c.arc(X(x), Y(y), r0 * k(), r1 * k(), from, to, col);
    }
};

double rad(double d)
{
    // Since y grows downwards, angles turn clockwise on the screen: 0 points right, 90 down and
    // -90 up.
    return d * M_PI / 180;
}

// Hero and mecha: a humanoid whose weapon, headgear, cape and colours tell the heroes apart.
void humanoid(const Pen& p, const Json& f, const SheetPose& pose, bool mecha)
{
    const Colour body = colourOf(f, "body", "#3a6fd8"), trim = colourOf(f, "trim", "#f2c14e");
    const Colour skin = colourOf(f, "skin", "#f1c9a5"), hair = colourOf(f, "hair", "#4a2c17");
    const Colour metal = colourOf(f, "metal", "#d9dde3"), dark = shade(body, 0.45);
    const std::string weapon = f.value("weapon", "sword"), head = f.value("head", "helmet");
    const bool cape = f.value("cape", false);
    const bool front = pose.facing == "F", back = pose.facing == "NE";
    const bool attack = pose.action == "attack";
    const double t = 2 * M_PI * pose.phase;
    // The body rises and sinks by 1.5 units over one cycle and is back at its start at phase 1, so
    // the images loop. An attack holds it still.
    const double bob = attack ? 0 : 1.5 * std::sin(t);
    const double bulk = mecha ? 1.35 : 1.0;

    // Cape behind the body (over it when seen from behind, drawn later).
    auto drawCape = [&] {
        // Only the hem sways; the upper corners follow the bob and stay at the shoulders.
        const double sway = 4 * std::sin(t);
        p.poly({{-12 * bulk, -72 + bob}, {12 * bulk, -72 + bob}, {18 * bulk + sway, -12}, {-26 * bulk + sway, -8}},
               shade(trim, 0.3));
    };
    if (cape && !back)
        drawCape();

    // Legs and the coat's hem, which covers the ground point in the body's colour.
    const double stance = attack ? 12 : 8;
    // The hips move with the bob while the feet stay at y = -3, so the figure doesn't slide up and
    // down on the ground.
    p.limb(-6 * bulk, -38 + bob, -stance * bulk, -3, 5 * bulk, dark);
    p.limb(6 * bulk, -38 + bob, stance * bulk, -3, 5 * bulk, dark);
    p.poly({{-15 * bulk, -46 + bob}, {15 * bulk, -46 + bob}, {11 * bulk, 6}, {-11 * bulk, 6}}, body);
    if (mecha) {
        p.box(-17 * bulk, -8, -5, 4, 2, metal);
        p.box(5, -8, 17 * bulk, 4, 2, metal);
    }

    // The weapon arm: held low and still, or swung from behind the head down through a wide arc.
    const double swing = attack ? -160 + 200 * std::clamp(pose.phase * 1.2, 0.0, 1.0) : (front ? 80 : 60 + 5 * std::sin(t));
    const double sx = front ? 17 * bulk : 13 * bulk, sy = -66 + bob;
    const double hx = sx + 20 * std::cos(rad(swing)), hy = sy + 20 * std::sin(rad(swing));
    // Seen from the front the weapon points straight up whatever the arm does; in the other views
    // it continues the line of the arm.
    const double dir = front ? -90 : swing;
    auto drawWeapon = [&] {
        const double ca = std::cos(rad(dir)), sa = std::sin(rad(dir));
        // A point on the weapon's axis, d units from the hand; negative distances lie behind the
        // grip.
        auto along = [&](double d) { return std::array<double, 2>{hx + ca * d, hy + sa * d}; };
        if (weapon == "sword" || weapon == "twin" || weapon == "shield") {
            const double len = weapon == "twin" ? 30 : 44;
            const auto a = along(-4), b = along(len);
            p.limb(a[0], a[1], b[0], b[1], 2.6, metal);
            // The cross-guard. (-sa, ca) is at right angles to the blade, so the two ends lie 6
            // units to either side of it at any angle.
            p.limb(along(-1)[0] - sa * 6, along(-1)[1] + ca * 6, along(-1)[0] + sa * 6, along(-1)[1] - ca * 6, 2, trim);
            if (weapon == "twin") {
                // The second blade starts near the off hand and is turned 35 degrees further, so
                // the two don't run parallel.
                const double d2 = dir + 35;
                const double c2 = std::cos(rad(d2)), s2 = std::sin(rad(d2));
                p.limb(-sx + 3, sy + 22, -sx + 3 + c2 * 30, sy + 22 + s2 * 30, 2.4, metal);
            }
        } else if (weapon == "spear") {
            const auto a = along(-26), b = along(46);
            p.limb(a[0], a[1], b[0], b[1], 1.8, shade(trim, 0.5));
            const auto tip = along(56), l = along(44);
            p.poly({{tip[0], tip[1]}, {l[0] - sa * 5, l[1] + ca * 5}, {l[0] + sa * 5, l[1] - ca * 5}}, metal);
        } else if (weapon == "bow") {
            p.arc(hx, hy, 22, 25, dir - 70, dir + 70, shade(trim, 0.4));
            // The string's ends use the same two angles as the bow's arc and a radius of 23, which
            // lies inside the arc's band from 22 to 25, so string and bow meet.
            const auto a = std::array<double, 2>{hx + 23 * std::cos(rad(dir - 70)), hy + 23 * std::sin(rad(dir - 70))};
            const auto b = std::array<double, 2>{hx + 23 * std::cos(rad(dir + 70)), hy + 23 * std::sin(rad(dir + 70))};
            p.limb(a[0], a[1], b[0], b[1], 0.7, light(metal, 0.5));
        } else if (weapon == "staff") {
            const auto a = along(-30), b = along(40);
            p.limb(a[0], a[1], b[0], b[1], 2, shade(trim, 0.55));
            p.ellipse(along(44)[0], along(44)[1], 7, 7, trim);
            p.ellipse(along(44)[0], along(44)[1], 3.5, 3.5, light(trim, 0.7));
        } else if (weapon == "hammer") {
            const auto a = along(-6), b = along(36);
            p.limb(a[0], a[1], b[0], b[1], 2.2, shade(trim, 0.5));
            const auto h = along(38);
            // The head is a rectangle turned with the shaft: 12 units to each side across it and 7
            // each way along it. The corners go round in order, or the polygon would cross itself.
            p.poly({{h[0] - sa * 12 - ca * 7, h[1] + ca * 12 - sa * 7},
                    {h[0] + sa * 12 - ca * 7, h[1] - ca * 12 - sa * 7},
                    {h[0] + sa * 12 + ca * 7, h[1] - ca * 12 + sa * 7},
                    {h[0] - sa * 12 + ca * 7, h[1] + ca * 12 + sa * 7}},
                   metal);
        }
        // A "shield" figure has already been given the sword above; this adds the shield on the
        // other arm.
        if (weapon == "shield")
            p.ellipse(front ? -sx : -sx + 4, sy + 22, 11 * bulk, 15 * bulk, trim);
    };
    // The swoosh of the swing, behind the weapon.
    if (attack && pose.phase > 0.15)
        p.arc(sx, sy, 24, 34 + (mecha ? 8 : 0), -160, swing, light(trim, 0.6).withAlpha(0.55));
    // From behind, the weapon is drawn before the torso so that the body hides part of it. In the
    // other views it comes last, in front of everything.
    if (back)
        drawWeapon();

    // Torso, belt, the off arm.
    p.limb(-sx, sy, -sx - 2, sy + 24, 4.2 * bulk, back ? body : skin.mix(body, 0.5));
    p.box(-15 * bulk, -74 + bob, 15 * bulk, -36 + bob, 6, body);
    p.box(-15 * bulk, -44 + bob, 15 * bulk, -39 + bob, 1.5, trim);
    if (mecha) {
        p.ellipse(-16 * bulk, -70 + bob, 9, 7, metal);
        p.ellipse(16 * bulk, -70 + bob, 9, 7, metal);
        p.box(-9 * bulk, -68 + bob, 9 * bulk, -50 + bob, 3, light(metal, 0.2));
        p.ellipse(0, -59 + bob, 4, 4, trim);
    } else if (!back) {
        p.poly({{-4, -73 + bob}, {4, -73 + bob}, {0, -61 + bob}}, trim);
    }
    // From behind, the cape must cover the torso and belt, so it waits until they are drawn, but
    // it still goes under the head.
    if (cape && back)
        drawCape();

    // Head and headgear.
    const double hx0 = front ? 0 : 1, hy0 = -86 + bob;
    p.ellipse(hx0, hy0, 12, 12, back ? hair : skin);
    if (!back) {
        // The angles from 180 to 360 are the upper half of the circle, and an inner radius of 0
        // fills it, so the hair covers the top of the head and leaves the eyes below it free.
        p.arc(hx0, hy0, 0, 12, 180, 360, hair);
        if (front) {
            p.ellipse(hx0 - 4.5, hy0 + 1, 1.8, 1.8, parseColour("#1b1b24"));
            p.ellipse(hx0 + 4.5, hy0 + 1, 1.8, 1.8, parseColour("#1b1b24"));
        } else {
            p.ellipse(hx0 + 6, hy0 + 1, 1.8, 1.8, parseColour("#1b1b24"));
        }
    }
    // A mecha has its own helmet and ignores "head". For the others, a name not listed here leaves
    // the head bare.
    if (mecha) {
        p.arc(hx0, hy0, 0, 14, 180, 360, metal);
        if (!back)
            p.box(hx0 - 9, hy0 - 2, hx0 + 11, hy0 + 3, 1.5, trim);
    } else if (head == "helmet") {
        p.arc(hx0, hy0, 0, 13.5, 180, 360, metal);
        p.poly({{hx0 - 2, hy0 - 13}, {hx0 + 2, hy0 - 13}, {hx0 - 4, hy0 - 24}}, trim);
    } else if (head == "hood") {
        p.poly({{hx0 - 15, hy0 + 6}, {hx0 - 11, hy0 - 12}, {hx0 + 3, hy0 - 17}, {hx0 + 14, hy0 - 6}, {hx0 + 15, hy0 + 6},
                {hx0 + 10, hy0 - 3}, {hx0 - 10, hy0 - 3}},
               shade(body, 0.2));
    } else if (head == "hat") {
        p.box(hx0 - 20, hy0 - 10, hx0 + 20, hy0 - 7, 1.5, shade(trim, 0.35));
        p.poly({{hx0 - 9, hy0 - 9}, {hx0 + 9, hy0 - 9}, {hx0 - 2, hy0 - 30}}, shade(trim, 0.35));
    } else if (head == "crown") {
        p.poly({{hx0 - 10, hy0 - 8}, {hx0 - 11, hy0 - 19}, {hx0 - 5, hy0 - 13}, {hx0, hy0 - 21}, {hx0 + 5, hy0 - 13},
                {hx0 + 11, hy0 - 19}, {hx0 + 10, hy0 - 8}},
               trim);
    } else if (head == "horns") {
        p.poly({{hx0 - 8, hy0 - 8}, {hx0 - 20, hy0 - 24}, {hx0 - 12, hy0 - 9}}, light(trim, 0.5));
        p.poly({{hx0 + 8, hy0 - 8}, {hx0 + 20, hy0 - 24}, {hx0 + 12, hy0 - 9}}, light(trim, 0.5));
    }
    if (!back)
        drawWeapon();
}

// A monster of one body plan, walking through its cycle at `phase`.
bool monster(const Pen& p, const Json& f, const SheetPose& pose, const std::string& plan)
{
    const Colour body = colourOf(f, "body", "#4f9d3a"), trim = colourOf(f, "trim", "#c0392b");
    const Colour eye = colourOf(f, "eye", "#ff3030"), dark = shade(body, 0.4), bone = parseColour("#efe6d0");
    // Chooses the extras of a plan, and its meaning differs from one to the next: a crest, a
    // longer horn, more petals. A plan without a case for the number draws its plain form.
    const int parts = f.value("parts", 0);
    const double t = 2 * M_PI * pose.phase, s = std::sin(t), cs = std::cos(t);
    auto legs = [&](double x, double top, double len, double r, double swing, const Colour& col) {
        // The hip stays put and only the foot moves, by `swing` units sideways.
        p.limb(x, top, x + swing, top + len, r, col);
    };
    if (plan == "blob") {
        // Width is divided by what height is multiplied by, so the blob seems to keep its volume:
        // at the peak it is 1.08 times as tall, with radii of about 42.6 and 47.5 in place of 46
        // and 44.
        const double squash = 1 + 0.08 * s;
        p.ellipse(0, -42 * squash, 46 / squash, 44 * squash, body);
        p.ellipse(-14, -62 * squash, 12, 10, light(body, 0.35));
        p.ellipse(14, -46 * squash, 6, 7, eye);
        p.ellipse(30, -46 * squash, 5, 6, eye);
        if (parts == 1)
            p.poly({{-8, -84}, {0, -100}, {8, -84}}, trim);
        if (parts == 2)
            p.ellipse(20, -22, 16, 5, dark);
        // This block reaches from above the ground line to below it, so the ground point is
        // covered by the body's colour at every phase.
        p.box(-38, -6, 38, 8, 6, body);
    } else if (plan == "beetle") {
        for (int i = 0; i < 3; ++i) {
            // The middle leg swings against the outer two, by up to 10 units.
            const double ph = (i % 2 ? s : -s) * 10;
            legs(-26 + i * 24, -22, 22, 3, ph, dark);
        }
        p.ellipse(-4, -36, 40, 28, body);
        p.limb(-4, -64, -4, -10, 1.2, shade(body, 0.6));
        p.ellipse(36, -34, 14, 12, dark);
        p.ellipse(42, -38, 3, 3, eye);
        // The horn's tip moves out with the number, to x = 56 for 0 and 62 for 1; 2 leaves the
        // horn out.
        if (parts != 2)
            p.limb(44, -40, 56 + parts * 6, -66, 2.5, trim);
        p.box(-20, -14, 20, 6, 4, body);
    } else if (plan == "wolf" || plan == "boar") {
        const bool boar = plan == "boar";
        // The far legs are drawn dark before the body and the near ones after it. Each far leg
        // swings together with the near leg at the other end of the body, which gives a trot.
        legs(-28, -30, 30, boar ? 6 : 4.5, 9 * s, dark);
        legs(24, -30, 30, boar ? 6 : 4.5, -9 * s, dark);
        p.ellipse(-2, -42, boar ? 40 : 36, boar ? 22 : 15, body);
        legs(-20, -30, 30, boar ? 6 : 4.5, -9 * s, body);
        legs(30, -30, 30, boar ? 6 : 4.5, 9 * s, body);
        p.ellipse(36, -56 + 2 * cs, boar ? 16 : 13, boar ? 15 : 12, body);
        p.poly({{44, -62}, {60, -50}, {42, -46}}, boar ? shade(body, 0.2) : body);
        p.ellipse(42, -60, 2.5, 2.5, eye);
        if (boar)
            p.poly({{48, -50}, {58, -62}, {52, -48}}, bone);
        else
            p.poly({{30, -66}, {34, -82}, {40, -66}}, dark);
        if (!boar)
            p.limb(-36, -48, -50, -64 + 4 * s, 4, body);
        if (parts == 1)
            p.poly({{-20, -56}, {-10, -72}, {0, -56}, {10, -70}, {16, -54}}, trim);
        p.box(-8, -28, 8, 4, 4, body);
    } else if (plan == "bird" || plan == "bat") {
        const bool bat = plan == "bat";
        // The wing tip travels from y = -32 to -92 as s goes from -1 to 1. The inner points move
        // by a half and a third of that, so the wing bends instead of turning stiffly.
        const double flap = 30 * s;
        p.poly({{-4, -50}, {-46, -62 - flap}, {-30, -44 - flap / 2}, {-40, -36 - flap / 3}, {-6, -40}},
               bat ? dark : shade(body, 0.25));
        p.ellipse(0, -46, 16, 18, body);
        // The near wing comes after the body and the far one before it, so the body sits between
        // them.
        p.poly({{4, -50}, {46, -62 - flap}, {30, -44 - flap / 2}, {40, -36 - flap / 3}, {6, -40}}, bat ? dark : body);
        p.ellipse(10, -62, 10, 9, body);
        p.ellipse(14, -64, 2.5, 2.5, eye);
        if (bat) {
            p.poly({{4, -68}, {6, -82}, {11, -70}}, body);
            p.poly({{12, -68}, {17, -80}, {18, -66}}, body);
        } else {
            p.poly({{18, -64}, {32, -60}, {18, -56}}, trim);
            legs(-4, -30, 26, 2, 4 * s, trim);
            legs(4, -30, 26, 2, -4 * s, trim);
        }
        p.box(-6, -46, 6, -4, 3, body);
    } else if (plan == "snake") {
        Points pts;
        for (int i = 0; i <= 16; ++i) {
            // Each point is 0.7 radians further along the wave than the last. Adding t makes the
            // wave run from the head's end to the tail, and a full phase brings it back to its
            // start.
            const double x = -46 + i * 5.5, y = -8 - 6 * std::sin(i * 0.7 + t);
            pts.push_back({x, y});
        }
        for (std::size_t i = 1; i < pts.size(); ++i)
            p.limb(pts[i - 1][0], pts[i - 1][1], pts[i][0], pts[i][1], 8 - i * 0.2, body);
        p.limb(40, -10, 30, -56, 8, body);
        p.ellipse(34, -62, 13, 10, body);
        p.ellipse(38, -66, 2.5, 2.5, eye);
        p.poly({{46, -60}, {56, -58}, {46, -56}}, trim);
        if (parts >= 1)
            p.poly({{26, -64}, {20, -84}, {34, -70}}, trim);
        p.box(-10, -18, 10, 6, 4, body);
    } else if (plan == "golem" || plan == "skeleton" || plan == "imp") {
        const bool golem = plan == "golem", skel = plan == "skeleton";
        const Colour limbCol = skel ? bone : dark;
        // Widens or narrows the stance, arms and torso of the shared upright build; heights are
        // the same for all three plans.
        const double w = golem ? 1.5 : skel ? 0.8 : 1.0;
        legs(-10 * w, -40, 38, golem ? 9 : 4, 8 * s, limbCol);
        legs(10 * w, -40, 38, golem ? 9 : 4, -8 * s, limbCol);
        if (plan == "imp")
            p.poly({{-6, -70}, {-44, -92 - 10 * s}, {-30, -60}, {-8, -54}}, shade(trim, 0.3));
        // One arm goes before the torso and the other after it, which puts the torso between them.
        p.limb(-22 * w, -74, -28 * w - 6 * s, -40, golem ? 8 : 3.5, limbCol);
        p.box(-20 * w, -80, 20 * w, -36, golem ? 8 : 4, body);
        // Four ribs, 9 units apart with their tops from -74 to -47, drawn after the torso so that
        // they show on it and stay within its -80 to -36.
        if (skel)
            for (int i = 0; i < 4; ++i)
                p.box(-14 * w, -74 + i * 9, 14 * w, -71 + i * 9, 1, bone);
        p.limb(22 * w, -74, 28 * w + 6 * s, -40, golem ? 8 : 3.5, limbCol);
        p.ellipse(2, -90, golem ? 16 : 11, golem ? 12 : 11, skel ? bone : body);
        p.ellipse(7, -92, 2.5, 2.5, skel ? parseColour("#1b1b24") : eye);
        if (plan == "imp") {
            p.poly({{-4, -98}, {-10, -112}, {2, -100}}, trim);
            p.poly({{8, -98}, {16, -112}, {10, -98}}, trim);
            p.limb(28, -44, 40, -96, 1.5, trim);
        }
        if (golem && parts >= 1)
            p.ellipse(0, -58, 6, 6, light(trim, 0.4));
        if (skel && parts == 2)
            p.limb(30, -40, 50, -90, 2.5, parseColour("#8a8a92"));
        p.box(-8, -40, 8, 6, 3, body);
    } else if (plan == "plant") {
        p.box(-6, -70, 6, 6, 4, body);
        legs(-4, -4, 8, 3, -10 - 4 * s, dark);
        legs(4, -4, 8, 3, 10 + 4 * s, dark);
        p.ellipse(-20, -40 + 4 * s, 16, 7, shade(body, 0.2));
        p.ellipse(20, -48 - 4 * s, 16, 7, shade(body, 0.2));
        const int petals = 6 + parts;
        for (int i = 0; i < petals; ++i) {
            // The petals are spread evenly, 60 degrees apart when there are six, and the whole
            // ring rocks 20 degrees each way. The disk drawn after them hides their inner ends.
            const double a = rad(360.0 * i / petals + 20 * s);
            p.ellipse(std::cos(a) * 18, -82 + std::sin(a) * 16, 10, 10, trim);
        }
        p.ellipse(0, -82, 14, 14, body);
        p.ellipse(6, -84, 3, 3, eye);
    } else if (plan == "ghost") {
        Points sheet{{-30, -50}, {-24, -82}, {0, -100}, {24, -82}, {30, -50}};
        // The hem runs from right to left, carrying on from the last point of the outline, so the
        // polygon closes without crossing itself. Odd points sit 10 units higher than even ones,
        // and adding i to t makes them ripple one after another.
        for (int i = 0; i <= 6; ++i)
            sheet.push_back({30.0 - i * 10, (i % 2 ? -14 : -4) + 4 * std::sin(t + i)});
        p.poly(sheet, body);
        p.ellipse(-8, -74, 4, 6, parseColour("#1b1b24"));
        p.ellipse(10, -74, 4, 6, parseColour("#1b1b24"));
        p.box(-6, -40, 6, 0, 3, body);
    } else {
        // Nothing has been drawn by now, so the caller can still try the plan as a map object.
        return false;
    }
    return true;
}

bool mapObject(const Pen& p, const Json& f, const SheetPose& pose, const std::string& plan)
{
    const Colour body = colourOf(f, "body", "#a0622d"), trim = colourOf(f, "trim", "#f2c14e");
    if (plan == "chest") {
        // An action other than "closed" and "open" shows the chest half open.
        const double open = pose.action == "closed" ? 0 : pose.action == "open" ? 1 : 0.5;
        // The light is drawn before the chest, so its lower part is hidden and it seems to come
        // from inside.
        if (open > 0)
            p.ellipse(0, -62, 40 * open, 24 * open, light(trim, 0.6).withAlpha(0.8));
        p.box(-44, -50, 44, 20, 4, body);
        p.box(-44, -20, 44, -14, 1, trim);
        p.box(-6, -26, 6, -10, 1.5, trim);
        // Half open, the lid's top is at -75 and the tilt is 15, so its upper corners lie at x =
        // -61 and 22, the right one 3 units higher. Closed, the tilt is 0 and the lid stands
        // upright.
        const double lidTop = -80 + 10 * open, tilt = 30 * open;
        p.poly({{-46, -48}, {-46 - tilt, lidTop}, {46 - tilt * 1.6, lidTop - tilt * 0.2}, {46, -48}},
               shade(body, 0.15 + 0.2 * open));
        p.box(-44, -50, 44, -44, 1, trim);
        return true;
    }
    if (plan == "lotus") {
        // A cup of pointed petals on a leaf pad; hurt, it flinches to the side and pales.
        const bool hurt = pose.action == "hurt";
        // Hurt, the flower sways twice in a cycle by up to 10 units; otherwise once, by up to 2.
        const double t = 2 * M_PI * pose.phase, bend = hurt ? 10 * std::sin(t * 2) : 2 * std::sin(t);
        // Paling grows with the phase, from a share of 0.25 at the start to 0.6 at the end.
        const Colour petal = hurt ? light(body, 0.25 + 0.35 * pose.phase) : body;
        auto leaf = [&](double cx, double cy, double angle, double len, double width, const Colour& col) {
            const double ca = std::cos(rad(angle)), sa = std::sin(rad(angle));
            // A petal is a kite, widest at 45 percent of its length. Only its tip takes the extra
            // bend here, since callers shift the base themselves, so the tip leans further than
            // the root.
            p.poly({{cx, cy},
                    {cx + ca * len * 0.45 - sa * width / 2, cy + sa * len * 0.45 + ca * width / 2},
                    {cx + ca * len + bend * 0.5, cy + sa * len},
                    {cx + ca * len * 0.45 + sa * width / 2, cy + sa * len * 0.45 - ca * width / 2}},
                   col);
        };
        p.ellipse(8, 0, 46, 8, trim);
        p.box(0, -30, 12, 6, 4, body);
        // The longer, paler petals go first and form the back row. The angles of the front row
        // fall between theirs, so both rows remain visible.
        for (double a : {-155.0, -122.0, -90.0, -58.0, -25.0})
            leaf(6 + bend * 0.3, -22, a, 76, 30, light(petal, 0.3));
        for (double a : {-140.0, -107.0, -73.0, -40.0})
            leaf(6 + bend * 0.5, -20, a, 58, 28, petal);
        p.ellipse(6 + bend * 0.5, -30, 12, 7, trim.mix(parseColour("#ffe060"), 0.7));
        return true;
    }
    return false;
}

} // namespace

bool drawSheetFigure(Canvas& c, const Json& f, const SheetPose& pose)
{
    const std::string plan = f.value("plan", std::string());
    const double size = f.value("size", 1.0);
    // Scale so that the figure's nominal half-width (50 units) fits the narrower side of the origin
    // and its height (100 units) the part above the ground; hovering figures hang in their rectangle.
    const double left = std::max(1, -pose.x0), right = std::max(1, pose.x1);
    // A rectangle from x = -40 to 60 gives 40 / 50 = 0.8 pixels per unit at size 1. Sizes under
    // 0.6 count as 0.6.
    const double kx = std::min(left, right) / 50.0 * std::max(0.6, size);
    double oy = -pose.y0, ky = std::max(1, -pose.y0) / 100.0 * std::max(0.6, size);
    // The rectangle ends at or above the ground, so the figure is fitted to its full height and
    // stands on its bottom edge. From y = -120 to -20 this gives ky = 1 and oy = 100; the size
    // then affects the width only.
    if (pose.y1 <= 0) {
        const double h = pose.y1 - pose.y0;
        ky = h / 100.0;
        oy = h;
    }
    const Pen p{c, double(-pose.x0), oy, kx, ky};
    if (plan == "hero" || plan == "mecha") {
        humanoid(p, f, pose, plan == "mecha");
        return true;
    }
    // Each function returns false for a plan it doesn't know, so mapObject is tried only after
    // monster has declined. A missing plan is an empty string, which neither knows, and the result
    // is false with the canvas untouched.
    return monster(p, f, pose, plan) || mapObject(p, f, pose, plan);
}

} // namespace contentgen
