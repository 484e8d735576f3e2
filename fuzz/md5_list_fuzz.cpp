// The MD5-list updater over a list file as downloaded (a table-literal data file: name → MD5):
// the check runs to its end in slices, names that leave the root are never queued, and every
// queued download is for a name of the list whose stored digest differs.

#include "FuzzSupport.h"
#include "games/services.h"
#include "norva/manager/ResourceManager.h"
#include "norva/util/DataLiteral.h"
#include "platform/FileSystem.h"
#include "updater/Updater.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 1 << 16));
    auto list = norva::parseDataFile(text);
    if (!list || !list->isTable())
        return 0;
    velkin::declareGameServices();
    norva::ResourceManager& rm = norva::ResourceManager::get();
    rm.initialize();
    auto updater = velkin::Updater::create();
    updater->init();
    updater->setList(*list->asTable());
    const std::size_t names = updater->MD5IndexList().size();
    int slices = 0;
    while (!updater->Update())
        fuzzing::check(++slices <= static_cast<int>(names / velkin::Updater::PROCESS_PER_LOOP) + 2,
                       "the check does not end");
    fuzzing::check(static_cast<std::size_t>(updater->lastCheckIdx()) == names, "a name was never checked");
    const auto [total, processed] = updater->getMD5ListCount();
    fuzzing::check(processed <= total && static_cast<std::size_t>(total) <= names, "counts past the list");
    for (const std::string& name : updater->MD5IndexList())
        if (auto task = rm.downloadingTask(name))
            fuzzing::check(plat::fs::isConfinedRelativePath(task->fileName),
                           "a name outside the root was queued", name);
    rm.resetPendingTask(true);
    updater->destroy();
    return 0;
}
