/*
 * Holds the process-wide switches and view sizes with their start values, and builds a table of
 * remote server addresses keyed by handler name. That table is a snapshot: it reads
 * IS_CONN_SERVER, CONN_HANDLER_NAME_GAME and the configuration when it is built, so a later change
 * to them shows only after rebuildServerAddrs. resetGlobalVars restores the switches and then
 * rebuilds the table from them.
 */
#include "games/globals/GlobalVars.h"

#include "config.h"
#include "games/protocol/GameProtocol.h"
#include "norva/core/Table.h"
#include "norva/util/Logger.h"
#include "norvaExt/norvaExtenders.h"

#include <vector>

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;

bool IS_CONN_SERVER = false;
double VIEW_W = 0;
double VIEW_H = 0;
double SCREEN_W = 0;
double SCREEN_H = 0;
ProfilerSwitch ProfilerConfig_{.countMode = true, .enabled = false};

const std::string CONN_HANDLER_NAME_LOCAL = "fake";
const std::string CONN_HANDLER_NAME_AUTH = "auth";
// Evaluated once at start-up, while IS_CONN_SERVER is still false, so it begins as "fake".
// Changing IS_CONN_SERVER later does not change this name; it must be assigned as well, before the
// address table is rebuilt.
std::string CONN_HANDLER_NAME_GAME = IS_CONN_SERVER ? "game" : CONN_HANDLER_NAME_LOCAL;
const std::string FAKE_SERVER_HANDLER_NAME = LOCAL_SERVER_ENDPOINT;

Value gBmServerCache;
double gGameSpeed = 1;
bool gHaveSdk = true;
bool gIsDemo = false;
bool gMoreGameExist = false;
bool gConfirmExitGame = false;
bool gMusicEnabled = true;
bool HAS_TIP_PACKAGE_FULL = false;
bool SHOW_EXIT_GAME = false;
bool do_not_show_guide_ = false;
bool play_fire_mode_for_free_ = false;
bool gDevDebug = false;

Value ITEM_ID_ENERGY;
Value UserStat;

namespace {

std::map<std::string, ServerAddr> makeServerAddrs()
{
    std::string ip = serverHostWithScheme(config::get().SERVER_HOST);
    if (ip.empty() && IS_CONN_SERVER)
        norva::Log::e("gServerAddrs: no server host is configured (SERVER_HOST); remote servers are unreachable");
    return {
        {CONN_HANDLER_NAME_AUTH, {ip, "9101"}},
        {CONN_HANDLER_NAME_GAME, {ip, "9103"}},
    };
}

std::map<std::string, ServerAddr>& addrs()
{
    // Built on the first call, not at program load, so switches set before that call are taken
    // into account.
    static std::map<std::string, ServerAddr> a = makeServerAddrs();
    return a;
}

} // namespace

std::string serverHostWithScheme(std::string_view host)
{
    if (host.empty())
        return {};
    if (host.find("://") != std::string_view::npos)
        return std::string(host);
    return "https://" + std::string(host);
}

std::map<std::string, ServerAddr>& gServerAddrs()
{
    return addrs();
}

void rebuildServerAddrs()
{
    // Assigns into the same map object: a reference to the map stays valid, but references to its
    // old entries do not.
    addrs() = makeServerAddrs();
}

void g_dev_debug(std::initializer_list<Value> args)
{
    if (!gDevDebug)
        return;
    std::vector<Value> line{Value(DEV_DEBUG_TAG)};
    line.insert(line.end(), args.begin(), args.end());
    norva::Logger::debugv(std::span<const Value>(line));
}

const TablePtr& SysActived()
{
    // One table shared by every caller. The const covers the pointer only, so a write through it
    // is seen by all.
    static const TablePtr t = [] {
        auto s = Table::make();
        for (const char* name : {"challenge", "velkin", "lottery", "mail", "push", "reward", "setting", "skill", "upgrade"})
            s->set(name, Value(true));
        return s;
    }();
    return t;
}

void gfBuddaBless()
{
    norva::Log::c(Value("\n"
                        "        _____\n"
                        "       /     \\\n"
                        "      | () () |     愿程序永无缺陷\n"
                        "       \\  ^  /      may this program run without a fault\n"
                        "        |||||\n"));
}

void resetGlobalVars()
{
    IS_CONN_SERVER = false;
    VIEW_W = VIEW_H = SCREEN_W = SCREEN_H = 0;
    ProfilerConfig_ = ProfilerSwitch{.countMode = true, .enabled = false};
    CONN_HANDLER_NAME_GAME = CONN_HANDLER_NAME_LOCAL;
    gBmServerCache = Value();
    gGameSpeed = 1;
    gHaveSdk = true;
    gIsDemo = false;
    gMoreGameExist = false;
    gConfirmExitGame = false;
    gMusicEnabled = true;
    HAS_TIP_PACKAGE_FULL = false;
    SHOW_EXIT_GAME = false;
    do_not_show_guide_ = false;
    play_fire_mode_for_free_ = false;
    gDevDebug = false;
    // Must stay after the handler name is restored, or the game entry would be keyed by the old
    // name.
    rebuildServerAddrs();
}

} // namespace velkin
