#pragma once

#include "norva/core/Value.h"
#include "norva/util/Logger.h"

#include <exception>

namespace norva {

// Runs a game callback of a widget (a list's or a tree's creator, setter, resetter): a throw is
// logged as "<owner> <what> failed: <reason>" and answers nil, so one bad record does not end
// the pass.
template <class F> Value guardedCall(const char* owner, const char* what, F&& f)
{
    try {
        return f();
    } catch (const std::exception& ex) {
        Logger::error(owner, what, "failed:", ex.what());
    }
    return Value();
}

} // namespace norva
