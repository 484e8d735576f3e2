#pragma once

#include "platform/GlyphAtlas.h"
#include "platform/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace plat {

class Texture;

// One glyph at one pixel size. `left` and `top` place its bitmap from the pen on the baseline
// (`top` is how far the bitmap's first row stands above the baseline); all in the pixels of
// the size it was made at.
struct Glyph {
    char32_t code = 0;
    int px = 0;
    float advance = 0;
    int left = 0, top = 0, width = 0, height = 0;
    // Its pixels, and its outline: the glyph's coverage grown by one pixel all round, white,
    // made on first use (not for bitmap-font description glyphs, which draw from their page).
    GlyphRegion fill;
    GlyphRegion outline;
};

// Ascent above and descent below the baseline, in pixels (both positive).
struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height() const { return ascent + descent; }
};

// A font: TrueType (through FreeType), a bitmap-font description (".fnt" text plus its one page
// texture), or a glyph strip (our format, below). Glyphs go to the process's glyph atlas on
// first use.
//
// Glyph strips: a PNG image holding one row of glyph cells, left to right in the order of the
// font's character codes (one cell per code point). The cell height is the image height and
// every glyph stands on the baseline at the bottom of its cell. With the separated flag, cells
// are divided by separator columns: columns whose every pixel is opaque magenta (255, 0, 255,
// 255); the runs of other columns are the cells, and there must be exactly one per code.
// Without it the image is cut into cells of equal width (the width must divide evenly). With
// the monospace flag every glyph advances by the widest cell, otherwise by its own cell. The
// strip's size is the text size at which it draws one to one; a text size of s draws it scaled
// by s / size (no size: the image height). The game's digit strips are made by
// `tools/digit_strips` and read with monospace false and separated true.
//
// Bitmap fonts (strips and descriptions) have one size of their own and scale to the text
// size asked for; TrueType glyphs are made at each pixel size (points × dpi / 72).
//
// A font that failed to load is empty: it has no glyphs, so its text draws through the
// fallbacks (see `resolve`).
class Font : public Object {
public:
    enum class Kind : std::uint8_t { Empty, TrueType, BitmapFont, GlyphStrip, MissingBox };

    static std::shared_ptr<Font> create() { return std::make_shared<Font>(); }
    Font();
    ~Font() override;
    std::string className() const override { return "Font"; }

    // TrueType or OpenType data (a collection's face by index). The name is used in logs.
    [[nodiscard]] bool loadTTF(std::string bytes, const std::string& name = "", int faceIndex = 0);
    [[nodiscard]] bool loadTTFFile(const std::string& diskPath, int faceIndex = 0);
    // A text ".fnt" description (info, common, page, chars and char lines; one page only) with
    // its page texture. Lines that make no sense are logged; a description without a usable
    // `common` line, or with more than one page, leaves the font empty.
    [[nodiscard]] bool loadFromBMFont(std::string_view fntText, std::shared_ptr<Texture> page,
                                      const std::string& name = "");
    // A glyph strip from PNG bytes (format above).
    [[nodiscard]] bool loadGlyphStrip(std::string_view imageBytes, std::string_view charCodes, double size,
                                      bool monospace, bool separated, const std::string& name = "");
    // Makes the glyphs of the characters at the size now rather than on first use.
    void preloadGlyphs(std::string_view chars, double points, double dpi = 72);

    Kind kind() const { return m_kind; }
    bool isLoaded() const { return m_kind != Kind::Empty; }
    bool isBitmap() const { return m_kind == Kind::BitmapFont || m_kind == Kind::GlyphStrip; }
    // The file the font was made from (what the labels compare).
    const std::string& path() const { return m_path; }
    void setPath(std::string path) { m_path = std::move(path); }
    // Points × dpi / 72, rounded, at least 1 (a dpi of 0 or less counts as 72).
    static int pixelSize(double points, double dpi);
    // The largest pixel size glyphs are made at; larger text scales those up.
    static constexpr int MAX_GLYPH_PIXELS = 256;

    // The glyph of a code for text of `px` pixels and the factor its metrics and quad are
    // scaled by; nothing when the font lacks it. The glyph's regions are valid on return.
    struct Lookup {
        Glyph* glyph = nullptr;
        float scale = 1;
    };
    [[nodiscard]] std::optional<Lookup> find(char32_t code, int px);
    bool hasGlyph(char32_t code) const;
    // Metrics for text of `px` pixels.
    FontMetrics metrics(int px);
    // Makes the glyph's outline region valid (false when it has none).
    bool outline(Glyph& glyph);

    // The glyph a text of `px` pixels shows for a code in this font: its own, else the system
    // font's, else the Latin fallback's, else a hollow box. A glyph the font lacks is logged
    // once per font and code (up to a limit per font).
    struct Resolved {
        Font* font = nullptr;
        Glyph* glyph = nullptr;
        float scale = 1;
    };
    static Resolved resolve(Font* font, char32_t code, int px);

    // The system font: WenQuanYi Micro Hei, found through fontconfig or at its Debian path and
    // read from the disk. When it is missing an error says so and the Latin fallback stands in.
    static std::shared_ptr<Font> systemFont();
    // DejaVu Sans, for what the system font lacks.
    static std::shared_ptr<Font> latinFallbackFont();
    // Where a system font's file is found: the file of the family ("WenQuanYi Micro Hei",
    // "DejaVu Sans"), or nothing when it is missing. Empty, as the game leaves it: fontconfig,
    // then the family's Debian path. A host (or a test) installs its own, then forgets the fonts
    // made so far with resetSystemFonts.
    using FileLocator = std::function<std::optional<std::string>(std::string_view family)>;
    static FileLocator& fileLocator();
    static void resetSystemFonts();
    // Logs that a font file could not be read (the font loaders' one message for it).
    static void logUnreadable(const std::string& path);

private:
    struct Face;
    Glyph* makeTrueType(char32_t code, int px);
    bool placeTrueType(Glyph& g);
    bool placeStripCell(Glyph& g);
    bool placeMissingBox(Glyph& g);
    bool ensureFill(Glyph& g);
    bool ensureExternalPage();
    void logMissing(char32_t code);
    // Takes an opened face as this font's, in Unicode, with every cached glyph and metric dropped.
    void adoptFace(std::unique_ptr<Face> face);
    static std::uint64_t key(char32_t code, int px) { return (static_cast<std::uint64_t>(px) << 32) | code; }
    static Font& missingBoxFont();

    Kind m_kind = Kind::Empty;
    std::string m_path;
    std::string m_name;
    std::unique_ptr<Face> m_face;
    std::unordered_map<std::uint64_t, Glyph> m_glyphs;
    std::unordered_map<std::uint64_t, bool> m_absent;
    std::unordered_map<int, FontMetrics> m_metrics;
    // Bitmap fonts: their own size and metrics, and glyphs by code only.
    double m_nominal = 1;
    FontMetrics m_bitmapMetrics;
    // Strips: the decoded image and each glyph's cell column (to place a cell again).
    std::vector<std::uint8_t> m_stripPixels;
    int m_stripWidth = 0;
    std::unordered_map<char32_t, int> m_stripCellX;
    // Descriptions: the page texture, its size, its slot.
    std::shared_ptr<Texture> m_page;
    int m_pageW = 0, m_pageH = 0;
    GlyphRegion m_pageRegion;
    std::unordered_set<char32_t> m_loggedMissing;
    int m_missingLogged = 0;
};

} // namespace plat
