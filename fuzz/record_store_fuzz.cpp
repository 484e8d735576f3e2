// The record store over a damaged record file: opening never fails hard, and a record that
// cannot be written (here one spoilt after it was read) blocks no other record's save.

#include "FuzzSupport.h"

#include "norva/core/Table.h"
#include "norva/manager/RecordManager.h"
#include "platform/FileSystem.h"

#include <cmath>
#include <filesystem>

namespace {

const std::string& folder()
{
    static const std::string dir = (fuzzing::scratchFolder() / "records").string();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    // One store, opened again on every input: a store made per input would add an exit hook each.
    static const auto store = norva::RecordManager::create();
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (!plat::fs::writeFileAtomic(folder() + "/RMS_FUZZ.dat", bytes, &why)) return 0;

    if (!store->initialize("RMS_FUZZ", nullptr, folder())) return 0;
    const norva::TablePtr& records = store->datas();
    // The first record that is a table turns bad in place.
    bool spoiltOne = false;
    records->forEachKeyed([&](const norva::Value&, const norva::Value& v) {
        if (!spoiltOne && v.isTable()) {
            v.asTable()->set("__spoilt", std::nan(""));
            spoiltOne = true;
        }
    });
    records->set("__probe", norva::Value("written"));
    store->saveAllData();

    static const auto again = norva::RecordManager::create();
    static_cast<void>(again->initialize("RMS_FUZZ", nullptr, folder()));
    fuzzing::check(again->read("__probe") == norva::Value("written"), "a good record is saved beside a bad one");
    return 0;
}
