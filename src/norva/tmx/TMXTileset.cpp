/*
 * Makes tilesets that hold their map weakly and works out how many tiles an image yields.
 */
#include "norva/tmx/TMXTileset.h"

#include <cmath>

namespace norva {

std::shared_ptr<TMXTileset> TMXTileset::create(const std::shared_ptr<TMXMap>& map)
{
    auto t = std::make_shared<TMXTileset>();
    t->tmxMap = map;
    return t;
}

std::optional<TMXTileset::Grid> TMXTileset::gridFor(double imageWidth, double imageHeight) const
{
    if (tilewidth <= 0 || tileheight <= 0 || spacing < 0 || !(imageWidth > 0) || !(imageHeight > 0))
        return std::nullopt;
    Grid g;
    // The last tile needs no gap after it, so one spacing is added: 98 pixels, tiles of 32 and
    // spacing 1 give 99 / 33 = 3 columns.
    g.columns = static_cast<int>(std::floor((imageWidth + spacing) / (tilewidth + spacing)));
    g.rows = static_cast<int>(std::floor((imageHeight + spacing) / (tileheight + spacing)));
    if (g.columns <= 0 || g.rows <= 0)
        return std::nullopt;
    return g;
}

} // namespace norva
