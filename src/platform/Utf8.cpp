/*
 * Converts between UTF-8 bytes and code points. Decoding goes through nextCodePoint(), which
 * consumes at least one byte per call, so loops over damaged text still end; appendUtf8() does the
 * reverse for one code point.
 */
#include "platform/Utf8.h"

namespace plat {

// The caller must keep i below s.size(), as the first byte is read unchecked. The bytes E2 82 AC
// give 0x20AC and advance i by 3.
char32_t nextCodePoint(std::string_view s, std::size_t& i)
{
    const std::size_t n = s.size();
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    // The smallest code that needs this length; C0 80 decodes to 0, below 0x80, and is rejected as
    // over-long.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    }
    // A length of 0 means the byte cannot lead a sequence. The size test comes before the loop so
    // that it never reads past the end.
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            ok = false;
        else
            cp = (cp << 6) | (b & 0x3F);
    }
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
        ok = false;
    if (!ok) {
        // Skips only the lead byte, so E2 82 41 yields U+FFFD twice and then the intact letter A.
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

std::u32string decodeUtf8(std::string_view s)
{
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    forEachCodePoint(s, [&](char32_t c) { out.push_back(c); });
    return out;
}

// The lead byte carries the length and the top bits, each following byte six more: 0x20AC becomes
// E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace plat
