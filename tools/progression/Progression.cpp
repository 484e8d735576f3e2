/*
 * Plays the campaign as an automatic player and measures how many battles and days each chapter
 * takes. A Runner prepares a record folder, either fresh or from a saved slice, then repeats a
 * cycle: read the player's state, spend gold and diamonds, choose a mission and fight it in the
 * battle simulator. Server session and simulator work on the same record folder in turn, so the
 * session is closed before a battle and opened again by the next request. State is rebuilt from
 * server replies, while Counters adds up over the whole run and is saved with each slice. The
 * resulting report can be printed by chapter or checked against target limits.
 */
#include "progression/Progression.h"

#include "ProbeSession.h"
#include "battlesim/BattleSim.h"
#include "games/data/UnlockLevelConfig.h"
#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/system/battle/World.h"
#include "games/server/VelkinServer.h"
#include "games/server/VelkinUser.h"
#include "util/RecordStore.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace progression {

using norva::Table;
using norva::TablePtr;
using norva::Value;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

constexpr long long FIRST_MISSION = 70001;
// The endless battles are fought on this mission. It is left out wherever campaign missions are
// chosen or stars are added up.
constexpr long long FIRE_MISSION = 70301;
constexpr int CHAPTERS = 7;
constexpr int SIGN_DAYS = 15;
// The day boundary of the game's dates (UTC+8) and the hour a simulated day starts after it.
constexpr std::int64_t DAY = 86400, DAY_OFFSET = 8 * 3600, DAY_START = 3600;

// Chapters hold ten consecutive ids: 70001 to 70010 give 1, 70011 gives 2 and 70061 gives 7.
// FIRE_MISSION gives 31, far above CHAPTERS.
int chapterOf(long long mission)
{
    return static_cast<int>((mission - FIRST_MISSION) / 10) + 1;
}

// Thrown at the point where the run cannot go on and caught in Runner::go(), which turns the text
// into the result's error.
struct Failure {
    std::string text;
};

// Used for error messages, so it has a text for every case: "null" for nil and "?" for a value
// that cannot be written as JSON.
std::string jsonText(const Value& v)
{
    return v.isNil() ? std::string("null") : norva::toJson(v).value_or("?");
}

// A hero of the roster as the server's list shows it, with its data row's figures.
struct Hero {
    // Names this one hero in upgrade requests, while id names the data row that heroes of the same
    // kind and level share.
    std::string index;
    long long id = 0;
    int star = 0, level = 0;
    // Set when the data row has no next level; feed() passes over such a hero as a target.
    bool last = false;
    double strength = 0;
    // What this hero is worth as upgrade material. feed() also counts the same figure as the gold
    // the upgrade costs.
    long long carryExp = 0;
};

// A mission the record holds a log of is open (its "Open" says that the missions after it were
// opened).
struct Mission {
    long long id = 0;
    int star = 0;
};

// The player's state as the last replies showed it.
struct State {
    long long gold = 0, diamond = 0, power = 0, powerNext = 0, bagMax = 0, signLog = 0, lotteryCount = 0;
    std::int64_t lastSign = 0;
    std::map<std::string, long long> skills;
    std::vector<Hero> heroes;
    // Ordered by id, which nextMission() relies on to find the lowest open mission.
    std::map<long long, Mission> missions;
};

// What the run carries over its slices.
struct Counters {
    // Simulated time in seconds. It moves only when the run moves it: after a battle, while
    // waiting for power and at a change of day.
    std::int64_t now = 0;
    int battles = 0, days = 0, battlesToday = 0, draws = 0;
    long long goldSpent = 0, diamondSpent = 0, goldEarned = 0, diamondEarned = 0;
    long long won = 0, lost = 0;
    // Battles and days at the previous chapter's last first win, and at its first win.
    int markBattles = 0, markDays = 0, chapterBattles = 0, chapterDays = 0;
    Json chapters = Json::array();
    Json missions = Json::object();
    Json endless = Json::array();

    // The keys must stay in step with fromJson(), which demands every one of them.
    Json toJson() const
    {
        return {{"now", now},           {"battles", battles},
                {"days", days},         {"battlesToday", battlesToday},
                {"draws", draws},       {"goldSpent", goldSpent},
                {"diamondSpent", diamondSpent}, {"goldEarned", goldEarned},
                {"diamondEarned", diamondEarned}, {"won", won},
                {"lost", lost},         {"markBattles", markBattles},
                {"markDays", markDays}, {"chapterBattles", chapterBattles},
                {"chapterDays", chapterDays}, {"chapters", chapters},
                {"missions", missions}, {"endless", endless}};
    }
    // A missing key or a wrong type throws, which ends a resumed run with an "unexpected" error
    // instead of continuing with counters at zero.
    static Counters fromJson(const Json& j)
    {
        Counters c;
        c.now = j.at("now").get<std::int64_t>();
        c.battles = j.at("battles").get<int>();
        c.days = j.at("days").get<int>();
        c.battlesToday = j.at("battlesToday").get<int>();
        c.draws = j.at("draws").get<int>();
        c.goldSpent = j.at("goldSpent").get<long long>();
        c.diamondSpent = j.at("diamondSpent").get<long long>();
        c.goldEarned = j.at("goldEarned").get<long long>();
        c.diamondEarned = j.at("diamondEarned").get<long long>();
        c.won = j.at("won").get<long long>();
        c.lost = j.at("lost").get<long long>();
        c.markBattles = j.at("markBattles").get<int>();
        c.markDays = j.at("markDays").get<int>();
        c.chapterBattles = j.at("chapterBattles").get<int>();
        c.chapterDays = j.at("chapterDays").get<int>();
        c.chapters = j.at("chapters");
        c.missions = j.at("missions");
        c.endless = j.at("endless");
        return c;
    }
};

// Serves a single run: the flags and counters are never set back, so each run needs a new object.
class Runner {
public:
    explicit Runner(const Options& o) : m_o(o) {}

