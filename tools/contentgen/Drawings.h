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
// four-pointed star with a glow), "ring" (a shock ring), "glow" (a soft disk) or "coin" (a gold
// coin turned by the phase). False for an unknown kind.
bool drawEffect(Canvas& canvas, const std::string& kind, const nlohmann::json& params, double phase);

} // namespace contentgen
