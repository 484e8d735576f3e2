#pragma once

#include "norva/core/Value.h"

#include <functional>
#include <string>

namespace velkin {

// The tutorial manager's entry for trigger keys, with the data a trigger gives (the landed
// item's place); empty until the tutorial manager exists, and the public listeners then raise
// nothing.
struct TutorialSeams {
    std::function<void(const std::string& key, const norva::Value& data)> runGuide;
};
TutorialSeams& tutorialSeams();

// The four public listeners ("click", "open", "close", "cancel") that raise tutorial keys.
void installTutorialHooks();

// Fills the bootstrap's seams of the game shell: the tutorial hooks, the singletons, the
// settings, the six managers, and the hub the mission list reply opens. Called once by the
// entry, before the application starts.
void wireShell();

} // namespace velkin
