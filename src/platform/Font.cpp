/*
 * Loads fonts from TrueType data, bitmap-font descriptions or glyph strips, and finds glyphs in
 * them for drawing. A load sets the kind, which decides how find, metrics and ensureFill work
 * afterwards. Glyphs are cached by code and pixel size, while their pixels live in the shared
 * GlyphAtlas, so ensureFill checks a region before use and places it again when it is no longer
 * valid. resolve ties it together: it tries the given font, then the system font, then the Latin
 * fallback, and last a drawn box, so a lookup through it gives a glyph for any code.
 */
#include "platform/Font.h"

#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <map>
#include <strings.h>
#include FT_FREETYPE_H

namespace plat {

namespace {

constexpr int MAX_MISSING_LOGS = 20;
const char* const SYSTEM_FAMILY = "WenQuanYi Micro Hei";
const char* const SYSTEM_DEBIAN_PATH = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* const LATIN_FAMILY = "DejaVu Sans";
const char* const LATIN_DEBIAN_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Owns the FreeType handle. When FreeType cannot start, lib stays null, and the loaders test for
// that before they make a face.
struct Library {
    FT_Library lib = nullptr;
    Library()
    {
        if (FT_Init_FreeType(&lib) != 0) {
            lib = nullptr;
            logError("font: FreeType could not be started; no TrueType font can load");
        }
    }
    ~Library()
    {
        if (lib)
            FT_Done_FreeType(lib);
    }
};

// One library serves all faces. Each Face holds a share of it, so the library outlives the last
// face even when the static pointer is destroyed first.
std::shared_ptr<Library> library()
{
    static std::shared_ptr<Library> lib = std::make_shared<Library>();
    return lib;
}

// At least four digits: 0x41 gives "U+0041", and 0x1F600 gives "U+1F600".
std::string hexCode(char32_t c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// One pixel buffer reused by the functions that build glyph images. Its content is good only until
// the next of them runs, so it must be handed to the atlas before another glyph is built.
std::vector<std::uint8_t>& scratch()
{
    static std::vector<std::uint8_t> s;
    return s;
}

struct FoundFile {
    std::string path;
    int index = 0;
};

// Asks fontconfig for the best match and accepts it only when one of its family names equals the
// wanted one, ignoring case.
std::optional<FoundFile> fontconfigMatch(const char* family)
{
    if (!FcInit())
        return std::nullopt;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern)
        return std::nullopt;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return std::nullopt;
    // Fontconfig always offers something; only the family asked for will do.
    bool sameFamily = false;
    FcChar8* name = nullptr;
    // A font can carry several family names, for instance one per language, so they are all
    // compared.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0)
            sameFamily = true;
    std::optional<FoundFile> out;
    FcChar8* file = nullptr;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The strings belong to the match pattern, so the path is copied before the pattern is
        // destroyed.
        out = FoundFile{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return out;
}

// The fixed path is the second chance, for when fontconfig has no such family or names a file that
// is not there.
std::optional<FoundFile> findFontFile(const char* family, const char* debianPath)
{
    if (auto f = fontconfigMatch(family); f && fs::isFile(f->path))
        return f;
    if (fs::isFile(debianPath))
        return FoundFile{debianPath, 0};
    return std::nullopt;
}

struct SystemFonts {
    std::shared_ptr<Font> system;
    std::shared_ptr<Font> latin;
    bool systemTried = false;
    bool latinTried = false;
};

SystemFonts& systemFonts()
{
    static SystemFonts s;
    return s;
}

// A system font from the file the tests named (when they overrode the lookup) or the one
// fontconfig or the Debian path gives; nothing when there is no such file or it does not load.
std::shared_ptr<Font> loadSystemFile(const char* family, const char* debianPath)
{
    std::optional<FoundFile> file;
    // A locator replaces the normal search entirely: when it gives no usable file, neither
    // fontconfig nor the fixed path is tried.
    if (const Font::FileLocator& locate = Font::fileLocator()) {
        if (auto path = locate(family); path && fs::isFile(*path))
            file = FoundFile{*path, 0};
    } else {
        file = findFontFile(family, debianPath);
    }
    auto f = Font::create();
    if (!file || !f->loadTTFFile(file->path, file->index))
        return nullptr;
    f->setPath(file->path);
    return f;
}

// Key=value fields of one description line; values may be quoted.
std::map<std::string, std::string, std::less<>> fntFields(std::string_view line, std::string& tag)
{
    std::map<std::string, std::string, std::less<>> out;
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
    };
    skipSpace();
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        ++i;
    tag = std::string(line.substr(start, i - start));
    while (true) {
        skipSpace();
        if (i >= line.size())
            break;
        start = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t')
            ++i;
        std::string key(line.substr(start, i - start));
        std::string value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                ++i;
                start = i;
                while (i < line.size() && line[i] != '"')
                    ++i;
                value = std::string(line.substr(start, i - start));
                if (i < line.size())
                    ++i;
            } else {
                start = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                    ++i;
                value = std::string(line.substr(start, i - start));
            }
        }
        out[key] = value;
    }
    return out;
}

