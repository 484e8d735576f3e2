#pragma once

#include "patcher/PatchScene.h"
#include "platform/Coroutine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velkin {

// The download: the selected patch files fetched from a download server (five at a time on
// Wi-Fi, else one), while an applying task applies them in list order, at most one per pass
// and never one whose predecessors are not all fetched. A patch that fails to apply ends the
// patcher (the exit prompt alone); a file that fails to download is fetched again after a new
// server choice.
class SceneF_DownloadPatch : public PatchScene {
public:
    std::string className() const override { return "SceneF_DownloadPatch"; }

    // Deletes local patch files whose length differs from the list; the bytes still to fetch.
    static std::uint64_t checkAllFile();
    // The line under the bar: the versions and, with a known total, the megabytes so far.
    static std::string downloadInfo(double recordPatch, double patchVer, std::uint64_t totalSize, double fraction);

    std::string patchServerAddr;
    std::string patchServerIP;
    int downloadTaskNum = 1;
    bool patchUncompressFinish = false;

protected:
    void start() override;

private:
    void beginDownloads();
    // A download server (the next one of the list), kept, then `then` while the step lives.
    void chooseServer(std::function<void(const std::shared_ptr<SceneF_DownloadPatch>&)> then);
    void startNextDownload();
    void onProgress(std::size_t index, double fraction);
    void onFetched(std::size_t index);
    void onFailed(std::size_t index);
    static plat::Task applyTask(std::shared_ptr<SceneF_DownloadPatch> self);
};

} // namespace velkin
