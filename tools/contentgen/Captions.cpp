/*
 * Measures a line of text with the system font, then paints its glyphs from the shared atlas onto
 * a canvas. A first pass over the text looks up the glyphs and their pen positions, so a missing
 * one is reported before a single pixel has changed. Two painting passes follow, outlines and then
 * ink, both through the same coverage blend. One process-wide lock covers the whole job.
 */
#include "Captions.h"

#include "platform/Font.h"
#include "platform/GlyphAtlas.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace contentgen {

namespace {

// The coverage of a glyph region at one of its pixels, from 0 to 1.
double coverage(const plat::GlyphRegion& r, int x, int y)
{
    // x and y are relative to the region, so its own offset on the atlas page is added; a null
    // pixel counts as uncovered.
    const std::uint8_t* p = plat::GlyphAtlas::get().pagePixel(r, r.x + x, r.y + y);
    return p ? p[3] / 255.0 : 0;
}

// Paints a region's coverage in one colour over the canvas, its top-left at (x0, y0).
void paint(Canvas& c, const plat::GlyphRegion& r, int x0, int y0, const Colour& colour)
{
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const int cx = x0 + x, cy = y0 + y;
            const double a = coverage(r, x, y) * colour.a;
            if (a <= 0 || cx < 0 || cy < 0 || cx >= c.width() || cy >= c.height())
                continue;
            const Colour under = c.at(cx, cy);
            // Colours are not premultiplied, so the mix is divided by the resulting alpha. Ink at
            // 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1, an even blend.
            const double outA = a + under.a * (1 - a);
            auto mix = [&](double top, double bottom) {
                return outA > 0 ? (top * a + bottom * under.a * (1 - a)) / outA : 0;
            };
            c.set(cx, cy, {mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b), outA});
        }
}

} // namespace

bool drawCaptionAt(Canvas& c, const std::string& text, double cx, double cy, int px, const Colour& ink,
                   const Colour& edge, int outline, std::string* error)
{
    // Pictures are drawn on several threads; the font and its glyph atlas are one, not shared.
    static std::mutex lock;
    // Held until return, because the glyph pointers and atlas pixels are still read while
    // painting.
    std::lock_guard guard(lock);
    auto fail = [&](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    const std::shared_ptr<plat::Font> font = plat::Font::systemFont();
    if (!font || font->kind() != plat::Font::Kind::TrueType)
        return fail("the system font is missing (scripts/install-deps installs it)");
    struct Placed {
        plat::Glyph* glyph;
        double pen;
    };
    std::vector<Placed> placed;
    double pen = 0;
    for (char32_t code : plat::decodeUtf8(text)) {
        if (!font->hasGlyph(code))
            return fail("the system font has no glyph for U+" + std::to_string(static_cast<unsigned>(code)));
        auto found = font->find(code, px);
        if (!found || !found->glyph)
            return fail("the system font made no glyph for U+" + std::to_string(static_cast<unsigned>(code)));
        placed.push_back({found->glyph, pen});
        pen += found->glyph->advance;
    }
    const plat::FontMetrics m = font->metrics(px);
    // The pen now holds the total advance, so half of it to the left of cx centres the line.
    const double left = std::round(cx - pen / 2);
    const double baseline = std::round(cy - m.height() / 2.0) + m.ascent;
    // The outline region is the coverage grown by one pixel; stamped around it, wider outlines.
    for (const Placed& p : placed) {
        plat::Glyph& g = *p.glyph;
        // A glyph without an outline region is skipped here but still gets its ink below.
        if (outline <= 0 || g.width <= 0 || !font->outline(g))
            continue;
        const int x0 = static_cast<int>(left + p.pen) + g.left - 1;
        const int y0 = static_cast<int>(baseline) - g.top - 1;
        // An outline of 3 stamps offsets -2 to 2 both ways; an outline of 1 stamps once.
        for (int dy = -(outline - 1); dy <= outline - 1; ++dy)
            for (int dx = -(outline - 1); dx <= outline - 1; ++dx)
                paint(c, g.outline, x0 + dx, y0 + dy, edge);
    }
    // Ink waits for all outlines, or the next letter's edge would cover this one.
    for (const Placed& p : placed) {
        const plat::Glyph& g = *p.glyph;
        if (g.width > 0)
            paint(c, g.fill, static_cast<int>(left + p.pen) + g.left, static_cast<int>(baseline) - g.top, ink);
    }
    return true;
}

bool drawCaption(Canvas& c, const std::string& text, int px, const Colour& ink, const Colour& edge, int outline,
                 std::string* error)
{
    return drawCaptionAt(c, text, c.width() / 2.0, c.height() / 2.0, px, ink, edge, outline, error);
}

} // namespace contentgen