// The whole value must be a number, so "12px" counts as absent. The limit of a million either way
// keeps sums such as x + width, and the later casts to int, from overflowing.
template <class Map> std::optional<long> fntInt(const Map& m, std::string_view key)
{
    auto it = m.find(key);
    if (it == m.end())
        return std::nullopt;
    long v = 0;
    const char* b = it->second.data();
    const char* e = b + it->second.size();
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || v < -1000000 || v > 1000000)
        return std::nullopt;
    return v;
}

} // namespace

// A FreeType face with what it depends on. The destructor body runs before the members are
// destroyed, so the face is closed while its library and its bytes still exist.
struct Font::Face {
    std::shared_ptr<Library> lib;
    FT_Face face = nullptr;
    // FreeType reads a memory face from this buffer for as long as the face is open, so the bytes
    // must stay unchanged beside it.
    std::string bytes;
    int currentPx = 0;
    ~Face()
    {
        if (face)
            FT_Done_Face(face);
    }
    // One face serves all sizes, so the size must be set before a glyph or the metrics are read.
    // currentPx changes only on success, so a failed change is tried again next time.
    bool setPixels(int px)
    {
        if (currentPx == px)
            return true;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0)
            return false;
        currentPx = px;
        return true;
    }
};

Font::Font() = default;
Font::~Font() = default;

// A point is 1/72 inch: 12 points at 96 dpi give 16 pixels. An unusable dpi counts as 72. The
// result lies between 1 and 100000, and a size that is not finite gives 1.
int Font::pixelSize(double points, double dpi)
{
    if (!(dpi > 0) || !std::isfinite(dpi))
        dpi = 72;
    double px = points * dpi / 72.0;
    if (!std::isfinite(px) || px < 1)
        return 1;
    return static_cast<int>(std::lround(std::min(px, 100000.0)));
}

void Font::logUnreadable(const std::string& path)
{
    logError("font: cannot read \"" + path + "\"; the system font stands in");
}

// Until adoptFace is reached only the name changes, so after a failed load the font still has the
// glyphs and kind it had before.
bool Font::loadTTF(std::string bytes, const std::string& name, int faceIndex)
{
    m_name = name.empty() ? "(memory)" : name;
    auto lib = library();
    if (!lib->lib)
        return false;
    auto face = std::make_unique<Face>();
    face->lib = lib;
    face->bytes = std::move(bytes);
    if (FT_New_Memory_Face(lib->lib, reinterpret_cast<const FT_Byte*>(face->bytes.data()),
                           static_cast<FT_Long>(face->bytes.size()), faceIndex, &face->face) != 0) {
        face->face = nullptr;
        logError("font: \"" + m_name + "\" is not a TrueType or OpenType font; the system font stands in");
        return false;
    }
    if (!FT_IS_SCALABLE(face->face)) {
        logError("font: \"" + m_name + "\" has no scalable outlines; the system font stands in");
        return false;
    }
    adoptFace(std::move(face));
    return true;
}

// Switches the font over to the new face. The caches are keyed by code and size, not by face, so
// entries from an earlier font would otherwise be taken for glyphs of this one.
void Font::adoptFace(std::unique_ptr<Face> face)
{
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    m_face = std::move(face);
    m_kind = Kind::TrueType;
    m_glyphs.clear();
    m_absent.clear();
    m_metrics.clear();
}

bool Font::loadTTFFile(const std::string& diskPath, int faceIndex)
{
    m_name = diskPath;
    auto lib = library();
    if (!lib->lib)
        return false;
    auto face = std::make_unique<Face>();
    face->lib = lib;
    if (FT_New_Face(lib->lib, diskPath.c_str(), faceIndex, &face->face) != 0) {
        face->face = nullptr;
        logError("font: cannot open \"" + diskPath + "\" as a TrueType font");
        return false;
    }
    adoptFace(std::move(face));
    return true;
}

