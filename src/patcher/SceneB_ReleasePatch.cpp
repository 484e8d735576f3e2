/*
 * Applies the patches packaged with the application, one at a time, as a coroutine that yields
 * between steps so the screen can redraw. run reads and checks the list, has the packaged database
 * copied on a mobile device, then passes each entry to releasePatch. Database chunks and patches
 * share one progress scale through releaseMax and sqliteStep. PatchData's record holds how far the
 * release came and whether it completed, and the paths through run leave by releaseExit.
 */
#include "patcher/SceneB_ReleasePatch.h"

#include "config.h"
#include "norva/core/Json.h"
#include "norva/core/Application.h"
#include "norva/manager/ResourceManager.h"
#include "norva/util/Logger.h"
#include "patcher/PatchDecompress.h"
#include "patcher/PatchDownloadUtils.h"
#include "patcher/PatchUI.h"
#include "patcher/PatchUtils.h"
#include "patcher/SceneC_GetVersion.h"
#include "patcher/patch_config.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace velkin {

std::optional<std::vector<PatchListEntry>> SceneB_ReleasePatch::getReleaseList()
{
    const std::string path = appFilePath(patch_config::get().RELEASE_LIST_PATH);
    auto text = plat::fs::readFile(path);
    if (!text) {
        norva::Logger::error("cannot find path when release patch", path);
        return std::nullopt;
    }
    auto list = PatchDownloadUtils::parsePatchList(*text);
    // An entry dropped from the package's own list would never be released: the list is broken.
    auto raw = norva::parseJson("[" + *text + "]");
    // Wrapping the text in brackets makes it one JSON array whose length is the real entry count.
    // If it holds three items and the parser kept two, the list is refused.
    if (!list || !raw || !raw->isTable() || raw->asTable()->length() != list->size()) {
        norva::Logger::error("parse list error when release patches!!");
        return std::nullopt;
    }
    std::reverse(list->begin(), list->end());
    return list;
}

// With versions 1, 2, 3 and a record of 2 the answer is 3, the 1-based place of version 3. The
// caller releases everything from there on, so the list must run from old to new.
std::size_t SceneB_ReleasePatch::getReleaseStartPos(const std::vector<PatchListEntry>& list, double recordPatch)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].ver > recordPatch)
            return i + 1;
    return 1;
}

void SceneB_ReleasePatch::setProgress(double fraction)
{
    progressLog.push_back(fraction);
    norva::Logger::info("release progress:", fraction, "frame", static_cast<double>(plat::Clock::frame()));
    PatchUI::get().setProgress(fraction);
}

void SceneB_ReleasePatch::start()
{
    // The coroutine holds its own shared pointer, so the scene stays alive while it is suspended.
    plat::CoroutineAction::create()->run(run(self<SceneB_ReleasePatch>()));
}

plat::Task SceneB_ReleasePatch::run(std::shared_ptr<SceneB_ReleasePatch> self)
{
    PatchUI& ui = PatchUI::get();
    PatchData& data = PatchData::get();
    const auto& settings = patch_config::get();
    ui.setTip("正在准备释放资源...");
    // A package already released goes straight to the next step.
    if (data.readRecord("apkreleased").asBool(false)) {
        self->releaseExit();
        co_return;
    }
    static_cast<void>(plat::fs::makePath(settings.RELEASE_DEST_DIR));
    const std::string srcDir = appFilePath(settings.RELEASE_SRC_DIR);
    if (!plat::fs::isDirectory(srcDir)) {
        norva::Logger::error("patch dir is not exist:", settings.RELEASE_SRC_DIR);
        co_await releaseSqliteDB(self);
        self->releaseExit();
        co_return;
    }
    ui.setTip("正在拼命释放资源，这个过程不耗费任何流量哦！");
    // Overwrites any earlier patch number with the releasing value before work starts; the start
    // position further down is worked out from what the record then holds.
    data.writeRecord("patch", PatchData::RELEASING_PATCH);
    auto list = getReleaseList();
    if (!list) {
        self->releaseExit();
        co_return;
    }
    self->patchesReleaseList = std::move(*list);
    PatchDecompress::get().setReloadModule(false);

    // Must be set before the database copy, which already divides by releaseMax plus sqliteStep
    // when it reports progress.
    self->releaseMax = self->patchesReleaseList.size();
    co_await releaseSqliteDB(self);
    self->releaseCur = getReleaseStartPos(self->patchesReleaseList, data.readRecord("patch").asNumber(0));
    bool failed = false;
    while (self->releaseCur <= self->releaseMax) {
        // A task hands back no value here, so the outcome travels through this shared flag. It
        // starts false, and releasePatch sets it only at its very end.
        auto ok = std::make_shared<bool>(false);
        co_await releasePatch(self, self->patchesReleaseList[self->releaseCur - 1], ok);
        if (!*ok) {
            failed = true;
            break;
        }
        // With a database of 3 chunks and 5 patches the copy ends at 3/8, the first patch brings
        // 4/8 and the last 8/8. Without a database copy sqliteStep is 0 and the patches fill the
        // whole bar.
        self->setProgress(static_cast<double>(self->releaseCur + self->sqliteStep) /
                          static_cast<double>(self->releaseMax + self->sqliteStep));
        ++self->releaseCur;
        co_await plat::nextFrame();
    }
    if (failed) {
        // Nothing is marked: the next start releases again from the first entry.
        norva::Logger::error("release stopped at a packaged patch; nothing is marked");
        self->releaseExit();
        co_return;
    }
    // Reached only when every patch from the start position on has succeeded; this flag is what
    // makes later starts skip the release.
    data.writeRecord("apkreleased", true);
    static_cast<void>(PatchUtils::writeReleaseMark());
    self->releaseExit();
    ui.setTip("释放资源完成");
}

