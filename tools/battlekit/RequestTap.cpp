/*
 * Puts itself between a connection handler and its peer by wrapping the handler's send callback,
 * and keeps a decoded copy of what passes through. The wrapper lives in the handler and the
 * request list in the tap, linked only by a weak pointer, so either may go first.
 */
#include "battlekit/RequestTap.h"

#include "games/server/VelkinServer.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "network/ConnInfoHandler.h"
#include "network/MsgCodec.h"

#include <map>

namespace battlekit {

using velkin::ConnInfoHandler;

std::string RequestTap::requestName(int cmd)
{
    static const std::map<int, std::string> names = {
        {velkin::CMD_GET_BASE_INFO, "getBaseInfo"},     {velkin::CMD_GET_VELKIN_LIST, "getVelkinList"},
        {velkin::CMD_MISSION_LIST, "getMission"},       {velkin::CMD_USE_SKILL, "useSkill"},
        {velkin::CMD_MISSION_STORY, "missionStory"},    {velkin::CMD_MISSION_START, "missionStart"},
        {velkin::CMD_MISSION_END, "missionEnd"},        {velkin::CMD_MISSION_UNLOCK, "missionUnlock"},
        {velkin::CMD_BUY_ITEM, "buyItem"},              {velkin::CMD_RELIVE, "relive"},
        {velkin::CMD_BUY_INFO, "getBuyInfo"},           {velkin::CMD_RMB_BUY_ITEM, "rmbBuyItem"},
        {velkin::CMD_LOTTERY, "getLottery"},            {velkin::CMD_LOTTERY_COMBO, "getComboLottery"},
        {velkin::CMD_LOTTERY_RECEIVE, "getLotteryReceive"}, {velkin::CMD_SIGN, "sign"},
        {velkin::CMD_TIME_REWARD, "timeReward"},
    };
    auto it = names.find(cmd);
    // An id missing from the table still gets a readable name, its hexadecimal form.
    return it == names.end() ? velkin::hexCmd(cmd) : it->second;
}

RequestTap::RequestTap(const std::shared_ptr<ConnInfoHandler>& handler, std::function<std::uint64_t()> frame)
{
    if (!handler)
        return;
    // The current callbacks are copied and only sendFunc is replaced; the handler is then started
    // again with its own name, address, port and type.
    velkin::ConnCallbacks cb = handler->callbacks();
    auto forward = cb.sendFunc;
    std::weak_ptr<std::vector<Request>> weak = m_requests;
    cb.sendFunc = [forward, weak, frame = std::move(frame)](ConnInfoHandler& h, std::string bytes) {
        // One transfer may hold several records, and each becomes its own request. They are read
        // before the bytes are moved on to the old callback.
        if (auto requests = weak.lock())
            velkin::msgcodec::forEachFrameRecord(bytes, [&](const velkin::MsgRecord& rec) {
                Request r{frame ? frame() : 0, rec.Cmd, requestName(rec.Cmd), rec.Data};
                requests->push_back(std::move(r));
            });
        if (forward)
            forward(h, std::move(bytes));
    };
    (void)handler->start(handler->name(), handler->ip(), handler->port(), handler->connType(), cb);
}

RequestTap::~RequestTap()
{
    // The handler keeps the tapping callback, which forwards only once the list is gone.
    m_requests.reset();
}

std::vector<RequestTap::Request> RequestTap::of(int cmd) const
{
    // The matches are copied, so the result stays valid after clear() or further sends.
    std::vector<Request> out;
    for (const auto& r : *m_requests)
        if (r.cmd == cmd)
            out.push_back(r);
    return out;
}

} // namespace battlekit
