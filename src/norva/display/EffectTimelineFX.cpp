/*
 * Loads an effect library document and builds effects from it by key. A load parses the XML and
 * its shape table into locals and then swaps them into the members, so lookups work on one
 * matching pair of document and shapes. getEffect answers from the cache and falls back to
 * createEffectByName, which searches the folders before the top level and builds through
 * createEffect. Nothing can be built until a load has succeeded.
 */
#include "norva/display/EffectTimelineFX.h"

#include "norva/core/Services.h"

#include "norva/display/Effect.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/TextureManager.h"
#include "norva/util/Logger.h"
#include "platform/Clock.h"
#include "platform/Texture.h"

#include <cmath>

namespace norva {

EffectTimelineFX& EffectTimelineFX::get()
{
    return Services::get<EffectTimelineFX>();
}

// A capacity of 0 or less falls back to 256. The value is passed on to each effect that
// createEffect makes.
EffectTimelineFX::EffectTimelineFX(int capacity) : maxSprite(capacity > 0 ? capacity : 256)
{
    const double now = plat::deviceTime();
    // Reduced modulo 2 to the power 32 so that the cast stays in range; a clock value that is not
    // finite or not above 0 seeds with 0.
    plat::particleRandom::seed(std::isfinite(now) && now > 0
                                   ? static_cast<std::uint32_t>(std::fmod(std::floor(now), 4294967296.0))
                                   : 0u);
}

EffectTimelineFX::~EffectTimelineFX() = default;

std::string EffectTimelineFX::fileNameOf(const std::string& url)
{
    const std::size_t at = url.find_last_of("/\\|");
    return at == std::string::npos ? url : url.substr(at + 1);
}

// One bad shape does not fail the load: it is skipped, and a layer that names it is rejected
// later, when its SHAPE_INDEX is looked up.
bool EffectTimelineFX::parseShapes(const pugi::xml_node& shapes, const std::string& what,
                                   effectXml::ShapeTable& out) const
{
    for (pugi::xml_node image = shapes.child("IMAGE"); image; image = image.next_sibling("IMAGE")) {
        const std::string w = what + ": shape " + image.attribute("URL").as_string();
        auto index = effectXml::number(image, "INDEX", w);
        auto frames = effectXml::number(image, "FRAMES", w);
        auto width = effectXml::number(image, "WIDTH", w);
        auto height = effectXml::number(image, "HEIGHT", w);
        if (!index) {
            Logger::error("effect library:", w, "has no INDEX; the shape is skipped");
            continue;
        }
        // The missing values are tested first, since the comparisons dereference the optionals.
        // The upper limit on frames also bounds the cast to int below.
        if (!frames || !width || !height || *frames < 1 || *width <= 0 || *height <= 0 || *frames > 65536) {
            Logger::error("effect library:", w,
                          "needs FRAMES, WIDTH and HEIGHT above 0; the shape is skipped");
            continue;
        }
        auto texture =
            TextureManager::request(textureRoot + "/" + fileNameOf(image.attribute("URL").as_string()));
        if (!texture)
            continue;
        // Frame data is keyed by the texture's address, and the shared pointer stored next to it
        // is what keeps that address valid. A later shape with the same INDEX takes the place of
        // the earlier one.
        out.frameData[texture.get()] = {static_cast<int>(*frames), *width, *height};
        out.textures[static_cast<int>(std::clamp(*index, -1e9, 1e9))] = texture;
    }
    return true;
}

bool EffectTimelineFX::loadFromEff(const std::string& path, const std::string& root, bool onLoad)
{
    if (path.empty() || root.empty()) {
        Logger::error("EffectTimelineFX: loadFromEff needs a library file and a texture root");
        return false;
    }
    auto text = ResourceManager::get().readFile(path);
    if (!text) {
        Logger::error("EffectTimelineFX: cannot read the effect library", path);
        return false;
    }
    return loadFromText(*text, path, root, onLoad);
}

bool EffectTimelineFX::loadFromText(const std::string& text, const std::string& what, const std::string& root,
                                    bool onLoad)
{
    if (root.empty()) {
        Logger::error("EffectTimelineFX: loadFromEff needs a library file and a texture root");
        return false;
    }
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result res = doc->load_buffer(text.data(), text.size());
    if (!res) {
        Logger::error("EffectTimelineFX: the effect library", what, "is not XML:", res.description());
        return false;
    }
    pugi::xml_node top = doc->document_element();
    pugi::xml_node shapes = top.child("SHAPES");
    if (!shapes) {
        Logger::error("EffectTimelineFX: the effect library", what, "has no SHAPES");
        return false;
    }
    // Set before parseShapes, which builds the texture paths from it, and after the last check
    // that can fail.
    textureRoot = root;
    effectXml::ShapeTable table;
    parseShapes(shapes, what, table);
    xmlPath = what;
    createOnLoad = onLoad;
    m_shapes = std::move(table);
    m_doc = std::move(doc);
    // The cached effects come from the previous document, so they must not answer for keys of the
    // new one.
    m_effects.clear();
    if (onLoad) {
        // The folder result is assigned as a whole map, so it has to come before the top-level
        // effects are added one by one. If two of those share a NAME, the later one stays.
        pugi::xml_node docRoot = m_doc->document_element();
        if (docRoot.child("FOLDER"))
            m_effects = parseFolders(docRoot, std::nullopt);
        for (pugi::xml_node e = docRoot.child("EFFECT"); e; e = e.next_sibling("EFFECT"))
            if (auto effect = createEffect(e))
                m_effects[e.attribute("NAME").as_string()] = effect;
    }
    return true;
}

// Builds a new effect on each call and does not cache it. One that fails to load is disposed of
// before it is dropped, and the caller gets null.
std::shared_ptr<Effect> EffectTimelineFX::createEffect(const pugi::xml_node& node) const
{
    auto e = Effect::create(maxSprite);
    if (!e->createFromXmlNode(node, m_shapes)) {
        e->dispose();
        return nullptr;
    }
    return e;
}

// Keys are compared before anything is built, so a lookup with wanted set does not construct the
// other effects. Without wanted, effects that fail to build are simply absent from the result.
std::map<std::string, std::shared_ptr<Effect>>
EffectTimelineFX::parseFolders(const pugi::xml_node& root, const std::optional<std::string>& wanted) const
{
    std::map<std::string, std::shared_ptr<Effect>> out;
    for (pugi::xml_node f = root.child("FOLDER"); f; f = f.next_sibling("FOLDER")) {
        const std::string folder = f.attribute("NAME").as_string();
        for (pugi::xml_node e = f.child("EFFECT"); e; e = e.next_sibling("EFFECT")) {
            const std::string key = folder + "/" + e.attribute("NAME").as_string();
            if (wanted && key != *wanted)
                continue;
            if (auto effect = createEffect(e))
                out[key] = effect;
            if (wanted)
                break;
        }
    }
    return out;
}

// Returns a fresh effect each time, unlike getEffect. A key not found in the folders is still
// tried at the top level, where a NAME may itself contain a slash.
std::shared_ptr<Effect> EffectTimelineFX::createEffectByName(const std::string& key)
{
    if (!m_doc)
        return nullptr;
    pugi::xml_node root = m_doc->document_element();
    if (root.child("FOLDER")) {
        auto found = parseFolders(root, key);
        auto it = found.find(key);
        if (it != found.end())
            return it->second;
    }
    for (pugi::xml_node e = root.child("EFFECT"); e; e = e.next_sibling("EFFECT"))
        if (key == e.attribute("NAME").as_string())
            return createEffect(e);
    return nullptr;
}

// Callers asking for the same key share one instance. A failure is not cached, so the next call
// searches and builds again.
std::shared_ptr<Effect> EffectTimelineFX::getEffect(const std::string& key)
{
    auto it = m_effects.find(key);
    if (it != m_effects.end())
        return it->second;
    auto e = createEffectByName(key);
    if (e)
        m_effects[key] = e;
    return e;
}

// Only the cached effects go; the document and shapes stay, so getEffect can build them anew.
void EffectTimelineFX::dispose()
{
    for (auto& [key, e] : m_effects)
        e->dispose();
    m_effects.clear();
}

// Reads the document and not the cache, so it also lists effects that have not been built or would
// fail to build.
std::vector<std::string> EffectTimelineFX::effectKeys() const
{
    std::vector<std::string> keys;
    if (!m_doc)
        return keys;
    pugi::xml_node root = m_doc->document_element();
    for (pugi::xml_node f = root.child("FOLDER"); f; f = f.next_sibling("FOLDER"))
        for (pugi::xml_node e = f.child("EFFECT"); e; e = e.next_sibling("EFFECT"))
            keys.push_back(std::string(f.attribute("NAME").as_string()) + "/" +
                           e.attribute("NAME").as_string());
    for (pugi::xml_node e = root.child("EFFECT"); e; e = e.next_sibling("EFFECT"))
        keys.push_back(e.attribute("NAME").as_string());
    return keys;
}

} // namespace norva
