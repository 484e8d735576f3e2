// Bitmap font descriptions (".fnt" text) over a page, and glyph strips from image bytes with
// their character codes. The first byte picks the kind and the strip's options.

#include "FuzzSupport.h"

#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    fuzzing::Input in(data, size);
    const std::uint8_t how = in.byte();
    auto font = plat::Font::create();
    if (how & 1) {
        static const auto page = [] {
            plat::Image img;
            img.width = 64;
            img.height = 32;
            img.pixels.assign(64 * 32 * 4, 255);
            auto t = plat::Texture::create();
            t->load(std::move(img), plat::TRUECOLOR | plat::PREMULTIPLY_ALPHA);
            return t;
        }();
        if (font->loadFromBMFont(in.rest(), page, "fuzz.fnt")) static_cast<void>(font->find(U'A', 16));
        return 0;
    }
    std::string_view codes = in.part();
    if (font->loadGlyphStrip(in.rest(), codes, how >> 3, how & 2, how & 4, "fuzz.png")) static_cast<void>(font->find(U'0', 16));
    return 0;
}
