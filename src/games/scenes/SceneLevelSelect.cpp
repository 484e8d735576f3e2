/*
 * Runs the hub scene and holds the loading counter and shortage handlers that the battle scene
 * uses too. onCreate clears the counter and raises isLoading; each onLoading call then goes
 * through stepLoading, which passes step numbers to a switch that opens the menu and the HUD,
 * shows a tip, asks for the power state and registers the messages. The music follows onResume and
 * onPause. Windows and sound are skipped when their global object is empty.
 */
#include "games/scenes/SceneLevelSelect.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/manager/mgrUI.h"
#include "games/model/Sound.h"
#include "games/scenes/SceneSplash.h"
#include "games/sdk/SdkBridge.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/Logger.h"
#include "norva/util/MsgManager.h"

namespace velkin {

void openLevelSelect()
{
    norva::SceneManager::get().openNextScene("scenes/LevelSelect", norva::DisplayObject::make<SceneLevelSelect>());
}

void SceneLevelSelect::onCreate(const norva::Params&)
{
    norva::Logger::debug("LevelSelect onCreate.");
    loadingStep = 0;
    isLoading = true;
    installExitBackButton();
}

void stepLoading(SceneBase_& scene, int& loadingStep, const std::function<void(int step)>& atStep)
{
    // A counter of 0 marks the first call. It jumps to 2, so `atStep` sees the steps 2 to 99, and
    // never 1 or 100.
    if (loadingStep <= 0) {
        if (gMgrUI())
            gMgrUI()->showLoading(std::dynamic_pointer_cast<norva::SceneContract>(scene.shared_from_this()));
        loadingStep = 2;
        return;
    }
    if (loadingStep >= 100) {
        scene.isLoading = false;
        // Back at 0, so another loading with the same counter would open the loading window again.
        loadingStep = 0;
        norva::MsgManager::get().postMsg(MSG_CLOSE_LOADING);
        return;
    }
    atStep(loadingStep);
    ++loadingStep;
}

void SceneLevelSelect::onLoading()
{
    auto self = std::dynamic_pointer_cast<norva::SceneContract>(shared_from_this());
    // The lambda borrows `self` by reference, which holds only because stepLoading calls it before
    // returning and does not keep it.
    stepLoading(*this, loadingStep, [this, &self](int step) {
        switch (step) {
        case 20:
            if (gHaveSdk)
                gfSdkReq_TryToUsePoint();
            break;
        case 30:
            if (gMgrUI()) {
                gMgrUI()->showMainMenu(self);
                gMgrUI()->showMainHud(self);
            }
            break;
        case 40:
            if (gMgrUI())
                gMgrUI()->showTip(self);
            break;
        case 60:
            if (IS_CONN_SERVER)
                reqMsgFunc_getPowerRestore();
            break;
        case 80:
            registerHubMessages();
            break;
        default:
            break;
        }
    });
}

// The handlers use the scene they are given instead of capturing one, so registering them adds no
// reference to the scene.
void registerShortageMessages(SceneBase_& scene)
{
    scene.registerMsgHandler(MSG_GOLD, [](SceneBase_& s, const SceneMessage&) {
        if (gMgrUI())
            gMgrUI()->showMall(std::dynamic_pointer_cast<norva::SceneContract>(s.shared_from_this()), norva::Value(3));
        return norva::Value();
    });
    scene.registerMsgHandler(MSG_DIAMOND, [](SceneBase_& s, const SceneMessage&) {
        if (gMgrUI())
            gMgrUI()->showMall(std::dynamic_pointer_cast<norva::SceneContract>(s.shared_from_this()));
        return norva::Value();
    });
    scene.registerMsgHandler(MSG_POWER, [](SceneBase_&, const SceneMessage&) {
        reqMsgFunc_getBuyInfo(buy_TYPE_POWER);
        return norva::Value();
    });
}

void SceneLevelSelect::registerHubMessages()
{
    registerShortageMessages(*this);
}

void SceneLevelSelect::onResume()
{
    if (gSound())
        gSound()->playSound(norva::Value(ID_SRC_SOUND_BG_MAIN), true);
}

void SceneLevelSelect::onPause()
{
    if (gSound())
        gSound()->stopSound(norva::Value(ID_SRC_SOUND_BG_MAIN));
}

} // namespace velkin
