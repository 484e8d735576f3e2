/*
 * Runs the game server inside the process, routing each command message to a registered handler
 * that works on the single player record. startVelkinServer builds that record, connects the
 * endpoint to the client and fills the handler table. After that onDoMsg looks up the handler for
 * a message, brings missions and power up to date, runs it and saves the record if it is marked as
 * changed. Record, endpoint and handler table are function-level statics that live until
 * resetState drops them.
 */
#include "games/server/VelkinServer.h"

#include "games/globals/GameConst.h"
#include "games/protocol/GameProtocol.h"
#include "games/server/VelkinParseFuncs.h"
#include "games/server/VelkinUser.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"
#include "util/RecordStore.h"

#include <cstdio>

namespace velkin {

using norva::Value;

std::unique_ptr<VelkinUser>& gServerUser()
{
    static std::unique_ptr<VelkinUser> user;
    return user;
}

std::shared_ptr<FakeServer>& gFakeServer()
{
    static std::shared_ptr<FakeServer> server;
    return server;
}

// The cast makes a negative id print as its unsigned bit pattern, so -1 gives 0xffffffff; that is
// ten characters and fits the buffer.
std::string hexCmd(int cmd)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%x", static_cast<unsigned>(cmd));
    return buf;
}

namespace VelkinServer {

std::map<int, ServerHandler>& parseFuncs()
{
    static std::map<int, ServerHandler> funcs;
    return funcs;
}

void onStart(FakeServer&) {}
void onUpdate(FakeServer&) {}
void onStop(FakeServer&) {}

void startVelkinServer(const std::shared_ptr<ConnInfoHandler>& client)
{
    if (!client) {
        norva::Log::e("gfStartVelkinServer: client is nil ");
        return;
    }
    auto user = std::make_unique<VelkinUser>();
    if (!user->RealFromDB())
        user->SetFakeData();
    if (!user->firstRewardKnown()) {
        Value custom = gfLoadData(Value(CLIENT_RECORD_CUSTOM));
        user->adoptFirstRewardState(custom.isTable() ? custom.asTable()->get(FIELD_FIRST_REWARD_STATE) : Value());
    }
    // Zero and negative values count as unset too; the start goes on after the warning.
    if (!(constNumber("power_RESTORE_TIME", 0) > 0) || !(constNumber("power_RESTORE_VALUE", 0) > 0))
        norva::Log::w("VelkinServer: power_RESTORE_TIME or power_RESTORE_VALUE unset; power does not come back");
    gServerUser() = std::move(user);
    // Drops the reference to a former endpoint first, so gFakeServer stays empty if the creation
    // below fails.
    gFakeServer().reset();
    auto server = gfCreateFakeServer(LOCAL_SERVER_ENDPOINT);
    if (!server)
        return;
    server->setCallback(FakeServer::CB_ON_START, [](FakeServer& s, const MsgRecord*) { onStart(s); });
    server->setCallback(FakeServer::CB_ON_STOP, [](FakeServer& s, const MsgRecord*) { onStop(s); });
    server->setCallback(FakeServer::CB_ON_UPDATE, [](FakeServer& s, const MsgRecord*) { onUpdate(s); });
    server->setCallback(FakeServer::CB_ON_DO_MSG, [](FakeServer& s, const MsgRecord* m) { onDoMsg(&s, m); });
    server->connect(client);
    server->start();
    // Cleared before registering, so that a second start keeps no handler of the first.
    parseFuncs().clear();
    gfVelkinServerRegParseFuncs();
    gFakeServer() = server;
}

void onDoMsg(FakeServer* server, const MsgRecord* message)
{
    if (!server || !message) {
        norva::Log::e("VelkinServer.onDoMsg err : ", server ? "server" : "nil", message ? "message" : "nil");
        return;
    }
    auto it = parseFuncs().find(message->Cmd);
    if (it == parseFuncs().end()) {
        norva::Log::e("VelkinServer.onDoMsg unknow cmd : " + hexCmd(message->Cmd));
        return;
    }
    VelkinUser* user = gServerUser().get();
    if (!user) {
        norva::Log::e("VelkinServer.onDoMsg err : no player record");
        return;
    }
    // Both run before the handler, so it sees current missions and power; an unknown command has
    // already returned and changes neither.
    user->RefreshMissionList();
    user->regeneratePower(plat::calendarTime());
    HandlerOutcome outcome = it->second(*server, *message);
    // A refusal is not ok either, so it is logged here with the text "true".
    if (!outcome.isOk()) {
        norva::Log::e("VelkinServer.onDoMsg err:", hexCmd(message->Cmd), outcome.text);
        return;
    }
    if (user->toDBFlag)
        user->RealToDB();
}

void resetState()
{
    if (gFakeServer())
        gFakeServer()->stop();
    gFakeServer().reset();
    gServerUser().reset();
    parseFuncs().clear();
}

} // namespace VelkinServer

} // namespace velkin
