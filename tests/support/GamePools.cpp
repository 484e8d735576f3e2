/*
 * Gives tests the game's pools, staged JSON tables and file-backed textures. installGamePools
 * renews four services by name and sets them up; releaseGamePools renews the same four and leaves
 * them without that setup. loadStagedAnimRows builds on stagedTable, and loadTexturesFromFiles
 * swaps the texture manager's loader.
 */
#include "support/GamePools.h"

#include "games/globals/_GVar.h"
#include "games/data/GamePoolConfig.h"
#include "games/factory/AnimationWiring.h"
#include "norva/core/Value.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/TextureManager.h"
#include "util/JsonParser.h"
#include "platform/FileSystem.h"
#include "support/Services.h"

namespace testing_support {

void installGamePools()
{
    renewService("PoolManager");
    renewService("PoolConfig");
    renewService("AniHelper");
    renewService("data tables");
    // The renewals come first, so the limits, registration and hooks go to the new services and
    // not to ones about to be replaced.
    auto c = velkin::GamePoolConfig::create()->getConfig();
    norva::PoolManager::get().init(c.limits, c.registration);
    velkin::installAnimationHooks();
}

void releaseGamePools()
{
    renewService("PoolManager");
    renewService("PoolConfig");
    renewService("AniHelper");
    renewService("data tables");
}

norva::TablePtr stagedTable(const std::string& path)
{
    norva::Value t = velkin::JsonParser::parseJsonFile(path, velkin::JsonParser::parseTwoDimension);
    return t.isTable() ? t.asTable() : nullptr;
}

bool loadStagedAnimRows(norva::TablePtr* anims)
{
    auto rows = stagedTable("games/r/cfg/AnimData.json");
    auto sources = stagedTable("games/r/cfg/PlayerSrcData.json");
    if (anims)
        *anims = rows;
    // The rows are handed back before this check, so a caller may get them even on false; neither
    // table is installed unless both loaded.
    if (!rows || !sources)
        return false;
    velkin::gfInitOneDataTable(velkin::DATA_KEY_ANIM, norva::Value(rows));
    velkin::gfInitOneDataTable(velkin::DATA_KEY_PLAYER_SRC, norva::Value(sources));
    return true;
}

void loadTexturesFromFiles(std::map<std::string, std::string> standIns)
{
    // The loader owns the map, because it runs long after this call has returned.
    norva::TextureManager::setFileLoader([standIns = std::move(standIns)](
                                             const std::string& path, norva::TextureManager::BytesCallback done) {
        if (auto it = standIns.find(path); it != standIns.end()) {
            done(it->second, false);
            return;
        }
        auto bytes = plat::fs::readFile(path);
        // The flag is true when the read gave nothing.
        done(bytes, !bytes);
    });
}

} // namespace testing_support
