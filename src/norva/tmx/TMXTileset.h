#pragma once

#include "norva/tmx/TMXProperties.h"
#include "platform/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace plat {
class Texture;
}

namespace norva {

class TMXMap;

// A tileset of a map: it owns the gids from its firstgid upward.
class TMXTileset : public plat::Object, public TMXAttributes {
public:
    // The image as the file names it; its attributes stay text.
    struct Image {
        std::string source;
        std::string width = "0";
        std::string height = "0";
        TablePtr attributes = Table::make();
    };
    // A tile record: the properties of one local tile.
    struct Tile {
        TMXProperties properties;
    };
    // Columns, rows and tile count of an image cut by the tileset's sizes.
    struct Grid {
        int columns = 0, rows = 0;
        long long count() const { return static_cast<long long>(columns) * rows; }
    };

    std::string className() const override { return "TMXTileset"; }
    static std::shared_ptr<TMXTileset> create(const std::shared_ptr<TMXMap>& map);

    // gid − firstgid + 1.
    long long getTileIndexByGid(std::uint32_t gid) const
    {
        return static_cast<long long>(gid) - static_cast<long long>(firstgid) + 1;
    }
    // The grid of an image of w × h pixels; nothing when a tile size is not above 0 (the grid
    // would divide by zero) or the image is empty.
    std::optional<Grid> gridFor(double imageWidth, double imageHeight) const;

    std::weak_ptr<TMXMap> tmxMap;
    Value name = "";
    std::uint32_t firstgid = 0;
    int tilewidth = 0, tileheight = 0;
    int spacing = 0, margin = 0;
    Image image;
    // Local tile number (from 1) → its record.
    std::map<long long, Tile> tiles;
    // Given by the map views when they first draw from the tileset.
    std::shared_ptr<plat::Texture> texture;
};

} // namespace norva
