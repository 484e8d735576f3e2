#include "norva/modules.h"

#include "norva/core/Application.h"
#include "norva/display/SceneAnimation.h"
#include "norva/gui/LayoutManager.h"
#include "norva/lang/os.h"
#include "norva/manager/ImageTextureManager.h"
#include "norva/manager/InputManager.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/manager/ShaderManager.h"
#include "norva/manager/SoundManager.h"
#include "norva/manager/TextureManager.h"
#include "norva/network/Socket.h"
#include "norva/sound/SoundMixer.h"
#include "norva/util/MsgManager.h"
#include "platform/CurlHttpTask.h"
#include "platform/GLRenderer.h"

#include <set>

namespace norva::modules {

namespace {
bool g_loaded = false;
int g_loadCount = 0;

std::set<std::string>& registry()
{
    static std::set<std::string> names;
    return names;
}
} // namespace

void load()
{
    if (g_loaded)
        return;
    g_loaded = true;
    ++g_loadCount;
    markLoaded("norva/modules");
    // The window draws the render table through the GL back end from its first frame.
    plat::GLRenderer::get().install();
    plat::curlHttp::install();
    SceneManager::get().setSocketsUpdater([] { Socket::updateSockets(); });
    // Scenes opened or closed with `params.animation` naming one of these play it.
    SceneAnimation::registerTransitions();

    // Textures, sounds and shaders read their files through the resource library.
    TextureManager::setFileLoader([](const std::string& path, TextureManager::BytesCallback done) {
        ResourceManager::get().loadFile(path, false, [done](const std::optional<std::string>& bytes, bool failed) {
            done(bytes, failed);
        });
    });
    SoundMixer::setFileReader([](const std::string& path) { return ResourceManager::get().readFile(path); });
    shaderSeams().readFile = [](const std::string& path) { return ResourceManager::get().readFile(path); };
    shaderSeams().readDataFile = [](const std::string& path) -> TablePtr {
        auto v = os::dofileRes(path);
        return v ? v->asTable() : nullptr;
    };

    // The widgets' validation pass runs every frame from here on, before the application starts.
    LayoutManager::get().start();

    // In the order the application starts them.
    Application::setManagerInitializer("InputManager", [] { InputManager::get().initialize(); });
    Application::setManagerInitializer("SceneManager", [] { SceneManager::get().initialize(); });
    Application::setManagerInitializer("ResourceManager", [] {
        ResourceManager::get().initialize();
        SceneManager::get().setResourceUpdater([] { ResourceManager::get().update(); });
    });
    Application::setManagerInitializer("TextureManager", [] { TextureManager::get().initialize(); });
    Application::setManagerInitializer("ImageTextureManager", [] { ImageTextureManager::get().initialize(); });
    Application::setManagerInitializer("SoundManager", [] { SoundManager::get().initialize(); });
    Application::setManagerInitializer("MsgManager", [] { MsgManager::get().initialize(); });
}

bool loaded()
{
    return g_loaded;
}

void markLoaded(const std::string& name)
{
    registry().insert(name);
}

bool isLoaded(const std::string& name)
{
    return registry().count(name) != 0;
}

void unload(const std::string& name)
{
    registry().erase(name);
    if (name == "norva/modules")
        g_loaded = false;
}

void reload()
{
    unload("norva/modules");
    load();
}

int loadCount()
{
    return g_loadCount;
}

} // namespace norva::modules
