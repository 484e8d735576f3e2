/*
 * Declares the game's process-wide state to norva::Services as one layer named "game", after the
 * extension services. Each entry pairs a label with either a function that puts some global state
 * back to its starting value or a type registered as owned. The function only hands the list over
 * and calls none of the reset functions itself. A static flag makes repeated calls harmless.
 */
#include "games/services.h"

#include "config.h"
#include "games/SceneInit.h"
#include "games/data/RewardConfig.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrMail.h"
#include "games/manager/mgrNet.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/manager/mgrUpdate.h"
#include "games/model/FSMRoot.h"
#include "games/model/Sound.h"
#include "games/scenes/ScenePlay.h"
#include "games/server/VelkinServer.h"
#include "games/server/VelkinSys.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/TimedViewDriver.h"
#include "games/system/battle/TowerGroup.h"
#include "games/system/battle/ViewDriver.h"
#include "games/system/guide/GuideManager.h"
#include "games/system/guide/TouchEmulator.h"
#include "games/system/guide/TutorialSeams.h"
#include "games/ui/page/MallRules.h"
#include "games/ui/window/wMainMenu.h"
#include "network/ConnInfoHandlerManager.h"
#include "norva/core/Services.h"
#include "norva/util/Profiler.h"
#include "norvaExt/norvaExtenders.h"
#include "patcher/PatchData.h"
#include "patcher/PatchDecompress.h"
#include "patcher/PatchDownloadUtils.h"
#include "patcher/PatchUI.h"
#include "patcher/patch_config.h"
#include "util/ProfilerManager.h"
#include "util/RecordStore.h"

namespace velkin {

// Can be called from more than one startup path, since every call after the first returns without
// touching the list.
void declareGameServices()
{
    // Layers are never taken out of the list, so declaring once per process is enough.
    static bool declared = false;
    // Without this test a second call would append the extension services and the "game" layer
    // again, and their entries would be listed twice.
    if (declared)
        return;
    // Set before anything is declared, so a call that came back here during the declarations would
    // return at once.
    declared = true;
    using norva::ServiceEntry;
    // Comes before the game's own declaration, so the layers keep a fixed order with the extension
    // services ahead of "game".
    norva::declareExtensionServices();
    // The lambdas capture nothing and reach their state through global accessors when they run, so
    // they can be kept after this function returns. Starting values are not always empty or false:
    // the lottery tip and the hub's first build go back to true. The casts to void drop results
    // that the configuration and patch settings calls return. New process-wide game state needs an
    // entry here, or this layer will not put it back.
    norva::Services::declare(
        "game", {
                    ServiceEntry::state("Profiler hook", [] { norva::Profiler::clearHook(); }),
                    ServiceEntry::owned<ProfilerManager>("ProfilerManager"),
                    ServiceEntry::state("record store", [] { resetGameRecordStore(); }),
                    ServiceEntry::state("global vars", [] { resetGlobalVars(); }),
                    ServiceEntry::state("data tables", [] { resetDataTables(); }),
                    ServiceEntry::state("user data", [] { resetUserData(); }),
                    ServiceEntry::state("Sound id cache", [] { Sound::resetState(); }),
                    ServiceEntry::state("Sound", [] { gSound().reset(); }),
                    ServiceEntry::state("reward configuration", [] { resetRewardConfig(); }),
                    ServiceEntry::state("lottery asks first", [] { mall::setLotteryShowTip(true); }),
                    ServiceEntry::state("server index counter", [] { resetAutoId(); }),
                    ServiceEntry::state("local game server", [] { VelkinServer::resetState(); }),
                    ServiceEntry::state("connection manager", [] { setConnMgr(nullptr); }),
                    ServiceEntry::state("window classes", [] { clearWindowClasses(); }),
                    ServiceEntry::state("mgrUI", [] { gMgrUI().reset(); }),
                    ServiceEntry::state("mgrUpdate", [] { gMgrUpdate().reset(); }),
                    ServiceEntry::state("mgrMail", [] { gMgrMail().reset(); }),
                    ServiceEntry::state("mgrTower", [] { gMgrTower().reset(); }),
                    ServiceEntry::state("hero combinations", [] { gTowerGroup().reset(); }),
                    ServiceEntry::state("hub first build", [] { wMainMenu::firstBuild() = true; }),
                    ServiceEntry::state("mgrText", [] { gMgrText().reset(); }),
                    ServiceEntry::state("mgrNet", [] { gMgrNet().reset(); }),
                    ServiceEntry::state("tutorial manager", [] { gGuideMgr().reset(); }),
                    ServiceEntry::state("tutorial seams", [] { tutorialSeams() = {}; }),
                    ServiceEntry::state("touch emulator", [] { TouchEmulator::resetState(); }),
                    ServiceEntry::state("configuration", [] { static_cast<void>(config::reload()); }),
                    ServiceEntry::state("patch settings", [] { static_cast<void>(patch_config::reset()); }),
                    ServiceEntry::owned<PatchData>("PatchData"),
                    ServiceEntry::owned<PatchDecompress>("PatchDecompress"),
                    ServiceEntry::owned<PatchDownloadUtils>("PatchDownloadUtils"),
                    ServiceEntry::owned<PatchUI>("PatchUI"),
                    ServiceEntry::state("state-machine roots", [] { resetFSMRoots(); }),
                    ServiceEntry::state("global tick", [] { resetGlobalTick(); }),
                    ServiceEntry::state("battle scene frame toggle and key speed", [] { ScenePlay::resetShared(); }),
                    ServiceEntry::state("battle view drivers", [] {
                        // The accessor gives a reference to the shared setting, so this assignment
                        // changes it for every later reader. A battle after the reset starts from
                        // the real driver even if another kind was selected before.
                        viewDriverKind() = ViewDriverKind::Real;
                        // Emptied in place: the table object itself stays, and entries from before
                        // the reset are gone.
                        timedAnimTable().clear();
                        TimedViewDriver::forgetContent();
                        // Leaves no observer set, so one installed before the reset is not reached
                        // through this slot by a later battle.
                        battleObserver() = nullptr;
                    }),
                });
}

} // namespace velkin
