#pragma once

#include "norva/manager/TextureManager.h"

#include <memory>
#include <optional>
#include <string>

namespace norva {

// Textures that keep their decoded image and always decode in the background; the tweened
// animation players build their texture lists from it.
class ImageTextureManager : public TextureManager {
public:
    static ImageTextureManager& get();
    std::string className() const override { return "ImageTextureManager"; }

protected:
    std::shared_ptr<plat::Texture> makeTextureObject() override;
    void dataStep(const std::shared_ptr<plat::Texture>& texture, const std::string& path, unsigned transforms,
                  const std::optional<std::string>& bytes, bool failed) override;
};

} // namespace norva
