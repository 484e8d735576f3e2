/*
 * Switches a mobile device's file access to the resource database and records the installed
 * version code in the release mark.
 */
#include "patcher/PatchUtils.h"

#include "config.h"
#include "norva/core/Application.h"
#include "norva/manager/ResourceManager.h"
#include "norva/util/Logger.h"
#include "platform/FileSystem.h"

namespace velkin::PatchUtils {

void affirmSqliteDB()
{
    // On other platforms the database settings are left untouched.
    if (!norva::Application::get().isMobile())
        return;
    const config::Config& c = config::get();
    norva::Logger::info("affirmSqliteDB", c.RES_DB_PATH, c.RES_ROOT);
    (void)norva::ResourceManager::get().setDB(true, true, c.RES_DB_PATH, c.RES_ROOT);
}

bool writeReleaseMark()
{
    const config::Config& c = config::get();
    // Carries the reason for the log only; the caller learns just true or false.
    std::string why;
    if (!plat::fs::writeFileAtomic(c.RELEASE_MARK_FILE, norva::numberToText(c.APK_VER_CODE), &why)) {
        norva::Logger::error("cannot create mark release file!!", c.RELEASE_MARK_FILE, why);
        return false;
    }
    return true;
}

} // namespace velkin::PatchUtils
