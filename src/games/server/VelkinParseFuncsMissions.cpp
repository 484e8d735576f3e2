// The story, start, end, unlock and list handlers: one battle's way through the server.

#include "games/globals/_GVar.h"
#include "games/server/ServerPlatform.h"
#include "games/server/VelkinParseFuncs.h"
#include "games/server/VelkinStruct.h"
#include "games/server/VelkinSys.h"
#include "games/server/VelkinUser.h"
#include "games/server/VelkinVars.h"
#include "games/server/utilStruct.h"
#include "games/protocol/GameProtocol.h"
#include "norva/core/Table.h"
#include "norva/lang/string.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"

#include <limits>
#include <variant>

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;
using utilStruct::RequestReader;
using utilStruct::wholeInt32;

namespace {

// Carries a battle from its story steps through start and end, and answers unlock and list
// requests. The start takes power, rolls a drop list and keeps it in the user's CurMissionCache;
// the end accepts only a claim that fits that cache, then grants, moves the mission log on and
// clears the cache. A start must therefore come before each end, and a new start replaces the
// cache of the one before. Story progress is kept apart from this, as an index per story in the
// user's history.
std::int32_t listInt(const TablePtr& row, const char* key, std::size_t position, std::int32_t def = 0)
{
    auto list = row ? row->table(key) : nullptr;
    return list ? wholeInt32(list->at(position)).value_or(def) : def;
}

// The outcome is ok whatever the message says, so a reply with a refusal code, such as 10 for too
// little power, still counts as a handled message.
HandlerOutcome reply(FakeServer& server, int cmd, TablePtr data)
{
    sendFrame(server, cmd, Value(std::move(data)));
    return HandlerOutcome::ok();
}

// Extra fields are set beside the code and text at the top level of the message. Callers that need
// the client's Data.Data nesting build it themselves.
TablePtr resultMsg(std::initializer_list<std::pair<std::string_view, Value>> extra)
{
    auto msg = utilStruct::NewCommonResultMsg(0, "");
    for (const auto& [k, v] : extra)
        msg->set(k, v);
    return msg;
}

// Adds an amount to the first entry of an award map's list, or makes the list of that amount.
void addToFirst(const TablePtr& award, const char* key, long long amount)
{
    // The first entry is index 0 of listPart() but position 1 of at(). Adding 20 to a list {30}
    // gives {50}; a missing or empty list becomes {20}.
    auto list = award->table(key);
    if (list && list->length() > 0) {
        list->listPart()[0] = Value(list->at(1).asNumber(0) + static_cast<double>(amount));
        return;
    }
    award->set(key, Value(listOf({Value(amount)})));
}

} // namespace

// ---- Story steps ----

