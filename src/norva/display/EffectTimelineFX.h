#pragma once

#include "norva/display/EffectXml.h"

#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace norva {

class Effect;

// The effect library loader: reads an effect library XML document (shapes, effects and folders
// of effects) and builds effect nodes from it by key, on demand (or all at once with
// createOnLoad). A key is the effect's NAME at the top level, "folder/NAME" inside a folder.
// One process-wide loader is reached through get(); the timeline effect library keeps one of
// its own.
class EffectTimelineFX {
public:
    static EffectTimelineFX& get();
    explicit EffectTimelineFX(int maxSprite = 256);
    EffectTimelineFX(const EffectTimelineFX&) = delete;
    EffectTimelineFX& operator=(const EffectTimelineFX&) = delete;
    ~EffectTimelineFX();

    // False (logged once with the file and the reason) when a path is empty, the file cannot be
    // read, is not XML or has no SHAPES; the earlier document, shapes and cache then stay.
    [[nodiscard]] bool loadFromEff(const std::string& xmlPath, const std::string& textureRoot,
                                   bool createOnLoad = false);
    // The same from a document's text.
    [[nodiscard]] bool loadFromText(const std::string& text, const std::string& what,
                                    const std::string& textureRoot, bool createOnLoad = false);

    std::shared_ptr<Effect> createEffectByName(const std::string& key);
    std::shared_ptr<Effect> getEffect(const std::string& key);
    void dispose();
    // Back to the state before any load (tests).

    int maxSprite = 256;
    std::string xmlPath, textureRoot;
    bool createOnLoad = false;
    const effectXml::ShapeTable& textures() const { return m_shapes; }
    const std::map<std::string, std::shared_ptr<Effect>>& effects() const { return m_effects; }
    bool hasDocument() const { return m_doc != nullptr; }
    // Every effect key of the document, folders first, in document order.
    std::vector<std::string> effectKeys() const;

    // The file name of an image URL: after its last slash, backslash or vertical bar.
    static std::string fileNameOf(const std::string& url);

private:
    std::shared_ptr<Effect> createEffect(const pugi::xml_node& node) const;
    std::map<std::string, std::shared_ptr<Effect>>
    parseFolders(const pugi::xml_node& root, const std::optional<std::string>& wanted) const;
    bool parseShapes(const pugi::xml_node& shapes, const std::string& what, effectXml::ShapeTable& out) const;

    std::unique_ptr<pugi::xml_document> m_doc;
    effectXml::ShapeTable m_shapes;
    std::map<std::string, std::shared_ptr<Effect>> m_effects;
};

} // namespace norva
