/*
 * Answers the local server's requests for base info, the hero list and hero upgrades, and
 * registers the handlers of the server's commands. A request enters through a parse function,
 * which reads its fields and calls a resp function; that one works on the player record in
 * gServerUser() and sends its frames through sendFrame. The returned HandlerOutcome tells the
 * server how the handling went and is separate from the result code inside a frame. An upgrade
 * makes its checks before it touches the player's gold or heroes.
 */
#include "games/server/VelkinParseFuncs.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/server/VelkinStruct.h"
#include "games/server/VelkinUser.h"
#include "games/server/VelkinVars.h"
#include "games/server/utilStruct.h"
#include "games/protocol/GameProtocol.h"
#include "norva/core/Table.h"
#include "norva/lang/string.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;
using utilStruct::RequestReader;

void sendFrame(FakeServer& server, int cmd, const Value& data)
{
    MsgRecord rec;
    rec.Cmd = cmd;
    rec.Data = data;
    rec.Version = 1;
    server.send(rec);
}

// Sends the result frame and also reports the request as refused, unlike the upgrade handler's own
// answers, which report ok even with a non-zero code.
HandlerOutcome sendRefusal(FakeServer& server, int cmd, int code, const std::string& desc)
{
    sendFrame(server, cmd, Value(utilStruct::NewCommonResultMsg(code, desc)));
    return HandlerOutcome::refused();
}

std::string serverText(int id, std::initializer_list<Value> values)
{
    Value text = gfGetServerText(Value(id), gLangIndex);
    std::string fmt = text.isString() ? text.asString() : std::string();
    // Without values the text is returned unformatted, so a percent sign in it is left alone. If
    // formatting fails, the raw template is used; a text id with no string gives empty text.
    if (values.size() == 0)
        return fmt;
    return norva::lstring::format(fmt, values).value_or(fmt);
}

HandlerOutcome noPlayerRecord()
{
    return HandlerOutcome::error("no player record");
}

TablePtr listOf(std::vector<Value> items)
{
    auto t = Table::make();
    t->setArrayHint(true);
    for (auto& v : items)
        t->push(std::move(v));
    return t;
}

// A snapshot of the moment: powerNextTime is worked out from the current time, so the table should
// be built when it is sent and not kept.
TablePtr baseInfoOf(const VelkinUser& user)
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
                          {"lotteryCount", Value(user.LotteryCount)},
                          {FIELD_FIRST_REWARD_STATE, Value(user.FirstRewardState)}});
}

HandlerOutcome respMsgGetBaseInfo(FakeServer& server, const VelkinUser& user)
{
    sendFrame(server, CMD_GET_BASE_INFO_RESP, Value(baseInfoOf(user)));
    return HandlerOutcome::ok();
}

HandlerOutcome respfGetBaseInfo(FakeServer& server)
{
    if (!gServerUser())
        return noPlayerRecord();
    return respMsgGetBaseInfo(server, *gServerUser());
}

HandlerOutcome parsefGetBaseInfo(FakeServer& server, const MsgRecord&)
{
    return respfGetBaseInfo(server);
}

HandlerOutcome respfGetVelkinList(FakeServer& server)
{
    VelkinUser* user = gServerUser().get();
    if (!user)
        return noPlayerRecord();
    auto list = listOf();
    for (const auto& [index, hero] : user->VelkinList)
        list->push(Value(hero->GetSimpleInfo()));
    // Reading the list also triggers a save of the heroes.
    user->ToDB(velkin_DB_FLAG_VELKIN);
    sendFrame(server, CMD_GET_VELKIN_LIST_RESP, Value(list));
    return HandlerOutcome::ok();
}

HandlerOutcome parsefGetVelkinList(FakeServer& server, const MsgRecord&)
{
    return respfGetVelkinList(server);
}

