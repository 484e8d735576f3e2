#pragma once

#include "Canvas.h"

#include <string>

namespace contentgen {

// A line of text (UTF-8) centred on the canvas at `px` pixels, in the game's system font (its
// CJK face, read through the game's own font layer over FreeType), with an outline of `edge`
// `outline` pixels wide under the `ink`. The same font file gives the same picture on every
// run. False, with the reason, when the font is missing or lacks a character of the text.
bool drawCaption(Canvas& canvas, const std::string& text, int px, const Colour& ink, const Colour& edge,
                 int outline, std::string* error);
// The same line centred on (cx, cy) of the canvas, over whatever the canvas already holds.
bool drawCaptionAt(Canvas& canvas, const std::string& text, double cx, double cy, int px, const Colour& ink,
                   const Colour& edge, int outline, std::string* error);

} // namespace contentgen
