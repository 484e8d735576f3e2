/*
 * Keeps a map's tilesets, tile layers and object groups and answers lookups by name or gid. Layers
 * and groups also stand in allLayers, so adding or removing one changes two lists, and removal by
 * position goes through removal by item to keep both in step.
 */
#include "norva/tmx/TMXMap.h"

#include "norva/util/Logger.h"

#include <algorithm>

namespace norva {

namespace {

// Gives the position counted from 1, which leaves 0 free to mean absent.
template <class T>
std::size_t removeFrom(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return 0;
    std::size_t pos = static_cast<std::size_t>(it - list.begin()) + 1;
    list.erase(it);
    return pos;
}

template <class T> void removeFromAll(std::vector<TMXMapLayer>& all, const std::shared_ptr<T>& item)
{
    // get_if gives null for an entry of the other kind, so only the same object held as the same
    // type matches.
    std::erase_if(all, [&](const TMXMapLayer& e) {
        auto p = std::get_if<std::shared_ptr<T>>(&e);
        return p && *p == item;
    });
}

} // namespace

void TMXMap::addLayer(const std::shared_ptr<TMXLayer>& layer)
{
    allLayers.emplace_back(layer);
    layers.push_back(layer);
}

std::size_t TMXMap::removeLayer(const std::shared_ptr<TMXLayer>& layer)
{
    removeFromAll(allLayers, layer);
    return removeFrom(layers, layer);
}

std::shared_ptr<TMXLayer> TMXMap::removeLayerAt(std::size_t i)
{
    if (i < 1 || i > layers.size())
        return nullptr;
    // The copy keeps the layer alive once both lists have let go of it.
    auto layer = layers[i - 1];
    removeLayer(layer);
    return layer;
}

std::shared_ptr<TMXLayer> TMXMap::findLayerByName(const Value& name) const
{
    for (const auto& l : layers)
        if (l->name == name)
            return l;
    return nullptr;
}

void TMXMap::addTileset(const std::shared_ptr<TMXTileset>& tileset)
{
    tilesets.push_back(tileset);
}

std::size_t TMXMap::removeTileset(const std::shared_ptr<TMXTileset>& tileset)
{
    return removeFrom(tilesets, tileset);
}

std::shared_ptr<TMXTileset> TMXMap::removeTilesetAt(std::size_t i)
{
    if (i < 1 || i > tilesets.size())
        return nullptr;
    auto t = tilesets[i - 1];
    tilesets.erase(tilesets.begin() + static_cast<std::ptrdiff_t>(i - 1));
    return t;
}

std::shared_ptr<TMXTileset> TMXMap::findTilesetByGid(std::uint32_t gid) const
{
    // Gid 0 marks an empty cell; without this test a tileset with firstgid 0 would claim it.
    if (gid == 0)
        return nullptr;
    std::shared_ptr<TMXTileset> found;
    // The last match wins, which relies on the list being in ascending firstgid order;
    // addTileset() does not sort. With firstgids 1 and 101, gid 100 gets the first and gid 150 the
    // second. No upper end is tested, so a gid past the tileset's last tile still finds it.
    for (const auto& t : tilesets)
        if (t->firstgid <= gid)
            found = t;
    return found;
}

void TMXMap::addObjectGroup(const std::shared_ptr<TMXObjectGroup>& group)
{
    allLayers.emplace_back(group);
    objectGroups.push_back(group);
}

std::size_t TMXMap::removeObjectGroup(const std::shared_ptr<TMXObjectGroup>& group)
{
    removeFromAll(allLayers, group);
    return removeFrom(objectGroups, group);
}

std::shared_ptr<TMXObjectGroup> TMXMap::removeObjectGroupAt(std::size_t i)
{
    if (i < 1 || i > objectGroups.size())
        return nullptr;
    auto g = objectGroups[i - 1];
    removeObjectGroup(g);
    return g;
}

std::optional<TMXProperties> TMXMap::getTileProperties(std::uint32_t gid) const
{
    for (const auto& t : tilesets) {
        auto it = t->tiles.find(t->getTileIndexByGid(gid));
        // A record ends the search even when its properties are empty.
        if (it != t->tiles.end())
            return it->second.properties;
    }
    return std::nullopt;
}

std::optional<std::string> TMXMap::getTileProperty(std::uint32_t gid, std::string_view name) const
{
    auto p = getTileProperties(gid);
    if (!p)
        return std::nullopt;
    return tmxProperty(*p, name);
}

void TMXMap::printDebug() const
{
    Logger::debug("<TMXMap>");
    for (std::string_view name : ATTRIBUTE_NAMES) {
        // Reads the attributes as loaded, not the typed fields, so a later change to width does
        // not show here.
        const Value& v = getAttribute(name);
        Logger::debug(std::string(name) + " = " + (v.isNil() ? std::string() : toText(v)));
    }
    Logger::debug("</TMXMap>");
}

} // namespace norva
