/*
 * Creates the demo scene whose name matches exactly, case included, and returns null for other
 * names.
 */
#include "games/demo/DemoScenes.h"

#include "games/demo/EffectsDemo.h"
#include "games/demo/TilemapDemo.h"

namespace velkin {

std::shared_ptr<norva::Scene> makeDemoScene(std::string_view name)
{
    if (name == "tilemap")
        return TilemapDemo::create();
    if (name == "effects")
        return EffectsDemo::create();
    return nullptr;
}

} // namespace velkin
