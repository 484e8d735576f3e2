/*
 * Builds one process-wide configuration record from the platform environment and hands out a
 * mutable reference to it. Paths derive from WORK_ROOT at build time, so a later change of
 * WORK_ROOT does not move them.
 */
#include "config.h"

#include "platform/Env.h"

#include <cstdlib>
#include <optional>

namespace velkin::config {

namespace {

Config build()
{
    const plat::EnvInfo& env = plat::Env::info();
    Config c;
    std::string mobileRoot = "/sdcard/" + c.VENDER_NAME + "/" + c.GAME_NAME;
    c.WORK_PATHES["Android"] = mobileRoot;
    c.WORK_PATHES["Windows"] = mobileRoot;
    c.WORK_PATHES["iOS"] = env.cacheDirectory.value_or("");
    c.PLATFORM = env.osBrand.value_or("Android");
    auto it = c.WORK_PATHES.find(c.PLATFORM);
    // A platform absent from the map works from ".", so GAME_ROOT becomes "./src", a relative path
    // that enterGameRoot later rebases.
    c.WORK_ROOT = it != c.WORK_PATHES.end() ? it->second : ".";
    c.GAME_ROOT = c.WORK_ROOT + "/src";
    c.APK_VER_NAME = env.appVersionName.value_or("00.00.00");
    c.APK_VER_CODE = getVersionCode(c.APK_VER_NAME);
    c.FULL_VER_NAME = c.APK_VER_NAME;
    c.RES_DB_PATH = c.WORK_ROOT + "/res";
    c.RELEASE_MARK_FILE = c.WORK_ROOT + "/RELEASED";
    if (const char* host = std::getenv("VELKIN_SERVER_HOST"))
        c.SERVER_HOST = host;
    return c;
}

std::optional<Config>& storage()
{
    static std::optional<Config> c;
    return c;
}

} // namespace

Config& get()
{
    if (!storage())
        storage() = build();
    return *storage();
}

Config& reload()
{
    // Assigns into the same storage: references from get() stay valid and see the new values,
    // while fields changed since the last build are lost.
    storage() = build();
    return *storage();
}

double getVersionCode(std::string_view name)
{
    double weight = 10000;
    double code = 0;
    std::size_t i = 0;
    while (i < name.size()) {
        if (name[i] < '0' || name[i] > '9') {
            ++i;
            // Non-digits only separate runs: "v1.12" gives 10000 + 1200 = 11200, and a name
            // without digits gives 0.
            continue;
        }
        double run = 0;
        while (i < name.size() && name[i] >= '0' && name[i] <= '9')
            run = run * 10 + (name[i++] - '0');
        code += weight * run;
        weight /= 100;
    }
    return code;
}

} // namespace velkin::config