    // Turns every exception of the run into an error text, then still builds a report, so a
    // stopped run shows how far it came.
    Result go()
    {
        Result r;
        try {
            begin();
            loop();
        } catch (const Failure& f) {
            r.ok = false;
            r.error = f.text;
        } catch (const std::exception& e) {
            r.ok = false;
            r.error = std::string("unexpected: ") + e.what();
        }
        // Measured only after a successful run and before the session is closed, since the
        // measurement works through the store the session uses.
        const double saveMs = r.ok ? saveCost() : 0;
        closeProbe();
        r.report = report(r);
        if (saveMs > 0)
            r.report["saveMilliseconds"] = saveMs;
        r.simulatorSeconds = m_simSeconds;
        r.serverSeconds = m_serverSeconds;
        r.requests = m_requests;
        // After a resume this list also holds the chapters won before the slice, because they came
        // in with the counters.
        for (const Json& c : m_c.chapters) {
            ChapterResult cr;
            cr.chapter = c.at("chapter").get<int>();
            cr.reached = true;
            cr.battles = c.at("battles").get<int>();
            cr.days = c.at("days").get<int>();
            cr.totalBattles = c.at("totalBattles").get<int>();
            cr.totalDays = c.at("totalDays").get<int>();
            cr.stars = c.at("stars").get<int>();
            if (c.contains("endlessWave"))
                cr.endlessWave = c.at("endlessWave").get<int>();
            r.chapters.push_back(cr);
        }
        if (!m_c.endless.empty())
            r.firstEndlessWave = m_c.endless.front().at("wave").get<int>();
        return r;
    }

private:
    // ---- The server, through the probe's client ----

    velkin::ProbeSession& probe()
    {
        // Opened on first use and again after every closeProbe(). The seed mixes in the battle
        // count, so sessions after different battles draw differently while a repeated run stays
        // the same: seed 1 after 12 battles gives 7931.
        if (!m_probe) {
            velkin::ProbeSession::Options po;
            po.storeDir = m_o.storeDir;
            po.now = m_c.now;
            po.seed = m_o.seed * 7919 + static_cast<std::uint64_t>(m_c.battles);
            m_probe = std::make_unique<velkin::ProbeSession>(po);
        }
        // The clock is set on each access because the run may have moved its time since the last
        // request.
        m_probe->setNow(m_c.now);
        return *m_probe;
    }
    // Must come before anything else works on the record files, such as a battle or a copy of the
    // folder. The next probe() then opens a new session on what it finds there.
    void closeProbe() { m_probe.reset(); }

    // One request and its frames; the reply's command must arrive.
    std::vector<velkin::ProbeSession::Frame> call(const std::string& step, int cmd, int replyCmd,
                                                   const Value& data = Value())
    {
        // Everything that arrived by the time the session settled is returned, not just the
        // awaited reply.
        auto& p = probe();
        const auto t0 = std::chrono::steady_clock::now();
        p.send(cmd, data);
        p.settle();
        auto frames = p.takeNew();
        m_serverSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++m_requests;
        bool replied = false;
        for (const auto& f : frames) {
            if (f.cmd == replyCmd)
                replied = true;
            // Base info is taken from the frames of any request, so m_s.gold and m_s.diamond can
            // change during every call. Callers that need a difference must save the old amount
            // first.
            if (f.cmd == velkin::CMD_GET_BASE_INFO_RESP)
                readBase(f.data.asTable());
        }
        // Without the awaited command the run stops, and the error lists the frames that did
        // arrive.
        if (!replied) {
            std::string got;
            for (const auto& f : frames) {
                got += ' ';
                got += velkin::ProbeSession::frameLine(f);
            }
            fail(step, cmd, data, got.empty() ? "no reply" : got);
        }
        return frames;
    }
    // Searches from the end, so the newest of several matching frames counts. The result is null
    // when there is none or its data is not a table.
    static TablePtr reply(const std::vector<velkin::ProbeSession::Frame>& frames, int replyCmd)
    {
        for (auto it = frames.rbegin(); it != frames.rend(); ++it)
            if (it->cmd == replyCmd)
                return it->data.asTable();
        return nullptr;
    }
    // Gives the step, the battle count, the request with its data and the answer, which is enough
    // to find the same point again with the same seed.
    [[noreturn]] void fail(const std::string& step, int cmd, const Value& data, const std::string& answer)
    {
        throw Failure{"step \"" + step + "\" (battle " + std::to_string(m_c.battles) + "): request " +
                      velkin::hexCmd(cmd) + " " + jsonText(data) + ": reply" + answer};
    }
    // A refusal of a request the policy only sends when it should pass stops the run.
    void expectCode0(const std::string& step, int cmd, const Value& data,
                     const std::vector<velkin::ProbeSession::Frame>& frames, int replyCmd)
    {
        // A reply that is not a table counts as a refusal; a table without a Code counts as
        // accepted.
        TablePtr r = reply(frames, replyCmd);
        if (!r || r->number("Code", 0) != 0)
            fail(step, cmd, data, " " + jsonText(r ? Value(r) : Value()));
    }

    void readBase(const TablePtr& b)
    {
        // Without a table the earlier state stays. With one, every figure is replaced and a
        // missing field becomes 0.
        if (!b)
            return;
        m_s.gold = static_cast<long long>(b->number("gold", 0));
        m_s.diamond = static_cast<long long>(b->number("diamond", 0));
        m_s.power = static_cast<long long>(b->number("powerCur", 0));
        m_s.powerNext = static_cast<long long>(b->number("powerNextTime", 0));
        m_s.bagMax = static_cast<long long>(b->number("bagMax", 0));
        m_s.signLog = static_cast<long long>(b->number("signLog", 0));
        m_s.lastSign = static_cast<std::int64_t>(b->number("lastSignTime", 0));
        m_s.lotteryCount = static_cast<long long>(b->number("lotteryCount", 0));
        // Cleared first, so a skill that is no longer listed does not keep its old count.
        m_s.skills.clear();
        if (TablePtr sp = b->table("skillPoints"))
            sp->forEach([&](const Value& k, const Value& n) {
                m_s.skills[norva::toText(k)] = static_cast<long long>(n.asNumber(0));
            });
    }

