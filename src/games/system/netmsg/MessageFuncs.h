#pragma once

#include "games/globals/GameConst.h"
#include "games/protocol/GameProtocol.h"
#include "network/ConnInfoHandler.h"
#include "norva/core/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkin {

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
// The chapter unlock row, bought for the chapter whose first mission is given; the server takes
// the chapter's price itself.
void reqMsgFunc_buyChapterUnlock(double missionId);
// The grant of a paid row, with the platform's order number when the payment carried one.
void reqMsgFunc_rmbBuyItem(double storeId, const std::optional<std::string>& orderNo = std::nullopt);
void reqMsgFunc_relive();
// The day's offers as the server rolled them; with `refresh`, rolled again for the re-roll row's
// price (the server refuses when the player is short).
void reqMsgFunc_timeReward(bool refresh);

// Store grants: ask for the grant row with the count and the tip in the request. Counts outside
// 1 .. the currency limit, or not whole, are refused with an error and send nothing.
void reqMsgFunc_AddItem(double storeId, double count);
void reqMsgFunc_AddGold(const norva::Value& count, const std::optional<std::string>& tip = std::nullopt);
void reqMsgFunc_AddDiamond(const norva::Value& count, const std::optional<std::string>& tip = std::nullopt);

// Fills the mail manager's request slot with reqMsgFunc_mailAction.
void installMessageFuncs();

} // namespace velkin
