/*
 * Hands sound requests to a replaceable set of back-end functions and caches the resulting objects
 * by path. Requests for a sound and the switch setters start the back end on demand through
 * initialize, while findSound and the switch getters never start it. Back-end functions are
 * checked before they are called, so a class may leave some of them unset.
 */
#include "norva/manager/SoundManager.h"

#include "norva/sound/SoundMixer.h"

#include <unordered_map>

namespace norva {

namespace {

struct ManagerState {
    SoundClass soundClass = SoundMixer::soundClass();
    bool initialized = false;
    std::unordered_map<std::string, std::shared_ptr<SoundObject>> cache;
};

ManagerState& state()
{
    static ManagerState s;
    return s;
}

} // namespace

SoundManager& SoundManager::get()
{
    // Held by a shared_ptr and not as a plain static object, since weak_from_this gives nothing
    // for an object without a shared owner.
    static std::shared_ptr<SoundManager> m = std::make_shared<SoundManager>();
    return *m;
}

void SoundManager::resetState()
{
    ManagerState& s = state();
    // Callers may still hold these objects, so dropping the cache alone would not end them; each
    // is disposed first.
    for (auto& [path, sound] : s.cache)
        sound->dispose();
    s = ManagerState{};
}

void SoundManager::initialize()
{
    ManagerState& s = state();
    if (s.initialized)
        return;
    if (s.soundClass.initialize)
        s.soundClass.initialize();
    // Set after the back end's call returns, so one that throws is started again on the next
    // request. A class without an initialize is marked too.
    s.initialized = true;
}

bool SoundManager::isInitialized() const
{
    return state().initialized;
}

// Keeps the initialised mark and the cache. Once started, the new class's initialize is not called
// and cached paths keep their old objects, so choose the class before the first sound or right
// after resetState.
void SoundManager::setSoundClass(const SoundClass& soundClass)
{
    state().soundClass = soundClass;
}

const SoundClass& SoundManager::soundClass() const
{
    return state().soundClass;
}

std::shared_ptr<SoundObject> SoundManager::getBGM(const std::string& path, std::optional<double> volume,
                                                  std::optional<bool> looping)
{
    return getSound(path, volume, looping, true, false);
}

std::shared_ptr<SoundObject> SoundManager::getSFX(const std::string& path, std::optional<double> volume,
                                                  std::optional<bool> looping)
{
    return getSound(path, volume, looping, false, true);
}

std::shared_ptr<SoundObject> SoundManager::getSound(const std::string& path, std::optional<double> volume,
                                                    std::optional<bool> looping, bool music, bool sfx)
{
    initialize();
    ManagerState& s = state();
    // Indexing inserts an empty slot, which is erased again when no object can be made. The cache
    // thus keeps no null for resetState to trip over.
    auto& slot = s.cache[path];
    if (!slot) {
        auto made = s.soundClass.create ? s.soundClass.create() : nullptr;
        if (!made) {
            s.cache.erase(path);
            return nullptr;
        }
        made->load(path, music, sfx);
        // Starting values for a new object only. A later request without a volume keeps the last
        // one: after getSFX(path, 0.5), getSFX(path) still plays at 0.5.
        made->setVolume(1);
        made->setLooping(false);
        slot = std::move(made);
    }
    if (volume)
        slot->setVolume(*volume);
    // A looping of false is ignored; to stop looping, call setLooping on the returned object.
    if (looping && *looping)
        slot->setLooping(true);
    return slot;
}

std::shared_ptr<SoundObject> SoundManager::findSound(const std::string& path) const
{
    auto it = state().cache.find(path);
    return it == state().cache.end() ? nullptr : it->second;
}

// The switches start the back end first: its initialize turns both switches on, which would
// otherwise undo a setting made before the first sound.
void SoundManager::setBGMEnabled(bool on)
{
    initialize();
    if (state().soundClass.setBGMEnabled)
        state().soundClass.setBGMEnabled(on);
}

void SoundManager::setSFXEnabled(bool on)
{
    initialize();
    if (state().soundClass.setSFXEnabled)
        state().soundClass.setSFXEnabled(on);
}

void SoundManager::setSoundEnabled(bool on)
{
    setBGMEnabled(on);
    setSFXEnabled(on);
}

// A back end without this getter reads as switched off.
bool SoundManager::getBGMEnabled() const
{
    return state().soundClass.getBGMEnabled && state().soundClass.getBGMEnabled();
}

bool SoundManager::getSFXEnabled() const
{
    return state().soundClass.getSFXEnabled && state().soundClass.getSFXEnabled();
}

bool SoundManager::getSoundEnabled() const
{
    // True while either switch is on, so turning off music alone leaves it true.
    return getBGMEnabled() || getSFXEnabled();
}

} // namespace norva
