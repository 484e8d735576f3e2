#pragma once

#include "network/ConnInfoHandler.h"
#include "network/FakeServer.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace velkin {

class VelkinUser;

// What a handler ends with: success, an error text, or the sign-in's answered refusal. The
// dispatcher saves the record only after a success.
struct HandlerOutcome {
    enum class Kind { Ok, Error, Refused };
    Kind kind = Kind::Ok;
    std::string text;

    static HandlerOutcome ok() { return {}; }
    static HandlerOutcome error(std::string t) { return {Kind::Error, std::move(t)}; }
    static HandlerOutcome refused() { return {Kind::Refused, "true"}; }
    bool isOk() const { return kind == Kind::Ok; }
};

using ServerHandler = std::function<HandlerOutcome(FakeServer& server, const MsgRecord& message)>;

// The local game server: the handlers by command id, the one player record, the endpoint.
namespace VelkinServer {

std::map<int, ServerHandler>& parseFuncs();
// Starts the server on the client end of the loopback; nothing without a client handler.
void startVelkinServer(const std::shared_ptr<ConnInfoHandler>& client);
void onDoMsg(FakeServer* server, const MsgRecord* message);
void onStart(FakeServer&);
void onUpdate(FakeServer&);
void onStop(FakeServer&);
// The "local game server" service's reset: stops the endpoint and drops it, the record and the
// handlers (renewing the service runs it).
void resetState();

} // namespace VelkinServer

// The one player record and the endpoint of the run; empty before the server starts.
std::unique_ptr<VelkinUser>& gServerUser();
std::shared_ptr<FakeServer>& gFakeServer();
inline constexpr const char* gLangIndex = "cn";

// The command id as the logs write it: 0x and lower-case hexadecimal digits.
std::string hexCmd(int cmd);

} // namespace velkin
