#include "norva/modules.h"

#include "norva/core/Application.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/SceneManager.h"

namespace norva::modules {

namespace {
bool g_loaded = false;
}

void load()
{
    if (g_loaded)
        return;
    g_loaded = true;
    Application::setManagerInitializer("SceneManager", [] { SceneManager::get().initialize(); });
    Application::setManagerInitializer("ResourceManager", [] {
        ResourceManager::get().initialize();
        SceneManager::get().setResourceUpdater([] { ResourceManager::get().update(); });
    });
}

bool loaded()
{
    return g_loaded;
}

} // namespace norva::modules
