// Renders the game's bitmap digit strips from a TrueType font into the glyph-strip format that
// plat::Font reads (see src/platform/Font.h): one row of cells in the order of the strip's
// characters, each cell bounded by one-pixel separator columns of opaque magenta, every glyph
// on a common baseline, drawn with a vertical fill gradient over an outline.
//
//   digit_strips --out DIR [--font FILE.ttf]
//
// Without a font (or with an empty one) the tool asks fontconfig for "DejaVu Sans:bold".

#include "platform/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <string>
#include <vector>
#include FT_FREETYPE_H

namespace {

struct Rgb {
    int r, g, b;
};

struct Strip {
    const char* file;
    const char* codes;
    int px;
    Rgb top, bottom, outline;
    int radius;
};

// The five strips: 1 the cards' numbers, 2 bars, counters and times, 3 damage pop-ups, 4 gain
// pop-ups, 5 the blue counters.
const Strip STRIPS[] = {
    {"num_1.png", "0123456789-+", 22, {255, 255, 255}, {214, 220, 230}, {24, 24, 32}, 2},
    {"num_2.png", "0123456789./:", 20, {255, 244, 170}, {255, 196, 52}, {74, 40, 8}, 2},
    {"num_3.png", "0123456789", 28, {255, 136, 110}, {226, 32, 20}, {64, 0, 0}, 2},
    {"num_4.png", "0123456789", 28, {188, 255, 150}, {40, 196, 48}, {0, 52, 8}, 2},
    {"num_5.png", "0123456789", 24, {190, 236, 255}, {56, 150, 255}, {0, 30, 74}, 2},
};

// Returns the path of the best match, or an empty string on failure, which main treats as no
// usable font. Fontconfig may pick another family when the wanted one is absent.
std::string fontconfigBold()
{
    if (!FcInit())
        return "";
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    // The match needs a pattern completed by the configuration and then by the defaults, so both
    // calls come before FcFontMatch.
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult r;
    FcPattern* m = FcFontMatch(nullptr, p, &r);
    FcPatternDestroy(p);
    std::string out;
    FcChar8* file = nullptr;
    // The string belongs to the matched pattern, so it is copied before the pattern is destroyed.
    if (m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch)
        out = reinterpret_cast<const char*>(file);
    if (m)
        FcPatternDestroy(m);
    return out;
}

// One rendered glyph. The bitmap is w by h, left is its offset from the pen position, top the
// distance from the baseline up to its first row, and width the full cell with room for the
// outline on both sides.
struct Cell {
    int width = 0;
    int left = 0, top = 0, w = 0, h = 0;
    std::vector<unsigned char> coverage;
};

// Works in two passes: the first renders the glyphs and finds the highest rise and deepest drop,
// the second paints. The image size and the shared baseline are known only once the first is done.
bool render(FT_Face face, const Strip& s, const std::string& outDir)
{
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(s.px)) != 0)
        return false;
    std::vector<Cell> cells;
    int above = 0, below = 0;
    for (const char* c = s.codes; *c; ++c) {
        if (FT_Load_Char(face, static_cast<unsigned char>(*c), FT_LOAD_RENDER) != 0) {
            std::fprintf(stderr, "digit_strips: the font has no glyph for '%c'\n", *c);
            return false;
        }
        // The face has a single glyph slot that the next load overwrites, so the bitmap is copied
        // into the cell.
        const FT_GlyphSlot g = face->glyph;
        Cell cell;
        cell.left = g->bitmap_left;
        cell.top = g->bitmap_top;
        cell.w = static_cast<int>(g->bitmap.width);
        cell.h = static_cast<int>(g->bitmap.rows);
        // FreeType gives advances in 1/64 pixel, so 896 becomes 14.
        const int advance = static_cast<int>(std::lround(g->advance.x / 64.0));
        // The larger of advance and right bitmap edge is taken, so a glyph reaching past its
        // advance is not cut: advance 14, left 1, w 15 and radius 2 give 16 + 4 = 20.
        cell.width = std::max(advance, cell.left + cell.w) + 2 * s.radius;
        cell.coverage.resize(static_cast<std::size_t>(cell.w) * cell.h);
        // Source rows lie pitch bytes apart, which can be more than the width, while the copy is
        // packed.
        for (int y = 0; y < cell.h; ++y)
            for (int x = 0; x < cell.w; ++x)
                cell.coverage[static_cast<std::size_t>(y) * cell.w + x] =
                    g->bitmap.buffer[y * g->bitmap.pitch + x];
        above = std::max(above, cell.top);
        below = std::max(below, cell.h - cell.top);
        cells.push_back(std::move(cell));
    }
    // A rise of 16, a drop of 2 and radius 2 give height 22 and baseline 18; a glyph with top 16
    // then starts at row 2, leaving two rows above it for the outline.
    const int height = above + below + 2 * s.radius;
    const int baseline = s.radius + above;
    // Cell widths 10 and 12 give 1 + 11 + 13 = 25, with separators at columns 0, 11 and 24.
    int width = 1;
    for (const Cell& c : cells)
        width += c.width + 1;

    plat::Image img;
    img.width = width;
    img.height = height;
    img.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    auto px = [&](int x, int y) { return &img.pixels[(static_cast<std::size_t>(y) * width + x) * 4]; };
    auto separator = [&](int x) {
        for (int y = 0; y < height; ++y) {
            unsigned char* p = px(x, y);
            p[0] = 255;
            p[1] = 0;
            p[2] = 255;
            p[3] = 255;
        }
    };
    int x0 = 0;
    separator(x0);
    ++x0;
    const int r = s.radius;
    for (const Cell& c : cells) {
        // Coverage in cell space, then the outline as the coverage grown by the radius.
        std::vector<float> cover(static_cast<std::size_t>(c.width) * height, 0.0f);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int cx = r + c.left + x, cy = baseline - c.top + y;
                if (cx >= 0 && cx < c.width && cy >= 0 && cy < height)
                    cover[static_cast<std::size_t>(cy) * c.width + cx] =
                        c.coverage[static_cast<std::size_t>(y) * c.w + x] / 255.0f;
            }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < c.width; ++x) {
                float grown = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= c.width || sy >= height)
                            continue;
                        const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                        // With radius 2 the weight is 1 up to distance 1, 0.5 at distance 2 and 0
                        // at the corners (2.83), which rounds the outline and softens its rim.
                        const float weight = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
                        grown = std::max(grown, cover[static_cast<std::size_t>(sy) * c.width + sx] * weight);
                    }
                const float fa = cover[static_cast<std::size_t>(y) * c.width + x];
                // The gradient spans the whole strip height, outline margins included, so a given
                // row has the same fill colour in every cell.
                const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f;
                const float fr = s.top.r + (s.bottom.r - s.top.r) * t,
                            fg = s.top.g + (s.bottom.g - s.top.g) * t,
                            fb = s.top.b + (s.bottom.b - s.top.b) * t;
                // The fill over the outline, straight alpha.
                const float a = fa + grown * (1 - fa);
                unsigned char* p = px(x0 + x, y);
                // Dividing by a undoes the alpha weighting; where a is 0 the division is skipped
                // and the colour stays zero. With fa 0.5 and grown 1, a is 1 and the colour is
                // half fill, half outline.
                if (a > 0) {
                    p[0] = static_cast<unsigned char>(
                        std::lround((fr * fa + s.outline.r * grown * (1 - fa)) / a));
                    p[1] = static_cast<unsigned char>(
                        std::lround((fg * fa + s.outline.g * grown * (1 - fa)) / a));
                    p[2] = static_cast<unsigned char>(
                        std::lround((fb * fa + s.outline.b * grown * (1 - fa)) / a));
                }
                p[3] = static_cast<unsigned char>(std::lround(a * 255));
            }
        x0 += c.width;
        separator(x0);
        ++x0;
    }
    const std::string path = outDir + "/" + s.file;
    if (!plat::writePng(img, path)) {
        std::fprintf(stderr, "digit_strips: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out, fontPath;
    // Options are read in pairs, so a last flag without a value is ignored, and so is an unknown
    // flag together with the word after it.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--out")
            out = argv[i + 1];
        else if (a == "--font")
            fontPath = argv[i + 1];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: digit_strips --out DIR [--font FILE.ttf]\n");
        return 2;
    }
    if (fontPath.empty())
        fontPath = fontconfigBold();
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0 || fontPath.empty() ||
        FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) {
        std::fprintf(
            stderr,
            "digit_strips: no usable font (\"%s\"); install the package fonts-dejavu-core or pass --font\n",
            fontPath.c_str());
        return 1;
    }
    // render is called before the old ok is tested, so a failed strip does not stop the later ones
    // but still makes the exit code 1.
    bool ok = true;
    for (const Strip& s : STRIPS)
        ok = render(face, s, out) && ok;
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return ok ? 0 : 1;
}
