/*
 * Measures the cost of dragging a long list panel, with cells that do next to nothing so that the
 * panel's own work dominates. The panel is built once for a run, and each iteration jumps back to
 * the top with the timer paused, then replays the same drag by calling the scroller's touch
 * handler directly. Every dragged frame goes through the move event, the action step and the
 * layout step in that order. The action root and the layout manager are shared, so the run
 * disposes its widgets and clears the root at the end.
 */
#include "norva/core/Application.h"
#include "norva/display/Layer.h"
#include "norva/gui/LayoutManager.h"
#include "norva/gui/ListPanel.h"
#include "platform/Action.h"
#include "support/AllocCounter.h"

#include <benchmark/benchmark.h>

using namespace norva;

// A vertical list panel of 4 columns and 6 visible rows (widgets 200 × 80) over N records, dragged
// by 40 points a frame for 600 frames: the frame loop (the scroller's step, recycling, binding)
// and the widgets' validation pass, without drawing. The live cells stay at the pool's size, 4 × 7.
namespace {

void BM_ListPanelScroll(benchmark::State& state)
{
    Application& app = Application::get();
    app.screenWidth = app.viewWidth = 960;
    app.screenHeight = app.viewHeight = 640;
    auto layer = Layer::create();
    auto holder = Component::create(Table::record({{"layer", Value(layer)}}));
    holder->setSize(960, 640);
    std::size_t binds = 0;
    // Makes a bare component for a cell, with no children to lay out.
    const Value creator(makeFunction(
        [](Args) -> Value { return Value(std::static_pointer_cast<DisplayObject>(Component::create())); }));
    // Only counts the calls. It holds a reference to binds, which is declared before the list and
    // so outlives it.
    const Value setter(makeFunction([&binds](Args) -> Value {
        ++binds;
        return Value();
    }));
    auto list =
        ListPanel::create(Table::record({{"parent", Value(std::static_pointer_cast<DisplayObject>(holder))},
                                         {"itemMode", Value(Table::list({4, 6, 1}))},
                                         {"itemConfig", Value(Table::list({200, 80, 10, 10}))},
                                         {"itemCallback", Value(Table::list({creator, setter}))}}));
    auto records = Table::make();
    for (int i = 1; i <= state.range(0); ++i)
        records->push(Value(Table::record({{"id", i}})));
    list->setDatas(records);
    // The first layout pass is done here, before the loop, so its cost stays out of the timing.
    LayoutManager::get().step();
    auto scroller = list->getScroller();
    constexpr int FRAMES = 600;
    std::uint64_t frames = 0;
    const auto allocsBefore = bench::allocationCount();
    for (auto _ : state) {
        // Back to the top: the jump rebinds the pool in one frame, outside the measure.
        state.PauseTiming();
        // Ends the previous iteration's drag and clears its scrolling force, so that no leftover
        // motion shifts the new start.
        scroller->touchDownFlag_ = false;
        scroller->setScrollingForce(0, 0);
        list->resetPos(0.0);
        plat::ActionRoot::current().step(1.0 / 60);
        state.ResumeTiming();
        // The touch is set up by hand, with no touch-down event. Index 1 is the one that the move
        // events below carry.
        scroller->touchDownFlag_ = true;
        scroller->touchDownIndex_ = 1;
        // One iteration drags 600 * 40 = 24,000 points, or ten seconds at 60 frames a second. The
        // time reported is for all 600 frames: 6 ms would mean 10 µs a frame.
        for (int f = 0; f < FRAMES; ++f) {
            Event move(Event::TOUCH_MOVE);
            move.idx = 1;
            move.moveX = 0;
            move.moveY = -40;
            scroller->touchMoveHandler(move);
            plat::ActionRoot::current().step(1.0 / 60);
            LayoutManager::get().step();
        }
        frames += FRAMES;
        benchmark::DoNotOptimize(list->getItems().front()->row);
    }
    // items/s = frames per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
    state.counters["live_cells"] = static_cast<double>(list->getWidgetCount());
    state.counters["pool"] = static_cast<double>(list->getItems().size());
    // The divisor falls back to 1 so that a run without frames doesn't divide by zero.
    state.counters["binds_per_frame"] = static_cast<double>(binds) / static_cast<double>(frames ? frames : 1);
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocationCount() - allocsBefore) /
                                         static_cast<double>(frames ? frames : 1);
    state.counters["last_row"] = list->getItems().front()->row;
    // The counters above read the list's cells, so it is disposed only now, and before the holder
    // it sits in.
    list->dispose();
    holder->dispose();
    plat::ActionRoot::current().clear();
}

} // namespace

// With 4 columns these are 250 and 25,000 rows over the same pool, which shows whether the cost of
// a frame depends on the number of records.
BENCHMARK(BM_ListPanelScroll)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
