/*
 * Exchanges JSON commands with the host platform. Requests build a table and pass it to
 * sdkCallHostBridge, which sends it synchronously; gfSdkReq_MoreGameExist hands back the immediate
 * reply, while the other requests drop it. Text from the host enters through sdkHostCallBridge,
 * which picks a handler by command name. installSdkBridge connects that incoming path; requests do
 * not depend on it. Without a bridge, requests send nothing.
 */
#include "games/sdk/SdkBridge.h"

#include "games/protocol/GameProtocol.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "norva/core/Application.h"
#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "norva/lang/string.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Env.h"
#include "platform/HostBridge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

// Makes a new table from name and value pairs; a nested record has to be wrapped in a Value by the
// caller.
TablePtr record(std::initializer_list<std::pair<std::string_view, Value>> f)
{
    return std::make_shared<Table>(f);
}

using RespFn = void (*)(const Value&);
// Maps the host's command names to their handlers. It is built at the first call, so it does not
// depend on the order of static initialisation. The lookup is exact and case-sensitive, and a
// command without an entry here is logged and dropped.
const std::map<std::string, RespFn>& respTable()
{
    static const std::map<std::string, RespFn> t = {
        {"/c/channelInfoResult", &gfSdkResp_ChannelInfoResult},
        {"/c/payResult", &gfSdkResp_PayResult},
        {"/adv/resultPoint", &gfSdkResp_GetPointResult},
        {"/adv/resultConsume", &gfSdkResp_ConsumePointResult},
        {"/cdk/resultGetCdkey", &gfSdkResp_GetCDKeyResult},
        {"/cdk/resultUseCdkey", &gfSdkResp_UseCDKeyResult},
    };
    return t;
}

} // namespace

// Wraps the command as an object with the keys cmd and data and returns the bridge's answer. An
// empty result can mean that there is no bridge or that the data cannot be written as JSON; only
// the second is logged, so a run without a host stays quiet.
std::optional<std::string> sdkCallHostBridge(const std::string& cmd, const Value& data)
{
    const auto& bridge = plat::hostBridge();
    if (!bridge)
        return std::nullopt;
    auto json = norva::toJson(Value(record({{"cmd", Value(cmd)}, {"data", data}})));
    if (!json) {
        norva::Log::e("sdkCallHostBridge: the command cannot be written as JSON:", cmd);
        return std::nullopt;
    }
    return bridge->call(*json);
}

// Accepts a JSON table whose cmd is a string found in respTable; anything else is logged and
// ignored. For example, a cmd of /c/payResult hands data to gfSdkResp_PayResult. The data is
// passed on unchecked, so each handler has to deal with its shape itself.
void sdkHostCallBridge(const std::string& text)
{
    auto parsed = norva::parseJson(text);
    if (!parsed || !parsed->isTable()) {
        norva::Log::e("the parms is not json: " + text);
        return;
    }
    Value cmd = parsed->asTable()->get("cmd");
    Value data = parsed->asTable()->get("data");
    // The type test comes before asString, so a missing or numeric cmd ends in the same log line
    // as an unknown command.
    auto it = cmd.isString() ? respTable().find(cmd.asString()) : respTable().end();
    if (it == respTable().end()) {
        norva::Log::e("sdkHostCallBridge: no handler for the host command", cmd, norva::toJson(data).value_or(""));
        return;
    }
    it->second(data);
}

void installSdkBridge()
{
    // On other platforms the listener is not set, though requests still go out if a bridge exists.
    // The bridge is tested first because the next line dereferences it.
    if (plat::hostBridge() && norva::Application::get().isMobile())
        plat::hostBridge()->setListener(&sdkHostCallBridge);
}

// Prefers the uid stored in the custom data, then the device id, then the open device id. An id
// taken from the device is stored at once, so later calls keep returning it even if the device
// reports another. If both device ids are empty, the result is empty and nothing is stored, so the
// next call tries again. Without custom data the id is worked out anew on every call.
std::string gfGetUid()
{
    auto custom = gfGetDataCustom();
    if (custom && custom->get("uid").isString() && !custom->get("uid").asString().empty())
        return custom->get("uid").asString();
    const auto& info = plat::Env::info();
    std::string uid = !info.deviceId.empty() ? info.deviceId : info.openDeviceId;
    if (custom && !uid.empty()) {
        custom->set("uid", Value(uid));
        gfSaveDataCustom();
    }
    return uid;
}

void gfSdkReq_Version()
{
    sdkCallHostBridge(gSdkCmd_SetVersion, Value(gSdkVerSion));
}

void gfSdkReq_OpenLogin()
{
    sdkCallHostBridge(gSdkCmd_OpenLogin, Value(""));
}

