/*
 * Plays one mission without a window, from booting the services to the result, and reports it as
 * event notes and a JSON summary. run() calls start(), which loads the tables, connects a local or
 * canned server and loads the mission, then steps frames until finished() or the frame limit. In a
 * frame, scene messages and scripted skills come first; on every second frame the world updates
 * and afterUpdate() compares it with remembered values to write notes. The world hands its result
 * to Scene, where finished() and summaryJson() read it.
 */
#include "battlesim/BattleSim.h"

#include "battlekit/CannedServer.h"
#include "battlekit/RequestTap.h"
#include "games/SceneInit.h"
#include "games/_SceneBase.h"
#include "games/data/GamePoolConfig.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/server/VelkinServer.h"
#include "games/services.h"
#include "games/system/battle/Enemy.h"
#include "games/system/battle/Tower.h"
#include "games/system/battle/ViewDriver.h"
#include "games/system/battle/World.h"
#include "games/scenes/BattleViews.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "network/ConnInfoHandlerManager.h"
#include "norva/core/Application.h"
#include "norva/core/Json.h"
#include "norva/core/Services.h"
#include "norva/core/Table.h"
#include "norva/display/Animation.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/TextureManager.h"
#include "norva/util/MsgHandler.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "platform/MainQueue.h"
#include "platform/Random.h"
#include "util/RecordStore.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace battlesim {

using norva::Table;
using norva::TablePtr;
using norva::Value;
using velkin::World;

namespace {

// The whole text must be a finite number: "1.5x" and "" fail, and so do "inf" and "nan", which
// from_chars itself accepts.
std::optional<double> numberOf(std::string_view s)
{
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Takes a decimal whole number and nothing else: "-3" passes, while "12.0", "+5" and a value too
// large for long long give nullopt.
std::optional<long long> wholeOf(std::string_view s)
{
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

// An empty piece in the middle is kept and one at the end is dropped: "a::b" gives three parts,
// "1:2:" gives two, and an empty text gives none.
std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep))
        out.push_back(cur);
    return out;
}

// Goes through JSON text to get from the engine's value type to the JSON library's. Nil, a value
// that has no JSON text and text that does not parse all become null, so a summary can be written
// for any of them without an exception.
nlohmann::ordered_json jsonOf(const Value& v)
{
    if (v.isNil())
        return nullptr;
    auto text = norva::toJson(v);
    if (!text)
        return nullptr;
    auto j = nlohmann::ordered_json::parse(*text, nullptr, false);
    return j.is_discarded() ? nlohmann::ordered_json() : j;
}

std::string num(double v)
{
    return battlekit::BattleEventLog::roundTrip(v);
}

} // namespace