bool Font::loadFromBMFont(std::string_view text, std::shared_ptr<Texture> page, const std::string& name)
{
    m_name = name.empty() ? "(bitmap font)" : name;
    // From here on a failure leaves the font empty, whatever it held before. Glyphs are gathered
    // in a local map and taken over only once the whole description has been accepted.
    m_kind = Kind::Empty;
    m_glyphs.clear();
    const std::string where = "bitmap font \"" + m_name + "\": ";
    if (!page) {
        logError(where + "no page texture; the system font stands in");
        return false;
    }
    long lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, infoSize = 0;
    bool haveCommon = false;
    int badLines = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::size_t pos = 0;
    // pos may equal the size, so a last line without a line break is read too; the step past the
    // end then stops the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        std::string tag;
        auto f = fntFields(line, tag);
        if (tag == "info") {
            // The size can be negative in these files; only its magnitude matters here.
            infoSize = std::labs(fntInt(f, "size").value_or(0));
        } else if (tag == "common") {
            auto lh = fntInt(f, "lineHeight"), b = fntInt(f, "base"), sw = fntInt(f, "scaleW"),
                 sh = fntInt(f, "scaleH"), pages = fntInt(f, "pages");
            if (!lh || !b || !sw || !sh || *lh <= 0 || *sw <= 0 || *sh <= 0 || *b < 0) {
                logError(where + "its common line lacks lineHeight, base, scaleW or scaleH; the system font "
                                 "stands in");
                return false;
            }
            if (pages && *pages > 1) {
                logError(where + "it has " + std::to_string(*pages) +
                         " pages and only one is read; the system font stands in");
                return false;
            }
            lineHeight = *lh;
            // Capped at the line height so that the descent worked out below cannot be negative.
            base = std::min(*b, *lh);
            scaleW = *sw;
            scaleH = *sh;
            haveCommon = true;
        } else if (tag == "char") {
            auto id = fntInt(f, "id"), x = fntInt(f, "x"), y = fntInt(f, "y"), w = fntInt(f, "width"),
                 h = fntInt(f, "height"), xo = fntInt(f, "xoffset"), yo = fntInt(f, "yoffset"),
                 xa = fntInt(f, "xadvance"), pg = fntInt(f, "page");
            // A char line needs the page size and base from the common line, so one that comes
            // earlier is counted as bad. A rectangle that leaves the page is skipped too, since
            // its texture coordinates would pass 1.
            if (!haveCommon || !id || !x || !y || !w || !h || !xa || *id < 0 || *id > 0x10FFFF || *x < 0 ||
                *y < 0 || *w < 0 || *h < 0 || *x + *w > scaleW || *y + *h > scaleH || (pg && *pg != 0)) {
                ++badLines;
                continue;
            }
            Glyph g;
            g.code = static_cast<char32_t>(*id);
            g.advance = static_cast<float>(*xa);
            g.left = static_cast<int>(xo.value_or(0));
            // yoffset counts down from the top of the line and top counts up from the baseline:
            // base 26 and yoffset 6 give 20.
            g.top = static_cast<int>(base - yo.value_or(0));
            g.width = static_cast<int>(*w);
            g.height = static_cast<int>(*h);
            g.fill.x = static_cast<int>(*x);
            g.fill.y = static_cast<int>(*y);
            g.fill.w = g.width;
            g.fill.h = g.height;
            g.fill.u0 = static_cast<float>(*x) / static_cast<float>(scaleW);
            g.fill.v0 = static_cast<float>(*y) / static_cast<float>(scaleH);
            g.fill.u1 = static_cast<float>(*x + *w) / static_cast<float>(scaleW);
            g.fill.v1 = static_cast<float>(*y + *h) / static_cast<float>(scaleH);
            // The key uses size 0 because a bitmap font has one set of glyphs for all sizes. A
            // repeated id keeps its first glyph.
            glyphs.emplace(key(g.code, 0), g);
        } else if (tag == "page") {
            if (fntInt(f, "id").value_or(0) != 0) {
                logError(where + "it names a page other than 0; the system font stands in");
                return false;
            }
        }
    }
    if (!haveCommon) {
        logError(where + "not a bitmap-font description (no common line); the system font stands in");
        return false;
    }
    if (badLines > 0)
        logWarn(where + std::to_string(badLines) +
                " char lines were malformed or outside the page and are skipped");
    // A texture of at most 1 x 1 under a larger described page cannot hold the glyphs, so it
    // counts as a missing image.
    if (page->width() <= 1 && page->height() <= 1 && (scaleW > 1 || scaleH > 1)) {
        logError(where + "its page image is missing; the system font stands in");
        return false;
    }
    m_page = std::move(page);
    m_pageW = static_cast<int>(scaleW);
    m_pageH = static_cast<int>(scaleH);
    // Forgets the region of any earlier page, so that ensureExternalPage registers the new one.
    m_pageRegion = GlyphRegion{};
    m_glyphs = std::move(glyphs);
    m_bitmapMetrics = {static_cast<int>(base), static_cast<int>(lineHeight - base)};
    // find and metrics divide by this value. It cannot be zero, since lineHeight was checked to be
    // positive.
    m_nominal = infoSize > 0 ? static_cast<double>(infoSize) : static_cast<double>(lineHeight);
    m_kind = Kind::BitmapFont;
    // Must come after the page, its size and the glyphs are in place, because it registers the
    // page and then writes the atlas slot into each glyph.
    ensureExternalPage();
    return true;
}

