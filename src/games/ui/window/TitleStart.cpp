/*
 * Starts the game from the title in one of two ways, chosen by IS_CONN_SERVER after the level data
 * is cleared.
 */
#include "games/ui/window/TitleStart.h"

#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrUI.h"
#include "games/scenes/SceneLevelSelect.h"
#include "games/sdk/SdkBridge.h"
#include "games/system/netmsg/MessageFuncs.h"

namespace velkin {

void titleStart()
{
    gfInitLevelData();
    if (IS_CONN_SERVER) {
        // Without a UI manager no login window opens, yet the call still returns before the local
        // requests.
        if (gMgrUI())
            static_cast<void>(gMgrUI()->showLogin());
        return;
    }
    reqMsgFunc_getBaseInfo();
    reqMsgFunc_getVelkinList();
    reqMsgFunc_getMission();
    if (gHaveSdk)
        gfSdkReq_Login();
    openLevelSelect();
}

} // namespace velkin
