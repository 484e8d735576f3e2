// A new player's whole session with the local game server on the full data set, as an outside
// client sees it: every mission in order with its stories, the chapter unlocks, the store, the
// lottery, fifteen sign-ins, a revive and a skill. The script keeps its own account of what the
// replies granted and checks the server against it; after every group the server restarts from
// its file and must hold the same record.

#include "ProbeSession.h"
#include "games/data/UnlockLevelConfig.h"
#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/server/VelkinParseFuncs.h"
#include "games/server/VelkinServer.h"
#include "games/server/VelkinUser.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Application.h"
#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "support/FakeHost.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "util/RecordStore.h"
#include "games/sdk/SdkBridge.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace velkin;
using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

// Short form for walking nested replies. Where a value may be something other than a table, as in
// grant, the result is tested before use; elsewhere the test relies on the reply having the
// expected shape.
TablePtr T(const Value& v)
{
    return v.asTable();
}

// Adds up a list of amounts, so [100, 50] gives 150. A missing list gives 0, an entry that is no
// number counts as 0, and a fraction is cut off entry by entry, not on the total.
long long sumOf(const TablePtr& list)
{
    long long n = 0;
    if (list)
        for (const Value& v : list->listPart())
            n += static_cast<long long>(v.asNumber(0));
    return n;
}

// Reduces the frames to their command ids, so one comparison checks both how many arrived and in
// which order.
std::vector<int> cmds(const std::vector<ProbeSession::Frame>& frames)
{
    std::vector<int> out;
    for (const auto& f : frames)
        out.push_back(f.cmd);
    return out;
}

// Records are compared as text, which covers their fields in one step and shows both sides when a
// check fails. A value that cannot be encoded gives an empty text.
std::string json(const Value& v)
{
    return norva::toJson(v).value_or("");
}

// What the script expects the player to hold, from the replies it read.
struct Account {
    long long gold = 0;
    long long diamond = 0;
    long long heroes = 0;
    long long bagMax = 0;
    // Keyed by the id as toText writes it, so an id that comes as a number in one reply and as a
    // text in another meets under one key.
    std::map<std::string, long long> skills;
    long long signLog = 0;
    // The best star count by mission id. A mission that has not been won has no entry, and the
    // size of the map is later taken as the number of missions won.
    std::map<int, int> stars;

    // Mirrors the bag limit. With 50 heroes and a bagMax of 50, an unforced hero is dropped and
    // the count stays 50, while a forced one makes it 51. Story rewards, sign-ins and the bundle
    // row are forced; mission drops, draws and the single hero row are not.
    void addHero(bool force)
    {
        if (force || heroes < bagMax)
            ++heroes;
    }
    // An award map of a roll ("S" as [{type: n}]) or of a bundle ("S" as [[type, n]]).
    void grant(const TablePtr& award, bool forceHeroes)
    {
        // A reply may carry no award map at all, which grants nothing.
        if (!award)
            return;
        gold += sumOf(award->table("G"));
        diamond += sumOf(award->table("D"));
        if (auto b = award->table("B"))
            for (std::size_t i = 0; i < b->length(); ++i)
                addHero(forceHeroes);
        if (auto s = award->table("S"))
            for (const Value& e : s->listPart()) {
                // The two shapes are told apart by length: [10021, 3] has two list entries and
                // adds 3 to skill "10021", while {10021: 3} is walked by key with the same result.
                // Positions in a Table start at 1, so at(1) is the type and at(2) the number.
                auto t = T(e);
                if (t && t->length() == 2)
                    skills[norva::toText(t->at(1))] += static_cast<long long>(t->at(2).asNumber(0));
                else if (t)
                    t->forEach([&](const Value& k, const Value& n) {
                        skills[norva::toText(k)] += static_cast<long long>(n.asNumber(0));
                    });
            }
    }
    // Ten missions at 3 stars each give 30; unlockChapter compares this total with the stars a
    // chapter needs.
    int starTotal() const
    {
        int n = 0;
        for (const auto& [id, s] : stars)
            n += s;
        return n;
    }
};

