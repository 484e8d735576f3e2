/*
 * Checks which encoded images the decoder accepts, by feeding it real files, damaged ones and
 * hand-built headers. The samples are encoded into a temporary directory and read back as bytes,
 * then a table of cases pairs them with the expected outcome. A refusal has to return no image and
 * log the name passed in, while a success logs nothing.
 */
#include "platform/Image.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// Clears the first byte of every second pixel and leaves the rest at 255, so alpha stays full.
// With an even width such as 8 the changed pixels line up in columns, because each row starts on
// the same phase.
Image checker(int w, int h)
{
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<std::size_t>(w) * h * 4, 255);
    for (std::size_t i = 0; i < img.pixels.size(); i += 8)
        img.pixels[i] = 0;
    return img;
}

// The surface borrows the pixels of `img`, which must stay alive and unresized until the caller
// frees the surface.
SDL_Surface* surfaceOf(Image& img)
{
    return SDL_CreateRGBSurfaceWithFormatFrom(img.pixels.data(), img.width, img.height, 32, img.width * 4,
                                              SDL_PIXELFORMAT_ABGR8888);
}

// The bytes of a small image in each container the decoder may be handed.
struct Samples {
    std::string png, jpeg, bmp;
};

Samples makeSamples(const testing_support::TempDir& dir)
{
    Image img = checker(8, 4);
    Samples s;
    EXPECT_TRUE(writePng(img, dir.file("a.png")));
    s.png = testing_support::readFileBytes(dir.file("a.png"));
    SDL_Surface* surface = surfaceOf(img);
    EXPECT_EQ(IMG_SaveJPG(surface, dir.file("a.jpg").c_str(), 90), 0);
    EXPECT_EQ(SDL_SaveBMP(surface, dir.file("a.bmp").c_str()), 0);
    SDL_FreeSurface(surface);
    s.jpeg = testing_support::readFileBytes(dir.file("a.jpg"));
    s.bmp = testing_support::readFileBytes(dir.file("a.bmp"));
    return s;
}

// A PNG signature and header chunk declaring the given size, with nothing after it.
std::string pngHeader(std::uint32_t w, std::uint32_t h)
{
    std::string b = "\x89PNG\r\n\x1a\n";
    // The length is given explicitly because the text starts with zero bytes, which would
    // otherwise end it at once. 0x0d is the 13 bytes of header data: 4 for the width, 4 for the
    // height and 5 more.
    b += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores numbers with the high byte first, so 9000 (0x2328) becomes 00 00 23 28.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            b += static_cast<char>((v >> shift) & 0xff);
    b += std::string("\x08\x06\0\0\0", 5);
    b += std::string(4, '\0');
    return b;
}

} // namespace

TEST(Image, OnlyPngAndJpegWithASaneDeclaredSizeDecode)
{
    testing_support::TempDir dir;
    const Samples s = makeSamples(dir);
    // Stops here if the JPEG was not written, since taking the bytes from offset 2 of an empty
    // string would throw.
    ASSERT_GT(s.jpeg.size(), 4u);
    // Fill bytes (0xFF) may stand before any marker of a JPEG stream.
    const std::string paddedJpeg = s.jpeg.substr(0, 2) + "\xff\xff" + s.jpeg.substr(2);
    struct Case {
        const char* name;
        std::string bytes;
        bool decodes;
    } cases[] = {
        {"png", s.png, true},
        {"jpeg", s.jpeg, true},
        {"jpeg with fill bytes", paddedJpeg, true},
        // Other containers are refused before a decoder sizes a surface from their header.
        {"bmp", s.bmp, false},
        {"png declaring 9000 x 4", pngHeader(9000, 4), false},
        {"png declaring 0 x 4", pngHeader(0, 4), false},
        {"truncated png", s.png.substr(0, s.png.size() / 2), false},
        {"jpeg without a frame header", std::string("\xff\xd8\xff\xd9", 4), false},
        {"text", "not an image at all", false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        // A fresh capture per case keeps one case's log lines from satisfying or failing the next.
        testing_support::LogCapture log;
        auto img = decodeImage(c.bytes, c.name);
        EXPECT_EQ(img.has_value(), c.decodes) << c.name;
        if (c.decodes) {
            EXPECT_EQ(img->width, 8) << c.name;
            EXPECT_EQ(img->height, 4) << c.name;
            EXPECT_TRUE(log.lines().empty()) << c.name;
        } else {
            EXPECT_TRUE(log.contains(c.name)) << c.name << ": the refusal is logged with the image's name";
        }
    }
}
