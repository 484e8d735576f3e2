#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/display/SpriteSheet.h"
#include "norva/display/TextureDrawable.h"
#include "platform/Deck.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

// A grid of tiles from one texture: the tile images are texture regions, the grid gives each
// cell's drawing size and the tile it shows. Its texture always loads at once.
class MapSprite : public DisplayObject, public TextureDrawable {
public:
    std::string className() const override { return "MapSprite"; }
    static std::shared_ptr<MapSprite> create(const Params& params = nullptr)
    {
        return make<MapSprite>(params);
    }
    static std::shared_ptr<MapSprite> create(const std::string& texturePath);

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    bool canLoadTextureAsync() const override { return false; }
    // Tile images cut like a sheet's tiled frames. Needs the texture.
    void setMapSheets(double tileWidth, double tileHeight, std::optional<double> columns = std::nullopt,
                      std::optional<double> rows = std::nullopt, double spacing = 0, double margin = 0);
    // Tile images from explicit rectangles (texture coordinates only). Needs the texture.
    void setSheets(const std::vector<SpriteSheet::Frame>& frames);
    void setMapSize(int columns, int rows, double tileWidth, double tileHeight);
    // setRow for each, from row 1.
    void setRows(const std::vector<std::vector<int>>& rows);
    void setRow(int row, const std::vector<int>& values);
    void setTile(int column, int row, int value);
    void setRepeat(bool repeatX, bool repeatY);

    const std::shared_ptr<plat::GridDeck>& grid() const { return m_grid; }

protected:
    void init(const Params& params) override;
    DisplayObject& drawableObject() override { return *this; }
    void applyTexture(const std::shared_ptr<plat::Texture>& texture) override { m_grid->setTexture(texture); }

private:
    std::shared_ptr<plat::GridDeck> m_grid;
};

} // namespace norva
