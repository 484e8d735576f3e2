/*
 * Turns server replies into calls on the game's managers and shared data, and into messages for
 * the windows. The transfer callbacks near the end pass a record to runResponseFunc, which looks
 * up its Cmd in one table and calls the handler found there. A typical handler reads the data
 * through replyObject, returns when that gives nothing, and then stores the result or posts it. A
 * failed transfer bypasses the table and ends in onHttpReceiveError. Managers are tested for null
 * before use, so a reply that arrives while one is absent loses only that step.
 */
#include "games/system/netmsg/MessageFuncsResp.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrMail.h"
#include "games/manager/mgrNet.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/sdk/SdkBridge.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "network/ConnInfoHandlerManager.h"
#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "norva/util/Executors.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

namespace {

using norva::Table;
using norva::TablePtr;
using norva::Value;

// Replies carry JSON as an object or, from some servers, as a text holding it.
Value parsedIfText(const Value& v, int cmd)
{
    // Only text is parsed; an object, a number or nil passes through unchanged.
    if (!v.isString())
        return v;
    // An empty text counts as no reply data, so it becomes nil without an error in the log.
    if (v.asString().empty())
        return Value();
    std::string error;
    auto parsed = norva::parseJson(v.asString(), 64, &error);
    if (!parsed) {
        norva::Log::e("reply data is not JSON, cmd:", cmd, error);
        return Value();
    }
    return *parsed;
}

// The reply object R, or nothing (logged when the data has the wrong form).
TablePtr replyObject(const MsgRecord& m)
{
    Value data = parsedIfText(m.Data, m.Cmd);
    // Nil covers both absent data and text that failed to parse. The second case is already
    // logged, so nothing is added here.
    if (data.isNil())
        return nullptr;
    TablePtr t = data.asTable();
    if (!t)
        norva::Log::e("reply data is not an object, cmd:", m.Cmd, norva::typeName(data));
    return t;
}

// A Desc that is missing or not a string reads as empty, so callers need to test only for
// emptiness.
std::string desc(const TablePtr& r)
{
    const Value& d = r->get("Desc");
    return d.isString() ? d.asString() : std::string();
}

// A result code read as a whole number; anything else counts as a refusal code of its own.
double code(const TablePtr& r)
{
    const Value& c = r->get("Code");
    // A reply without a Code counts as accepted, the same as Code 0.
    if (c.isNil())
        return 0;
    // NAN marks a value that does not read as a number. It becomes -1, as infinity does, and since
    // -1 is not 0 the callers take their refusal branch.
    double n = c.asNumber(NAN);
    return std::isfinite(n) ? n : -1;
}

// Handlers that call this and also test for a refusal call it first, so a refused answer reaches
// the network manager too.
void hook()
{
    if (gMgrNet())
        gMgrNet()->rspConnNet();
}

void tipBox(const std::string& text)
{
    if (gMgrUI())
        gMgrUI()->showTipMsgBox(Value(), Value(text));
}

void post(std::string_view id, Value a = Value())
{
    norva::MsgManager::get().postMsg(id, std::move(a));
}

// The table test has to come first, because Index is read through the table pointer.
bool isHeroRecord(const Value& v)
{
    return v.isTable() && !v.asTable()->get("Index").isNil();
}

// Detail, lottery and purchase replies pass their heroes through here, so a record without Index
// is logged and goes no further than this check.
void updateTower(const Value& hero)
{
    if (!isHeroRecord(hero)) {
        norva::Log::e("reply hero record without Index");
        return;
    }
    if (gMgrTower())
        gMgrTower()->updateTower(hero);
}

// A refusal of the mission start or a story: a text for the player, or a code that is not 0.
bool refused(const TablePtr& r, const char* what)
{
    // The text is tested before the code: a Desc of "full" with Code 0 is still a refusal and is
    // shown. Code 3 without a text is a refusal as well, but only the log tells of it.
    std::string text = desc(r);
    if (!text.empty()) {
        tipBox(text);
        return true;
    }
    if (code(r) != 0) {
        norva::Log::w(what, "refused with no text, Code:", r->get("Code"));
        return true;
    }
    return false;
}

void onLogin(ConnInfoHandler& handler, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    hook();
    if (code(r) != 0) {
        tipBox(desc(r));
        return;
    }
    TablePtr data = r->table("Data");
    // The cache is kept in three places: this handler, the global and the game handler below. A
    // reply without Data sets it to nil.
    handler.cache = data ? data->get("cache") : Value();
    gBmServerCache = handler.cache;
    // The first game requests go out only after the game handler has its cache and a cleared
    // header. Without a game handler none of them is sent.
    if (auto game = gfStartHttpHandler(CONN_HANDLER_NAME_GAME)) {
        game->httpHeader = Value();
        game->cache = gBmServerCache;
        reqMsgFunc_getBaseInfo();
        reqMsgFunc_getVelkinList();
        reqMsgFunc_getMission();
        reqMsgFunc_mailList();
    }
}

void ignore(ConnInfoHandler&, const MsgRecord&) {}

void onBaseInfo(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    gfSetBaseInfo(Value(r));
    // The first-purchase state is the server's; the "custom" record follows it.
    if (auto state = r->get(FIELD_FIRST_REWARD_STATE); state.isNumber()) {
        // The record is saved only when the state differs from the stored one, so repeated base
        // info replies do not cause repeated saves. The update message is posted either way.
        auto custom = gfGetDataCustom();
        if (custom && custom->get(FIELD_FIRST_REWARD_STATE) != state) {
            custom->set(FIELD_FIRST_REWARD_STATE, state);
            gfSaveDataCustom();
        }
    }
    post(MSG_UPDATE_BASE_INFO);
}

void onPowerRestore(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    gfSetPowerRestore(Value(r));
    post(MSG_UPDATE_BASE_INFO);
}

void onVelkinList(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    // A named key means the reply is an object and not a list of heroes. An empty table has no
    // keys and passes as an empty list.
    if (r->keyedSize() != 0) {
        norva::Log::e("hero list reply is not a list");
        return;
    }
    if (gMgrTower())
        gMgrTower()->receiveTowers(Value(r));
}

// Serves two commands; in both the whole reply is the hero record itself, with no Data around it.
void onVelkinDetail(ConnInfoHandler&, const MsgRecord& m)
{
    if (TablePtr r = replyObject(m))
        updateTower(Value(r));
}

void onTipReply(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    hook();
    tipBox(desc(r));
}

void onMissionStart(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    hook();
    if (refused(r, "mission start"))
        return;
    // Listeners get the whole reply and not just its Data, while the mission end below sends only
    // the Result table.
    if (r->has("Data"))
        norva::MsgManager::get().sendMsg(MSG_MISSION_START, Value(r));
}

void onMissionEnd(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    // A reply without a Result table inside Data is dropped here, before hook is called.
    TablePtr data = r->table("Data");
    TablePtr result = data ? data->table("Result") : nullptr;
    if (!result)
        return;
    hook();
    // A rush result goes straight to the raids window with its Award and returns, so
    // MSG_MISSION_END is not sent for it. A missing IsRush reads as false.
    if (result->get("IsRush").asBool(false)) {
        if (gMgrUI())
            gMgrUI()->showLevelRaids(nullptr, result->get("Award"));
        return;
    }
    norva::MsgManager::get().sendMsg(MSG_MISSION_END, Value(result));
}

void onMissionList(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    // The mission data is stored before the scene is opened, so the level selection can already
    // read the new lists.
    gfSetMissionData(r->get("Missions"), r->get("GameLevels"));
    hook();
    if (respSeams().openLevelSelect)
        respSeams().openLevelSelect();
    else
        norva::Log::i("open scenes/LevelSelect: no hub scene yet");
}

void onMissionUpdate(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    // Passes only the missions, unlike the list reply, which also hands over the game levels.
    gfSetMissionData(r->get("Missions"));
    post(MSG_UPDATE_SINGLE_MISSION);
}

void onCollect(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    hook();
    tipBox(desc(r));
    gfUpdateGameLevelData(r->get("Data"));
}

// Shared by the single and the combined draw. Both update the towers and collect the ids for the
// SDK event; they differ in how the windows hear of the heroes. A single draw posts a message per
// hero, a combined one posts a single list after the loop.
void lottery(const MsgRecord& m, bool combo)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    hook();
    TablePtr data = r->table("Data");
    // Without Data there are no awards: the end of the lottery is posted, the reply's text is
    // shown, and no SDK event is sent.
    if (!data) {
        post(MSG_LOTTERY_END);
        tipBox(desc(r));
        return;
    }
    TablePtr awards = data->table("Awards");
    TablePtr heroes = awards ? awards->table("B") : nullptr;
    auto map = norva::Table::make();
    auto ids = norva::Table::make();
    ids->setArrayHint(true);
    if (heroes) {
        int i = 0;
        for (const Value& hero : heroes->listPart()) {
            // Counted before the record is checked, so the key keeps the position in the reply: if
            // the second of three heroes is malformed, the map holds tower1 and tower3.
            ++i;
            if (!isHeroRecord(hero)) {
                norva::Log::e("lottery reply hero record without Index");
                continue;
            }
            Value dbId = hero.asTable()->get("DBId");
            // For a single draw the id is posted before the tower manager gets the record; for a
            // combined draw the list follows after every valid hero has been handed over.
            if (combo)
                ids->push(dbId);
            else
                post(MSG_LOTTERY_VELKIN, dbId);
            updateTower(hero);
            map->set("tower" + std::to_string(i), dbId);
        }
        if (combo)
            post(MSG_LOTTERY_COMBO_VELKIN, Value(ids));
    }
    // The event goes out even when the reply named no heroes; the map is then empty.
    if (gHaveSdk)
        gfSdkReq_EventMore(combo ? "连续扭蛋数据" : "单个扭蛋数据", Value(map));
}

