#pragma once

#include "games/server/Velkin.h"
#include "games/server/VelkinServer.h"
#include "games/server/utilStruct.h"
#include "norva/core/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkin {

class VelkinUser;

// The frame sender: {Cmd, Data, Version 1} through the endpoint, encoded at once.
void sendFrame(FakeServer& server, int cmd, const norva::Value& data);
// The refusal sender: {Code, Desc} on that command; the message then counts as failed.
HandlerOutcome sendRefusal(FakeServer& server, int cmd, int code, const std::string& desc);
// The reply text of a server text id in the server's language, values formatted in.
std::string serverText(int id, std::initializer_list<norva::Value> values = {});

// What a handler ends with when the server holds no player record.
HandlerOutcome noPlayerRecord();
// What a handler ends with when its message carries no data.
inline constexpr const char* NO_DATA = "get msg.Data failed";
// The reading step of a handler over the message's data; a message without data is refused with
// NO_DATA before the step runs.
template <class Read>
HandlerOutcome withRequest(const MsgRecord& message, Read&& read)
{
    const utilStruct::RequestReader req(message.Data);
    if (!req.hasData())
        return HandlerOutcome::error(NO_DATA);
    return read(req);
}
// Data of an array of tables or values, written as a JSON list even when empty.
norva::TablePtr listOf(std::vector<norva::Value> items = {});

// Base info and heroes.
norva::TablePtr baseInfoOf(const VelkinUser& user);
HandlerOutcome respMsgGetBaseInfo(FakeServer& server, const VelkinUser& user);
HandlerOutcome respfGetBaseInfo(FakeServer& server);
HandlerOutcome parsefGetBaseInfo(FakeServer& server, const MsgRecord& message);
HandlerOutcome respfGetVelkinList(FakeServer& server);
HandlerOutcome parsefGetVelkinList(FakeServer& server, const MsgRecord& message);
// The gold a level upgrade of that much experience costs: exp x velkinUpgradeGold / 100, rounded
// up (100 per 100 when the constant is missing, logged).
long long velkinUpgradeCost(long long exp);
HandlerOutcome respMsgVelkinUpgrade(FakeServer& server, const std::optional<std::string>& mainIndex,
                                    const norva::Value& subIndexes);
HandlerOutcome parseMsgVelkinUpgrade(FakeServer& server, const MsgRecord& message);
// Sends the user's hero of the index as CMD_VELKIN_SIMPLE; the error text without one.
[[nodiscard]] HandlerOutcome respMsgGetVelkinSimple(FakeServer& server, const VelkinUser& user,
                                                    const std::string& index);
// One CMD_GET_VELKIN_DETAIL_RESP per hero, in list order.
void respfVelkinDetailInfoList(FakeServer& server, const MsgRecord* message,
                               const std::vector<VelkinPtr>& heroes);
void respfVelkinDetailInfo(FakeServer& server, const MsgRecord* message, const VelkinPtr& hero);
// Feeds the hero experience along its level chain: (levelled, error text).
[[nodiscard]] std::pair<bool, std::optional<std::string>> velkin_addExp(VelkinUser* user, Velkin* hero,
                                                                        long long exp);

// Stories and missions.
HandlerOutcome respMissionStroy(FakeServer& server, std::optional<std::int32_t> missionId,
                                std::optional<std::int32_t> state);
HandlerOutcome respMissionStart(FakeServer& server, std::optional<std::int32_t> missionId);
HandlerOutcome respMissionEnd(FakeServer& server, const utilStruct::RequestReader& request);
HandlerOutcome respMissionUnlock(FakeServer& server, std::optional<std::int32_t> missionId);
HandlerOutcome parseMissionStory(FakeServer& server, const MsgRecord& message);
HandlerOutcome parseMissionStart(FakeServer& server, const MsgRecord& message);
HandlerOutcome parseMissionEnd(FakeServer& server, const MsgRecord& message);
HandlerOutcome parseMissionUnlock(FakeServer& server, const MsgRecord& message);
HandlerOutcome parseMissionList(FakeServer& server, const MsgRecord& message);
HandlerOutcome respMissionList(FakeServer& server);

// Lottery, store and grants without a charge.
HandlerOutcome respMsgLottery(FakeServer& server, std::int32_t lotteryType);
HandlerOutcome respMsgLotteryCombo(FakeServer& server, std::int32_t lotteryType);
HandlerOutcome respBuyItem(FakeServer& server, std::int32_t storeId);
HandlerOutcome respRmbBuyItem(FakeServer& server, std::int32_t storeId);
HandlerOutcome parseLottery(FakeServer& server, const MsgRecord& message);
HandlerOutcome parseLotteryCombo(FakeServer& server, const MsgRecord& message);
HandlerOutcome parseLotteryReceive(FakeServer& server, const MsgRecord& message);
HandlerOutcome respMsgLotteryReceive(FakeServer& server);
HandlerOutcome parseBuyItem(FakeServer& server, const MsgRecord& message);
HandlerOutcome parseRmbBuyItem(FakeServer& server, const MsgRecord& message);
// The day's offers, re-rolled for the re-roll row's price when asked.
HandlerOutcome respTimeReward(FakeServer& server, bool refresh);
HandlerOutcome parseTimeReward(FakeServer& server, const MsgRecord& message);

// Relive, sign-in and skill use.
HandlerOutcome parseRelive(FakeServer& server, const MsgRecord& message);
HandlerOutcome respRelive(FakeServer& server);
HandlerOutcome parsefSign(FakeServer& server, const MsgRecord& message);
HandlerOutcome respfSign(FakeServer& server);
HandlerOutcome respfUseSkill(FakeServer& server, std::optional<std::int32_t> skillId);
HandlerOutcome parsefUseSkill(FakeServer& server, const MsgRecord& message);

// Registers the sixteen handled command ids.
void gfVelkinServerRegParseFuncs();

} // namespace velkin
