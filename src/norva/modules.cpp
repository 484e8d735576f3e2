#include "norva/modules.h"

#include "norva/core/Application.h"
#include "norva/manager/SceneManager.h"
#include "norva/manager/SoundManager.h"
#include "norva/network/Socket.h"
#include "platform/CurlHttpTask.h"
#include "norva/manager/TextureManager.h"
#include "platform/GLRenderer.h"

namespace norva::modules {

namespace {
bool g_loaded = false;
}

void load()
{
    if (g_loaded)
        return;
    g_loaded = true;
    // The window draws the render table through the GL back end from its first frame.
    plat::GLRenderer::get().install();
    Application::setManagerInitializer("SceneManager", [] { SceneManager::get().initialize(); });
    Application::setManagerInitializer("SoundManager", [] { SoundManager::get().initialize(); });
    SceneManager::get().setSocketsUpdater([] { Socket::updateSockets(); });
    plat::curlHttp::install();
    Application::setManagerInitializer("TextureManager", [] { TextureManager::get().initialize(); });
    Application::setManagerInitializer("ImageTextureManager", [] { ImageTextureManager::get().initialize(); });
}

bool loaded()
{
    return g_loaded;
}

} // namespace norva::modules
