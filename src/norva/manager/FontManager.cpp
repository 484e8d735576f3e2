/*
 * Hands out fonts from a cache keyed by the request's text, making a font on the first request for
 * a key. request answers from the cache or calls newFont, which reads the bytes, picks a loader by
 * the path's ending and may preload glyphs. newFont itself never looks in the cache or adds to it.
 * The readers are one static pair shared by the whole program.
 */
#include "norva/manager/FontManager.h"

#include "norva/core/Services.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/TextureManager.h"

namespace norva {

namespace {


FontManager::Readers defaultReaders()
{
    return {
        [](const std::string& path) { return ResourceManager::get().loadFile(path).bytes; },
        [](const std::string& path) { return ResourceManager::get().readFile(path); },
    };
}

FontManager::Readers& readers()
{
    static FontManager::Readers r = defaultReaders();
    return r;
}

bool endsWith(const std::string& s, const char* suffix)
{
    // The length test comes first, since for a shorter text the subtraction would wrap round and
    // compare would throw. Case counts: ".FNT" does not match ".fnt".
    const std::size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

} // namespace

// A fresh manager reads through the default readers again.
FontManager::FontManager()
{
    // Readers set before a manager is constructed are lost, so setReaders has to follow
    // construction.
    readers() = defaultReaders();
}

FontManager& FontManager::get()
{
    return Services::get<FontManager>();
}


void FontManager::setReaders(Readers r)
{
    // Calling an empty std::function throws, so a missing reader is filled with its default.
    if (!r.load)
        r.load = defaultReaders().load;
    if (!r.read)
        r.read = defaultReaders().read;
    readers() = std::move(r);
}

std::string FontManager::cacheKey(const std::string& path, std::optional<double> size,
                                  const std::optional<std::string>& charCodes, std::optional<double> dpi,
                                  const Value& fifth)
{
    // The separators stay even when parts are absent: "a.ttf" alone gives "a.ttf$$$".
    std::string key = path;
    key += '$';
    if (size)
        key += numberToText(*size);
    key += '$';
    if (charCodes)
        key += *charCodes;
    key += '$';
    if (dpi)
        key += numberToText(*dpi);
    if (!fifth.isNil())
        key += toText(fifth);
    return key;
}

std::shared_ptr<plat::Font> FontManager::getSystemFont()
{
    return Font::systemFont();
}

std::shared_ptr<plat::Font> FontManager::request(const std::string& path, std::optional<double> size,
                                                 const std::optional<std::string>& charCodes,
                                                 std::optional<double> dpi, const Value& fifth,
                                                 const Value& sixth)
{
    // The system font bypasses the cache and the count of made fonts.
    if (path == "SYSTEM")
        return getSystemFont();
    const std::string key = cacheKey(path, size, charCodes, dpi, fifth);
    auto it = m_cache.find(key);
    if (it != m_cache.end())
        return it->second;
    auto font = newFont(path, size, charCodes, dpi, fifth, sixth);
    m_cache.emplace(key, font);
    return font;
}

std::shared_ptr<plat::Font> FontManager::newFont(const std::string& path, std::optional<double> size,
                                                 const std::optional<std::string>& charCodes,
                                                 std::optional<double> dpi, const Value& fifth,
                                                 const Value& sixth)
{
    auto bytes = readers().load(path);
    if (!bytes) {
        Font::logUnreadable(path);
        return getSystemFont();
    }
    ++m_made;
    auto font = Font::create();
    // A font that fails to load stays empty and draws through the fallbacks; its loader logs why.
    bool loaded = false;
    if (endsWith(path, ".fnt")) {
        // The description is read again as text; if that fails, the bytes already loaded serve
        // instead. For "ui/a.fnt" the page is "ui/a.png".
        auto text = readers().read(path);
        const std::string pagePath = path.substr(0, path.size() - 4) + ".png";
        loaded = font->loadFromBMFont(text ? *text : *bytes, TextureManager::request(pagePath), path);
    } else if (endsWith(path, ".png")) {
        loaded = font->loadGlyphStrip(*bytes, charCodes.value_or(""), size.value_or(0), fifth.truthy(),
                                      sixth.truthy(), path);
    } else {
        loaded = font->loadTTF(std::move(*bytes), path);
    }
    static_cast<void>(loaded);
    font->setPath(path);
    // Preloading needs both a character set and a size; a missing resolution counts as 72.
    if (size && charCodes)
        font->preloadGlyphs(*charCodes, *size, dpi.value_or(72));
    return font;
}

} // namespace norva
