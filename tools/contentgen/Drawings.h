#pragma once

#include "Canvas.h"

#include <nlohmann/json.hpp>
#include <string>

namespace contentgen {

// The colours of a figure: clothes, their trim, skin, hair, the weapon and the outline.
struct FigureStyle {
    Colour body, trim, skin, hair, weapon, outline;
    double height = 96; // from the ground point to the top of the head, in pixels
};

// What a figure does in one image: "stand", "move", "attack" or "hurt", facing "SE" (to the
// right and down the screen), "NE" (right and up, seen from behind) or "F" (the viewer), at a
// phase from 0 to 1 through its action.
struct Pose {
    std::string action = "stand";
    std::string facing = "SE";
    double phase = 0;
};

FigureStyle figureStyle(const nlohmann::json& j);
// The canvas size a figure of this style needs, and where its ground point lies in it.
struct FigureFrame {
    int width, height;
    double originX, originY;
};
FigureFrame figureFrame(const FigureStyle& style);
void drawFigure(Canvas& canvas, const FigureFrame& frame, const FigureStyle& style, const Pose& pose);

// An effect picture filling its canvas: "flash" (a spiked burst with a white core), "spark" (a
// four-pointed star with a glow), "ring" (a shock ring), "glow" (a soft disk), "coin" (a gold
// coin turned by the phase), "portal" (an upright gate of light), "orb" (an energy ball with a
// turning swirl) or "gem" (a glinting diamond). False for an unknown kind.
bool drawEffect(Canvas& canvas, const std::string& kind, const nlohmann::json& params, double phase);
// The subjects of the effect families, each drawn so that it reads as what it is named:
// "smoke", "explosion", "ray", "rays", "firework", "firering", "blade", "sword", "rubble",
// "crater", "lightning", "meteor", "ice", "diamond", "energy", "banner" (with a
// `text`), "glyph" (the numerals 1 to 3 and the letters of "GO!"), "finger", "eggTop",
// "eggBottom", "flag", "streak", "emblem", "pickup" and "frame". False for another kind.
bool drawSubject(Canvas& canvas, const std::string& kind, const nlohmann::json& params, double phase,
                 const Colour& core, const Colour& colour);

// A widget skin picture filling its canvas: "frame" (a rounded rectangle: `fill` inside a
// `border` pixels wide `edge`, a lighter `gloss` band along the top when given; a `fill` with
// alpha shows the picture behind it through the middle), "bar" (a frame from row `y0` to row
// `y1`, clear above and below), "disk" (a circle of `fill` with an `edge` ring), "marker" (a
// rounded upright bar), "icon" (a disk with a `symbol`: "check", "cross", "info" or "warning")
// or "clear". False for an unknown kind.
bool drawSkin(Canvas& canvas, const std::string& kind, const nlohmann::json& params);

// The world map's picture, straight RGBA8 rows top-down: sea and coasts from smooth noise with a
// road through the landmarks in their order, and at each landmark a walled town on a plateau.
// Smooth everywhere but at the towns, so tiles cut from it join without a seam.
std::vector<std::uint8_t> drawWorld(int width, int height, const std::vector<std::array<double, 2>>& landmarks,
                                    const nlohmann::json& params);

} // namespace contentgen