// Cuts one image into cells, one per character code in reading order from the left. The cells lie
// between separator columns or are equal shares of the width. As with loadFromBMFont, a failure
// leaves the font empty.
bool Font::loadGlyphStrip(std::string_view bytes, std::string_view charCodes, double size, bool monospace,
                          bool separated, const std::string& name)
{
    m_name = name.empty() ? "(glyph strip)" : name;
    m_kind = Kind::Empty;
    m_glyphs.clear();
    const std::string where = "glyph strip \"" + m_name + "\": ";
    std::u32string codes = decodeUtf8(charCodes);
    if (codes.empty()) {
        logError(where + "no character codes; the system font stands in");
        return false;
    }
    auto img = decodeImage(bytes, m_name);
    if (!img) {
        logError(where + "not an image; the system font stands in");
        return false;
    }
    const int W = img->width, H = img->height;
    std::vector<std::pair<int, int>> cells;
    if (separated) {
        // A separator is a column of opaque magenta over the full height; one differing pixel
        // makes it part of a cell.
        auto isSeparator = [&](int x) {
            for (int y = 0; y < H; ++y) {
                const std::uint8_t* p = &img->pixels[(static_cast<std::size_t>(y) * W + x) * 4];
                if (p[0] != 255 || p[1] != 0 || p[2] != 255 || p[3] != 255)
                    return false;
            }
            return true;
        };
        int start = -1;
        // Runs one step past the last column, so that the image's right edge closes the last cell.
        // Adjacent separators make no empty cell: in a width of 8 with separators at 3 and 4, the
        // cells are 0 to 2 and 5 to 7.
        for (int x = 0; x <= W; ++x) {
            bool sep = x == W || isSeparator(x);
            if (!sep && start < 0)
                start = x;
            if (sep && start >= 0) {
                cells.emplace_back(start, x - start);
                start = -1;
            }
        }
    } else if (W % static_cast<int>(codes.size()) == 0) {
        const int cw = W / static_cast<int>(codes.size());
        for (std::size_t i = 0; i < codes.size(); ++i)
            cells.emplace_back(static_cast<int>(i) * cw, cw);
    } else {
        logError(where + "its width " + std::to_string(W) + " does not divide into " +
                 std::to_string(codes.size()) + " equal cells; the system font stands in");
        return false;
    }
    if (cells.size() != codes.size()) {
        logError(where + std::to_string(cells.size()) + " cells for " + std::to_string(codes.size()) +
                 " character codes; the system font stands in");
        return false;
    }
    int widest = 0;
    for (auto& c : cells)
        widest = std::max(widest, c.second);
    // A cell the atlas cannot hold would load but never draw.
    const int room = GlyphAtlas::get().config().pageSize - 2 * GlyphAtlas::PADDING;
    if (widest > room || H > room) {
        logError(where + "a cell of " + std::to_string(widest) + " x " + std::to_string(H) +
                 " does not fit a glyph atlas page; the system font stands in");
        return false;
    }
    m_stripPixels = std::move(img->pixels);
    m_stripWidth = W;
    m_stripCellX.clear();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // A code listed twice keeps its first cell; the second cell still counts towards the total
        // checked above.
        if (m_glyphs.count(key(codes[i], 0)))
            continue;
        Glyph g;
        g.code = codes[i];
        g.width = cells[i].second;
        g.height = H;
        // The cell's lower edge sits on the baseline, which matches the metrics below: ascent H
        // and descent 0.
        g.top = H;
        // Monospace changes only the advance; the glyph keeps the width of its own cell.
        g.advance = static_cast<float>(monospace ? widest : cells[i].second);
        m_stripCellX[codes[i]] = cells[i].first;
        m_glyphs.emplace(key(codes[i], 0), g);
    }
    m_bitmapMetrics = {H, 0};
    // The size at which the strip draws unscaled: the given one, or the image height when that is
    // not a positive finite number.
    m_nominal = size > 0 && std::isfinite(size) ? size : static_cast<double>(H);
    // Set before the loop, because ensureFill picks its method by kind and would place nothing for
    // an empty font.
    m_kind = Kind::GlyphStrip;
    for (auto& [k, g] : m_glyphs)
        ensureFill(g);
    return true;
}

