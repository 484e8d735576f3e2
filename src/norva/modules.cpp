#include "norva/modules.h"

#include "norva/core/Application.h"
#include "norva/gui/LayoutManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/manager/TextureManager.h"

namespace norva::modules {

namespace {
bool g_loaded = false;
}

void load()
{
    if (g_loaded)
        return;
    g_loaded = true;
    // The widgets' validation pass runs every frame from here on, before the application starts.
    LayoutManager::get().start();
    Application::setManagerInitializer("SceneManager", [] { SceneManager::get().initialize(); });
    Application::setManagerInitializer("TextureManager", [] { TextureManager::get().initialize(); });
    Application::setManagerInitializer("ImageTextureManager", [] { ImageTextureManager::get().initialize(); });
}

bool loaded()
{
    return g_loaded;
}

} // namespace norva::modules
