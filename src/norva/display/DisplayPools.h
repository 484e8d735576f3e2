#pragma once

#include "norva/core/Value.h"

#include <functional>
#include <string>

namespace norva {

// A framework pool context of the display module, in the form the pool configuration defines
// its contexts: no initer, and a destroyer that does nothing (the object is simply dropped).
struct DisplayPoolContext {
    std::string name;
    std::function<ObjectPtr()> creator;
    // Runs when a returned object is recycled; none for contexts without one.
    std::function<void(const ObjectPtr&)> resetter;
};

// Hands the display module's framework pool contexts to the pool configuration: "cSprite" makes
// a sprite; "cDispObj" makes a display object and drops its texture when it comes back.
void registerDisplayPoolContexts(const std::function<void(const DisplayPoolContext&)>& define);

} // namespace norva