void onLottery(ConnInfoHandler&, const MsgRecord& m)
{
    lottery(m, false);
}

void onComboLottery(ConnInfoHandler&, const MsgRecord& m)
{
    lottery(m, true);
}

void onBuyInfo(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    hook();
    if (!desc(r).empty())
        tipBox(desc(r));
    if (TablePtr data = r->table("Data"))
        if (gMgrUI())
            gMgrUI()->showMsgBoxConvert(data->get("BuyInfo"));
}

void onHookOnly(ConnInfoHandler&, const MsgRecord& m)
{
    // The data is read only to decide whether a usable object came; its fields are not used.
    if (replyObject(m))
        hook();
}

void onMissionStory(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    hook();
    if (refused(r, "mission story"))
        return;
    TablePtr data = r->table("Data");
    Value step = data ? data->get("Data") : Value();
    // The message is sent one frame later, after this handler has returned, so the step is
    // captured by value and not by reference. It is nil when the reply has no Data.
    norva::Executors::callLaterFrame(1, [step] { norva::MsgManager::get().sendMsg(MSG_MISSION_STORY, step); });
}

// Replaces a mail's Content text with the value parsed from it, in the mail's own table, which is
// why callers can ignore the returned value. A text that is not JSON leaves Content nil, and an
// empty one stays as it is. The command serves only the log.
Value mailWithContent(const Value& mail, int cmd)
{
    TablePtr t = mail.asTable();
    if (t) {
        const Value& content = t->get("Content");
        if (content.isString() && !content.asString().empty())
            t->set("Content", parsedIfText(content, cmd));
    }
    return mail;
}

