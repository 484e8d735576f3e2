#include "patcher/SceneG_Decompress.h"

#include "norva/util/Logger.h"
#include "patcher/PatchData.h"
#include "patcher/PatchDecompress.h"
#include "patcher/PatchUI.h"
#include "patcher/PatchUtils.h"

namespace velkin {

void SceneG_Decompress::start()
{
    PatchUtils::affirmSqliteDB();
    PatchUI::get().setDownloadInfo("");
    uncompressCur = 1;
    uncompressTotal = PatchData::get().getPatchList().list.size();
    if (uncompressTotal == 0) {
        startGame(true);
        return;
    }
    PatchUI::get().setTip("正在解压资源");
    PatchDecompress::get().setReloadModule(true);
    plat::CoroutineAction::create()->run(run(self<SceneG_Decompress>()));
}

plat::Task SceneG_Decompress::run(std::shared_ptr<SceneG_Decompress> self)
{
    PatchData& data = PatchData::get();
    for (; self->uncompressCur <= self->uncompressTotal; ++self->uncompressCur) {
        PatchUI::get().setProgress(static_cast<double>(self->uncompressCur) /
                                   static_cast<double>(self->uncompressTotal));
        const std::size_t i = self->uncompressCur - 1;
        if (i >= data.getPatchList().list.size())
            break;
        PatchListEntry entry = data.getPatchList().list[i];
        if (!entry.hasDecompressed) {
            auto result = std::make_shared<PatchDecompress::Result>();
            co_await PatchDecompress::get().decompressTask(entry, entry.size, nullptr, result);
            if (!result->ok) {
                // Later patches build on this one: stop here, keep the record at the last
                // success and write no mark.
                norva::Logger::error("decompression stopped at patch", entry.path);
                PatchUI::get().onException();
                co_return;
            }
            data.writeRecord("patch", entry.ver);
            data.patchList().list[i].hasDecompressed = true;
        }
        co_await plat::nextFrame();
    }
    // An online update never marks a release that did not complete.
    if (data.readRecord("apkreleased").asBool(false))
        static_cast<void>(PatchUtils::writeReleaseMark());
    else
        norva::Logger::warn("the packaged patches are not released: no release mark is written");
    PatchUtils::affirmSqliteDB();
    startGame(true);
}

} // namespace velkin
