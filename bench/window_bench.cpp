#include "games/SceneInit.h"
#include "games/globals/GameConst.h"
#include "games/manager/mgrUI.h"
#include "games/model/FSMRoot.h"
#include "games/ui/window/wGuide.h"
#include "norva/display/Scene.h"
#include "norva/manager/SceneManager.h"
#include "norvaExt/norvaExtenders.h"
#include "support/AllocCounter.h"
#include "support/WindowWorld.h"

#include <benchmark/benchmark.h>

using namespace velkin;
using norva::Value;

// A window's life through its opener, as every window has it: the story window opened by
// showStory on the current scene (made with {scene}, built from its arguments, joining the UI
// state-machine root and the bus), then disposed. 1,000 lives per run, without drawing.
namespace {

void BM_WindowOpenDispose(benchmark::State& state)
{
    bench::setUpWindowWorld(VELKIN_RES_DIR);
    // The skin's themes, as the extension step of the boot reads them.
    norva::gfExtendNorvaFramework();
    installFSMRoots();
    if (bootSteps().makeFSMRoots)
        bootSteps().makeFSMRoots();
    gfInitAllDataTable();
    auto scene = norva::Scene::create();
    norva::SceneManager::get().openScene("bench", scene);
    gMgrUI() = mgrUI::create();
    registerGuideWindows();

    constexpr int LIVES = 1000;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        for (int i = 0; i < LIVES; ++i) {
            auto w = gMgrUI()->showStory(Value(70001), Value(STORY_START_STATE));
            if (auto o = std::dynamic_pointer_cast<norva::DisplayObject>(w))
                o->dispose();
        }
        gMgrUI()->procRenderMsg();
        allocations += bench::allocationCount() - before;
    }
    const double lives = static_cast<double>(LIVES) * static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(lives));
    state.counters["us_per_window"] =
        benchmark::Counter(static_cast<double>(LIVES) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
    state.counters["allocations_per_window"] = static_cast<double>(allocations) / lives;
    gMgrUI().reset();
    scene->dispose();
}
// items/s = windows opened and disposed per second.
BENCHMARK(BM_WindowOpenDispose)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