// Sends the hero's full table, not the short one that the hero list uses.
HandlerOutcome respMsgGetVelkinSimple(FakeServer& server, const VelkinUser& user, const std::string& index)
{
    auto hero = user.VelkinGet(index);
    if (!hero)
        return HandlerOutcome::error(utilStruct::Error("无法找到%s对应的维金", {Value(index)}));
    sendFrame(server, CMD_VELKIN_SIMPLE, Value(hero->toTable()));
    return HandlerOutcome::ok();
}

// A null hero sends no frame, so a list with gaps yields fewer frames than entries.
void respfVelkinDetailInfo(FakeServer& server, const MsgRecord*, const VelkinPtr& hero)
{
    if (hero)
        sendFrame(server, CMD_GET_VELKIN_DETAIL_RESP, Value(hero->toTable()));
}

void respfVelkinDetailInfoList(FakeServer& server, const MsgRecord* message,
                               const std::vector<VelkinPtr>& heroes)
{
    for (const auto& hero : heroes)
        respfVelkinDetailInfo(server, message, hero);
}

namespace {

TablePtr rowOf(const Velkin& hero)
{
    return hero.VelkinData.asTable();
}

// A missing row, or a value that is no whole 32-bit number, reads as 0. The level code relies on
// this: a "nextID" of 0 or less means there is no higher level.
std::int32_t rowInt(const TablePtr& row, const char* key)
{
    return row ? utilStruct::wholeInt32(row->get(key)).value_or(0) : 0;
}

std::string rowName(const TablePtr& row)
{
    if (!row)
        return "";
    const Value& name = row->get("name");
    return name.isString() ? name.asString() : norva::toText(name);
}

} // namespace

// Adds experience and climbs as many levels as it pays for; the pair holds whether a level was
// gained and an error text. With Exp 80, a gain of 50 and a "nextExp" of 100, the total of 130
// pays for one level and leaves 30; if the next level needs 200, the hero stops there with Exp 30.
std::pair<bool, std::optional<std::string>> velkin_addExp(VelkinUser* user, Velkin* hero, long long exp)
{
    if (!user || !hero)
        return {false, utilStruct::Error("velkin_addExp: user or velkin is nil")};
    if (exp == 0)
        return {false, std::nullopt};
    if (exp < 0)
        return {false, utilStruct::Error("velkin_addExp: exp is negative %d", {Value(exp)})};
    TablePtr row = rowOf(*hero);
    if (rowInt(row, "nextID") <= 0) {
        hero->Exp = 0;
        norva::Log::w("velkin_addExp: the hero is at its highest level, experience dropped", hero->Index);
        return {false, std::nullopt};
    }
    constexpr long long INT32_TOP = std::numeric_limits<std::int32_t>::max();
    // The sum is made in 64 bits and then capped, so it cannot overflow the 32-bit field:
    // 2147483000 plus 1000 is stored as 2147483647.
    long long total = std::min(INT32_TOP, static_cast<long long>(hero->Exp) + exp);
    bool levelled = false;
    while (rowInt(row, "nextID") > 0) {
        // What is still missing for the next level; 0 or less means it is paid for, so an exact
        // match levels up.
        long long need = rowInt(row, "nextExp") - total;
        if (need > 0)
            break;
        std::int32_t nextId = rowInt(row, "nextID");
        auto next = gfGetTower(Value(nextId)).asTable();
        if (!next) {
            // Levels climbed before the broken link stay on the hero and no save is made, so a
            // caller that wants all or nothing must pass a copy.
            hero->Exp = static_cast<std::int32_t>(total);
            return {false,
                    utilStruct::Error("velkin level up faild， nextId(%d) is invalid", {Value(nextId)})};
        }
        // The price is taken from the old row, so this has to come before the row moves on. DBId,
        // VelkinData and the local row then change together, or the next pass would test the wrong
        // level.
        total -= rowInt(row, "nextExp");
        hero->DBId = nextId;
        hero->VelkinData = Value(next);
        row = next;
        levelled = true;
        // Experience left over on reaching the top level is dropped, matching the early return
        // above for a hero already there.
        if (rowInt(row, "nextID") <= 0) {
            total = 0;
            break;
        }
    }
    hero->Exp = static_cast<std::int32_t>(total);
    user->ToDB(velkin_DB_FLAG_VELKIN);
    return {levelled, std::nullopt};
}