std::string usage()
{
    return "usage: battlesim --mission ID [--fire] [--seed N] [--speed 1|2] [--view timed|real]\n"
           "                 [--server local|canned] [--pick-items] [--skill frame:name:x:y]...\n"
           "                 [--formation base:heroId,...] [--log FILE] [--enemy-scale K]\n"
           "                 [--max-frames N] [--pack FILE] [--store DIR] [--now EPOCH]\n"
           "                 [--res DIR]\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--fire") {
            o.fire = true;
            continue;
        }
        if (a == "--pick-items") {
            o.pickItems = true;
            continue;
        }
        // Options without a value have to be handled above this check; below it, each option
        // consumes the argument that follows.
        if (i + 1 >= args.size()) {
            error = "missing value of " + a;
            return std::nullopt;
        }
        const std::string& v = args[++i];
        // Fills the error and returns nullopt, so a branch can reject its value in one statement.
        // The text names the option, the reason and the value given.
        auto bad = [&](const std::string& why) {
            error = a + ": " + why + " (" + v + ")";
            return std::nullopt;
        };
        if (a == "--mission") {
            auto n = wholeOf(v);
            if (!n || *n <= 0)
                return bad("not a mission id");
            o.mission = *n;
        } else if (a == "--seed") {
            auto n = wholeOf(v);
            if (!n || *n < 0)
                return bad("not a seed");
            o.seed = static_cast<std::uint64_t>(*n);
        } else if (a == "--speed") {
            if (v != "1" && v != "2")
                return bad("the speed is 1 or 2");
            o.speed = v == "1" ? 1 : 2;
        } else if (a == "--view") {
            if (v != "timed" && v != "real")
                return bad("the view is timed or real");
            o.realViews = v == "real";
        } else if (a == "--server") {
            if (v != "local" && v != "canned")
                return bad("the server is local or canned");
            o.cannedServer = v == "canned";
        } else if (a == "--skill") {
            // "120:bolt:300:200.5" means frame 120, skill "bolt", x 300 and y 200.5. A name with a
            // colon in it makes five parts and is refused.
            auto parts = split(v, ':');
            if (parts.size() != 4)
                return bad("a skill use is frame:name:x:y");
            auto f = wholeOf(parts[0]);
            auto x = numberOf(parts[2]);
            auto y = numberOf(parts[3]);
            if (!f || *f < 0 || !x || !y || parts[1].empty())
                return bad("a skill use is frame:name:x:y");
            o.skills.push_back({static_cast<std::uint64_t>(*f), parts[1], *x, *y});
        } else if (a == "--formation") {
            for (const auto& entry : split(v, ',')) {
                auto parts = split(entry, ':');
                // The size is tested before the parts are indexed. "1:101,3:102" puts hero 101 on
                // base 1 and hero 102 on base 3. Bases count from 1; the limit of 1000 is only a
                // coarse one, and seat() checks the base against those the map has.
                auto base = parts.size() == 2 ? wholeOf(parts[0]) : std::nullopt;
                auto hero = parts.size() == 2 ? wholeOf(parts[1]) : std::nullopt;
                if (!base || !hero || *base < 1 || *base > 1000)
                    return bad("a formation is base:heroId,...");
                o.formation.emplace_back(static_cast<int>(*base), *hero);
            }
        } else if (a == "--log") {
            o.logFile = v;
        } else if (a == "--enemy-scale") {
            auto k = numberOf(v);
            if (!k || *k < 0 || *k > 1000)
                return bad("not a scale");
            o.enemyScale = *k;
        } else if (a == "--max-frames") {
            auto n = wholeOf(v);
            if (!n || *n < 0)
                return bad("not a frame count");
            o.maxFrames = static_cast<std::uint64_t>(*n);
        } else if (a == "--pack") {
            o.packFile = v;
        } else if (a == "--store") {
            o.storeDir = v;
        } else if (a == "--now") {
            auto n = wholeOf(v);
            if (!n || *n < 0)
                return bad("not a calendar time");
            o.now = *n;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // useSkills() walks this list with a single index and needs ascending frames. The sort is
    // stable, so uses given for the same frame keep their order from the command line.
    std::stable_sort(o.skills.begin(), o.skills.end(),
                     [](const SkillUse& l, const SkillUse& r) { return l.frame < r.frame; });
    return o;
}

// The battle scene's part that the world calls, as the scene does it: the saved or given
// formation, the automatic placement and the count-down on "battle", the results recorded.
struct BattleSim::Scene : velkin::BattleViews {
    // Weak, so the scene does not keep the world alive; BattleSim owns it, and it is locked before
    // each use.
    std::weak_ptr<World> world;
    // Pairs of build base, counted from 1, and hero id. When any are given, the saved formation is
    // not read at all.
    std::vector<std::pair<int, long long>> formation;
    // The HUD's speed button, pressed as the count-down starts.
    double speed = 1;
    // Filled by postMsg() and emptied by dispatch() in the frame step, so a message posted during
    // a world update is handled on the next frame.
    std::vector<velkin::SceneMessage> queue;
    // Set by gameWin() alone. That it holds something is what marks a win for finished() and
    // summaryJson(), even if the value inside is nil.
    std::optional<Value> star;
    Value awards, firstAwards;
    bool lost = false;
    std::function<void(const std::string&, const std::string&)> note;

    void buildSaveBattleTower() override
    {
        auto w = world.lock();
        if (!w)
            return;
        // A given formation names heroes, not roster entries, so no index is passed and seat()
        // looks for a free entry itself.
        if (!formation.empty()) {
            for (const auto& [base, heroId] : formation)
                seat(*w, base, heroId, std::nullopt);
            return;
        }
        TablePtr record = velkin::gfGetDataBattleTower();
        if (!record)
            return;
        // In ascending base order, as the formation record is walked.
        std::vector<std::pair<int, std::string>> entries;
        // The entries are copied out first because the loop below may write to the record. A key
        // may be a number or text; text that is not a whole number becomes base 0, which the range
        // check below drops.
        for (const Value& key : record->keys()) {
            const Value& index = record->get(key);
            if (key.isNumber() || key.isString())
                entries.emplace_back(static_cast<int>(key.isNumber() ? key.asNumber()
                                                                     : wholeOf(key.asString()).value_or(0)),
                                     index.isString() ? index.asString() : norva::toText(index));
        }
        std::sort(entries.begin(), entries.end());
        for (const auto& [base, index] : entries) {
            // Bases count from 1 and the list from 0. A base this map does not have, or one that
            // already holds a unit, is passed over and its record is left as it is.
            if (base < 1 || base > static_cast<int>(w->buildLocs().list().size()) || w->buildLocs().list()[base - 1].unit)
                continue;
            // The record stores roster indexes. If the roster has no entry for one, the base is
            // cleared in the record and stays empty.
            auto ref = velkin::gMgrTower() ? velkin::gMgrTower()->getTowerByIndex(index) : std::nullopt;
            if (!ref) {
                record->set(Value(base), Value());
                continue;
            }
            seat(*w, base, ref->entry->DBId.asInteger(0), ref->entry->Index);
        }
    }

