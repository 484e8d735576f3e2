#pragma once

#include "norva/core/Value.h"
#include "platform/Texture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

// The replaceable hooks through which the tweened libraries and players make and give back
// their platform objects and their nested players, and the cache of texture lists that players
// of the same textures share. Everything is static: the hooks are process-wide.
class AniHelper {
public:
    using ObjectCreator = std::function<ObjectPtr(const std::string& kind)>;
    using ObjectDestroyer = std::function<void(const ObjectPtr& object)>;
    using NestedPlayerCreator = std::function<ObjectPtr(const std::string& name, const std::string& folder,
                                                        const std::string& texturePrefix)>;
    using NestedPlayerDestroyer = std::function<void(const ObjectPtr& player)>;
    using TextureCallback = std::function<void(const std::shared_ptr<plat::Texture>& texture, bool failed)>;

    // Nested animations deeper than this are cut: a file that nests itself, directly or through
    // a cycle, would otherwise make players without end.
    static constexpr int MAX_NESTED_DEPTH = 8;

    // An object of a kind: "cCurveVec", "cCurveQuat", "cExDeck", "cTextureList", "cDispObj",
    // "cTimer"; nothing for any other kind. By default a new object (a display object only once
    // a creator that knows the display classes is set).
    static ObjectPtr createObject_(const std::string& kind);
    template <class T> static std::shared_ptr<T> createObjectAs(const std::string& kind)
    {
        return std::dynamic_pointer_cast<T>(createObject_(kind));
    }
    // Gives an object back; by default nothing happens.
    static void destroyObject_(const ObjectPtr& object);
    // An image texture requested from the image texture manager (decoded in the background),
    // whose callback runs as that manager's callbacks do.
    static std::shared_ptr<plat::Texture> createTexture_(const std::string& path,
                                                         const std::optional<std::string>& colorFormat,
                                                         TextureCallback callback);
    // The nested-player hooks; nothing is made while no creator is set.
    static ObjectPtr onCreateNestedPlayer(const std::string& name, const std::string& folder,
                                          const std::string& texturePrefix);
    static void onDestroyNestedPlayer(const ObjectPtr& player);
    static bool hasNestedPlayerCreator();

    // Each replaces its hook; an empty function puts the default back.
    static void setCreator(ObjectCreator fn);
    static void setDestroyer(ObjectDestroyer fn);
    static void setNestedPlayerCreater(NestedPlayerCreator fn);
    static void setNestedPlayerDestroyer(NestedPlayerDestroyer fn);

    // The path of a nested animation file: the folder, the name and the data-file extension.
    // Nothing (logged) for a name that is empty, holds a separator or "..", or would leave the
    // working root.
    static std::optional<std::string> nestedFilePath(const std::string& name, const std::string& folder);
    // The nested creator behind the checks a player needs: the name must make a confined path,
    // and `depth` (1 for a player's own nested players, one more per level) must not pass
    // MAX_NESTED_DEPTH. A path that failed once (cut, refused or not made by the creator) is
    // logged once and not asked for again until `clean`, so a layer that keeps asking for a
    // missing file costs nothing per tick.
    static ObjectPtr createNestedPlayer(const std::string& name, const std::string& folder,
                                        const std::string& texturePrefix, int depth);

    // A texture list with one slot per name, shared through the cache while anything holds it.
    // Slot i shows the empty texture until the prefix followed by name i has loaded; a name that
    // would leave the working root, or a texture that fails, keeps the empty texture (logged).
    // Without names (asserted) it logs and gives nothing.
    static std::shared_ptr<plat::TextureList>
    buildTextureList(const std::vector<std::string>& names, const std::string& texturePrefix,
                     const std::optional<std::string>& colorFormat = std::nullopt);
    // "%s/%s" of the prefix and the names joined without a separator.
    static std::string getTextureListKey(const std::string& texturePrefix,
                                         const std::vector<std::string>& names);
    // Forgets every cached texture list (and the nested paths that failed).
    static void clean();
    static std::size_t cachedTextureListCount();

    // The default hooks and an empty cache.
    static void resetState();
};

} // namespace norva
