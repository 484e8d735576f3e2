/*
 * Makes fonts of solid blocks in code, so that text tests know the size of each glyph beforehand.
 * blockFont derives cell widths and blanks from the characters, stripPng paints and encodes the
 * strip, and the font loads the bytes. TextScope clears the shared text state before and after a
 * test, because styles, atlas and font look-up outlive it.
 */
#include "support/TextFixtures.h"

#include "norva/display/TextLabel.h"
#include "platform/GlyphAtlas.h"
#include "platform/Image.h"
#include "platform/TextStyle.h"
#include "platform/Utf8.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace testing_support {

std::string stripPng(const std::vector<int>& widths, int height, bool separated,
                     std::array<std::uint8_t, 4> colour, const std::vector<int>& blank)
{
    // One separator before the first cell and one after each: widths 8 and 8 give 1 + 9 + 9 = 19,
    // with separators in columns 0, 9 and 18.
    int w = separated ? 1 : 0;
    for (int cw : widths)
        w += cw + (separated ? 1 : 0);
    plat::Image img;
    img.width = w;
    img.height = height;
    img.pixels.assign(static_cast<std::size_t>(w) * height * 4, 0);
    auto set = [&](int x, int y, std::array<std::uint8_t, 4> c) {
        std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
        std::copy(c.begin(), c.end(), p);
    };
    int x = 0;
    auto separator = [&] {
        if (!separated)
            return;
        for (int y = 0; y < height; ++y)
            set(x, y, {255, 0, 255, 255});
        ++x;
    };
    separator();
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // A blank cell still takes its columns but stays at the transparent zero fill.
        const bool empty = std::find(blank.begin(), blank.end(), static_cast<int>(i)) != blank.end();
        for (int cx = 0; cx < widths[i]; ++cx, ++x)
            for (int y = 0; y < height; ++y)
                if (!empty)
                    set(x, y, colour);
        separator();
    }
    TempDir dir;
    const std::string path = dir.file("strip.png");
    EXPECT_TRUE(plat::writePng(img, path)) << path;
    // The result is built before `dir` goes out of scope and removes the file.
    return readFileBytes(path);
}

std::shared_ptr<plat::Font> blockFont(std::string_view codes, int cellWidth, int height, double points)
{
    // Cells are counted in code points, not bytes, so a character of two bytes gets one cell.
    std::u32string cps = plat::decodeUtf8(codes);
    std::vector<int> widths(cps.size(), cellWidth);
    std::vector<int> blank;
    for (std::size_t i = 0; i < cps.size(); ++i)
        if (cps[i] == U' ')
            blank.push_back(static_cast<int>(i));
    auto font = plat::Font::create();
    EXPECT_TRUE(font->loadGlyphStrip(stripPng(widths, height, true, {255, 255, 255, 255}, blank), codes,
                                     points, false, true, "blocks"));
    return font;
}

TextScope::TextScope()
{
    norva::TextLabel::DEFAULT_TEXT_STYLE.reset();
    plat::GlyphAtlas::get().reset();
    plat::StyleRegistry::get().clear();
}

TextScope::~TextScope()
{
    norva::TextLabel::DEFAULT_TEXT_STYLE.reset();
    plat::StyleRegistry::get().clear();
    // Drops a file locator the test may have installed, so later tests do not look up fonts
    // through it.
    plat::Font::fileLocator() = nullptr;
    plat::Font::resetSystemFonts();
    plat::GlyphAtlas::get().reset();
}

} // namespace testing_support
