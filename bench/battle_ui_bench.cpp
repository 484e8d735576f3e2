#include "games/LevelWindowsWiring.h"
#include "games/SceneInit.h"
#include "games/globals/UserData.h"
#include "games/manager/WindowClasses.h"
#include "games/manager/mgrUI.h"
#include "games/model/FSMRoot.h"
#include "games/ui/window/wLevelChooseNew.h"
#include "norva/display/Scene.h"
#include "norva/gui/LayoutManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/Logger.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "support/AllocCounter.h"
#include "support/WindowWorld.h"

#include <benchmark/benchmark.h>

using namespace velkin;
using norva::Table;
using norva::Value;

// The battle's windows without drawing, over the staged data set: the level grid from its opener
// to its first frame and to its bound cells, and a flip through its seven pages, one page a
// frame. A frame here is the action tree's step and the widgets' layout pass.
namespace {

std::shared_ptr<norva::Scene> world()
{
    static std::shared_ptr<norva::Scene> scene;
    if (scene)
        return scene;
    // No picture is decoded here, so every cell's texture would log its error each binding.
    norva::Logger::setEnabled(norva::Logger::LEVEL_ERROR, false);
    scene = bench::openWindowScene(VELKIN_RES_DIR);
    wireLevelWindows();
    (void)bindWindowClasses();
    // Every level open with a star, so that every cell shows its number and stars.
    auto missions = Table::make();
    for (int i = 0; i < 70; ++i)
        missions->push(Value(Table::record({{"Id", Value(70001 + i)}, {"Star", Value(1 + i % 3)}})));
    gfSetMissionData(Value(missions));
    return scene;
}

void frame()
{
    plat::ActionRoot::current().step(plat::Clock::STEP);
    norva::LayoutManager::get().step();
}

void dispose(const std::shared_ptr<GameWindow>& w)
{
    if (auto o = std::dynamic_pointer_cast<norva::DisplayObject>(w))
        o->dispose();
    frame();
}

// The opener (the level list made afresh, the window built) and the frame after it.
void BM_GridOpenerToFirstFrame(benchmark::State& state)
{
    auto scene = world();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        auto w = gMgrUI()->showLevelChoose(scene);
        frame();
        allocations += bench::allocationCount() - before;
        state.PauseTiming();
        dispose(w);
        state.ResumeTiming();
    }
    state.counters["allocations"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GridOpenerToFirstFrame)->Unit(benchmark::kMicrosecond);

// From the opener to the frame whose opening animation's end binds the cells.
void BM_GridOpenerToBoundCells(benchmark::State& state)
{
    auto scene = world();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        auto w = std::dynamic_pointer_cast<wLevelChooseNew>(gMgrUI()->showLevelChoose(scene));
        while (w && !w->bound) {
            frame();
            ++frames;
        }
        state.PauseTiming();
        dispose(w);
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GridOpenerToBoundCells)->Unit(benchmark::kMicrosecond);

// One page flipped each frame, round the seven pages; the allocations are counted after a first
// round.
void BM_GridPageFlip(benchmark::State& state)
{
    auto scene = world();
    auto w = std::dynamic_pointer_cast<wLevelChooseNew>(gMgrUI()->showLevelChoose(scene));
    while (w && !w->bound)
        frame();
    int page = 0;
    auto flip = [&] {
        page = (page + 1) % 7;
        w->listLevel->focusItemByIndex(page * 10 + 1, 0.0);
        frame();
    };
    for (int i = 0; i < 7; ++i)
        flip();
    std::uint64_t frames = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        flip();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["live_cells"] = static_cast<double>(w->listLevel->getWidgetCount());
    dispose(w);
}
BENCHMARK(BM_GridPageFlip)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
