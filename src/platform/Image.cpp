/*
 * Decodes PNG and JPEG bytes into tightly packed RGBA rows and writes such images back to files.
 * Decoding reads the size from the header first, refuses what is unknown or too large, and only
 * then lets SDL_image decode under a process-wide lock. The decoded surface is measured again,
 * converted to one pixel format and copied out, so no SDL object outlives the call. Failures to
 * decode are logged and give nothing.
 */
#include "platform/Image.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <mutex>

namespace plat {

namespace {

// SDL_image's decoders are not documented as thread-safe on every back end.
std::mutex& decodeMutex()
{
    static std::mutex m;
    return m;
}

std::string label(const std::string& name)
{
    return name.empty() ? std::string("image") : "image " + name;
}

// The size a PNG or JPEG header declares, read before anything is decoded, so that an
// oversized image is refused before its pixels are allocated. False for anything else: other
// containers would reach decoders that size (and clear) a surface from their header alone.
bool declaredSize(std::string_view b, int& w, int& h)
{
    auto u8 = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(b[i])); };
    // The 8-byte signature, then the first chunk's length and type, put the width at byte 16 and
    // the height at byte 20, hence the minimum of 24 bytes.
    if (b.size() >= 24 && u8(0) == 0x89 && b.substr(1, 3) == "PNG") {
        // Big-endian: 00 00 04 00 gives 1024. The mask clears the top bit so the value fits a
        // non-negative int; 80 00 00 00 becomes 0, which the caller refuses.
        w = static_cast<int>((u8(16) << 24 | u8(17) << 16 | u8(18) << 8 | u8(19)) & 0x7fffffff);
        h = static_cast<int>((u8(20) << 24 | u8(21) << 16 | u8(22) << 8 | u8(23)) & 0x7fffffff);
        return true;
    }
    if (b.size() >= 4 && u8(0) == 0xFF && u8(1) == 0xD8) {
        std::size_t i = 2;
        // The furthest byte read below is i + 8, so this bound covers each read of the pass.
        while (i + 9 < b.size()) {
            if (u8(i) != 0xFF) {
                ++i;
                continue;
            }
            unsigned marker = u8(i + 1);
            if (marker == 0xFF) {
                // A fill byte before the marker.
                ++i;
                continue;
            }
            // These markers stand alone, with no length field after them, so only their two bytes
            // are skipped.
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                i += 2;
                continue;
            }
            // The image data or its end before any frame header.
            if (marker == 0xDA || marker == 0xD9)
                return false;
            std::size_t len = u8(i + 2) << 8 | u8(i + 3);
            // C4, C8 and CC lie in the frame header range but don't start a frame: C4 and CC carry
            // tables and C8 is reserved.
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                // After the marker and length comes one precision byte, then height before width,
                // the reverse of PNG.
                h = static_cast<int>(u8(i + 5) << 8 | u8(i + 6));
                w = static_cast<int>(u8(i + 7) << 8 | u8(i + 8));
                return true;
            }
            // The length counts its own two bytes, so less than 2 is malformed.
            if (len < 2)
                return false;
            // A segment at 2 with length 16 moves i to 20, the next marker.
            i += 2 + len;
        }
    }
    return false;
}

} // namespace

Image Image::emptyImage()
{
    Image img;
    img.width = 1;
    img.height = 1;
    // Four zero bytes are one transparent pixel.
    img.pixels.assign(4, 0);
    return img;
}

std::optional<Image> decodeImage(std::string_view bytes, const std::string& name)
{
    if (bytes.empty()) {
        logError(label(name) + ": no bytes to decode");
        return std::nullopt;
    }
    int declaredW = 0, declaredH = 0;
    if (!declaredSize(bytes, declaredW, declaredH)) {
        logError(label(name) + " is not a PNG or JPEG image");
        return std::nullopt;
    }
    if (declaredW <= 0 || declaredH <= 0 || declaredW > MAX_IMAGE_SIDE || declaredH > MAX_IMAGE_SIDE) {
        logError(label(name) + " declares " + std::to_string(declaredW) + " x " + std::to_string(declaredH) +
                 ", beyond the " + std::to_string(MAX_IMAGE_SIDE) + " pixel limit");
        return std::nullopt;
    }
    // Held until return, so conversion and copying are serialised too; the header checks above
    // need no lock.
    std::lock_guard lock(decodeMutex());
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        logError(label(name) + ": " + SDL_GetError());
        return std::nullopt;
    }
    // The 1 hands `rw` to SDL_image, which closes it on failure as well.
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    if (!surface) {
        logError(label(name) + " cannot be decoded: " + IMG_GetError());
        return std::nullopt;
    }
    // The header scan is separate from the decoder, so the size it really produced is checked
    // before the conversion allocates another surface.
    if (surface->w <= 0 || surface->h <= 0 || surface->w > MAX_IMAGE_SIDE || surface->h > MAX_IMAGE_SIDE) {
        logError(label(name) + " is " + std::to_string(surface->w) + " x " + std::to_string(surface->h) +
                 ", beyond the " + std::to_string(MAX_IMAGE_SIDE) + " pixel limit");
        SDL_FreeSurface(surface);
        return std::nullopt;
    }
    // On a little-endian machine this format lies in memory as R, G, B, A, the order Image keeps.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        logError(label(name) + ": " + SDL_GetError());
        return std::nullopt;
    }
    Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.pixels.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4, while Image has no padding
    // between rows.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(img.pixels.data() + static_cast<std::size_t>(y) * img.width * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

bool writePng(const Image& image, const std::string& path)
{
    if (image.empty())
        return false;
    // The surface borrows the image's pixels, so the image must outlive it, and freeing the
    // surface leaves them alone. The const_cast is there because SDL takes a non-const pointer;
    // saving only reads.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        logError(std::string("writePng: ") + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        logError("writePng: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

bool writeJpg(const Image& image, const std::string& path, int quality)
{
    // A quality outside 1..100 is refused without a log line, as is an empty image.
    if (image.empty() || quality < 1 || quality > 100)
        return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        logError(std::string("writeJpg: ") + SDL_GetError());
        return false;
    }
    int rc = IMG_SaveJPG(s, path.c_str(), quality);
    // Freed before the result is checked, so both outcomes release it.
    SDL_FreeSurface(s);
    if (rc != 0) {
        logError("writeJpg: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace plat
