#pragma once

#include "norva/display/Scene.h"

#include <memory>
#include <string_view>

namespace velkin {

// The demo scene a launch value __demo_scene__ names (test tooling), opened by the entry in place
// of the bootstrap scene: "tilemap", "effects". Nothing for any other name.
std::shared_ptr<norva::Scene> makeDemoScene(std::string_view name);

} // namespace velkin
