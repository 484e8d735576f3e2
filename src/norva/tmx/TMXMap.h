#pragma once

#include "norva/tmx/TMXLayer.h"
#include "norva/tmx/TMXObjectGroup.h"
#include "norva/tmx/TMXTileset.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace norva {

// An entry of allLayers: a tile layer or an object group.
using TMXMapLayer = std::variant<std::shared_ptr<TMXLayer>, std::shared_ptr<TMXObjectGroup>>;

// An orthogonal tile map as read from a map file: tilesets (ascending firstgid), tile layers and
// object groups, each list in the order added, and allLayers holding both kinds in that order.
class TMXMap : public plat::Object, public TMXAttributes {
public:
    static constexpr std::array<std::string_view, 6> ATTRIBUTE_NAMES{"version", "orientation", "width",
                                                                     "height",  "tilewidth",   "tileheight"};
    // A map, a layer or a data block may hold at most this many cells.
    static constexpr long long MAX_CELLS = 4194304;

    std::string className() const override { return "TMXMap"; }
    static std::shared_ptr<TMXMap> create() { return std::make_shared<TMXMap>(); }

    void addLayer(const std::shared_ptr<TMXLayer>& layer);
    // The former position (from 1) in layers, 0 when absent.
    std::size_t removeLayer(const std::shared_ptr<TMXLayer>& layer);
    // The i-th tile layer (from 1), removed; nothing when there is none.
    std::shared_ptr<TMXLayer> removeLayerAt(std::size_t i);
    // The first tile layer of that name (a number names a numeric name only).
    std::shared_ptr<TMXLayer> findLayerByName(const Value& name) const;

    void addTileset(const std::shared_ptr<TMXTileset>& tileset);
    std::size_t removeTileset(const std::shared_ptr<TMXTileset>& tileset);
    std::shared_ptr<TMXTileset> removeTilesetAt(std::size_t i);
    // The last tileset whose firstgid is not above the gid; nothing for gid 0.
    std::shared_ptr<TMXTileset> findTilesetByGid(std::uint32_t gid) const;

    void addObjectGroup(const std::shared_ptr<TMXObjectGroup>& group);
    std::size_t removeObjectGroup(const std::shared_ptr<TMXObjectGroup>& group);
    std::shared_ptr<TMXObjectGroup> removeObjectGroupAt(std::size_t i);

    // The first tileset (in list order) holding a record at the gid's local number answers.
    std::optional<TMXProperties> getTileProperties(std::uint32_t gid) const;
    std::optional<std::string> getTileProperty(std::uint32_t gid, std::string_view name) const;

    void printDebug() const;

    double version = 0;
    std::string orientation;
    int width = 0, height = 0;
    int tilewidth = 0, tileheight = 0;
    std::vector<TMXMapLayer> allLayers;
    std::vector<std::shared_ptr<TMXLayer>> layers;
    std::vector<std::shared_ptr<TMXTileset>> tilesets;
    std::vector<std::shared_ptr<TMXObjectGroup>> objectGroups;
};

} // namespace norva
