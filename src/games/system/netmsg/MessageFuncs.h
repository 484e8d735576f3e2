#pragma once

#include "games/globals/GameConst.h"
#include "network/ConnInfoHandler.h"
#include "norva/core/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkin {

// Command ids of the game protocol. A reply carries its request's id + 1, except the two noted.
enum : int {
    CMD_LOGIN = 0x1002,
    CMD_LOGIN_RESP = 0x1003,
    CMD_GET_DB = 0x1010,
    CMD_GET_DB_RESP = 0x1011,
    CMD_GET_BASE_INFO = 0x1020,
    CMD_GET_BASE_INFO_RESP = 0x1021,
    CMD_GET_POWER_RESTORE = 0x1022,
    CMD_GET_POWER_RESTORE_RESP = 0x1023,
    CMD_GET_VELKIN_LIST = 0x1030,
    CMD_GET_VELKIN_LIST_RESP = 0x1031,
    CMD_GET_VELKIN_DETAIL = 0x1032,
    CMD_GET_VELKIN_DETAIL_RESP = 0x1033,
    CMD_VELKIN_SIMPLE = 0x1034,
    CMD_VELKIN_UPGRADE_PAY = 0x1040,
    CMD_VELKIN_UPGRADE_PAY_RESP = 0x1041,
    CMD_VELKIN_UPGRADE = 0x1042,
    CMD_VELKIN_UPGRADE_RESP = 0x1043,
    CMD_SKILL_UPGRADE = 0x1044,
    CMD_SKILL_UPGRADE_RESP = 0x1045,
    CMD_USE_SKILL = 0x1046,
    CMD_USE_SKILL_RESP = 0x1047,
    CMD_MISSION_START = 0x1050,
    CMD_MISSION_START_RESP = 0x1051,
    CMD_MISSION_END = 0x1052,
    CMD_MISSION_END_RESP = 0x1053,
    CMD_MISSION_LIST = 0x1054,
    CMD_MISSION_LIST_RESP = 0x1055,
    CMD_MISSION_UPDATE = 0x1057,
    CMD_COLLECT = 0x1058,
    CMD_COLLECT_RESP = 0x1059,
    CMD_LOTTERY_LIST = 0x1060,
    CMD_LOTTERY_LIST_RESP = 0x1061,
    CMD_LOTTERY = 0x1062,
    CMD_LOTTERY_RESP = 0x1063,
    CMD_LOTTERY_COMBO = 0x1064,
    CMD_LOTTERY_COMBO_RESP = 0x1065,
    CMD_LOTTERY_RECEIVE = 0x1066,
    CMD_LOTTERY_RECEIVE_RESP = 0x1067,
    CMD_BUY_INFO = 0x1070,
    CMD_BUY_INFO_RESP = 0x1071,
    CMD_BUY = 0x1072,
    CMD_BUY_RESP = 0x1073,
    CMD_MISSION_STORY = 0x1080,
    CMD_MISSION_STORY_RESP = 0x1081,
    CMD_MAIL_LIST = 0x1090,
    CMD_MAIL_LIST_RESP = 0x1091,
    CMD_MAIL_DETAIL = 0x1092,
    CMD_MAIL_DETAIL_RESP = 0x1093,
    CMD_MAIL_ACTION = 0x1094,
    CMD_MAIL_ACTION_RESP = 0x1095,
    CMD_SIGN = 0x10A0,
    CMD_SIGN_RESP = 0x10A1,
    CMD_BUY_ITEM = 0x10B0,
    CMD_BUY_ITEM_RESP = 0x10B1,
    // Answered with CMD_BUY_ITEM_RESP.
    CMD_RMB_BUY_ITEM = 0x10B2,
    CMD_RELIVE = 0x10C0,
    CMD_RELIVE_RESP = 0x10C1,
    // Answered with a CMD_MISSION_UPDATE push.
    CMD_MISSION_UNLOCK = 0x10D0,
    CMD_MISSION_UNLOCK_RESP = 0x10D1,
    CMD_SERVER_NOTICE = 0x2000,
};

