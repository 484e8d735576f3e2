#pragma once

// What the effects demo's generated files hold and where its scene puts things: shared by the
// build tool that writes the files, the scene and the end-to-end test that samples its
// screenshot. Every effect's particles stay where they are born (speed 0) unless noted.
namespace velkin::effectsdemo {

inline constexpr const char* DIRECTORY = "demo/effects";
inline constexpr const char* LIBRARY = "demo/effects/effects.xml";
inline constexpr const char* PEX = "demo/effects/fountain.pex";

// Shapes: a soft white dot, a hard white square, a sheet of four 16-point frames.
inline constexpr int DOT = 32, SQUARE = 24, FRAME = 16;

// The seven-layer effect: five coloured layers thrown outwards behind, then an opaque blue dot
// and an additive red dot in front at its centre.
inline constexpr double SEVEN_X = 200, SEVEN_Y = 170;
inline constexpr double SEVEN_SPEED = 60, SEVEN_LIFE_MS = 1000;
// How far the thrown layers reach: speed × life + half a dot.
inline constexpr double SEVEN_REACH = SEVEN_SPEED * SEVEN_LIFE_MS / 1000 + DOT / 2.0;
inline constexpr int BLUE = 150, RED = 170;
// The two front layers alone, each in an effect of its own.
inline constexpr double BLUE_X = 120, BLUE_Y = 330, RED_X = 280, RED_Y = 330;

// One-shot bursts, living longer than any run: a point, a line of ten, an area grid of 4 × 3,
// eight points on an ellipse.
inline constexpr double POINT_X = 420, POINT_Y = 80;
inline constexpr double LINE_X = 640, LINE_Y = 80, LINE_W = 180;
inline constexpr int LINE_POINTS = 10;
inline constexpr double AREA_X = 420, AREA_Y = 180, AREA_W = 120, AREA_H = 60;
inline constexpr double ELLIPSE_X = 640, ELLIPSE_Y = 200, ELLIPSE_W = 100;
inline constexpr int ELLIPSE_POINTS = 8;
inline constexpr int BURST_SIZE = 8;

// The cursor: a 400 × 200 rectangle at (60, 400) run clockwise in 4 s by two effects (offsets
// 0 and 0.5), each leaving a short trail of green squares.
inline constexpr double CURSOR_X = 60, CURSOR_Y = 400, CURSOR_W = 400, CURSOR_H = 200, CURSOR_LAP = 4;
inline constexpr int CURSOR_GREEN = 220;

// The pex fountain and the timeline manager's effect.
inline constexpr double PEX_X = 760, PEX_Y = 560;
inline constexpr double MANAGER_X = 760, MANAGER_Y = 380;

} // namespace velkin::effectsdemo
