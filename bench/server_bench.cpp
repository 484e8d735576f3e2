// The local game server through codec, loopback and dispatcher: requests per second for the mix
// the core answers (base info, unknown ids, malformed frames), beside only decoding the requests
// and encoding the replies; a new player's session on the staged data set through every handler
// (per mission its stories, start, end and the list, then purchases, draws, a sign-in and base
// info), in requests per second and per tick, with the save cost per request and the record
// after it; and the cost of saving the player record of 10, 100 and 500 heroes (the record
// store's writer), beside dumping the same data as JSON; and the store's requests with the fields
// the server bounds.

#include "ProbeSession.h"

#include "games/globals/_GVar.h"
#include "games/server/VelkinServer.h"
#include "games/server/VelkinSys.h"
#include "games/server/VelkinUser.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "network/MsgCodec.h"
#include "norva/core/Json.h"
#include "norva/util/DataLiteral.h"
#include "norva/util/Logger.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

// Every record folder of the run lives under this one, removed when the run ends.
std::string tempRoot()
{
    return (std::filesystem::temp_directory_path() / ("velkin-server-bench-" + std::to_string(::getpid()))).string();
}

// A fresh record folder per session: the benchmarks' records never meet.
std::string tempStore()
{
    static int made = 0;
    std::string dir = tempRoot() + "/" + std::to_string(++made);
    std::filesystem::create_directories(dir);
    return dir;
}

void quietLogs()
{
    norva::Logger::setTarget([](int, std::span<const norva::Value>) {});
}

void BM_RequestMix(benchmark::State& state)
{
    quietLogs();
    velkin::ProbeSession::Options o;
    o.storeDir = tempStore();
    velkin::ProbeSession session(o);
    std::string bad;
    velkin::frame::appendInt32(bad, 5);
    bad += "abcde";
    long long requests = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            session.send(velkin::CMD_GET_BASE_INFO);
            session.send(0x1070);
            session.raw(bad);
            requests += 3;
        }
        session.settle();
        benchmark::DoNotOptimize(session.takeNew().size());
    }
    state.SetItemsProcessed(requests);
}

void BM_CodecOnly(benchmark::State& state)
{
    auto request = velkin::msgcodec::encodeBody(velkin::CMD_GET_BASE_INFO, 1, norva::Value());
    auto info = norva::parseJson(R"({"gold":100,"diamond":5,"powerCur":40,"powerMax":60,"powerNextTime":300,"bagMax":30,
        "skillPoints":{"10001":1,"10002":2},"signLog":3,"lastSignTime":0,"lotteryCount":2})");
    long long n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            auto rec = velkin::msgcodec::decodeBody(*request);
            auto reply = velkin::msgcodec::encodeBody(velkin::CMD_GET_BASE_INFO_RESP, 1, *info);
            benchmark::DoNotOptimize(rec);
            benchmark::DoNotOptimize(reply);
            n += 3;
        }
    }
    state.SetItemsProcessed(n);
}

using velkin::ProbeSession;
using norva::Table;
using norva::TablePtr;
using norva::Value;

long long g_ticks = 0;

// Every queued request answered: the three ticks of the loopback.
void settle(ProbeSession& s)
{
    s.settle();
    g_ticks += 3;
}

// One mission as the battle plays it; gives the requests sent.
int playMission(ProbeSession& s, int id)
{
    int requests = 0;
    auto story = [&](int state) {
        for (int guard = 0; guard < 20; ++guard) {
            s.send(velkin::CMD_MISSION_STORY, Value(Table::record({{"MissionId", Value(id)}, {"State", Value(state)}})));
            settle(s);
            ++requests;
            auto frames = s.takeNew();
            auto reply = frames.empty() ? nullptr : frames.back().data.asTable();
            auto data = reply ? reply->table("Data") : nullptr;
            auto inner = data ? data->table("Data") : nullptr;
            if (!inner || inner->boolean("IsOver"))
                return;
        }
    };
    story(0);
    s.send(velkin::CMD_MISSION_START, Value(Table::record({{"MissionId", Value(id)}})));
    settle(s);
    ++requests;
    auto frames = s.takeNew();
    auto reply = frames.empty() ? nullptr : frames.back().data.asTable();
    auto data = reply ? reply->table("Data") : nullptr;
    auto drops = data && data->table("Data") ? data->table("Data")->table("DropList") : nullptr;
    if (drops) {
        auto row = velkin::gfGetMission(Value(id)).asTable();
        auto claim = Table::record({{"MissionId", Value(id)},
                                    {"MissionHP", Value(row->get("missionHP"))},
                                    {"IsWin", Value(true)},
                                    {"Gold", Value(drops->get("sumGold"))},
                                    {"Diamond", Value(drops->get("sumDiamond"))},
                                    {"Enegy", Value(drops->get("sumEnegy"))}});
        s.send(velkin::CMD_MISSION_END, Value(claim));
        ++requests;
    }
    story(1);
    s.send(velkin::CMD_MISSION_LIST);
    settle(s);
    ++requests;
    s.takeNew();
    return requests;
}

// The whole session of a new player; gives the requests sent.
long long playSession(ProbeSession& s)
{
    long long requests = 0;
    for (int id = 70001; id <= 70071; ++id) {
        int mission = id == 70071 ? 70301 : id;
        if (mission % 10 == 1 && mission != 70001 && mission <= 70070) {
            s.send(velkin::CMD_MISSION_UNLOCK, Value(Table::record({{"missionId", Value(mission)}})));
            ++requests;
        }
        requests += playMission(s, mission);
    }
    for (int store : {23, 5, 201, 1000})
        s.send(velkin::CMD_BUY_ITEM, Value(Table::record({{"StoreID", Value(store)}})));
    for (int type : {1, 2})
        s.send(velkin::CMD_LOTTERY, Value(Table::record({{"LotteryType", Value(type)}})));
    s.send(velkin::CMD_LOTTERY_COMBO, Value(Table::record({{"LotteryType", Value(1)}})));
    s.send(velkin::CMD_SIGN);
    s.send(velkin::CMD_GET_BASE_INFO);
    requests += 9;
    settle(s);
    s.takeNew();
    return requests;
}

