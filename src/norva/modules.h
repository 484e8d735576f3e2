#pragma once

#include <string>

namespace norva::modules {

// Makes the framework's classes and managers reachable: the managers' start-up steps are
// handed to the application in their fixed order, and the widget layout manager's per-frame
// loop starts here, before the application starts the scene manager's frame loop.
void load();
bool loaded();

// The registry of loaded modules, by module name ("norva/modules" is the framework's module
// list, registered by load()). No code is ever loaded from files in this build: the registry
// only tells which names count as loaded, so that a patched file of a loaded module can be
// noticed and the binding step run again.
void markLoaded(const std::string& name);
bool isLoaded(const std::string& name);
void unload(const std::string& name);
// Unloads the framework's module list and loads it again: the binding step runs once more.
void reload();
// How many times the binding step has run.
int loadCount();

} // namespace norva::modules
