#pragma once

#include "norva/core/Value.h"
#include "norva/util/PropertyUtil.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace plat {
class Texture;
}

namespace norva {

class DisplayObject;

// The texture mix-in of the drawables: loads the texture through the texture manager, sizes the
// drawable to it, announces it with "textureLoaded" and asks the nearest enclosing widget to redo
// its layout.
//
// A drawable takes the texture's size when it has a size of its own and it had no texture, or
// forceResize was given, or its size is exactly 1 × 1 (the placeholder shown while an image loads
// in the background or for an empty path); so an explicit size given after the texture stays when
// a background load finishes later. Only the latest request counts: a load that finishes after a
// newer texture was asked for is ignored.
class TextureDrawable {
public:
    static constexpr const char* EVENT_TEXTURE_LOADED = "textureLoaded";

    virtual ~TextureDrawable() = default;

    // A path, or a texture object; nothing fails with "texture nil value!".
    void setTexture(const Value& texture, bool forceResize = false,
                    const std::optional<std::string>& colorFormat = std::nullopt);
    void setTexture(const std::string& path, bool forceResize = false,
                    const std::optional<std::string>& colorFormat = std::nullopt);
    void setTexture(const std::shared_ptr<plat::Texture>& texture, bool forceResize = false);
    const std::shared_ptr<plat::Texture>& getTexture() const { return m_texture; }

    // Whether the texture may load in the background.
    virtual bool canLoadTextureAsync() const { return true; }
    // False keeps a taken-over texture from invalidating the enclosing layout.
    void setInvLayoutWhenTexLoaded(bool flag) { m_invLayoutWhenTexLoaded = flag; }
    // After "textureLoaded": invalidates the layout of the nearest ancestor widget.
    virtual void textureLoadedHandler();

    // The "texture" and "invLayoutWhenTexLoaded" keys.
    static void addProperties(PropertyTable& table);

protected:
    virtual DisplayObject& drawableObject() = 0;
    // Hands the texture to the deck.
    virtual void applyTexture(const std::shared_ptr<plat::Texture>& texture) = 0;
    // Drawables with a size of their own take the texture's size (see above).
    virtual bool hasOwnSize() const { return false; }
    virtual void resizeToTexture(double width, double height) { (void)width, (void)height; }

private:
    void takeOver(const std::shared_ptr<plat::Texture>& texture, bool forceResize, std::uint64_t request);
    void announce();

    std::shared_ptr<plat::Texture> m_texture;
    std::optional<bool> m_invLayoutWhenTexLoaded;
    std::uint64_t m_request = 0;
};

} // namespace norva