// Sends commands to a server in the same process and keeps acc beside it. The cycle is: call sends
// a command and keeps the last base info of the answer, the test books in acc what the reply
// granted, and expectAccount compares the two. endGroup then widens the check to skills, heroes,
// stars, the saved file and a restart. The server's own record, reached through gServerUser, is
// read for comparison and changed directly only where a test sets up a case.
class ServerSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProbeSession::Options o;
        // The store lives in the test's own folder, so restart reads back exactly what this
        // session saved.
        o.storeDir = dir.path().string();
        // A fixed seed makes the rolled drops and draws the same on each run.
        o.seed = 11;
        session = std::make_unique<ProbeSession>(o);
        // The opening balances are read from the server instead of being written here, so changed
        // starting values in the data do not break the test. From this point acc moves by what the
        // test books, not by copying the server's totals.
        auto base = call(CMD_GET_BASE_INFO).back();
        auto info = T(base.data);
        acc.gold = static_cast<long long>(info->number("gold"));
        acc.diamond = static_cast<long long>(info->number("diamond"));
        acc.bagMax = static_cast<long long>(info->number("bagMax"));
        T(info->get("skillPoints"))->forEach([&](const Value& k, const Value& n) {
            acc.skills[norva::toText(k)] = static_cast<long long>(n.asNumber(0));
        });
        // The hero count is not taken from the base info, so it starts from the length of the hero
        // list.
        acc.heroes = static_cast<long long>(T(call(CMD_GET_VELKIN_LIST).back().data)->length());
    }

    // Sends one command, lets the session settle and takes the frames that came. Going through
    // here matters because it also refreshes m_lastBase; frames taken in another way need
    // checkBaseInfo called by hand.
    std::vector<ProbeSession::Frame> call(int cmd, const Value& data = Value())
    {
        session->send(cmd, data);
        session->settle();
        auto frames = session->takeNew();
        checkBaseInfo(frames);
        return frames;
    }
    std::vector<ProbeSession::Frame> callJson(int cmd, const std::string& data)
    {
        // The text must be valid JSON, since the parse result is dereferenced without a test. A
        // command without data is sent as the text null.
        return call(cmd, *norva::parseJson(data));
    }
    // The last base info of a message shows the account after the message.
    void checkBaseInfo(const std::vector<ProbeSession::Frame>& frames)
    {
        // Cleared first, so a message that brings no base info leaves a null pointer and
        // expectAccount reports it, instead of passing on the numbers of an earlier message.
        m_lastBase = nullptr;
        for (const auto& f : frames)
            if (f.cmd == CMD_GET_BASE_INFO_RESP)
                m_lastBase = T(f.data);
    }
    void expectAccount(const std::string& where)
    {
        ASSERT_TRUE(m_lastBase) << where << ": no base info";
        EXPECT_EQ(m_lastBase->number("gold"), acc.gold) << where;
        EXPECT_EQ(m_lastBase->number("diamond"), acc.diamond) << where;
    }
    // The whole check of a group's end: the account, the heroes, then the restart from the file.
    void endGroup(const std::string& where)
    {
        // The last command of the group may have brought no base info, so a fresh one is asked for
        // before anything is compared.
        call(CMD_GET_BASE_INFO);
        expectAccount(where);
        // Only skills the account knows are compared: those the player started with and those
        // granted since.
        for (const auto& [k, n] : acc.skills)
            EXPECT_EQ(T(m_lastBase->get("skillPoints"))->number(k), n) << where << " skill " << k;
        EXPECT_EQ(m_lastBase->number("signLog"), acc.signLog) << where;
        // This call clears m_lastBase, as the hero list answers with no base info, so the checks
        // that read the pointer have to come before it.
        EXPECT_EQ(static_cast<long long>(T(call(CMD_GET_VELKIN_LIST).back().data)->length()), acc.heroes)
            << where;
        auto list = T(call(CMD_MISSION_LIST).back().data);
        for (const Value& log : T(list->get("Missions"))->listPart()) {
            int id = static_cast<int>(T(log)->number("Id"));
            // The count is tested before the lookup because operator[] would insert an empty entry
            // for a mission not yet won, and the later check of 71 entries would then count it.
            EXPECT_EQ(T(log)->number("Star"), acc.stars.count(id) ? acc.stars[id] : 0)
                << where << " mission " << id;
        }
        // Gives the server a frame in which to write its record; reading the file without it could
        // show the state before the last change.
        session->tick();
        std::string before = json(Value(gServerUser()->toTable()));
        EXPECT_EQ(json(session->storedRecord()), before) << where << ": the file holds the record";
        session->restart();
        // The record in memory before the restart and the one loaded after it must give the same
        // text, so a field that is saved but not read back, or the reverse, shows up here.
        EXPECT_EQ(json(Value(gServerUser()->toTable())), before) << where << ": the restart holds the record";
    }

    // Asks for the same story again and again until a reply says IsOver; the request names no
    // step, so the server keeps the place. State is 0 for the story before the mission and 1 for
    // the one after the win. Fifty rounds without an end count as a failure, so a story that
    // stalls cannot hang the test.
    void readStory(int missionId, int state)
    {
        for (int guard = 0; guard < 50; ++guard) {
            auto frames =
                call(CMD_MISSION_STORY,
                     Value(Table::record({{"MissionId", Value(missionId)}, {"State", Value(state)}})));
            ASSERT_FALSE(frames.empty()) << missionId;
            ASSERT_EQ(frames.back().cmd, CMD_MISSION_STORY_RESP);
            // The step sits under a Data inside another Data, beside the Next and IsOver flags.
            auto inner = T(T(T(frames.back().data)->get("Data"))->get("Data"));
            // A reply may carry no Story, as for a mission that has none in this state; then only
            // the IsOver flag counts.
            if (auto step = inner->table("Story")) {
                // A money step is booked only when its Next flag is set; without the flag the
                // balance is expected to stay as it was. The amount comes as text in p2, and p1
                // picks the purse: "gold" is gold and anything else is diamonds.
                if (step->string("cmd") == "money" && inner->boolean("Next")) {
                    long long amount = std::stoll(step->string("p2"));
                    (step->string("p1") == "gold" ? acc.gold : acc.diamond) += amount;
                } else if (step->string("cmd") == "reward") {
                    // A reward step sends the new hero's details ahead of the story reply, and the
                    // hero is given even when the bag is full.
                    EXPECT_EQ(frames.front().cmd, CMD_GET_VELKIN_DETAIL_RESP);
                    acc.addHero(true);
                }
            }
            // Compared after each step, so a wrong amount is reported at the mission where it
            // arises.
            expectAccount("story " + std::to_string(missionId));
            if (inner->boolean("IsOver"))
                return;
        }
        FAIL() << "the story of " << missionId << " never ends";
    }

    // Starts the mission; gives the start reply's drop list.
    TablePtr start(int missionId)
    {
        auto frames = call(CMD_MISSION_START, Value(Table::record({{"MissionId", Value(missionId)}})));
        // EXPECT is used because the ASSERT macros work only in functions that return void. A
        // refused start therefore returns null, and the caller stops on it with its own
        // ASSERT_TRUE.
        EXPECT_EQ(cmds(frames), (std::vector<int>{CMD_GET_BASE_INFO_RESP, CMD_MISSION_START_RESP}))
            << missionId;
        auto reply = T(frames.back().data);
        EXPECT_EQ(reply->number("Code"), 0) << missionId;
        if (reply->number("Code") != 0)
            return nullptr;
        return T(T(T(reply->get("Data"))->get("Data"))->get("DropList"));
    }

    // Claims the most a player may: the row's full hit points and the whole rolled sums of gold,
    // energy and diamonds. The refusal test shows that one more of any of these is rejected, so
    // this is the upper edge of an accepted claim.
    void win(int missionId, const TablePtr& drops)
    {
        auto row = T(gfGetMission(Value(missionId)));
        auto claim = Table::record({{"MissionId", Value(missionId)},
                                    {"MissionHP", Value(row->get("missionHP"))},
                                    {"IsWin", Value(true)},
                                    {"Time", Value(session->now())},
                                    {"Gold", Value(drops->get("sumGold"))},
                                    {"Enegy", Value(drops->get("sumEnegy"))},
                                    {"Diamond", Value(drops->get("sumDiamond"))}});
        // Gathers the index of each rolled hero from both the boss list and the ordinary one. The
        // server accepts only indexes it rolled itself, so they have to come from the drop list.
        auto indexes = Table::make();
        for (const char* list : {"BossList", "List"})
            for (const Value& rec : T(drops->get(list))->listPart())
                for (const Value& h : T(T(rec)->get("Velkins"))->listPart())
                    indexes->push(T(h)->get("Index"));
        // The field is left out when no hero dropped, rather than sent as an empty list.
        if (indexes->length() > 0)
            claim->set("VelkinIndexs", Value(indexes));
        auto frames = call(CMD_MISSION_END, Value(claim));
        ASSERT_GE(frames.size(), 2u) << missionId;
        // A mission update comes first only when the win changed the mission list. The answer is
        // then update, base info, end reply, three frames; otherwise it is the last two. Counting
        // from the back finds the base info in both cases, and the size check above keeps that
        // index from wrapping below zero.
        bool updated = frames.front().cmd == CMD_MISSION_UPDATE;
        EXPECT_EQ(cmds(frames).size(), updated ? 3u : 2u);
        EXPECT_EQ(frames[frames.size() - 2].cmd, CMD_GET_BASE_INFO_RESP);
        ASSERT_EQ(frames.back().cmd, CMD_MISSION_END_RESP);
        auto result = T(T(T(frames.back().data)->get("Data"))->get("Result"));
        EXPECT_EQ(result->number("Star"), 3) << missionId;
        // Drops, the award and the first-win award all respect the bag limit. Once the bag is full
        // the rest add nothing, so the order in which the three are booked does not change the
        // total.
        for (std::size_t i = 0; i < indexes->length(); ++i)
            acc.addHero(false);
        acc.grant(result->table("Award"), false);
        for (const Value& first : result->table("FirstAward")->listPart())
            acc.grant(T(first), false);
        // The first lookup creates the entry with 0, so a first win stores max(0, 3) = 3, and a
        // later, poorer result could not lower it.
        acc.stars[missionId] = std::max(acc.stars[missionId], static_cast<int>(result->number("Star")));
        expectAccount("end " + std::to_string(missionId));
    }

    // Opens the chapter that starts with this mission. The second chapter is bought with diamonds,
    // which exercises the store's unlock row; the later ones must be covered by stars already won.
    void unlockChapter(int missionId)
    {
        // 70011 gives 10 / 10 + 1 = chapter 2 and 70021 gives chapter 3. The configuration list
        // counts from 0, so chapter 2 reads entry 1.
        int chapter = (missionId - 70001) / 10 + 1;
        int need = UnlockLevelConfig().unlockStar[static_cast<std::size_t>(chapter - 1)];
        if (missionId == 70011) {
            auto frames = callJson(CMD_BUY_ITEM, R"({"StoreID":1008,"MissionId":70011})");
            ASSERT_EQ(cmds(frames), (std::vector<int>{CMD_GET_BASE_INFO_RESP, CMD_BUY_ITEM_RESP}));
            EXPECT_TRUE(T(frames.back().data)->has("Datas"));
            acc.diamond -= 15;
            expectAccount("row 1008");
        } else {
            ASSERT_GE(acc.starTotal(), need) << "chapter " << chapter;
        }
        // This command spells its field missionId with a small m, unlike the MissionId of the
        // start, story, end and purchase commands.
        auto frames = call(CMD_MISSION_UNLOCK, Value(Table::record({{"missionId", Value(missionId)}})));
        ASSERT_EQ(cmds(frames), std::vector<int>{CMD_MISSION_UPDATE});
        auto missions = T(T(frames[0].data)->get("Missions"));
        // Exactly one mission opens, the first of the chapter; the others follow as the player
        // wins.
        ASSERT_EQ(missions->length(), 1u) << missionId;
        EXPECT_EQ(T(missions->at(1))->number("Id"), missionId);
    }

    // Declared before the session and so destroyed after it: the server is gone before its folder
    // is.
    testing_support::TempDir dir;
    std::unique_ptr<ProbeSession> session;
    Account acc;
    TablePtr m_lastBase;
};

} // namespace

