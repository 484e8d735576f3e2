#pragma once

#include "platform/Guard.h"

namespace norva {

// The framework's catch point is the platform's: one guard for every seam of the stack.
using plat::guard;
using plat::ScopedFlag;

} // namespace norva
