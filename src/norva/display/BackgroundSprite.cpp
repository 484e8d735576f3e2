/*
 * Draws one texture as a one-tile grid sized to that texture, with repeat on in both directions.
 */
#include "norva/display/BackgroundSprite.h"

#include "platform/Texture.h"

namespace norva {

std::shared_ptr<BackgroundSprite> BackgroundSprite::create(const std::string& texturePath)
{
    return make<BackgroundSprite>(Table::record({{"texture", texturePath}}));
}

void BackgroundSprite::init(const Params& params)
{
    // The base gets no parameters: they are applied last, once repeat is on, so they can override
    // it.
    MapSprite::init(nullptr);
    setRepeat(true, true);
    copyParams(params);
}

void BackgroundSprite::applyTexture(const std::shared_ptr<plat::Texture>& texture)
{
    MapSprite::applyTexture(texture);
    setMapSize(1, 1, texture->width(), texture->height());
    grid()->reserveTiles(1);
    grid()->setTileUV(1, 0, 0, 1, 1);
    setTile(1, 1, 1);
}

} // namespace norva