HandlerOutcome respMissionStroy(FakeServer& server, std::optional<std::int32_t> id,
                                std::optional<std::int32_t> state)
{
    VelkinUser* user = gServerUser().get();
    if (!user)
        return noPlayerRecord();
    // The 0 for a missing id only fills the error text and the echo; the row is looked up only
    // when an id was sent.
    std::int32_t missionId = id.value_or(0);
    auto row = id ? gfGetMission(Value(missionId)).asTable() : nullptr;
    if (!row)
        return HandlerOutcome::error(
            utilStruct::Error("invalid missionData, missionId=%d", {Value(missionId)}));

    auto echo = Table::record({{"State", state ? Value(*state) : Value()}, {"MissionId", Value(missionId)}});
    // Every regular answer of this handler leaves through here, so base info goes out before the
    // story reply and the request is echoed in it. The error returns above send nothing.
    auto send = [&](TablePtr inner) {
        inner->set("missionStoryReqData", Value(echo));
        respMsgGetBaseInfo(server, *user);
        return reply(server, CMD_MISSION_STORY_RESP,
                     resultMsg({{"Data", Value(Table::record({{"Data", Value(inner)}}))}}));
    };

    // storys holds two pairs of marker and story id, the first for state 0 with marker 1, the
    // second for state 1 with marker 2. With {1, 501, 2, 502}, state 0 plays 501 and state 1 plays
    // 502. A missing state equals neither, so the reply is just IsOver.
    std::optional<std::int32_t> storyId;
    if (state == 0 && listInt(row, "storys", 1) == 1)
        storyId = listInt(row, "storys", 2);
    else if (state == 1 && listInt(row, "storys", 3) == 2)
        storyId = listInt(row, "storys", 4);
    auto steps = storyId ? gfGetStory(Value(*storyId)).asTable() : nullptr;
    if (!steps)
        return send(Table::record({{"IsOver", Value(true)}}));

    auto history = user->GetStroyHistory(Value(*storyId));
    if (!history) {
        history = Table::record({{"Id", Value(*storyId)}, {"Index", Value(0)}});
        user->AddStoryHistory(history);
        user->ToDB(velkin_DB_FLAG_STORY);
    }
    auto n = static_cast<long long>(steps->length());
    // Index is the number of steps already handed out. For n = 3 the stored values 0, 1 and 2
    // serve steps 1, 2 and 3; at 3 there is no step left, so 4 is stored and the story ends; from
    // 4 on the test below answers at once without writing.
    long long index = utilStruct::wholeInt64(history->get("Index")).value_or(0);
    auto over = [&] {
        return send(Table::record({{"Next", Value(false)}, {"Step", Value(n)}, {"IsOver", Value(true)}}));
    };
    if (index >= n + 1)
        return over();

    bool next = false;
    TablePtr step = index < n ? steps->at(static_cast<std::size_t>(index) + 1).asTable() : nullptr;
    if (step) {
        std::string cmd = step->string("cmd");
        if (cmd == "reward") {
            // An error in a step is logged and does not stop the story: the index still moves on
            // below, and the client still gets the step.
            auto [hero, err] = StoryReward(*step, user);
            if (err)
                norva::Log::e("剧情:发送剧情奖励错误", *err);
            else
                respfVelkinDetailInfo(server, nullptr, hero);
        } else if (cmd == "money") {
            auto [paid, err] = StoryMoney(*step, user);
            if (err) {
                norva::Log::e("剧情:money err : " + *err);
            } else if (paid) {
                respMsgGetBaseInfo(server, *user);
                // Next becomes true only for a money step that was paid; reward steps and other
                // commands leave it false.
                next = true;
            }
        }
    }
    history->set("Index", Value(index + 1));
    user->ToDB(velkin_DB_FLAG_STORY);
    if (index + 1 > n)
        return over();
    return send(Table::record({{"Next", Value(next)},
                               {"Story", step ? Value(step) : Value()},
                               {"Step", Value(n)},
                               {"IsOver", Value(false)}}));
}

HandlerOutcome parseMissionStory(FakeServer& server, const MsgRecord& message)
{
    return withRequest(message, [&](const RequestReader& req) {
        return respMissionStroy(server, req.number("MissionId"), req.number("State"));
    });
}

// ---- Mission start ----

HandlerOutcome respMissionStart(FakeServer& server, std::optional<std::int32_t> id)
{
    VelkinUser* user = gServerUser().get();
    if (!user)
        return noPlayerRecord();
    std::int32_t missionId = id.value_or(0);
    auto row = id ? gfGetMission(Value(missionId)).asTable() : nullptr;
    if (!row)
        return HandlerOutcome::error(
            utilStruct::Error("invalid missionData, missionId=%d", {Value(missionId)}));
    // Missions has an entry for each opened mission, so a missing key means that it is still
    // locked.
    if (!user->Missions.count(missionId))
        return HandlerOutcome::error(
            utilStruct::Error("missionData was not opened,%d,%d", {Value(user->Id), Value(missionId)}));

    // The floor of 0 matters because the value is negated for PowerChange: a negative power in the
    // row would otherwise add power.
    std::int32_t power = std::max(0, wholeInt32(row->get("power")).value_or(0));
    if (user->PowerCur < power)
        return reply(server, CMD_MISSION_START_RESP, utilStruct::NewCommonResultMsg(10, serverText(143)));
    // The time is stamped only when power is full right before the charge; a user already below
    // PowerMax keeps the earlier stamp. The test has to run before PowerChange, which lowers
    // PowerCur.
    if (user->PowerCur >= user->PowerMax)
        user->PowerLastTime = plat::calendarTime();
    user->PowerChange(-power);
    respMsgGetBaseInfo(server, *user);

    auto list = mission_makeDropList(Value(missionId));
    if (!list)
        return HandlerOutcome::error(
            utilStruct::Error("invalid missionData, missionId=%d", {Value(missionId)}));
    DoLimit(*list, listInt(row, "lootsLimit", 1, 0));
    MakeDatasList(*list);
    // One table serves as both the stored cache and the reply, so the client sees the same drops
    // that respMissionEnd later measures its claim against.
    auto cache = Table::record({{"MissionId", Value(missionId)}, {"DropList", Value(list->toTable())}});
    user->CurMissionCache = Value(cache);
    user->ToDB(velkin_DB_FLAG_MISSION);
    return reply(server, CMD_MISSION_START_RESP,
                 resultMsg({{"Data", Value(Table::record({{"Data", Value(cache)}}))}}));
}

