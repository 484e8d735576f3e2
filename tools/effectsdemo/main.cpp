/*
 * Generates the demo's files from code: three images, an effect library and a pex description, all
 * put in one directory under the given root. The drawing helpers turn a per-pixel function into an
 * image, and the layer helpers narrow the writer's defaults step by step, from basicLayer through
 * coloured to burst. Layers name images by shape number, so the numbers used in library must agree
 * with the shape list at its end.
 */
#include "EffectLibWriter.h"
#include "games/demo/EffectsDemoLayout.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>

// Writes the effects demo under the run-time root: its shape images, the effect library and
// the pex fountain (see games/demo/EffectsDemoLayout.h).

namespace {

using namespace velkin::effectsdemo;
using efxwriter::basicEffect;
using efxwriter::basicLayer;

// Calls colour for each pixel, row by row, and stores its four bytes unchanged; the functions
// below return red, green, blue and alpha in that order.
plat::Image picture(int w, int h, const std::function<std::array<std::uint8_t, 4>(int, int)>& colour)
{
    plat::Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto c = colour(x, y);
            std::copy(c.begin(), c.end(), &img.pixels[(static_cast<std::size_t>(y) * w + x) * 4]);
        }
    return img;
}

// A white disc, opaque inside 70 % of its radius and fading to its edge.
plat::Image dot()
{
    return picture(DOT, DOT, [](int x, int y) -> std::array<std::uint8_t, 4> {
        // Adding a half measures from the pixel's centre, which keeps the disc symmetric. r is 1
        // at the edge: 0.85 gives alpha 0.5, stored as 128, and the corners, beyond 1, are clamped
        // to 0.
        const double r = std::hypot(x + 0.5 - DOT / 2.0, y + 0.5 - DOT / 2.0) / (DOT / 2.0);
        const double a = r < 0.7 ? 1 : std::max(0.0, (1 - r) / 0.3);
        return {255, 255, 255, static_cast<std::uint8_t>(a * 255 + 0.5)};
    });
}

plat::Image square()
{
    return picture(SQUARE, SQUARE, [](int, int) -> std::array<std::uint8_t, 4> {
        return {255, 255, 255, 255};
    });
}

// Four frames side by side, each a white ring of another thickness.
plat::Image sheet()
{
    return picture(4 * FRAME, FRAME, [](int x, int y) -> std::array<std::uint8_t, 4> {
        const int f = x / FRAME;
        const double r = std::hypot(x % FRAME + 0.5 - FRAME / 2.0, y + 0.5 - FRAME / 2.0);
        // The inner radius shrinks by 2 with each frame, so frames 0 to 3 have rings 2, 4, 6 and 8
        // pixels thick, as long as FRAME / 2 is at least 8.
        const bool on = r < FRAME / 2.0 && r > FRAME / 2.0 - 2 - 2 * f;
        return {255, 255, 255, static_cast<std::uint8_t>(on ? 255 : 0)};
    });
}

// The constant calls replace the defaults that basicLayer set, so size and colour appear once
// each. The channels run from 0 to 255, unlike the 0 to 1 of the pex colours.
efxwriter::Layer coloured(const std::string& name, int shape, double size, int r, int g, int b)
{
    auto l = basicLayer(name);
    l.shapeIndex = std::to_string(shape);
    l.constant("BASE_SIZE_X", size)
        .constant("RED_OVERTIME", r)
        .constant("GREEN_OVERTIME", g)
        .constant("BLUE_OVERTIME", b);
    return l;
}

// Uses shape 2, the square. LIFE of 100000 replaces the default 500, so a particle lasts 100
// seconds instead of half a second.
efxwriter::Layer burst(const std::string& name, int r, int g, int b)
{
    auto l = coloured(name, 2, BURST_SIZE, r, g, b);
    l.set("ONE_SHOT", "1").set("SINGLE_PARTICLE", "1").set("RELATIVE", "1").constant("LIFE", 100000);
    return l;
}

