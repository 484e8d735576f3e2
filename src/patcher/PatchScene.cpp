#include "patcher/PatchScene.h"

#include "entry.h"
#include "games/SceneInit.h"
#include "norva/gui/Theme.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/ThemeManager.h"
#include "norva/util/Logger.h"
#include "patcher/PatchData.h"
#include "patcher/PatchDecompress.h"
#include "patcher/PatchUI.h"

namespace velkin {

void PatchScene::onCreate(const norva::Params&)
{
    if (showsScreen())
        PatchUI::get().setScene(std::static_pointer_cast<norva::Scene>(shared_from_this()));
}

void PatchScene::onStart()
{
    if (showsScreen())
        norva::Logger::info("==========" + className() + " ENTER==========");
    start();
}

void PatchScene::onDestroy()
{
    if (showsScreen())
        norva::Logger::info("==========" + className() + " EXIT==========");
}

namespace {
std::function<void()>& gameOpener()
{
    static std::function<void()> opener;
    return opener;
}
} // namespace

void setGameOpener(std::function<void()> opener)
{
    gameOpener() = std::move(opener);
}

void startGame(bool toGameRoot)
{
    PatchUI::get().destroy();
    PatchDecompress::get().tryReloadModules();
    norva::ThemeManager::get().setTheme(norva::Value(norva::makeDefaultTheme()));
    // The record's folder is relative to the working directory that is about to move.
    if (const auto& store = PatchData::get().store())
        store->flushPending();
    if (toGameRoot)
        static_cast<void>(enterGameRoot());
    if (gameOpener()) {
        gameOpener()();
        return;
    }
    norva::SceneManager::get().openNextScene("scene_init", norva::DisplayObject::make<SceneInit>());
}

std::string appFilePath(const std::string& relative)
{
    return norva::ResourceManager::findDiskFile(relative).value_or(relative);
}

} // namespace velkin
