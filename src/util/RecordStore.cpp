/*
 * Holds one record store in a function-local static and forwards saves and loads to it. `initData`
 * has to run first: before it, or after `resetGameRecordStore`, a save is logged and dropped and a
 * load gives nil.
 */
#include "util/RecordStore.h"

#include "norvaExt/norvaExtenders.h"

namespace velkin {

namespace {
// Returns the handle by reference, so that opening and resetting replace the shared one.
std::shared_ptr<norva::RecordManager>& store()
{
    static std::shared_ptr<norva::RecordManager> s;
    return s;
}
} // namespace

void initData(std::optional<std::string> folder)
{
    // A repeated call puts a new store in place of the earlier one.
    store() = norva::RecordManager::create();
    // A store that cannot read or place its file logs why and keeps its records in memory.
    static_cast<void>(store()->initialize(RMS_VELKIN, nullptr, std::move(folder)));
}

void gfSaveData(const norva::Value& value, const norva::Value& key)
{
    if (!store()) {
        norva::Log::e("gfSaveData: the record store is not open");
        return;
    }
    store()->write(value, key.isNil() ? norva::Value(RMS_DEFAULT_KEY) : key);
}

norva::Value gfLoadData(const norva::Value& key)
{
    if (!store()) {
        norva::Log::e("gfLoadData: the record store is not open");
        return {};
    }
    return store()->read(key.isNil() ? norva::Value(RMS_DEFAULT_KEY) : key);
}

// The reference follows the shared handle and turns empty on reset; copy it to keep the store
// alive.
const std::shared_ptr<norva::RecordManager>& gameRecordStore()
{
    return store();
}

void resetGameRecordStore()
{
    store().reset();
}

} // namespace velkin
