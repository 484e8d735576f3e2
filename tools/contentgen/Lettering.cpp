/*
 * Draws one line of text centred on a point of a canvas, with an optional outline. The string
 * first becomes a map of ink coverage through FreeType; that map is then blended in the edge
 * colour at small offsets and last in the ink colour. The FreeType face is opened on first use and
 * shared by later calls under a lock, while blending runs outside it and writes straight to the
 * caller's canvas.
 */
#include "Lettering.h"

#include "platform/Font.h"
#include "platform/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace contentgen {

namespace {

// Row-major, width * height values from 0 (no ink) to 1 (full ink).
struct Coverage {
    int width = 0, height = 0;
    std::vector<double> alpha;
};

// The text's coverage, its baseline placed so that the line's ink is centred vertically.
std::optional<Coverage> rasterise(const std::string& text, int px, std::string* error)
{
    // One face for every caption; FreeType's library and face are not shared between threads.
    static std::mutex lock;
    std::lock_guard guard(lock);
    static FT_Library library = nullptr;
    static FT_Face face = nullptr;
    // A failed open leaves the face null, so the next call tries again; a library already
    // initialised is kept.
    if (!face) {
        const auto font = plat::Font::systemFont();
        const std::string path = font ? font->path() : std::string();
        if (path.empty() || (!library && FT_Init_FreeType(&library) != 0) ||
            FT_New_Face(library, path.c_str(), 0, &face) != 0) {
            if (error)
                *error = "the system font (WenQuanYi Micro Hei, fonts-wqy-microhei) cannot be read: " + path;
            face = nullptr;
            return std::nullopt;
        }
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
    struct Placed {
        int x, y, w, h, pitch;
        std::vector<unsigned char> bits;
    };
    std::vector<Placed> glyphs;
    // The baseline lies at y = px. Text without ink leaves bottom below top, which the clamp to 1
    // further down turns into a blank row.
    int pen = 0, top = px, bottom = 0;
    for (char32_t code : plat::decodeUtf8(text)) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        Placed p{pen + g->bitmap_left, px - g->bitmap_top, static_cast<int>(g->bitmap.width),
                 static_cast<int>(g->bitmap.rows), g->bitmap.pitch, {}};
        // Copied because the next FT_Load_Char reuses the glyph slot's bitmap.
        p.bits.assign(g->bitmap.buffer, g->bitmap.buffer + std::abs(p.pitch) * p.h);
        if (p.w > 0 && p.h > 0) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y + p.h);
        }
        // Advances are in 1/64 pixel: 640 moves the pen by 10.
        pen += static_cast<int>(g->advance.x >> 6);
        glyphs.push_back(std::move(p));
    }
    Coverage out;
    // The width is the sum of advances, so ink overhanging either end is clipped below.
    out.width = std::max(pen, 1);
    out.height = std::max(bottom - top, 1);
    out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (const Placed& p : glyphs)
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const int ox = p.x + x, oy = p.y - top + y;
                if (ox < 0 || oy < 0 || ox >= out.width || oy >= out.height)
                    continue;
                out.alpha[static_cast<std::size_t>(oy) * out.width + ox] =
                    p.bits[static_cast<std::size_t>(y) * std::abs(p.pitch) + x] / 255.0;
            }
    return out;
}

void over(Canvas& c, int x, int y, const Colour& ink, double a)
{
    if (x < 0 || y < 0 || x >= c.width() || y >= c.height() || a <= 0)
        return;
    const Colour d = c.at(x, y);
    // Source-over with unpremultiplied colours: half coverage of opaque ink on an empty pixel
    // keeps the ink's colour at alpha 0.5.
    const double sa = ink.a * a;
    const double oa = sa + d.a * (1 - sa);
    if (oa <= 0)
        return;
    auto ch = [&](double s, double dc) { return (s * sa + dc * d.a * (1 - sa)) / oa; };
    c.set(x, y, {ch(ink.r, d.r), ch(ink.g, d.g), ch(ink.b, d.b), oa});
}

} // namespace

bool letter(Canvas& c, const std::string& text, double cx, double cy, int px, const Colour& ink,
            const Colour& edge, int rim, std::string* error)
{
    const auto cov = rasterise(text, px, error);
    if (!cov)
        return false;
    const int x0 = static_cast<int>(std::lround(cx - cov->width / 2.0));
    const int y0 = static_cast<int>(std::lround(cy - cov->height / 2.0));
    auto paint = [&](int dx, int dy, const Colour& colour) {
        for (int y = 0; y < cov->height; ++y)
            for (int x = 0; x < cov->width; ++x)
                over(c, x0 + x + dx, y0 + y + dy, colour, cov->alpha[static_cast<std::size_t>(y) * cov->width + x]);
    };
    // The + 1 rounds out the disc: rim 1 takes all eight neighbours, rim 2 drops just the four
    // corners, and rim 0 paints no edge.
    for (int dy = -rim; dy <= rim; ++dy)
        for (int dx = -rim; dx <= rim; ++dx)
            if ((dx || dy) && dx * dx + dy * dy <= rim * rim + 1)
                paint(dx, dy, edge);
    paint(0, 0, ink);
    return true;
}

} // namespace contentgen
