#pragma once

namespace norva::modules {

// Makes the framework's classes and managers reachable: the managers' start-up steps are
// handed to the application in their fixed order, and the widget layout manager's per-frame
// loop starts here, before the application starts the scene manager's frame loop.
void load();
bool loaded();

} // namespace norva::modules