    // The player and the roster; with the missions unless only the roster changed.
    void refresh(bool missionsToo = true)
    {
        // The returned frames are not needed here, since call() has already passed the base info
        // to readBase().
        call("base info", velkin::CMD_GET_BASE_INFO, velkin::CMD_GET_BASE_INFO_RESP);
        auto heroes = call("hero list", velkin::CMD_GET_VELKIN_LIST, velkin::CMD_GET_VELKIN_LIST_RESP);
        // The vector is rebuilt, so no pointer or reference to a Hero may be held across a
        // refresh.
        m_s.heroes.clear();
        TablePtr list = reply(heroes, velkin::CMD_GET_VELKIN_LIST_RESP);
        if (!list)
            fail("hero list", velkin::CMD_GET_VELKIN_LIST, Value(), " not a list");
        for (const Value& v : list->listPart()) {
            TablePtr h = v.asTable();
            if (!h)
                continue;
            Hero hero;
            hero.index = h->string("Index");
            hero.id = static_cast<long long>(h->number("DBId", 0));
            TablePtr row = velkin::gfGetTower(Value(hero.id)).asTable();
            // Level, strength and upgrade chain all come from this row, so a hero without one
            // stops the run instead of being ranked at zero.
            if (!row)
                fail("hero list", velkin::CMD_GET_VELKIN_LIST, Value(), " a hero without a data row: " + hero.index);
            hero.star = static_cast<int>(row->number("star", 0));
            hero.level = static_cast<int>(row->number("level", 0));
            hero.last = row->number("nextID", 0) <= 0;
            hero.carryExp = static_cast<long long>(row->number("carryExp", 0));
            // The lower limit avoids a division by zero and keeps a tiny interval from ruling the
            // ranking.
            const double interval = std::max(0.05, row->number("shotInterval", 1));
            // Attack per unit of time: attack 100, modifier 1, two shots and an interval of 0.5
            // give 400. It serves only to order the roster, and the first six heroes of that order
            // form the team.
            hero.strength = row->number("atk", 0) * row->number("atkModify", 1) *
                            std::max(1.0, row->number("atkCount", 1)) / interval;
            m_s.heroes.push_back(hero);
        }
        // Strongest first; equal heroes in index order, so one seed gives one order.
        std::sort(m_s.heroes.begin(), m_s.heroes.end(), [](const Hero& a, const Hero& b) {
            if (a.strength != b.strength)
                return a.strength > b.strength;
            return a.index < b.index;
        });
        // The earlier mission map stays valid after draws and upgrades, so a request is saved.
        if (!missionsToo)
            return;
        auto missions = call("mission list", velkin::CMD_MISSION_LIST, velkin::CMD_MISSION_LIST_RESP);
        TablePtr ml = reply(missions, velkin::CMD_MISSION_LIST_RESP);
        TablePtr logs = ml ? ml->table("Missions") : nullptr;
        if (!logs)
            fail("mission list", velkin::CMD_MISSION_LIST, Value(), " no mission logs");
        m_s.missions.clear();
        for (const Value& v : logs->listPart())
            if (TablePtr m = v.asTable()) {
                Mission mi;
                mi.id = static_cast<long long>(m->number("Id", 0));
                mi.star = static_cast<int>(m->number("Star", 0));
                m_s.missions[mi.id] = mi;
            }
    }

    // The wall time of one save of the record as it stands at the end, as the server saves after
    // every request that changed it (the mean of twenty).
    double saveCost()
    {
        // Opens a session if none is open, so that the store fetched next belongs to this run's
        // folder.
        probe();
        auto store = velkin::gameRecordStore();
        const Value record = store ? store->read(Value(velkin::VelkinUser::RECORD_KEY)) : Value();
        // With nothing to measure the result is 0, and go() then leaves the figure out of the
        // report.
        if (!record.isTable())
            return 0;
        const auto t0 = std::chrono::steady_clock::now();
        constexpr int SAVES = 20;
        for (int i = 0; i < SAVES; ++i) {
            // Writes back the very record that was read, so the measurement does not change the
            // player's state.
            store->write(record, Value(velkin::VelkinUser::RECORD_KEY));
            store->saveAllData();
        }
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / SAVES;
    }

    // ---- The run ----

    void begin()
    {
        if (m_o.storeDir.empty())
            throw Failure{"no record folder"};
        fs::create_directories(m_o.storeDir);
        // A fresh run starts from no record; an earlier run's record and slices go.
        std::error_code ec;
        // A search limited to position 0 is a test for the prefix, so unrelated files in the
        // folder survive.
        for (const auto& e : fs::directory_iterator(m_o.storeDir))
            if (e.path().filename().string().rfind(velkin::RMS_VELKIN, 0) == 0)
                fs::remove(e.path(), ec);
        // The slices go before a slice to resume from is read, so that one must lie outside this
        // folder's own "slices".
        fs::remove_all(fs::path(m_o.storeDir) / "slices", ec);
        if (!m_o.fromSlice.empty()) {
            std::ifstream in(fs::path(m_o.fromSlice) / "run.json");
            // Parsing is set to report errors through is_discarded() instead of throwing, so a
            // missing and a broken file give the same message.
            Json j = Json::parse(in, nullptr, false);
            if (!in || j.is_discarded())
                throw Failure{"step \"resume\": " + m_o.fromSlice + "/run.json cannot be read"};
            m_c = Counters::fromJson(j);
            // Each slice holds one entry per chapter won so far: one written at the first win of
            // chapter 3 gives 3. checkTargets() uses this to skip chapters that this run did not
            // play.
            m_fromChapter = static_cast<int>(m_c.chapters.size());
            // Copies the record files but not run.json, which belongs to the run and not to the
            // record.
            for (const auto& e : fs::directory_iterator(m_o.fromSlice))
                if (e.is_regular_file() && e.path().filename() != "run.json")
                    fs::copy_file(e.path(), fs::path(m_o.storeDir) / e.path().filename(),
                                  fs::copy_options::overwrite_existing);
            // Read before any server starts: a server would save a new player over nothing.
            velkin::initData(m_o.storeDir);
            const Value record = velkin::gfLoadData(Value(velkin::VelkinUser::RECORD_KEY));
            // Drops the store opened for this check, so that the server starts with its own.
            velkin::resetGameRecordStore();
            if (!record.isTable())
                throw Failure{"step \"resume\": the record of " + m_o.fromSlice + " cannot be read"};
        } else {
            // The first day counts as day 1, so a chapter won on it is reported with one day and
            // not zero.
            m_c.now = m_o.start + DAY_START;
            m_c.days = 1;
        }
        refresh();
        if (m_o.fromSlice.empty()) {
            // What a new player starts with counts as earned; otherwise spending could exceed
            // earnings in the report.
            m_c.goldEarned = m_s.gold;
            m_c.diamondEarned = m_s.diamond;
            m_newPlayerRoster = m_s.heroes;
            // The last chapter's first mission with the new player's heroes, on a fresh record of
            // its own: it must be lost.
            const long long lastFirst = FIRST_MISSION + 10 * (CHAPTERS - 1);
            // Starts with mission 70061, that is 70001 + 10 * 6. The empty folder name keeps this
            // battle away from the run's own record, and it is not added to the battle count.
            m_newPlayerLast = battle(lastFirst, false, std::string(), m_newPlayerRoster).win ? "win" : "lose";
            signIn();
            if (m_o.endless)
                endless(0);
        }
    }

