// The local game server through codec, loopback and dispatcher: requests per second for the mix
// the core answers (base info, unknown ids, malformed frames), beside only decoding the requests
// and encoding the replies; and the cost of saving the player record of 10, 100 and 500 heroes
// (the record store's writer), beside dumping the same data as JSON.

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

#include <filesystem>
#include <unistd.h>

namespace {

std::string tempStore()
{
    std::string dir = "/tmp/velkin-server-bench-" + std::to_string(::getpid());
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
BENCHMARK(BM_SaveRecord)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveRecordAsJson)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
