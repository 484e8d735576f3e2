#pragma once

#include "norva/core/Value.h"

#include <optional>

// The nine direction codes of the layouts: anchors, relative placement and board cells.
namespace norva::Direction {

inline constexpr double left = 1;
inline constexpr double top = 2;
inline constexpr double center = 3;
inline constexpr double right = 4;
inline constexpr double bottom = 5;
inline constexpr double leftTop = 6;
inline constexpr double leftBottom = 7;
inline constexpr double rightTop = 8;
inline constexpr double rightBottom = 9;

// What parse gives: whether the value was acceptable, and its code (none for nothing).
struct Parsed {
    bool ok = true;
    std::optional<double> code;
};

// Nothing (or false) gives nothing; a number is returned unchanged; a text naming one of the
// nine gives its code; any other text or value fails with "wrong direction value: " and the
// value as text (logged).
Parsed parse(const Value& value);
// The code of one of the nine names, or nothing.
std::optional<double> byName(std::string_view name);

bool isTop(std::optional<double> d);
bool isBottom(std::optional<double> d);
bool isLeft(std::optional<double> d);
bool isRight(std::optional<double> d);
// Centred across: top, center or bottom.
bool isHCenter(std::optional<double> d);
// Centred up and down: left, center or right.
bool isVCenter(std::optional<double> d);

} // namespace norva::Direction