    // Ends when the battle limit is reached, when no mission is left to choose or when
    // playMission() sets m_done. The limit applies to the whole count, including battles carried
    // in from a slice.
    void loop()
    {
        while (m_c.battles < m_o.maxBattles) {
            refresh();
            spend();
            auto target = nextMission();
            if (!target)
                return;
            playMission(*target);
            if (m_done)
                return;
        }
    }

    // The next battle by the policy; nothing once the run is over.
    std::optional<long long> nextMission()
    {
        // The lowest open mission not yet won.
        std::optional<long long> next;
        // The map is in ascending order, so the first match is the lowest id.
        for (const auto& [id, m] : m_s.missions)
            if (m.star == 0 && id != FIRE_MISSION && chapterOf(id) <= CHAPTERS) {
                next = id;
                break;
            }
        if (!next) {
            // Every open mission is won: the next chapter opens on its stars, else stars are
            // replayed for.
            long long last = 0;
            for (const auto& [id, m] : m_s.missions)
                if (id != FIRE_MISSION)
                    last = std::max(last, id);
            // A record without a mission log: the level choice opens the first mission.
            const long long first = last == 0 ? FIRST_MISSION : last + 1;
            const int chapter = chapterOf(first);
            // Running out of chapters is a normal end and not a failure.
            if (chapter > CHAPTERS || chapter > m_o.untilChapter)
                return std::nullopt;
            // The table starts at 0, so chapter 2 reads entry 1.
            const int need = velkin::UnlockLevelConfig().unlockStar[static_cast<std::size_t>(chapter - 1)];
            if (stars() >= need || last == 0) {
                Value data(Table::record({{"missionId", Value(first)}}));
                call("chapter unlock", velkin::CMD_MISSION_UNLOCK, velkin::CMD_MISSION_UPDATE, data);
                // The new mission has to appear in m_s.missions, or playMission() would reject it
                // as not open.
                refresh();
                return first;
            }
            // Too few stars: replays the lowest mission that still has fewer than three.
            for (const auto& [id, m] : m_s.missions)
                if (m.star < 3 && id != FIRE_MISSION)
                    return id;
            throw Failure{"step \"chapter unlock\": chapter " + std::to_string(chapter) + " needs " +
                          std::to_string(need) + " stars, every mission has three and the total is " +
                          std::to_string(stars())};
        }
        // After a loss of the next mission, one replay of the best won mission for its awards.
        if (m_lastLost == *next) {
            long long best = 0;
            for (const auto& [id, m] : m_s.missions)
                if (m.star > 0 && id != FIRE_MISSION)
                    best = std::max(best, id);
            if (best) {
                // Clearing the mark limits this to one replay per loss. Losing 70015 leads to one
                // replay of the highest won mission, then 70015 is tried again; without the reset
                // the run would replay forever.
                m_lastLost = 0;
                return best;
            }
        }
        return next;
    }

    int stars() const
    {
        int n = 0;
        for (const auto& [id, m] : m_s.missions)
            if (id != FIRE_MISSION)
                n += m.star;
        return n;
    }

    // ---- Spending ----

    void spend()
    {
        // A constant of 0 or less switches the bonus off; otherwise a count of 0 would already
        // meet the threshold.
        if (m_s.lotteryCount >= velkin::constInt("LOTTERY_BY_DIAMOND", 0) && velkin::constInt("LOTTERY_BY_DIAMOND", 0) > 0) {
            const long long before = m_s.diamond;
            call("lottery bonus", velkin::CMD_LOTTERY_RECEIVE, velkin::CMD_LOTTERY_RECEIVE_RESP);
            // The gain is visible at once because call() reads base info that arrives with the
            // reply.
            m_c.diamondEarned += m_s.diamond - before;
        }
        // Diamonds: ten-draws while they pay for one and the bag has room, else single draws.
        while (true) {
            // Recomputed on every round, since both the draw and the feeding after it change the
            // roster.
            const long long free = m_s.bagMax - static_cast<long long>(m_s.heroes.size());
            const long long combo = velkin::constInt("lotteryPayComboDiamond", 0);
            const long long single = velkin::constInt("lotteryPayDiamond", 0);
            // Type 2 pays with diamonds. With ten needed and only seven places free, the run falls
            // back to single draws even if the diamonds would pay for ten.
            if (free >= velkin::constInt("COMBO_LOTTERY", 10) && combo > 0 && m_s.diamond >= combo)
                draw(velkin::CMD_LOTTERY_COMBO, velkin::CMD_LOTTERY_COMBO_RESP, 2, combo, false);
            else if (free >= 1 && single > 0 && m_s.diamond >= single)
                draw(velkin::CMD_LOTTERY, velkin::CMD_LOTTERY_RESP, 2, single, false);
            else
                break;
            // Turning surplus heroes into experience right away frees places for the next draw.
            feed();
        }
        // Upgrades come before gold draws, so the gold is offered to the feeding first even when
        // no diamond draw took place.
        feed();
        // The gold the feed left: draws for more materials.
        while (true) {
            const long long free = m_s.bagMax - static_cast<long long>(m_s.heroes.size());
            const long long combo = velkin::constInt("lotteryPayComboGold", 0);
            const long long single = velkin::constInt("lotteryPayGold", 0);
            if (free >= velkin::constInt("COMBO_LOTTERY", 10) && combo > 0 && m_s.gold >= combo)
                draw(velkin::CMD_LOTTERY_COMBO, velkin::CMD_LOTTERY_COMBO_RESP, 1, combo, true);
            else if (free >= 1 && single > 0 && m_s.gold >= single)
                draw(velkin::CMD_LOTTERY, velkin::CMD_LOTTERY_RESP, 1, single, true);
            else
                break;
            feed();
        }
    }