    // A unit of the hero on the base, seated silently.
    void seat(World& w, int base, long long heroId, std::optional<std::string> index)
    {
        if (base < 1 || base > static_cast<int>(w.buildLocs().list().size())) {
            norva::Log::w("battlesim: no build base", base);
            return;
        }
        const velkin::BuildLoc& loc = w.buildLocs().list()[base - 1];
        auto tower = w.createTower(heroId, loc.x, loc.y, loc.z);
        if (!tower)
            return;
        // Without an index, the first roster entry of this hero that is not in battle is claimed.
        // Marking it at once makes a second seat of the same hero take the next entry: "1:7,2:7"
        // uses two entries of hero 7. When none is free, the unit is still seated, but no Index is
        // set on it here.
        if (!index && velkin::gMgrTower())
            for (const auto& e : velkin::gMgrTower()->towerList)
                if (e->DBId.asInteger(0) == heroId && !e->battle) {
                    e->battle = true;
                    index = e->Index;
                    break;
                }
        if (index)
            tower->Index = Value(*index);
        w.useBuildLoc(std::nullopt, base, tower, true);
        if (note)
            note("seat", ",\"base\":" + std::to_string(base) + ",\"hero\":" + std::to_string(heroId));
    }

    // Fills the empty bases in list order with entries drawn from the roster. The first draw that
    // yields nothing ends the loop, so a roster smaller than the map leaves the later bases empty.
    void autoSetTower(World& w)
    {
        auto& roster = velkin::gMgrTower();
        TablePtr record = velkin::gfGetDataBattleTower();
        for (std::size_t i = 0; i < w.buildLocs().list().size(); ++i) {
            if (w.buildLocs().list()[i].unit)
                continue;
            auto ref = roster ? roster->randTower() : std::nullopt;
            if (!ref)
                return;
            // Marked and reported to the roster before the next draw. Because seat() then gets an
            // explicit index, it skips its own search and does not claim a second entry.
            ref->entry->battle = true;
            roster->updateTowerById(ref->position);
            const int base = static_cast<int>(i) + 1;
            if (record)
                record->set(Value(base), Value(ref->entry->Index));
            seat(w, base, ref->entry->DBId.asInteger(0), ref->entry->Index);
        }
    }

    void dispatch()
    {
        // The queue is moved out before it is walked, so a message posted during handling waits
        // for the next call instead of changing the list under the loop. Messages other than
        // "battle" are dropped.
        auto pending = std::move(queue);
        queue.clear();
        for (auto& m : pending) {
            auto w = world.lock();
            if (!w || m.msgId != "battle")
                continue;
            // One seated unit is enough to keep the formation as it stands; the automatic
            // placement runs only when each base is empty.
            bool any = false;
            for (const auto& loc : w->buildLocs().list())
                any = any || loc.unit != nullptr;
            if (!any)
                autoSetTower(*w);
            // Saved after the placement, which has written its choices into the same record, and
            // before the world leaves for its start state.
            velkin::gfSaveDataBattleTower();
            w->setNextState(velkin::ST_GAME_START);
            if (speed != 1)
                w->setGameSpeed(speed);
        }
    }

    void gameWin(const Value& s, const Value& a, const Value& f) override
    {
        star = s;
        awards = a;
        firstAwards = f;
    }
    void gameLose() override { lost = true; }
    void postMsg(velkin::SceneMessage message) override { queue.push_back(std::move(message)); }
    void resetTower(const Value& index) override
    {
        if (velkin::gMgrTower())
            velkin::gMgrTower()->resetTowerByIndex(index.isString() ? index.asString() : norva::toText(index));
    }
    std::shared_ptr<norva::Scene> renderScene() override { return nullptr; }
};

// Holds one of two set-ups: with the local server, tap records the requests; with the canned one,
// canned does so through a tap of its own. client is the game's handler in both cases.
struct BattleSim::Net {
    std::shared_ptr<velkin::ConnInfoHandler> client;
    std::unique_ptr<battlekit::RequestTap> tap;
    std::unique_ptr<battlekit::CannedServer> canned;
};

