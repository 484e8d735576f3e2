#pragma once

#include "Canvas.h"

#include <string>

namespace contentgen {

// Writes a line of UTF-8 text (Chinese captions) in the system font, centred on (cx, cy),
// `px` pixels high, in `ink`, with an `edge` rim of `rim` pixels first (none for 0). False,
// with the reason in *error, when the font cannot be read.
bool letter(Canvas& c, const std::string& text, double cx, double cy, int px, const Colour& ink,
            const Colour& edge, int rim, std::string* error = nullptr);

} // namespace contentgen