    // The caller has already checked price and room, so a refusal stops the run. The roster is
    // read again because the next decision needs the new heroes in their sorted places.
    void draw(int cmd, int replyCmd, int type, long long price, bool gold)
    {
        Value data(Table::record({{"LotteryType", Value(type)}}));
        auto frames = call(gold ? "gold draw" : "diamond draw", cmd, replyCmd, data);
        expectCode0(gold ? "gold draw" : "diamond draw", cmd, data, frames, replyCmd);
        // Counts requests and not heroes: a ten-draw adds one.
        ++m_c.draws;
        (gold ? m_c.goldSpent : m_c.diamondSpent) += price;
        refresh(false);
    }

    // Feeds the weakest heroes outside the team into the strongest hero that can still level,
    // while gold pays for it.
    void feed()
    {
        // Each round feeds one hero, and the refresh afterwards may reorder the roster, so the
        // target is chosen anew. The limit of 50 rounds ensures that the loop ends.
        for (int guard = 0; guard < 50; ++guard) {
            const std::size_t team = bases();
            if (m_s.heroes.size() <= team)
                return;
            // The roster is sorted, so the first hero found is the strongest of the team that has
            // a next level. The pointer is valid only until the refresh at the end of the round.
            const Hero* main = nullptr;
            for (std::size_t i = 0; i < team && i < m_s.heroes.size(); ++i)
                if (!m_s.heroes[i].last) {
                    main = &m_s.heroes[i];
                    break;
                }
            if (!main)
                return;
            TablePtr row = velkin::gfGetTower(Value(main->id)).asTable();
            // The experience the main hero can still take: the rest of its level chain.
            long long room = 0;
            // Follows the chain to its last level: steps of 100 and 200 before the final row give
            // a room of 300.
            for (TablePtr r = row; r && r->number("nextID", 0) > 0;
                 r = velkin::gfGetTower(Value(r->number("nextID", 0))).asTable())
                room += static_cast<long long>(r->number("nextExp", 0));
            auto subs = Table::make();
            long long exp = 0;
            // Walks from the weakest hero towards the team and never enters it: with nine heroes
            // and a team of six it visits 8, 7 and 6. The decrement inside the condition avoids an
            // unsigned index running below zero.
            for (std::size_t i = m_s.heroes.size(); i-- > team;) {
                const Hero& h = m_s.heroes[i];
                // Stops once the room is filled or the next hero would cost more than the gold at
                // hand. With 60 each, a room of 100 and 500 gold it takes two heroes, 120 in
                // total, so the last may exceed the room. With only 100 gold it takes one.
                if (exp >= room || exp + h.carryExp > m_s.gold)
                    break;
                subs->push(Value(h.index));
                exp += h.carryExp;
            }
            // Nothing affordable, or only heroes worth nothing, ends the feeding, as another round
            // would find the same.
            if (subs->length() == 0 || exp <= 0)
                return;
            Value data(Table::record({{"MainIndex", Value(main->index)}, {"SubIndexes", Value(subs)}}));
            const long long before = m_s.gold;
            auto frames = call("upgrade", velkin::CMD_VELKIN_UPGRADE, velkin::CMD_VELKIN_UPGRADE_RESP, data);
            expectCode0("upgrade", velkin::CMD_VELKIN_UPGRADE, data, frames, velkin::CMD_VELKIN_UPGRADE_RESP);
            // Takes the price from the change in gold that arrived during the call, not from the
            // sum worked out above.
            m_c.goldSpent += before - m_s.gold;
            refresh(false);
        }
    }

    // Size of the team: how many of the strongest heroes fight, and how many feed() keeps from
    // being used as material.
    std::size_t bases() const { return 6; }

    // ---- Days and power ----

    std::int64_t dayOf(std::int64_t t) const { return (t + DAY_OFFSET) / DAY; }

    void nextDay()
    {
        // Goes to one hour past the next boundary: from 100000, day 1, it goes to 2 * 86400 -
        // 28800 + 3600 = 147600. Adding to the current time instead would carry over the hour at
        // which the old day ended.
        m_c.now = (dayOf(m_c.now) + 1) * DAY - DAY_OFFSET + DAY_START;
        ++m_c.days;
        m_c.battlesToday = 0;
        // The state must be that of the new day before signIn() looks at it.
        refresh();
        signIn();
    }

    void signIn()
    {
        // Once the last sign-in day has been taken, no further request is sent, since a refusal
        // would stop the run.
        if (m_s.signLog >= SIGN_DAYS)
            return;
        // A time of 0 means no sign-in yet. Otherwise game days are compared, not 24 hours, so a
        // sign-in late on one day allows another early on the next.
        if (m_s.lastSign != 0 && dayOf(m_s.lastSign) == dayOf(m_c.now))
            return;
        const long long gold = m_s.gold, diamond = m_s.diamond;
        auto frames = call("sign-in", velkin::CMD_SIGN, velkin::CMD_SIGN_RESP);
        expectCode0("sign-in", velkin::CMD_SIGN, Value(), frames, velkin::CMD_SIGN_RESP);
        refresh();
        // The lower limit of 0 keeps a drop in the balance from reducing the earnings.
        m_c.goldEarned += std::max(0LL, m_s.gold - gold);
        m_c.diamondEarned += std::max(0LL, m_s.diamond - diamond);
    }