std::string library()
{
    // set returns a reference to the temporary, and auto copies the effect from it before the
    // temporary ends; binding the result to a reference would leave it dangling.
    auto seven = basicEffect("seven").set("EFFECT_LENGTH", "2000");
    const int colours[5][3] = {{255, 200, 0}, {0, 255, 120}, {255, 0, 255}, {0, 200, 255}, {255, 255, 255}};
    for (int i = 0; i < 5; ++i) {
        // The fifth layer uses shape 3, the four-frame sheet, and is the one that asks for a
        // random start frame; the other four use the single-frame dot.
        auto l = coloured("thrown" + std::to_string(i + 1), i == 4 ? 3 : 1, 12, colours[i][0], colours[i][1],
                          colours[i][2]);
        l.set("LAYER", std::to_string(i))
            .set("ANGLE_OFFSET", "360")
            .set("RANDOM_START_FRAME", i == 4 ? "1" : "0");
        l.constant("LIFE", SEVEN_LIFE_MS).constant("BASE_SPEED", SEVEN_SPEED).constant("AMOUNT", 20);
        l.constant("VELOCITY_OVERTIME", 1).curve("ALPHA_OVERTIME", {{0, 1}, {1, 0.2}});
        l.constant("BASE_SPIN", 90 * (i + 1)).constant("SPIN_OVERTIME", 1);
        seven.layers.push_back(l);
    }
    auto blue = coloured("blue", 1, DOT, 0, 0, BLUE).set("LAYER", "5").constant("AMOUNT", 60);
    auto red =
        coloured("red", 1, DOT, RED, 0, 0).set("LAYER", "6").set("BLENDMODE", "4").constant("AMOUNT", 60);
    // push_back copies, so the same two layers can also stand alone in the effects below; a change
    // made to blue or red after this point would not reach seven.
    seven.layers.push_back(blue);
    seven.layers.push_back(red);
    auto blueAlone = basicEffect("blueAlone");
    blueAlone.layers.push_back(blue);
    auto redAlone = basicEffect("redAlone");
    redAlone.layers.push_back(red);

    auto point = basicEffect("point", 0);
    point.layers.push_back(burst("p", 255, 255, 0));
    auto line = basicEffect("line", 2).set("MAXGX", std::to_string(LINE_POINTS));
    line.constant("AREA_WIDTH", LINE_W).constant("AREA_HEIGHT", 1);
    line.layers.push_back(burst("l", 0, 255, 255));
    auto area = basicEffect("area", 1).set("EMITATPOINTS", "1").set("MAXGX", "4").set("MAXGY", "3");
    area.constant("AREA_WIDTH", AREA_W).constant("AREA_HEIGHT", AREA_H);
    area.layers.push_back(burst("a", 255, 128, 0));
    auto ellipse = basicEffect("ellipse", 3)
                       .set("EMITATPOINTS", "1")
                       .set("MAXGX", std::to_string(ELLIPSE_POINTS))
                       .set("ELLIPSE_ARC", "360");
    ellipse.constant("AREA_WIDTH", ELLIPSE_W).constant("AREA_HEIGHT", ELLIPSE_W);
    ellipse.layers.push_back(burst("e", 255, 0, 128));

    auto cursor = basicEffect("cursor");
    cursor.layers.push_back(
        coloured("trail", 2, SQUARE, 0, CURSOR_GREEN, 0).constant("LIFE", 100).constant("AMOUNT", 120));

    // The angle curve replaces basicEffect's constant 0 and ends at 1500, the effect length, so it
    // makes one full turn in that time. Effect keys use the scale of EFFECT_LENGTH, while a
    // layer's OVERTIME keys run from 0 to 1.
    auto stream =
        basicEffect("stream", 3).set("EFFECT_LENGTH", "1500").curve("EMISSIONANGLE", {{0, 0}, {1500, 360}});
    stream.constant("AREA_WIDTH", 40).constant("AREA_HEIGHT", 40);
    auto s = coloured("s", 1, 14, 255, 140, 40).set("USE_EFFECT_EMISSION", "1").set("ANGLE_TYPE", "0");
    s.constant("BASE_SPEED", 50)
        .constant("VELOCITY_OVERTIME", 1)
        .constant("AMOUNT", 40)
        .constant("LIFE", 800);
    s.curve("ALPHA_OVERTIME", {{0, 1}, {1, 0}});
    stream.layers.push_back(s);

    // Shape 3 declares four frames of FRAME by FRAME, matching the image 4 * FRAME wide from
    // sheet. Only the last part of each path is the name of a file main writes, and the separators
    // differ from entry to entry.
    const std::vector<efxwriter::Shape> shapes{{"C:\\art\\dot.png", 1, 1, DOT, DOT},
                                               {"art/square.png", 2, 1, SQUARE, SQUARE},
                                               {"art|sheet.png", 3, 4, FRAME, FRAME}};
    return efxwriter::libraryText(shapes, {{"demo", {cursor, stream}}},
                                  {seven, blueAlone, redAlone, point, line, area, ellipse});
}

std::string fountain()
{
    auto p = pexwriter::basicPex("/home/artist/project/res/demo/effects/dot.png", 200, 1.5, -1);
    p.value("speed", 180).value("speedVariance", 30).value("angleVariance", 15).pair("gravity", 0, 160);
    p.value("startParticleSize", 14).value("finishParticleSize", 4);
    p.colour("startColor", 0.3, 0.6, 1, 1).colour("finishColor", 1, 1, 1, 0);
    p.pair("sourcePositionVariance", 10, 0);
    return pexwriter::pexText(p);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: effectsdemo RUNTIME_ROOT\n";
        return 2;
    }
    // The trailing slash is needed because file names are appended directly.
    const std::string dir = std::string(argv[1]) + "/" + DIRECTORY + "/";
    if (!plat::fs::makePath(dir)) {
        std::cerr << "effectsdemo: cannot make " << dir << "\n";
        return 1;
    }
    // The chain stops at the first failed write, and files written before it stay in place.
    bool ok = plat::writePng(dot(), dir + "dot.png") && plat::writePng(square(), dir + "square.png") &&
              plat::writePng(sheet(), dir + "sheet.png") &&
              plat::fs::writeFileReplacing(dir + "effects.xml", library()) &&
              plat::fs::writeFileReplacing(dir + "fountain.pex", fountain());
    if (!ok) {
        std::cerr << "effectsdemo: cannot write into " << dir << "\n";
        return 1;
    }
    return 0;
}