HandlerOutcome parseMissionStart(FakeServer& server, const MsgRecord& message)
{
    return withRequest(
        message, [&](const RequestReader& req) { return respMissionStart(server, req.number("MissionId")); });
}

// ---- Mission end ----

namespace {

// What the client says about the finished battle. The amounts and hero indexes are a claim,
// checked against the cached drop list before anything is granted.
struct EndRequest {
    std::int32_t MissionId = 0;
    std::int32_t MissionHP = 0;
    bool IsWin = false;
    std::int32_t Gold = 0;
    std::int32_t Enegy = 0;
    std::int32_t Diamond = 0;
    std::vector<std::string> VelkinIndexs;
};

// The end request with its defaults, or the name of the first field that is not of its kind.
std::variant<EndRequest, std::string> readEnd(const RequestReader& req, std::size_t heroesRolled)
{
    EndRequest e;
    // An absent field reads as 0; a field that is there but not a whole number yields no value,
    // and its name is returned for the error text.
    for (auto [key, out] :
         {std::pair{"MissionId", &e.MissionId}, std::pair{"MissionHP", &e.MissionHP},
          std::pair{"Gold", &e.Gold}, std::pair{"Enegy", &e.Enegy}, std::pair{"Diamond", &e.Diamond}}) {
        auto n = req.numberOr(key, 0);
        if (!n)
            return std::string(key);
        *out = *n;
    }
    // Both flags are checked for their kind, but only IsWin is kept.
    for (const char* key : {"IsWin", "IsRush"})
        if (!req.flagOr(key, false))
            return std::string(key);
    e.IsWin = *req.flagOr("IsWin", false);
    // The list may name at most as many heroes as the start rolled, so its size is bounded before
    // it is copied into the request.
    auto heroes = req.indexList("VelkinIndexs", heroesRolled);
    if (!heroes)
        return std::string("VelkinIndexs");
    e.VelkinIndexs = std::move(*heroes);
    return e;
}

// Rolls a drop row for the user, nested boxes refused, with its award map built.
std::pair<DropOutPtr, std::optional<std::string>> rollAward(VelkinUser* user, const Value& dropId)
{
    // The record can be null even without an error, when the roll gave nothing; callers test the
    // error first and then the record.
    auto [rec, err] = drop_makeDropFromDropID(user, dropId, nullptr, true);
    if (!err && rec)
        MakeDatas(*rec);
    return {rec, err};
}

} // namespace

