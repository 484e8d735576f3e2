// The lottery, the store purchase and the grant of a store row without a charge.

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/sdk/SdkBridge.h"
#include "games/server/VelkinParseFuncs.h"
#include "games/server/VelkinStaticAward.h"
#include "games/server/VelkinStruct.h"
#include "games/server/VelkinSys.h"
#include "games/server/VelkinUser.h"
#include "games/server/VelkinVars.h"
#include "games/server/utilStruct.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Application.h"
#include "norva/core/Table.h"
#include "norva/lang/string.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Env.h"

#include <algorithm>
#include <limits>

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;
using utilStruct::RequestReader;
using utilStruct::wholeInt32;

namespace {

constexpr int lottery_PAY_GOLD = 1;
constexpr int lottery_PAY_DIAMOND = 2;

std::int32_t itemType(const char* name)
{
    return wholeInt32(constValue(name)).value_or(0);
}

long long constAmount(const char* name)
{
    return utilStruct::wholeInt64(constValue(name)).value_or(0);
}

// ---- Lottery ----

struct Draw {
    int respCmd;
    const char* goldPrice;
    const char* diamondPrice;
    const char* reason;
    int rolls;
    int counted;
};

HandlerOutcome lotteryDraw(FakeServer& server, const Draw& draw, std::int32_t lotteryType)
{
    VelkinUser* user = gServerUser().get();
    if (!user)
        return noPlayerRecord();
    auto refuse = [&](int code, const std::string& desc) {
        sendFrame(server, draw.respCmd, Value(utilStruct::NewCommonResultMsg(code, desc)));
        return HandlerOutcome::ok();
    };
    if (user->VelkinCapacity() <= 0)
        return refuse(30, serverText(124));
    long long price = 0;
    Value dropId;
    bool gold = lotteryType == lottery_PAY_GOLD;
    if (gold) {
        price = constAmount(draw.goldPrice);
        if (user->Gold < price)
            return refuse(10, serverText(120, {Value(price)}));
        dropId = constValue("lotteryDropIdGold");
    } else if (lotteryType == lottery_PAY_DIAMOND) {
        price = constAmount(draw.diamondPrice);
        if (user->Diamond < price)
            return refuse(20, serverText(121, {Value(price)}));
        dropId = constValue("lotteryDropIdDiamond");
    } else {
        return HandlerOutcome::error(
            utilStruct::Error("unknow lotteryType=%d,uid=%d", {Value(lotteryType), Value(user->Id)}));
    }
    // Every roll is made before the price is taken: a roll error leaves nothing paid.
    std::vector<DropOutPtr> rolls;
    for (int i = 0; i < draw.rolls; ++i) {
        auto [rec, err] = drop_makeDropFromDropID(user, dropId, nullptr, true);
        if (err)
            return HandlerOutcome::error(utilStruct::Error("扭蛋 ERROR: %s", {Value(*err)}));
        rolls.push_back(rec);
    }
    TablePtr awards = Table::make();
    if (rolls.front()) {
        MakeDatas(*rolls.front());
        awards = rolls.front()->Datas;
    }
    std::vector<VelkinPtr> heroes;
    if (draw.rolls == 1) {
        if (rolls.front())
            heroes = rolls.front()->Velkins;
    } else {
        auto list = listOf();
        for (const auto& rec : rolls)
            if (rec && !rec->Velkins.empty()) {
                heroes.push_back(rec->Velkins.front());
                list->push(Value(rec->Velkins.front()->toTable()));
            }
        if (heroes.empty())
            awards->set(DROP_CON_INDEX_VELKIN, Value());
        else
            awards->set(DROP_CON_INDEX_VELKIN, Value(list));
    }
    if (gold)
        user->GoldChange(-price, draw.reason);
    else
        user->DiamondChange(-price, draw.reason);
    user->LotteryCount = static_cast<std::int32_t>(std::min<long long>(
        std::numeric_limits<std::int32_t>::max(), static_cast<long long>(user->LotteryCount) + draw.counted));
    respMsgGetBaseInfo(server, *user);
    for (const auto& hero : heroes)
        user->VelkinAdd(hero, false);
    user->ToDB(velkin_DB_FLAG_BASE);
    auto msg = utilStruct::NewCommonResultMsg(0, serverText(122));
    msg->set("Data", Value(Table::record({{"Awards", Value(awards)}})));
    sendFrame(server, draw.respCmd, Value(msg));
    return HandlerOutcome::ok();
}

} // namespace

