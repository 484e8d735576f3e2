#include "games/server/VelkinParseFuncs.h"

#include "games/globals/_GVar.h"
#include "games/server/VelkinUser.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Table.h"
#include "norva/lang/string.h"
#include "platform/Clock.h"

namespace velkin {

using norva::Table;
using norva::Value;

void sendFrame(FakeServer& server, int cmd, const Value& data)
{
    MsgRecord rec;
    rec.Cmd = cmd;
    rec.Data = data;
    rec.Version = 1;
    server.send(rec);
}

HandlerOutcome sendRefusal(FakeServer& server, int cmd, int code, const std::string& desc)
{
    sendFrame(server, cmd,
              Value(Table::record({{"Code", Value(code)}, {"Desc", Value(desc)}})));
    return HandlerOutcome::refused();
}

std::string serverText(int id, std::initializer_list<Value> values)
{
    Value text = gfGetServerText(Value(id), gLangIndex);
    std::string fmt = text.isString() ? text.asString() : std::string();
    if (values.size() == 0)
        return fmt;
    return norva::lstring::format(fmt, values).value_or(fmt);
}

norva::TablePtr baseInfoOf(const VelkinUser& user)
{
    auto sp = Table::make();
    for (const auto& [k, v] : user.SkillPoints)
        sp->set(Value(k), Value(v));
    return Table::record({{"gold", Value(user.Gold)},
                          {"diamond", Value(user.Diamond)},
                          {"powerCur", Value(user.PowerCur)},
                          {"powerMax", Value(user.PowerMax)},
                          {"powerNextTime", Value(user.powerNextTime(plat::calendarTime()))},
                          {"bagMax", Value(user.BagMax)},
                          {"skillPoints", Value(sp)},
                          {"signLog", Value(user.SignLog)},
                          {"lastSignTime", Value(user.LastSignTime)},
                          {"lotteryCount", Value(user.LotteryCount)}});
}

HandlerOutcome respMsgGetBaseInfo(FakeServer& server, const VelkinUser& user)
{
    sendFrame(server, CMD_GET_BASE_INFO_RESP, Value(baseInfoOf(user)));
    return HandlerOutcome::ok();
}

HandlerOutcome respfGetBaseInfo(FakeServer& server)
{
    if (!gServerUser())
        return HandlerOutcome::error("no player record");
    return respMsgGetBaseInfo(server, *gServerUser());
}

HandlerOutcome parsefGetBaseInfo(FakeServer& server, const MsgRecord&)
{
    return respfGetBaseInfo(server);
}

void gfVelkinServerRegParseFuncs()
{
    auto& funcs = VelkinServer::parseFuncs();
    funcs[CMD_GET_BASE_INFO] = &parsefGetBaseInfo;
}

} // namespace velkin