HandlerOutcome respMissionEnd(FakeServer& server, const RequestReader& req)
{
    VelkinUser* user = gServerUser().get();
    if (!user)
        return noPlayerRecord();

    auto cache = user->CurMissionCache.asTable();
    auto cachedList = cache && cache->table("DropList")
                          ? MissionDropList::fromTable(*cache->table("DropList"))
                          : std::nullopt;
    // Without a cache the claim cannot be measured; the cache check below refuses the message.
    std::size_t heroesRolled = cachedList
                                   ? static_cast<std::size_t>(std::max(0LL, cachedList->sumVelkinCount))
                                   : std::numeric_limits<std::size_t>::max();
    auto read = readEnd(req, heroesRolled);
    if (auto* bad = std::get_if<std::string>(&read))
        return HandlerOutcome::error(
            utilStruct::Error("mission end request field invalid: %s", {Value(*bad)}));
    const EndRequest& end = std::get<EndRequest>(read);

    // This comes after the reading, so a malformed field is reported ahead of a missing cache.
    if (!cache || !cachedList)
        return HandlerOutcome::error(
            utilStruct::Error("mission cache is nil, %d, %d", {Value(user->Id), Value(end.MissionId)}));
    std::int32_t cachedId = wholeInt32(cache->get("MissionId")).value_or(0);
    // The claim is valid only for the mission that was started last; ending another one is refused
    // and the cache stays.
    if (cachedId != end.MissionId)
        return HandlerOutcome::error(utilStruct::Error(
            "mission cache not match,%d,%d,%d", {Value(user->Id), Value(cachedId), Value(end.MissionId)}));
    auto logIt = user->Missions.find(end.MissionId);
    if (logIt == user->Missions.end())
        return HandlerOutcome::error(
            utilStruct::Error("mission was not opened,%d,%d", {Value(user->Id), Value(end.MissionId)}));

    TablePtr result;
    // These values describe a loss; the winning branch replaces them once its grants are done.
    int status = -1;
    std::string text = "关卡失败";
    if (!end.IsWin) {
        // Best is the lowest star tier whose first award is still to come. A loss only turns an
        // unset value into 1 and never lowers a set one.
        if (!logIt->second.Best)
            logIt->second.Best = 1;
        result = Table::record({{"IsWin", Value(false)}});
    } else {
        // Everything is checked and rolled before the first grant, so a failure leaves the record
        // and the cache as they were and the client may end the mission again.
        auto row = gfGetMission(Value(end.MissionId)).asTable();
        if (!row)
            return HandlerOutcome::error(utilStruct::Error("mission data is nil"));
        std::int32_t maxHp = wholeInt32(row->get("missionHP")).value_or(0);
        // A row without missionHP gives a maximum of 0, so only a claim of 0 passes.
        if (end.MissionHP < 0 || end.MissionHP > maxHp)
            return HandlerOutcome::error(utilStruct::Error("mission end invalid hp, max=%d, cur=%d",
                                                           {Value(maxHp), Value(end.MissionHP)}));
        auto claim = Table::record({{"Gold", Value(end.Gold)},
                                    {"Enegy", Value(end.Enegy)},
                                    {"Diamond", Value(end.Diamond)},
                                    {"VelkinIndexs", Value(listOf())}});
        for (const auto& idx : end.VelkinIndexs)
            claim->table("VelkinIndexs")->push(Value(idx));
        // With no user this call only measures the claim against the cached drops. The same call
        // with the user grants them later, once the star and first awards have been rolled.
        if (auto err = doAward(*cachedList, nullptr, claim.get()))
            return HandlerOutcome::error(
                utilStruct::Error("missionCache check failed %d, %s", {Value(end.MissionId), Value(*err)}));

        // The first limit that is not below the remaining HP decides, and exceeding them all gives
        // MAX_STAR. With limits 10, 20, 30 an HP of 15 fails the first and meets the second: 2
        // stars. The limits must rise for this to work; a missing entry is skipped.
        int stars = MAX_STAR;
        for (int i = 1; i <= MAX_STAR; ++i) {
            auto mastery = row->table("mastery");
            auto limit = mastery ? wholeInt32(mastery->at(static_cast<std::size_t>(i))) : std::nullopt;
            if (limit && end.MissionHP <= *limit) {
                stars = i;
                break;
            }
        }
        auto awardStatic = row->table("awardStatic");
        auto [starRec, starErr] =
            rollAward(user, awardStatic ? awardStatic->at(static_cast<std::size_t>(stars)) : Value());
        // Returning here is still free of side effects: nothing has been granted and the cache is
        // untouched.
        if (starErr)
            return HandlerOutcome::error(utilStruct::Error("给予物品金钱奖励 ERROR:%s", {Value(*starErr)}));
        // First awards run from the stored tier up to the stars just won. With Best 2 and 3 stars,
        // tiers 2 and 3 are rolled and Best becomes 4; a replay with 3 stars then starts at 4 and
        // rolls none.
        std::int32_t best = logIt->second.Best.value_or(1);
        std::vector<DropOutPtr> firsts;
        auto awards = row->table("award");
        if (awards) {
            for (int i = best; i <= stars; ++i) {
                auto [rec, err] = rollAward(user, awards->at(static_cast<std::size_t>(i)));
                if (err)
                    norva::Log::e("==发送奖励 ERROR==", *err);
                else if (rec)
                    firsts.push_back(rec);
            }
        }

        (void)doAward(*cachedList, user, claim.get());
        // award is the record's own Datas table, not a copy, so the sums added below change the
        // record too. ToSession runs before that.
        TablePtr award = starRec ? starRec->Datas : Table::make();
        if (starRec)
            ToSession(*starRec, user);
        // The claimed gold and diamonds were granted with the cached drops; here they are merged
        // into the award shown to the client. A star award of 100 gold and a claim of 30 show as
        // 130.
        addToFirst(award, DROP_CON_INDEX_GOLD, std::max(0, end.Gold));
        addToFirst(award, DROP_CON_INDEX_DIAMOND, std::max(0, end.Diamond));
        auto firstAward = listOf();
        for (const auto& rec : firsts) {
            ToSession(*rec, user);
            firstAward->push(Value(rec->Datas));
        }
        // Best only rises: a replay with fewer stars would otherwise reopen first awards already
        // paid.
        if (awards && stars + 1 > best)
            logIt->second.Best = stars + 1;
        auto [changed, err] = user->OnMissionEnd(row, stars);
        // The grants are already made at this point, so an error is logged and the win is still
        // answered.
        if (err)
            norva::Log::e("mission end: the mission logs were not updated", *err);
        if (changed) {
            sendFrame(server, CMD_MISSION_UPDATE, Value(changed));
            user->ToDB(velkin_DB_FLAG_MISSION);
        }
        result = Table::record({{"IsWin", Value(true)},
                                {"Star", Value(stars)},
                                {"IsRush", Value(false)},
                                {"Award", Value(award)},
                                {"FirstAward", Value(firstAward)}});
        status = 1;
        text = norva::lstring::format("关卡胜利 获得金币:%d,钻石:%d",
                                      {award->table("G")->at(1), award->table("D")->at(1)})
                   .value_or(text);
    }
    // Cleared after a win and a loss alike, so one start pays for one end. A repeated end request
    // then stops at the missing cache.
    user->CurMissionCache = Value();
    user->ToDB(velkin_DB_FLAG_MISSION);
    respMsgGetBaseInfo(server, *user);
    platformPort::setLevel(status, norva::lstring::format("关卡id：%s", {Value(end.MissionId)}).value_or(""),
                           text);
    return reply(server, CMD_MISSION_END_RESP,
                 resultMsg({{"Data", Value(Table::record({{"Result", Value(result)}}))}}));
}

