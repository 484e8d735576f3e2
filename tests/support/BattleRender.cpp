#include "support/BattleRender.h"

#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "norva/manager/TextureManager.h"
#include "norva/manager/ThemeManager.h"
#include "platform/MainQueue.h"
#include "support/GamePools.h"
#include "support/WidgetFixtures.h"

#include <gtest/gtest.h>

namespace testing_support {

void BattleRenderFixture::setUpBattle(const std::map<std::string, plat::Image>& standIns)
{
    setUpWorld();
    if (::testing::Test::HasFatalFailure())
        return;
    // A picture decoded on a worker lands in the next frame however loaded the machine is, so
    // a view first shown in one frame is drawn in the next, as the pixel checks expect.
    plat::mainQueue::setDeterministic(true);
    installGamePools();
    velkin::gfInitAllDataTable();
    std::map<std::string, std::string> served;
    for (const auto& [path, image] : standIns) {
        const std::string file = dir.file("stand-in-" + std::to_string(served.size()) + ".png");
        ASSERT_TRUE(plat::writePng(image, file)) << path;
        served[path] = readFileBytes(file);
    }
    loadTexturesFromFiles(served);
    auto& themes = norva::ThemeManager::get();
    for (const char* bar : {"ProgressBarEnemyLife", "ProgressBarSkillDefault"})
        themes.addUserSkin(bar, themes.getComponentTheme("ProgressBar"));
    velkin::VIEW_W = W;
    velkin::VIEW_H = H;
    scene = norva::Scene::create();
    openScene("battle", scene);
    worldScene = std::make_shared<StandInWorldScene>();
    worldScene->scene = scene;
    world = velkin::World::create();
    world->setScene(worldScene);
    world->createWorldObjects();
    world->createMapLayers(scene);
}

void BattleRenderFixture::TearDown()
{
    if (world)
        world->dispose();
    world.reset();
    worldScene.reset();
    scene.reset();
    releaseGamePools();
    norva::TextureManager::setFileLoader(nullptr);
    plat::mainQueue::setDeterministic(false);
    tearDownWorld();
}

} // namespace testing_support
