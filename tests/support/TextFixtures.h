#pragma once

#include "platform/Font.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// PNG bytes of a glyph strip: one cell per width, each `height` tall and filled with `colour`
// (cells listed in `blank` stay transparent), divided by magenta separator columns when
// `separated`.
std::string stripPng(const std::vector<int>& widths, int height, bool separated,
                     std::array<std::uint8_t, 4> colour = {255, 255, 255, 255},
                     const std::vector<int>& blank = {});

// A glyph strip font whose glyphs are solid blocks `cellWidth` × `height` (a space is blank):
// exact metrics for layout tests, whatever fonts the machine has.
// The strip draws one to one at a text size of `points` (the text box's default 24).
std::shared_ptr<plat::Font> blockFont(std::string_view codes, int cellWidth, int height, double points = 24);

// Resets the glyph atlas, the style registry, the labels' default style and the system fonts
// around a test.
class TextScope {
public:
    TextScope();
    ~TextScope();
    TextScope(const TextScope&) = delete;
    TextScope& operator=(const TextScope&) = delete;
};

} // namespace testing_support