    // Waits on the calendar clock until the power pays for the mission.
    void powerFor(long long mission)
    {
        TablePtr row = velkin::gfGetMission(Value(mission)).asTable();
        // Without a data row the cost is 0 and there is no waiting.
        const long long cost = row ? static_cast<long long>(row->number("power", 0)) : 0;
        for (int guard = 0; m_s.power < cost; ++guard) {
            if (guard > 1000)
                throw Failure{"step \"power\": the power never reaches " + std::to_string(cost)};
            // Waits until the next point of power is due, or for the restore time if that moment
            // is not ahead. At time 1000 a due time of 1300 gives 300 seconds, while 1010 gives
            // the minimum of 60, which ensures progress.
            const std::int64_t step = std::max<std::int64_t>(
                60, m_s.powerNext > m_c.now ? m_s.powerNext - m_c.now : velkin::constInt("power_RESTORE_TIME", 600));
            m_c.now += step;
            // Waiting can cross a day boundary, which then counts and allows a sign-in as in
            // nextDay(), but the clock stays where the waiting brought it.
            if (dayOf(m_c.now) != dayOf(m_c.now - step)) {
                ++m_c.days;
                m_c.battlesToday = 0;
                refresh();
                signIn();
            }
            // This reply brings the new power into m_s; without it the loop condition would never
            // change.
            call("power", velkin::CMD_GET_BASE_INFO, velkin::CMD_GET_BASE_INFO_RESP);
        }
    }

    // ---- Battles ----

    struct Outcome {
        bool win = false;
        int stars = 0;
        // Waves begun, not waves beaten; this is the measure of an endless battle.
        int waves = 0;
        double worldTime = 0;
    };

    // Only runs the simulator and reads its outcome; counters and the run's clock are left to the
    // callers. The folder passed in decides which record the battle works on.
    Outcome battle(long long mission, bool fire, const std::string& storeDir,
                   const std::vector<Hero>& roster)
    {
        // The simulator gets the record folder next, so the session must not still be open on it.
        closeProbe();
        battlesim::Options so;
        so.mission = mission;
        so.fire = fire;
        // The same options, battle count and mode give the same seed. Seed 1 after 2 battles gives
        // 1000065, and an endless battle at the same point 1000082, so the two do not share one.
        so.seed = m_o.seed * 1000003 + static_cast<std::uint64_t>(m_c.battles) * 31 + (fire ? 17 : 0);
        so.speed = 2;
        so.pickItems = true;
        so.events = false;
        so.storeDir = storeDir;
        so.now = m_c.now;
        so.maxFrames = m_o.maxFrames;
        // Positions start at 1 and the roster is sorted, so the strongest hero stands at position
        // 1.
        for (std::size_t i = 0; i < roster.size() && i < bases(); ++i)
            so.formation.emplace_back(static_cast<int>(i) + 1, roster[i].id);
        const auto t0 = std::chrono::steady_clock::now();
        battlesim::BattleSim sim(so);
        if (!sim.start())
            throw Failure{"step \"battle\": mission " + std::to_string(mission) + " cannot be loaded"};
        // A wave is the groups due at one start time: the waves begun are the start times that
        // left the pending list.
        auto startTimes = [&] {
            // A set merges groups with the same start time: groups at 0, 0, 5 and 9 are three
            // waves. If only the one at 9 is still pending at the end, two have begun.
            std::set<double> t;
            for (const auto& g : sim.world()->waves().pending())
                t.insert(g.startTime);
            return t;
        };
        // Must be taken after the start has loaded the mission and before the first frame.
        const std::size_t wavesDue = startTimes().size();
        std::uint64_t nextCast = 0;
        while (sim.frame() < so.maxFrames && !sim.finished()) {
            // After a throw the next attempt waits 240 frames. If nothing was thrown, the next
            // frame tries again.
            if (sim.frame() >= nextCast && castSkill(sim))
                nextCast = sim.frame() + 240;
            sim.stepFrame();
        }
        m_simSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        Json summary = Json::parse(sim.summaryJson());
        Outcome out;
        // Anything other than a win counts as a loss, including a battle that used up its frames.
        out.win = summary.value("result", "") == "win";
        if (summary.contains("stars") && summary["stars"].is_number())
            out.stars = summary["stars"].get<int>();
        out.waves = static_cast<int>(wavesDue - startTimes().size());
        out.worldTime = summary.value("worldTime", 0.0);
        return out;
    }

    // Throws a held user skill at the thickest knot of enemies: three or more within the blast.
    static bool castSkill(battlesim::BattleSim& sim)
    {
        const auto& w = sim.world();
        auto* grid = w ? w->physicsDistribution() : nullptr;
        // Without a world or its grid, or outside the running state, nothing is thrown and no
        // skill is used up.
        if (!grid || w->getState() != velkin::ST_GAME_RUN)
            return false;
        static const char* names[] = {"skill1", "skill2", "skill3"};
        const char* name = nullptr;
        // Takes the first skill in this order that is held at least once.
        for (const char* n : names)
            if (w->userSkills().skillCount(w->userSkills().getSkillIdByName(n)) > 0) {
                name = n;
                break;
            }
        if (!name)
            return false;
        auto enemies = grid->searchAllObject(velkin::TYPE_ENEMY, 0, 0, 0, 1e6);
        int best = 0;
        double bx = 0, by = 0;
        // Tries each enemy as the centre and counts those within 100 of it. The centre counts
        // itself, so a result of 3 means two neighbours. On a tie the first centre stays.
        for (const auto& a : enemies) {
            int n = 0;
            for (const auto& b : enemies)
                n += std::hypot(a->x() - b->x(), a->y() - b->y()) <= 100 ? 1 : 0;
            if (n > best) {
                best = n;
                bx = a->x();
                by = a->y();
            }
        }
        if (best < 3)
            return false;
        sim.useSkill({sim.frame(), name, bx, by});
        return true;
    }

