/*
 * Makes platform objects and nested players through replaceable hooks, and builds texture lists
 * shared by key, all on one process-wide `HelperState`. `buildTextureList` returns a list whose
 * slots start with the empty texture; the callbacks given to `createTexture_` fill them as loads
 * end. Until then `loading` owns the pending textures and `stopHolding` lets them go, while cache
 * and callbacks refer to the list weakly. `createNestedPlayer` puts path and depth checks, and a
 * memory of failures, before the nested creator.
 */
#include "norva/factory/AniHelper.h"

#include "norva/display/DisplayObject.h"
#include "norva/lang/os.h"
#include "norva/manager/ImageTextureManager.h"
#include "norva/manager/TextureManager.h"
#include "norva/util/Logger.h"
#include "platform/Curve.h"
#include "platform/Deck.h"
#include "platform/FileSystem.h"
#include "platform/Timer.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace norva {

namespace {

// The hooks, the caches and the pending loads behind the static methods. It has no lock, so calls
// and texture callbacks must not overlap on different threads.
struct HelperState {
    AniHelper::ObjectCreator creator;
    AniHelper::ObjectDestroyer destroyer;
    AniHelper::NestedPlayerCreator nestedCreator;
    AniHelper::NestedPlayerDestroyer nestedDestroyer;
    // Weak, so the cache keeps no list alive; an expired entry stays until its key is asked for
    // again or `clean` runs.
    std::unordered_map<std::string, std::weak_ptr<plat::TextureList>> textureLists;
    // Keyed by folder plus name, without the extension or texture prefix.
    std::set<std::string> failedNested;
    std::set<std::string> reportedCuts;
    // Textures requested for a list are held here until their load has ended: the manager's
    // cache and the list's callback hold them only weakly.
    std::vector<std::shared_ptr<plat::Texture>> loading;
};

HelperState& state()
{
    static HelperState s;
    return s;
}

ObjectPtr defaultCreate(const std::string& kind)
{
    if (kind == "cCurveVec")
        return plat::AnimCurveVec::create();
    if (kind == "cCurveQuat")
        return plat::AnimCurveQuat::create();
    if (kind == "cExDeck")
        return plat::QuadListDeck::create();
    if (kind == "cTextureList")
        return plat::TextureList::create();
    if (kind == "cTimer")
        return plat::Timer::create();
    if (kind == "cDispObj")
        return DisplayObject::create();
    return nullptr;
}

std::shared_ptr<plat::Texture> emptyTexture()
{
    // An empty path is answered with the manager's empty texture, initialising it if need be.
    return ImageTextureManager::get().getTexture("", std::nullopt);
}

bool loadEnded(const plat::Texture& t)
{
    // An image texture has a separate flag for the end of its load, which can be set without
    // success; that is why the callback below also checks `loaded`.
    if (auto image = dynamic_cast<const plat::ImageTexture*>(&t))
        return image->bLoadEnd;
    return t.loaded;
}

void stopHolding(const plat::Texture* t)
{
    auto& loading = state().loading;
    // Removes one entry per call, so a texture held for several requests stays until each has let
    // it go.
    auto it = std::find_if(loading.begin(), loading.end(), [t](const auto& held) { return held.get() == t; });
    if (it != loading.end())
        loading.erase(it);
}

} // namespace

ObjectPtr AniHelper::createObject_(const std::string& kind)
{
    // A set creator replaces the default entirely: when it returns null for a kind,
    // `defaultCreate` is not tried.
    return state().creator ? state().creator(kind) : defaultCreate(kind);
}

void AniHelper::destroyObject_(const ObjectPtr& object)
{
    if (object && state().destroyer)
        state().destroyer(object);
}

std::shared_ptr<plat::Texture> AniHelper::createTexture_(const std::string& path,
                                                         const std::optional<std::string>& colorFormat,
                                                         TextureCallback callback)
{
    // Without a format, the texture manager's current one is read at the time of the call.
    std::optional<std::string> format =
        colorFormat ? colorFormat : std::optional(TextureManager::getColorFmt());
    return ImageTextureManager::get().getTexture(path, format, false, std::move(callback));
}

ObjectPtr AniHelper::onCreateNestedPlayer(const std::string& name, const std::string& folder,
                                          const std::string& texturePrefix)
{
    if (!state().nestedCreator)
        return nullptr;
    return state().nestedCreator(name, folder, texturePrefix);
}

void AniHelper::onDestroyNestedPlayer(const ObjectPtr& player)
{
    if (player && state().nestedDestroyer)
        state().nestedDestroyer(player);
}

bool AniHelper::hasNestedPlayerCreator()
{
    return static_cast<bool>(state().nestedCreator);
}

void AniHelper::setCreator(ObjectCreator fn)
{
    state().creator = std::move(fn);
}

void AniHelper::setDestroyer(ObjectDestroyer fn)
{
    state().destroyer = std::move(fn);
}

void AniHelper::setNestedPlayerCreater(NestedPlayerCreator fn)
{
    state().nestedCreator = std::move(fn);
}

void AniHelper::setNestedPlayerDestroyer(NestedPlayerDestroyer fn)
{
    state().nestedDestroyer = std::move(fn);
}

