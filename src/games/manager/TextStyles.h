#pragma once

#include "norva/core/Table.h"

#include <memory>

namespace plat {
class TextStyle;
}

namespace velkin {

struct TextStyleSetup {
    int registered = 0;
    // The row named "default": the style every label made afterwards starts with.
    std::shared_ptr<plat::TextStyle> defaultStyle;
};

// The texts manager's registration of the text style table ("games/r/cfg/text_style.json",
// rows keyed by style name) as named styles for the labels' markup. Each row gives the colour
// `r`, `g`, `b`, `a` (0..255), a second colour `br`, `bg`, `bb`, `ba` (0..255) only when `br`,
// `bg` and `bb` are all present and not negative, the font `font` (requested from the font
// manager by path alone; empty or absent: the system font) and the size `size` in points (24
// when negative or absent). A missing `a` or `ba` is opaque. A row that is not a record is
// logged and skipped. The "default" row's style also becomes TextLabel::DEFAULT_TEXT_STYLE, the
// style every label made afterwards starts with.
TextStyleSetup registerTextStyles(const norva::Table& rows);

} // namespace velkin