// The store rows that the offer-wall points and the diamond grant change before asking for them.
constexpr int STORE_ID_ADD_GOLD = 1009;
constexpr int STORE_ID_ADD_DIAMOND = 1010;

// The client's codec, also reachable as gMsgFuncs: version 1 always, the command id, the JSON of
// the data.
std::optional<std::string> msgEncode(ConnInfoHandler& handler, const MsgRecord& message);
std::optional<MsgRecord> msgDecode(ConnInfoHandler& handler, std::string_view body);
struct MsgFuncs {
    std::optional<std::string> (*encode)(ConnInfoHandler&, const MsgRecord&);
    std::optional<MsgRecord> (*decode)(ConnInfoHandler&, std::string_view);
};
const MsgFuncs& gMsgFuncs();

// The client's callback sets and their parts.
void httpSendMsg(ConnInfoHandler& handler, std::string bytes);
void httpDoMsg(ConnInfoHandler& handler, const MsgRecord& message);
void sendMsgToFakeServer(ConnInfoHandler& handler, std::string bytes);
void doMsgFromFakeServer(ConnInfoHandler& handler, const MsgRecord& message);
void onHttpReceiveError(const norva::Value& body, int status);
void onFakeServerReceiveError(const norva::Value& body, int status);
ConnCallbacks httpCallbacks();
ConnCallbacks fakeServerClientCallbacks();

std::shared_ptr<ConnInfoHandler> gfStartHttpHandler(const std::string& name);
std::shared_ptr<ConnInfoHandler> gfStartFakeServerHandler(const std::string& name);

// Request functions: each queues one message on the game handler and returns at once.
void reqMsgFunc_login(const std::string& account, const std::string& password);
void reqMsgFunc_getDB(const norva::Value& data);
void reqMsgFunc_getBaseInfo();
void reqMsgFunc_getPowerRestore();
void reqMsgFunc_getVelkinList();
void reqMsgFunc_getVelkinDetail(const norva::Value& data);
void reqMsgFunc_getVelkinUpgradePay(const std::string& mainIndex, const std::vector<std::string>& subs);
void reqMsgFunc_getVelkinUpgrade(const std::string& mainIndex, const std::vector<std::string>& subs);
void reqMsgFunc_getSkillUpgrade(const std::string& heroIndex, double skillDBId, const std::vector<std::string>& subs);
void reqMsgFunc_useSkill(double skillId);
void reqMsgFunc_missionStory(double missionId, double state);
void reqMsgFunc_missionStart(double missionId, bool isRush);
void reqMsgFunc_missionEnd(double missionId, double missionHP, bool isWin, double time, double gold, double energy,
                           double diamond, const std::vector<std::string>& indexes);
void reqMsgFunc_missionUnlock(double missionId);
void reqMsgFunc_getLotteryList();
void reqMsgFunc_getLottery(double type);
void reqMsgFunc_getComboLottery(double type);
void reqMsgFunc_getLotteryReceive();
void reqMsgFunc_getBuyInfo(double type);
void reqMsgFunc_getBuy(double type);
void reqMsgFunc_getMission();
void reqMsgFunc_getCollect(double gameLevelId);
void reqMsgFunc_mailList();
void reqMsgFunc_mailDetail();
void reqMsgFunc_mailAction(double action, const norva::Value& itemIndex, const norva::Value& list);
void reqMsgFunc_sign();
void reqMsgFunc_buyItem(double storeId);
void reqMsgFunc_rmbBuyItem(double storeId);
void reqMsgFunc_relive();

// Store grants: change the shared store row, then ask for it. Counts outside 1 .. the currency
// limit, or not whole, are refused with an error and send nothing.
void reqMsgFunc_AddItem(double storeId, double count);
void reqMsgFunc_AddGold(const norva::Value& count, const std::optional<std::string>& tip = std::nullopt);
void reqMsgFunc_AddDiamond(const norva::Value& count, const std::optional<std::string>& tip = std::nullopt);

// Fills the mail manager's request slot with reqMsgFunc_mailAction.
void installMessageFuncs();

} // namespace velkin
