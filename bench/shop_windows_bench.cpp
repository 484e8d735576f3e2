#include "norvaExt/norvaExtenders.h"
#include "games/globals/GameConst.h"
#include "games/manager/mgrUI.h"
#include "games/model/FSMRoot.h"
#include "games/server/VelkinUser.h"
#include "games/ui/page/MallRules.h"
#include "games/ui/window/ShopWindows.h"
#include "games/ui/window/wComboLotter.h"
#include "games/manager/WindowClasses.h"
#include "games/SceneInit.h"
#include "norva/display/Scene.h"
#include "norva/manager/SceneManager.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "support/AllocCounter.h"
#include "support/WindowWorld.h"

#include <benchmark/benchmark.h>

using namespace velkin;
using norva::Table;
using norva::Value;

// The mall's and the offers' costs that stand without the tab window: a goods page's rows over a
// store of 1,000 rows (the page's filter and sort), the server's daily offer rolls, and the
// multi-draw window dealing and flying its ten cards (the action tree's frames, no drawing).
namespace {

void BM_GoodsRowsOf1000(benchmark::State& state)
{
    auto store = Table::make();
    plat::random::seed(5);
    for (int i = 1; i <= 1000; ++i)
        store->set(Value(i), Value(Table::record({{"StoreID", Value(i)},
                                                  {"Page", Value(1 + i % 3)},
                                                  {"Weight", Value(static_cast<double>(plat::random::range(0, 50)))}})));
    const Value s(store);
    for (auto _ : state)
        benchmark::DoNotOptimize(mall::goodsRowsOf(1, s));
    state.SetItemsProcessed(state.iterations());
}
// items/s = page starts sorted per second (the cells' binding waits for the goods pages).
BENCHMARK(BM_GoodsRowsOf1000)->Unit(benchmark::kMicrosecond);

void BM_OfferRolls(benchmark::State& state)
{
    plat::random::seed(9);
    VelkinUser user;
    for (auto _ : state) {
        user.rollTimeRewards();
        benchmark::DoNotOptimize(user.TimeRewardBonus);
    }
    state.SetItemsProcessed(state.iterations());
}
// items/s = a day's three offers rolled per second.
BENCHMARK(BM_OfferRolls);

void BM_ComboLotterFrames(benchmark::State& state)
{
    bench::setUpWindowWorld(VELKIN_RES_DIR);
    norva::gfExtendNorvaFramework();
    installFSMRoots();
    if (bootSteps().makeFSMRoots)
        bootSteps().makeFSMRoots();
    auto scene = norva::Scene::create();
    norva::SceneManager::get().openScene("bench", scene);
    gMgrUI() = mgrUI::create();
    offerShopWindows();
    (void)bindWindowClasses();
    auto heroes = Table::make();
    for (int i = 0; i < 10; ++i)
        heroes->push(Value(i % 2 ? 1114001 : 1124001));

    plat::ActionRoot& root = plat::ActionRoot::current();
    std::uint64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = gMgrUI()->showComboLottery(scene, Value(heroes));
        state.ResumeTiming();
        // The deal (1 s) and the last card's flight (1 s more).
        const std::uint64_t before = bench::allocationCount();
        for (int f = 0; f < 120; ++f)
            root.step(plat::Clock::STEP);
        allocations += bench::allocationCount() - before;
        frames += 120;
        state.PauseTiming();
        if (auto o = std::dynamic_pointer_cast<norva::DisplayObject>(w))
            o->dispose();
        root.step(plat::Clock::STEP);
        state.ResumeTiming();
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
    gMgrUI().reset();
    scene->dispose();
}
// frames_per_s = frames of the action tree while the ten cards are dealt and fly.
BENCHMARK(BM_ComboLotterFrames)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
