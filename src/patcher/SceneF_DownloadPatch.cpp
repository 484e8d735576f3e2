#include "patcher/SceneF_DownloadPatch.h"

#include "config.h"
#include "norva/core/Application.h"
#include "norva/util/Executors.h"
#include "norva/util/Logger.h"
#include "patcher/PatchData.h"
#include "patcher/PatchDecompress.h"
#include "patcher/PatchDownloadUtils.h"
#include "patcher/PatchUI.h"
#include "patcher/PatchUtils.h"
#include "patcher/SceneG_Decompress.h"
#include "patcher/patch_config.h"
#include "platform/Env.h"
#include "platform/FileSystem.h"
#include "platform/System.h"

#include <cstdio>
#include <fstream>

namespace velkin {

namespace {

std::string localPatchFile(const std::string& path)
{
    return config::get().WORK_ROOT + "/" + patch_config::get().LOCAL_PATCH_PATH + "/" + path;
}

std::optional<std::uint64_t> fileLength(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    return static_cast<std::uint64_t>(in.tellg());
}

} // namespace

std::uint64_t SceneF_DownloadPatch::checkAllFile()
{
    std::uint64_t toFetch = 0;
    for (PatchListEntry& e : PatchData::get().patchList().list) {
        const std::string file = localPatchFile(e.path);
        auto length = fileLength(file);
        if (length && *length != e.size) {
            norva::Logger::info("patch file of another length deleted:", file);
            static_cast<void>(plat::fs::remove(file));
            length.reset();
        }
        if (!length)
            toFetch += e.size;
    }
    return toFetch;
}

std::string SceneF_DownloadPatch::downloadInfo(double recordPatch, double patchVer, std::uint64_t totalSize,
                                               double fraction)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, "资源版本：%lld -> %lld,", static_cast<long long>(recordPatch),
                  static_cast<long long>(patchVer));
    std::string out = buf;
    if (totalSize > 0) {
        const double total = static_cast<double>(totalSize);
        std::snprintf(buf, sizeof buf, " 大小：%.2fMB/%.2fMB", total * fraction / 1048576.0, total / 1048576.0);
        out += buf;
    }
    return out;
}

void SceneF_DownloadPatch::start()
{
    PatchUtils::affirmSqliteDB();
    const std::uint64_t toFetch = checkAllFile();
    if (toFetch == 0) {
        openPatchStep<SceneG_Decompress>("patcher_decompress");
        return;
    }
    const std::string channel = plat::Env::launchValue("CHANNEL_NAME").value_or("");
    if (plat::dialog::available() && channel == "nd91") {
        char message[256];
        std::snprintf(message, sizeof message, "检测到需要更新或修补的资源(%llukb)需要下载,是否继续？",
                      static_cast<unsigned long long>(toFetch / 1024));
        plat::DialogRequest request;
        request.title = "温馨提示";
        request.message = message;
        request.positive = "继续";
        request.negative = "退出";
        request.cancelable = false;
        std::weak_ptr<SceneF_DownloadPatch> weak = self<SceneF_DownloadPatch>();
        plat::dialog::show(request, [weak](plat::DialogResult result) {
            if (result != plat::DialogResult::Positive) {
                norva::Application::get().exit(0);
                return;
            }
            if (auto s = weak.lock())
                s->beginDownloads();
        });
        return;
    }
    beginDownloads();
}

void SceneF_DownloadPatch::beginDownloads()
{
    PatchUI& ui = PatchUI::get();
    if (plat::Env::info().connection == plat::ConnectionType::Wifi) {
        norva::Logger::info("network type is wifi!!");
        ui.setTip("检测到wifi信号！正在用wifi下载");
        downloadTaskNum = 5;
    } else {
        ui.setTip("未检测到wifi信号，正在用默认方式下载");
        downloadTaskNum = 1;
    }
    chooseServer([](const std::shared_ptr<SceneF_DownloadPatch>& s) {
        PatchUI::get().setTip("正在下载资源");
        static_cast<void>(plat::fs::makePath(config::get().WORK_ROOT + "/dpatches/patches"));
        plat::CoroutineAction::create()->run(applyTask(s));
        const std::size_t n = PatchData::get().getPatchList().list.size();
        for (std::size_t i = 0; i < std::min<std::size_t>(n, static_cast<std::size_t>(s->downloadTaskNum)); ++i)
            s->startNextDownload();
    });
}

void SceneF_DownloadPatch::chooseServer(std::function<void(const std::shared_ptr<SceneF_DownloadPatch>&)> then)
{
    std::weak_ptr<SceneF_DownloadPatch> weak = self<SceneF_DownloadPatch>();
    PatchDownloadUtils::get().selectValidAddr(
        [weak, then = std::move(then)](const std::string& server, const std::string& address) {
            auto s = weak.lock();
            if (!s)
                return;
            s->patchServerAddr = server;
            s->patchServerIP = address;
            then(s);
        });
}