HandlerOutcome respMsgLottery(FakeServer& server, std::int32_t lotteryType)
{
    return lotteryDraw(server, {CMD_LOTTERY_RESP, "lotteryPayGold", "lotteryPayDiamond", "扭蛋", 1, 1},
                       lotteryType);
}

HandlerOutcome respMsgLotteryCombo(FakeServer& server, std::int32_t lotteryType)
{
    int rolls = static_cast<int>(std::clamp<long long>(constAmount("COMBO_LOTTERY"), 1, 100));
    return lotteryDraw(
        server,
        {CMD_LOTTERY_COMBO_RESP, "lotteryPayComboGold", "lotteryPayComboDiamond", "十连扭", rolls, 10},
        lotteryType);
}

HandlerOutcome parseLottery(FakeServer& server, const MsgRecord& message)
{
    return withRequest(message, [&](const RequestReader& req) {
        return respMsgLottery(server, req.number("LotteryType").value_or(0));
    });
}

HandlerOutcome parseLotteryCombo(FakeServer& server, const MsgRecord& message)
{
    return withRequest(message, [&](const RequestReader& req) {
        return respMsgLotteryCombo(server, req.number("LotteryType").value_or(0));
    });
}

HandlerOutcome respMsgLotteryReceive(FakeServer& server)
{
    VelkinUser* user = gServerUser().get();
    if (!user)
        return noPlayerRecord();
    long long threshold = constAmount("LOTTERY_BY_DIAMOND");
    if (threshold > 0 && user->LotteryCount >= threshold) {
        user->LotteryCount = static_cast<std::int32_t>(user->LotteryCount - threshold);
        user->DiamondChange(constAmount("LOTTERY_RECEIVE_DIAMOND"), "领取扭蛋额外奖励");
        respMsgGetBaseInfo(server, *user);
    }
    user->ToDB(velkin_DB_FLAG_BASE);
    sendFrame(server, CMD_LOTTERY_RECEIVE_RESP, Value(Table::make()));
    return HandlerOutcome::ok();
}

HandlerOutcome parseLotteryReceive(FakeServer& server, const MsgRecord&)
{
    return respMsgLotteryReceive(server);
}

// ---- Store ----