    void playMission(long long mission)
    {
        // Checked before the map is indexed below, because indexing would silently add a missing
        // mission.
        if (!m_s.missions.count(mission))
            throw Failure{"step \"battle\": mission " + std::to_string(mission) + " is not open"};
        powerFor(mission);
        // Read after powerFor(), which may sign in and count those earnings itself; read earlier,
        // they would be counted twice.
        const long long gold = m_s.gold, diamond = m_s.diamond;
        // Saved now because the refresh after the battle replaces the map, and a first win can
        // only be told from the stars before it.
        const int starsBefore = m_s.missions[mission].star;
        Outcome out = battle(mission, false, m_o.storeDir, m_s.heroes);
        ++m_c.battles;
        ++m_c.battlesToday;
        // The clock moves by the battle's own time, rounded up, plus 30 seconds: 95.2 gives 126.
        m_c.now += static_cast<std::int64_t>(std::ceil(out.worldTime)) + 30;
        refresh();
        m_c.goldEarned += std::max(0LL, m_s.gold - gold);
        m_c.diamondEarned += std::max(0LL, m_s.diamond - diamond);
        // A mission played for the first time gives a null entry, which is filled before it is
        // counted. Entries from a slice simply go on.
        Json& log = m_c.missions[std::to_string(mission)];
        if (log.is_null())
            log = {{"battles", 0}, {"stars", 0}};
        log["battles"] = log["battles"].get<int>() + 1;
        if (out.win) {
            ++m_c.won;
            // Keeps the best result, so a weaker replay does not lower it.
            log["stars"] = std::max(log["stars"].get<int>(), out.stars);
            if (!log.contains("firstWin"))
                log["firstWin"] = m_c.battles;
            m_lastLost = 0;
        } else {
            ++m_c.lost;
            m_lastLost = mission;
        }
        if (out.win && starsBefore == 0) {
            const int chapter = chapterOf(mission);
            // Ids ending in 1 open a chapter and those ending in 0 close it: the first win of
            // 70011 reports chapter 2, that of 70010 sets the marks.
            if (mission % 10 == 1)
                chapterReached(chapter);
            if (mission % 10 == 0) {
                m_c.markBattles = m_c.battles;
                m_c.markDays = m_c.days;
            }
            if (mission % 10 == 1 && chapter >= m_o.untilChapter)
                m_done = true;
        }
        // Comes after the slice is written, so a slice may hold a full day. The comparison with >=
        // still ends that day after the next battle of a resumed run.
        if (m_c.battlesToday >= m_o.battlesPerDay)
            nextDay();
    }

    void chapterReached(int chapter)
    {
        Json roster = Json::array();
        for (std::size_t i = 0; i < m_s.heroes.size() && i < bases(); ++i)
            roster.push_back({{"id", m_s.heroes[i].id}, {"star", m_s.heroes[i].star}, {"level", m_s.heroes[i].level}});
        // Battles and days are counted from the previous chapter's first win, "sinceLast" from its
        // last mission. With 55 battles now, 20 at the previous chapter and 50 at the mark, the
        // entry says 35 and 5.
        Json c = {{"chapter", chapter},
                  {"battles", m_c.battles - m_c.chapterBattles},
                  {"days", m_c.days - m_c.chapterDays},
                  {"sinceLast", m_c.battles - m_c.markBattles},
                  {"totalBattles", m_c.battles},
                  {"totalDays", m_c.days},
                  {"stars", stars()},
                  {"gold", m_s.gold},
                  {"diamond", m_s.diamond},
                  {"heroes", m_s.heroes.size()},
                  {"roster", roster}};
        // The entry and the new starting points must be stored before writeSlice(), or a resumed
        // run would lack this chapter and count its battles again.
        m_c.chapters.push_back(c);
        m_c.chapterBattles = m_c.battles;
        m_c.chapterDays = m_c.days;
        // Chapter 1 gets no endless battle of its own, as begin() already measures the new player.
        if (m_o.endless && chapter > 1)
            m_c.chapters.back()["endlessWave"] = endless(chapter);
        writeSlice(chapter);
    }

    // An endless battle with the roster, in a copy of the record (its awards stay out of the run).
    int endless(int chapter)
    {
        // Works in a subfolder of the record folder. The copy takes regular files only, so it
        // never descends into itself or the slices.
        const fs::path dir = fs::path(m_o.storeDir) / "endless";
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        // Closed before copying, so that no open session works on the files meanwhile.
        closeProbe();
        for (const auto& e : fs::directory_iterator(m_o.storeDir))
            if (e.is_regular_file())
                fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
        Outcome out = battle(FIRE_MISSION, true, dir.string(), m_s.heroes);
        fs::remove_all(dir, ec);
        m_c.endless.push_back({{"chapter", chapter}, {"wave", out.waves}});
        return out.waves;
    }

    // Saves the record files with the counters in run.json, which is what begin() needs to resume.
    // An older slice of the same chapter is replaced as a whole.
    void writeSlice(int chapter)
    {
        closeProbe();
        const fs::path dir = fs::path(m_o.storeDir) / "slices" / ("chapter-" + std::to_string(chapter));
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        for (const auto& e : fs::directory_iterator(m_o.storeDir))
            if (e.is_regular_file() && e.path().filename() != "pixel.png")
                fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when the run goes on.
        std::ofstream(dir / "run.json") << m_c.toJson().dump(1) << "\n";
    }

    // Built for stopped runs as well. Some fields appear only when they have a meaning, so a
    // reader must allow for missing keys.
    Json report(const Result& r) const
    {
        Json j;
        j["seed"] = m_o.seed;
        j["ok"] = r.ok;
        j["fromChapter"] = m_fromChapter;
        j["untilChapter"] = m_o.untilChapter;
        if (!m_newPlayerLast.empty())
            j["newPlayerLastChapter"] = m_newPlayerLast;
        // Only a full run can show what is out of reach; one that stops at an earlier chapter has
        // naturally earned less.
        if (r.ok && m_o.untilChapter == CHAPTERS)
            j["outOfReach"] = outOfReach();
        if (!r.ok)
            j["error"] = r.error;
        j["battles"] = m_c.battles;
        j["won"] = m_c.won;
        j["lost"] = m_c.lost;
        j["days"] = m_c.days;
        j["draws"] = m_c.draws;
        j["goldSpent"] = m_c.goldSpent;
        j["diamondSpent"] = m_c.diamondSpent;
        j["goldEarned"] = m_c.goldEarned;
        j["diamondEarned"] = m_c.diamondEarned;
        j["gold"] = m_s.gold;
        j["diamond"] = m_s.diamond;
        j["stars"] = stars();
        j["chapters"] = m_c.chapters;
        j["endless"] = m_c.endless;
        j["missions"] = m_c.missions;
        if (!m_newPlayerRoster.empty()) {
            Json roster = Json::array();
            for (const Hero& h : m_newPlayerRoster)
                roster.push_back(h.id);
            j["newPlayerRoster"] = roster;
        }
        j["requests"] = m_requests;
        std::error_code ec;
        // Read with an error code, so a missing record file leaves the size out and does not
        // throw.
        const auto size = fs::file_size(fs::path(m_o.storeDir) / (std::string(velkin::RMS_VELKIN) + ".dat"), ec);
        if (!ec)
            j["recordBytes"] = size;
        return j;
    }