// Uses find for its side effect: each glyph is made and put into the atlas ahead of drawing. A
// font that is not loaded does nothing here, and the fallback fonts are not preloaded in its
// place.
void Font::preloadGlyphs(std::string_view chars, double points, double dpi)
{
    if (!isLoaded())
        return;
    const int px = pixelSize(points, dpi);
    // Preloading only: a glyph that cannot be made is logged where it is looked up.
    for (char32_t c : decodeUtf8(chars))
        static_cast<void>(find(c, px));
}

// Registers the page texture with the atlas when its region is not valid. The glyphs carry copies
// of the slot and generation, so these must be renewed in every glyph together with the page's
// own.
bool Font::ensureExternalPage()
{
    auto& atlas = GlyphAtlas::get();
    if (atlas.valid(m_pageRegion))
        return true;
    atlas.addExternal(m_page, m_pageW, m_pageH, m_pageRegion);
    for (auto& [k, g] : m_glyphs) {
        g.fill.slot = m_pageRegion.slot;
        g.fill.generation = m_pageRegion.generation;
    }
    return true;
}

// Renders the glyph and fills in its measures as well as its pixels. It serves both the first use
// and a later repeat, when the atlas region is no longer valid. It returns false when the face
// lacks the code, rendering fails or the atlas does not take the image.
bool Font::placeTrueType(Glyph& g)
{
    FT_Face face = m_face->face;
    if (!m_face->setPixels(g.px))
        return false;
    FT_UInt index = FT_Get_Char_Index(face, g.code);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // FreeType counts advances in 1/64 pixel: 650 is 10.16 pixels and becomes 10, so pens move by
    // whole pixels.
    g.advance = static_cast<float>(std::lround(slot->advance.x / 64.0));
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    // A space has no pixels but does have an advance, so this is a success that takes no room in
    // the atlas.
    if (g.width == 0 || g.height == 0)
        return true;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) {
        // A bitmap format not handled below draws nothing but keeps its advance, so the text
        // around it stays in place.
        g.width = g.height = 0;
        return true;
    }
    auto& px = scratch();
    px.assign(static_cast<std::size_t>(g.width) * g.height * 4, 0);
    for (int y = 0; y < g.height; ++y) {
        // Rows are pitch bytes apart, which can be more than the width.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            // In the one-bit format the leftmost pixel is the highest bit: x = 10 reads byte 1,
            // bit 5. A set bit becomes full coverage.
            std::uint8_t c =
                bm.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x] : ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0);
            std::uint8_t* d = &px[(static_cast<std::size_t>(y) * g.width + x) * 4];
            // Coverage in all four channels is white with premultiplied alpha, so a text colour
            // can simply be multiplied in.
            d[0] = d[1] = d[2] = d[3] = c;
        }
    }
    return GlyphAtlas::get().place(px.data(), g.width, g.height, g.fill);
}

// Copies a cell out of the kept strip image, which is why m_stripPixels must stay for the life of
// the font: a cell may have to be placed again.
bool Font::placeStripCell(Glyph& g)
{
    auto it = m_stripCellX.find(g.code);
    if (it == m_stripCellX.end())
        return false;
    auto& px = scratch();
    px.assign(static_cast<std::size_t>(g.width) * g.height * 4, 0);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const std::uint8_t* s =
                &m_stripPixels[(static_cast<std::size_t>(y) * m_stripWidth + it->second + x) * 4];
            std::uint8_t* d = &px[(static_cast<std::size_t>(y) * g.width + x) * 4];
            const unsigned a = s[3];
            // Multiplies the colour by its alpha, with 127 added to round to nearest: 100 at alpha
            // 129 gives 51, where plain division would give 50.
            d[0] = static_cast<std::uint8_t>((s[0] * a + 127) / 255);
            d[1] = static_cast<std::uint8_t>((s[1] * a + 127) / 255);
            d[2] = static_cast<std::uint8_t>((s[2] * a + 127) / 255);
            d[3] = static_cast<std::uint8_t>(a);
        }
    return GlyphAtlas::get().place(px.data(), g.width, g.height, g.fill);
}