void SceneF_DownloadPatch::startNextDownload()
{
    auto& list = PatchData::get().patchList().list;
    for (std::size_t i = 0; i < list.size(); ++i) {
        PatchListEntry& e = list[i];
        if (e.hasDownload || e.isDownloading)
            continue;
        e.isDownloading = true;
        const std::size_t index = i + 1;
        std::weak_ptr<SceneF_DownloadPatch> weak = self<SceneF_DownloadPatch>();
        PatchDownloadUtils::get().download(
            PatchDownloadUtils::remoteUrl(patchServerIP, e.path), config::get().WORK_ROOT + "/dpatches/" + e.path,
            [weak, index](const norva::Value&) {
                if (auto s = weak.lock())
                    s->onFetched(index);
            },
            [weak, index](double fraction, double, const norva::Value&) {
                if (auto s = weak.lock())
                    s->onProgress(index, fraction);
            },
            [weak, index](const norva::Value&) {
                if (auto s = weak.lock())
                    s->onFailed(index);
            },
            true, patchServerAddr, norva::Value(static_cast<double>(index)));
        return;
    }
}

void SceneF_DownloadPatch::onProgress(std::size_t index, double fraction)
{
    auto& sel = PatchData::get().patchList();
    if (index < 1 || index > sel.list.size())
        return;
    PatchListEntry& e = sel.list[index - 1];
    if (fraction > e.downloadSizePro)
        e.downloadSizePro = fraction;
    double sum = 0;
    for (const PatchListEntry& x : sel.list)
        sum += x.downloadSizePro;
    const double overall = sel.list.empty() ? 0 : sum / static_cast<double>(sel.list.size());
    PatchUI::get().setProgress(overall);
    PatchUI::get().setDownloadInfo(downloadInfo(PatchData::get().readRecord("patch").asNumber(0),
                                                PatchData::get().getLastVerInfo("patchVer").asNumber(0),
                                                sel.totalSize, overall));
}

void SceneF_DownloadPatch::onFetched(std::size_t index)
{
    auto& list = PatchData::get().patchList().list;
    if (index < 1 || index > list.size())
        return;
    PatchListEntry& e = list[index - 1];
    e.hasDownload = true;
    e.isDownloading = false;
    onProgress(index, 1);
    startNextDownload();
}

void SceneF_DownloadPatch::onFailed(std::size_t index)
{
    auto& list = PatchData::get().patchList().list;
    if (index < 1 || index > list.size())
        return;
    PatchListEntry& e = list[index - 1];
    e.hasDownload = false;
    e.isDownloading = false;
    e.downloadSizePro = 0;
    char tip[128];
    std::snprintf(tip, sizeof tip, "下载资源%zu异常，正在重连", index);
    PatchUI::get().setTip(tip);
    std::weak_ptr<SceneF_DownloadPatch> weak = self<SceneF_DownloadPatch>();
    // The download's own pauses have grown to the longest: the next round waits that long too
    // rather than asking the next server at once.
    norva::Executors::callLaterTime(patch_config::get().RETRY_PAUSE_MAX, [weak] {
        if (auto s = weak.lock())
            s->chooseServer([](const std::shared_ptr<SceneF_DownloadPatch>& again) {
                again->startNextDownload();
                PatchUI::get().setTip("正在下载资源, 建议将设备放到信号充足的地方。");
            });
    });
}

plat::Task SceneF_DownloadPatch::applyTask(std::shared_ptr<SceneF_DownloadPatch> self)
{
    std::weak_ptr<SceneF_DownloadPatch> weak = self;
    self.reset();
    for (;;) {
        bool applied = false;
        bool allFetched = true;
        const std::size_t n = PatchData::get().getPatchList().list.size();
        for (std::size_t i = 0; i < n; ++i) {
            PatchListEntry entry = PatchData::get().getPatchList().list[i];
            if (!entry.hasDownload) {
                allFetched = false;
                break;
            }
            if (!entry.hasDecompressed && !applied) {
                applied = true;
                auto result = std::make_shared<PatchDecompress::Result>();
                co_await PatchDecompress::get().decompressTask(entry, entry.size, [](int) {}, result);
                if (!result->ok) {
                    // The exit prompt alone: the applier has logged why.
                    PatchUI::get().onException();
                    co_return;
                }
                PatchData::get().writeRecord("patch", entry.ver);
                PatchData::get().patchList().list[i].hasDecompressed = true;
            }
            co_await plat::nextFrame();
        }
        auto s = weak.lock();
        if (!s)
            co_return;
        if (allFetched && !s->patchUncompressFinish) {
            s->patchUncompressFinish = true;
            PatchUI::get().setTip("下载完成，开始解压……");
            openPatchStep<SceneG_Decompress>("patcher_decompress");
            co_return;
        }
        s.reset();
        co_await plat::nextFrame();
    }
}

} // namespace velkin
