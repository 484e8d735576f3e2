// The host's calls into the game: channel settings, payment, offer-wall points and gift codes.
// They answer with the game's requests, so they rank above the requests and the responses of
// the network messages, while the requests to the host stay low for every module to call.
#include "games/sdk/SdkBridge.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/model/Sound.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Table.h"
#include "norva/lang/string.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>
#include <cstdio>

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

// Data that is no table gives nil, so lookups can be chained: in gfSdkResp_PayResult a missing
// "payData" or "payInfo" ends as a nil field instead of a null access.
Value field(const Value& data, const char* key)
{
    auto t = data.asTable();
    return t ? t->get(key) : Value();
}

// A number, or a text holding one.
std::optional<double> numberOf(const Value& v)
{
    // An infinite or NaN number falls through to nothing, like a nil or a table. Because text is
    // parsed too, a "code" sent as 1 or as "1" passes the same test in the handlers below.
    if (v.isNumber() && std::isfinite(v.asNumber()))
        return v.asNumber();
    if (v.isString())
        return norva::parseNumber(v.asString());
    return std::nullopt;
}

std::string textOf(const Value& v)
{
    // A nil gives empty text, so an answer without "msg" shows an empty tip rather than the word
    // for nil.
    return v.isString() ? v.asString() : (v.isNil() ? std::string() : norva::toText(v));
}

void post(std::string_view id, Value a = Value())
{
    norva::MsgManager::get().postMsg(id, std::move(a));
}

} // namespace

// One host flag drives both music and sound effects. A missing "isMusicEnabled" counts as on,
// while the two other settings count as off when missing.
void gfSdkResp_ChannelInfoResult(const Value& data)
{
    gMoreGameExist = field(data, "isMoreGameEnabled").asBool(false);
    gConfirmExitGame = field(data, "isConfirmExitEnabled").asBool(false);
    gMusicEnabled = field(data, "isMusicEnabled").asBool(true);
    auto flag = [](bool b) { return b ? "true" : "false"; };
    std::printf("more:%s exit:%s music:%s\n", flag(gMoreGameExist), flag(gConfirmExitGame), flag(gMusicEnabled));
    // The sound object may not exist yet; the globals and the saved setting are still updated
    // then.
    if (gSound()) {
        gSound()->setBGMEnabled(gMusicEnabled);
        gSound()->setSFXEnabled(gMusicEnabled);
    }
    // Both saved switches are overwritten with the host's flag, whatever the record held before.
    if (auto setting = gfGetDataSetting()) {
        setting->set("music", Value(gMusicEnabled));
        setting->set("sound", Value(gMusicEnabled));
        gfSaveDataSetting();
    }
}

// Code 1 is a paid order, 0 a cancelled one, and anything else, a missing or unreadable code
// included, a failure shown with the host's own text. Each outcome posts one success or failure
// message carrying the store id.
void gfSdkResp_PayResult(const Value& data)
{
    Value payData = field(data, "payData");
    auto storeId = numberOf(field(field(payData, "payInfo"), "number"));
    const Value orderNo = field(field(payData, "payInfo"), "orderno");
    // Stays nil when the answer names no store id, so listeners to the payment messages must cope
    // with a nil id.
    Value id = storeId ? Value(*storeId) : Value();
    auto code = numberOf(field(data, "code"));
    if (code && *code == 1) {
        if (storeId)
            reqMsgFunc_rmbBuyItem(*storeId, orderNo.isString() ? std::optional(orderNo.asString()) : std::nullopt);
        else
            norva::Log::e("gfSdkResp_PayResult: the paid order names no store id");
        post(MSG_RMB_PAY_SUC, id);
    } else if (code && *code == 0) {
        post(MSG_ADD_TIP, Value("<tip>取消支付</>"));
        post(MSG_RMB_PAY_FAL, id);
    } else {
        post(MSG_ADD_TIP, Value("<tip>" + textOf(field(data, "msg")) + "</>"));
        post(MSG_RMB_PAY_FAL, id);
    }
}

