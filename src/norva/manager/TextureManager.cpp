/*
 * Turns image paths into shared textures: a request returns a texture object, which shows the
 * empty image until its file has been read, decoded and loaded. getTexture looks in a weak cache
 * and on a miss calls loadBytes, whose result goes through dataStep to callWaiting. A derived
 * manager can replace makeTextureObject and dataStep. Colour format, mobile suffix and file loader
 * are shared by all instances, while filters, cache and trace belong to each one.
 */
#include "norva/manager/TextureManager.h"

#include "norva/core/Application.h"
#include "norva/core/Guard.h"
#include "norva/core/Services.h"
#include "norva/manager/ImageTextureManager.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "platform/MainQueue.h"

#include <algorithm>
#include <vector>

namespace norva {

namespace {

std::string g_colorFmt = "8888";
std::string g_mobileExt;

TextureManager::FileLoader& fileLoader()
{
    static TextureManager::FileLoader loader;
    return loader;
}

// Without a loader, done runs before this returns; with one it may run during the call or later.
// Callers must be ready for both.
void loadBytes(const std::string& path, TextureManager::BytesCallback done)
{
    if (fileLoader()) {
        fileLoader()(path, std::move(done));
        return;
    }
    auto bytes = plat::fs::readFile(path);
    bool failed = !bytes.has_value();
    done(bytes, failed);
}


// Makes one spelling of a path for the trace: a\b//c.png becomes a/b/c.png. The cache does not use
// it, so two spellings are two textures there.
std::string normalized(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\')
            c = '/';
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out += c;
    }
    return out;
}

} // namespace

TextureManager& TextureManager::get()
{
    return Services::get<TextureManager>();
}

ImageTextureManager& ImageTextureManager::get()
{
    return Services::get<ImageTextureManager>();
}

void TextureManager::restoreSharedSettings()
{
    g_colorFmt = "8888";
    g_mobileExt.clear();
    fileLoader() = nullptr;
}

void TextureManager::setFileLoader(FileLoader loader)
{
    fileLoader() = std::move(loader);
}

// Resets the filters and the shared colour format, so setFilter and setColorFmt must come after it
// to have effect. The filters are set before makeEmptyTexture, which applies them.
void TextureManager::initialize()
{
    m_min = m_mag = plat::TextureFilter::Linear;
    g_colorFmt = "8888";
    makeEmptyTexture();
}

void TextureManager::makeEmptyTexture()
{
    m_emptyTexture = plat::Texture::create();
    m_emptyTexture->loadEmpty();
    m_emptyTexture->setFilter(m_min, m_mag);
    m_initialized = true;
}

void TextureManager::setColorFmt(const std::string& format)
{
    g_colorFmt = format;
}

const std::string& TextureManager::getColorFmt()
{
    return g_colorFmt;
}

void TextureManager::setMobileExt(const std::optional<std::string>& suffix)
{
    g_mobileExt = suffix.value_or("");
}

// Applies to textures made from now on; cached ones and the empty texture keep their filters.
void TextureManager::setFilter(plat::TextureFilter min, std::optional<plat::TextureFilter> mag)
{
    m_min = min;
    m_mag = mag.value_or(min);
}

// An absent or unknown format counts as "8888". Of the four results, only the one for "565" leaves
// out premultiplied alpha.
unsigned TextureManager::transformsOf(const std::optional<std::string>& format)
{
    using namespace plat;
    const std::string f = format.value_or("8888");
    if (f == "4444")
        return TRUECOLOR | QUANTIZE | PREMULTIPLY_ALPHA;
    if (f == "565")
        return TRUECOLOR | QUANTIZE;
    if (f == "5551")
        return TRUECOLOR | QUANTIZE | PREMULTIPLY_ALPHA | QUANTIZE_5551;
    return TRUECOLOR | PREMULTIPLY_ALPHA;
}

