#pragma once

#include "norva/core/Value.h"

#include <optional>
#include <string>

namespace velkin {

// The platform bridge: one command record {cmd, data} as JSON text each way. Without a host
// bridge (every desktop) each request does nothing and nothing comes back.
inline constexpr int gSdkVerSion = 2;
inline constexpr const char* SDK_GAME_TITLE = "维金勇士";

inline constexpr const char* gSdkCmd_SetVersion = "setVersion";
inline constexpr const char* gSdkCmd_OpenLogin = "/c/OpenLogin";
inline constexpr const char* gSdkCmd_OpenPay = "/c/OpenPay";
inline constexpr const char* gSdkCmd_Exist = "/c/Exist";
inline constexpr const char* gSdkCmd_Login = "/c/login";
inline constexpr const char* gSdkCmd_AuthQuit = "/c/authQuit";
inline constexpr const char* gSdkCmd_SetCharInfo = "/c/setCharInfo";
inline constexpr const char* gSdkCmd_MoreGame = "/c/openMoreGame";
inline constexpr const char* gSdkCmd_OpenShare = "/c/openShare";
inline constexpr const char* gSdkCmd_OpenOfferWall = "/adv/loadOfferWall";
inline constexpr const char* gSdkCmd_GetPoint = "/adv/checkPoints";
inline constexpr const char* gSdkCmd_ConsumePoint = "/adv/consumePoints";
inline constexpr const char* gSdkCmd_GetCDke = "/cdk/getCdkey";
inline constexpr const char* gSdkCmd_UseCDke = "/cdk/useCdkey";
inline constexpr const char* gSdkCmd_BuyItem = "/d/buyItem";
inline constexpr const char* gSdkCmd_ChangeMoney = "/d/changeMoney";
inline constexpr const char* gSdkCmd_SetLevel = "/d/setlevel";
inline constexpr const char* gSdkCmd_EventMore = "/d/onEventMore";
inline constexpr const char* gSdkCmd_ChangeItem = "/d/changeItem";
inline constexpr const char* gSdkCmd_Task = "/d/setTask";
inline constexpr const char* gSdkCmd_EventCount = "/d/onEventCount";
inline constexpr const char* gSdkCmd_EventDuration = "/d/onEventDuration";
inline constexpr const char* gSdkCmd_SetEvent = "/d/setEvent";
inline constexpr const char* gSdkCmd_OpenPlatform = "/c/OpenPlatform";
inline constexpr const char* gSdkCmd_OpenBBS = "/c/OpenBBS";
inline constexpr const char* gSdkCmd_OpenWeb = "/c/OpenWeb";
inline constexpr const char* gSdkCmd_LevelUp = "/c/levelUp";

// The host's answer, or nothing (always nothing without a host bridge).
std::optional<std::string> sdkCallHostBridge(const std::string& cmd, const norva::Value& data);
// The listener for the host's calls.
void sdkHostCallBridge(const std::string& text);
// Installs the listener when a host bridge exists and the game runs on a phone.
void installSdkBridge();

// The player's id towards the platform (kept in the "custom" record).
std::string gfGetUid();

void gfSdkReq_Version();
void gfSdkReq_OpenLogin();
// price in the store's units, the row's text, the store id, a fresh order id.
void gfSdkReq_OpenPay(double price, const std::string& text, double storeId, const std::string& orderId);
std::optional<std::string> gfSdkReq_MoreGameExist();
void gfSdkReq_Login();
void gfSdkReq_Quit();
void gfSdkReq_SetCharInfo();
void gfSdkReq_MoreGame();
void gfSdkReq_Share(const std::string& caption, const std::string& description, const std::string& picture);
void gfSdkReq_OpenOfferWall();
void gfSdkReq_TryToUsePoint();
void gfSdkReq_ConsumePoint(double points);
void gfSdkReq_GetCDKey();
void gfSdkReq_UseCDKey(const std::string& code);
void gfSdkReq_BuyItem(const norva::Value& itemId, const norva::Value& itemType, const norva::Value& count,
                      const norva::Value& price, const norva::Value& priceType, const std::string& buyType);
void gfSdkReq_ChangeMoney(const std::string& reason, long long delta, long long left, const std::string& moneyType);
void gfSdkReq_SetLevel(int status, const std::string& level, const std::string& msg);
void gfSdkReq_EventMore(const std::string& eventId, const norva::Value& map);
void gfSdkReq_ChangeItem();
void gfSdkReq_Task();
void gfSdkReq_EventCount();
void gfSdkReq_EventDuration();
void gfSdkReq_SetEvent();

void gfSdkResp_ChannelInfoResult(const norva::Value& data);
void gfSdkResp_PayResult(const norva::Value& data);
void gfSdkResp_GetPointResult(const norva::Value& data);
void gfSdkResp_ConsumePointResult(const norva::Value& data);
void gfSdkResp_GetCDKeyResult(const norva::Value& data);
void gfSdkResp_UseCDKeyResult(const norva::Value& data);

// "-" removed, cut to 32 characters.
std::string sdkOrderNumber(const std::string& orderId);
// Every "<" ... ">" run removed.
std::string sdkStripMarkup(const std::string& text);

} // namespace velkin
