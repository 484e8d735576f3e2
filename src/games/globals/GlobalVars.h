#pragma once

#include "norva/core/Value.h"
#include "util/ProfilerManager.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace velkin {

// Build switch: false sends every game message to the local game server.
extern bool IS_CONN_SERVER;
// The design view that every layout divides; 0 until the bootstrap sets them.
extern double VIEW_W;
extern double VIEW_H;
extern double SCREEN_W;
extern double SCREEN_H;
// The profiling switch; while `enabled` is false no profiler is made and no hook runs.
extern ProfilerSwitch ProfilerConfig_;

// The connection handler names. The game's messages go to CONN_HANDLER_NAME_GAME, which is the
// loopback's client end while IS_CONN_SERVER is false.
extern const std::string CONN_HANDLER_NAME_LOCAL;
extern const std::string CONN_HANDLER_NAME_AUTH;
extern std::string CONN_HANDLER_NAME_GAME;
extern const std::string FAKE_SERVER_HANDLER_NAME;

// The address of a remote server: `ip` is the host with its scheme, `port` a text.
struct ServerAddr {
    std::string ip;
    std::string port;
};
// The remote login and game servers by the handler names in force when the table was made
// (with IS_CONN_SERVER false the game entry stands under "fake"). The host comes from the
// configuration's SERVER_HOST; an empty host leaves `ip` empty (remote mode then connects
// nowhere, with an error), and a host without a scheme gets "https://".
std::map<std::string, ServerAddr>& gServerAddrs();
// Makes the table again from the current switches and configuration (tests change them first).
void rebuildServerAddrs();
// The host as a server address: "" for "", unchanged with a scheme, else "https://" + host.
std::string serverHostWithScheme(std::string_view host);

// The login cache of the login reply, sent with every remote game request; nil until then.
extern norva::Value gBmServerCache;
// The battle speed factor, 1 or 2.
extern double gGameSpeed;
// Platform SDK calls are made (they do nothing without a host bridge).
extern bool gHaveSdk;
// Demo build: the title window and the tip strip show "demo.png".
extern bool gIsDemo;
// From the platform's channel information: a more-games entry; exit without the confirmation.
extern bool gMoreGameExist;
extern bool gConfirmExitGame;
extern bool gMusicEnabled;
// The hero bag full tip was already shown.
extern bool HAS_TIP_PACKAGE_FULL;
// The exit confirmation box is open; the back key is ignored meanwhile.
extern bool SHOW_EXIT_GAME;
// Developer switches: the tutorial never runs; the fire mode opens without its level rule.
extern bool do_not_show_guide_;
extern bool play_fire_mode_for_free_;
// While on, g_dev_debug prints its arguments behind DEV_DEBUG_TAG.
extern bool gDevDebug;
inline constexpr const char* DEV_DEBUG_TAG = "[dev]";
void g_dev_debug(std::initializer_list<norva::Value> args);

// Globals defined for completeness and read by nothing: an energy item id that holds nothing,
// the user statistics table, the feature list (all on), and a console blessing.
extern norva::Value ITEM_ID_ENERGY;
extern norva::Value UserStat;
const norva::TablePtr& SysActived();
void gfBuddaBless();

// Puts every switch above back to its initial value.
void resetGlobalVars();

} // namespace velkin