std::optional<std::string> AniHelper::nestedFilePath(const std::string& name, const std::string& folder)
{
    // The name must be a bare file name. The folder is judged as part of the whole path, in the
    // check below.
    bool bad = name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos;
    std::string path = folder + name + std::string(os::DATA_FILE_EXT);
    if (bad || !plat::fs::isConfinedRelativePath(path)) {
        Logger::error("AniHelper",
                      "nested animation refused, its file leaves the content folder:", folder + name);
        return std::nullopt;
    }
    return path;
}

ObjectPtr AniHelper::createNestedPlayer(const std::string& name, const std::string& folder,
                                        const std::string& texturePrefix, int depth)
{
    HelperState& s = state();
    const std::string key = folder + name;
    // Comes first, so a known failure costs one lookup and logs nothing more.
    if (s.failedNested.count(key))
        return nullptr;
    // A cut is kept apart from `failedNested`: it depends on the depth, not the file, so the same
    // key is still made at depth 8 after being cut at 9. `reportedCuts` just limits the log to one
    // message per key.
    if (depth > MAX_NESTED_DEPTH) {
        if (s.reportedCuts.insert(key).second)
            Logger::error("AniHelper", "nested animations cut at depth", MAX_NESTED_DEPTH,
                          "(a file nests itself?):", key);
        return nullptr;
    }
    if (!nestedFilePath(name, folder)) {
        s.failedNested.insert(key);
        return nullptr;
    }
    // Not recorded as a failure, so the same nested animation can be made once a creator is set,
    // without a `clean`.
    if (!s.nestedCreator)
        return nullptr;
    ObjectPtr player = s.nestedCreator(name, folder, texturePrefix);
    if (!player) {
        Logger::error("AniHelper", "no player for the nested animation file:", key);
        s.failedNested.insert(key);
    }
    return player;
}

std::string AniHelper::getTextureListKey(const std::string& texturePrefix,
                                         const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& n : names)
        joined += n;
    return texturePrefix + "/" + joined;
}

std::shared_ptr<plat::TextureList> AniHelper::buildTextureList(const std::vector<std::string>& names,
                                                               const std::string& texturePrefix,
                                                               const std::optional<std::string>& colorFormat)
{
    if (names.empty()) {
        Logger::error("AniHelper.buildTextureList: texture names must be given");
        return nullptr;
    }
    HelperState& s = state();
    const std::string key = getTextureListKey(texturePrefix, names);
    if (auto it = s.textureLists.find(key); it != s.textureLists.end()) {
        // Locking tests and takes ownership in one step, so the list can't expire before it is
        // returned.
        if (auto cached = it->second.lock())
            return cached;
        s.textureLists.erase(it);
    }
    // Also null when the creator hook returned an object of another type.
    auto list = createObjectAs<plat::TextureList>("cTextureList");
    if (!list) {
        Logger::error("AniHelper.buildTextureList: no texture list was made for", key);
        return nullptr;
    }
    list->reserve(names.size());
    auto empty = emptyTexture();
    // List slots count from 1, names from 0. All slots are filled before the first request,
    // because a callback that runs during the request would otherwise have its texture overwritten
    // by the empty one.
    for (std::size_t i = 1; i <= names.size(); ++i)
        list->setTexture(i, empty);
    // Weak, so a load still pending doesn't keep a list alive that nobody uses.
    std::weak_ptr<plat::TextureList> weakList = list;
    for (std::size_t i = 1; i <= names.size(); ++i) {
        const std::string path = texturePrefix + names[i - 1];
        // The name is checked alone as well as behind the prefix, so it can't pass just because
        // the prefix makes up for it. A refused name skips its request but keeps its slot, and the
        // numbers of the others don't shift.
        if (!plat::fs::isConfinedRelativePath(names[i - 1]) || !plat::fs::isConfinedRelativePath(path)) {
            Logger::error("AniHelper.buildTextureList: texture refused, it leaves the working root:", path);
            continue;
        }
        auto texture =
            createTexture_(path, colorFormat,
                           [weakList, i, path](const std::shared_ptr<plat::Texture>& loaded, bool failed) {
                               if (!loaded)
                                   return;
                               // Neither failed nor ended: the texture stays held, and the slot
                               // waits for a later call.
                               if (!failed && !loadEnded(*loaded))
                                   return;
                               // Before the failure check, so failed textures are let go too.
                               stopHolding(loaded.get());
                               if (failed || !loaded->loaded) {
                                   Logger::error("AniHelper.buildTextureList: texture failed to load:", path);
                                   return;
                               }
                               if (auto target = weakList.lock())
                                   target->setTexture(i, loaded);
                           });
        // A load that ended within `createTexture_` may have run its callback already; pushing the
        // texture now would leave it in `loading` with no later call to remove it.
        if (texture && !loadEnded(*texture))
            s.loading.push_back(texture);
    }
    s.textureLists[key] = list;
    return list;
}

void AniHelper::clean()
{
    // The hooks and `loading` stay as they are, so pending loads can still fill lists in use.
    // Clearing the failures lets refused or missing nested files be tried again.
    state().textureLists.clear();
    state().failedNested.clear();
    state().reportedCuts.clear();
}

std::size_t AniHelper::cachedTextureListCount()
{
    std::size_t n = 0;
    // Expired entries can still be in the map, so its size would count too many.
    for (const auto& [key, weak] : state().textureLists)
        if (!weak.expired())
            ++n;
    return n;
}

void AniHelper::resetState()
{
    // Unlike `clean`, this drops `loading` as well, so pending textures lose the owner they had
    // here.
    state() = HelperState{};
}

} // namespace norva
