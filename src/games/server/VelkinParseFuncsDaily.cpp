// The revive for diamonds, the daily sign-in and the spending of a skill point.

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/server/ServerPlatform.h"
#include "games/server/VelkinParseFuncs.h"
#include "games/server/VelkinStaticAward.h"
#include "games/server/VelkinStruct.h"
#include "games/server/VelkinUser.h"
#include "games/server/VelkinVars.h"
#include "games/server/utilStruct.h"
#include "games/protocol/GameProtocol.h"
#include "norva/core/Table.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;
using utilStruct::RequestReader;

// Answers three requests on the one record that gServerUser holds: a revive paid in diamonds, a
// sign-in once per calendar date, and the use of one skill point. Each handler checks the record
// and its own conditions first and only then changes the user; sign-in and skill use store the
// change with ToDB. The revive and the sign-in send base info before their own reply, while skill
// use sends no frame and reports only through its outcome.
HandlerOutcome respRelive(FakeServer& server)
{
    VelkinUser* user = gServerUser().get();
    if (!user)
        return noPlayerRecord();
    double price = constNumber("DIAMOND_RELIVE", 20);
    if (!(price >= 0))
        return HandlerOutcome::error("config err relive delta > 0 should < 0");
    auto answer = [&](int result) {
        sendFrame(server, CMD_RELIVE_RESP,
                  Value(Table::record({{"Data", Value(Table::record({{"Result", Value(result)}}))}})));
        return HandlerOutcome::ok();
    };
    if (user->Diamond < price)
        return answer(0);
    user->DiamondChange(-static_cast<long long>(price), "复活莲花");
    respMsgGetBaseInfo(server, *user);
    return answer(1);
}

HandlerOutcome parseRelive(FakeServer& server, const MsgRecord&)
{
    return respRelive(server);
}

HandlerOutcome respfSign(FakeServer& server)
{
    VelkinUser* user = gServerUser().get();
    if (!user)
        return noPlayerRecord();
    auto list = gSignList().asTable();
    auto paras = list ? list->table("Paras") : nullptr;
    long long countLimit = list ? utilStruct::wholeInt64(list->get("CountLimit")).value_or(0) : 0;
    // Without a list countLimit is 0 and paras is null. The null test must stay first, since the
    // last test reads paras->length(); passing all three also guarantees that the entry read below
    // exists.
    if (!paras || user->SignLog >= countLimit || user->SignLog >= static_cast<long long>(paras->length()))
        return sendRefusal(server, CMD_SIGN_RESP, 20, serverText(150));
    if (user->SignLog >= MAX_SIGN)
        return sendRefusal(server, CMD_SIGN_RESP, 21, serverText(150));
    std::int64_t now = plat::calendarTime();
    // A LastSignTime of 0 means no sign-in yet and skips the test. Dates are compared, not elapsed
    // hours.
    if (user->LastSignTime != 0 && utilStruct::GetDate(now) == utilStruct::GetDate(user->LastSignTime))
        return sendRefusal(server, CMD_SIGN_RESP, 10, serverText(151));

    // SignLog counts from 0 and the list from 1: after 3 sign-ins the fourth entry is paid.
    auto entry = paras->at(static_cast<std::size_t>(user->SignLog) + 1).asTable();
    VelkinStaticAward bundle{entry ? entry->get("Amount") : Value()};
    bundle.buildAward(user);
    bundle.makeDataForClient();
    bundle.doAward(user);
    respfVelkinDetailInfoList(server, nullptr, bundle.Velkins);
    // The event reports the count before this sign-in, 0 for the first, so it is kept ahead of the
    // increment.
    std::int32_t before = user->SignLog;
    user->LastSignTime = now;
    ++user->SignLog;
    user->ToDB(velkin_DB_FLAG_SIGN);
    platformPort::eventMore("签到次数", Value(Table::record({{"signLog", Value(before)}})));
    respMsgGetBaseInfo(server, *user);
    auto msg = utilStruct::NewCommonResultMsg(0, serverText(152));
    msg->set("Datas", Value(Table::record({{"Awards", Value(bundle.DataForClient)}})));
    sendFrame(server, CMD_SIGN_RESP, Value(msg));
    return HandlerOutcome::ok();
}

HandlerOutcome parsefSign(FakeServer& server, const MsgRecord&)
{
    return respfSign(server);
}

HandlerOutcome respfUseSkill(FakeServer&, std::optional<std::int32_t> skillId)
{
    VelkinUser* user = gServerUser().get();
    if (!user)
        return noPlayerRecord();
    if (!skillId)
        return HandlerOutcome::error(utilStruct::Error("parsefUseSkill skillId is nil"));
    std::int32_t count = user->SkillPointGet(Value(*skillId));
    if (count < 1)
        return HandlerOutcome::error(
            utilStruct::Error(" respfUseSkill err , count is invalid skillId = %d, count=%d, curCount=%d",
                              {Value(*skillId), Value(1), Value(count)}));
    if (auto err = user->SkillPointChange(Value(*skillId), -1))
        return HandlerOutcome::error(*err);
    user->ToDB(velkin_DB_FLAG_SKILL_POINT);
    return HandlerOutcome::ok();
}

HandlerOutcome parsefUseSkill(FakeServer& server, const MsgRecord& message)
{
    // Read without withRequest, so NO_DATA is not used here; an absent id is refused in
    // respfUseSkill, after the player record check.
    return respfUseSkill(server, RequestReader(message.Data).number("SkillId"));
}

} // namespace velkin
