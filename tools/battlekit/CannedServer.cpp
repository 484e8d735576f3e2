/*
 * Plays the game server inside the process, answering requests from tables held in memory. The
 * constructor builds a new player's data, then connects the game's client handler to a fake server
 * whose callback leads to onMessage, which picks the handler for a command. The handlers share
 * baseInfo: buying and using skills change it, and sendBaseInfo sends its current state, in most
 * handlers just before the reply proper. Story progress is also kept between requests, so the
 * order of calls matters there.
 */
#include "battlekit/CannedServer.h"

#include "games/SceneInit.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "games/server/Velkin.h"
#include "games/server/VelkinUser.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "network/ConnInfoHandlerManager.h"
#include "network/FakeServer.h"
#include "norva/core/Table.h"
#include "norvaExt/norvaExtenders.h"

namespace battlekit {

namespace {

using norva::Table;
using norva::TablePtr;
using norva::Value;

TablePtr emptyList()
{
    auto t = Table::make();
    // An empty table has no entries to show that it is a list, so the hint says it.
    t->setArrayHint(true);
    return t;
}

TablePtr result(int code, const std::string& desc)
{
    return Table::record({{"Code", Value(code)}, {"Desc", Value(desc)}});
}

double number(const TablePtr& t, const char* key, double fallback = 0)
{
    // A null table gives the fallback, so handlers can read fields even from a request that
    // carried no table.
    return t ? t->get(key).asNumber(fallback) : fallback;
}

// The skill item ids a store row may grant, as the constants name them.
bool isSkillItem(const Value& type)
{
    // The match is on the constants' values, not on their names.
    for (const char* kind : {"drop_ITEM_SK_ELE", "drop_ITEM_SK_FIRE", "drop_ITEM_SK_ICE", "drop_ITEM_SK_TRANCE"})
        if (velkin::constValue(kind) == type)
            return true;
    return false;
}

} // namespace

CannedServer::CannedServer(std::function<std::uint64_t()> frame)
{
    // The new player as the server makes it; nothing is saved.
    velkin::VelkinUser player;
    player.SetFakeData();
    auto sp = Table::make();
    for (const auto& [k, v] : player.SkillPoints)
        sp->set(Value(k), Value(v));
    // This table is the running balance: buy takes the price from it and useSkill takes points, so
    // later base info replies show the change.
    baseInfo = Table::record({{"gold", Value(player.Gold)},
                              {"diamond", Value(player.Diamond)},
                              {"powerCur", Value(player.PowerCur)},
                              {"powerMax", Value(player.PowerMax)},
                              {"bagMax", Value(player.BagMax)},
                              {"skillPoints", Value(sp)}});
    heroes = emptyList();
    for (const auto& [index, hero] : player.VelkinList)
        heroes->push(Value(hero->GetSimpleInfo()));
    dropList = Value(Table::record({{"List", Value(emptyList())}, {"BossList", Value(emptyList())}}));

    m_client = velkin::gfStartFakeServerHandler(velkin::CONN_HANDLER_NAME_GAME);
    m_server = velkin::gfCreateFakeServer(velkin::FAKE_SERVER_HANDLER_NAME);
    if (!m_client || !m_server) {
        norva::Log::e("CannedServer: the loopback could not be started");
        // The tap exists even when the loopback failed, just without a client to watch.
        m_tap = std::make_unique<RequestTap>(nullptr);
        return;
    }
    // Set before connect, so that no message can arrive without a handler.
    m_server->setCallback(velkin::FakeServer::CB_ON_DO_MSG,
                          [this](velkin::FakeServer& s, const velkin::MsgRecord* m) {
                              if (m)
                                  onMessage(s, *m);
                          });
    m_server->connect(m_client);
    m_tap = std::make_unique<RequestTap>(m_client, std::move(frame));
    auto& slot = velkin::globalTickSlots().connMgr;
    // The slot is filled just when it is empty, and m_ownsTickSlot remembers that, so the
    // destructor does not clear a function someone else installed. The function looks the manager
    // up on every tick and so copes with it being absent.
    if (!slot) {
        slot = [] {
            if (auto* mgr = velkin::gConnMgr())
                mgr->update();
        };
        m_ownsTickSlot = true;
    }
}

CannedServer::~CannedServer()
{
    // The callback captures this and would otherwise be left pointing at a destroyed object.
    if (m_server)
        m_server->setCallback(velkin::FakeServer::CB_ON_DO_MSG, nullptr);
    if (m_ownsTickSlot)
        velkin::globalTickSlots().connMgr = nullptr;
    m_tap.reset();
}

void CannedServer::reply(velkin::FakeServer& server, int cmd, Value data)
{
    velkin::MsgRecord rec;
    rec.Cmd = cmd;
    rec.Data = std::move(data);
    rec.Version = 1;
    server.send(rec);
}

void CannedServer::sendBaseInfo(velkin::FakeServer& server)
{
    reply(server, velkin::CMD_GET_BASE_INFO_RESP, Value(baseInfo));
}

// The request table may be null when the message carries no table, and the handlers have to cope
// with that. An unknown command is logged and gets no reply.
void CannedServer::onMessage(velkin::FakeServer& server, const velkin::MsgRecord& message)
{
    TablePtr req = message.Data.asTable();
    switch (message.Cmd) {
    case velkin::CMD_GET_BASE_INFO:
        sendBaseInfo(server);
        break;
    case velkin::CMD_GET_VELKIN_LIST:
        reply(server, velkin::CMD_GET_VELKIN_LIST_RESP, Value(heroes));
        break;
    case velkin::CMD_MISSION_STORY:
        story(server, req);
        break;
    case velkin::CMD_MISSION_START:
        start(server, req);
        break;
    case velkin::CMD_MISSION_END:
        end(server, req);
        break;
    case velkin::CMD_MISSION_UNLOCK:
        unlock(server, req);
        break;
    case velkin::CMD_BUY_ITEM:
        buy(server, req);
        break;
    case velkin::CMD_USE_SKILL:
        useSkill(req);
        break;
    default:
        norva::Log::w("CannedServer: no canned reply for", RequestTap::requestName(message.Cmd));
        break;
    }
}

std::vector<Value> CannedServer::storySteps(long long storyId) const
{
    // A story listed in stories replaces the game's own data, even with an empty list, which makes
    // the story over at once.
    if (auto it = stories.find(storyId); it != stories.end())
        return it->second;
    std::vector<Value> out;
    if (TablePtr steps = velkin::gfGetStory(Value(storyId)).asTable())
        for (const Value& s : steps->listPart())
            out.push_back(s);
    return out;
}

void CannedServer::story(velkin::FakeServer& server, const TablePtr& req)
{
    const double missionId = number(req, "MissionId");
    const double state = number(req, "State");
    TablePtr row = velkin::gfGetMission(Value(missionId)).asTable();
    if (!req || !row) {
        norva::Log::e("CannedServer: story request without a mission row", missionId);
        return;
    }
    auto echo = Table::record({{"State", Value(state)}, {"MissionId", Value(missionId)}});
    auto body = Table::record({{"missionStoryReqData", Value(echo)}});
    std::optional<long long> storyId;
    // storys holds two pairs, a flag and a story id. With {1, 101, 2, 102}, State 0 finds flag 1
    // and plays 101, while State 1 finds flag 2 and plays 102. Another flag or state means no
    // story.
    if (TablePtr storys = row->table("storys")) {
        if (state == 0 && storys->at(1).asNumber(0) == 1)
            storyId = storys->at(2).asInteger(0);
        else if (state == 1 && storys->at(3).asNumber(0) == 2)
            storyId = storys->at(4).asInteger(0);
    }
    const std::vector<Value> steps = storyId ? storySteps(*storyId) : std::vector<Value>{};
    sendBaseInfo(server);
    if (!storyId || steps.empty()) {
        body->set("IsOver", Value(true));
    } else {
        // The index starts at 0 for a story not asked for before and is kept between requests.
        // With two steps, the first two requests get steps 0 and 1, and the third finds index 2,
        // is told the story is over and parks the index at 3. Further requests get the same
        // answer.
        std::size_t& index = m_storyIndex[*storyId];
        const std::size_t n = steps.size();
        // Step carries the number of steps in the story, not the position of the one sent.
        body->set("Step", Value(static_cast<double>(n)));
        if (index >= n) {
            index = n + 1;
            body->set("Next", Value(false));
            body->set("IsOver", Value(true));
        } else {
            const Value& step = steps[index];
            ++index;
            TablePtr s = step.asTable();
            // Next is true for a step whose cmd is money and false for other steps.
            const bool money = s && s->get("cmd").asString() == "money";
            body->set("Next", Value(money));
            body->set("Story", step);
            body->set("IsOver", Value(false));
        }
    }
    auto msg = result(0, "");
    // The body sits two levels deep, under Data inside Data, next to the Code and Desc of the
    // outer table. The start reply is nested the same way.
    msg->set("Data", Value(Table::record({{"Data", Value(body)}})));
    reply(server, velkin::CMD_MISSION_STORY_RESP, Value(msg));
}

void CannedServer::start(velkin::FakeServer& server, const TablePtr& req)
{
    // A refusal has Code 10 and the given text, and goes out without base info.
    if (startRefusal) {
        reply(server, velkin::CMD_MISSION_START_RESP, Value(result(10, *startRefusal)));
        return;
    }
    sendBaseInfo(server);
    auto data = Table::record({{"MissionId", Value(number(req, "MissionId"))}, {"DropList", dropList}});
    auto msg = result(0, "");
    msg->set("Data", Value(Table::record({{"Data", Value(data)}})));
    reply(server, velkin::CMD_MISSION_START_RESP, Value(msg));
}

void CannedServer::end(velkin::FakeServer& server, const TablePtr& req)
{
    // With answerEnd off the request stays unanswered, as if the server had gone silent.
    if (!answerEnd)
        return;
    const double missionId = number(req, "MissionId");
    const bool isWin = req && req->get("IsWin").asBool(false);
    auto res = Table::record({{"IsWin", Value(isWin)}});
    if (isWin) {
        TablePtr row = velkin::gfGetMission(Value(missionId)).asTable();
        const double hp = number(req, "MissionHP");
        // The first threshold that the remaining life does not exceed gives the stars. With
        // mastery {5, 10, 20}, a life of 5 gives 1, 8 gives 2, and 25 passes them all and keeps 3.
        // Entries that are not numbers are skipped.
        int star = 3;
        if (TablePtr mastery = row ? row->table("mastery") : nullptr)
            for (int i = 1; i <= 3; ++i)
                if (mastery->at(static_cast<std::size_t>(i)).isNumber() &&
                    hp <= mastery->at(static_cast<std::size_t>(i)).asNumber()) {
                    star = i;
                    break;
                }
        auto g = emptyList();
        // The award repeats the amounts the request reported; baseInfo is not credited with them.
        // A lost mission gets none of these fields, just IsWin.
        g->push(Value(number(req, "Gold")));
        auto d = emptyList();
        d->push(Value(number(req, "Diamond")));
        res->set("Star", Value(star));
        res->set("IsRush", Value(false));
        res->set("Award", Value(Table::record({{"G", Value(g)}, {"D", Value(d)}})));
        res->set("FirstAward", Value(emptyList()));
    }
    sendBaseInfo(server);
    auto msg = result(0, "");
    msg->set("Data", Value(Table::record({{"Result", Value(res)}})));
    reply(server, velkin::CMD_MISSION_END_RESP, Value(msg));
}

void CannedServer::unlock(velkin::FakeServer& server, const TablePtr& req)
{
    // This request spells its key missionId, unlike the MissionId of the others. The answer is a
    // mission update with one entry, at no stars and not open.
    auto log = Table::record({{"Id", Value(number(req, "missionId"))}, {"Star", Value(0)}, {"Open", Value(false)}});
    auto missions = emptyList();
    missions->push(Value(log));
    reply(server, velkin::CMD_MISSION_UPDATE, Value(Table::record({{"Missions", Value(missions)}})));
}

void CannedServer::buy(velkin::FakeServer& server, const TablePtr& req)
{
    const double storeId = number(req, "StoreID");
    TablePtr row = velkin::gfGetStoreData(Value(storeId)).asTable();
    if (!row) {
        // A refused purchase also has Code 0, like a successful one; it differs by its Desc text
        // and by having no Datas.
        reply(server, velkin::CMD_BUY_ITEM_RESP, Value(result(0, "no such store row")));
        return;
    }
    const double priceType = number(row, "PriceType");
    const double price = number(row, "Price");
    // Price type 1 is paid in gold and 2 in diamonds; another type is refused like a lack of
    // funds. A balance equal to the price is enough: 30 gold for a price of 30 leaves 0.
    const char* currency = priceType == 1 ? "gold" : priceType == 2 ? "diamond" : nullptr;
    if (!currency || number(baseInfo, currency) < price) {
        reply(server, velkin::CMD_BUY_ITEM_RESP, Value(result(0, "not enough to pay")));
        return;
    }
    baseInfo->set(currency, Value(number(baseInfo, currency) - price));
    const Value& type = row->get("Type");
    // Skill items add their Count to the points. Other goods are paid for but leave no further
    // trace in baseInfo.
    if (isSkillItem(type)) {
        TablePtr sp = baseInfo->table("skillPoints");
        if (!sp) {
            sp = Table::make();
            baseInfo->set("skillPoints", Value(sp));
        }
        // The key is the type's text, the form in which useSkill looks the points up.
        const Value key(norva::toText(type));
        sp->set(key, Value(sp->get(key).asNumber(0) + number(row, "Count")));
    }
    // Sent after the payment, so the new balance goes out ahead of the purchase reply.
    sendBaseInfo(server);
    auto msg = result(0, "");
    msg->set("Datas", Value(Table::record({{"Awards", Value(Table::make())}, {"storeID", Value(storeId)}})));
    reply(server, velkin::CMD_BUY_ITEM_RESP, Value(msg));
}

void CannedServer::useSkill(const TablePtr& req)
{
    // Skill points are keyed by the id's text, as the server's record keys them.
    const Value id(norva::toText(Value(number(req, "SkillId"))));
    TablePtr sp = baseInfo->table("skillPoints");
    // Refusing below one point keeps the count from going negative. No reply is sent in either
    // case; the new count goes out with the next base info.
    if (!sp || sp->get(id).asNumber(0) < 1) {
        norva::Log::e("CannedServer: a skill used without a point", id);
        return;
    }
    sp->set(id, Value(sp->get(id).asNumber(0) - 1));
}

} // namespace battlekit
