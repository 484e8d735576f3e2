/*
 * Reads and writes a layer's gids by column and row, and finds a cell's properties by passing its
 * gid to the map. Both accessors check the bounds before they compute an index.
 */
#include "norva/tmx/TMXLayer.h"

#include "norva/tmx/TMXMap.h"
#include "norva/util/Logger.h"

namespace norva {

std::shared_ptr<TMXLayer> TMXLayer::create(const std::shared_ptr<TMXMap>& map)
{
    auto l = std::make_shared<TMXLayer>();
    // Held weakly, because the map owns its layers and a strong pointer would form a cycle.
    l->tmxMap = map;
    return l;
}

std::optional<std::uint32_t> TMXLayer::getGid(long long cx, long long cy) const
{
    if (!checkBounds(cx, cy))
        return std::nullopt;
    // In a layer 10 wide, column 3 of row 2 gives 1 × 10 + 2 = 12, counted from 0.
    std::size_t i = static_cast<std::size_t>((cy - 1) * width + (cx - 1));
    return i < tiles.size() ? tiles[i] : 0;
}

bool TMXLayer::setGid(long long cx, long long cy, std::uint32_t gid)
{
    if (!checkBounds(cx, cy)) {
        Logger::error("index out of bounds!");
        return false;
    }
    std::size_t i = static_cast<std::size_t>((cy - 1) * width + (cx - 1));
    // Short data grows just far enough to hold this cell, with 0 in the gap.
    if (i >= tiles.size())
        tiles.resize(i + 1, 0);
    tiles[i] = gid;
    return true;
}

std::optional<TMXProperties> TMXLayer::getTileProperties(long long cx, long long cy) const
{
    auto gid = getGid(cx, cy);
    auto map = tmxMap.lock();
    if (!gid || !map)
        return std::nullopt;
    return map->getTileProperties(*gid);
}

std::optional<std::string> TMXLayer::getTileProperty(long long cx, long long cy,
                                                     std::string_view propertyName) const
{
    auto p = getTileProperties(cx, cy);
    if (!p)
        return std::nullopt;
    return tmxProperty(*p, propertyName);
}

} // namespace norva
