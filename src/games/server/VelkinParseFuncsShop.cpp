// The lottery, the store purchase and the grant of a store row without a charge.

#include "games/data/UnlockLevelConfig.h"
#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/protocol/GameProtocol.h"
#include "games/server/ServerPlatform.h"
#include "games/server/VelkinParseFuncs.h"
#include "games/server/VelkinStaticAward.h"
#include "games/server/VelkinStruct.h"
#include "games/server/VelkinSys.h"
#include "games/server/VelkinUser.h"
#include "games/server/VelkinVars.h"
#include "games/server/utilStruct.h"
#include "norva/core/Table.h"
#include "norva/lang/string.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"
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

// Sells lottery draws, store rows and re-rolls of the daily offers, and grants store rows that are
// not paid in game currency. Both lottery requests run through lotteryDraw, and both store
// requests through readStoreRequest and storeGrant, told apart by the charged flag. A real-money
// row passes storeGrant twice: the charged pass opens an order and asks the platform, the
// uncharged pass finds that order and grants it. Checks and rolls come before any balance changes,
// because few steps after a payment can be undone. The daily offers share their rolled amounts
// with the store through the user record.
constexpr int lottery_PAY_GOLD = 1;
constexpr int lottery_PAY_DIAMOND = 2;

std::int32_t itemType(const char* name)
{
    return wholeInt32(constValue(name)).value_or(0);
}

// A missing or fractional constant reads as 0, so callers where 0 would be harmful guard against
// it, as the combo's clamp and the receive threshold do.
long long constAmount(const char* name)
{
    return utilStruct::wholeInt64(constValue(name)).value_or(0);
}

// ---- Lottery ----

struct Draw {
    // What sets the single draw apart from the combo. The two prices are names of constants,
    // looked up at draw time; rolls is how many drops are made, and counted is what LotteryCount
    // gains, which need not be the same number.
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
    // Unlike sendRefusal, this returns ok: the client gets the code and text, and the message
    // still counts as handled.
    auto refuse = [&](int code, const std::string& desc) {
        sendFrame(server, draw.respCmd, Value(utilStruct::NewCommonResultMsg(code, desc)));
        return HandlerOutcome::ok();
    };
    // Tested before the lottery type and the price, so a user without room gets code 30 whatever
    // was asked.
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
        // An unknown type is an error outcome with no frame, not a refusal that the client can
        // show.
        return HandlerOutcome::error(
            utilStruct::Error("unknow lotteryType=%d,uid=%d", {Value(lotteryType), Value(user->Id)}));
    }
    // Every roll is made before the price is taken: a roll error leaves nothing paid.
    std::vector<DropOutPtr> rolls;
    for (int i = 0; i < draw.rolls; ++i) {
        auto [rec, err] = drop_makeDropFromDropID(user, dropId, nullptr, true);
        if (err)
            return HandlerOutcome::error(utilStruct::Error("扭蛋 ERROR: %s", {Value(*err)}));
        // A roll without an error may still be a null record, which is why each use below tests
        // it.
        rolls.push_back(rec);
    }
    // The award table is that of the first roll alone. In a combo its hero entry is replaced
    // below, so that the heroes of all rolls appear in it.
    TablePtr awards = Table::make();
    if (rolls.front()) {
        MakeDatas(*rolls.front());
        awards = rolls.front()->Datas;
    }
    std::vector<VelkinPtr> heroes;
    // A single draw gives all heroes of its record, a combo the first hero of each roll. Ten rolls
    // of which eight brought heroes add eight to the user and list the same eight in the reply.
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
        // Without heroes the entry is set to nil, not to an empty list.
        if (heroes.empty())
            awards->set(DROP_CON_INDEX_VELKIN, Value());
        else
            awards->set(DROP_CON_INDEX_VELKIN, Value(list));
    }
    if (gold)
        user->GoldChange(-price, draw.reason);
    else
        user->DiamondChange(-price, draw.reason);
    // The sum is made in 64 bits and capped: 2147483640 plus 10 is stored as 2147483647 instead of
    // wrapping to a negative count.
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
    // The lower bound of 1 keeps rolls.front() valid when the constant is missing, and the upper
    // bound limits the work of one request. The count still rises by 10, however many rolls are
    // made.
    int rolls = static_cast<int>(std::clamp<long long>(constAmount("COMBO_LOTTERY"), 1, 100));
    return lotteryDraw(
        server,
        {CMD_LOTTERY_COMBO_RESP, "lotteryPayComboGold", "lotteryPayComboDiamond", "十连扭", rolls, 10},
        lotteryType);
}