void onMailList(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    // The mails are changed in place, so the reply passed to the mail manager below already
    // carries the parsed contents.
    if (TablePtr list = r->table("List"))
        for (const Value& mail : list->listPart())
            mailWithContent(mail, m.Cmd);
    if (gMgrMail())
        gMgrMail()->receiveMails(Value(r));
}

void onMailDetail(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    mailWithContent(Value(r), m.Cmd);
    hook();
    // The manager takes a list, so the one mail is wrapped in a list of length 1. It is updated
    // before MSG_UPDATE_MAIL is posted.
    if (gMgrMail())
        gMgrMail()->updateMailList(Value(norva::Table::list({Value(r)})));
    post(MSG_UPDATE_MAIL, Value(r));
}

void onMailAction(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    hook();
    if (!desc(r).empty())
        tipBox(desc(r));
    if (TablePtr data = r->table("Data"))
        if (data->has("List") && gMgrMail())
            gMgrMail()->updateMailList(data->get("List"));
}

void onSign(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    // Only the presence of Datas counts here; it triggers the two refresh messages, and its
    // contents are not read.
    if (r->has("Datas")) {
        post(MSG_UPDATE_SIGN_LIST);
        post(MSG_SET_MAIN_MENU_TIP);
    }
    if (!desc(r).empty())
        tipBox("<black>" + desc(r) + "</>");
}

