// Image bytes as the texture loaders decode them.

#include "FuzzSupport.h"

#include "platform/Image.h"

// Feeds the whole input to the decoder; input that yields no image is simply passed over.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    auto image = plat::decodeImage(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    // Widening the width first keeps the whole product in size_t.
    if (image)
        fuzzing::check(image->pixels.size() == static_cast<std::size_t>(image->width) * image->height * 4,
                       "four bytes a pixel");
    return 0;
}