HandlerOutcome parseMissionEnd(FakeServer& server, const MsgRecord& message)
{
    return withRequest(message, [&](const RequestReader& req) { return respMissionEnd(server, req); });
}

// ---- Unlock and list ----

HandlerOutcome respMissionUnlock(FakeServer& server, std::optional<std::int32_t> id)
{
    VelkinUser* user = gServerUser().get();
    if (!user)
        return noPlayerRecord();
    auto missions = listOf();
    // A log without a mission row would be dropped by the next refresh: it is not made at all.
    if (!id || !gfGetMission(Value(*id)).isTable()) {
        norva::Log::w("respMissionUnlock: no mission row for the id, nothing unlocked",
                      id ? Value(*id) : Value());
    } else if (auto fresh = user->unlockMission(*id, true)) {
        missions->push(Value(fresh->toTable()));
        user->ToDB(velkin_DB_FLAG_MISSION);
    }
    // The reply goes out even when nothing was unlocked, with an empty Missions list.
    return reply(server, CMD_MISSION_UPDATE, Table::record({{"Missions", Value(missions)}}));
}

HandlerOutcome parseMissionUnlock(FakeServer& server, const MsgRecord& message)
{
    return withRequest(message, [&](const RequestReader& req) {
        // The key starts with a lower-case letter here, unlike the MissionId of the other mission
        // requests.
        return respMissionUnlock(server, req.number("missionId"));
    });
}

HandlerOutcome respMissionList(FakeServer& server)
{
    VelkinUser* user = gServerUser().get();
    if (!user)
        return noPlayerRecord();
    auto missions = listOf();
    for (const auto& [id, log] : user->Missions)
        missions->push(Value(log.toTable()));
    auto levels = listOf();
    // Only the values of GameLevels are sent, its keys are dropped; when it is not a table, the
    // list stays empty.
    if (auto t = user->GameLevels.asTable())
        t->forEach([&](const Value&, const Value& v) { levels->push(v); });
    return reply(server, CMD_MISSION_LIST_RESP,
                 resultMsg({{"Missions", Value(missions)}, {"GameLevels", Value(levels)}}));
}

HandlerOutcome parseMissionList(FakeServer& server, const MsgRecord&)
{
    return respMissionList(server);
}

} // namespace velkin