long long velkinUpgradeCost(long long exp)
{
    // The window shows and checks exp x velkinUpgradeGold / 100 from the same constant; the
    // charge is that amount rounded up to whole gold, so a window that lets the request through
    // never meets a refusal for gold it showed as enough, nor a charge below what it showed.
    const Value rate = constValue("velkinUpgradeGold");
    double perHundred = vkVar_velkinUpgradeExpToGold;
    // A rate of 0 is accepted and makes upgrades free; a negative, non-finite or missing one falls
    // back to the built-in value.
    if (rate.isNumber() && std::isfinite(rate.asNumber()) && rate.asNumber() >= 0)
        perHundred = rate.asNumber();
    else
        norva::Log::e("respMsgVelkinUpgrade: no velkinUpgradeGold constant; charging", perHundred,
                      "gold per 100 experience");
    // With 5 experience at a rate of 30, 1.5 is charged as 2 gold; 150 experience costs exactly
    // 45.
    return static_cast<long long>(std::ceil(static_cast<double>(exp) * perHundred / 100.0));
}

// Merges material heroes into a main one for gold. The steps run in order: check the request,
// price it, level a copy, then commit and send the result, the main hero, the materials and the
// new base info.
HandlerOutcome respMsgVelkinUpgrade(FakeServer& server, const std::optional<std::string>& mainIndex,
                                    const Value& subIndexes)
{
    VelkinUser* user = gServerUser().get();
    if (!user)
        return noPlayerRecord();
    // Used for refusals and success alike: the code in the frame tells the client which it was,
    // while the server sees a handled request.
    auto answer = [&](int code, const std::string& desc) {
        sendFrame(server, CMD_VELKIN_UPGRADE_RESP, Value(utilStruct::NewCommonResultMsg(code, desc)));
        return HandlerOutcome::ok();
    };
    VelkinPtr main = mainIndex ? user->VelkinGet(*mainIndex) : nullptr;
    if (!main)
        return answer(10, serverText(100));
    TablePtr row = rowOf(*main);
    if (!row || rowInt(row, "nextID") <= 0)
        return answer(20, serverText(101, {Value(rowName(row))}));
    // The materials are distinct heroes of the bag other than the main one: a repeat would count
    // one material twice and then fail its second removal.
    RequestReader req(Value(Table::record({{"SubIndexes", subIndexes}})));
    // The bare value is wrapped in a record so that the reader's list checks can be used on it.
    // The size passed is at least 0, since a negative one would turn into a huge std::size_t.
    std::vector<VelkinPtr> materials;
    if (req.present("SubIndexes")) {
        auto ids = req.indexList("SubIndexes", static_cast<std::size_t>(std::max(0, user->VelkinListSize)));
        if (!ids)
            return answer(30, serverText(102));
        for (const auto& id : *ids) {
            auto hero = user->VelkinGet(id);
            if (!hero || hero == main)
                return answer(30, serverText(102));
            materials.push_back(hero);
        }
    } else {
        return answer(40, serverText(103));
    }
    long long exp = 0;
    // A material counts by the "carryExp" of its data row, not by experience it has gathered
    // itself; two materials carrying 40 and 60 give 100. A missing row adds 0.
    for (const auto& m : materials)
        exp += rowInt(rowOf(*m), "carryExp");
    if (exp <= 0)
        return answer(41, serverText(104));
    const long long cost = velkinUpgradeCost(exp);
    // Compared before anything changes, so a player short of gold keeps every hero; gold equal to
    // the cost is enough.
    if (user->Gold < cost)
        return answer(50, serverText(105, {Value(cost)}));

    // The level chain runs on a copy first, so that a broken chain leaves the hero as it was.
    Velkin trial = *main;
    auto [levelled, err] = velkin_addExp(user, &trial, exp);
    // Leaves before the copy is written back and before gold or materials are touched.
    if (err)
        return HandlerOutcome::error(*err);
    *main = trial;
    TablePtr after = rowOf(*main);
    std::string desc = serverText(106, {Value(rowName(after)), Value(exp)});
    // The first text becomes a value of the second, so a level-up message contains the plain one
    // plus the new level.
    if (levelled)
        desc = serverText(107, {Value(desc), after ? after->get("level") : Value()});
    answer(0, desc);
    if (auto sent = respMsgGetVelkinSimple(server, *user, main->Index); !sent.isOk())
        return sent;
    for (const auto& m : materials) {
        // Cleared before the frame is built, so the client receives this hero with DBId 0 and
        // without "SimpleInfo". The pointer in materials keeps the object alive through its
        // removal from the player.
        m->DBId = 0;
        sendFrame(server, CMD_VELKIN_SIMPLE, Value(m->toTable()));
        if (!user->VelkinDel(m)) {
            norva::Log::e("respMsgVelkinUpgrade: removing a material failed", m->Index);
            return HandlerOutcome::error("ParseMsgVelkinUpgrade() err ,delete velkin faild, k=" + m->Index);
        }
    }
    user->GoldChange(-cost, "维金升级");
    // Sent after the charge, so that the client gets the reduced gold.
    respMsgGetBaseInfo(server, *user);
    // Needed although velkin_addExp saves too: that save ran while the player still held the old
    // main hero and all the materials.
    user->ToDB(velkin_DB_FLAG_VELKIN);
    return HandlerOutcome::ok();
}

