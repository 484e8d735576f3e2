#pragma once

#include "games/server/VelkinServer.h"
#include "norva/core/Value.h"

namespace velkin {

class VelkinUser;

// The frame sender: {Cmd, Data, Version 1} through the endpoint, encoded at once.
void sendFrame(FakeServer& server, int cmd, const norva::Value& data);
// The refusal sender: {Code, Desc} on that command; the message then counts as failed.
HandlerOutcome sendRefusal(FakeServer& server, int cmd, int code, const std::string& desc);
// The reply text of a server text id in the server's language, values formatted in.
std::string serverText(int id, std::initializer_list<norva::Value> values = {});

// The base info of a player, as 0x1021 carries it.
norva::TablePtr baseInfoOf(const VelkinUser& user);
HandlerOutcome respMsgGetBaseInfo(FakeServer& server, const VelkinUser& user);
HandlerOutcome respfGetBaseInfo(FakeServer& server);
HandlerOutcome parsefGetBaseInfo(FakeServer& server, const MsgRecord& message);

// Registers the handled command ids.
void gfVelkinServerRegParseFuncs();

} // namespace velkin