// With a packaged database the file is copied first and opened afterwards. Without one the order
// is reversed: the library is opened, then its table is created in it.
plat::Task SceneB_ReleasePatch::releaseSqliteDB(std::shared_ptr<SceneB_ReleasePatch> self)
{
    if (!norva::Application::get().isMobile())
        co_return;
    const std::string packaged = appFilePath(patch_config::get().RELEASE_DB_PATH);
    if (plat::fs::isFile(packaged)) {
        co_await releaseSqlite(self);
        PatchUtils::affirmSqliteDB();
        co_return;
    }
    PatchUtils::affirmSqliteDB();
    if (!norva::ResourceManager::get().createDB())
        norva::Logger::error("the resource library table cannot be made:", config::get().RES_DB_PATH);
}

plat::Task SceneB_ReleasePatch::releaseSqlite(std::shared_ptr<SceneB_ReleasePatch> self)
{
    const std::string from = appFilePath(patch_config::get().RELEASE_DB_PATH);
    const std::string to = config::get().RES_DB_PATH;
    // The library may be open from an earlier package: never copy under an open database.
    if (norva::ResourceManager::get().isDBOpen())
        static_cast<void>(norva::ResourceManager::get().setDB(false, false, "", ""));
    // The copy goes to a side file and is renamed at the end, so a copy cut short never stands
    // under the real name.
    const std::string part = to + ".part";
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!in || !out) {
        norva::Logger::error("copy sqliteDB file error!", from, to);
        co_return;
    }
    in.seekg(0, std::ios::end);
    // tellg returns -1 on failure; max turns that into 0 before the cast would make it a huge
    // unsigned number.
    const auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(0, in.tellg()));
    in.seekg(0);
    // Rounds up: exactly 1 MiB gives 1 step, one byte more gives 2, and an empty file gives 0, so
    // the loop is skipped.
    self->sqliteStep = (size + SQLITE_CHUNK_SIZE - 1) / SQLITE_CHUNK_SIZE;
    std::vector<char> chunk(SQLITE_CHUNK_SIZE);
    bool ok = true;
    for (std::uint64_t i = 1; i <= self->sqliteStep; ++i) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::streamsize got = in.gcount();
        if (got <= 0)
            break;
        out.write(chunk.data(), got);
        if (!out) {
            ok = false;
            break;
        }
        self->setProgress(static_cast<double>(i) / static_cast<double>(self->releaseMax + self->sqliteStep));
        co_await plat::nextFrame();
    }
    // Closing flushes what is still buffered and may fail, so the stream is tested again before
    // the rename.
    out.close();
    std::error_code ec;
    if (ok && out)
        std::filesystem::rename(part, to, ec);
    if (!ok || !out || ec) {
        norva::Logger::error("copy sqliteDB file error!", to, ec.message());
        // Reuses ec, so the message of a failed rename has to be logged before this call.
        std::filesystem::remove(part, ec);
    }
}

// The entry is taken by value and the scene pointer, though unnamed, is held as well, so both last
// through the suspensions. Every early exit leaves ok false and so stops the release.
plat::Task SceneB_ReleasePatch::releasePatch(std::shared_ptr<SceneB_ReleasePatch>, PatchListEntry entry,
                                             std::shared_ptr<bool> ok)
{
    PatchUI& ui = PatchUI::get();
    norva::Logger::info("release patch", entry.path);
    const std::string relative = patch_config::get().LOCAL_PATCH_PATH + "/" + entry.path;
    auto bytes = plat::fs::readFile(appFilePath(relative));
    if (!bytes) {
        norva::Logger::error("open patch file error:", relative);
        co_return;
    }
    if (bytes->empty()) {
        ui.setTip("释放资源异常！");
        co_return;
    }
    // The whole file is the stream; the list's size is only checked.
    if (bytes->size() != entry.size)
        norva::Logger::warn("packaged patch size differs from the list:", relative, static_cast<double>(bytes->size()),
                            static_cast<double>(entry.size));
    // Read before the bytes are moved into the stream, after which the string no longer holds
    // them.
    const std::uint64_t size = bytes->size();
    auto result = std::make_shared<PatchDecompress::Result>();
    co_await PatchDecompress::get().decompressStreamTask(std::make_shared<std::istringstream>(std::move(*bytes)), size,
                                                         nullptr, result);
    if (!result->ok) {
        ui.setTip("释放资源错误！");
        norva::Logger::error("release patch file error:", relative);
        co_return;
    }
    // Written only after the decompressor reports success, so the record never names a patch that
    // failed.
    PatchData::get().writeRecord("patch", entry.ver);
    *ok = true;
}

// The shared way out for finished, skipped and failed releases alike; the configuration decides
// between starting the game directly and checking the version first.
void SceneB_ReleasePatch::releaseExit()
{
    if (config::get().SKIP_VERSION_CHECK) {
        startGame(false);
        return;
    }
    openPatchStep<SceneC_GetVersion>("patcher_version");
}

} // namespace velkin
