#include "patcher/SceneC_GetVersion.h"

#include "config.h"
#include "norva/core/Application.h"
#include "norva/core/Json.h"
#include "norva/lang/javaBridge.h"
#include "norva/lang/string.h"
#include "norva/util/Logger.h"
#include "patcher/PatchData.h"
#include "patcher/PatchDownloadUtils.h"
#include "patcher/PatchUI.h"
#include "patcher/SceneD_GetGamePack.h"
#include "patcher/patch_config.h"
#include "platform/Env.h"
#include "platform/FileSystem.h"

namespace velkin {

void SceneC_GetVersion::onCreate(const norva::Params& params)
{
    PatchScene::onCreate(params);
    verFilePath = patch_config::get().VER_FILE_PATH;
    getImei();
    getPackInfo();
}

void SceneC_GetVersion::getImei()
{
    const plat::EnvInfo& env = plat::Env::info();
    if (env.osBrand.value_or("") == "Android") {
        std::weak_ptr<SceneC_GetVersion> weak = self<SceneC_GetVersion>();
        auto answer = norva::makeFunction([weak](norva::Args args) {
            std::string id = args.size() > 0 && args[0].isString() && !args[0].asString().empty()
                                 ? args[0].asString()
                                 : std::string("unknown_imei");
            config::get().IMEI = id;
            if (auto s = weak.lock())
                s->imei = id;
            return norva::Value();
        });
        norva::javaBridge().callStaticJavaMethod("com/brackmoor/velkin/DeviceInfo", "getIMEI",
                                                 norva::Table::list({norva::Value(answer)}));
        return;
    }
    imei = !env.deviceId.empty() ? env.deviceId : "unknown";
}

void SceneC_GetVersion::getPackInfo()
{
    PatchData& data = PatchData::get();
    const norva::Value stored = data.readRecord("packInfo");
    if (stored.isString() && stored.asString() != "000000") {
        config::get().PACK_INFO = stored.asString();
        return;
    }
    const std::string path = appFilePath("patcher/res/_packInfo");
    auto text = plat::fs::readFile(path);
    if (!text) {
        norva::Logger::error("cannot find file: " + path);
        return;
    }
    const std::string info = norva::lstring::trim(*text);
    data.writeRecord("packInfo", info);
    config::get().PACK_INFO = info;
}

void SceneC_GetVersion::start()
{
    PatchUI::get().setTip("正在检查认证信息...");
    std::weak_ptr<SceneC_GetVersion> weak = self<SceneC_GetVersion>();
    const auto& settings = patch_config::get();
    PatchDownloadUtils::get().getIPAddr(settings.SERVER_HOST, [weak](const std::string&) {
        auto s = weak.lock();
        if (!s)
            return;
        if (!norva::Application::get().isMobile()) {
            s->fetchVersionFile();
            return;
        }
        const std::string testerPath = patch_config::get().TESTER_FILE_PATH;
        static_cast<void>(plat::fs::remove(testerPath));
        PatchDownloadUtils::get().fetchServerFile("tester.json", testerPath, [weak, testerPath](bool ok) {
            auto me = weak.lock();
            if (!me)
                return;
            if (!ok) {
                PatchUI::get().onException("认证失败！请检查网络。");
                return;
            }
            auto tester = PatchDownloadUtils::readTesterFile(testerPath, me->imei);
            if (!tester) {
                PatchUI::get().onException("认证错误！");
                return;
            }
            if (*tester) {
                me->verFileName = "ver_test.json";
                me->verFilePath = patch_config::get().VER_TEST_FILE_PATH;
            }
            me->fetchVersionFile();
        });
    });
}

void SceneC_GetVersion::fetchVersionFile()
{
    PatchUI::get().setTip("正在检查资源更新...");
    static_cast<void>(plat::fs::remove(verFilePath));
    std::weak_ptr<SceneC_GetVersion> weak = self<SceneC_GetVersion>();
    PatchDownloadUtils::get().fetchServerFile(
        verFileName, verFilePath,
        [weak](bool ok) {
            auto s = weak.lock();
            if (!s)
                return;
            if (!ok) {
                PatchUI::get().onException("检查资源更新失败!");
                return;
            }
            s->getVerData();
        },
        [](double fraction, double, const norva::Value&) { PatchUI::get().setProgress(fraction); });
}

void SceneC_GetVersion::getVerData()
{
    if (!plat::fs::isFile(verFilePath)) {
        PatchUI::get().onException("检查资源版本异常！请检查内存卡是否就绪。");
        return;
    }
    auto ver = PatchDownloadUtils::readVersionFile(verFilePath);
    if (!ver) {
        PatchUI::get().onException("检查资源版本异常！");
        return;
    }
    PatchData::get().setLastVerInfo(*ver);
    norva::Value number = ver->get("patchVer");
    if (!number.isNumber()) {
        // The newest patch version bounds the selection: without it nothing is selected.
        norva::Logger::error("version file without a numeric patchVer, no patch is selected:", verFilePath);
        number = ver->get("patch");
    }
    config::get().FULL_VER_NAME += " 资源号:" + norva::toText(number);
    config::get().LOADER_INFO = ver->get("loader");
    openPatchStep<SceneD_GetGamePack>("patcher_pack");
}

} // namespace velkin
