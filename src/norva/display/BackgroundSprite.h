/*
 * Declares a map sprite made from a full parameter table or from a texture path alone; both ways
 * go through make, which builds the object and its node before it runs init.
 */
#pragma once

#include "norva/display/MapSprite.h"

#include <memory>
#include <string>

namespace norva {

// One texture repeated across the view as a single-tile grid.
class BackgroundSprite : public MapSprite {
public:
    std::string className() const override { return "BackgroundSprite"; }
    static std::shared_ptr<BackgroundSprite> create(const Params& params = nullptr)
    {
        return make<BackgroundSprite>(params);
    }
    static std::shared_ptr<BackgroundSprite> create(const std::string& texturePath);

protected:
    void init(const Params& params) override;
    void applyTexture(const std::shared_ptr<plat::Texture>& texture) override;
};

} // namespace norva
