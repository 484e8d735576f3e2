#include "norvaExt/norvaExtenders.h"
#include "games/globals/GameConst.h"
#include "games/manager/mgrUI.h"
#include "games/model/FSMRoot.h"
#include "games/server/VelkinUser.h"
#include "games/ui/page/MallRules.h"
#include "games/ui/page/pMall.h"
#include "games/globals/_GVar.h"
#include "norva/gui/Scroller.h"
#include "games/ui/window/ShopWindows.h"
#include "games/ui/window/wComboLotter.h"
#include "games/ui/window/wMall.h"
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

#include <chrono>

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

// The windows' world once per process: the scene the windows open on and the registry.
std::shared_ptr<norva::Scene> shopScene()
{
    static std::shared_ptr<norva::Scene> scene = [] {
        bench::setUpWindowWorld(VELKIN_RES_DIR);
        norva::gfExtendNorvaFramework();
        installFSMRoots();
        if (bootSteps().makeFSMRoots)
            bootSteps().makeFSMRoots();
        auto s = norva::Scene::create();
        norva::SceneManager::get().openScene("bench", s);
        gMgrUI() = mgrUI::create();
        offerShopWindows();
        (void)bindWindowClasses();
        return s;
    }();
    return scene;
}

void steps(int n)
{
    for (int f = 0; f < n; ++f)
        plat::ActionRoot::current().step(plat::Clock::STEP);
}

void BM_MallOpenAndEachTabsFirstShow(benchmark::State& state)
{
    auto scene = shopScene();
    for (auto _ : state) {
        auto w = std::dynamic_pointer_cast<wMall>(gMgrUI()->showMall(scene, Value(1)));
        steps(31); // the opening (0.5 s), then page 1 starts
        for (int tab = 2; tab <= 4; ++tab) {
            w->selectPage(tab);
            steps(10); // the slide (0.15 s)
        }
        state.PauseTiming();
        w->dispose();
        steps(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
// items/s = malls opened with each of their four pages made and started (the action tree's
// frames, no drawing).
BENCHMARK(BM_MallOpenAndEachTabsFirstShow)->Unit(benchmark::kMillisecond);

void BM_GoodsPageStartOver1000RowsAndItsDrag(benchmark::State& state)
{
    auto scene = shopScene();
    auto saved = gfGetStore();
    auto store = Table::make();
    plat::random::seed(5);
    for (int i = 1; i <= 1000; ++i)
        store->set(Value(i), Value(Table::record({{"StoreID", Value(i)}, {"Page", Value(1)},
                                                  {"Weight", Value(static_cast<double>(plat::random::range(0, 50)))},
                                                  {"PriceType", Value(1)}, {"Price", Value(100)},
                                                  {"ItemID", Value(10021)}, {"Count", Value(1)},
                                                  {"Desc", Value("x1")}})));
    gfInitOneDataTable(Value(DATA_KEY_STORE), Value(store));
    auto w = std::dynamic_pointer_cast<wMall>(gMgrUI()->showMall(scene, Value(1)));
    steps(31);
    auto page = std::dynamic_pointer_cast<pMallCommon>(w->pageClass.at(1));
    std::uint64_t starts = 0, frames = 0, allocations = 0;
    double dragSeconds = 0;
    for (auto _ : state) {
        page->onDestroy();
        page->onStart();
        ++starts;
        // Dragged down through the list, a frame at a time.
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const std::uint64_t before = bench::allocationCount();
        for (int f = 0; f < 600; ++f) {
            page->listItem->getScroller()->scrollTo(0, -double(f) * 20, 0.0);
            steps(1);
        }
        allocations += bench::allocationCount() - before;
        frames += 600;
        dragSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.ResumeTiming();
    }
    state.counters["starts_per_s"] = benchmark::Counter(static_cast<double>(starts), benchmark::Counter::kIsRate);
    state.counters["drag_us_per_frame"] = frames ? dragSeconds * 1e6 / static_cast<double>(frames) : 0;
    state.counters["drag_allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
    w->dispose();
    steps(1);
    gfInitOneDataTable(Value(DATA_KEY_STORE), saved);
}
// The timed part is a goods page's start over 1,000 rows (sort and bind); the drag of its list
// for 600 frames is measured beside it (wall time and allocations per frame, no drawing).
BENCHMARK(BM_GoodsPageStartOver1000RowsAndItsDrag)->Unit(benchmark::kMillisecond);

void BM_ComboLotterFrames(benchmark::State& state)
{
    auto scene = shopScene();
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
}
// frames_per_s = frames of the action tree while the ten cards are dealt and fly.
BENCHMARK(BM_ComboLotterFrames)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