BattleSim::BattleSim(Options options) : m_options(std::move(options)) {}

BattleSim::~BattleSim()
{
    // The order matters. The story reader goes first so that it asks for no more steps, and the
    // world is disposed while the scene and the pump still exist. The pump outlasts the request
    // taps and the event log because the frame callback given to them reads m_pump.
    m_storyReader.reset();
    if (m_world)
        m_world->dispose();
    m_world.reset();
    m_scene.reset();
    m_events.reset();
    if (m_net) {
        m_net->tap.reset();
        m_net->canned.reset();
    }
    static_cast<void>(norva::Services::renewOne("local game server"));
    velkin::setConnMgr(nullptr);
    m_net.reset();
    m_pump.reset();
    // The view kind and the calendar clock are process-wide, so both are put back for whatever
    // runs next in this process.
    velkin::viewDriverKind() = velkin::ViewDriverKind::Real;
    plat::setCalendarClock(nullptr);
    // A pending save is written before the folder is removed, since the store may lie inside it.
    if (auto store = velkin::gameRecordStore(); store && store->isSavePending())
        store->saveAllData();
    // Set only when start() made the folder itself, so a folder given with --store is kept.
    if (!m_tempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_tempDir, ec);
    }
}

void BattleSim::bootServices()
{
    plat::mainQueue::flush();
    velkin::declareGameServices();
    // The first run in a process starts the services; a later one renews them, so it does not go
    // on with the earlier run's instances.
    if (norva::Services::alive())
        norva::Services::renew();
    else
        norva::Services::start();
    norva::Animation::installDispose();
    norva::Application& app = norva::Application::get();
    app.screenWidth = 960;
    app.screenHeight = 640;
    app.viewWidth = 960;
    app.viewHeight = 640;
    app.viewScale = 1;
    // Every run starts its frames at 0, so its engine times (and the world steps taken from
    // them) are the same numbers in every run, in one process or many.
    plat::Clock::reset();
    plat::useSimulationDeviceClock();
    // A fixed calendar clock: no wall-clock value reaches the record or the output.
    plat::setCalendarClock([now = m_options.now] { return now; });
    // Covers the draws made while booting. start() seeds again just before the mission loads, so
    // the number of draws made here does not shift those of the battle.
    plat::random::seed(m_options.seed);
    velkin::VIEW_W = 960;
    velkin::VIEW_H = 640;
    auto c = velkin::GamePoolConfig::create()->getConfig();
    norva::PoolManager::get().init(c.limits, c.registration);
    velkin::installAnimationHooks();
    velkin::viewDriverKind() = m_options.realViews ? velkin::ViewDriverKind::Real : velkin::ViewDriverKind::Timed;
    // The global tick calls this slot, which is how the pools get their updates in a run without
    // the game's own set-up.
    velkin::globalTickSlots().pools = [] { norva::PoolManager::get().update(); };
}

bool BattleSim::overlayPack()
{
    // No pack counts as success; only a pack that was named and cannot be applied stops the start.
    if (m_options.packFile.empty())
        return true;
    std::ifstream in(m_options.packFile);
    std::stringstream text;
    text << in.rdbuf();
    // An unreadable file and malformed JSON both end with no tables here, so one message serves
    // for them and for a pack that is not an object.
    auto pack = in ? norva::parseJson(text.str()) : std::nullopt;
    TablePtr tables = pack ? pack->asTable() : nullptr;
    if (!tables) {
        norva::Log::e("battlesim: the pack is not a JSON object:", m_options.packFile);
        return false;
    }
    for (const Value& key : tables->keys()) {
        TablePtr rows = tables->get(key).asTable();
        // A pack may change or add rows but not bring in a new table: its key must name one that
        // is already loaded.
        TablePtr loaded = velkin::gfGetRegistryTable(key.asString().c_str()).asTable();
        if (!rows || !loaded) {
            norva::Log::e("battlesim: the pack names no data table:", key);
            return false;
        }
        // The loaded tables are read-only: the pack's rows join a copy that replaces the table.
        TablePtr target = loaded->copy();
        for (const Value& id : rows->keys()) {
            // Row ids are numbers in the tables, object keys in the pack.
            auto n = id.isString() ? wholeOf(id.asString()) : std::nullopt;
            // The key "42" becomes the number 42, while "boss" stays text. A pack row replaces the
            // loaded row as a whole, so a field it leaves out is not taken from the old one.
            target->set(n ? Value(static_cast<double>(*n)) : id, rows->get(id));
        }
        // Frozen before it is registered, so the replacement is as read-only as the table it
        // stands in for.
        target->freeze(key.asString());
        (void)velkin::gfInitOneDataTable(key, Value(target));
    }
    return true;
}

