/*
 * Gives the bootstrap a deferred maker for the connection manager and a tick that updates it only
 * once it exists, then installs the message functions immediately.
 */
#include "games/system/netmsg/NetWiring.h"

#include "games/SceneInit.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "network/ConnInfoHandlerManager.h"

namespace velkin {

void wireNetwork()
{
    bootSteps().bindGameModules = [] { setConnMgr(std::make_unique<ConnInfoHandlerManager>()); };
    globalTickSlots().connMgr = [] {
        if (auto* mgr = gConnMgr())
            mgr->update();
    };
    installMessageFuncs();
}

} // namespace velkin
