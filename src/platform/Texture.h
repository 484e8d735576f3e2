#pragma once

#include "platform/Image.h"
#include "platform/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// The image transforms a texture is loaded with; their sum is part of a texture's cache key.
enum TextureTransform : unsigned {
    TRUECOLOR = 1,
    QUANTIZE = 2,
    PREMULTIPLY_ALPHA = 4,
    QUANTIZE_5551 = 8,
};

enum class TextureFilter : std::uint8_t { Linear, Nearest };

// A texture: its pixels on the CPU until the renderer uploads them, its size, filters and the
// renderer's handle. A texture whose upload fails keeps its object and draws as the empty image.
class Texture : public Object {
public:
    static std::shared_ptr<Texture> create() { return std::make_shared<Texture>(); }
    std::string className() const override { return "Texture"; }

    // Takes an image through the transforms (straight pixels in, RGBA8 out).
    void load(const Image& image, unsigned transforms);
    void load(Image&& image, unsigned transforms);
    // Shows the 1 × 1 empty image.
    void loadEmpty();
    // Drops the pixels and the upload.
    void release();

    void setFilter(TextureFilter min, TextureFilter mag);
    TextureFilter minFilter() const { return m_min; }
    TextureFilter magFilter() const { return m_mag; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    unsigned transforms() const { return m_transforms; }
    bool hasAlpha() const { return m_hasAlpha; }

    // The renderer's side: pixels waiting for upload, the handle, and a version that changes
    // with every new image.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    bool needsUpload() const { return m_needsUpload; }
    void markUploaded(unsigned handle, bool keepPixels);
    void markUploadFailed();
    bool uploadFailed() const { return m_uploadFailed; }
    unsigned handle() const { return m_handle; }
    std::uint64_t version() const { return m_version; }
    // Called when a texture goes away with a live handle, so the renderer frees it on its thread.
    using HandleReleaser = std::function<void(unsigned handle)>;
    static void setHandleReleaser(HandleReleaser fn);

    // A texture whose pixels are edited in place after their upload (a glyph atlas page) keeps
    // them on the CPU, and the renderer then sends only the rows that changed.
    virtual bool keepsPixels() const { return false; }
    // Whether only rows [changedRowsBegin, changedRowsEnd) wait for upload.
    bool partialUpload() const { return m_partial; }
    int changedRowsBegin() const { return m_rowsBegin; }
    int changedRowsEnd() const { return m_rowsEnd; }

    ~Texture() override;

    // Fields the texture managers keep on a texture.
    std::vector<std::function<void(const std::shared_ptr<Texture>&, bool failed)>> callbacks;
    bool hasCallbacks = false;
    bool loaded = false;
    // The file could not be read or decoded: the texture stays unloaded for good.
    bool loadFailed = false;

protected:
    void takePixels(std::vector<std::uint8_t>&& rgba, int w, int h, unsigned transforms);
    // For textures that keep their pixels: direct access, and the rows [y0, y1) just edited.
    std::vector<std::uint8_t>& editablePixels() { return m_pixels; }
    void markRowsChanged(int y0, int y1);

private:
    std::vector<std::uint8_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    unsigned m_transforms = 0;
    bool m_hasAlpha = true;
    bool m_needsUpload = false;
    bool m_uploadFailed = false;
    bool m_partial = false;
    int m_rowsBegin = 0;
    int m_rowsEnd = 0;
    unsigned m_handle = 0;
    std::uint64_t m_version = 0;
    TextureFilter m_min = TextureFilter::Linear;
    TextureFilter m_mag = TextureFilter::Linear;
};

// A texture that decodes in the background and can be uploaded again. It keeps the encoded
// file (`buffer`), not the decoded image: once uploaded the pixels live on the GPU alone, and an
// upload again decodes the file anew.
class ImageTexture : public Texture {
public:
    static std::shared_ptr<ImageTexture> create() { return std::make_shared<ImageTexture>(); }
    std::string className() const override { return "ImageTexture"; }

    // Decodes the bytes on a worker; on the game thread the texture takes the image (or stays
    // empty when the bytes are not an image) and then `onEnd` runs. Never inside this call.
    void loadAsync(std::string bytes, unsigned transforms, std::function<void(bool ok)> onEnd,
                   const std::string& name = "");
    // Uploads the image again, decoded from `buffer` (nothing when it holds no image).
    void invalidate();
    bool decoding() const { return m_decoding; }

    std::string buffer;
    bool bLoadEnd = false;

private:
    unsigned m_imageTransforms = 0;
    bool m_loadedImage = false;
    bool m_decoding = false;
};

// Slots of textures that a prop or deck draws with, each uv region naming its slot.
class TextureList : public Object {
public:
    static std::shared_ptr<TextureList> create() { return std::make_shared<TextureList>(); }
    std::string className() const override { return "TextureList"; }
    void reserve(std::size_t n) { m_slots.assign(n, nullptr); }
    std::size_t size() const { return m_slots.size(); }
    // Slot i from 1; out of range does nothing and gives false.
    bool setTexture(std::size_t i, std::shared_ptr<Texture> t);
    const std::shared_ptr<Texture>& getTexture(std::size_t i) const;
    const std::vector<std::shared_ptr<Texture>>& slots() const { return m_slots; }

private:
    std::vector<std::shared_ptr<Texture>> m_slots;
};

// Applies the transforms to straight RGBA8 pixels in place.
void applyTextureTransforms(std::vector<std::uint8_t>& rgba, unsigned transforms);

} // namespace plat