void onBuyItem(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    // Heroes can come in two places, and both are handled: the first entry of the list B, and the
    // single record B inside DataForClient. List positions start at 1.
    if (TablePtr datas = r->table("Datas")) {
        TablePtr awards = datas->table("Awards");
        if (awards) {
            if (TablePtr heroes = awards->table("B"); heroes && heroes->length() > 0)
                updateTower(heroes->at(1));
            if (TablePtr forClient = awards->table("DataForClient"); forClient && forClient->has("B"))
                updateTower(forClient->get("B"));
        }
        if (datas->has("storeID"))
            post(MSG_PAY_SUC, datas->get("storeID"));
    }
    if (!desc(r).empty())
        post(MSG_ADD_TIP, Value(desc(r)));
}

// The offers of a granted answer, checked against the offer rules: one per rule, in order, with
// its store id, whole amounts that add up, a text and a flag. Nothing (logged) otherwise.
TablePtr checkedOffers(const TablePtr& data)
{
    auto offers = data ? data->table(FIELD_OFFERS) : nullptr;
    // The count must match the rules exactly, since the loop below pairs each offer with the rule
    // at the same position.
    if (!offers || offers->length() != TIME_REWARD_RULES.size())
        return nullptr;
    for (std::size_t i = 0; i < TIME_REWARD_RULES.size(); ++i) {
        // Rules are indexed from 0 and table entries from 1, so rule 0 is checked against entry 1.
        // A missing store id reads as NAN, which differs from every number and fails the test.
        auto o = offers->at(i + 1).asTable();
        if (!o || o->get(FIELD_STORE_ID).asNumber(NAN) != TIME_REWARD_RULES[i].storeId)
            return nullptr;
        double base = o->get(FIELD_BASE).asNumber(NAN), bonus = o->get(FIELD_BONUS).asNumber(NAN);
        // With a base of 60 and a bonus of 6 the count must be exactly 66. A missing count reads
        // as NAN and is rejected by the same comparison.
        if (!std::isfinite(base) || !std::isfinite(bonus) || o->get(FIELD_COUNT).asNumber(NAN) != base + bonus ||
            !o->get(FIELD_TEXT).isString() || !o->get(FIELD_BOUGHT).isBool())
            return nullptr;
    }
    return offers;
}

// The day's offers: the "custom" record keeps them as the offer window's cache; the window hears
// the answer (nil when refused or malformed, so it keeps what it shows).
void onTimeReward(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    // A missing reply is not a refusal: it falls through to the malformed branch, which logs it
    // and still answers the window.
    if (r && code(r) != 0) {
        if (!desc(r).empty())
            post(MSG_ADD_TIP, Value(desc(r)));
        post(MSG_TIME_REWARD_STATE);
        return;
    }
    TablePtr offers = r ? checkedOffers(r->table("Data")) : nullptr;
    if (!offers) {
        norva::Log::e("time reward reply: the offers are missing or malformed; the cached ones stay");
        post(MSG_TIME_REWARD_STATE);
        return;
    }
    if (auto custom = gfGetDataCustom()) {
        // The three lists run in parallel: the same position in each belongs to the same offer.
        // They are filled only from checked offers, so a malformed reply leaves the stored ones
        // untouched.
        auto texts = Table::make(), counts = Table::make(), bought = Table::make();
        for (const Value& v : offers->listPart()) {
            auto o = v.asTable();
            texts->push(o->get(FIELD_TEXT));
            counts->push(o->get(FIELD_COUNT));
            bought->push(o->get(FIELD_BOUGHT));
        }
        custom->set("timeRewardText", Value(texts));
        custom->set("timeRewardCount", Value(counts));
        custom->set("timeRewardBuy", Value(bought));
        custom->set("timeRewardRefresh", Value(false));
        gfSaveDataCustom();
    }
    // Posted after the record is saved, so a listener that reads the cache finds the new offers.
    // It is posted even when there is no custom record.
    post(MSG_TIME_REWARD_STATE, Value(offers));
}

void onRelive(ConnInfoHandler&, const MsgRecord& m)
{
    TablePtr r = replyObject(m);
    if (!r)
        return;
    TablePtr data = r->table("Data");
    // The game continues only when Result reads as 1; a missing Result reads as 0 and nothing
    // happens.
    if (data && data->get("Result").asNumber(0) == 1)
        post(MSG_CONTINUE_GAME);
}

} // namespace