namespace {

// A store row read once, whole numbers checked.
struct StoreRow {
    TablePtr row;
    std::int32_t storeId = 0;
    std::int32_t itemId = 0, type = 0, priceType = 0, price = 0, count = 0;
    std::int32_t limit = -1;
    bool limitValid = true;
    bool complete = false;
};

StoreRow readRow(std::int32_t storeId)
{
    StoreRow r;
    r.storeId = storeId;
    r.row = gfGetStoreData(Value(storeId)).asTable();
    if (!r.row)
        return r;
    auto field = [&](const char* key, std::int32_t& out) {
        auto n = wholeInt32(r.row->get(key));
        if (n)
            out = *n;
        return n.has_value();
    };
    r.complete = field("ItemID", r.itemId) & field("Type", r.type) & field("PriceType", r.priceType) &
                 field("Price", r.price) & field("Count", r.count);
    if (r.row->has("Limit")) {
        auto n = wholeInt32(r.row->get("Limit"));
        r.limitValid = n && *n >= -1;
        r.limit = n.value_or(-1);
    }
    return r;
}

enum class Grant { Gold, Diamond, Nothing, Hero, Skill, Bundle, Unknown };

Grant grantOf(std::int32_t type)
{
    if (type == itemType("drop_ITEM_GOLD"))
        return Grant::Gold;
    if (type == itemType("drop_ITEM_DIAMOND"))
        return Grant::Diamond;
    if (type == itemType("drop_ITEM_BOX") || type == itemType("drop_ITEM_ENERGY") ||
        type == itemType("drop_ITEM_POWER"))
        return Grant::Nothing;
    if (type == itemType("drop_ITEM_VELKIN"))
        return Grant::Hero;
    if (type == itemType("drop_ITEM_SK_ELE") || type == itemType("drop_ITEM_SK_FIRE") ||
        type == itemType("drop_ITEM_SK_ICE") || type == itemType("drop_ITEM_SK_TRANCE"))
        return Grant::Skill;
    if (type == itemType("drop_ITEM_STATICAWARD"))
        return Grant::Bundle;
    return Grant::Unknown;
}

// A store refusal: Code 0 and the text, no Datas. The dispatcher counts it a success, the log a
// refusal.
HandlerOutcome storeRefusal(FakeServer& server, std::int32_t storeId, int textId,
                            std::initializer_list<Value> values = {})
{
    norva::Log::w("VelkinServer: store request refused, storeID", storeId, "text", textId);
    sendFrame(server, CMD_BUY_ITEM_RESP,
              Value(utilStruct::NewCommonResultMsg(0, serverText(textId, values))));
    return HandlerOutcome::ok();
}

// What the row's purchase grants, with the reply's award table; the hero is made beforehand.
TablePtr grantRow(VelkinUser& user, const StoreRow& r, Grant grant, const VelkinPtr& hero, bool force)
{
    auto forClient = Table::make();
    auto wrapped = Table::record({{"DataForClient", Value(forClient)}});
    switch (grant) {
    case Grant::Gold:
        user.GoldChange(r.count, "购买金币");
        break;
    case Grant::Diamond:
        user.DiamondChange(r.count, "购买钻石");
        break;
    case Grant::Nothing:
    case Grant::Unknown:
        break;
    case Grant::Hero:
        if (!user.VelkinAdd(hero, force))
            return nullptr;
        forClient->set(DROP_CON_INDEX_VELKIN, Value(hero->toTable()));
        break;
    case Grant::Skill: {
        (void)user.SkillPointChange(Value(r.type), r.count);
        auto sp = Table::make();
        for (const auto& [k, v] : user.SkillPoints)
            sp->set(Value(k), Value(v));
        forClient->set(DROP_CON_SKILL_POINT, Value(sp));
        break;
    }
    case Grant::Bundle: {
        TablePtr last = Table::make();
        for (std::int32_t i = 0; i < r.count; ++i) {
            VelkinStaticAward bundle{Value(r.itemId)};
            bundle.buildAward(&user);
            bundle.makeDataForClient();
            bundle.doAward(&user);
            last = bundle.DataForClient;
        }
        return last;
    }
    }
    return wrapped;
}

std::string doneText(const StoreRow& r, std::int32_t bought)
{
    std::string desc = serverText(169);
    if (r.limit != -1)
        desc = serverText(170, {Value(std::max(0, r.limit - bought))});
    const Value& tip = r.row->get("Tip");
    if (!tip.isNil() && !(tip.isString() && tip.asString() == "N"))
        desc = tip.isString() ? tip.asString() : norva::toText(tip);
    return desc;
}

HandlerOutcome storeGrant(FakeServer& server, std::int32_t storeId, bool charged)
{
    VelkinUser* user = gServerUser().get();
    if (!user)
        return noPlayerRecord();
    StoreRow r = readRow(storeId);
    if (!r.row)
        return storeRefusal(server, storeId, 161);
    std::int32_t bought = 0;
    if (auto it = user->StoryLimit.find(storeId); it != user->StoryLimit.end())
        bought = it->second;
    bool boughtBefore = user->StoryLimit.count(storeId) > 0;
    if (r.limitValid && r.limit != -1 && boughtBefore && bought >= r.limit)
        return storeRefusal(server, storeId, 171);
    if (!r.complete || r.price < 0 || !r.limitValid || (!charged && r.count < 1))
        return storeRefusal(server, storeId, 162);

    bool payGold = false, payDiamond = false;
    if (charged) {
        switch (r.priceType) {
        case 1:
            if (user->Gold < r.price)
                return storeRefusal(server, storeId, 165, {Value(user->Gold), Value(r.price)});
            payGold = true;
            break;
        case 2:
            if (user->Diamond < r.price)
                return storeRefusal(server, storeId, 166, {Value(user->Diamond), Value(r.price)});
            payDiamond = true;
            break;
        case 3:
            if (norva::Application::get().isMobile() && gHaveSdk) {
                const Value& desc = r.row->get("Desc");
                std::string text =
                    (desc.isString() ? desc.asString() : norva::toText(desc)) + norva::toText(Value(r.count));
                gfSdkReq_OpenPay(r.price, text, r.storeId, plat::Env::generateGuid());
                return HandlerOutcome::ok();
            }
            return storeRefusal(server, storeId, 163);
        default:
            // A price type the store does not know would make the row free.
            return storeRefusal(server, storeId, 162);
        }
    }

    // The grant's refusals come before the payment, so nothing has to be given back.
    Grant grant = grantOf(r.type);
    if (grant == Grant::Unknown)
        return storeRefusal(server, storeId, 164);
    VelkinPtr hero;
    if (grant == Grant::Hero) {
        if (charged && static_cast<long long>(user->VelkinListSize) + r.count > user->BagMax)
            return storeRefusal(server, storeId, 168);
        hero = velkin_createVelkin(user, Value(r.itemId));
        if (!hero)
            return storeRefusal(server, storeId, 167);
    }
    if (payGold)
        user->GoldChange(-static_cast<long long>(r.price), "购买物品扣除");
    if (payDiamond)
        user->DiamondChange(-static_cast<long long>(r.price), "购买物品扣除");
    TablePtr awards = grantRow(*user, r, grant, hero, !charged);
    if (!awards) {
        if (payGold)
            user->GoldChange(r.price, "购买失败返回货币");
        if (payDiamond)
            user->DiamondChange(r.price, "购买失败返回货币");
        return storeRefusal(server, storeId, 168);
    }

    user->StoryLimit[storeId] = bought + 1;
    user->ToDB(velkin_DB_FLAG_BUY_INFO);
    std::string desc = doneText(r, bought + 1);
    respMsgGetBaseInfo(server, *user);
    std::string idText = norva::toText(Value(storeId));
    if (gHaveSdk)
        gfSdkReq_BuyItem(Value(r.itemId), Value(r.type), Value(r.count), Value(r.price), Value(r.priceType),
                         (charged ? "商城购买，商城id:" : "mall,storeID:") + idText);
    auto datas = Table::record({{"Awards", Value(awards)}});
    if (charged) {
        datas->set("storeID", Value(storeId));
    } else if (gHaveSdk) {
        if (auto custom = gfGetDataCustom(); custom && custom->number("firstRewardState") == 0) {
            custom->set("firstRewardState", Value(1));
            gfSaveDataCustom();
        }
    }
    auto msg = utilStruct::NewCommonResultMsg(0, desc);
    msg->set("Datas", Value(datas));
    sendFrame(server, CMD_BUY_ITEM_RESP, Value(msg));
    return HandlerOutcome::ok();
}

HandlerOutcome readStoreRequest(FakeServer& server, const MsgRecord& message, bool charged)
{
    return withRequest(message, [&](const RequestReader& req) {
        auto id = req.number("StoreID");
        if (!id)
            return HandlerOutcome::error("msg.Data.StoreID is nil");
        return charged ? respBuyItem(server, *id) : respRmbBuyItem(server, *id);
    });
}

} // namespace

HandlerOutcome respBuyItem(FakeServer& server, std::int32_t storeId)
{
    return storeGrant(server, storeId, true);
}

HandlerOutcome respRmbBuyItem(FakeServer& server, std::int32_t storeId)
{
    return storeGrant(server, storeId, false);
}

HandlerOutcome parseBuyItem(FakeServer& server, const MsgRecord& message)
{
    return readStoreRequest(server, message, true);
}

HandlerOutcome parseRmbBuyItem(FakeServer& server, const MsgRecord& message)
{
    return readStoreRequest(server, message, false);
}

} // namespace velkin
