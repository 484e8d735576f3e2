#include "norva/modules.h"

#include "norva/core/Application.h"
#include "norva/manager/SceneManager.h"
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
}

bool loaded()
{
    return g_loaded;
}

} // namespace norva::modules