// First half of the offer-wall exchange: the points not yet consumed are sent back to the host as
// a consume request, and gold follows when gfSdkResp_ConsumePointResult gets the answer. With
// point 120 and consumed 100, the request is for 20.
void gfSdkResp_GetPointResult(const Value& data)
{
    auto code = numberOf(field(data, "code"));
    if (!code || *code != 1) {
        norva::Log::w("gfSdkResp_GetPointResult error, code:", field(data, "code"), "msg:", field(data, "msg"));
        return;
    }
    auto point = numberOf(field(data, "point"));
    auto consumed = numberOf(field(data, "consumed"));
    if (!point || !consumed) {
        norva::Log::w("gfSdkResp_GetPointResult error, point == nil or consumePoint = nil");
        return;
    }
    // Nothing left to consume ends the exchange here, without a request or a tip.
    if (*point - *consumed <= 0)
        return;
    gfSdkReq_ConsumePoint(*point - *consumed);
}

void gfSdkResp_ConsumePointResult(const Value& data)
{
    auto code = numberOf(field(data, "code"));
    if (!code || *code != 1) {
        norva::Log::w("gfSdkResp_ConsumePointResult error, code:", field(data, "code"), "msg:", field(data, "msg"));
        return;
    }
    // The gold granted is the amount the host reports as consumed, one gold for one point, not the
    // amount asked for earlier.
    auto points = numberOf(field(data, "consumePoints"));
    if (!points) {
        norva::Log::w("get consumed error, coin == nil");
        return;
    }
    std::string tip = norva::lstring::format("<tip_green>通过积分墙获得金币%s!</>", {Value(*points)}).value_or("");
    reqMsgFunc_AddGold(Value(*points), tip);
}

// A failed answer ends silently; a key is passed on only when it is non-empty text.
void gfSdkResp_GetCDKeyResult(const Value& data)
{
    auto code = numberOf(field(data, "code"));
    if (!code || *code != 1)
        return;
    Value key = field(data, "cdkey");
    if (!key.isString() || key.asString().empty()) {
        norva::Log::e("gfSdkResp_GetCDKeyResult err: invalid cdkey");
        return;
    }
    post(MSG_GET_CDKEY_SUC, key);
}

void gfSdkResp_UseCDKeyResult(const Value& data)
{
    auto code = numberOf(field(data, "code"));
    if (!code || *code != 1) {
        // The host's text goes in as a value and not as part of the format, so a percent sign in
        // it stays literal.
        post(MSG_ADD_TIP, Value(norva::lstring::format("<tip>%s</>", {Value(textOf(field(data, "msg")))}).value_or("")));
        post(MSG_USE_CDKEY_OVER);
        return;
    }
    // One "useCDKeyOver" per answer, after its grant requests, whatever it granted: the page
    // waits for exactly one.
    auto goods = field(data, "goods").asTable();
    if (!goods)
        norva::Log::e("gfSdkResp_UseCDKeyResult err: the answer lists no goods");
    // A missing goods list loops over an empty vector, so control still reaches the closing
    // message.
    for (const Value& g : goods ? goods->listPart() : std::vector<Value>{}) {
        auto id = numberOf(field(g, "goodsid"));
        // The clamp comes before the cast because converting a double outside the range of int is
        // undefined: 3000000000 becomes 2147483647. An id without a tip text counts as unknown,
        // and that entry is skipped while the rest are still granted.
        if (!id || addItemTip(static_cast<int>(std::clamp(*id, -1.0, 2147483647.0))).empty()) {
            norva::Log::e("gfSdkResp_UseCDKeyResult can't find goodsid err:", field(g, "goodsid"));
            continue;
        }
        auto count = numberOf(field(g, "count"));
        // A count the grant cannot carry is refused there.
        reqMsgFunc_AddItem(*id, count.value_or(NAN));
    }
    post(MSG_USE_CDKEY_OVER);
}

} // namespace velkin
