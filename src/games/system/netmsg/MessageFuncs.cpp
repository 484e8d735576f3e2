/*
 * Builds the client's requests and supplies the callbacks that carry them. A request function
 * packs its arguments into a table and hands a MsgRecord to the connection manager under a handler
 * name; that handler's callbacks encode it and send it over HTTP or to an attached local server.
 * No request function returns the reply: an HTTP answer arrives later through the callback set in
 * httpSendMsg, which passes it to the handler. Store grants are checked before anything is queued.
 */
#include "games/system/netmsg/MessageFuncs.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/data/UnlockLevelConfig.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrMail.h"
#include "games/manager/mgrNet.h"
#include "network/ConnInfoHandlerManager.h"
#include "network/FakeServer.h"
#include "network/MsgCodec.h"
#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "norva/lang/string.h"
#include "norva/network/Http.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>
#include <limits>

namespace velkin {

namespace {

norva::TablePtr textList(const std::vector<std::string>& items)
{
    auto t = norva::Table::make();
    // An empty table has no entries to show that it is a list, so it is marked as one explicitly.
    t->setArrayHint(true);
    for (const auto& s : items)
        t->push(norva::Value(s));
    return t;
}

// Null data leaves the record's Data nil. With hook set, reqConnNet is called after the record has
// been handed over; without a net manager that call is skipped and the record is still sent.
void queue(const std::string& handlerName, int cmd, norva::TablePtr data, bool hook)
{
    MsgRecord rec;
    rec.Cmd = cmd;
    if (data)
        rec.Data = norva::Value(std::move(data));
    ensureConnMgr().send(handlerName, rec);
    if (hook && gMgrNet())
        gMgrNet()->reqConnNet();
}

void queueGame(int cmd, norva::TablePtr data = nullptr, bool hook = false)
{
    queue(CONN_HANDLER_NAME_GAME, cmd, std::move(data), hook);
}

norva::TablePtr fields(std::initializer_list<std::pair<std::string_view, norva::Value>> f)
{
    return std::make_shared<norva::Table>(f);
}

// A count a grant may carry: whole, at least 1, at most the currency's limit.
bool validGrantCount(const norva::Value& count, const char* limitName, const char* caller)
{
    double limit = constNumber(limitName, std::numeric_limits<std::int32_t>::max());
    // Written as !(limit > 0) so that NaN is caught along with zero and negative limits. Such a
    // limit, or one above the 32-bit maximum, is replaced by 2147483647.
    if (!(limit > 0) || limit > std::numeric_limits<std::int32_t>::max())
        limit = std::numeric_limits<std::int32_t>::max();
    if (!count.isNumber()) {
        norva::Log::e(caller, "count is not a number:", count);
        return false;
    }
    double n = count.asNumber();
    // With a limit of 1000, the counts 1 and 1000 pass, while 0, 2.5 and 1001 are refused.
    if (!std::isfinite(n) || n != std::floor(n) || n < 1 || n > limit) {
        norva::Log::e(caller, "count refused:", n);
        return false;
    }
    return true;
}

// The count and the tip travel in the request; the server bounds both and answers the tip back.
void grantStoreRow(int storeId, const norva::Value& count, const std::optional<std::string>& tip,
                   const char* limitName, const char* caller)
{
    if (!validGrantCount(count, limitName, caller))
        return;
    // A store id without a row in the client's own data is refused here, so no request goes out
    // for it.
    if (gfGetStoreData(norva::Value(storeId)).isNil()) {
        norva::Log::e(caller, "no store row:", storeId);
        return;
    }
    auto data = fields({{FIELD_STORE_ID, norva::Value(storeId)}, {FIELD_COUNT, count}});
    // An absent tip leaves the field out, while an empty one is sent as empty text.
    if (tip)
        data->set(FIELD_TIP, norva::Value(*tip));
    queueGame(CMD_BUY_ITEM, data);
}

} // namespace

// The handler is not used; the parameter is there to fit the callback slots that httpCallbacks and
// fakeServerClientCallbacks fill.
std::optional<std::string> msgEncode(ConnInfoHandler&, const MsgRecord& message)
{
    return msgcodec::encodeBody(message.Cmd, 1, message.Data);
}

std::optional<MsgRecord> msgDecode(ConnInfoHandler&, std::string_view body)
{
    return msgcodec::decodeBody(body);
}

const MsgFuncs& gMsgFuncs()
{
    static const MsgFuncs funcs{&msgEncode, &msgDecode};
    return funcs;
}

// Prepares the handler's HTTP object completely (header, body, verb, address, callback) before
// perform() starts the request. Without an HTTP object the bytes are dropped with an error in the
// log.
void httpSendMsg(ConnInfoHandler& handler, std::string bytes)
{
    const auto& http = handler.http();
    if (!http) {
        norva::Log::e("httpSendMsg : http connection err");
        return;
    }
    // The header is built from the cache only while the handler has none, so a later change of the
    // cache alone does not alter what is sent. If the cache cannot be written as JSON, the error
    // is logged and the request still goes out.
    if (handler.httpHeader.isNil() && !handler.cache.isNil()) {
        auto json = norva::toJson(handler.cache);
        if (json)
            handler.httpHeader = norva::Value(fields({{"cacheData", norva::Value(*json)}}));
        else
            norva::Log::e("httpSendMsg : the login cache cannot be written as JSON");
    }
    if (!handler.httpHeader.isNil())
        http->setHeader(handler.httpHeader);
    // The answer may arrive after the handler is gone, so the callback holds it weakly and then
    // does nothing. A strong pointer could also make the handler keep itself alive through its own
    // HTTP object.
    std::weak_ptr<ConnInfoHandler> weak = handler.weak_from_this();
    norva::Value done(norva::makeFunction([weak](norva::Args args) -> norva::Value {
        auto self = weak.lock();
        if (!self)
            return {};
        // The body is the second argument and the status the third. Missing ones become nil and 0,
        // so onReceiveHttp is called in that case too.
        const norva::Value& body = args.size() > 1 ? args[1] : norva::Value::nil();
        int status = args.size() > 2 ? static_cast<int>(args[2].asNumber(0)) : 0;
        self->onReceiveHttp(body, status);
        return {};
    }));
    http->setPostContent(std::move(bytes));
    http->setVerb(std::string(norva::Http::VERB_POST));
    http->setUrl(handler.addr());
    http->setCallback(done);
    http->perform();
}

// Hands the encoded bytes straight to the server object attached to this handler, with no network
// in between. If none is attached, the message is dropped and logged.
void sendMsgToFakeServer(ConnInfoHandler& handler, std::string bytes)
{
    auto server = attachedServer(handler);
    if (!server) {
        norva::Log::e("sendMsgToFakeServer : http connection err");
        return;
    }
    server->receive(bytes);
}

ConnCallbacks httpCallbacks()
{
    ConnCallbacks cb;
    cb.sendFunc = &httpSendMsg;
    cb.doMsgFunc = &httpDoMsg;
    cb.dataEncodeFunc = &msgEncode;
    cb.dataDecodeFunc = &msgDecode;
    cb.onHttpReceiveError = &onHttpReceiveError;
    return cb;
}

// Uses the same codec as the HTTP set, so the local server receives bytes in the same format.
// onHttpReceiveError is left unset because this route makes no HTTP request.
ConnCallbacks fakeServerClientCallbacks()
{
    ConnCallbacks cb;
    cb.sendFunc = &sendMsgToFakeServer;
    cb.doMsgFunc = &doMsgFromFakeServer;
    cb.dataEncodeFunc = &msgEncode;
    cb.dataDecodeFunc = &msgDecode;
    return cb;
}

// The name must have an entry in gServerAddrs. An unknown name and a failed start both give a null
// handler and the same log line, so callers have to check the result.
std::shared_ptr<ConnInfoHandler> gfStartHttpHandler(const std::string& name)
{
    std::shared_ptr<ConnInfoHandler> handler;
    auto& addrs = gServerAddrs();
    auto it = addrs.find(name);
    if (it != addrs.end())
        handler = ensureConnMgr().startHandler(name, it->second.ip, it->second.port,
                                               std::string(ConnInfoHandler::CONN_TYPE_HTTP), httpCallbacks());
    if (!handler)
        norva::Log::e("create  msg handler failed", name);
    return handler;
}

std::shared_ptr<ConnInfoHandler> gfStartFakeServerHandler(const std::string& name)
{
    // A local connection has no address, so the ip and port are passed as empty strings.
    auto handler = ensureConnMgr().startHandler(name, std::string(), std::string(),
                                                std::string(ConnInfoHandler::CONN_TYPE_LOCAL),
                                                fakeServerClientCallbacks());
    if (!handler)
        norva::Log::e("gfStartFakeServerHandler create  msg handler failed", name);
    return handler;
}

void reqMsgFunc_login(const std::string& account, const std::string& password)
{
    // The cache is emptied before the login is queued, so httpSendMsg cannot build a new header
    // from the data of an earlier login.
    if (auto auth = gfStartHttpHandler(CONN_HANDLER_NAME_AUTH))
        auth->cache = norva::Value();
    // Login is the one request here that goes to the auth handler instead of the game handler.
    queue(CONN_HANDLER_NAME_AUTH, CMD_LOGIN,
          fields({{"Account", norva::Value(account)}, {"Password", norva::Value(password)}}), true);
}

void reqMsgFunc_getDB(const norva::Value& data)
{
    // The caller's value becomes the message data unchanged, nil included. The record is built
    // directly because queueGame accepts only a table pointer.
    MsgRecord rec{CMD_GET_DB, data, {}, 0};
    ensureConnMgr().send(CONN_HANDLER_NAME_GAME, rec);
}

void reqMsgFunc_getBaseInfo()
{
    queueGame(CMD_GET_BASE_INFO);
}

void reqMsgFunc_getPowerRestore()
{
    queueGame(CMD_GET_POWER_RESTORE);
}

void reqMsgFunc_getVelkinList()
{
    queueGame(CMD_GET_VELKIN_LIST);
}

void reqMsgFunc_getVelkinDetail(const norva::Value& data)
{
    MsgRecord rec{CMD_GET_VELKIN_DETAIL, data, {}, 0};
    ensureConnMgr().send(CONN_HANDLER_NAME_GAME, rec);
}

// Carries the same two fields as reqMsgFunc_getVelkinUpgrade; only the command differs, and
// reqConnNet is not called for this one.
void reqMsgFunc_getVelkinUpgradePay(const std::string& mainIndex, const std::vector<std::string>& subs)
{
    queueGame(CMD_VELKIN_UPGRADE_PAY,
              fields({{"MainIndex", norva::Value(mainIndex)}, {"SubIndexes", norva::Value(textList(subs))}}));
}

void reqMsgFunc_getVelkinUpgrade(const std::string& mainIndex, const std::vector<std::string>& subs)
{
    queueGame(CMD_VELKIN_UPGRADE,
              fields({{"MainIndex", norva::Value(mainIndex)}, {"SubIndexes", norva::Value(textList(subs))}}), true);
}

void reqMsgFunc_getSkillUpgrade(const std::string& heroIndex, double skillDBId, const std::vector<std::string>& subs)
{
    queueGame(CMD_SKILL_UPGRADE,
              fields({{"VelKinIndex", norva::Value(heroIndex)},
                      {"SkillDBId", norva::Value(skillDBId)},
                      {"SubIndexes", norva::Value(textList(subs))}}),
              true);
}

void reqMsgFunc_useSkill(double skillId)
{
    queueGame(CMD_USE_SKILL, fields({{"SkillId", norva::Value(skillId)}}));
}

void reqMsgFunc_missionStory(double missionId, double state)
{
    queueGame(CMD_MISSION_STORY, fields({{"MissionId", norva::Value(missionId)}, {"State", norva::Value(state)}}),
              true);
}

void reqMsgFunc_missionStart(double missionId, bool isRush)
{
    queueGame(CMD_MISSION_START, fields({{"MissionId", norva::Value(missionId)}, {"IsRush", norva::Value(isRush)}}),
              true);
}

void reqMsgFunc_missionEnd(double missionId, double missionHP, bool isWin, double time, double gold, double energy,
                           double diamond, const std::vector<std::string>& indexes)
{
    // The keys are part of the message itself, so their spelling can only be changed together with
    // the side that reads them.
    auto data = fields({{"MissionId", norva::Value(missionId)},
                        {"MissionHP", norva::Value(missionHP)},
                        {"IsWin", norva::Value(isWin)},
                        {"Time", norva::Value(time)},
                        {"Gold", norva::Value(gold)},
                        {"Enegy", norva::Value(energy)},
                        {"Diamond", norva::Value(diamond)}});
    // With no indexes the key is left out altogether; an empty list is not sent.
    if (!indexes.empty())
        data->set("VelkinIndexs", norva::Value(textList(indexes)));
    queueGame(CMD_MISSION_END, data, true);
}

void reqMsgFunc_missionUnlock(double missionId)
{
    queueGame(CMD_MISSION_UNLOCK, fields({{"missionId", norva::Value(missionId)}}), true);
}

void reqMsgFunc_getLotteryList()
{
    queueGame(CMD_LOTTERY_LIST);
}

void reqMsgFunc_getLottery(double type)
{
    queueGame(CMD_LOTTERY, fields({{"LotteryType", norva::Value(type)}}), true);
}

void reqMsgFunc_getComboLottery(double type)
{
    queueGame(CMD_LOTTERY_COMBO, fields({{"LotteryType", norva::Value(type)}}), true);
}

void reqMsgFunc_getLotteryReceive()
{
    // The null only fills the place before the hook argument; the message carries no data.
    queueGame(CMD_LOTTERY_RECEIVE, nullptr, true);
}

void reqMsgFunc_getBuyInfo(double type)
{
    queueGame(CMD_BUY_INFO, fields({{"Type", norva::Value(type)}}), true);
}

void reqMsgFunc_getBuy(double type)
{
    queueGame(CMD_BUY, fields({{"Type", norva::Value(type)}}), true);
}

void reqMsgFunc_getMission()
{
    queueGame(CMD_MISSION_LIST, nullptr, true);
}

void reqMsgFunc_getCollect(double gameLevelId)
{
    queueGame(CMD_COLLECT, fields({{"GameLevelId", norva::Value(gameLevelId)}}), true);
}

void reqMsgFunc_mailList()
{
    queueGame(CMD_MAIL_LIST);
}

void reqMsgFunc_mailDetail()
{
    queueGame(CMD_MAIL_DETAIL);
}

// Only Action is present in every request. A nil itemIndex or list leaves its key out, so an
// action on a list alone sends just Action and List.
void reqMsgFunc_mailAction(double action, const norva::Value& itemIndex, const norva::Value& list)
{
    auto data = fields({{"Action", norva::Value(action)}});
    if (!itemIndex.isNil())
        data->set("ItemIndex", itemIndex);
    if (!list.isNil())
        data->set("List", list);
    queueGame(CMD_MAIL_ACTION, data, true);
}

void reqMsgFunc_sign()
{
    queueGame(CMD_SIGN);
}

// CMD_BUY_ITEM is shared by three kinds of request that differ only in their fields: a plain
// purchase sends the store id alone, a chapter unlock adds the mission id, and a grant adds the
// count and possibly a tip.
void reqMsgFunc_buyItem(double storeId)
{
    queueGame(CMD_BUY_ITEM, fields({{"StoreID", norva::Value(storeId)}}));
}

void reqMsgFunc_buyChapterUnlock(double missionId)
{
    // The store id is taken from UnlockLevelConfig, so the caller chooses only the mission.
    queueGame(CMD_BUY_ITEM, fields({{FIELD_STORE_ID, norva::Value(UnlockLevelConfig().storeId)},
                                    {FIELD_MISSION_ID, norva::Value(missionId)}}));
}

void reqMsgFunc_rmbBuyItem(double storeId, const std::optional<std::string>& orderNo)
{
    auto data = fields({{"StoreID", norva::Value(storeId)}});
    // Without an order number the field is absent, which keeps it distinct from an empty number.
    if (orderNo)
        data->set(FIELD_ORDER_NO, norva::Value(*orderNo));
    queueGame(CMD_RMB_BUY_ITEM, data);
}

void reqMsgFunc_timeReward(bool refresh)
{
    queueGame(CMD_TIME_REWARD, fields({{FIELD_REFRESH, norva::Value(refresh)}}));
}

void reqMsgFunc_relive()
{
    queueGame(CMD_RELIVE);
}

void reqMsgFunc_AddItem(double storeId, double count)
{
    // Checked before the cast below, because converting a double outside the range of int is
    // undefined. A fractional id such as 2.5 is refused here, where the cast would silently turn
    // it into 2.
    if (!std::isfinite(storeId) || storeId != std::floor(storeId) || storeId < 1 ||
        storeId > std::numeric_limits<std::int32_t>::max()) {
        norva::Log::e("reqMsgFunc_AddItem", "store id refused:", storeId);
        return;
    }
    int id = static_cast<int>(storeId);
    // The tip is the item's own text with the count filled in. If there is no formatted text, an
    // empty tip is sent, so an item grant has the tip field in any case.
    std::optional<std::string> tip = norva::lstring::format(addItemTip(id), {norva::Value(count)});
    grantStoreRow(id, norva::Value(count), tip.value_or(""), "GOLD_LIMIT", "reqMsgFunc_AddItem");
}

// The count stays a Value down to validGrantCount, which refuses anything that is not a number;
// the caller need not check it first.
void reqMsgFunc_AddGold(const norva::Value& count, const std::optional<std::string>& tip)
{
    grantStoreRow(STORE_ID_ADD_GOLD, count, tip, "GOLD_LIMIT", "reqMsgFunc_AddGold");
}

// Takes the same path as reqMsgFunc_AddGold, with the diamond row and DIAMOND_LIMIT as the upper
// bound.
void reqMsgFunc_AddDiamond(const norva::Value& count, const std::optional<std::string>& tip)
{
    grantStoreRow(STORE_ID_ADD_DIAMOND, count, tip, "DIAMOND_LIMIT", "reqMsgFunc_AddDiamond");
}

void installMessageFuncs()
{
    // The slot passes a table pointer, while reqMsgFunc_mailAction expects a Value. A null pointer
    // becomes a nil list, which that function then leaves out of the request.
    mailSeams().reqMailAction = [](int action, const norva::Value& itemIndex, const norva::TablePtr& indexes) {
        norva::Value list;
        if (indexes)
            list = norva::Value(indexes);
        reqMsgFunc_mailAction(action, itemIndex, list);
    };
}

} // namespace velkin
