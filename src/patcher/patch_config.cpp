/*
 * Derives one Settings value from the config root and the launch values and keeps it for the life
 * of the process. The first get() builds it; reset() assigns a new value into the same storage, so
 * references handed out earlier stay valid and see the new contents.
 */
#include "patcher/patch_config.h"

#include "config.h"
#include "platform/Env.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace velkin::patch_config {

namespace {

Settings build()
{
    const config::Config& c = config::get();
    Settings s;
    s.SERVER_HOST = plat::Env::launchValue("patch_server_host").value_or("");
    s.PATCH_LIST_KEY = plat::Env::launchValue("patch_list_key").value_or("");
    if (auto pause = plat::Env::launchValue("patch_retry_pause_max")) {
        char* end = nullptr;
        const double v = std::strtod(pause->c_str(), &end);
        // The number must reach the end of the text, so "5s" is refused like a negative or
        // infinite value, and the defaults stay.
        if (end && *end == '\0' && std::isfinite(v) && v >= 0) {
            s.RETRY_PAUSE_MAX = v;
            // Keeps the first pause within the longest: a maximum of 0.2 lowers it from 0.5 to
            // 0.2, while 10 leaves it alone.
            s.RETRY_PAUSE_FIRST = std::min(s.RETRY_PAUSE_FIRST, v);
        }
    }
    const std::string local = c.WORK_ROOT + "/" + s.LOCAL_PATCH_PATH;
    s.TESTER_FILE_PATH = local + "/tester.json";
    s.VER_FILE_PATH = local + "/ver.json";
    s.VER_TEST_FILE_PATH = local + "/ver_test.json";
    s.PATCH_LIST_PATH = local + "/patches.list";
    s.PATCH_LIST_SIG_PATH = local + "/patches.list.sig";
    s.RELEASE_DEST_DIR = local + "/";
    s.DECOMPRESS_ROOT = local;
    return s;
}

std::optional<Settings>& storage()
{
    static std::optional<Settings> s;
    return s;
}

} // namespace

Settings& get()
{
    if (!storage())
        storage() = build();
    return *storage();
}

Settings& reset()
{
    storage() = build();
    return *storage();
}

} // namespace velkin::patch_config
