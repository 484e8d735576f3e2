#include "norva/manager/ImageTextureManager.h"

#include "platform/Texture.h"

namespace norva {

// The instance lives beside the texture manager's, which resets both.

std::shared_ptr<plat::Texture> ImageTextureManager::makeTextureObject()
{
    return plat::ImageTexture::create();
}

void ImageTextureManager::dataStep(const std::shared_ptr<plat::Texture>& texture, const std::string& path,
                                   unsigned transforms, const std::optional<std::string>& bytes, bool failed)
{
    auto image = std::static_pointer_cast<plat::ImageTexture>(texture);
    if (failed || !bytes) {
        image->bLoadEnd = true;
        image->loadFailed = true;
        callWaiting(texture, true);
        return;
    }
    image->buffer = *bytes;
    image->bLoadEnd = false;
    std::weak_ptr<plat::ImageTexture> weak = image;
    image->loadAsync(
        image->buffer, transforms,
        [weak](bool ok) {
            auto t = weak.lock();
            if (!t)
                return;
            t->bLoadEnd = true;
            if (!ok) {
                // Not an image: it shows the empty image and its waiters learn of the failure.
                t->loadFailed = true;
                t->loadEmpty();
                callWaiting(t, true);
                return;
            }
            t->loaded = true;
            callWaiting(t, false);
        },
        path);
}

} // namespace norva
