/*
 * Starts the program: fills the seams other modules read later, chooses between packaged and
 * patched files, starts the application and opens one first scene. The choice rests on the release
 * mark, compared with the package's version code. Entering the patched root changes both the
 * process's working directory and the shared configuration, so code that runs afterwards sees the
 * rebased paths.
 */
#include "entry.h"

#include "config.h"
#include "games/ProfilerWiring.h"
#include "games/DisplayWiring.h"
#include "games/ShellWiring.h"
#include "games/ServerWiring.h"
#include "games/system/netmsg/NetWiring.h"
#include "games/SceneInit.h"
#include "games/data/DataWiring.h"
#include "games/demo/DemoScenes.h"
#include "games/factory/AnimationWiring.h"
#include "games/services.h"
#include "norva/core/Application.h"
#include "norva/core/Services.h"
#include "norva/core/Value.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/modules.h"
#include "norva/util/Logger.h"
#include "platform/Env.h"
#include "patcher/Scene_Init.h"
#include "patcher/patch_config.h"
#include "platform/FileSystem.h"

#include <string_view>

namespace velkin {

namespace {

// Returns a view into the caller's text, which must outlive the result; blank text gives an empty
// view.
std::string_view trimmed(std::string_view s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Keeps three states: nullopt when the value is absent, false for "false", "0" or an empty value,
// true for anything else, "False" included. Callers that need a plain switch add value_or(false),
// while setForceMobile receives the unset state too.
std::optional<bool> launchFlag(const std::string& name)
{
    auto v = plat::Env::launchValue(name);
    if (!v)
        return std::nullopt;
    return !(*v == "false" || *v == "0" || v->empty());
}

} // namespace

EntrySeams& entrySeams()
{
    static EntrySeams s;
    return s;
}

bool isReleasedPatchPresent()
{
    const config::Config& c = config::get();
    auto text = plat::fs::readFile(c.RELEASE_MARK_FILE);
    if (!text)
        return false;
    auto code = norva::parseNumber(trimmed(*text));
    // A mark of 10203 serves package 1.2.3 (10203) but not 1.2.4 (10204), so a package newer than
    // the patch runs its own files.
    return code && *code >= c.APK_VER_CODE;
}

namespace {
// The patched root this run entered, as an absolute path: the entry enters it when the release
// mark is valid and the patcher's hand-over to the game asks again, and that second call must
// not take the patched root for the application's own.
std::string& enteredGameRoot()
{
    static std::string root;
    return root;
}
} // namespace

bool enterGameRoot()
{
    config::Config& c = config::get();
    // Must be read before the directory changes: it becomes the fallback root for files the patch
    // does not contain.
    const std::string appRoot = plat::fs::workingDirectory();
    if (!enteredGameRoot().empty() && appRoot == enteredGameRoot())
        return true;
    if (!plat::fs::isDirectory(c.GAME_ROOT) && !plat::fs::makePath(c.GAME_ROOT)) {
        norva::Logger::error("entry", "cannot make the patched game root:", c.GAME_ROOT);
        return false;
    }
    if (!plat::fs::setWorkingDirectory(c.GAME_ROOT)) {
        norva::Logger::error("entry", "cannot enter the patched game root:", c.GAME_ROOT);
        return false;
    }
    norva::ResourceManager::setFallbackRoot(appRoot);
    // Read back from the system rather than copied from GAME_ROOT, which may be relative, so that
    // the comparison at the top matches on a later call.
    enteredGameRoot() = plat::fs::workingDirectory();
    // Absolute paths hold from any directory and stay as they are. With a WORK_ROOT of ".", the
    // library at "./res" must now be reached as "../res".
    if (!c.WORK_ROOT.empty() && c.WORK_ROOT.front() != '/') {
        // GAME_ROOT is WORK_ROOT + "/src": seen from inside it the work root is its parent.
        c.WORK_ROOT = "..";
        c.GAME_ROOT = ".";
        c.RES_DB_PATH = c.WORK_ROOT + "/res";
        c.RELEASE_MARK_FILE = c.WORK_ROOT + "/RELEASED";
        patch_config::reset();
    }
    return true;
}

void runEntry()
{
    norva::Logger::installPlatformSink();
    declareGameServices();
    norva::Services::start();
    wireFilesAndData();
    // The boot steps have to be filled before the bootstrap scene is opened below, because its
    // onCreate skips any step still empty.
    wireProfiler();
    wireDisplay();
    wireAnimation();
    wireNetwork();
    wireShell();
    wireServer();
    config::Config& c = config::get();
    bool patched = isReleasedPatchPresent();
    // The launch flag only keeps the working directory unchanged; patched stays true and still
    // decides the resource library switch further down.
    if (patched && !launchFlag("__run_from_2client__").value_or(false))
        static_cast<void>(enterGameRoot());
    // Test and development tooling: the patcher chain in place of the game, and its online steps.
    if (launchFlag("__no_skip_version_check__").value_or(false))
        c.SKIP_VERSION_CHECK = false;

    norva::modules::load();
    norva::Application& app = norva::Application::get();
    app.setForceMobile(launchFlag("__force_mobile__"));
    app.start({"VelKin", 960.0, 640.0});
    app.registerBackButtonEventCommon();

    // Since c is a reference, RES_DB_PATH here already holds the value rebased by enterGameRoot.
    // An unfilled seam leaves file reading as it was.
    if (patched && app.isMobile()) {
        norva::Logger::info("affirmSqliteDB", c.RES_DB_PATH, c.RES_ROOT);
        if (entrySeams().useResourceLibrary)
            entrySeams().useResourceLibrary(c.RES_DB_PATH.c_str(), c.RES_ROOT.c_str());
    }

    // A demo scene wins over the patcher and the game. An unknown name is logged and the start
    // goes on as if none had been given.
    if (auto demo = plat::Env::launchValue("__demo_scene__")) {
        if (auto scene = makeDemoScene(*demo)) {
            norva::SceneManager::get().openNextScene("demo_" + *demo, scene);
            return;
        }
        norva::Logger::error("__demo_scene__: no demo scene is named", *demo);
    }
    if (launchFlag("__start_patcher__").value_or(false)) {
        norva::SceneManager::get().openNextScene("patcher_init", norva::DisplayObject::make<Scene_Init>());
        return;
    }
    norva::SceneManager::get().openNextScene("scene_init", norva::DisplayObject::make<SceneInit>());
}

} // namespace velkin