void BattleSim::scaleGroups()
{
    // A scale of 1 is represented exactly, so the plain comparison holds, and the rows are then
    // not touched at all.
    if (m_options.enemyScale == 1)
        return;
    TablePtr mission = velkin::gfGetMission(Value(m_options.mission)).asTable();
    TablePtr groups = mission ? mission->table("enemyGroups") : nullptr;
    if (!groups)
        return;
    std::vector<long long> ids;
    // In fire mode the mission gives its groups as a first and a last id, so 101 and 104 stand for
    // 101, 102, 103 and 104. A missing last id reads as -1, which leaves the range empty for a
    // first id of 0 or more. Otherwise the list names each group itself.
    if (m_options.fire) {
        for (long long id = groups->at(1).asInteger(0); id <= groups->at(2).asInteger(-1); ++id)
            ids.push_back(id);
    } else {
        for (const Value& id : groups->listPart())
            ids.push_back(id.asInteger(0));
    }
    // The scaled count is rounded to a whole number, halves upward: 5 enemies at 1.5 become 8. A
    // small scale can round a group to none, as 3 at 0.1 does.
    for (long long id : ids)
        if (TablePtr row = velkin::gfGetEnemyGroupData(Value(id)).asTable())
            row->set("enemyCount", Value(std::round(row->get("enemyCount").asNumber(0) * m_options.enemyScale)));
}

