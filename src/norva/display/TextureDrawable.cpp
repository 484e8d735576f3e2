/*
 * Gives a display object its texture, from an image path or a ready texture, and settles its size
 * and layout afterwards. Both routes meet in takeOver, which applies the texture, resizes if
 * needed and announces it. A request counter decides which load may still land, since a load can
 * finish after a newer one was asked for.
 */
#include "norva/display/TextureDrawable.h"

#include "norva/display/DisplayObject.h"
#include "norva/manager/TextureManager.h"
#include "norva/util/Logger.h"
#include "platform/Texture.h"

namespace norva {

void TextureDrawable::addProperties(PropertyTable& table)
{
    table
        .on<TextureDrawable>("setTexture",
                             [](TextureDrawable& d, const SetterArgs& a) {
                                 d.setTexture(a.value(0), a.flag(1), a.optText(2));
                             })
        .on<TextureDrawable>("setInvLayoutWhenTexLoaded", [](TextureDrawable& d, const SetterArgs& a) {
            d.setInvLayoutWhenTexLoaded(a.flag(0));
        });
}

void TextureDrawable::setTexture(const Value& texture, bool forceResize,
                                 const std::optional<std::string>& colorFormat)
{
    // The colour format matters for paths alone. A value of any other kind is logged and leaves
    // the current texture and a pending load as they were.
    if (texture.isString()) {
        setTexture(texture.asString(), forceResize, colorFormat);
        return;
    }
    if (auto t = texture.asObjectOf<plat::Texture>()) {
        setTexture(t, forceResize);
        return;
    }
    if (texture.isNil())
        Logger::error("texture nil value!");
    else
        Logger::error("texture nil value!", "(not a path or a texture:", texture, ")");
}

void TextureDrawable::setTexture(const std::string& path, bool forceResize,
                                 const std::optional<std::string>& colorFormat)
{
    // If A is request 1 and B request 2, a late A no longer matches m_request and is dropped
    // without an event.
    const std::uint64_t request = ++m_request;
    // The callback holds no ownership, so a pending load does not keep the object alive. The
    // object must already be owned by a shared_ptr.
    std::weak_ptr<DisplayObject> weak =
        std::static_pointer_cast<DisplayObject>(drawableObject().shared_from_this());
    TextureManager& manager = TextureManager::get();
    const bool async = manager.isAsyncImageLoad();
    // The loading mode belongs to the shared manager, so it is switched off for this call and put
    // back below.
    if (!canLoadTextureAsync())
        manager.setAsyncImageLoad(false);
    manager.getTexture(
        path, colorFormat, false,
        [weak, forceResize, request, path](const std::shared_ptr<plat::Texture>& t, bool failed) {
            // The manager itself is silent: the drawable says which image it could not show.
            if (failed)
                Logger::error("TextureDrawable:setTexture, cannot read the texture:", path);
            auto object = weak.lock();
            if (!object || object->isDisposed())
                return;
            if (auto* drawable = dynamic_cast<TextureDrawable*>(object.get()))
                drawable->takeOver(t, forceResize, request);
        });
    manager.setAsyncImageLoad(async);
}

void TextureDrawable::setTexture(const std::shared_ptr<plat::Texture>& texture, bool forceResize)
{
    if (!texture) {
        Logger::error("texture nil value!");
        return;
    }
    // Taking a new number also cancels a path load still under way.
    takeOver(texture, forceResize, ++m_request);
}

void TextureDrawable::takeOver(const std::shared_ptr<plat::Texture>& texture, bool forceResize,
                               std::uint64_t request)
{
    if (request != m_request || !texture)
        return;
    // With asynchronous loading off, setting the same texture again just announces it; neither the
    // size nor forceResize is looked at.
    if (!TextureManager::get().isAsyncImageLoad() && texture == m_texture) {
        announce();
        return;
    }
    bool resize = false;
    // Decided before m_texture is replaced, because an empty one marks the first texture. A size
    // of 1 × 1 counts as not set yet; a 200 × 100 object keeps its size on later textures unless
    // forced.
    if (hasOwnSize()) {
        auto [w, h] = drawableObject().getSize();
        resize = !m_texture || forceResize || (w == 1 && h == 1);
    }
    m_texture = texture;
    applyTexture(texture);
    if (resize)
        resizeToTexture(texture->width(), texture->height());
    announce();
}

void TextureDrawable::announce()
{
    DisplayObject& self = drawableObject();
    // A listener may drop the last other reference.
    auto keep = self.shared_from_this();
    // Listeners run before the layout is invalidated, so a size they change is there when it is.
    self.dispatchEvent(std::string_view(EVENT_TEXTURE_LOADED));
    textureLoadedHandler();
}

void TextureDrawable::textureLoadedHandler()
{
    if (m_invLayoutWhenTexLoaded == false)
        return;
    // Climbs past plain containers to the nearest component and stops there.
    for (auto p = drawableObject().getParent(); p; p = p->getParent()) {
        if (p->isComponent()) {
            p->invalidateLayout();
            return;
        }
    }
}

} // namespace norva