HandlerOutcome parseLottery(FakeServer& server, const MsgRecord& message)
{
    return withRequest(message, [&](const RequestReader& req) {
        // A missing type becomes 0, which matches no payment kind and ends in the unknown type
        // error.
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
    // The threshold must be positive, or a missing constant would pay out on each request. One
    // request pays once: with a threshold of 100 and a count of 250 the first leaves 150, the
    // second 50, and a third pays nothing.
    if (threshold > 0 && user->LotteryCount >= threshold) {
        user->LotteryCount = static_cast<std::int32_t>(user->LotteryCount - threshold);
        user->DiamondChange(constAmount("LOTTERY_RECEIVE_DIAMOND"), "领取扭蛋额外奖励");
        respMsgGetBaseInfo(server, *user);
    }
    user->ToDB(velkin_DB_FLAG_BASE);
    // The same empty reply is sent whether or not something was paid; the base info before it is
    // what shows a payment.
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
    // row is null when the store has no such id, and the other fields then keep their defaults.
    // complete says that all five numbers were whole; limitValid covers Limit separately, because
    // that field may be absent. A limit of -1 means none.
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
    // The single & is deliberate in effect: it evaluates all five reads, while && would stop at
    // the first bad field and leave later ones at 0.
    r.complete = field("ItemID", r.itemId) & field("Type", r.type) & field("PriceType", r.priceType) &
                 field("Price", r.price) & field("Count", r.count);
    if (r.row->has("Limit")) {
        auto n = wholeInt32(r.row->get("Limit"));
        // An absent Limit keeps -1 and is valid. One that is not whole, or is below -1, marks the
        // row invalid, and storeGrant then refuses it with text 162.
        r.limitValid = n && *n >= -1;
        r.limit = n.value_or(-1);
    }
    return r;
}

// What a store request asks beyond its row, as read: a field that is there but not of its kind
// is named in `bad`.
struct StoreRequest {
    // An empty optional means that the field was not sent, unless bad names it. The caller has to
    // look at bad before trusting an empty value.
    std::int32_t storeId = 0;
    std::optional<std::int32_t> count;
    std::optional<std::string> tip;
    std::optional<std::int32_t> missionId;
    std::optional<std::string> orderNo;
    const char* bad = nullptr;
};

// What a row's type amounts to. Nothing is a known type that changes no balance here, while
// Unknown is refused before any payment.
enum class Grant { Gold, Diamond, Nothing, Hero, Skill, Bundle, Unknown };

// The type numbers come from constants, so this is a chain of comparisons and the first match
// wins.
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

// A refusal of a request field: the row cannot be bought as asked.
HandlerOutcome fieldRefusal(FakeServer& server, std::int32_t storeId, const char* field, const char* why)
{
    norva::Log::w("VelkinServer: store request field", field, why, ", storeID", storeId);
    return storeRefusal(server, storeId, 162);
}

// The gift-code, offer-wall and diamond grant rows: the only rows whose amount the request names.
bool isGrantRow(std::int32_t storeId)
{
    // Only for these rows may a request carry Tip or set the granted amount; storeGrant refuses a
    // Tip on any other row.
    if (storeId == STORE_ID_ADD_GOLD || storeId == STORE_ID_ADD_DIAMOND)
        return true;
    return std::any_of(ADD_ITEM_TIP.begin(), ADD_ITEM_TIP.end(),
                       [&](const AddItemTip& t) { return t.storeId == storeId; });
}

// The limit of a grant row's amount: the row's currency limit, as the client checks it.
long long grantLimit(std::int32_t storeId)
{
    // Only the diamond row uses the diamond limit; the other grant rows use the gold one. A limit
    // that is not positive, not a number or too large falls back to the 32-bit maximum, so an
    // accepted amount fits the row's count.
    double limit = constNumber(storeId == STORE_ID_ADD_DIAMOND ? "DIAMOND_LIMIT" : "GOLD_LIMIT",
                               std::numeric_limits<std::int32_t>::max());
    if (!(limit > 0) || limit > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<long long>(limit);
}

// The chapter price of the unlock row for the chapter that the mission opens, while the user's
// own logs make it purchasable: the previous chapter's last mission won, the chapter not open.
std::optional<std::int32_t> chapterPrice(const VelkinUser& user, std::int32_t firstMission)
{
    const auto& cfg = UnlockLevelConfig();
    constexpr std::int32_t FIRST = 70001;
    // Chapters start every ten missions after the first: 70011 gives chapter 1 and 70021 gives
    // chapter 2, while 70015 leaves a remainder of 4 and is no chapter start. The first chapter
    // cannot be bought, so price[0] is never used.
    if (firstMission <= FIRST || (firstMission - FIRST) % 10 != 0)
        return std::nullopt;
    std::size_t chapter = static_cast<std::size_t>((firstMission - FIRST) / 10);
    if (chapter >= cfg.price.size())
        return std::nullopt;
    // For 70011 this looks up 70010, which must have at least one star, and 70011 itself must not
    // be in the logs yet.
    auto last = user.Missions.find(firstMission - 1);
    if (last == user.Missions.end() || last->second.Star <= 0 || user.Missions.count(firstMission))
        return std::nullopt;
    return cfg.price[chapter];
}

// What the row's purchase grants, with the reply's award table; the hero is made beforehand.
TablePtr grantRow(VelkinUser& user, const StoreRow& r, Grant grant, const VelkinPtr& hero, bool force)
{
    // wrapped holds the same forClient table, so entries set in the switch appear in the returned
    // value.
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
        // This is the only case that returns null; storeGrant takes it as a failed grant and gives
        // the payment back.
        if (!user.VelkinAdd(hero, force))
            return nullptr;
        forClient->set(DROP_CON_INDEX_VELKIN, Value(hero->toTable()));
        break;
    case Grant::Skill: {
        (void)user.SkillPointChange(Value(r.type), r.count);
        auto sp = Table::make();
        // The reply lists the user's whole set of skill points, not just the ones added.
        for (const auto& [k, v] : user.SkillPoints)
            sp->set(Value(k), Value(v));
        forClient->set(DROP_CON_SKILL_POINT, Value(sp));
        break;
    }
    // Each of the count bundles is built and granted on its own, and the table returned is that of
    // the last one. It goes back as it is, without the DataForClient wrapper of the other kinds.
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

std::string doneText(const StoreRow& r, std::int32_t bought, const std::optional<std::string>& tip)
{
    // The request's tip wins, then the row's own Tip unless it is nil or "N", then the text with
    // the purchases left, then the plain one. bought already includes this purchase: a limit of 5
    // with 2 bought leaves 3.
    if (tip)
        return *tip;
    std::string desc = serverText(169);
    if (r.limit != -1)
        desc = serverText(170, {Value(std::max(0, r.limit - bought))});
    const Value& rowTip = r.row->get("Tip");
    if (!rowTip.isNil() && !(rowTip.isString() && rowTip.asString() == "N"))
        desc = rowTip.isString() ? rowTip.asString() : norva::toText(rowTip);
    return desc;
}

// A paid offer is bought for the day when its order held the day's amount; an order of an
// earlier day's amount is granted as paid, and today's offer stays buyable.
void markOfferBought(VelkinUser& user, std::int32_t storeId, std::int32_t count)
{
    const TimeRewardRule* rule = timeRewardRuleOf(storeId);
    if (!rule)
        return;
    // The rule's position in the table is also the index of the user's offer arrays, so
    // timeRewardRuleOf must return a pointer into TIME_REWARD_RULES.
    std::size_t index = static_cast<std::size_t>(rule - TIME_REWARD_RULES.data());
    user.refreshTimeRewards(plat::calendarTime());
    // The refresh above makes this a comparison with today's amount. An order for 12 marks the
    // offer when today's amount is 12, but not when it is 15.
    if (user.timeRewardCount(index) == count)
        user.TimeRewardBought[index] = true;
    else
        norva::Log::w("VelkinServer: an offer order of another day's amount granted, storeID", storeId);
}

// How a grant without a charge is allowed: an order the server opened, or the due first reward.
enum class Warrant { Charged, Order, FirstReward };

// With charged set, the row is paid from the balance or leads to a platform order. Without it, the
// grant needs a warrant. All refusals up to the payment leave balances, orders and purchase counts
// as they were.
HandlerOutcome storeGrant(FakeServer& server, const StoreRequest& req, bool charged)
{
    VelkinUser* user = gServerUser().get();
    if (!user)
        return noPlayerRecord();
    const std::int32_t storeId = req.storeId;
    Warrant warrant = Warrant::Charged;
    if (!charged) {
        // A pending order is looked for first, so a first reward is used up only when no order
        // covers the request.
        if (user->orderOf(storeId, req.orderNo))
            warrant = Warrant::Order;
        else if (user->firstRewardDue(storeId))
            warrant = Warrant::FirstReward;
        else
            return HandlerOutcome::error(utilStruct::Error(
                "grant without a charge refused: no pending order and no due first reward, storeID=%d",
                {Value(storeId)}));
    }
    StoreRow r = readRow(storeId);
    if (!r.row)
        return storeRefusal(server, storeId, 161);
    std::int32_t bought = 0;
    if (auto it = user->StoryLimit.find(storeId); it != user->StoryLimit.end())
        bought = it->second;
    bool boughtBefore = user->StoryLimit.count(storeId) > 0;
    // With a limit of 3, counts of 1 and 2 pass and 3 is refused. The -1 test keeps unlimited rows
    // out of the comparison, since any count would be at or above -1.
    if (r.limitValid && r.limit != -1 && boughtBefore && bought >= r.limit)
        return storeRefusal(server, storeId, 171);
    if (!r.complete || r.price < 0 || !r.limitValid || (!charged && r.count < 1))
        return storeRefusal(server, storeId, 162);

    // The request's own fields, each bounded by the server's rules for its row.
    if (req.bad)
        return fieldRefusal(server, storeId, req.bad, "is not of its kind");
    const bool grantRowId = isGrantRow(storeId);
    if (req.tip && !grantRowId)
        return fieldRefusal(server, storeId, FIELD_TIP, "names no grant row");
    // A grant row takes the requested amount within its limit. A real-money row ignores it and
    // goes on, and for any other row a Count is refused, so a client cannot raise what it gets for
    // a fixed price.
    if (req.count) {
        if (grantRowId) {
            if (*req.count < 1 || *req.count > grantLimit(storeId))
                return fieldRefusal(server, storeId, FIELD_COUNT, "is out of its bounds");
            r.count = *req.count;
        } else if (r.priceType == 3) {
            // A paid row's amount is the server's (its order's), whatever the client rolled.
            norva::Log::w("VelkinServer: the Count of a real-money row is the server's; the request's is ignored,",
                          "storeID", storeId);
        } else {
            return fieldRefusal(server, storeId, FIELD_COUNT, "names no grant row");
        }
    }
    // The unlock row's own price is replaced by that of the requested chapter, before the balance
    // checks below use it.
    if (storeId == UnlockLevelConfig().storeId) {
        if (!req.missionId)
            return fieldRefusal(server, storeId, FIELD_MISSION_ID, "is missing");
        auto price = chapterPrice(*user, *req.missionId);
        if (!price)
            return fieldRefusal(server, storeId, FIELD_MISSION_ID, "names no purchasable chapter");
        r.price = *price;
    }
    // Set after the request's Count was handled, so the amount fixed when the order was opened has
    // the last word.
    if (warrant == Warrant::Order)
        r.count = user->orderOf(storeId, req.orderNo)->count;

    bool payGold = false, payDiamond = false;
    if (charged) {
        // The switch only checks the balance and notes the currency; the money is taken further
        // down, after the grant's own refusals.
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
        case 3: {
            if (!platformPort::canPay())
                return storeRefusal(server, storeId, 163);
            // An offer row is paid for the day's amount the server rolled, once a day.
            if (const TimeRewardRule* rule = timeRewardRuleOf(storeId)) {
                std::size_t index = static_cast<std::size_t>(rule - TIME_REWARD_RULES.data());
                // The day has to be brought up to date before the bought mark and the amount are
                // read, or yesterday's offer would decide.
                user->refreshTimeRewards(plat::calendarTime());
                if (user->TimeRewardBought[index])
                    return storeRefusal(server, storeId, 171);
                r.count = user->timeRewardCount(index);
            }
            const Value& desc = r.row->get("Desc");
            std::string text =
                (desc.isString() ? desc.asString() : norva::toText(desc)) + norva::toText(Value(r.count));
            // The order is kept before the platform is asked, so a result arriving at once finds it.
            PendingOrder opened{storeId, plat::Env::generateGuid(), r.count};
            user->openOrder(opened);
            // No frame is sent and nothing is granted on this path. The row is granted by a later
            // uncharged request that matches the order, with the count stored in it.
            platformPort::openPay(r.price, text, storeId, opened.orderId);
            return HandlerOutcome::ok();
        }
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
        // Only a paid purchase is held to BagMax here; an uncharged grant skips the test and
        // passes force to VelkinAdd. The sum is made in 64 bits so that a large count cannot
        // overflow it.
        if (charged && static_cast<long long>(user->VelkinListSize) + r.count > user->BagMax)
            return storeRefusal(server, storeId, 168);
        // The hero is made before the payment, so an item id that yields none costs nothing.
        hero = velkin_createVelkin(user, Value(r.itemId));
        if (!hero)
            return storeRefusal(server, storeId, 167);
    }
    // Widened before the sign is changed, to match the 64-bit change amount.
    if (payGold)
        user->GoldChange(-static_cast<long long>(r.price), "购买物品扣除");
    if (payDiamond)
        user->DiamondChange(-static_cast<long long>(r.price), "购买物品扣除");
    TablePtr awards = grantRow(*user, r, grant, hero, !charged);
    // The one failure that can follow the payment: the hero was not taken in. The same amount goes
    // back in the same currency, and a pending order is still in place because it is taken only
    // below.
    if (!awards) {
        if (payGold)
            user->GoldChange(r.price, "购买失败返回货币");
        if (payDiamond)
            user->DiamondChange(r.price, "购买失败返回货币");
        return storeRefusal(server, storeId, 168);
    }
    if (warrant == Warrant::Order) {
        (void)user->takeOrder(storeId, req.orderNo);
        // Runs only for grants backed by an order, not for a first reward.
        user->firstRealMoneyGrant();
        markOfferBought(*user, storeId, r.count);
    } else if (warrant == Warrant::FirstReward) {
        user->claimFirstReward(storeId);
    }

    // Counted for each granted row, with or without a limit and whether or not it was charged. The
    // earlier limit test reads this number on the next purchase.
    user->StoryLimit[storeId] = bought + 1;
    user->ToDB(velkin_DB_FLAG_BUY_INFO);
    std::string desc = doneText(r, bought + 1, req.tip);
    respMsgGetBaseInfo(server, *user);
    std::string idText = norva::toText(Value(storeId));
    platformPort::buyItem(Value(r.itemId), Value(r.type), Value(r.count), Value(r.price), Value(r.priceType),
                          (charged ? "商城购买，商城id:" : "mall,storeID:") + idText);
    auto datas = Table::record({{"Awards", Value(awards)}});
    // Only the reply to a charged purchase names the store row.
    if (charged)
        datas->set("storeID", Value(storeId));
    auto msg = utilStruct::NewCommonResultMsg(0, desc);
    msg->set("Datas", Value(datas));
    sendFrame(server, CMD_BUY_ITEM_RESP, Value(msg));
    return HandlerOutcome::ok();
}

// A request without a StoreID ends as an error with no frame. Other malformed fields are only
// noted in bad, so that storeGrant can answer them with a store refusal after its checks of the
// row.
HandlerOutcome readStoreRequest(FakeServer& server, const MsgRecord& message, bool charged)
{
    return withRequest(message, [&](const RequestReader& req) {
        auto id = req.number(FIELD_STORE_ID);
        if (!id)
            return HandlerOutcome::error("msg.Data.StoreID is nil");
        StoreRequest store;
        store.storeId = *id;
        // present tells a field that was not sent from one that could not be read; both would
        // otherwise look like an empty optional.
        if (req.present(FIELD_COUNT)) {
            store.count = req.number(FIELD_COUNT);
            if (!store.count)
                store.bad = FIELD_COUNT;
        }
        if (req.present(FIELD_TIP)) {
            store.tip = req.text(FIELD_TIP, TIP_MAX_BYTES);
            if (!store.tip)
                store.bad = FIELD_TIP;
        }
        if (req.present(FIELD_ORDER_NO)) {
            store.orderNo = req.text(FIELD_ORDER_NO, ORDER_NO_MAX_BYTES);
            if (!store.orderNo)
                store.bad = FIELD_ORDER_NO;
        }
        if (req.present(FIELD_MISSION_ID)) {
            store.missionId = req.number(FIELD_MISSION_ID);
            if (!store.missionId)
                store.bad = FIELD_MISSION_ID;
        }
        return storeGrant(server, store, charged);
    });
}

} // namespace

// With the bare id the row's own count and price apply, and the chapter unlock row is refused for
// want of a mission id.
HandlerOutcome respBuyItem(FakeServer& server, std::int32_t storeId)
{
    StoreRequest req;
    req.storeId = storeId;
    return storeGrant(server, req, true);
}

// Carries no order number, so the grant rests on what orderOf finds without one or on a due first
// reward.
HandlerOutcome respRmbBuyItem(FakeServer& server, std::int32_t storeId)
{
    StoreRequest req;
    req.storeId = storeId;
    return storeGrant(server, req, false);
}

HandlerOutcome parseBuyItem(FakeServer& server, const MsgRecord& message)
{
    return readStoreRequest(server, message, true);
}

HandlerOutcome parseRmbBuyItem(FakeServer& server, const MsgRecord& message)
{
    return readStoreRequest(server, message, false);
}

// ---- The daily offers ----

namespace {

TablePtr offersOf(const VelkinUser& user)
{
    auto offers = listOf();
    for (std::size_t i = 0; i < TIME_REWARD_RULES.size(); ++i) {
        const auto& rule = TIME_REWARD_RULES[i];
        // Bonus and bought marks are matched to the rules by index, so their order must follow
        // TIME_REWARD_RULES. A base of 10 with a bonus of 3 is sent as count 13 and text "10+3".
        std::int32_t bonus = user.TimeRewardBonus[i];
        offers->push(Value(Table::record({{FIELD_STORE_ID, Value(rule.storeId)},
                                          {FIELD_BASE, Value(rule.base)},
                                          {FIELD_BONUS, Value(bonus)},
                                          {FIELD_COUNT, Value(rule.base + bonus)},
                                          {FIELD_TEXT, Value(std::to_string(rule.base) + "+" + std::to_string(bonus))},
                                          {FIELD_BOUGHT, Value(user.TimeRewardBought[i])}})));
    }
    return Table::record({{FIELD_DATE, Value(user.TimeRewardDate)}, {FIELD_OFFERS, Value(offers)}});
}

} // namespace

HandlerOutcome respTimeReward(FakeServer& server, bool refresh)
{
    VelkinUser* user = gServerUser().get();
    if (!user)
        return noPlayerRecord();
    bool payGold = false;
    std::int32_t price = 0;
    if (refresh) {
        // The re-roll's price is its store row's, checked before anything changes.
        StoreRow r = readRow(TIME_REWARD_REFRESH_STORE_ID);
        if (!r.row)
            return sendRefusal(server, CMD_TIME_REWARD_RESP, 1, serverText(161));
        // Only gold (1) and diamonds (2) can pay for a re-roll; there is no order path here, so a
        // real-money row is refused.
        if (!r.complete || r.price < 0 || (r.priceType != 1 && r.priceType != 2))
            return sendRefusal(server, CMD_TIME_REWARD_RESP, 1, serverText(162));
        payGold = r.priceType == 1;
        price = r.price;
        if (payGold && user->Gold < price)
            return sendRefusal(server, CMD_TIME_REWARD_RESP, 1, serverText(165, {Value(user->Gold), Value(price)}));
        if (!payGold && user->Diamond < price)
            return sendRefusal(server, CMD_TIME_REWARD_RESP, 1,
                               serverText(166, {Value(user->Diamond), Value(price)}));
    }
    // Runs for plain views too, so the first request of a day already shows that day's offers. It
    // comes after the refusals, which leave the old state in place.
    bool newDay = user->refreshTimeRewards(plat::calendarTime());
    if (refresh) {
        if (payGold)
            user->GoldChange(-static_cast<long long>(price), "刷新限时奖励");
        else
            user->DiamondChange(-static_cast<long long>(price), "刷新限时奖励");
        // A new day's first roll is free; the paid one is rolled on top of it.
        user->rollTimeRewards();
        respMsgGetBaseInfo(server, *user);
    }
    // Viewing the offers again on the same day changes nothing and is not stored.
    if (newDay || refresh)
        user->ToDB(velkin_DB_FLAG_BASE);
    auto msg = utilStruct::NewCommonResultMsg(0, "");
    msg->set("Data", Value(offersOf(*user)));
    sendFrame(server, CMD_TIME_REWARD_RESP, Value(msg));
    return HandlerOutcome::ok();
}

HandlerOutcome parseTimeReward(FakeServer& server, const MsgRecord& message)
{
    // An absent flag means a plain view. A value of another kind is an error, so it cannot lead to
    // a paid re-roll.
    auto refresh = RequestReader(message.Data).flagOr(FIELD_REFRESH, false);
    if (!refresh)
        return HandlerOutcome::error("msg.Data.Refresh is not a flag");
    return respTimeReward(server, *refresh);
}

} // namespace velkin
