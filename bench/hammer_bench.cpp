/*
 * Times two small pieces of the framework: gesture recognition over a whole touch sequence, and
 * the cost of a profiler scope. The drag benchmark sends events through a dispatcher that a Hammer
 * listens to, and after each event advances the simulated clock and the action root by one step.
 * Both benchmarks change process-wide state, such as the current action root, the device clock and
 * the profiler's hook, and put it back at the end.
 */
#include "norva/event/hammer/Hammer.h"
#include "norva/util/Profiler.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "support/AllocCounter.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int MOVES = 100;

// One finger pressed, dragged over MOVES moves and lifted, on an object whose listeners take
// every gesture; the device clock follows the simulation, one frame per touch event.
void BM_DragSequence(benchmark::State& state)
{
    plat::ActionRoot root;
    plat::ActionRoot::setCurrent(&root);
    plat::Clock::reset();
    plat::useSimulationDeviceClock();
    auto element = std::make_shared<norva::EventDispatcher>();
    auto hammer = norva::hammer::Hammer::create(element);
    long long gestures = 0;
    hammer->on("touch drag dragstart dragend dragright swipe swiperight tap release",
               norva::EventCallback([&](norva::Event&) { ++gestures; }));
    auto e = norva::Event::create(norva::Event::TOUCH_DOWN);
    e->idx = 1;

    auto send = [&](const char* type, double x) {
        e->type = type;
        e->x = x;
        e->y = 100;
        // One event object serves the whole sequence and lists itself as the finger still on the
        // screen. On TOUCH_UP the list stays empty, so no finger remains and the event no longer
        // refers to itself.
        e->touches.clear();
        if (e->type != norva::Event::TOUCH_UP)
            e->touches.push_back(e);
        element->dispatchEvent(e);
        plat::Clock::advance();
        root.step(plat::Clock::STEP);
    };

    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        send(norva::Event::TOUCH_DOWN, 0);
        // Moves run from x = 3 to x = 300 at a constant y of 100, and the finger lifts at 300,
        // where the last move left it.
        for (int i = 1; i <= MOVES; ++i)
            send(norva::Event::TOUCH_MOVE, i * 3.0);
        send(norva::Event::TOUCH_UP, MOVES * 3.0);
        allocs += bench::allocationCount() - before;
    }
    // Each iteration sends one down, 100 moves and one up, 102 events.
    const double events = static_cast<double>(state.iterations()) * (MOVES + 2);
    state.counters["touch_events_per_s"] = benchmark::Counter(events, benchmark::Counter::kIsRate);
    state.counters["allocs_per_touch_event"] = static_cast<double>(allocs) / events;
    state.counters["gestures_per_sequence"] =
        static_cast<double>(gestures) / static_cast<double>(state.iterations());
    hammer->dispose();
    root.clear();
    // The root is a local variable, so it must stop being the current one before it goes out of
    // scope.
    plat::ActionRoot::setCurrent(nullptr);
    plat::setDeviceClock(nullptr);
}
BENCHMARK(BM_DragSequence);

// A marked scope with no hook, with the call-counting hook and with the timing hook.
void BM_ProfilerScope(benchmark::State& state)
{
    // With argument 0 neither branch below runs, which gives the baseline without a hook.
    auto p = norva::Profiler::create();
    if (state.range(0) == 1)
        p->setCallHook();
    else if (state.range(0) == 2)
        p->setTimeHook();
    norva::Profiler::setClock([] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    });
    for (auto _ : state) {
        // The scope is a named object that lives to the end of the iteration, so both entering and
        // leaving it are timed.
        const norva::Profiler::Scope s("scope");
        benchmark::ClobberMemory();
    }
    // The hook and the clock are static state and would otherwise carry over into the run with the
    // next argument.
    norva::Profiler::clearHook();
    norva::Profiler::setClock(nullptr);
}
BENCHMARK(BM_ProfilerScope)->Arg(0)->Arg(1)->Arg(2)->ArgName("hook");

} // namespace

BENCHMARK_MAIN();