// Draws a hollow frame one pixel thick. Its size comes from find, which sets it when the glyph is
// first made.
bool Font::placeMissingBox(Glyph& g)
{
    auto& px = scratch();
    px.assign(static_cast<std::size_t>(g.width) * g.height * 4, 0);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (x == 0 || y == 0 || x == g.width - 1 || y == g.height - 1) {
                std::uint8_t* d = &px[(static_cast<std::size_t>(y) * g.width + x) * 4];
                d[0] = d[1] = d[2] = d[3] = 255;
            }
    return GlyphAtlas::get().place(px.data(), g.width, g.height, g.fill);
}

// Makes sure the glyph's pixels are in the atlas, building them again by the font's kind when the
// region is not valid. A glyph without area has nothing to place and counts as done.
bool Font::ensureFill(Glyph& g)
{
    if (g.width <= 0 || g.height <= 0)
        return true;
    auto& atlas = GlyphAtlas::get();
    if (atlas.valid(g.fill)) {
        atlas.touch(g.fill.slot);
        return true;
    }
    switch (m_kind) {
    case Kind::TrueType:
        return placeTrueType(g);
    case Kind::GlyphStrip:
        return placeStripCell(g);
    case Kind::BitmapFont:
        ensureExternalPage();
        atlas.touch(g.fill.slot);
        return true;
    case Kind::MissingBox:
        return placeMissingBox(g);
    case Kind::Empty:
        break;
    }
    return false;
}

// Makes a glyph that is not cached yet. A code the face lacks, or a glyph that could not be
// placed, is noted in m_absent for that size, so later lookups give up without rendering again.
Glyph* Font::makeTrueType(char32_t code, int px)
{
    const std::uint64_t k = key(code, px);
    if (m_absent.count(k) || FT_Get_Char_Index(m_face->face, code) == 0) {
        m_absent[k] = true;
        return nullptr;
    }
    Glyph g;
    g.code = code;
    g.px = px;
    if (!placeTrueType(g)) {
        m_absent[k] = true;
        return nullptr;
    }
    // The map's elements do not move when others are added, so the pointer holds until a load
    // clears or replaces the glyphs.
    return &m_glyphs.emplace(k, g).first->second;
}

std::optional<Font::Lookup> Font::find(char32_t code, int px)
{
    px = std::max(px, 1);
    switch (m_kind) {
    case Kind::Empty:
        return std::nullopt;
    case Kind::TrueType: {
        // Above MAX_GLYPH_PIXELS the glyph is rendered at the limit and enlarged when drawn: at
        // twice the limit the scale is 2. All larger sizes thus share one cached glyph.
        const int renderPx = std::min(px, MAX_GLYPH_PIXELS);
        const float scale = static_cast<float>(px) / static_cast<float>(renderPx);
        auto it = m_glyphs.find(key(code, renderPx));
        if (it != m_glyphs.end()) {
            ensureFill(it->second);
            return Lookup{&it->second, scale};
        }
        if (Glyph* g = makeTrueType(code, renderPx))
            return Lookup{g, scale};
        return std::nullopt;
    }
    case Kind::BitmapFont:
    case Kind::GlyphStrip: {
        auto it = m_glyphs.find(key(code, 0));
        if (it == m_glyphs.end())
            return std::nullopt;
        ensureFill(it->second);
        // With a nominal size of 32, a text size of 16 draws at scale 0.5.
        return Lookup{&it->second, static_cast<float>(px / m_nominal)};
    }
    case Kind::MissingBox: {
        const int renderPx = std::min(px, MAX_GLYPH_PIXELS);
        // Keyed by code 0 whatever was asked for, so all missing characters of one size share a
        // single box.
        auto [it, fresh] = m_glyphs.try_emplace(key(0, renderPx));
        Glyph& g = it->second;
        if (fresh) {
            g.px = renderPx;
            // At 20 pixels the box is 10 wide and 14 high with 2 on each side, so its advance is
            // 14. The lower limits keep tiny sizes visible.
            g.width = std::max(2, static_cast<int>(std::lround(renderPx * 0.5)));
            g.height = std::max(2, static_cast<int>(std::lround(renderPx * 0.7)));
            g.left = std::max(1, renderPx / 10);
            g.top = g.height;
            g.advance = static_cast<float>(g.width + 2 * g.left);
        }
        ensureFill(g);
        return Lookup{&g, static_cast<float>(px) / static_cast<float>(renderPx)};
    }
    }
    return std::nullopt;
}

