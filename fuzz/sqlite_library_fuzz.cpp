// A damaged resource library database: opening it, reading a file and its digest from it
// in database-first mode.

#include "FuzzSupport.h"

#include "norva/manager/ResourceManager.h"
#include "platform/FileSystem.h"


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    static const std::string file = [] {
        return (fuzzing::scratchFolder() / "res").string();
    }();
    std::string why;
    if (!plat::fs::writeFileAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size), &why))
        return 0;
    auto& rm = norva::ResourceManager::get();
    if (rm.setDB(true, true, file, std::string("games/r"))) {
        (void)rm.readFile("games/r/cfg/SoundSrcData.json");
        (void)rm.loadMD5("games/r/cfg/SoundSrcData.json");
        (void)rm.readFile("games/r/a.txt");
    }
    (void)rm.setDB(false, false, "", std::nullopt);
    return 0;
}
