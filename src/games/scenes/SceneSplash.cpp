/*
 * Chooses what follows the splash as soon as the scene starts: a connection test, a launch from
 * test tooling, or the main menu. The back-button handler consists of free functions, so other
 * scenes can install the same one, and its state lives in global flags.
 */
#include "games/scenes/SceneSplash.h"

#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrUI.h"
#include "games/scenes/SceneMainMenu.h"
#include "games/scenes/ScenePlay.h"
#include "games/sdk/SdkBridge.h"
#include "norva/core/Application.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/Logger.h"
#include "platform/Env.h"

namespace velkin {

bool onExitBackButton()
{
    if (gCurGameData().curGuideScriptMachine)
        return true;
    if (gConfirmExitGame) {
        if (gMgrUI())
            gMgrUI()->exitGame();
        return true;
    }
    // The flag goes up before the box is requested, so a second press while the box is open falls
    // through and opens no second one.
    if (!SHOW_EXIT_GAME) {
        SHOW_EXIT_GAME = true;
        // Without a box nothing would ever clear the flag, and the button would be dead.
        if (!gMgrUI() ||
            !gMgrUI()->showConfirmMsgBox(norva::Value(MSG_EXIT_GAME), norva::Value(EXIT_QUESTION),
                                         norva::Value(MSG_CANCEL_EXIT_GAME)))
            SHOW_EXIT_GAME = false;
    }
    return true;
}

void installExitBackButton()
{
    norva::Application::get().registerBackButtonEvent(&onExitBackButton);
}

std::function<bool()>& titleStandIn()
{
    // Empty until someone sets it; callers test it first, because calling an empty std::function
    // throws.
    static std::function<bool()> standIn;
    return standIn;
}

void SceneSplash::onCreate(const norva::Params&)
{
    norva::Logger::debug("Splash onCreate.");
}

void SceneSplash::onStart()
{
    gotoMainMenu();
}

void SceneSplash::gotoMainMenu()
{
    if (plat::Env::launchValue("__run_develop_test__")) {
        if (gMgrUI())
            gMgrUI()->showConnectTest(std::static_pointer_cast<norva::SceneContract>(
                std::dynamic_pointer_cast<norva::Scene>(shared_from_this())));
    } else {
        if (gHaveSdk)
            gfSdkReq_Version();
        // Test tooling: the battle installs its own back button.
        if (openBattleLaunch() || (titleStandIn() && titleStandIn()()))
            return;
        // Reached only when neither launch took the title's place; a launch that did has already
        // returned and skipped the handler installed below.
        norva::SceneManager::get().openNextScene("scenes/MainMenu", norva::DisplayObject::make<SceneMainMenu>());
    }
    installExitBackButton();
}

} // namespace velkin