// Answers without rendering or caching anything. For the box font it is true for any code.
bool Font::hasGlyph(char32_t code) const
{
    switch (m_kind) {
    case Kind::TrueType:
        return FT_Get_Char_Index(m_face->face, code) != 0;
    case Kind::BitmapFont:
    case Kind::GlyphStrip:
        return m_glyphs.count(key(code, 0)) > 0;
    case Kind::MissingBox:
        return true;
    case Kind::Empty:
        break;
    }
    return false;
}

// Ascent and descent in whole pixels, both counted as positive distances from the baseline.
// TrueType results are cached per size, and bitmap kinds scale their stored values.
FontMetrics Font::metrics(int px)
{
    px = std::max(px, 1);
    switch (m_kind) {
    case Kind::TrueType: {
        auto it = m_metrics.find(px);
        if (it != m_metrics.end())
            return it->second;
        const int renderPx = std::min(px, MAX_GLYPH_PIXELS);
        FontMetrics m;
        if (m_face->setPixels(renderPx)) {
            const double s = static_cast<double>(px) / renderPx;
            // The values are in 1/64 pixel and rounded up so that the line is not too low for its
            // glyphs. FreeType's descender is negative below the baseline, hence the minus: -250
            // gives 4.
            m.ascent = static_cast<int>(std::ceil(m_face->face->size->metrics.ascender / 64.0 * s));
            m.descent = static_cast<int>(std::ceil(-m_face->face->size->metrics.descender / 64.0 * s));
        }
        // When the face yields no usable height, a split of 0.8 and 0.2 stands in: 20 pixels give
        // 16 and 4.
        if (m.ascent + m.descent <= 0)
            m = {static_cast<int>(std::lround(px * 0.8)), static_cast<int>(std::lround(px * 0.2))};
        m_metrics.emplace(px, m);
        return m;
    }
    case Kind::BitmapFont:
    case Kind::GlyphStrip: {
        const double s = px / m_nominal;
        return {static_cast<int>(std::lround(m_bitmapMetrics.ascent * s)),
                static_cast<int>(std::lround(m_bitmapMetrics.descent * s))};
    }
    case Kind::Empty: {
        auto sys = systemFont();
        // systemFont may return this very font when no system font was found; without the check
        // the call would go round for ever.
        if (sys && sys.get() != this && sys->isLoaded())
            return sys->metrics(px);
        break;
    }
    case Kind::MissingBox:
        break;
    }
    return {static_cast<int>(std::lround(px * 0.8)), static_cast<int>(std::lround(px * 0.2))};
}

// Builds the glyph's outline image by spreading its alpha one pixel in all eight directions. The
// image is two pixels larger each way, so its pixel (1, 1) lies over (0, 0) of the fill: a 10 x 14
// glyph gets a 12 x 16 outline. Bitmap fonts have none.
bool Font::outline(Glyph& g)
{
    if (m_kind == Kind::BitmapFont || g.width <= 0 || g.height <= 0)
        return false;
    auto& atlas = GlyphAtlas::get();
    if (atlas.valid(g.outline)) {
        atlas.touch(g.outline.slot);
        return true;
    }
    // The alpha is read back from the atlas, so the fill must be there first.
    if (!ensureFill(g) || !atlas.valid(g.fill))
        return false;
    const int ow = g.width + 2, oh = g.height + 2;
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const std::uint8_t* p = atlas.pagePixel(g.fill, g.fill.x + x, g.fill.y + y);
            alpha[static_cast<std::size_t>(y) * g.width + x] = p ? p[3] : 0;
        }
    // Taken only after ensureFill, which may use the same buffer; the alpha copy above is separate
    // for that reason.
    auto& px = scratch();
    px.assign(static_cast<std::size_t>(ow) * oh * 4, 0);
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            // Each pixel takes the strongest alpha of the 3 x 3 block around it. Neighbours
            // outside the glyph are skipped and count as 0.
            std::uint8_t m = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x - 1 + dx, sy = y - 1 + dy;
                    if (sx >= 0 && sy >= 0 && sx < g.width && sy < g.height)
                        m = std::max(m, alpha[static_cast<std::size_t>(sy) * g.width + sx]);
                }
            std::uint8_t* d = &px[(static_cast<std::size_t>(y) * ow + x) * 4];
            d[0] = d[1] = d[2] = d[3] = m;
        }
    return atlas.place(px.data(), ow, oh, g.outline);
}

