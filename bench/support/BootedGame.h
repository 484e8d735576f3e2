#pragma once

#include "games/DisplayWiring.h"
#include "games/SceneInit.h"
#include "games/ServerWiring.h"
#include "games/ShellWiring.h"
#include "games/_SceneBase.h"
#include "games/data/DataWiring.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/BootSlots.h"
#include "games/globals/GlobalVars.h"
#include "games/manager/mgrUI.h"
#include "games/system/netmsg/NetWiring.h"
#include "norva/core/Application.h"
#include "norva/display/DisplayObject.h"
#include "norva/gui/LayoutManager.h"
#include "norva/manager/InputManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bench {

inline void steps(int n)
{
    for (int i = 0; i < n; ++i)
        plat::App::get().step();
}

// The frame drawn whole: a frame's time waits for the driver to finish it.
inline void drawn()
{
    plat::Window::get().renderFrame();
    glFinish();
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline void disposeWindow(const velkin::mgrUI::WindowPtr& w)
{
    if (auto o = std::dynamic_pointer_cast<norva::DisplayObject>(w))
        o->dispose();
}

// The game's windows on the real boot (data set, records in a scratch documents folder under the
// run-time root's build folder, local server, skin) with a plain scene of its own current, drawn
// offscreen by `drawn`. Made once per process, after the benchmark's GL window is open.
struct BootedGame {
    std::shared_ptr<velkin::SceneBase_> scene;

    static BootedGame& get()
    {
        static BootedGame game;
        return game;
    }

private:
    BootedGame()
    {
        using namespace velkin;
        std::filesystem::current_path(VELKIN_RES_DIR);
        const std::string docs = (std::filesystem::path(VELKIN_RES_DIR).parent_path() / "bench-docs").string();
        std::filesystem::remove_all(docs);
        setenv("VELKIN_DOCUMENTS_DIR", docs.c_str(), 1);
        plat::Clock::reset();
        norva::Application& app = norva::Application::get();
        app.screenWidth = app.viewWidth = 960;
        app.screenHeight = app.viewHeight = 640;
        app.viewScale = 1;
        norva::LayoutManager::get().start();
        norva::SceneManager::get().initialize();
        norva::InputManager::get().initialize();
        wireFilesAndData();
        wireDisplay();
        wireAnimation();
        wireNetwork();
        wireShell();
        wireServer();
        norva::DisplayObject::make<SceneInit>()->onCreate(norva::Params());
        if (bootSteps().startLocalServer && !IS_CONN_SERVER)
            bootSteps().startLocalServer();
        norva::MsgManager::get().initialize();
        scene = norva::DisplayObject::make<SceneBase_>();
        norva::SceneManager::get().openNextScene("bench", scene);
        steps(2);
    }
};

} // namespace bench