void BM_SessionMix(benchmark::State& state)
{
    quietLogs();
    std::string root = tempStore() + "/session";
    long long requests = 0, sessions = 0;
    g_ticks = 0;
    bool tablesLoaded = false;
    std::size_t heroes = 0, bytes = 0;
    double saveSeconds = 0;
    long long saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        ProbeSession::Options o;
        o.storeDir = root;
        o.loadTables = !tablesLoaded;
        tablesLoaded = true;
        auto s = std::make_unique<ProbeSession>(o);
        state.ResumeTiming();
        requests += playSession(*s);
        ++sessions;
        state.PauseTiming();
        auto& user = *velkin::gServerUser();
        heroes = user.VelkinList.size();
        // The save the dispatcher makes after a request that changed the record.
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) {
            auto text = norva::writeDataFile(norva::Value(user.toTable()));
            bytes = text ? text->size() : 0;
            benchmark::DoNotOptimize(text);
        }
        saveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        saves += 20;
        s.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(requests);
    state.counters["requests_per_tick"] = static_cast<double>(requests) / static_cast<double>(g_ticks);
    state.counters["requests_per_session"] = static_cast<double>(requests) / static_cast<double>(sessions);
    state.counters["heroes"] = static_cast<double>(heroes);
    state.counters["record_bytes"] = static_cast<double>(bytes);
    state.counters["save_us"] = saveSeconds / static_cast<double>(saves) * 1e6;
}

// Requests handled in one global tick: a tick's worth of queued base-info and hero-list
// requests, all answered in the same pump.
void BM_RequestsPerTick(benchmark::State& state)
{
    quietLogs();
    velkin::ProbeSession::Options o;
    o.storeDir = tempStore();
    velkin::ProbeSession session(o);
    long long requests = 0;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            session.send(velkin::CMD_MISSION_LIST);
            session.send(velkin::CMD_GET_BASE_INFO);
        }
        session.tick();
        session.tick();
        session.tick();
        requests += 2 * state.range(0);
        benchmark::DoNotOptimize(session.takeNew().size());
    }
    state.SetItemsProcessed(requests);
    state.counters["requests_per_pump"] = static_cast<double>(2 * state.range(0));
}

velkin::VelkinUser userWith(int heroes)
{
    velkin::VelkinUser u;
    u.BagMax = heroes;
    for (int i = 0; i < heroes; ++i) {
        auto h = std::make_shared<velkin::Velkin>();
        h->Index = "Velkin_0_260101000000_" + std::to_string(i + 1);
        h->DBId = 1011001 + i % 5;
        h->Exp = i * 7;
        h->VelkinData = norva::Value(norva::Table::record({{"ID", norva::Value(h->DBId)}, {"star", norva::Value(1)},
                                                           {"level", norva::Value(1)}, {"atk", norva::Value(12)}}));
        h->Skills.push_back({2001, 0, norva::Value(norva::Table::record({{"ID", norva::Value(2001)}}))});
        u.VelkinAdd(h, true);
    }
    return u;
}

// The store's requests with the fields a request may carry: a gift grant with its count and tip,
// a plain purchase, a count forged onto a row that takes none and the unlock row naming a
// chapter, 100 of each per iteration. A build that reads no such field grants or refuses the
// same frames without the checks.
void BM_StoreMix(benchmark::State& state)
{
    quietLogs();
    velkin::ProbeSession::Options o;
    o.storeDir = tempStore();
    velkin::ProbeSession session(o);
    auto gift = Value(Table::record({{"StoreID", Value(1009)}, {"Count", Value(30)}, {"Tip", Value("+30")}}));
    auto plain = Value(Table::record({{"StoreID", Value(23)}}));
    auto forged = Value(Table::record({{"StoreID", Value(23)}, {"Count", Value(100000)}}));
    auto chapter = Value(Table::record({{"StoreID", Value(1008)}, {"MissionId", Value(70021)}}));
    long long requests = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            for (const Value* v : {&gift, &plain, &forged, &chapter})
                session.send(velkin::CMD_BUY_ITEM, *v);
            requests += 4;
        }
        session.settle();
        benchmark::DoNotOptimize(session.takeNew().size());
    }
    state.SetItemsProcessed(requests);
}

void BM_SaveRecord(benchmark::State& state)
{
    auto u = userWith(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto t = u.toTable();
        auto text = norva::writeDataFile(norva::Value(t));
        bytes = text ? text->size() : 0;
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SaveRecordAsJson(benchmark::State& state)
{
    auto u = userWith(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto t = u.toTable();
        auto text = norva::toJson(norva::Value(t));
        bytes = text ? text->size() : 0;
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK(BM_RequestMix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodecOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreMix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionMix)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RequestsPerTick)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveRecord)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveRecordAsJson)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
// The sessions read the data tables from the run-time root, as the game does.
int main(int argc, char** argv)
{
    if (chdir(VELKIN_RES_DIR) != 0) {
        std::fprintf(stderr, "server_bench: cannot enter %s\n", VELKIN_RES_DIR);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(tempRoot(), ec);
    return 0;
}
