#pragma once

#include <array>

// The flat colours of the patcher's generated pictures, shared with the tests that sample a
// screenshot of the patcher screen.
namespace contentgen {

struct PatcherRgb {
    int r, g, b;
};

// bg_1.jpg: a gradient above this row, the flat band from it down.
constexpr int PATCHER_BAND_TOP = 500;
constexpr PatcherRgb PATCHER_BAND{24, 32, 72};
// progressbar_background.png: the frame and the trough inside the insets.
constexpr PatcherRgb PATCHER_FRAME{150, 110, 40};
constexpr PatcherRgb PATCHER_TROUGH{56, 56, 56};
// progressbar_bar.png.
constexpr PatcherRgb PATCHER_BAR{60, 220, 80};
// run.png: the flat centre of tiles 1 to 8.
constexpr std::array<PatcherRgb, 8> PATCHER_RUN_TILES{{
    {230, 40, 40}, {40, 40, 230}, {230, 230, 40}, {230, 40, 230},
    {40, 230, 230}, {250, 140, 20}, {140, 20, 250}, {20, 120, 60},
}};

} // namespace contentgen