// Stops with false at the first step that fails. The destructor tests what it takes down, so a
// half-started run can be destroyed as usual.
bool BattleSim::start()
{
    bootServices();
    if (m_options.storeDir.empty()) {
        // mkdtemp replaces the six X in place, so it needs a writable buffer ending in a zero, not
        // the string's constant text.
        std::string base = (std::filesystem::temp_directory_path() / "battlesim-XXXXXX").string();
        std::vector<char> buf(base.begin(), base.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) {
            norva::Log::e("battlesim: no temporary folder");
            return false;
        }
        // Remembered apart from storeDir, so the destructor can tell a folder made here from one
        // the caller gave.
        m_tempDir = buf.data();
        m_options.storeDir = m_tempDir;
    }
    // Headless: every picture is one white pixel; the players time themselves from their
    // content files.
    plat::Image pixel;
    pixel.width = 1;
    pixel.height = 1;
    pixel.pixels = {255, 255, 255, 255};
    const std::string pixelFile = (std::filesystem::path(m_options.storeDir) / "pixel.png").string();
    // Stays empty if the picture could not be written or read back; the loader below then passes
    // true as its second argument for each request.
    std::optional<std::string> pixelBytes;
    if (plat::writePng(pixel, pixelFile))
        pixelBytes = plat::fs::readFile(pixelFile);
    norva::TextureManager::setFileLoader(
        [pixelBytes](const std::string&, norva::TextureManager::BytesCallback done) {
            done(pixelBytes, !pixelBytes);
        });
    velkin::gfInitAllDataTable();
    if (!overlayPack())
        return false;
    // Comes after the pack so that counts supplied by it are scaled too. tuneTables runs last and
    // sees the result of both, still before the user data and the world are set up.
    scaleGroups();
    if (m_options.tuneTables)
        m_options.tuneTables();
    velkin::initData(m_options.storeDir);
    velkin::gfInitUserDataTable();
    velkin::gMgrUI() = velkin::mgrUI::create();
    velkin::gMgrTower() = velkin::mgrTower::create();

    // The pump's constructor registers the global tick and starts the loops that carry it, so it
    // must exist before a reply can arrive. The frame callback reads m_pump on each call and must
    // not be called once the pump is gone.
    m_pump = std::make_unique<battlekit::FramePump>();
    auto frame = [this] { return m_pump->frame(); };
    m_net = std::make_unique<Net>();
    if (m_options.cannedServer) {
        m_net->canned = std::make_unique<battlekit::CannedServer>(frame);
        m_net->client = m_net->canned->client();
    } else {
        // The manager is in place before the handler is started, and the tap comes last because it
        // wraps the send callback that the handler has by then. The canned server above sets up
        // its own endpoint and tap.
        velkin::setConnMgr(std::make_unique<velkin::ConnInfoHandlerManager>());
        m_net->client = velkin::gfStartFakeServerHandler(velkin::CONN_HANDLER_NAME_GAME);
        velkin::VelkinServer::startVelkinServer(m_net->client);
        m_net->tap = std::make_unique<battlekit::RequestTap>(m_net->client, frame);
        // Looks the manager up on each tick rather than holding it, so the slot does nothing after
        // the destructor has set the manager to null.
        velkin::globalTickSlots().connMgr = [] {
            if (auto* mgr = velkin::gConnMgr())
                mgr->update();
        };
    }
    if (!m_net->client)
        return false;

    // What the title and the level choice ask before a battle: the player, the roster, the
    // mission opened.
    velkin::reqMsgFunc_getBaseInfo();
    velkin::reqMsgFunc_getVelkinList();
    velkin::reqMsgFunc_missionUnlock(static_cast<double>(m_options.mission));
    // The global tick runs every 6th frame, so 24 frames give four ticks. A canned reply comes two
    // ticks after its request, which leaves room for all three answers before the battle is built.
    m_pump->step(24);
    // Only a warning: the mission can still load, but the automatic placement will have nothing to
    // draw from.
    if (!velkin::gMgrTower() || velkin::gMgrTower()->towerList.empty())
        norva::Log::w("battlesim: the roster is empty");

    m_world = World::create();
    if (m_options.events)
        m_events = std::make_unique<battlekit::BattleEventLog>(frame, m_world.get());
    m_scene = std::make_shared<Scene>();
    // The scene gets its world, formation and speed before loadMission() receives it, since the
    // world calls back into it.
    m_scene->world = m_world;
    m_scene->formation = m_options.formation;
    m_scene->speed = m_options.speed;
    m_scene->note = [this](const std::string& kind, const std::string& fields) {
        note(kind.c_str(), fields);
    };

    // The story window's part: every line shown is read at once and the next one asked for.
    auto reader = norva::MsgHandler::newAssembledHandler();
    // The listener holds the world weakly, so a message that comes after the world is gone asks
    // for nothing.
    std::weak_ptr<World> weakWorld = m_world;
    // Only a message that carries a table asks for another step. The mission and story index are
    // read from the world when the message arrives, so each request follows the story's current
    // place.
    reader->setListeners({{velkin::MSG_NEXT_STORY, norva::Function([weakWorld](norva::Args args) -> Value {
                               auto w = weakWorld.lock();
                               if (w && !args.empty() && args[0].isTable())
                                   velkin::reqMsgFunc_missionStory(static_cast<double>(w->state().missionID),
                                                                   w->state().curStoryIndex);
                               return Value();
                           })}});
    reader->startProcMsg();
    // Kept in a member so the reader lives on after start() returns and the destructor can drop it
    // first.
    m_storyReader = reader;

    // The state is noted on both sides of dispatch(), so a change left from the last frame and one
    // made by the messages are not merged into a single note. Skills come last and act on the
    // state the messages left.
    m_pump->setFrameStep([this] {
        noteState();
        m_scene->dispatch();
        noteState();
        useSkills();
    });
    m_pump->setWorldStep([this](double t) { worldStep(t); });
    // Applied again at the load, as the game's battle scene does under --seed.
    plat::random::seed(m_options.seed);
    // Only fire mode passes a game mode; with nullopt the choice is left to loadMission().
    m_world->loadMission(m_scene, m_options.mission,
                         m_options.fire ? std::optional<int>(velkin::GAME_MODE_FIRE) : std::nullopt);
    if (!m_world->worldCreated()) {
        norva::Log::e("battlesim: the mission did not load", m_options.mission);
        return false;
    }
    m_world->loadRes();
    // The starting points for afterUpdate(): without them the first update would report the
    // initial hit points as a change and would miss groups that start at once.
    m_lastHP = m_world->state().missionHP;
    for (const auto& g : m_world->waves().pending())
        m_pendingBefore.emplace_back(g.groupID, g.startTime);
    m_started = true;
    return true;
}

void BattleSim::worldStep(double engineTime)
{
    if (!m_world)
        return;
    // Both are read before the update because the notes refer to the state and world time the
    // update began with.
    const int before = m_world->getState();
    const double seen = m_world->state().worldTime;
    // Only the update itself is measured; writing notes and picking items stay out of
    // m_updateSeconds.
    const auto t0 = std::chrono::steady_clock::now();
    m_world->update(engineTime);
    m_updateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++m_updates;
    afterUpdate(before, seen);
    if (m_options.pickItems)
        pickItems();
}

