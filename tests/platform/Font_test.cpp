/*
 * Checks the font kinds (TrueType, glyph strip, bitmap description) from loading through glyph
 * lookup to the pixels or slots in the shared glyph atlas. find() asks one font and comes back
 * empty when it lacks the character; resolve() goes on to the system font and at last to a box, so
 * it still yields something to draw. A load that fails returns false, logs the reason and leaves a
 * font that draws through the system font. The logs are part of what is tested, so many cases hold
 * a PlatLogCapture around the call.
 */
#include "platform/FileSystem.h"
#include "platform/Font.h"
#include "platform/GlyphAtlas.h"
#include "platform/Texture.h"
#include "support/ActionRootScope.h"
#include "support/TextFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace plat;
using testing_support::PlatLogCapture;
using testing_support::stripPng;

namespace {

// The tests read this file from the machine they run on, so the DejaVu fonts have to be installed
// there.
const char* const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool logged(const PlatLogCapture& log, const std::string& fragment)
{
    for (const auto& l : log.lines())
        if (l.find(fragment) != std::string::npos)
            return true;
    return false;
}

class FontTest : public ::testing::Test {
protected:
    testing_support::TextScope scope;
};

std::shared_ptr<Texture> pageTexture(int w, int h)
{
    Image img;
    img.width = w;
    img.height = h;
    // Opaque white in four bytes per pixel; premultiplying leaves such pixels unchanged. The cast
    // comes first so that the product is worked out in size_t and not in int.
    img.pixels.assign(static_cast<std::size_t>(w) * h * 4, 255);
    auto t = Texture::create();
    t->load(std::move(img), TRUECOLOR | PREMULTIPLY_ALPHA);
    return t;
}

} // namespace

// The size is points * dpi / 72, rounded and at least 1: 12 at 144 gives 24, 10.6 at 72 gives 11,
// and 0.2 rounds to 0 and is raised to 1. A dpi of 0 or less counts as 72.
TEST_F(FontTest, PixelSizeIsPointsAtTheDpi)
{
    struct Case {
        double points, dpi;
        int px;
    } cases[] = {{24, 72, 24}, {12, 144, 24}, {24, 0, 24},   {24, -5, 24},
                 {0.2, 72, 1}, {-3, 72, 1},   {10.6, 72, 11}};
    for (const Case& c : cases)
        EXPECT_EQ(Font::pixelSize(c.points, c.dpi), c.px) << c.points << " at " << c.dpi;
    EXPECT_EQ(Font::pixelSize(std::nan(""), 72), 1);
}

TEST_F(FontTest, SystemFontIsWenQuanYiWithChineseGlyphs)
{
    auto sys = Font::systemFont();
    ASSERT_TRUE(sys && sys->isLoaded());
    EXPECT_EQ(sys, Font::systemFont()) << "made once";
    EXPECT_NE(sys->path().find("wqy"), std::string::npos) << sys->path();
    // The text mixes Chinese, a full-width question mark and Latin, and the system font itself has
    // to supply each character, without falling back.
    for (char32_t c : std::u32string(U"确认退出？A1")) {
        auto g = sys->find(c, 24);
        ASSERT_TRUE(g) << unsigned(c);
        EXPECT_GT(g->glyph->advance, 0);
        EXPECT_TRUE(GlyphAtlas::get().valid(g->glyph->fill));
    }
    auto m = sys->metrics(24);
    EXPECT_GT(m.ascent, 15);
    EXPECT_GT(m.descent, 2);
    auto latin = Font::latinFallbackFont();
    ASSERT_TRUE(latin && latin->isLoaded());
    EXPECT_NE(latin->path().find("DejaVu"), std::string::npos);
}

TEST_F(FontTest, MissingSystemFontIsAClearErrorAndLatinStandsIn)
{
    {
        PlatLogCapture log;
        // DejaVu is still found but the Chinese font's path does not exist, so the Latin font has
        // to take its place.
        Font::fileLocator() = [](std::string_view family) -> std::optional<std::string> {
            return family == "DejaVu Sans" ? std::string(DEJAVU) : "/nonexistent/wqy.ttc";
        };
        // The system font is made once and kept, so it must be dropped before the new locator can
        // have an effect.
        Font::resetSystemFonts();
        auto sys = Font::systemFont();
        EXPECT_TRUE(logged(log, "install the package fonts-wqy-microhei"))
            << (log.lines().empty() ? "" : log.lines()[0]);
        ASSERT_TRUE(sys && sys->isLoaded());
        EXPECT_EQ(sys->path(), DEJAVU);
        auto r = Font::resolve(sys.get(), U'确', 24);
        // The Latin font now serves as the system font and has no glyph for this character, so the
        // box is what remains.
        EXPECT_EQ(r.font->kind(), Font::Kind::MissingBox) << "Chinese shows as boxes";
        EXPECT_TRUE(logged(log, "no font has a glyph for U+786E"));
    }
    {
        PlatLogCapture log;
        Font::fileLocator() = [](std::string_view family) -> std::optional<std::string> {
            return family == "DejaVu Sans" ? "/nonexistent/dejavu.ttf" : "/nonexistent/wqy.ttc";
        };
        Font::resetSystemFonts();
        auto sys = Font::systemFont();
        // With neither file present there is still a font object, though not a loaded one. It
        // gives boxes and a line height above 0, so text keeps a size.
        ASSERT_TRUE(sys);
        EXPECT_FALSE(sys->isLoaded());
        auto r = Font::resolve(sys.get(), U'A', 24);
        ASSERT_TRUE(r.glyph);
        EXPECT_EQ(r.font->kind(), Font::Kind::MissingBox);
        EXPECT_GT(sys->metrics(24).height(), 0);
    }
}

