/*
 * Connects the local game server to the program through function slots. The server's platform port
 * receives calls into the SDK module, while the bootstrap receives a step that starts the server
 * when it is run. The port is filled before that step is stored, so a started server finds its
 * slots set.
 */
#include "games/ServerWiring.h"

#include "games/SceneInit.h"
#include "games/globals/GlobalVars.h"
#include "games/sdk/SdkBridge.h"
#include "games/server/ServerPlatform.h"
#include "games/server/VelkinServer.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Application.h"
#include "norva/util/Logger.h"

namespace velkin {

void installServerPlatform()
{
    ServerPlatform& port = serverPlatform();
    // The lambda reads gHaveSdk at each call, so a value set after wiring still counts.
    port.present = [] { return gHaveSdk; };
    port.canPay = [] { return gHaveSdk && norva::Application::get().isMobile(); };
    port.openPay = [](double price, const std::string& text, std::int32_t storeId, const std::string& orderId) {
        gfSdkReq_OpenPay(price, text, storeId, orderId);
    };
    port.changeMoney = &gfSdkReq_ChangeMoney;
    port.buyItem = &gfSdkReq_BuyItem;
    port.setLevel = &gfSdkReq_SetLevel;
    port.eventMore = &gfSdkReq_EventMore;
}

void wireServer()
{
    installServerPlatform();
    bootSteps().startLocalServer = [] {
        // The client end has to exist first, because the server is started on it.
        auto client = gfStartFakeServerHandler(CONN_HANDLER_NAME_LOCAL);
        VelkinServer::startVelkinServer(client);
        norva::Logger::debug("local server started:", CONN_HANDLER_NAME_LOCAL);
    };
    installSdkBridge();
}

} // namespace velkin