RespSeams& respSeams()
{
    // One shared instance, returned by reference, so a function assigned later is found by the
    // next mission list reply.
    static RespSeams seams;
    return seams;
}

const std::map<int, RespMsgFunc>& respMsgFuncs()
{
    // Built on the first call. Commands that need no action are mapped to ignore, which keeps them
    // from being logged as unknown. If an id were listed twice, the map would keep the first
    // entry.
    static const std::map<int, RespMsgFunc> table = {
        {CMD_LOGIN_RESP, &onLogin},
        {CMD_GET_DB_RESP, &ignore},
        {CMD_GET_BASE_INFO_RESP, &onBaseInfo},
        {CMD_GET_POWER_RESTORE_RESP, &onPowerRestore},
        {CMD_GET_VELKIN_LIST_RESP, &onVelkinList},
        {CMD_GET_VELKIN_DETAIL_RESP, &onVelkinDetail},
        {CMD_VELKIN_SIMPLE, &onVelkinDetail},
        {CMD_VELKIN_UPGRADE_PAY_RESP, &ignore},
        {CMD_VELKIN_UPGRADE_RESP, &onTipReply},
        {CMD_SKILL_UPGRADE_RESP, &onTipReply},
        {CMD_USE_SKILL_RESP, &ignore},
        {CMD_MISSION_START_RESP, &onMissionStart},
        {CMD_MISSION_END_RESP, &onMissionEnd},
        {CMD_MISSION_LIST_RESP, &onMissionList},
        {CMD_MISSION_UPDATE, &onMissionUpdate},
        {CMD_COLLECT_RESP, &onCollect},
        {CMD_LOTTERY_LIST_RESP, &ignore},
        {CMD_LOTTERY_RESP, &onLottery},
        {CMD_LOTTERY_COMBO_RESP, &onComboLottery},
        {CMD_LOTTERY_RECEIVE_RESP, &ignore},
        {CMD_BUY_INFO_RESP, &onBuyInfo},
        {CMD_BUY_RESP, &onHookOnly},
        {CMD_MISSION_STORY_RESP, &onMissionStory},
        {CMD_MAIL_LIST_RESP, &onMailList},
        {CMD_MAIL_DETAIL_RESP, &onMailDetail},
        {CMD_MAIL_ACTION_RESP, &onMailAction},
        {CMD_SIGN_RESP, &onSign},
        {CMD_BUY_ITEM_RESP, &onBuyItem},
        {CMD_RELIVE_RESP, &onRelive},
        {CMD_MISSION_UNLOCK_RESP, &ignore},
        {CMD_TIME_REWARD_RESP, &onTimeReward},
        {CMD_SERVER_NOTICE, &ignore},
    };
    return table;
}

void runResponseFunc(ConnInfoHandler& handler, const MsgRecord& message)
{
    auto it = respMsgFuncs().find(message.Cmd);
    if (it == respMsgFuncs().end()) {
        norva::Log::w("no response function for cmd:", message.Cmd);
        return;
    }
    it->second(handler, message);
}

// The receiving half of the client's callback sets (MessageFuncs.h): replies go to their
// handlers, a failed transfer to the failure box.

void httpDoMsg(ConnInfoHandler& handler, const MsgRecord& message)
{
    runResponseFunc(handler, message);
}

void doMsgFromFakeServer(ConnInfoHandler& handler, const MsgRecord& message)
{
    runResponseFunc(handler, message);
}

// The network manager is cleaned before the box is shown. The box gets MSG_BACK_MAIN as its first
// argument, where tipBox passes nil.
void onHttpReceiveError(const norva::Value&, int status)
{
    if (gMgrNet())
        gMgrNet()->clean();
    // Status 0 selects text 102 and any other status, such as 500, selects 103. Without a text
    // manager the box is shown with an empty text.
    std::string text = gMgrText() ? gMgrText()->getText(status == 0 ? 102 : 103) : std::string();
    if (gMgrUI())
        gMgrUI()->showTipMsgBox(norva::Value(MSG_BACK_MAIN), norva::Value(text));
}

void onFakeServerReceiveError(const norva::Value& body, int status)
{
    onHttpReceiveError(body, status);
}

} // namespace velkin