TEST_F(FontTest, TrueTypeFromBytesFallsBackForWhatItLacks)
{
    auto bytes = fs::readFile(DEJAVU);
    ASSERT_TRUE(bytes);
    auto f = Font::create();
    ASSERT_TRUE(f->loadTTF(*bytes, "dejavu"));
    EXPECT_EQ(f->kind(), Font::Kind::TrueType);
    auto a = f->find(U'A', 24);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->scale, 1);
    EXPECT_GT(a->glyph->width, 10);
    EXPECT_EQ(a->glyph->advance, std::round(a->glyph->advance)) << "whole-pixel advances";
    // The same glyph object comes back for the same size, while size 30 gets one of its own.
    EXPECT_EQ(f->find(U'A', 24)->glyph, a->glyph) << "glyphs are cached per size";
    EXPECT_NE(f->find(U'A', 30)->glyph, a->glyph);
    // find() does not look beyond its own font; the fallback is the work of resolve() below.
    EXPECT_FALSE(f->find(U'确', 24));

    PlatLogCapture log;
    auto r = Font::resolve(f.get(), U'确', 24);
    EXPECT_EQ(r.font, Font::systemFont().get());
    // The second lookup repeats the first to show that a missing character is logged once.
    Font::resolve(f.get(), U'确', 24);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("\"dejavu\" has no glyph for U+786E"), std::string::npos) << log.lines()[0];

    auto huge = f->find(U'A', 600);
    ASSERT_TRUE(huge);
    // Above the limit the glyph is rasterised at MAX_GLYPH_PIXELS and enlarged by the scale, which
    // makes up the rest of the way to 600.
    EXPECT_EQ(huge->glyph->px, Font::MAX_GLYPH_PIXELS);
    EXPECT_FLOAT_EQ(huge->scale, 600.0f / Font::MAX_GLYPH_PIXELS);
}

TEST_F(FontTest, CorruptTrueTypeLeavesAnEmptyFontThatDrawsThroughTheSystemFont)
{
    PlatLogCapture log;
    auto f = Font::create();
    EXPECT_FALSE(f->loadTTF("this is not a font file", "broken.ttf"));
    EXPECT_FALSE(f->isLoaded());
    EXPECT_TRUE(logged(log, "\"broken.ttf\" is not a TrueType or OpenType font"));
    auto r = Font::resolve(f.get(), U'确', 24);
    EXPECT_EQ(r.font, Font::systemFont().get());
    // The metrics come from the system font as well, so the line height suits the glyphs that are
    // really drawn.
    EXPECT_EQ(f->metrics(24).ascent, Font::systemFont()->metrics(24).ascent);
}

