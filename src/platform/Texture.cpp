/*
 * Converts decoded images to the requested pixel form and tracks what the renderer still has to
 * upload. New pixels enter through `takePixels`, which asks for a full upload; in-place edits go
 * through `markRowsChanged`, which can narrow it to a row range. The renderer answers with
 * `markUploaded` or `markUploadFailed`. Background decoding joins the same path once its image is
 * ready.
 */
#include "platform/Texture.h"

#include "platform/MainQueue.h"

#include <algorithm>

namespace plat {

namespace {
Texture::HandleReleaser& releaser()
{
    static Texture::HandleReleaser r;
    return r;
}

// Rounds to the nearest of 2^bits levels and spreads the result back over 0..255. With 4 bits
// there are 15 steps: 100 becomes level 6, which expands to 102.
std::uint8_t quantizeTo(std::uint8_t v, int bits)
{
    int levels = (1 << bits) - 1;
    int q = (v * levels + 127) / 255;
    return static_cast<std::uint8_t>((q * 255 + levels / 2) / levels);
}
} // namespace

void applyTextureTransforms(std::vector<std::uint8_t>& px, unsigned t)
{
    const bool quantize = t & QUANTIZE;
    const bool q5551 = t & QUANTIZE_5551;
    const bool premultiply = t & PREMULTIPLY_ALPHA;
    // Quantising without premultiplication is the 565 format: no alpha, drawn opaque.
    const bool opaque = quantize && !premultiply;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        std::uint8_t& r = px[i];
        std::uint8_t& g = px[i + 1];
        std::uint8_t& b = px[i + 2];
        std::uint8_t& a = px[i + 3];
        if (opaque) {
            r = quantizeTo(r, 5);
            g = quantizeTo(g, 6);
            b = quantizeTo(b, 5);
            a = 255;
            continue;
        }
        // The 4-bit rounding comes before premultiplication, so the products may fall between the
        // 4-bit levels; the 5551 rounding below works on the premultiplied colour instead.
        if (quantize && !q5551) {
            r = quantizeTo(r, 4);
            g = quantizeTo(g, 4);
            b = quantizeTo(b, 4);
            a = quantizeTo(a, 4);
        }
        if (premultiply) {
            r = static_cast<std::uint8_t>((r * a + 127) / 255);
            g = static_cast<std::uint8_t>((g * a + 127) / 255);
            b = static_cast<std::uint8_t>((b * a + 127) / 255);
        }
        if (q5551) {
            r = quantizeTo(r, 5);
            g = quantizeTo(g, 5);
            b = quantizeTo(b, 5);
            // Alpha becomes one bit: 128 and up is opaque, and anything lower also clears the
            // colour, so premultiplied pixels add nothing where they are transparent.
            a = a >= 128 ? 255 : 0;
            if (!a)
                r = g = b = 0;
        }
    }
}

Texture::~Texture()
{
    if (m_handle && releaser())
        releaser()(m_handle);
}

void Texture::setHandleReleaser(HandleReleaser fn)
{
    releaser() = std::move(fn);
}

void Texture::takePixels(std::vector<std::uint8_t>&& rgba, int w, int h, unsigned transforms)
{
    m_pixels = std::move(rgba);
    m_width = w;
    m_height = h;
    m_transforms = transforms;
    // Must match the opaque case in `applyTextureTransforms`, which sets every alpha to 255.
    m_hasAlpha = !((transforms & QUANTIZE) && !(transforms & PREMULTIPLY_ALPHA));
    m_needsUpload = true;
    m_uploadFailed = false;
    m_partial = false;
    ++m_version;
}

void Texture::markRowsChanged(int y0, int y1)
{
    y0 = std::max(y0, 0);
    y1 = std::min(y1, m_height);
    if (y1 <= y0)
        return;
    if (!m_needsUpload) {
        // Rows only go alone once the whole image is on the GPU.
        m_partial = m_handle != 0;
        m_rowsBegin = y0;
        m_rowsEnd = y1;
    } else if (m_partial) {
        m_rowsBegin = std::min(m_rowsBegin, y0);
        m_rowsEnd = std::max(m_rowsEnd, y1);
    }
    m_needsUpload = true;
}

