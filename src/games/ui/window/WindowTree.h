#pragma once

// The open windows' widget trees as data, for test tooling (`velkin --dump-ui-at`, the UI
// harness): an input script finds a button by its name or text instead of guessing where it is.

#include "games/manager/WindowClasses.h"
#include "norva/display/DisplayObject.h"

#include <memory>
#include <string>
#include <vector>

namespace velkin {

// One node and its children: {class, name, theme, rect [x, y, w, h] in view points, visible,
// enabled, text, children}. Name, theme, enabled and text only where the node has them.
std::string windowTreeJson(const norva::DisplayObject& root);
// The windows' trees as a JSON list, skipping any that is gone.
std::string windowTreesJson(const std::vector<std::shared_ptr<GameWindow>>& windows);
// Every window gMgrUI() holds open, in opening order.
std::string openWindowsJson();

} // namespace velkin