TEST_F(FontTest, GlyphStripCellsFollowTheCharacterCodes)
{
    // Three cells 4, 6 and 2 pixels wide, 8 tall, half-transparent red.
    const std::string png = stripPng({4, 6, 2}, 8, true, {255, 0, 0, 128});
    // Both passes expect the same glyph widths. Monospace changes the advance alone, to that of
    // the widest cell, 6.
    for (bool monospace : {false, true}) {
        auto f = Font::create();
        ASSERT_TRUE(f->loadGlyphStrip(png, "0-+", 1, monospace, true, "strip"));
        EXPECT_EQ(f->kind(), Font::Kind::GlyphStrip);
        const int widths[] = {4, 6, 2};
        int i = 0;
        for (char32_t c : std::u32string(U"0-+")) {
            auto g = f->find(c, 1);
            ASSERT_TRUE(g);
            EXPECT_EQ(g->scale, 1);
            EXPECT_EQ(g->glyph->width, widths[i]);
            EXPECT_EQ(g->glyph->height, 8);
            EXPECT_EQ(g->glyph->top, 8) << "glyphs stand on the cell's bottom";
            EXPECT_EQ(g->glyph->advance, monospace ? 6 : widths[i]);
            ++i;
        }
        EXPECT_FALSE(f->find(U'5', 1));
        EXPECT_EQ(f->metrics(1).ascent, 8);
        EXPECT_EQ(f->metrics(3).ascent, 24) << "a text size of 3 draws it three times as large";
        // Pixels go to the atlas premultiplied.
        auto g = f->find(U'-', 1);
        // Red 255 at alpha 128 is stored as 255 * 128 / 255 = 128, and the alpha stays as it is.
        const std::uint8_t* px =
            GlyphAtlas::get().pagePixel(g->glyph->fill, g->glyph->fill.x, g->glyph->fill.y);
        ASSERT_TRUE(px);
        EXPECT_EQ(px[0], 128);
        EXPECT_EQ(px[3], 128);
    }
    // Without separators the strip is divided evenly: 15 pixels for three codes make cells of 5.
    // Size 0 takes the strip's own height, 8, as the size at which the scale is 1.
    auto equal = Font::create();
    ASSERT_TRUE(equal->loadGlyphStrip(stripPng({5, 5, 5}, 8, false), "abc", 0, false, false, "equal"));
    EXPECT_EQ(equal->find(U'c', 8)->glyph->width, 5);
    EXPECT_EQ(equal->find(U'c', 8)->scale, 1) << "no size: the strip's height draws one to one";
}

TEST_F(FontTest, MalformedGlyphStripsAreRefused)
{
    // The log field is a fragment of the message, so a case passes only if the strip was refused
    // for the reason meant and not for some other one.
    struct Case {
        const char* what;
        std::string bytes;
        const char* codes;
        bool separated;
        const char* log;
    } cases[] = {
        {"not an image", "garbage", "012", true, "not an image"},
        {"cells and codes differ", stripPng({4, 4}, 8, true), "012", true, "2 cells for 3 character codes"},
        {"uneven cells", stripPng({7}, 8, false), "01", false, "does not divide into 2 equal cells"},
        {"no codes", stripPng({4}, 8, true), "", true, "no character codes"},
        {"taller than an atlas page", stripPng({4}, 1100, true), "0", true, "does not fit a glyph atlas page"},
        {"wider than an atlas page", stripPng({1100}, 8, false), "0", false, "does not fit a glyph atlas page"},
    };
    // After each refusal the font must be unloaded and still resolve through the system font, the
    // same as a font file that could not be read.
    for (const Case& c : cases) {
        PlatLogCapture log;
        auto f = Font::create();
        EXPECT_FALSE(f->loadGlyphStrip(c.bytes, c.codes, 1, false, c.separated, "bad.png")) << c.what;
        EXPECT_FALSE(f->isLoaded()) << c.what;
        EXPECT_TRUE(logged(log, c.log)) << c.what;
        EXPECT_EQ(Font::resolve(f.get(), U'0', 8).font, Font::systemFont().get()) << c.what;
    }
}

TEST_F(FontTest, BitmapFontDescriptionReadsItsGlyphsFromItsPage)
{
    // The expected numbers follow from these lines. Glyph A spans x from 2 and y from 4 to 16 on a
    // page of 64 by 32; its top is base minus yoffset, 16 - 4 = 12, and the descent is lineHeight
    // minus base, 20 - 16 = 4. Glyph C would reach x = 70, beyond the page's 64, and is dropped
    // without failing the load. The size of -16 counts as 16.
    const char* fnt =
        "info face=\"Test\" size=-16 bold=0\n"
        "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1 packed=0\n"
        "page id=0 file=\"test.png\"\n"
        "chars count=3\n"
        "char id=65 x=2 y=4 width=10 height=12 xoffset=1 yoffset=4 xadvance=11 page=0 chnl=15\n"
        "char id=66 x=14 y=4 width=9 height=12 xoffset=0 yoffset=4 xadvance=10 page=0 chnl=15\n"
        "char id=67 x=60 y=4 width=10 height=12 xoffset=0 yoffset=4 xadvance=10 page=0 chnl=15\n"
        "kerning first=65 second=66 amount=-1\n";
    PlatLogCapture log;
    auto page = pageTexture(64, 32);
    auto f = Font::create();
    ASSERT_TRUE(f->loadFromBMFont(fnt, page, "test.fnt"));
    EXPECT_EQ(f->kind(), Font::Kind::BitmapFont);
    auto a = f->find(U'A', 16);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->scale, 1) << "the info size draws one to one";
    EXPECT_EQ(a->glyph->advance, 11);
    EXPECT_EQ(a->glyph->left, 1);
    EXPECT_EQ(a->glyph->top, 12);
    EXPECT_FLOAT_EQ(a->glyph->fill.u0, 2.0f / 64);
    EXPECT_FLOAT_EQ(a->glyph->fill.v1, 16.0f / 32);
    // The page is bound as a texture of its own in the atlas's list, so the slot leads back to the
    // very object passed in.
    EXPECT_EQ(GlyphAtlas::get().textureList()->getTexture(a->glyph->fill.slot), page);
    EXPECT_EQ(f->metrics(16).ascent, 16);
    EXPECT_EQ(f->metrics(16).descent, 4);
    EXPECT_FALSE(f->find(U'C', 16)) << "a glyph outside its page is skipped";
    EXPECT_TRUE(logged(log, "1 char lines were malformed or outside the page"));
    EXPECT_FALSE(f->outline(*a->glyph)) << "description glyphs draw their outline as shifted copies";

    // The atlas starting over gives the page a slot again.
    GlyphAtlas::get().reset();
    // The glyph is looked up again because the slot in a was given out before the reset.
    auto again = f->find(U'A', 16);
    EXPECT_TRUE(GlyphAtlas::get().valid(again->glyph->fill));
    EXPECT_EQ(GlyphAtlas::get().textureList()->getTexture(again->glyph->fill.slot), page);
}