void BattleSim::afterUpdate(int stateBefore, double seenT)
{
    World& w = *m_world;
    noteState();
    // Group starts: the pending groups that left the list on this tick.
    std::vector<std::pair<long long, double>> now;
    for (const auto& g : w.waves().pending())
        now.emplace_back(g.groupID, g.startTime);
    // Takes away one remembered entry per group still pending, so equal groups are counted one by
    // one. If (5, 0) was pending twice and is now there once, one start of group 5 is reported.
    std::vector<std::pair<long long, double>> left = m_pendingBefore;
    for (const auto& p : now)
        if (auto it = std::find(left.begin(), left.end(), p); it != left.end())
            left.erase(it);
    for (const auto& [group, startTime] : left) {
        // Both stay 0 in the note if the group has left the pending list but is not found among
        // the active ones.
        long long index = 0, count = 0;
        for (const auto& g : w.waves().active())
            if (g.groupID == group && g.startTime == startTime) {
                index = g.index;
                count = g.enemyCount;
            }
        ++m_groupsStarted;
        // "seen" is the world time at which this update began and "before" that of the last update
        // begun in the running state, or null if there was none. Together they show between which
        // updates the start time was reached.
        note("wave", ",\"group\":" + std::to_string(group) + ",\"index\":" + std::to_string(index) +
                                   ",\"count\":" + std::to_string(count) + ",\"startTime\":" + num(startTime) +
                                   ",\"seen\":" + num(seenT) + ",\"before\":" +
                                   (m_lastRunningSeen ? num(*m_lastRunningSeen) : std::string("null")) +
                                   ",\"bo\":" + std::to_string(w.waves().wave()));
    }
    // Replaced only after the comparison; the current list is the base for the next update.
    // m_lastRunningSeen also moves after the notes, so "before" never means the present update.
    m_pendingBefore = std::move(now);
    if (stateBefore == velkin::ST_GAME_RUN)
        m_lastRunningSeen = seenT;
    // New enemies with their group and place in it.
    if (auto* grid = m_events ? w.physicsDistribution() : nullptr) {
        // The search starts at the origin with a radius of 1e6, meant to take in the whole map.
        // Ids up to m_lastEnemyId are passed over, so an enemy still alive on later updates is not
        // noted again. Without an event log the search is skipped.
        for (const auto& obj : grid->searchAllObject(velkin::TYPE_ENEMY, 0, 0, 0, 1e6)) {
            auto* e = dynamic_cast<velkin::Enemy*>(obj.get());
            if (!e || !e->objID() || *e->objID() <= m_lastEnemyId)
                continue;
            m_lastEnemyId = std::max(m_lastEnemyId, *e->objID());
            note("enemy", ",\"id\":" + std::to_string(*e->objID()) +
                                        ",\"group\":" + std::to_string(e->enemyGroupID) +
                                        ",\"index\":" + std::to_string(e->createIndex));
        }
    }
    if (w.state().missionHP != m_lastHP) {
        m_lastHP = w.state().missionHP;
        note("hp", ",\"hp\":" + num(w.state().missionHP));
    }
    // gameOver may stay set over many updates; the flag makes this a single note, with the enemies
    // and groups left at the first update that showed it.
    if (w.state().gameOver && !m_gameOverSeen) {
        m_gameOverSeen = true;
        auto* grid = w.physicsDistribution();
        note("winDetected", ",\"enemies\":" +
                                          std::to_string(grid ? grid->getSize(velkin::TYPE_ENEMY) : 0) +
                                          ",\"pending\":" + std::to_string(w.waves().pending().size()) +
                                          ",\"active\":" + std::to_string(w.waves().active().size()));
    }
}

// fields is ready JSON text that begins with a comma, such as ,"hp":19, so a caller must escape
// its own text values. Without an event log the call does nothing.
void BattleSim::note(const char* kind, const std::string& fields)
{
    if (m_events)
        m_events->note(kind, fields);
}

void BattleSim::noteState()
{
    // Called from the frame step and after each world update, and needs m_world to exist. Only a
    // state that differs from the last one noted is written.
    const int state = m_world->getState();
    if (state == m_lastState)
        return;
    m_lastState = state;
    note("world", ",\"state\":" + std::to_string(state));
}

void BattleSim::pickItems()
{
    auto* grid = m_world->physicsDistribution();
    if (!grid)
        return;
    // Only items in the standing state are tried. pickItem() is given the item's position, as a
    // touch on the map would be, and its result is not needed.
    for (const auto& obj : grid->searchAllObject(velkin::TYPE_ITEM, 0, 0, 0, 1e6))
        if (obj->getState() == velkin::ST_STAND)
            (void)m_world->pickItem(obj->x(), obj->y());
}

void BattleSim::useSkills()
{
    // The test is <= and not ==, so a use set for a frame already past, such as one of the 24
    // stepped in start(), runs on the next frame step instead of holding up those behind it.
    // Several uses due on one frame run in list order.
    while (m_nextSkill < m_options.skills.size() && m_options.skills[m_nextSkill].frame <= frame())
        useSkill(m_options.skills[m_nextSkill++]);
}