// Formats with equal flags share a texture: an unknown format and "8888" give the same key.
std::string TextureManager::getTextureKey(const std::string& path, const std::optional<std::string>& format)
{
    return path + std::to_string(transformsOf(format));
}

void TextureManager::addCallback(const std::shared_ptr<plat::Texture>& texture, TexCallback callback)
{
    if (!texture || !callback)
        return;
    texture->callbacks.push_back([cb = std::move(callback)](const std::shared_ptr<plat::Texture>& t, bool failed) {
        guard("TextureManager waiting callback", [&] { cb(t, failed); });
    });
    // Must be set along with the list, because callWaiting returns early without it.
    texture->hasCallbacks = true;
}

void TextureManager::callWaiting(const std::shared_ptr<plat::Texture>& texture, bool failed)
{
    if (!texture->hasCallbacks)
        return;
    // Taken out first: a callback may ask for the texture again.
    auto waiting = std::move(texture->callbacks);
    texture->callbacks.clear();
    // List and flag are reset together, so a callback added during the loop waits for another
    // round and is not called in this one.
    texture->hasCallbacks = false;
    for (auto& cb : waiting)
        if (cb)
            cb(texture, failed);
}

std::shared_ptr<plat::Texture> TextureManager::makeTextureObject()
{
    auto t = plat::Texture::create();
    t->loadEmpty();
    return t;
}

std::shared_ptr<plat::Texture> TextureManager::getTexture(const std::string& pathIn,
                                                          const std::optional<std::string>& format, bool,
                                                          TexCallback callback)
{
    // A request before initialize (or after destroy) still needs the empty texture, but must
    // not undo a default format or filters set in the meantime: the format is shared by both
    // managers.
    if (!m_initialized)
        makeEmptyTexture();
    std::string path = pathIn;
    if (Application::get().isMobile())
        path += g_mobileExt;
    if (m_trace) {
        std::string n = normalized(path);
        // Only the first request for a path is kept. The map's size before the insertion serves as
        // the request number: 0 for the first path, 1 for the second.
        if (!m_traced.count(n))
            m_traced.emplace(n, std::make_pair(plat::deviceTime(), m_traced.size()));
    }
    // Such a path names no file: the empty texture is returned, nothing is cached, and the
    // callback is told of no failure.
    if (path.empty() || path.back() == '/') {
        if (callback)
            guard("TextureManager callback", [&] { callback(emptyTexture(), false); });
        return emptyTexture();
    }
    // The default must be filled in before the key is made, as getTextureKey takes an absent
    // format for "8888" and not for the current default. If the default changes from "8888" to
    // "4444", the same path gives a second texture.
    const std::optional<std::string> fmt = format ? format : std::optional<std::string>(g_colorFmt);
    const unsigned transforms = transformsOf(fmt);
    const std::string key = getTextureKey(path, fmt);

    std::shared_ptr<plat::Texture> texture;
    // The cache does not keep textures alive. Once the last holder lets go, lock gives null and
    // the file is loaded afresh.
    if (auto it = m_cache.find(key); it != m_cache.end())
        texture = it->second.lock();
    if (texture) {
        // A load that ended without data never calls its waiting list again.
        if (!texture->loaded && !texture->loadFailed && callback)
            addCallback(texture, callback);
    } else {
        // The callback and the cache entry must be in place before loadBytes, which may finish the
        // whole load inside the call. A callback added afterwards would miss it, and one asking
        // for the same path would start a second load.
        texture = makeTextureObject();
        texture->setFilter(m_min, m_mag);
        if (callback)
            addCallback(texture, callback);
        m_cache[key] = texture;
        // Weak references let a pending load keep neither texture nor manager alive; bytes that
        // arrive after either is gone are discarded. The manager itself must be owned by a
        // shared_ptr, or self is empty and no data reaches dataStep.
        std::weak_ptr<plat::Texture> weak = texture;
        std::weak_ptr<Object> self = weak_from_this();
        loadBytes(path, [weak, self, path, transforms](const std::optional<std::string>& bytes, bool failed) {
            auto t = weak.lock();
            auto mgr = std::static_pointer_cast<TextureManager>(self.lock());
            if (t && mgr)
                mgr->dataStep(t, path, transforms, bytes, failed || !bytes);
        });
    }
    // Passes false even if the load has just failed. For a missing file read from disk the
    // callback gets true first, then false, so texture->loadFailed is what tells the state.
    if (callback)
        guard("TextureManager callback", [&] { callback(texture, false); });
    return texture;
}

