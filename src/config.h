#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velkin::config {

// The entry's configuration, filled once from the environment on first use. The patcher
// replaces some fields (FULL_VER_NAME, IMEI, PACK_INFO, LOADER_INFO) later.
struct Config {
    std::string VENDER_NAME = "brackmoor";
    std::string GAME_NAME = "velkin";
    std::map<std::string, std::string> WORK_PATHES;
    std::string PLATFORM;
    std::string WORK_ROOT;
    std::string GAME_ROOT;
    std::string APK_VER_NAME;
    double APK_VER_CODE = 0;
    std::string FULL_VER_NAME;
    std::string IMEI = "unknown_imei";
    std::string PACK_INFO = "000000";
    // The version file's `loader`, any JSON value; an empty table until the patcher sets it.
    norva::Value LOADER_INFO = norva::Value(norva::Table::make());
    std::string RES_ROOT = "games/r";
    std::string RES_DB_PATH;
    std::string RELEASE_MARK_FILE;
    bool SKIP_VERSION_CHECK = true;
    // The host of the remote login and game servers, scheme included ("https://" is added to a
    // host without one); empty: no remote server. Read from VELKIN_SERVER_HOST.
    std::string SERVER_HOST;
};

Config& get();
// Fills the record again from the current environment (tests change the environment first).
Config& reload();

// Digit runs from the left weighted 10000, 100, 1, 0.01 and so on: "1.2.3" gives 10203.
double getVersionCode(std::string_view name);

} // namespace velkin::config
