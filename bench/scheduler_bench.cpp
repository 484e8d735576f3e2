#include "platform/Clock.h"
#include "platform/Timer.h"
#include "support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int TIMERS = 10000;

// One frame step of an action root holding 10,000 running loop timers, each with a span
// listener. Argument 0: spans spread over 0.05 s .. 1 s (i % 20 + 1) × 0.05, so that about 600
// timers fire in each measured step; argument 1: every span one frame, so all of them fire in
// every step. Counters: allocations per step (steady state must be 0) and timers fired per step.
void BM_StepTenThousandLoopTimers(benchmark::State& state)
{
    const bool allFire = state.range(0) == 1;
    plat::ActionRoot root;
    plat::ActionRoot::setCurrent(&root);
    std::uint64_t fired = 0;
    std::vector<std::shared_ptr<plat::Timer>> timers;
    timers.reserve(TIMERS);
    for (int i = 0; i < TIMERS; ++i) {
        auto t = plat::Timer::create();
        t->setMode(plat::Timer::Mode::Loop);
        t->setSpan(allFire ? plat::Clock::STEP : (i % 20 + 1) * 0.05);
        t->setSpanListener([&fired](plat::Timer&, double) { ++fired; });
        t->start();
        timers.push_back(std::move(t));
    }
    // Past the first second every timer has fired at least once and every list has its size.
    for (int i = 0; i < 120; ++i)
        root.step(plat::Clock::STEP);

    fired = 0;
    const std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        root.step(plat::Clock::STEP);
        benchmark::DoNotOptimize(fired);
    }
    const std::uint64_t allocations = bench::allocationCount() - allocationsBefore;
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
    state.counters["fired_per_step"] = static_cast<double>(fired) / steps;
    state.counters["timers"] = static_cast<double>(root.size());
    root.clear();
    plat::ActionRoot::setCurrent(nullptr);
}
BENCHMARK(BM_StepTenThousandLoopTimers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
