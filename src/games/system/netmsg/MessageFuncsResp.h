#pragma once

#include "network/ConnInfoHandler.h"

#include <functional>
#include <map>

namespace velkin {

using RespMsgFunc = void (*)(ConnInfoHandler& handler, const MsgRecord& message);

// The client's response functions by reply or push id.
const std::map<int, RespMsgFunc>& respMsgFuncs();
// Runs the response function of the message's command; a command without one is ignored.
void runResponseFunc(ConnInfoHandler& handler, const MsgRecord& message);

// Opens a fresh hub scene ("scenes/LevelSelect") in place of the current one; filled by the hub
// scenes' module, and logged while it is not.
struct RespSeams {
    std::function<void()> openLevelSelect;
};
RespSeams& respSeams();

} // namespace velkin
