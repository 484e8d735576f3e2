#include "patcher/Scene_Init.h"

#include "norva/manager/ThemeManager.h"
#include "patcher/PatchData.h"
#include "patcher/PatchDownloadUtils.h"
#include "patcher/PatchUI.h"
#include "patcher/SceneA_Logo.h"
#include "platform/Log.h"

namespace velkin {

void Scene_Init::onCreate(const norva::Params&)
{
    // The platform's own output only: the game's log lines stay for reports and tests.
    plat::setLogFilter(plat::LogLevel::Error);
    norva::ThemeManager::get().setTheme(norva::Value(std::string(THEME)));
    PatchData::get().initialize();
    PatchUI::get().initialize();
    PatchDownloadUtils::get().initialize();
}

void Scene_Init::onStart()
{
    openPatchStep<SceneA_Logo>("patcher_logo");
}

} // namespace velkin