    // The mall's rows and the draws whose price the whole run never earned.
    Json outOfReach() const
    {
        Json out = Json::array();
        // Compares the price with everything earned over the run, not with the balance: a price of
        // 500 passes once 500 were earned, even if they were spent on something else.
        auto check = [&](const std::string& what, long long price, bool gold) {
            const long long earned = gold ? m_c.goldEarned : m_c.diamondEarned;
            if (price > earned)
                out.push_back(what + ": " + std::to_string(price) + (gold ? " gold" : " diamonds") + ", the run earned " +
                              std::to_string(earned));
        };
        if (TablePtr store = velkin::gfGetStore().asTable())
            store->forEach([&](const Value& id, const Value& row) {
                TablePtr r = row.asTable();
                // An entry that is not a table gets page 0 and fails the test below, so the price
                // is never read through a null pointer.
                const double page = r ? r->number("Page", 0) : 0;
                const double type = r ? r->number("PriceType", 0) : 0;
                // Price type 1 is checked against gold and 2 against diamonds; rows of other types
                // or pages are passed over.
                if (page >= 1 && page <= 3 && (type == 1 || type == 2))
                    check("store row " + norva::toText(id), static_cast<long long>(r->number("Price", 0)), type == 1);
            });
        check("the gold ten-draw", velkin::constInt("lotteryPayComboGold", 0), true);
        check("the diamond ten-draw", velkin::constInt("lotteryPayComboDiamond", 0), false);
        return out;
    }

    Options m_o;
    Counters m_c;
    int m_fromChapter = 0;
    // Filled only by a fresh run, as is the new player's roster; after a resume both stay empty
    // and are left out of the report.
    std::string m_newPlayerLast;
    State m_s;
    std::vector<Hero> m_newPlayerRoster;
    // Null while no session is open.
    std::unique_ptr<velkin::ProbeSession> m_probe;
    // The mission of the latest battle if it was lost, else 0. It needs no place in the slice,
    // since slices are written after a win, when it is 0.
    long long m_lastLost = 0;
    bool m_done = false;
    double m_simSeconds = 0, m_serverSeconds = 0;
    long long m_requests = 0;
};

} // namespace

Result run(const Options& options)
{
    return Runner(options).go();
}

// One line per chapter, including those carried in from a slice, with the reason at the end if the
// run stopped.
std::string chapterLines(const Result& result)
{
    std::ostringstream out;
    for (const ChapterResult& c : result.chapters) {
        out << "chapter " << c.chapter << ": first win after " << c.battles << " battles and " << c.days
            << " days (run " << c.totalBattles << " battles, day " << c.totalDays << "), " << c.stars << " stars";
        if (c.endlessWave)
            out << ", endless wave " << *c.endlessWave;
        out << "\n";
    }
    if (!result.ok)
        out << "stopped: " << result.error << "\n";
    return out.str();
}

// Built once on first use and shared from then on, so the returned reference stays valid.
const Targets& dataSetTargets()
{
    static const Targets targets = [] {
        Targets t;
        // Pairs of chapter and highest permitted count, for that chapter alone and not for the run
        // up to it.
        t.maxBattles = {{1, 3}, {2, 40}, {3, 40}, {4, 40}, {5, 40}, {6, 40}, {7, 90}};
        t.maxDays = {{1, 1}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 12}};
        return t;
    }();
    return targets;
}

// Returns one line per missed target, so an empty list means that everything checked was met. It
// works on the JSON report alone and can judge one without the run that made it.
std::vector<std::string> checkTargets(const Json& report, const Targets& targets)
{
    std::vector<std::string> out;
    // A report without "ok" is treated as a stopped run.
    if (!report.value("ok", false))
        out.push_back("the run stopped: " + report.value("error", std::string("?")));
    const int from = report.value("fromChapter", 0), until = report.value("untilChapter", targets.lastChapter);
    std::map<int, Json> reached;
    for (const Json& c : report.value("chapters", Json::array()))
        reached[c.at("chapter").get<int>()] = c;
    for (const auto& [chapter, maxBattles] : targets.maxBattles) {
        // Only chapters this run played are judged: resumed after 3 and ending at 7, it checks 4
        // to 7.
        if (chapter <= from || chapter > until)
            continue;
        const std::string name = "chapter " + std::to_string(chapter);
        auto it = reached.find(chapter);
        if (it == reached.end()) {
            out.push_back(name + ": never won");
            continue;
        }
        const int battles = it->second.at("battles").get<int>(), days = it->second.at("days").get<int>();
        // A count equal to the limit passes.
        if (battles > maxBattles)
            out.push_back(name + ": " + std::to_string(battles) + " battles, the target is " + std::to_string(maxBattles));
        auto d = targets.maxDays.find(chapter);
        // A chapter without a limit for days is judged by its battles alone.
        if (d != targets.maxDays.end() && days > d->second)
            out.push_back(name + ": " + std::to_string(days) + " days, the target is " + std::to_string(d->second));
    }
    if (report.value("newPlayerLastChapter", std::string()) == "win")
        out.push_back("chapter " + std::to_string(targets.lastChapter) + ": won with the new player's heroes");
    // The endless mode against the new player's run, when this report holds it.
    const Json endless = report.value("endless", Json::array());
    // Needs the baseline of chapter 0 and at least one later result. A resumed run can have both,
    // as the list travels with the slice.
    if (endless.size() >= 2 && endless.front().value("chapter", -1) == 0) {
        const Json& last = endless.back();
        const int first = endless.front().value("wave", 0), wave = last.value("wave", 0);
        // The same wave as the new player's is a miss too: a grown roster has to get further.
        if (wave <= first)
            out.push_back("endless: best wave " + std::to_string(wave) + " with the roster of chapter " +
                          std::to_string(last.value("chapter", 0)) + ", the new player's is " + std::to_string(first));
    }
    for (const Json& row : report.value("outOfReach", Json::array()))
        out.push_back(row.get<std::string>());
    return out;
}

} // namespace progression