// Logs each code once per font, up to MAX_MISSING_LOGS codes. The next new code brings one closing
// notice and lifts the counter past the limit, which silences the font from then on.
void Font::logMissing(char32_t code)
{
    if (m_missingLogged > MAX_MISSING_LOGS)
        return;
    if (!m_loggedMissing.insert(code).second)
        return;
    ++m_missingLogged;
    if (m_missingLogged > MAX_MISSING_LOGS) {
        logWarn(m_kind == Kind::MissingBox
                    ? std::string("text: further glyphs that no font has are not logged")
                    : "font \"" + m_name + "\": further missing glyphs are not logged");
        return;
    }
    if (m_kind == Kind::MissingBox)
        logWarn("text: no font has a glyph for " + hexCode(code) + "; a box stands in");
    else
        logWarn("font \"" + m_name + "\" has no glyph for " + hexCode(code) + "; a fallback font stands in");
}

// Allocated once and not freed, so the reference stays valid until the process ends, even while
// other statics are being destroyed.
Font& Font::missingBoxFont()
{
    static Font* box = [] {
        auto* f = new Font();
        f->m_kind = Kind::MissingBox;
        f->m_name = "(missing glyph)";
        return f;
    }();
    return *box;
}

// The returned pointers are not owning: the fallback fonts are kept alive by the shared
// SystemFonts record, and the given font by its caller.
Font::Resolved Font::resolve(Font* font, char32_t code, int px)
{
    if (font && font->isLoaded())
        if (auto l = font->find(code, px))
            return {font, l->glyph, l->scale};
    // A bitmap font's text size is its own scale; the fallback matches its line height.
    int fallbackPx = px;
    if (font && font->isBitmap())
        fallbackPx = std::max(1, font->metrics(px).height());
    // The list calls both functions before the loop starts, so the first fallback loads the Latin
    // font even when the system font has the glyph.
    for (const auto& fb : {systemFont(), latinFallbackFont()}) {
        if (!fb || fb.get() == font || !fb->isLoaded())
            continue;
        if (auto l = fb->find(code, fallbackPx)) {
            // Only a loaded font reports a missing glyph; for one that never loaded, each
            // character would be reported.
            if (font && font->isLoaded())
                font->logMissing(code);
            return {fb.get(), l->glyph, l->scale};
        }
    }
    Font& box = missingBoxFont();
    box.logMissing(code);
    // The box font finds a glyph for any code, so the result is used without a test.
    auto l = box.find(code, fallbackPx);
    return {&box, l->glyph, l->scale};
}

std::shared_ptr<Font> Font::latinFallbackFont()
{
    SystemFonts& s = systemFonts();
    if (s.latinTried)
        return s.latin;
    // Set before loading, so a failure is remembered as well: neither the search nor the warning
    // is repeated until resetSystemFonts.
    s.latinTried = true;
    s.latin = loadSystemFile(LATIN_FAMILY, LATIN_DEBIAN_PATH);
    if (!s.latin)
        logWarn(std::string("font: the Latin fallback ") + LATIN_FAMILY + " was not found (fontconfig, " +
                LATIN_DEBIAN_PATH + "); install the package fonts-dejavu-core");
    return s.latin;
}

// Does not return null: without the system font it gives the Latin fallback, and without that a
// font with nothing loaded. Callers therefore still have to ask isLoaded.
std::shared_ptr<Font> Font::systemFont()
{
    SystemFonts& s = systemFonts();
    if (s.systemTried)
        return s.system;
    s.systemTried = true;
    s.system = loadSystemFile(SYSTEM_FAMILY, SYSTEM_DEBIAN_PATH);
    if (s.system)
        return s.system;
    logError(std::string("font: the system font ") + SYSTEM_FAMILY + " was not found (fontconfig, " +
             SYSTEM_DEBIAN_PATH + "); install the package fonts-wqy-microhei. Chinese text cannot show; " +
             LATIN_FAMILY + " stands in");
    s.system = latinFallbackFont();
    if (!s.system) {
        s.system = Font::create();
        s.system->setPath("SYSTEM");
    }
    return s.system;
}

// Gives the setting itself, to be assigned. Fonts already looked up are kept, so a new locator
// takes effect only before the first lookup or after resetSystemFonts.
Font::FileLocator& Font::fileLocator()
{
    static FileLocator locator;
    return locator;
}

// Makes the next request search again. A font that someone else still shares lives on; otherwise
// it is destroyed here, along with the glyphs that resolve has pointed to.
void Font::resetSystemFonts()
{
    SystemFonts& s = systemFonts();
    s.system.reset();
    s.latin.reset();
    s.systemTried = false;
    s.latinTried = false;
}

} // namespace plat
