#pragma once

#include "norva/core/Value.h"

#include <string>

namespace velkin {

// The platform bridge requests the client makes. There is no host bridge on this desktop, so
// each does nothing until the bridge module gives them a host to talk to.
void gfSdkReq_EventMore(const std::string& eventId, const norva::Value& map);
void gfSdkReq_Quit();
void gfSdkReq_Version();
void gfSdkReq_TryToUsePoint();

} // namespace velkin