std::shared_ptr<plat::Texture> TextureManager::request(const std::string& path, TexCallback callback,
                                                       const std::optional<std::string>& format)
{
    return get().getTexture(path, format ? format : std::optional<std::string>(g_colorFmt), false,
                            std::move(callback));
}

// Every ending sets loaded or loadFailed before callWaiting. A callback that asks for the texture
// again then finds it settled and is not put on a list that nobody would call. A replacement of
// this method has to keep that order.
void TextureManager::dataStep(const std::shared_ptr<plat::Texture>& texture, const std::string& path,
                              unsigned transforms, const std::optional<std::string>& bytes, bool failed)
{
    if (failed || !bytes) {
        texture->loadFailed = true;
        callWaiting(texture, true);
        return;
    }
    if (m_async) {
        // Both functions may run after this method has returned, so the bytes are copied and the
        // result slot is shared between them. The background one only decodes; the texture is
        // touched in the second.
        auto result = std::make_shared<std::optional<plat::Image>>();
        auto input = std::make_shared<std::string>(*bytes);
        std::weak_ptr<plat::Texture> weak = texture;
        plat::mainQueue::runInBackground([result, input, path] { *result = plat::decodeImage(*input, path); },
                                         [weak, result, transforms] {
                                             auto t = weak.lock();
                                             // The texture was dropped during decoding, and its
                                             // waiting callbacks went with it.
                                             if (!t)
                                                 return;
                                             if (!result->has_value()) {
                                                 t->loadFailed = true;
                                                 callWaiting(t, true);
                                                 return;
                                             }
                                             t->load(std::move(**result), transforms);
                                             t->loaded = true;
                                             callWaiting(t, false);
                                         });
        return;
    }
    auto image = plat::decodeImage(*bytes, path);
    if (!image) {
        texture->loadFailed = true;
        callWaiting(texture, true);
        return;
    }
    texture->load(std::move(*image), transforms);
    texture->loaded = true;
    callWaiting(texture, false);
}

void TextureManager::invalidateAllCache()
{
    for (auto& [key, weak] : m_cache)
        if (auto t = std::dynamic_pointer_cast<plat::ImageTexture>(weak.lock()))
            t->invalidate();
}

// Gives up the empty texture only; the cache and the textures held elsewhere stay. The next
// getTexture makes a new empty one.
void TextureManager::destroy()
{
    if (m_emptyTexture)
        m_emptyTexture->release();
    m_emptyTexture.reset();
    m_initialized = false;
}

bool TextureManager::dumpTraceTexture(const std::string& filePath) const
{
    // Turning the trace off keeps the recorded paths, but they can be written only while it is on.
    if (!m_trace || m_traced.empty())
        return false;
    // Requests of one instant (one frame, when the device clock follows the frames) keep the
    // order they came in.
    std::vector<std::pair<std::pair<double, std::size_t>, std::string>> order;
    for (const auto& [path, when] : m_traced)
        order.push_back({when, path});
    // Pairs compare by time, then by request number: (0.5, 0) comes before (0.5, 1), and both
    // before (0.7, 2).
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out = "return {\n";
    for (const auto& [when, path] : order)
        out += "'" + path + "',\n";
    out += "}\n";
    return plat::fs::writeFileAtomic(filePath, out);
}

} // namespace norva
