#pragma once

#include "norva/core/Callback.h"
#include "platform/Texture.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace norva {

// Textures by path and colour format, loaded once through the resource library and shared
// while anything holds them; the 1 × 1 empty texture stands for a missing image.
//
// Callback order: every request with a callback gets an immediate call (texture, false) before
// it returns; a request that made the texture, or found it not loaded yet, also gets the load
// call once the data has been handled. With synchronous decoding of a file at hand the load
// call comes first (inside the request); with background decoding the immediate call comes
// first. A missing or undecodable file gives the load call with failed = true and leaves the
// texture showing the empty image. The managers log nothing (the platform decoder does).
class TextureManager : public plat::Object {
public:
    // A waiting callback outlives the request: give it a weak source (Callback::bind) when it
    // serves an object, so a waiting load keeps nothing alive and never calls a gone object.
    using TexCallback = Callback<void(const std::shared_ptr<plat::Texture>& texture, bool failed)>;

    static TextureManager& get();
    // The settings both managers share (format, mobile suffix, file loader) back to their start.
    static void restoreSharedSettings();
    std::string className() const override { return "TextureManager"; }

    void initialize();
    std::shared_ptr<plat::Texture> getTexture(const std::string& path, const std::optional<std::string>& format,
                                              bool unused = false, TexCallback callback = nullptr);
    // getTexture of the texture manager with the default format when none is given.
    static std::shared_ptr<plat::Texture> request(const std::string& path, TexCallback callback = nullptr,
                                                  const std::optional<std::string>& format = std::nullopt);

    // Shared by both managers.
    static void setColorFmt(const std::string& format);
    static const std::string& getColorFmt();
    static void setMobileExt(const std::optional<std::string>& suffix);

    void setFilter(plat::TextureFilter min, std::optional<plat::TextureFilter> mag = std::nullopt);
    std::pair<plat::TextureFilter, plat::TextureFilter> getFilter() const { return {m_min, m_mag}; }
    void setAsyncImageLoad(bool on) { m_async = on; }
    bool isAsyncImageLoad() const { return m_async; }
    static void addCallback(const std::shared_ptr<plat::Texture>& texture, TexCallback callback);
    // The path followed by the number of the format's transform flags.
    static std::string getTextureKey(const std::string& path, const std::optional<std::string>& format);
    static unsigned transformsOf(const std::optional<std::string>& format);
    void putTexture(const std::shared_ptr<plat::Texture>&) {}
    void invalidateAllCache();
    void destroy();
    void setTraceTexture(bool on) { m_trace = on; }
    [[nodiscard]] bool dumpTraceTexture(const std::string& filePath) const;

    const std::shared_ptr<plat::Texture>& emptyTexture() const { return m_emptyTexture; }

    // Where texture files come from: the resource library once it is started, the disk before.
    // The loader calls back with the bytes (or nothing and failed = true), at once when the
    // file is at hand.
    using BytesCallback = std::function<void(const std::optional<std::string>& bytes, bool failed)>;
    using FileLoader = std::function<void(const std::string& path, BytesCallback done)>;
    static void setFileLoader(FileLoader loader);

protected:
    virtual std::shared_ptr<plat::Texture> makeTextureObject();
    virtual void dataStep(const std::shared_ptr<plat::Texture>& texture, const std::string& path, unsigned transforms,
                          const std::optional<std::string>& bytes, bool failed);
    static void callWaiting(const std::shared_ptr<plat::Texture>& texture, bool failed);
    void makeEmptyTexture();

    std::unordered_map<std::string, std::weak_ptr<plat::Texture>> m_cache;
    std::shared_ptr<plat::Texture> m_emptyTexture;
    plat::TextureFilter m_min = plat::TextureFilter::Linear;
    plat::TextureFilter m_mag = plat::TextureFilter::Linear;
    bool m_async = false;
    bool m_trace = false;
    // Normalised path -> (device time of its first request, request number).
    std::map<std::string, std::pair<double, std::size_t>> m_traced;
    bool m_initialized = false;
};

} // namespace norva
