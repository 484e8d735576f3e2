#pragma once

// The rules of the offer, multi-draw and gift-code windows that hold without a widget.

#include <cstdint>
#include <string>

namespace velkin::shopWindows {

// The multi-draw grid: cells of 130 x 130, 30 apart, two rows centred in the view.
inline constexpr double COMBO_CELL = 130;
inline constexpr double COMBO_GAP = 30;
inline constexpr double COMBO_DEAL_SPAN = 0.1;
inline constexpr double COMBO_FLY_TIME = 1.0;

struct Point {
    double x = 0;
    double y = 0;
};
// The top-left corner of card k (from 1) of n. The first row takes the larger half, so an odd
// count puts its extra card there; each row is centred on its own count.
Point comboCardCell(int k, int n);

// The file name of a gift-code capture at the local time of the capture:
// "/velkin-CDKEY-%Y-%m-%d-%H-%M-%S.png".
std::string cdkeyCaptureName(std::int64_t unixSeconds);

} // namespace velkin::shopWindows
