#pragma once

#include "games/data/GamePoolConfig.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "games/globals/BootSlots.h"
#include "games/manager/mgrUI.h"
#include "games/model/FSMRoot.h"
#include "norva/core/Application.h"
#include "norva/display/Animation.h"
#include "norva/gui/LayoutManager.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/manager/TextureManager.h"
#include "norva/display/Scene.h"
#include "norvaExt/norvaExtenders.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace bench {

// What the game's windows stand on, without drawing: the 960 x 640 view, the widget layout pass,
// the game's pools and animation hooks and the staged data tables. No pictures are decoded, so
// what is measured is the windows' own cost.
inline void setUpWindowWorld(const char* resRoot)
{
    std::filesystem::current_path(resRoot);
    norva::Application& app = norva::Application::get();
    app.screenWidth = app.viewWidth = 960;
    app.screenHeight = app.viewHeight = 640;
    velkin::VIEW_W = 960;
    velkin::VIEW_H = 640;
    norva::Animation::installDispose();
    norva::LayoutManager::get().start();
    norva::TextureManager::setFileLoader(
        [](const std::string&, norva::TextureManager::BytesCallback done) { done(std::nullopt, true); });
    auto c = velkin::GamePoolConfig::create()->getConfig();
    norva::PoolManager::get().init(c.limits, c.registration);
    velkin::installAnimationHooks();
    velkin::gfInitAllDataTable();
}

// The window world with the skin's themes, the UI state-machine roots and a plain scene of its
// own current, and a fresh window manager: what a window benchmark opens its windows on. The
// benchmark then offers its window classes and binds them.
inline std::shared_ptr<norva::Scene> openWindowScene(const char* resRoot)
{
    setUpWindowWorld(resRoot);
    norva::gfExtendNorvaFramework();
    velkin::installFSMRoots();
    if (velkin::bootSteps().makeFSMRoots)
        velkin::bootSteps().makeFSMRoots();
    auto scene = norva::Scene::create();
    norva::SceneManager::get().openScene("bench", scene);
    velkin::gMgrUI() = velkin::mgrUI::create();
    return scene;
}

} // namespace bench
