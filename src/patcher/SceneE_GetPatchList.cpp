#include "patcher/SceneE_GetPatchList.h"

#include "norva/util/Logger.h"
#include "patcher/PatchData.h"
#include "patcher/PatchDownloadUtils.h"
#include "patcher/PatchUI.h"
#include "patcher/SceneF_DownloadPatch.h"
#include "patcher/patch_config.h"
#include "platform/FileSystem.h"

namespace velkin {

namespace {
constexpr const char* LIST_ERROR = "检查更新文件错误！";
}

void SceneE_GetPatchList::start()
{
    const auto& settings = patch_config::get();
    std::weak_ptr<SceneE_GetPatchList> weak = self<SceneE_GetPatchList>();
    PatchDownloadUtils::get().getIPAddr(settings.SERVER_HOST, [weak](const std::string&) {
        if (!weak.lock())
            return;
        const auto& s = patch_config::get();
        // A copy already there would count as fetched without a request.
        static_cast<void>(plat::fs::remove(s.PATCH_LIST_PATH));
        static_cast<void>(plat::fs::remove(s.PATCH_LIST_SIG_PATH));
        PatchDownloadUtils::get().fetchServerFile(
            "patches.list", s.PATCH_LIST_PATH,
            [weak](bool ok) {
                if (!weak.lock())
                    return;
                if (!ok) {
                    PatchUI::get().onException(LIST_ERROR);
                    return;
                }
                PatchDownloadUtils::get().fetchServerFile(
                    "patches.list.sig", patch_config::get().PATCH_LIST_SIG_PATH, [weak](bool sigOk) {
                        auto me = weak.lock();
                        if (!me)
                            return;
                        if (!sigOk) {
                            PatchUI::get().onException(LIST_ERROR);
                            return;
                        }
                        me->onGetPatchListFile();
                    });
            },
            [](double fraction, double, const norva::Value&) { PatchUI::get().setProgress(fraction); });
    });
}

void SceneE_GetPatchList::onGetPatchListFile()
{
    const auto& s = patch_config::get();
    auto bytes = plat::fs::readFile(s.PATCH_LIST_PATH);
    auto signature = plat::fs::readFile(s.PATCH_LIST_SIG_PATH);
    if (!bytes || !signature) {
        norva::Logger::error("patch list or its signature cannot be read:", s.PATCH_LIST_PATH);
        PatchUI::get().onException(LIST_ERROR);
        return;
    }
    auto entries = PatchDownloadUtils::get().verifyPatchList(*bytes, *signature);
    if (!entries) {
        PatchUI::get().onException(LIST_ERROR);
        return;
    }
    PatchData& data = PatchData::get();
    data.setPatchList(PatchDownloadUtils::selectPatches(*entries, data.readRecord("patch").asNumber(0),
                                                        data.lastVerInfo()));
    openPatchStep<SceneF_DownloadPatch>("patcher_download");
}

} // namespace velkin
