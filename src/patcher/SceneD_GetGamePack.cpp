#include "patcher/SceneD_GetGamePack.h"

#include "config.h"
#include "norva/core/Application.h"
#include "patcher/PatchDownloadUtils.h"
#include "patcher/SceneE_GetPatchList.h"
#include "platform/System.h"

namespace velkin {

void SceneD_GetGamePack::start()
{
    const double newest = PatchDownloadUtils::get().apkGetLastVer();
    if (newest > config::get().APK_VER_CODE && norva::Application::get().isMobile()) {
        plat::DialogRequest request;
        request.title = "温馨提示";
        request.message = "检测到最新的游戏包!需要下载后才能继续游戏。";
        request.positive = "下载";
        request.negative = "退出";
        request.cancelable = false;
        plat::dialog::show(request, [](plat::DialogResult result) {
            if (result == plat::DialogResult::Positive)
                static_cast<void>(PatchDownloadUtils::get().requestUrlToPackage());
            norva::Application::get().exit(0);
        });
        return;
    }
    openPatchStep<SceneE_GetPatchList>("patcher_patchList");
}

} // namespace velkin