// The groups depend on each other. The missions and sign-ins earn the gold, diamonds and heroes
// that the rest spends, the upgrade eats heroes to make room in the bag, and the store and the
// draws then fill it. Moving a group changes the balances and the free places that the later ones
// count on.
TEST_F(ServerSession, ANewPlayerPlaysEveryMissionShopsDrawsSignsInRevivesAndUsesASkill)
{
    // ---- Missions, one group per chapter ----
    std::vector<int> missions;
    for (int id = 70001; id <= 70070; ++id)
        missions.push_back(id);
    // With 70001 to 70070 this makes 71 missions, the number of star entries expected after the
    // loop.
    missions.push_back(70301);
    for (int id : missions) {
        // Chapters start at ids ending in 1. The first one is open from the beginning, and 70301
        // also ends in 1 but starts no chapter here, hence the upper bound.
        if (id % 10 == 1 && id != 70001 && id <= 70070)
            unlockChapter(id);
        readStory(id, 0);
        if (id == 70005) {
            // Spend the power down to a refusal; the clock brings it back.
            for (int guard = 0;; ++guard) {
                // The starts repeat until the power runs out; the bound of 200 turns a server that
                // never refuses into a failure instead of an endless loop.
                ASSERT_LT(guard, 200);
                auto frames = call(CMD_MISSION_START, Value(Table::record({{"MissionId", Value(id)}})));
                // A successful start answers with two frames, base info and reply. A refusal
                // answers with the reply alone, Code 10 and no Data, so the number of frames tells
                // them apart.
                if (frames.size() == 1) {
                    EXPECT_EQ(frames[0].cmd, CMD_MISSION_START_RESP);
                    EXPECT_EQ(T(frames[0].data)->number("Code"), 10);
                    EXPECT_FALSE(T(frames[0].data)->has("Data"));
                    break;
                }
            }
            // Two restore periods bring back enough power for the start below, which has to
            // succeed.
            session->advance(2 * static_cast<long long>(constNumber("power_RESTORE_TIME", 0)));
        }
        auto drops = start(id);
        if (id == 70005) {
            // Enough periods to fill the power again for the rest of the missions.
            session->advance(constInt("POWER_MAX", 0) *
                             static_cast<long long>(constNumber("power_RESTORE_TIME", 0)));
        }
        ASSERT_TRUE(drops);
        win(id, drops);
        readStory(id, 1);
        call(CMD_MISSION_LIST);
        // Closes a group after each tenth mission and once more after 70301, which ends no block
        // of ten.
        if (id % 10 == 0 || id == 70301)
            endGroup("chapter ending " + std::to_string(id));
        // A failed ASSERT inside a helper leaves only that helper. This check carries the failure
        // out of the loop, so the remaining missions do not run on a broken account.
        if (HasFatalFailure())
            return;
    }
    ASSERT_EQ(static_cast<int>(acc.stars.size()), 71);

    // ---- Sign-ins on fifteen UTC+8 days ----
    for (int day = 1; day <= 16; ++day) {
        // Fifteen rounds grant an award and the sixteenth finds the list used up. In each of the
        // first fifteen a second sign-in follows at once: it gets Code 10 for the same day, except
        // on day 15, where the used-up list is noticed first and gives 20.
        auto frames = call(CMD_SIGN);
        auto reply = T(frames.back().data);
        ASSERT_EQ(frames.back().cmd, CMD_SIGN_RESP);
        if (day == 16) {
            EXPECT_EQ(cmds(frames), std::vector<int>{CMD_SIGN_RESP});
            EXPECT_EQ(reply->number("Code"), 20) << "the list's end is checked before the cap";
            break;
        }
        ASSERT_EQ(reply->number("Code"), 0) << "day " << day;
        auto awards = T(T(reply->get("Datas"))->get("Awards"));
        // Sign-in heroes are given even over the bag limit, so the grant is forced here.
        acc.grant(awards, true);
        ++acc.signLog;
        expectAccount("sign-in day " + std::to_string(day));
        auto again = call(CMD_SIGN);
        EXPECT_EQ(cmds(again), std::vector<int>{CMD_SIGN_RESP});
        // On the last entry's day the list's end comes before the day.
        EXPECT_EQ(T(again.back().data)->number("Code"), day == 15 ? 20 : 10);
        // One day of 86400 seconds, so the next round falls on the next calendar day.
        session->advance(86400);
    }
    endGroup("sign-ins");

    // ---- Room for the lottery: one upgrade eats twenty-two materials ----
    {
        auto list = T(call(CMD_GET_VELKIN_LIST).back().data);
        // Position 1 is the main hero and positions 2 to 23 are the 22 materials, so at least 23
        // heroes are needed; the check asks for one more, which leaves another hero besides the
        // main one.
        ASSERT_GT(list->length(), 23u);
        std::string main = T(list->at(1))->string("Index");
        auto subs = Table::make();
        for (std::size_t i = 2; i <= 23; ++i)
            subs->push(T(list->at(i))->get("Index"));
        // The price in gold is the sum of the materials' carryExp. It has to be read before the
        // upgrade, because the materials are gone from the record afterwards.
        long long cost = 0;
        for (const Value& s : subs->listPart())
            cost += static_cast<long long>(
                T(gServerUser()->VelkinGet(s.asString())->VelkinData)->number("carryExp"));
        auto frames = call(CMD_VELKIN_UPGRADE,
                           Value(Table::record({{"MainIndex", Value(main)}, {"SubIndexes", Value(subs)}})));
        // One upgrade reply, 23 hero frames for the main hero and its 22 materials, and one base
        // info make 25. The main hero's frame is at index 1, and the materials follow at 2 to 23.
        ASSERT_EQ(frames.size(), 25u);
        EXPECT_EQ(frames.front().cmd, CMD_VELKIN_UPGRADE_RESP);
        EXPECT_EQ(T(frames.front().data)->number("Code"), 0);
        for (std::size_t i = 1; i <= 23; ++i)
            EXPECT_EQ(frames[i].cmd, CMD_VELKIN_SIMPLE);
        // A DBId of 0 marks a hero that no longer exists, which must hold for each material eaten.
        for (std::size_t i = 2; i <= 23; ++i)
            EXPECT_EQ(T(frames[i].data)->number("DBId"), 0);
        EXPECT_EQ(frames.back().cmd, CMD_GET_BASE_INFO_RESP);
        acc.gold -= cost;
        acc.heroes -= 22;
        expectAccount("upgrade");
        endGroup("upgrade");
    }

    // ---- Store ----
    auto buy = [&](int storeId, bool expectGranted) {
        auto frames = call(CMD_BUY_ITEM, Value(Table::record({{"StoreID", Value(storeId)}})));
        auto reply = T(frames.back().data);
        EXPECT_EQ(frames.back().cmd, CMD_BUY_ITEM_RESP);
        // A refused purchase also has Code 0. What tells the two apart is Datas, present only when
        // something was granted, with the reason for a refusal in Desc.
        EXPECT_EQ(reply->number("Code"), 0);
        EXPECT_EQ(reply->has("Datas"), expectGranted) << storeId << " " << reply->string("Desc");
        return reply;
    };
    auto row = [](int id) { return T(gfGetStoreData(Value(id))); };
    auto price = [&](int id) {
        // Books the price on the test's side only and sends nothing. A PriceType of 1 is paid in
        // gold, any other in diamonds.
        auto r = row(id);
        (r->number("PriceType") == 1 ? acc.gold : acc.diamond) -= static_cast<long long>(r->number("Price"));
    };
    buy(23, true);
    price(23);
    // Row 23 sells gold for diamonds: the price leaves one purse and the row's Count enters the
    // other.
    acc.gold += static_cast<long long>(row(23)->number("Count"));
    expectAccount("gold row");
    auto hero = buy(101, true);
    price(101);
    acc.addHero(false);
    EXPECT_TRUE(T(T(T(hero->get("Datas"))->get("Awards"))->get("DataForClient"))->get("B").isTable());
    expectAccount("hero row");
    buy(5, true);
    price(5);
    acc.skills["10022"] += 3;
    expectAccount("skill point row");
    auto bundle = buy(201, true);
    price(201);
    // The bundle's awards are read from the reply and booked as forced, so its heroes count even
    // in a full bag.
    acc.grant(T(T(bundle->get("Datas"))->get("Awards")), true);
    expectAccount("static award row");
    buy(1000, true);
    // No price is booked for row 1000, so the check below also shows that it costs nothing.
    acc.skills["10021"] += 3;
    expectAccount("limited row");
    // The second purchase of the same row must bring no Datas and the sold-out text.
    EXPECT_EQ(buy(1000, false)->string("Desc"), serverText(171)) << "a row of Limit 1 is sold out";
    endGroup("store");

    // ---- Lottery ----
    struct DrawCase {
        int cmd;
        int type;
        const char* price;
        int counted;
    };
    for (const DrawCase& d :
         {DrawCase{CMD_LOTTERY, 1, "lotteryPayGold", 1}, DrawCase{CMD_LOTTERY, 2, "lotteryPayDiamond", 1},
          DrawCase{CMD_LOTTERY_COMBO, 1, "lotteryPayComboGold", 10},
          DrawCase{CMD_LOTTERY_COMBO, 2, "lotteryPayComboDiamond", 10}}) {
        auto frames = call(d.cmd, Value(Table::record({{"LotteryType", Value(d.type)}})));
        ASSERT_EQ(frames.size(), 2u) << d.price;
        auto reply = T(frames.back().data);
        ASSERT_EQ(reply->number("Code"), 0) << d.price << reply->string("Desc");
        (d.type == 1 ? acc.gold : acc.diamond) -= constInt(d.price, 0);
        // A draw grants no more heroes than the bag has places for. The places freed by the
        // upgrade are what let these draws pass the full-bag refusal.
        if (auto b = T(T(T(reply->get("Data"))->get("Awards"))->get("B")))
            for (std::size_t i = 0; i < b->length(); ++i)
                acc.addHero(false);
        expectAccount(d.price);
    }
    // Two single draws and two combos of ten: 1 + 1 + 10 + 10 = 22.
    EXPECT_EQ(m_lastBase->number("lotteryCount"), 22);
    auto bonus = call(CMD_LOTTERY_RECEIVE);
    EXPECT_EQ(cmds(bonus), (std::vector<int>{CMD_GET_BASE_INFO_RESP, CMD_LOTTERY_RECEIVE_RESP}));
    acc.diamond += constInt("LOTTERY_RECEIVE_DIAMOND", 0);
    expectAccount("lottery bonus");
    // The bonus takes 10 off the counter instead of clearing it, so 22 becomes 12 and the surplus
    // counts towards the next bonus.
    EXPECT_EQ(m_lastBase->number("lotteryCount"), 12);
    endGroup("lottery");

    // ---- Revive and a skill ----
    auto relive = call(CMD_RELIVE);
    ASSERT_EQ(cmds(relive), (std::vector<int>{CMD_GET_BASE_INFO_RESP, CMD_RELIVE_RESP}));
    EXPECT_EQ(T(T(relive.back().data)->get("Data"))->number("Result"), 1);
    acc.diamond -= constInt("DIAMOND_RELIVE", 20);
    expectAccount("relive");
    // Using a skill answers with no frame at all, so the spent point can be seen only in the base
    // info that endGroup asks for.
    EXPECT_TRUE(callJson(CMD_USE_SKILL, R"({"SkillId":10021})").empty());
    acc.skills["10021"] -= 1;
    endGroup("relive and skill");
}

