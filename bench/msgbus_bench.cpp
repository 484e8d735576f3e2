#include "norva/core/Services.h"
#include "norva/util/MsgHandler.h"
#include "norva/util/MsgManager.h"
#include "support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int HANDLERS = 100;
constexpr int MESSAGES = 100000;

// A handler mixed into an object, with one function for "tick" bound as a method. Only the taker
// reports the message handled; the others receive it and report nothing, as the game's do.
class Listener : public plat::Object, public norva::MsgHandler {
public:
    norva::Value onTick(norva::Args args)
    {
        sum += args[0].asNumber();
        return taker ? norva::Value(true) : norva::Value();
    }
    bool taker = false;
    double sum = 0;
};

std::vector<std::shared_ptr<Listener>> makeHandlers(int misses)
{
    norva::Services::renewOne("MsgManager");
    std::vector<std::shared_ptr<Listener>> handlers;
    for (int i = 0; i < HANDLERS; ++i) {
        auto h = std::make_shared<Listener>();
        h->addListeners({{"tick", norva::MsgHandler::method(h, &Listener::onTick)}});
        h->startProcMsg();
        handlers.push_back(h);
    }
    // The newest handler is asked first: the taker sits `misses` places behind it.
    handlers[HANDLERS - 1 - misses]->taker = true;
    return handlers;
}

void post(norva::MsgManager& bus)
{
    for (int i = 0; i < MESSAGES; ++i)
        bus.postMsg("tick", i, "updateBaseInfo");
}

// One batch of 100,000 posted messages over 100 handlers; only the delivery is timed. Argument:
// how many handlers are asked and miss before the one that takes each message. Counters: time
// per message, and allocations per message during delivery (must be 0: arguments this small
// live inside the message record).
void BM_DeliverOneBatch(benchmark::State& state)
{
    const int misses = static_cast<int>(state.range(0));
    auto handlers = makeHandlers(misses);
    norva::MsgManager& bus = norva::MsgManager::get();
    // Twice: the bus is fresh, and both of its message lists (posting and delivering) grow once.
    for (int warm = 0; warm < 2; ++warm) {
        post(bus);
        bus.enterFrame();
    }

    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        post(bus);
        const std::uint64_t before = bench::allocationCount();
        state.ResumeTiming();
        bus.enterFrame();
        state.PauseTiming();
        allocations += bench::allocationCount() - before;
        state.ResumeTiming();
    }
    const double messages = static_cast<double>(state.iterations()) * MESSAGES;
    state.counters["per_msg"] =
        benchmark::Counter(MESSAGES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_msg"] = static_cast<double>(allocations) / messages;
    state.counters["misses"] = misses;
    norva::Services::renewOne("MsgManager");
}
BENCHMARK(BM_DeliverOneBatch)->Arg(0)->Arg(99)->Unit(benchmark::kMillisecond);

// Posting 100,000 messages into a bus whose lists kept their room from the last batch.
void BM_Post(benchmark::State& state)
{
    auto handlers = makeHandlers(0);
    norva::MsgManager& bus = norva::MsgManager::get();
    // Twice: the bus is fresh, and both of its message lists (posting and delivering) grow once.
    for (int warm = 0; warm < 2; ++warm) {
        post(bus);
        bus.enterFrame();
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        post(bus);
        allocations += bench::allocationCount() - before;
        state.PauseTiming();
        bus.enterFrame();
        state.ResumeTiming();
    }
    state.counters["per_msg"] =
        benchmark::Counter(MESSAGES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_msg"] = static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * MESSAGES);
    norva::Services::renewOne("MsgManager");
}
BENCHMARK(BM_Post)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