std::string sdkOrderNumber(const std::string& orderId)
{
    return orderNumberOf(orderId);
}

// Drops each tag from its opening to its closing bracket: "<black>Gem</> x5" becomes "Gem x5". A
// closing bracket outside a tag is kept, while an unclosed opening one swallows the rest of the
// text. Working by bytes does not damage UTF-8, since no byte of a multi-byte character equals
// either bracket.
std::string sdkStripMarkup(const std::string& text)
{
    std::string out;
    bool inTag = false;
    for (char c : text) {
        if (c == '<')
            inTag = true;
        else if (c == '>' && inTag)
            inTag = false;
        else if (!inTag)
            out += c;
    }
    return out;
}

// With no network connection it posts a tip and returns before the host is contacted.
void gfSdkReq_OpenPay(double price, const std::string& text, double storeId, const std::string& orderId)
{
    if (plat::Env::info().connection == plat::ConnectionType::None) {
        norva::MsgManager::get().postMsg(MSG_ADD_TIP, Value("<tip>请开启网络连接!</>"));
        return;
    }
    std::string name = sdkStripMarkup(text);
    // Rounding is needed because the product can fall just short of a whole number: 0.29 * 100
    // gives 28.999999999999996 in a double, which becomes 29.
    std::string hundredths = norva::toText(Value(std::round(price * 100)));
    auto base = gfGetBaseInfo();
    // Price and total are equal because the amount is fixed at 1. Numbers travel as text here, and
    // the name has its markup removed because it was written for the game's own text display.
    auto payInfo = record({{"amount", Value("1")},
                           {"price", Value(hundredths)},
                           {"total", Value(hundredths)},
                           {"exp", Value(name)},
                           {"info", Value(name)},
                           {"name", Value(name)},
                           {"number", Value(norva::toText(Value(storeId)))},
                           {"orderno", Value(sdkOrderNumber(orderId))}});
    // The money field is the diamond balance, or 0 when there is no base info.
    auto userInfo = record({{"partyName", Value("")},
                            {"serverName", Value("")},
                            {"roleLv", Value("0")},
                            {"vipLv", Value("0")},
                            {"money", Value(norva::toText(base ? base->get("diamond") : Value(0)))},
                            {"roleName", Value(SDK_GAME_TITLE)},
                            {"roleId", Value(gfGetUid())}});
    sdkCallHostBridge(gSdkCmd_OpenPay, Value(record({{"payInfo", Value(payInfo)}, {"userInfo", Value(userInfo)}})));
}

// Sends the name of the more-game command as the data of the exist command and returns the host's
// answer unparsed; the result is empty when there is no bridge.
std::optional<std::string> gfSdkReq_MoreGameExist()
{
    return sdkCallHostBridge(gSdkCmd_Exist, Value(gSdkCmd_MoreGame));
}

void gfSdkReq_Login()
{
    sdkCallHostBridge(gSdkCmd_Login, Value(record({{"roleId", Value(gfGetUid())}})));
}

void gfSdkReq_Quit()
{
    sdkCallHostBridge(gSdkCmd_AuthQuit, Value(record({{"roleId", Value(gfGetUid())}})));
}

// Sends both balances as a list of records, each with a type and a money field; both count as 0
// when there is no base info.
void gfSdkReq_SetCharInfo()
{
    auto base = gfGetBaseInfo();
    auto money = Table::list({Value(record({{"type", Value("diamond")}, {"money", base ? base->get("diamond") : Value(0)}})),
                              Value(record({{"type", Value("gold")}, {"money", base ? base->get("gold") : Value(0)}}))});
    // Read once for the two fields below, which have to agree; the call may also store a new uid.
    std::string uid = gfGetUid();
    auto data = record({{"age", Value(0)},        {"gender", Value(0)},     {"roleCame", Value("")},
                        {"roleCamp", Value("")},  {"roleClass", Value("")}, {"roleLv", Value("")},
                        {"serverIndex", Value("")}, {"serverName", Value("")}, {"vipLv", Value("")},
                        {"uid", Value(uid)},      {"roleId", Value(uid)},   {"moneyMap", Value(money)}});
    sdkCallHostBridge(gSdkCmd_SetCharInfo, Value(data));
}

void gfSdkReq_MoreGame()
{
    sdkCallHostBridge(gSdkCmd_MoreGame, Value(""));
}

// The link is sent empty and the name is the fixed game title; only the other three fields come
// from the caller.
void gfSdkReq_Share(const std::string& caption, const std::string& description, const std::string& picture)
{
    sdkCallHostBridge(gSdkCmd_OpenShare, Value(record({{"link", Value("")},
                                                       {"name", Value(SDK_GAME_TITLE)},
                                                       {"caption", Value(caption)},
                                                       {"description", Value(description)},
                                                       {"picture", Value(picture)}})));
}

