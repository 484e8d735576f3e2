/*
 * Fills the slots through which the entry, the bootstrap and the global tick reach files, pools,
 * textures, records and data tables. The lambdas do their work only when their step is run, so
 * wiring itself loads no table. The pool configuration is held in one function-local static that
 * the setter, the getter and the pool step share.
 */
#include "games/data/DataWiring.h"

#include "entry.h"
#include "games/SceneInit.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrModelActive.h"
#include "games/model/Sound.h"
#include "norva/manager/TextureManager.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/ResourceManager.h"
#include "util/RecordStore.h"

namespace velkin {

namespace {
std::shared_ptr<norva::PoolConfig>& poolConfig()
{
    static std::shared_ptr<norva::PoolConfig> c;
    return c;
}
} // namespace

void setGamePoolConfig(std::shared_ptr<norva::PoolConfig> config)
{
    // Must happen before the pool step runs, since that step reads the configuration once. Setting
    // null brings back the framework's default on the next read.
    poolConfig() = std::move(config);
}

std::shared_ptr<norva::PoolConfig> gamePoolConfig()
{
    // The default is stored when first needed, so later calls return the same object.
    if (!poolConfig()) poolConfig() = norva::PoolConfig::create();
    return poolConfig();
}

void wireFilesAndData()
{
    entrySeams().useResourceLibrary = [](const char* dbPath, const char* folder) {
        // A library that cannot be opened is logged by setDB; files then come from the disk.
        static_cast<void>(norva::ResourceManager::get().setDB(true, true, dbPath, std::string(folder)));
    };
    BootSteps& steps = bootSteps();
    steps.configurePools = [] {
        norva::PoolConfig::Config c = gamePoolConfig()->getConfig();
        norva::PoolManager::get().init(c.limits, c.registration);
    };
    steps.configureTextures = [] { norva::TextureManager::setColorFmt("8888"); };
    steps.openRecordStore = [] { initData(); };
    steps.loadDataTables = [] {
        gfInitAllDataTable();
        gfInitUserDataTable();
    };
    dataTableSeams().makeModelActive = [](const norva::TablePtr& constants) {
        return norva::Value(mgrModelActive::create(constants));
    };
    globalTickSlots().pools = [] { norva::PoolManager::get().update(); };
    Sound::setDataLookup([](const norva::Value& key, const norva::Value& id) { return gfGetData(key, id); });
}

} // namespace velkin
