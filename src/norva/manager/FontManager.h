#pragma once

#include "norva/core/Value.h"
#include "platform/Font.h"
#include "platform/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace norva {

// Fonts by path, size, character set and resolution, made once and kept for the whole run.
//
// "SYSTEM" is the platform's system font. Any other path is read through the resource library:
// a path ending in ".fnt" is a bitmap-font description whose one page is the texture of the
// same path with ".png" (from the texture manager, in the default format); a ".png" path is a
// glyph strip whose cells stand in the order of the character set, the fifth and sixth request
// values being the strip reader's monospace and separated flags; anything else is TrueType.
// A file that cannot be read gives the system font, which then stays cached under that key.
// The manager logs nothing: the platform's font loaders do.
class FontManager : public plat::Object {
public:
    using Font = plat::Font;

    FontManager();
    static FontManager& get();
    std::string className() const override { return "FontManager"; }

    std::shared_ptr<Font> request(const std::string& path, std::optional<double> size = std::nullopt,
                                  const std::optional<std::string>& charCodes = std::nullopt,
                                  std::optional<double> dpi = std::nullopt, const Value& fifth = Value(),
                                  const Value& sixth = Value());
    std::shared_ptr<Font> getSystemFont();
    std::shared_ptr<Font> newFont(const std::string& path, std::optional<double> size = std::nullopt,
                                  const std::optional<std::string>& charCodes = std::nullopt,
                                  std::optional<double> dpi = std::nullopt, const Value& fifth = Value(),
                                  const Value& sixth = Value());

    // The path, "$", the size, "$", the character set, "$", the resolution, then the fifth
    // value's text; an absent part is the empty text.
    static std::string cacheKey(const std::string& path, std::optional<double> size,
                                const std::optional<std::string>& charCodes, std::optional<double> dpi,
                                const Value& fifth);
    std::size_t cacheSize() const { return m_cache.size(); }
    // How many fonts have been made from files (tests count them).
    int madeCount() const { return m_made; }

    // Where font bytes come from: the resource library's loadFile by default (downloads
    // allowed, no callback) and readFile for the second read of a description.
    struct Readers {
        std::function<std::optional<std::string>(const std::string& path)> load;
        std::function<std::optional<std::string>(const std::string& path)> read;
    };
    static void setReaders(Readers readers);

private:
    std::unordered_map<std::string, std::shared_ptr<Font>> m_cache;
    int m_made = 0;
};

} // namespace norva
