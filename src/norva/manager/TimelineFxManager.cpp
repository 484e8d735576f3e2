/*
 * Wraps one effect library and gives out its effects in two ways: as independent copies, or as
 * shared wrappers kept in a cache by name. Loading a library file empties that cache first, since
 * its wrappers belong to the effects of the earlier load.
 */
#include "norva/manager/TimelineFxManager.h"

#include "norva/core/Services.h"
#include "norva/display/TimelineFxEffect.h"
#include "norva/manager/ResourceManager.h"
#include "norva/util/Logger.h"

namespace norva {

TimelineFxManager& TimelineFxManager::get()
{
    return Services::get<TimelineFxManager>();
}

TimelineFxManager::TimelineFxManager(std::size_t poolSize)
{
    init(poolSize);
}

void TimelineFxManager::init(std::size_t poolSize)
{
    // The new library receives only the pool size here, so a screen mapping set through initSize
    // has to be set again after init.
    m_library = std::make_unique<TimelineFxLibrary>();
    m_library->setPoolSize(poolSize);
}

void TimelineFxManager::initSize(double width, double height)
{
    m_library->setScreenSize(width, height);
    // For an 800 by 600 screen the origin is (400, 300).
    m_library->setOrigin(width / 2, height / 2);
    m_library->setScreenPosition(0, 0);
}

bool TimelineFxManager::loadFromEff(const std::string& path, const std::string& textureRoot, bool unused)
{
    (void)unused;
    if (path.empty() || textureRoot.empty()) {
        Logger::error("TimelineFxManager: loadFromEff needs a library file and a texture folder");
        return false;
    }
    // Happens before the read, so the cache is empty even when the file turns out to be
    // unreadable. The wrappers are only released here, not disposed.
    m_effects.clear();
    auto text = ResourceManager::get().readFile(path);
    if (!text) {
        Logger::error("TimelineFxManager: cannot read the effect library", path);
        return false;
    }
    return m_library->load(*text, path, textureRoot);
}

std::shared_ptr<TimelineFxEffect> TimelineFxManager::createEffectByName(const std::string& name)
{
    auto native = m_library->cloneEffect(name);
    if (!native) {
        Logger::warn("copy eff is nil!", name);
        return nullptr;
    }
    return TimelineFxEffect::create(native);
}

std::shared_ptr<TimelineFxEffect> TimelineFxManager::getEffect(const std::string& name)
{
    auto it = m_effects.find(name);
    if (it != m_effects.end())
        return it->second;
    auto native = m_library->effect(name);
    // A miss is not cached, so the same name is looked up again on the next call.
    if (!native)
        return nullptr;
    auto wrapper = TimelineFxEffect::create(native);
    m_effects[name] = wrapper;
    return wrapper;
}

void TimelineFxManager::dispose()
{
    // Reaches only the wrappers made by getEffect; those from createEffectByName are not recorded
    // here and stay with their callers.
    for (auto& [name, e] : m_effects)
        e->dispose();
    m_effects.clear();
}

} // namespace norva
