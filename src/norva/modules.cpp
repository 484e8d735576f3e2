#include "norva/modules.h"

#include "norva/core/Application.h"
#include "norva/manager/InputManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"

namespace norva::modules {

namespace {
bool g_loaded = false;
}

void load()
{
    if (g_loaded)
        return;
    g_loaded = true;
    Application::setManagerInitializer("InputManager", [] { InputManager::get().initialize(); });
    Application::setManagerInitializer("SceneManager", [] { SceneManager::get().initialize(); });
    Application::setManagerInitializer("MsgManager", [] { MsgManager::get().initialize(); });
}

bool loaded()
{
    return g_loaded;
}

} // namespace norva::modules
