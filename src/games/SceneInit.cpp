/*
 * Runs the boot steps filled by the wiring code in a fixed order, then opens the splash scene. It
 * also registers a per-frame callback that divides frames down to a slower global tick and runs
 * the manager slots on it.
 */
#include "games/SceneInit.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/model/FSMRoot.h"
#include "games/scenes/SceneSplash.h"
#include "norva/globals/Globals.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/Logger.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace velkin {

namespace {

// Worked out once: a later change of the constant does not move the tick.
const int g_tickPeriod = plat::Clock::STEPS_PER_SECOND / GLOBAL_FPS;
int g_tickCounter = 0;

// Calling an empty std::function throws, so unfilled steps and slots are skipped here.
void runStep(const std::function<void()>& step)
{
    if (step)
        step();
}

} // namespace

const ResourcePaths RESOURCES;

std::string ResourcePaths::getPath(const std::string& name) const
{
    return "games/assets/" + name;
}

int globalTickPeriod()
{
    return g_tickPeriod;
}

void onGlobalTick()
{
    // With a period of 2, the first call returns and the second runs the slots; a period of 1 runs
    // them on every call.
    if (++g_tickCounter < g_tickPeriod)
        return;
    g_tickCounter = 0;
    const GlobalTickSlots& slots = globalTickSlots();
    runStep(slots.pools);
    runStep(slots.connMgr);
    runStep(slots.mgrFSMRoot);
    runStep(slots.uiFSMRoot);
    runStep(slots.guideMgr);
}

// Empties the slots as well as the count, so ticks do nothing until the slots are filled again.
void resetGlobalTick()
{
    g_tickCounter = 0;
    globalTickSlots() = {};
}

void SceneInit::onCreate(const norva::Params&)
{
    installFSMRoots();
    const BootSteps& steps = bootSteps();
    runStep(steps.extendFramework);
    runStep(steps.bindGameModules);
    runStep(steps.installTutorialHooks);
    runStep(steps.makeFSMRoots);
    // Registered after makeFSMRoots but before the managers are made; a slot still empty at a tick
    // is simply passed over.
    norva::SceneManager::get().registerGlobalUpdateCB(onGlobalTick);
    norva::Logger::debug("Init Scene onCreate.");
    plat::setLogFilter(plat::LogLevel::Error);
    runStep(steps.startProfiler);
    runStep(steps.configureTextures);
    runStep(steps.configurePools);
    runStep(steps.openRecordStore);
    VIEW_W = 960;
    VIEW_H = 640;
    norva::OFFSET_X = 0;
    norva::OFFSET_Y = 0;
    runStep(steps.loadDataTables);
    runStep(steps.makeSingletons);
    runStep(steps.applySettings);
    runStep(steps.makeManagers);
    runStep(steps.installAnimationHooks);
}

void SceneInit::onStart()
{
    norva::SceneManager::get().openNextScene("scenes/Splash", norva::DisplayObject::make<SceneSplash>());
    if (!IS_CONN_SERVER)
        runStep(bootSteps().startLocalServer);
}

} // namespace velkin