void BattleSim::useSkill(const SkillUse& s)
{
    if (!m_world)
        return;
    const Value id = m_world->userSkills().getSkillIdByName(s.name);
    auto data = Table::record({{"name", Value(s.name)}, {"id", id}});
    // The click message goes out before the touch, the order in which a player picks a skill and
    // then a place for it.
    norva::MsgManager::get().sendMsg(velkin::MSG_SKILL_CLICK, Value(data));
    m_world->onTouchUp(s.x, s.y);
    // dump() adds the quotes and escapes the name, which comes straight from the command line.
    note("skillUse", ",\"name\":" + nlohmann::json(s.name).dump() + ",\"x\":" + num(s.x) + ",\"y\":" + num(s.y));
}

void BattleSim::stepFrame()
{
    if (m_pump)
        m_pump->step();
}

bool BattleSim::finished() const
{
    if (!m_world || !m_scene)
        return true;
    // A loss ends the run as soon as the scene hears of it, while a win also waits for the world
    // to reach its game-over state.
    if (m_scene->lost || (m_scene->star && m_world->getState() == velkin::ST_GAME_OVER))
        return true;
    // Covers a loss the world has reported and then paused on, without gameLose() being called,
    // for instance when the end request gets no reply.
    if (m_world->reportedOutcome() == false && m_world->getState() == velkin::ST_GAME_PAUSE)
        return true;
    return m_world->getState() == velkin::ST_GAME_OVER;
}

bool BattleSim::run()
{
    if (!start())
        return false;
    // The frames stepped in start() count towards the limit. Reaching it is no failure: run()
    // still returns true, and the summary says "none" if no result was reported.
    while (frame() < m_options.maxFrames && !finished())
        stepFrame();
    if (!m_options.logFile.empty()) {
        std::ofstream out(m_options.logFile, std::ios::binary);
        out << eventText();
        // One test after the write is enough for a file that could not be opened as well, since
        // the stream is then already in a failed state.
        if (!out) {
            norva::Log::e("battlesim: the log cannot be written:", m_options.logFile);
            return false;
        }
    }
    return true;
}

std::string BattleSim::summaryJson() const
{
    // The ordered type keeps the keys in the order they are set here, so summaries can be compared
    // as text. The measured update time is left out, since it would differ from run to run.
    nlohmann::ordered_json j;
    const World* w = m_world.get();
    // A win recorded by the scene is looked at first, then a loss recorded there, then one only
    // the world has reported.
    std::string result = "none";
    if (m_scene && m_scene->star)
        result = "win";
    else if (m_scene && m_scene->lost)
        result = "lose";
    else if (w && w->reportedOutcome() == false)
        result = "lose";
    j["mission"] = m_options.mission;
    j["mode"] = m_options.fire ? "fire" : "level";
    j["seed"] = m_options.seed;
    j["speed"] = static_cast<int>(m_options.speed);
    j["view"] = m_options.realViews ? "real" : "timed";
    j["server"] = m_options.cannedServer ? "canned" : "local";
    j["result"] = result;
    j["stars"] = m_scene && m_scene->star ? jsonOf(*m_scene->star) : nlohmann::ordered_json();
    j["awards"] = m_scene ? jsonOf(m_scene->awards) : nlohmann::ordered_json();
    j["firstAwards"] = m_scene ? jsonOf(m_scene->firstAwards) : nlohmann::ordered_json();
    // These fields are missing, not null, when the run failed before a world was created.
    if (w) {
        j["missionHP"] = w->state().missionHP;
        j["missionMaxHP"] = w->state().missionMaxHP;
        nlohmann::ordered_json heroes = nlohmann::ordered_json::array();
        // For each dropped hero only its Index is listed, and an entry that is not a table is
        // passed over.
        for (const Value& h : w->drops().tally().B)
            if (TablePtr t = h.asTable())
                heroes.push_back(jsonOf(t->get("Index")));
        j["tally"] = {{"G", w->drops().tally().G},
                      {"D", w->drops().tally().D},
                      {"E", w->drops().tally().E},
                      {"B", heroes},
                      {"bianbian", w->drops().tally().bianbian}};
        j["waves"] = {{"started", m_groupsStarted},
                      {"pending", w->waves().pending().size()},
                      {"active", w->waves().active().size()},
                      {"boCount", w->waves().wave()}};
        j["frames"] = frame();
        j["worldTime"] = w->state().worldTime;
        j["useSkillData"] = jsonOf(Value(w->state().useSkillData));
    }
    return j.dump() + "\n";
}

} // namespace battlesim
