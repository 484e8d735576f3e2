/*
 * Stores the step that opens the loopback handler and then starts the server on its client end,
 * and installs the host listener at once; the server starts only when that step runs.
 */
#include "games/server/ServerWiring.h"

#include "games/SceneInit.h"
#include "games/globals/GlobalVars.h"
#include "games/sdk/SdkBridge.h"
#include "games/server/VelkinServer.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/util/Logger.h"

namespace velkin {

void wireServer()
{
    bootSteps().startLocalServer = [] {
        auto client = gfStartFakeServerHandler(CONN_HANDLER_NAME_LOCAL);
        VelkinServer::startVelkinServer(client);
        norva::Logger::debug("local server started:", CONN_HANDLER_NAME_LOCAL);
    };
    installSdkBridge();
}

} // namespace velkin
