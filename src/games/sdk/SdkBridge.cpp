#include "games/sdk/SdkBridge.h"

namespace velkin {

void gfSdkReq_EventMore(const std::string&, const norva::Value&) {}

void gfSdkReq_Quit() {}

void gfSdkReq_Version() {}

void gfSdkReq_TryToUsePoint() {}

} // namespace velkin
