#pragma once

#include "Canvas.h"

#include <nlohmann/json.hpp>
#include <string>

namespace contentgen {

// One image of a sheet: what the figure does ("stand", "attack", "move", "hurt"; for the chest
// "closed", "opening", "open"), its facing ("SE", "NE" seen from behind, "F" towards the viewer),
// where it is in its action (0 to 1) and the image's rectangle in points around the origin.
struct SheetPose {
    std::string action = "stand";
    std::string facing = "SE";
    double phase = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Draws a sheet's figure into a canvas the size of the pose's rectangle, the origin at (-x0, -y0)
// of the canvas. `figure` gives the "plan" (a hero's "hero" or "mecha"; a monster's body plan:
// "blob", "beetle", "wolf", "boar", "bird", "bat", "snake", "golem", "skeleton", "imp", "plant",
// "ghost"; a map object's "chest" or "lotus") and its colours and parts: "body" is the colour that
// covers the origin's vertical. False for an unknown plan.
bool drawSheetFigure(Canvas& canvas, const nlohmann::ordered_json& figure, const SheetPose& pose);

} // namespace contentgen