HandlerOutcome parseMsgVelkinUpgrade(FakeServer& server, const MsgRecord& message)
{
    RequestReader req(message.Data);
    // Data that is no table gives nil here, leaving the refusal to the handler's own checks.
    const Value& subs = message.Data.isTable() ? message.Data.asTable()->get("SubIndexes") : Value::nil();
    return respMsgVelkinUpgrade(server, req.index("MainIndex"), subs);
}

// Fills the server's shared dispatch table by command. Assigning replaces an earlier entry, so a
// second run leaves the same table; a new command needs a line here to be reached through it.
void gfVelkinServerRegParseFuncs()
{
    auto& funcs = VelkinServer::parseFuncs();
    funcs[CMD_GET_BASE_INFO] = &parsefGetBaseInfo;
    funcs[CMD_GET_VELKIN_LIST] = &parsefGetVelkinList;
    funcs[CMD_VELKIN_UPGRADE] = &parseMsgVelkinUpgrade;
    funcs[CMD_MISSION_STORY] = &parseMissionStory;
    funcs[CMD_MISSION_START] = &parseMissionStart;
    funcs[CMD_MISSION_END] = &parseMissionEnd;
    funcs[CMD_MISSION_UNLOCK] = &parseMissionUnlock;
    funcs[CMD_MISSION_LIST] = &parseMissionList;
    funcs[CMD_LOTTERY] = &parseLottery;
    funcs[CMD_LOTTERY_COMBO] = &parseLotteryCombo;
    funcs[CMD_LOTTERY_RECEIVE] = &parseLotteryReceive;
    funcs[CMD_BUY_ITEM] = &parseBuyItem;
    funcs[CMD_RMB_BUY_ITEM] = &parseRmbBuyItem;
    funcs[CMD_USE_SKILL] = &parsefUseSkill;
    funcs[CMD_RELIVE] = &parseRelive;
    funcs[CMD_SIGN] = &parsefSign;
    funcs[CMD_TIME_REWARD] = &parseTimeReward;
}

} // namespace velkin