void gfSdkReq_OpenOfferWall()
{
    sdkCallHostBridge(gSdkCmd_OpenOfferWall, Value(""));
}

void gfSdkReq_TryToUsePoint()
{
    sdkCallHostBridge(gSdkCmd_GetPoint, Value(""));
}

// The points go out as a number, unlike the payment fields, which are text.
void gfSdkReq_ConsumePoint(double points)
{
    sdkCallHostBridge(gSdkCmd_ConsumePoint, Value(record({{"point", Value(points)}})));
}

void gfSdkReq_GetCDKey()
{
    // The key is roleid in lower case, while login and quit send roleId. JSON keys are
    // case-sensitive, so the two spellings are not interchangeable.
    sdkCallHostBridge(gSdkCmd_GetCDke, Value(record({{"roleid", Value(gfGetUid())}})));
}

void gfSdkReq_UseCDKey(const std::string& code)
{
    sdkCallHostBridge(gSdkCmd_UseCDke, Value(record({{"roleid", Value(gfGetUid())}, {"cdkey", Value(code)}})));
}

void gfSdkReq_BuyItem(const Value& itemId, const Value& itemType, const Value& count, const Value& price,
                      const Value& priceType, const std::string& buyType)
{
    // Puts a label before the value: an itemId of "a7" goes out as "道具ID:a7". If formatting fails
    // the field becomes empty text and the command is still sent. The count bypasses this and
    // keeps its own type.
    auto fmt = [](const char* f, const Value& v) { return norva::lstring::format(f, {v}).value_or(""); };
    sdkCallHostBridge(gSdkCmd_BuyItem, Value(record({{"itemId", Value(fmt("道具ID:%s", itemId))},
                                                     {"itemType", Value(fmt("道具类型:%s", itemType))},
                                                     {"itemCnt", count},
                                                     {"vituralCurrency", Value(fmt("虚拟币:%s", price))},
                                                     {"currencyType", Value(fmt("虚拟币类型:%s", priceType))},
                                                     {"buyType", Value(buyType)}})));
}

// The amounts are cast to double, which is exact for whole numbers up to 2^53 (9007199254740992);
// beyond that they may be rounded.
void gfSdkReq_ChangeMoney(const std::string& reason, long long delta, long long left, const std::string& moneyType)
{
    sdkCallHostBridge(gSdkCmd_ChangeMoney, Value(record({{"reason", Value(reason)},
                                                         {"money", Value(static_cast<double>(delta))},
                                                         {"left", Value(static_cast<double>(left))},
                                                         {"moneyType", Value(moneyType)}})));
}

// The same level text fills both levelNumber and levelId.
void gfSdkReq_SetLevel(int status, const std::string& level, const std::string& msg)
{
    sdkCallHostBridge(gSdkCmd_SetLevel, Value(record({{"status", Value(status)},
                                                      {"levelNumber", Value(level)},
                                                      {"levelId", Value(level)},
                                                      {"msg", Value(msg)}})));
}

// The map is nested as given; if it cannot be written as JSON, sdkCallHostBridge logs that and
// nothing is sent.
void gfSdkReq_EventMore(const std::string& eventId, const Value& map)
{
    sdkCallHostBridge(gSdkCmd_EventMore, Value(record({{"eventId", Value(eventId)}, {"map", map}})));
}

void gfSdkReq_ChangeItem()
{
    sdkCallHostBridge(gSdkCmd_ChangeItem, Value(record({{"itemCnt", Value(0)},
                                                        {"itemId", Value("")},
                                                        {"itemType", Value("")},
                                                        {"reason", Value("")}})));
}

void gfSdkReq_Task()
{
    sdkCallHostBridge(gSdkCmd_Task, Value(record({{"reason", Value("")},
                                                  {"taskId", Value("")},
                                                  {"status", Value(0)},
                                                  {"type", Value(1)}})));
}

void gfSdkReq_EventCount()
{
    sdkCallHostBridge(gSdkCmd_EventCount, Value(record({{"eventId", Value("")}, {"isHigh", Value("")}})));
}

// The map is a new empty table on each call, so no two messages share one.
void gfSdkReq_EventDuration()
{
    sdkCallHostBridge(gSdkCmd_EventDuration,
                      Value(record({{"duration", Value("")}, {"eventId", Value("")}, {"map", Value(Table::make())}})));
}

void gfSdkReq_SetEvent()
{
    sdkCallHostBridge(gSdkCmd_SetEvent, Value(record({{"eventId", Value("")},
                                                      {"flag", Value("")},
                                                      {"status", Value(0)},
                                                      {"map", Value(Table::make())}})));
}

} // namespace velkin
