#pragma once

#include "patcher/PatchData.h"
#include "patcher/PatchScene.h"
#include "platform/Coroutine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velkin {

// The release of the patches packaged with the application ("dpatches/" beside it): once per
// installed package, the packaged database copied to the work root (on a phone) in chunks of
// 1 MiB, then every packaged patch applied from the list's last entry to its first, one per
// frame, the bar following. A completed release marks the record and writes the release mark;
// a release that fails part-way marks nothing, so the next start releases again from the first
// entry (writes and deletes are idempotent).
class SceneB_ReleasePatch : public PatchScene {
public:
    static constexpr std::uint64_t SQLITE_CHUNK_SIZE = 1048576;

    std::string className() const override { return "SceneB_ReleasePatch"; }

    // The packaged list in release order; nothing (logged) when it is missing or not a list.
    static std::optional<std::vector<PatchListEntry>> getReleaseList();
    // The first index (1-based) whose `ver` is above the record's `patch`; 1 when none is.
    static std::size_t getReleaseStartPos(const std::vector<PatchListEntry>& list, double recordPatch);

    std::vector<PatchListEntry> patchesReleaseList;
    std::size_t releaseMax = 0;
    std::size_t releaseCur = 0;
    std::uint64_t sqliteStep = 0;
    // Every fraction given to the bar, in order.
    std::vector<double> progressLog;

protected:
    void start() override;

private:
    static plat::Task run(std::shared_ptr<SceneB_ReleasePatch> self);
    static plat::Task releaseSqliteDB(std::shared_ptr<SceneB_ReleasePatch> self);
    static plat::Task releaseSqlite(std::shared_ptr<SceneB_ReleasePatch> self);
    static plat::Task releasePatch(std::shared_ptr<SceneB_ReleasePatch> self, PatchListEntry entry,
                                   std::shared_ptr<bool> ok);
    void setProgress(double fraction);
    void releaseExit();
};

} // namespace velkin
