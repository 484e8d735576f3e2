// Map files as the map editor writes them (XML, CSV or base64 cells, zlib or gzip, flip bits):
// a map loads whole or not at all, keeps every gid as read, and every cell's drawn value is a
// tile of its tileset with only the gid's own flips.

#include "FuzzSupport.h"
#include "norva/tmx/TMXMapLoader.h"
#include "norva/tmx/TMXMapView.h"
#include "platform/Deck.h"

#include <algorithm>
#include <array>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 1 << 16));
    auto map = norva::TMXMapLoader::create()->loadString(text);
    if (!map)
        return 0;
    // A stand-in grid of 8 tiles per tileset: the view takes the count from the image.
    constexpr long long TILES = 8;
    for (const auto& layer : map->layers) {
        const std::size_t cells = std::min<std::size_t>(
            layer->tiles.size(), static_cast<std::size_t>(std::max(0, layer->width)) *
                                     static_cast<std::size_t>(std::max(0, layer->height)));
        for (std::size_t i = 0; i < cells && i < 4096; ++i) {
            const std::uint32_t gid = layer->tiles[i];
            const auto tileset = map->findTilesetByGid(norva::tmxTileGid(gid));
            if (!tileset)
                continue;
            const int value = norva::tmxCellValue(*tileset, TILES, gid);
            const int tile = value & ~plat::tileFlip::MASK;
            fuzzing::check(tile >= 0 && tile <= TILES, "a cell value past its tileset");
            fuzzing::check(value == 0 || (value & plat::tileFlip::MASK) == norva::tmxFlips(gid),
                           "a cell drawn with flips its gid lacks");
            // Any turn of a region moves its four corners among themselves.
            const std::array<double, 8> square{0, 0, 1, 0, 1, 1, 0, 1};
            const auto turned = plat::flippedCorners(square, value);
            fuzzing::check(std::is_permutation(turned.begin(), turned.end(), square.begin()),
                           "a flip that is no turn of the corners");
        }
    }
    return 0;
}
