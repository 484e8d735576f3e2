#pragma once

#include "games/system/battle/World.h"
#include "norva/display/Scene.h"
#include "platform/Image.h"
#include "support/GalleryRun.h"
#include "support/StandInWorldScene.h"
#include "support/TempDir.h"

#include <map>
#include <memory>
#include <string>

namespace testing_support {

// A battle on the real drivers and the offscreen window: the game's pools and staged tables,
// pictures read from the run-time root with stand-ins for those the placeholder content lacks,
// the default progress bar standing in for the bars' skins, and a world with its layers on an
// open battle scene.
class BattleRenderFixture : public GalleryRunBase {
protected:
    // A fatal failure when the window has no OpenGL context or a stand-in cannot be written.
    void setUpBattle(const std::map<std::string, plat::Image>& standIns);
    void TearDown() override;

    std::shared_ptr<norva::Scene> scene;
    // What the world asks of its scene (its windows and widgets), on the open battle scene.
    std::shared_ptr<StandInWorldScene> worldScene;
    std::shared_ptr<velkin::World> world;
    TempDir dir;
};

} // namespace testing_support
