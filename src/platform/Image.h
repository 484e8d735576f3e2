#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A decoded image: width × height straight RGBA8 pixels, rows top-down.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    // The 1 × 1 fully transparent image that stands in while nothing else is loaded.
    static Image emptyImage();
};

// The largest side an image may have; larger ones are refused before their pixels are made.
constexpr int MAX_IMAGE_SIDE = 8192;

// Decodes PNG or JPEG bytes (any thread). Bytes that are not an image, or an image larger
// than the cap, give nothing; the reason is logged (with the name, when given).
[[nodiscard]] std::optional<Image> decodeImage(std::string_view bytes, const std::string& name = "");
// Writes an image as a PNG file.
[[nodiscard]] bool writePng(const Image& image, const std::string& path);
// Writes an image as a JPEG file (alpha dropped) at a quality of 1..100.
[[nodiscard]] bool writeJpg(const Image& image, const std::string& path, int quality = 90);

} // namespace plat