void Texture::load(const Image& image, unsigned transforms)
{
    // The transforms edit pixels in place, so the caller's image is copied first.
    Image copy = image;
    load(std::move(copy), transforms);
}

void Texture::load(Image&& image, unsigned transforms)
{
    if (image.empty()) {
        loadEmpty();
        return;
    }
    std::vector<std::uint8_t> px = std::move(image.pixels);
    applyTextureTransforms(px, transforms);
    takePixels(std::move(px), image.width, image.height, transforms);
}

void Texture::loadEmpty()
{
    Image e = Image::emptyImage();
    takePixels(std::move(e.pixels), 1, 1, TRUECOLOR | PREMULTIPLY_ALPHA);
}

void Texture::release()
{
    if (m_handle && releaser())
        releaser()(m_handle);
    // Zero means no handle; without this reset the destructor would release the same handle again.
    m_handle = 0;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_width = m_height = 0;
    m_needsUpload = false;
    ++m_version;
}

void Texture::setFilter(TextureFilter min, TextureFilter mag)
{
    m_min = min;
    m_mag = mag;
    // Without a handle the filters are only stored.
    if (m_handle)
        m_needsUpload = true;
}

void Texture::markUploaded(unsigned handle, bool keepPixels)
{
    m_handle = handle;
    m_needsUpload = false;
    m_uploadFailed = false;
    m_partial = false;
    if (!keepPixels) {
        // `clear` alone would keep the capacity, so the memory is given back explicitly.
        m_pixels.clear();
        m_pixels.shrink_to_fit();
    }
}

void Texture::markUploadFailed()
{
    // Ends the request, so a failed upload is not left pending; `takePixels` clears the failure
    // when a new image arrives.
    m_needsUpload = false;
    m_uploadFailed = true;
    m_partial = false;
}

void ImageTexture::loadAsync(std::string bytes, unsigned transforms, std::function<void(bool)> onEnd,
                             const std::string& name)
{
    m_decoding = true;
    // Both lambdas share this slot: the worker fills it and the completion step reads it. The weak
    // pointer lets the texture be destroyed meanwhile, in which case the result is dropped and
    // `onEnd` does not run.
    auto result = std::make_shared<std::optional<Image>>();
    auto input = std::make_shared<std::string>(std::move(bytes));
    std::weak_ptr<Object> weak = weak_from_this();
    mainQueue::runInBackground([result, input, name] { *result = decodeImage(*input, name); },
                               [weak, result, transforms, onEnd = std::move(onEnd)] {
                                   auto self = std::static_pointer_cast<ImageTexture>(weak.lock());
                                   if (!self)
                                       return;
                                   self->m_decoding = false;
                                   bool ok = result->has_value();
                                   // A failed decode leaves the current image in place and reports
                                   // false. The bytes are not stored in `buffer`, which
                                   // `invalidate` needs filled separately.
                                   if (ok) {
                                       self->m_imageTransforms = transforms;
                                       self->m_loadedImage = true;
                                       self->Texture::load(std::move(**result), transforms);
                                   }
                                   if (onEnd)
                                       onEnd(ok);
                               });
}

void ImageTexture::invalidate()
{
    if (!m_loadedImage || buffer.empty())
        return;
    // Decodes within this call, with the transforms of the last successful `loadAsync`; if
    // decoding fails, the present image stays.
    if (auto image = decodeImage(buffer, ""))
        Texture::load(std::move(*image), m_imageTransforms);
}

bool TextureList::setTexture(std::size_t i, std::shared_ptr<Texture> t)
{
    if (i < 1 || i > m_slots.size())
        return false;
    m_slots[i - 1] = std::move(t);
    return true;
}

const std::shared_ptr<Texture>& TextureList::getTexture(std::size_t i) const
{
    // The function returns a reference, so an out-of-range slot needs a null pointer that outlives
    // the call.
    static const std::shared_ptr<Texture> none;
    return i >= 1 && i <= m_slots.size() ? m_slots[i - 1] : none;
}

} // namespace plat