TEST_F(FontTest, CorruptBitmapFontDescriptionsAreRefused)
{
    // The descriptions get further through the loader from case to case, and the last two have a
    // valid text but no usable page: a texture of 1 by 1 counts as a missing image, and a null
    // pointer is reported separately.
    struct Case {
        const char* what;
        std::string text;
        std::shared_ptr<Texture> page;
        const char* log;
    } cases[] = {
        {"garbage", "\x01\x02 nothing here", pageTexture(8, 8), "no common line"},
        {"bad common", "common lineHeight=abc base=3 scaleW=8 scaleH=8\n", pageTexture(8, 8),
         "lacks lineHeight"},
        {"two pages", "common lineHeight=8 base=6 scaleW=8 scaleH=8 pages=2\n", pageTexture(8, 8), "2 pages"},
        {"missing page image", "common lineHeight=8 base=6 scaleW=8 scaleH=8 pages=1\n", pageTexture(1, 1),
         "page image is missing"},
        {"no page", "common lineHeight=8 base=6 scaleW=8 scaleH=8 pages=1\n", nullptr, "no page texture"},
    };
    for (const Case& c : cases) {
        PlatLogCapture log;
        auto f = Font::create();
        EXPECT_FALSE(f->loadFromBMFont(c.text, c.page, "bad.fnt")) << c.what;
        EXPECT_FALSE(f->isLoaded()) << c.what;
        EXPECT_TRUE(logged(log, c.log)) << c.what << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

TEST_F(FontTest, OutlineIsTheCoverageGrownByAPixel)
{
    auto f = Font::create();
    ASSERT_TRUE(f->loadGlyphStrip(stripPng({3}, 3, true), "x", 0, false, true, "dot"));
    auto g = f->find(U'x', 3);
    ASSERT_TRUE(g);
    // outline() has to succeed first, as it is what fills in the outline region read below.
    ASSERT_TRUE(f->outline(*g->glyph));
    const GlyphRegion& o = g->glyph->outline;
    // One pixel on each side turns the 3 by 3 dot into 5 by 5.
    EXPECT_EQ(o.w, 5);
    EXPECT_EQ(o.h, 5);
    auto alpha = [&](int x, int y) { return GlyphAtlas::get().pagePixel(o, o.x + x, o.y + y)[3]; };
    // The corners are filled, so the growth also goes diagonally, and so is the centre: the
    // outline is a solid shape and not just a ring.
    EXPECT_EQ(alpha(0, 0), 255);
    EXPECT_EQ(alpha(4, 4), 255);
    EXPECT_EQ(alpha(2, 2), 255);
    EXPECT_EQ(GlyphAtlas::get().pagePixel(o, o.x + 5, o.y)[3], 0) << "the padding beyond stays clear";
}

TEST_F(FontTest, PreloadPlacesGlyphsAheadOfUse)
{
    auto f = Font::create();
    ASSERT_TRUE(f->loadTTFFile(DEJAVU));
    // The test compares with the count before the call, so glyphs placed earlier do not matter.
    // Three characters add three placements, and the later find() adds none because it reuses what
    // was preloaded.
    const auto before = GlyphAtlas::get().placementCount();
    f->preloadGlyphs("ABC", 24);
    EXPECT_EQ(GlyphAtlas::get().placementCount(), before + 3);
    EXPECT_TRUE(f->find(U'B', 24));
    EXPECT_EQ(GlyphAtlas::get().placementCount(), before + 3);
}