namespace {

// The whole record in memory as text, so a refusal that touches any field written by toTable shows
// as a difference.
std::string recordJson()
{
    return json(Value(gServerUser()->toTable()));
}

// One rejected request and the traces it should leave. An empty frames list means the server stays
// silent and the reason is found only in its log. setup may be null; when given, it changes the
// live record before the snapshot is taken, so its changes belong to the expected state.
struct RefusalCase {
    const char* name;
    std::function<void(VelkinUser&)> setup;
    int cmd;
    std::string data;
    std::vector<int> frames;   // what answers, in order
    std::string code = "";     // "Code" of the last frame, when the case names one
    std::string logged = "";   // a fragment of the error log
    bool storeRefusal = false; // Code 0 and no Datas
};

} // namespace

// Every refusal and every rejected request leaves the record exactly as it was.
TEST_F(ServerSession, RefusalsAndForgedRequestsLeaveTheRecordUnchanged)
{
    testing_support::LogCapture log;
    readStory(70001, 0);
    // The forged end requests need a mission under way. Without this start they would all stop at
    // the missing mission cache and never reach the check each case is about.
    auto drops = start(70001);
    ASSERT_TRUE(drops);
    long long sumGold = static_cast<long long>(drops->number("sumGold"));
    long long sumDiamond = static_cast<long long>(drops->number("sumDiamond"));
    long long sumEnegy = static_cast<long long>(drops->number("sumEnegy"));
    // Builds an end request that would pass as it stands and splices the case's fields in before
    // the closing brace, so they must begin with a comma. One case repeats IsWin this way and
    // relies on the later value being the one read.
    auto end = [&](const std::string& fields) {
        return R"({"MissionId":70001,"MissionHP":10,"IsWin":true,"Time":0)" + fields + "}";
    };
    // Turns a number into text; the diamond and energy cases use it as well.
    auto gold = [&](long long n) { return std::to_string(n); };
    auto broke = [](VelkinUser& u) {
        u.Gold = 0;
        u.Diamond = 0;
    };
    // Fills the bag by lowering its limit to the present number of heroes, so no hero has to be
    // added.
    auto fullBag = [](VelkinUser& u) { u.BagMax = u.VelkinListSize; };
    // The server makes up the hero ids, so two real ones are taken from the record instead of
    // being written into the cases.
    std::string main = gServerUser()->VelkinList.begin()->first;
    std::string other = std::next(gServerUser()->VelkinList.begin())->first;
    // Several cases pin down the order of the checks or the way a number is read. A full bag
    // answers 30 even for lottery type 7, because the bag is tested before the type. A type of 1.5
    // and a mission id of 1e300 are both logged as 0. Hit points of 11 and -1 lie just outside the
    // range of a mission whose row has 10, and the gold, diamond and energy claims are each one
    // above the rolled sum.
    const std::vector<RefusalCase> cases = {
        {"upgrade with too little gold",
         broke,
         CMD_VELKIN_UPGRADE,
         R"({"MainIndex":")" + main + R"(","SubIndexes":[")" + other + R"("]})",
         {CMD_VELKIN_UPGRADE_RESP},
         "50"},
        {"unknown main hero",
         nullptr,
         CMD_VELKIN_UPGRADE,
         R"({"MainIndex":"nobody","SubIndexes":[]})",
         {CMD_VELKIN_UPGRADE_RESP},
         "10"},
        {"main hero as material",
         nullptr,
         CMD_VELKIN_UPGRADE,
         R"({"MainIndex":")" + main + R"(","SubIndexes":[")" + main + R"("]})",
         {CMD_VELKIN_UPGRADE_RESP},
         "30"},
        {"repeated material",
         nullptr,
         CMD_VELKIN_UPGRADE,
         R"({"MainIndex":")" + main + R"(","SubIndexes":[")" + other + R"(",")" + other + R"("]})",
         {CMD_VELKIN_UPGRADE_RESP},
         "30"},
        {"main index of 200 bytes",
         nullptr,
         CMD_VELKIN_UPGRADE,
         R"({"MainIndex":")" + std::string(200, 'V') + R"(","SubIndexes":[]})",
         {CMD_VELKIN_UPGRADE_RESP},
         "10"},
        {"gold draw without gold", broke, CMD_LOTTERY, R"({"LotteryType":1})", {CMD_LOTTERY_RESP}, "10"},
        {"diamond draw without diamonds",
         broke,
         CMD_LOTTERY_COMBO,
         R"({"LotteryType":2})",
         {CMD_LOTTERY_COMBO_RESP},
         "20"},
        {"lottery type 7", nullptr, CMD_LOTTERY, R"({"LotteryType":7})", {}, "", "unknow lotteryType=7"},
        {"lottery type 1.5", nullptr, CMD_LOTTERY, R"({"LotteryType":1.5})", {}, "", "unknow lotteryType=0"},
        {"any draw with a full bag", fullBag, CMD_LOTTERY, R"({"LotteryType":7})", {CMD_LOTTERY_RESP}, "30"},
        {"gold row without gold",
         broke,
         CMD_BUY_ITEM,
         R"({"StoreID":203})",
         {CMD_BUY_ITEM_RESP},
         "",
         "",
         true},
        {"diamond row without diamonds",
         broke,
         CMD_BUY_ITEM,
         R"({"StoreID":23})",
         {CMD_BUY_ITEM_RESP},
         "",
         "",
         true},
        {"unknown store id",
         nullptr,
         CMD_BUY_ITEM,
         R"({"StoreID":999999})",
         {CMD_BUY_ITEM_RESP},
         "",
         "",
         true},
        {"store id as a text",
         nullptr,
         CMD_BUY_ITEM,
         R"({"StoreID":"23"})",
         {},
         "",
         "msg.Data.StoreID is nil"},
        {"store id of 1e300",
         nullptr,
         CMD_BUY_ITEM,
         R"({"StoreID":1e300})",
         {},
         "",
         "msg.Data.StoreID is nil"},
        {"relive without diamonds", broke, CMD_RELIVE, "{}", {CMD_RELIVE_RESP}},
        {"story of an unknown mission",
         nullptr,
         CMD_MISSION_STORY,
         R"({"MissionId":123,"State":0})",
         {},
         "",
         "invalid missionData, missionId=123"},
        {"start of an unknown mission",
         nullptr,
         CMD_MISSION_START,
         R"({"MissionId":123})",
         {},
         "",
         "invalid missionData, missionId=123"},
        {"start of mission 1e300",
         nullptr,
         CMD_MISSION_START,
         R"({"MissionId":1e300})",
         {},
         "",
         "invalid missionData, missionId=0"},
        {"end of another mission",
         nullptr,
         CMD_MISSION_END,
         R"({"MissionId":70002,"MissionHP":10,"IsWin":true})",
         {},
         "",
         "mission cache not match"},
        {"gold above the rolled sum",
         nullptr,
         CMD_MISSION_END,
         end(R"(,"Gold":)" + gold(sumGold + 1)),
         {},
         "",
         "gold invalid"},
        {"diamonds above the rolled sum",
         nullptr,
         CMD_MISSION_END,
         end(R"(,"Diamond":)" + gold(sumDiamond + 1)),
         {},
         "",
         "diamond invalid"},
        {"energy above the rolled sum",
         nullptr,
         CMD_MISSION_END,
         end(R"(,"Enegy":)" + gold(sumEnegy + 1)),
         {},
         "",
         "enegy invalid"},
        {"hit points above the row's",
         nullptr,
         CMD_MISSION_END,
         R"({"MissionId":70001,"MissionHP":11,"IsWin":true})",
         {},
         "",
         "mission end invalid hp"},
        {"negative hit points",
         nullptr,
         CMD_MISSION_END,
         R"({"MissionId":70001,"MissionHP":-1,"IsWin":true})",
         {},
         "",
         "mission end invalid hp"},
        {"a hero index not rolled",
         nullptr,
         CMD_MISSION_END,
         end(R"(,"VelkinIndexs":["Velkin_0_x_1"])"),
         {},
         "",
         "missionCache check failed"},
        {"gold as a text", nullptr, CMD_MISSION_END, end(R"(,"Gold":"5")"), {}, "", "field invalid: Gold"},
        {"gold as a fraction",
         nullptr,
         CMD_MISSION_END,
         end(R"(,"Gold":2.5)"),
         {},
         "",
         "field invalid: Gold"},
        {"gold of 1e300", nullptr, CMD_MISSION_END, end(R"(,"Gold":1e300)"), {}, "", "field invalid: Gold"},
        {"a win flag that is a number",
         nullptr,
         CMD_MISSION_END,
         end(R"(,"IsWin":1)"),
         {},
         "",
         "field invalid: IsWin"},
        {"skill without points",
         [](VelkinUser& u) { u.SkillPoints["10021"] = 0; },
         CMD_USE_SKILL,
         R"({"SkillId":10021})",
         {},
         "",
         "count is invalid"},
        {"skill id as a text", nullptr, CMD_USE_SKILL, R"({"SkillId":"10021"})", {}, "", "skillId is nil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setup)
            c.setup(*gServerUser());
        // Taken after setup and before the request, so the comparison isolates what the request
        // itself did.
        std::string before = recordJson();
        auto frames = callJson(c.cmd, c.data);
        EXPECT_EQ(cmds(frames), c.frames);
        // The code is compared as text, which lets an empty string mean that the case makes no
        // claim about it.
        if (!c.code.empty() && !frames.empty()) {
            EXPECT_EQ(norva::toText(T(frames.back().data)->get("Code")), c.code);
        }
        if (c.storeRefusal && !frames.empty()) {
            EXPECT_EQ(T(frames.back().data)->number("Code"), 0);
            EXPECT_FALSE(T(frames.back().data)->has("Datas"));
        }
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        EXPECT_EQ(recordJson(), before);
        // Reloads the record from the file, so a setup such as an emptied purse, made only in
        // memory, does not carry over into the next case.
        session->restart();
    }
    // The cache survived every forged end; the real claim passes once and is not replayed.
    std::string claim = end(R"(,"Gold":)" + gold(sumGold) + R"(,"Diamond":)" + gold(sumDiamond));
    // Claims exactly the rolled sums, which are still allowed. It passes after all the forged ends
    // above, so none of them used up the mission under way.
    auto won = callJson(CMD_MISSION_END, claim);
    ASSERT_FALSE(won.empty());
    EXPECT_EQ(won.back().cmd, CMD_MISSION_END_RESP);
    std::string before = recordJson();
    // The win consumed the mission cache, so the same claim finds none: it gets no answer, and
    // nothing is granted twice.
    EXPECT_TRUE(callJson(CMD_MISSION_END, claim).empty());
    EXPECT_TRUE(log.contains("mission cache is nil"));
    EXPECT_EQ(recordJson(), before);
}

// The frames of each command's success and refusal, in order.
TEST_F(ServerSession, FramesOfEveryCommandArriveInOrder)
{
    // Stands in for the phone's host and records the messages sent to it, which the payment check
    // at the end counts.
    testing_support::FakeHostScope host;
    auto& user = *gServerUser();
    std::string main = user.VelkinList.begin()->first;
    auto it = std::next(user.VelkinList.begin());
    // The ids are copied as strings before any command runs, because the upgrade removes both
    // materials from the list these iterators point into.
    std::string m1 = it->first, m2 = std::next(it)->first;
    struct Case {
        const char* name;
        int cmd;
        std::string data;
        std::vector<int> frames;
    };
    // The rows run in order on one session and build on each other. The second story request is
    // the same as the first but reaches a money step, which adds a base info. The won end uses up
    // its mission, so the lost end needs a start of its own. The bonus is refused because a single
    // draw lies below its threshold, and the second sign-in fails because the first took the day.
    // The upgrade sends three hero frames, one for the main hero and one for each of two
    // materials.
    const std::vector<Case> cases = {
        {"base info", CMD_GET_BASE_INFO, "", {CMD_GET_BASE_INFO_RESP}},
        {"hero list", CMD_GET_VELKIN_LIST, "", {CMD_GET_VELKIN_LIST_RESP}},
        {"upgrade with two materials",
         CMD_VELKIN_UPGRADE,
         R"({"MainIndex":")" + main + R"(","SubIndexes":[")" + m1 + R"(",")" + m2 + R"("]})",
         {CMD_VELKIN_UPGRADE_RESP, CMD_VELKIN_SIMPLE, CMD_VELKIN_SIMPLE, CMD_VELKIN_SIMPLE,
          CMD_GET_BASE_INFO_RESP}},
        {"upgrade refused", CMD_VELKIN_UPGRADE, R"({"MainIndex":"x"})", {CMD_VELKIN_UPGRADE_RESP}},
        {"story step",
         CMD_MISSION_STORY,
         R"({"MissionId":70001,"State":0})",
         {CMD_GET_BASE_INFO_RESP, CMD_MISSION_STORY_RESP}},
        {"story money step",
         CMD_MISSION_STORY,
         R"({"MissionId":70001,"State":0})",
         {CMD_GET_BASE_INFO_RESP, CMD_GET_BASE_INFO_RESP, CMD_MISSION_STORY_RESP}},
        {"mission without a story",
         CMD_MISSION_STORY,
         R"({"MissionId":70001,"State":1})",
         {CMD_GET_BASE_INFO_RESP, CMD_MISSION_STORY_RESP}},
        {"start",
         CMD_MISSION_START,
         R"({"MissionId":70001})",
         {CMD_GET_BASE_INFO_RESP, CMD_MISSION_START_RESP}},
        {"won end",
         CMD_MISSION_END,
         R"({"MissionId":70001,"MissionHP":10,"IsWin":true})",
         {CMD_MISSION_UPDATE, CMD_GET_BASE_INFO_RESP, CMD_MISSION_END_RESP}},
        {"lost end",
         CMD_MISSION_START,
         R"({"MissionId":70001})",
         {CMD_GET_BASE_INFO_RESP, CMD_MISSION_START_RESP}},
        {"lost end",
         CMD_MISSION_END,
         R"({"MissionId":70001,"IsWin":false})",
         {CMD_GET_BASE_INFO_RESP, CMD_MISSION_END_RESP}},
        {"unlock", CMD_MISSION_UNLOCK, R"({"missionId":70011})", {CMD_MISSION_UPDATE}},
        {"list", CMD_MISSION_LIST, "", {CMD_MISSION_LIST_RESP}},
        {"draw", CMD_LOTTERY, R"({"LotteryType":1})", {CMD_GET_BASE_INFO_RESP, CMD_LOTTERY_RESP}},
        {"bonus below its threshold", CMD_LOTTERY_RECEIVE, "", {CMD_LOTTERY_RECEIVE_RESP}},
        {"purchase", CMD_BUY_ITEM, R"({"StoreID":23})", {CMD_GET_BASE_INFO_RESP, CMD_BUY_ITEM_RESP}},
        {"purchase refused", CMD_BUY_ITEM, R"({"StoreID":999999})", {CMD_BUY_ITEM_RESP}},
        {"real money on the desktop", CMD_BUY_ITEM, R"({"StoreID":1005})", {CMD_BUY_ITEM_RESP}},
        {"grant without a charge and without an order", CMD_RMB_BUY_ITEM, R"({"StoreID":1005})", {}},
        {"relive", CMD_RELIVE, "", {CMD_GET_BASE_INFO_RESP, CMD_RELIVE_RESP}},
        {"sign-in", CMD_SIGN, "", {CMD_GET_BASE_INFO_RESP, CMD_SIGN_RESP}},
        {"sign-in refused", CMD_SIGN, "", {CMD_SIGN_RESP}},
        {"skill", CMD_USE_SKILL, R"({"SkillId":10021})", {}},
        {"remote-only id", CMD_BUY_INFO, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text is not valid JSON, so a case without data is sent as null.
        EXPECT_EQ(cmds(callJson(c.cmd, c.data.empty() ? "null" : c.data)), c.frames);
    }
    // A real-money row on a phone opens the payment and answers nothing.
    norva::Application::get().setForceMobile(true);
    // The same purchase was answered with a refusal in the table above, where the platform was the
    // desktop. On a phone it opens an order and waits for the payment, so no frame comes back.
    EXPECT_TRUE(callJson(CMD_BUY_ITEM, R"({"StoreID":1005})").empty());
    norva::Application::get().setForceMobile(std::nullopt);
    // In the table this very grant got no answer, because no order was open. Now one is, and the
    // grant goes through.
    EXPECT_EQ(cmds(callJson(CMD_RMB_BUY_ITEM, R"({"StoreID":1005})")),
              (std::vector<int>{CMD_GET_BASE_INFO_RESP, CMD_BUY_ITEM_RESP}))
        << "the grant of the order opened";
    int opened = 0;
    for (const auto& s : host.host().sent())
        opened += s.cmd == "/c/OpenPay" ? 1 : 0;
    // Exactly one payment was opened, so neither the desktop purchase nor the grant asked the host
    // for money.
    EXPECT_EQ(opened, 1);
}

namespace {

// Every file of the record store's folder, by name: the saved record as the disk holds it.
std::string storeFiles(const std::filesystem::path& dir)
{
    // A sorted map, because the directory iterator gives no fixed order and two readings of
    // unchanged files must produce the same text.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            files[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    std::string all;
    // The name goes in with the bytes, so a file that is added, removed or renamed changes the
    // result too.
    for (const auto& [name, bytes] : files)
        all += name + "\n" + bytes + "\n";
    return all;
}

// One forged store request with the frames and the log line it should produce. The log matters
// because the refusals that do answer all carry the same text to the client, and only the log
// tells which check caught the request.
struct ForgedCase {
    const char* name;
    int cmd;
    std::string data;
    std::vector<int> frames; // a store refusal answers alone; a forged grant gets nothing
    const char* logged;
};

// Extends the session with checks on the files themselves, so a test can show that a request
// changed nothing on the disk and not only in memory.
class ServerSessionStore : public ServerSession {
protected:
    // The record saved to the disk, with the chapter-1 finale won so that chapter 2 can be bought.
    void winChapterOne()
    {
        // Written straight into the record instead of being played. 70010 is the last mission of
        // chapter 1, and the save puts it into the files before any snapshot is compared.
        Mission last;
        last.Id = 70010;
        last.Star = 3;
        gServerUser()->Missions[70010] = last;
        saveNow();
    }
    void saveNow()
    {
        // Saves without waiting for a request to do it; the tick, as in endGroup, gives the write
        // its frame before anyone reads the folder.
        gServerUser()->ToDB();
        gServerUser()->RealToDB();
        session->tick();
    }
    std::string saved()
    {
        // The tick comes first so that a save still waiting is included; otherwise a change made
        // by a request could be missed by this reading and appear only in a later one.
        session->tick();
        return storeFiles(dir.path());
    }
    TablePtr row(int id) { return T(gfGetStoreData(Value(id))); }
};

} // namespace

// Forged store requests are refused and the saved record stays byte for byte what it was.
TEST_F(ServerSessionStore, ForgedStoreRequestsLeaveTheSavedRecordUnchanged)
{
    testing_support::LogCapture log;
    winChapterOne();
    // One above the limit, the smallest count that must be refused.
    const std::string aboveLimit = std::to_string(constInt("GOLD_LIMIT", 0) + 1);
    // The chapter cases surround the one that may be bought, 70011. 70001 is the chapter open from
    // the start, 70012 is not the first mission of its chapter, 70021 opens a chapter that is not
    // for sale, and 70071 lies past the last mission of the last chapter, 70070. The grants at the
    // end have neither an open order nor a first reward that is due.
    const std::vector<ForgedCase> cases = {
        {"a count above the limit", CMD_BUY_ITEM, R"({"StoreID":1009,"Count":)" + aboveLimit + "}",
         {CMD_BUY_ITEM_RESP}, "Count is out of its bounds"},
        {"a count of 0", CMD_BUY_ITEM, R"({"StoreID":1010,"Count":0})", {CMD_BUY_ITEM_RESP},
         "Count is out of its bounds"},
        {"a fractional count", CMD_BUY_ITEM, R"({"StoreID":1009,"Count":2.5})", {CMD_BUY_ITEM_RESP},
         "Count is not of its kind"},
        {"a count as a text", CMD_BUY_ITEM, R"({"StoreID":1011,"Count":"30"})", {CMD_BUY_ITEM_RESP},
         "Count is not of its kind"},
        {"a count on a row that is no grant row", CMD_BUY_ITEM, R"({"StoreID":23,"Count":100000})",
         {CMD_BUY_ITEM_RESP}, "Count names no grant row"},
        {"a tip of 300 bytes", CMD_BUY_ITEM, R"({"StoreID":1009,"Tip":")" + std::string(300, 'x') + R"("})",
         {CMD_BUY_ITEM_RESP}, "Tip is not of its kind"},
        {"a tip on a row that is no grant row", CMD_BUY_ITEM, R"({"StoreID":23,"Tip":"free"})",
         {CMD_BUY_ITEM_RESP}, "Tip names no grant row"},
        {"the unlock row without its chapter", CMD_BUY_ITEM, R"({"StoreID":1008})", {CMD_BUY_ITEM_RESP},
         "MissionId is missing"},
        {"a chapter that is not purchasable", CMD_BUY_ITEM, R"({"StoreID":1008,"MissionId":70021})",
         {CMD_BUY_ITEM_RESP}, "names no purchasable chapter"},
        {"a mission that opens no chapter", CMD_BUY_ITEM, R"({"StoreID":1008,"MissionId":70012})",
         {CMD_BUY_ITEM_RESP}, "names no purchasable chapter"},
        {"the first chapter", CMD_BUY_ITEM, R"({"StoreID":1008,"MissionId":70001})", {CMD_BUY_ITEM_RESP},
         "names no purchasable chapter"},
        {"a chapter past the last", CMD_BUY_ITEM, R"({"StoreID":1008,"MissionId":70071})", {CMD_BUY_ITEM_RESP},
         "names no purchasable chapter"},
        {"an unopened order", CMD_RMB_BUY_ITEM, R"({"StoreID":1006})", {}, "no pending order"},
        {"a first reward that is not due", CMD_RMB_BUY_ITEM, R"({"StoreID":1002})", {}, "no pending order"},
        {"a grant row without a charge", CMD_RMB_BUY_ITEM, R"({"StoreID":1009,"Count":30})", {},
         "no pending order"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string before = saved();
        auto frames = callJson(c.cmd, c.data);
        EXPECT_EQ(cmds(frames), c.frames);
        if (!frames.empty()) {
            // Every store refusal gives the client this one text, whatever the reason was. A
            // forged grant gets no frame, so there is nothing to check for it here.
            EXPECT_EQ(T(frames.back().data)->string("Desc"), serverText(162));
            EXPECT_FALSE(T(frames.back().data)->has("Datas"));
        }
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(saved(), before);
    }
    // A request may name its own count, but the loaded row is shared by later purchases and has to
    // keep its Count of 1.
    EXPECT_EQ(row(1009)->number("Count"), 1) << "no request changes a row";
}

// The honest flows: a gift grant, a chapter bought at the server's price, a real-money row paid
// through the platform and granted once, the first reward claimed once.
TEST_F(ServerSessionStore, HonestGrantsAreBoundedByTheServer)
{
    testing_support::LogCapture log;
    testing_support::FakeHostScope host;

    // The gift grant carries its count and tip; the row stays as loaded.
    auto gift = callJson(CMD_BUY_ITEM, R"({"StoreID":1009,"Count":30,"Tip":"<tip_green>30</>"})");
    ASSERT_EQ(cmds(gift), (std::vector<int>{CMD_GET_BASE_INFO_RESP, CMD_BUY_ITEM_RESP}));
    // The tip sent with the request comes back as the description of the grant.
    EXPECT_EQ(T(gift.back().data)->string("Desc"), "<tip_green>30</>");
    // Thirty, the count in the request, and not the row's own 1. This is accepted for a grant row
    // within its bounds; the forged cases cover what lies outside them.
    acc.gold += 30;
    expectAccount("gift");
    EXPECT_EQ(row(1009)->number("Count"), 1);

    // The chapter is charged at its configured price, whatever price the request names.
    winChapterOne();
    acc.diamond += 100;
    // The diamonds are added directly to make sure the chapter can be paid for, and acc is raised
    // by the same 100 to stay in step.
    gServerUser()->DiamondChange(100, "test");
    auto chapter = callJson(CMD_BUY_ITEM, R"({"StoreID":1008,"MissionId":70011,"Price":0})");
    ASSERT_EQ(cmds(chapter), (std::vector<int>{CMD_GET_BASE_INFO_RESP, CMD_BUY_ITEM_RESP}));
    // Entry 1 is chapter 2, as the list counts from 0. The request named a price of 0, so the
    // charge shows that the field is ignored.
    acc.diamond -= UnlockLevelConfig().price[1];
    expectAccount("chapter");
    EXPECT_EQ(cmds(callJson(CMD_MISSION_UNLOCK, R"({"missionId":70011})")), std::vector<int>{CMD_MISSION_UPDATE});
    EXPECT_EQ(T(callJson(CMD_BUY_ITEM, R"({"StoreID":1008,"MissionId":70011})").back().data)->string("Desc"),
              serverText(162))
        << "an open chapter is not sold again";

    // A real-money row on a phone: the order carries the server's amount, not the request's.
    norva::Application::get().setForceMobile(true);
    EXPECT_TRUE(callJson(CMD_BUY_ITEM, R"({"StoreID":1006,"Count":9999})").empty());
    norva::Application::get().setForceMobile(std::nullopt);
    ASSERT_EQ(gServerUser()->PendingOrders.size(), 1u);
    // A copy, because the session is restarted and the order list emptied further down while these
    // values are still needed.
    const PendingOrder order = gServerUser()->PendingOrders.front();
    // Row 1006 is a daily offer: its amount is the day's roll, base and bonus.
    EXPECT_EQ(order.count, gServerUser()->timeRewardCount(1));
    EXPECT_GE(order.count, row(1006)->number("Count") + 10);
    ASSERT_FALSE(host.host().sent().empty());
    auto pay = T(T(host.host().sent().back().data)->get("payInfo"));
    EXPECT_EQ(pay->string("number"), "1006");
    EXPECT_EQ(pay->string("orderno").size(), 32u);
    // The payment may finish after the game was closed, so the order has to come back from the
    // file with the same id.
    session->restart();
    ASSERT_EQ(gServerUser()->PendingOrders.size(), 1u) << "the order survives a restart";
    EXPECT_EQ(gServerUser()->PendingOrders.front().orderId, order.orderId);

    // The platform's success sends the grant; it is given once, then the order is spent.
    sdkHostCallBridge(R"({"cmd":"/c/payResult","data":{"code":1,"payData":{"payInfo":{"number":"1006"}}}})");
    // The grant is started by the host's message and not by call, so settling, taking the frames
    // and refreshing m_lastBase are done by hand here.
    session->settle();
    auto paid = session->takeNew();
    checkBaseInfo(paid);
    ASSERT_EQ(cmds(paid), (std::vector<int>{CMD_GET_BASE_INFO_RESP, CMD_BUY_ITEM_RESP}));
    // What is granted is the amount fixed when the order was opened.
    acc.diamond += order.count;
    expectAccount("paid row");
    EXPECT_EQ(m_lastBase->number(FIELD_FIRST_REWARD_STATE), FIRST_REWARD_DUE) << "the first real-money grant";
    EXPECT_TRUE(gServerUser()->PendingOrders.empty());
    // Taken after the order is spent. The repeated grant then finds no order, gets no answer and
    // must leave the files as they are.
    std::string before = saved();
    EXPECT_TRUE(callJson(CMD_RMB_BUY_ITEM, R"({"StoreID":1006})").empty()) << "a replayed order";
    EXPECT_EQ(saved(), before);

    // The first reward: each row once, then claimed for good.
    for (int id : FIRST_REWARD_STORE_IDS) {
        SCOPED_TRACE(id);
        // No order is open for these rows. They are granted because the paid row made the first
        // reward due; before that, the forged grant of row 1002 was turned away. Once each row has
        // been given, the state moves from due to claimed.
        EXPECT_EQ(cmds(call(CMD_RMB_BUY_ITEM, Value(Table::record({{"StoreID", Value(id)}})))),
                  (std::vector<int>{CMD_GET_BASE_INFO_RESP, CMD_BUY_ITEM_RESP}));
    }
    EXPECT_EQ(m_lastBase->number(FIELD_FIRST_REWARD_STATE), FIRST_REWARD_CLAIMED);
    before = saved();
    EXPECT_TRUE(callJson(CMD_RMB_BUY_ITEM, R"({"StoreID":1000})").empty()) << "a first reward claimed twice";
    EXPECT_EQ(saved(), before);
}

// A record saved before the server kept the first-purchase state takes the client's, once.
TEST_F(ServerSessionStore, AnOlderRecordBringsTheFirstRewardIn)
{
    // The client keeps its own state under the custom key. The server's record is then saved with
    // its two first-reward fields blank, so the next start finds nothing of its own and takes the
    // client's value.
    auto custom = Table::record({{FIELD_FIRST_REWARD_STATE, Value(FIRST_REWARD_DUE)}});
    gfSaveData(Value(custom), Value("custom"));
    auto old = gServerUser()->toTable();
    old->set("FirstRewardState", Value());
    old->set("FirstRewardClaimed", Value());
    gfSaveData(Value(old), Value(VelkinUser::RECORD_KEY));
    // The tick lets both saves reach the files before the restart reads them.
    session->tick();
    session->restart();
    EXPECT_EQ(gServerUser()->FirstRewardState, FIRST_REWARD_DUE);
    // Granted without an order, which shows that the state taken from the client is acted on and
    // not merely stored.
    EXPECT_EQ(cmds(callJson(CMD_RMB_BUY_ITEM, R"({"StoreID":1003})")),
              (std::vector<int>{CMD_GET_BASE_INFO_RESP, CMD_BUY_ITEM_RESP}));
    // Once kept by the server, a changed client record no longer counts.
    gfSaveData(Value(Table::record({{FIELD_FIRST_REWARD_STATE, Value(FIRST_REWARD_NONE)}})), Value("custom"));
    session->tick();
    session->restart();
    // The client's record now says none, yet the state stays due, because the server's own record
    // holds one and takes precedence. It is not claimed either, since only row 1003 of the set has
    // been given, and that row is remembered as spent across the restart.
    EXPECT_EQ(gServerUser()->FirstRewardState, FIRST_REWARD_DUE);
    EXPECT_TRUE(callJson(CMD_RMB_BUY_ITEM, R"({"StoreID":1003})").empty()) << "row 1003 is spent";
}
