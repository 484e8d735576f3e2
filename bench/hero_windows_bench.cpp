// The hero windows over the staged data set, without drawing (bench::setUpWindowWorld decodes no
// pictures): the roster opened to its first frame and to its filled list with 6, 100 and 1,000
// heroes; its strip dragged over 1,000 heroes for 600 frames (cost per frame, live cards, pooled
// figures held, allocations per frame); the picker's refill at the material limit over 1,000
// heroes; the level upgrade opened to its first frame.

#include "games/SceneInit.h"
#include "games/globals/GameConst.h"
#include "games/manager/WindowClasses.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/model/FSMRoot.h"
#include "games/ui/component/HeroFigure.h"
#include "games/ui/window/HeroWindowRules.h"
#include "games/ui/window/HeroWindows.h"
#include "games/ui/window/wSelectTower.h"
#include "games/ui/window/wTowerNew.h"
#include "games/ui/window/wUpgradeTowerNew.h"
#include "norva/display/Scene.h"
#include "norva/gui/LayoutManager.h"
#include "norva/manager/SceneManager.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "support/AllocCounter.h"
#include "support/WindowWorld.h"

#include <benchmark/benchmark.h>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

// Builds the scene, the managers and the window bindings on the first call and returns the same
// scene afterwards, so the benchmarks here share one world. Each of them therefore sets its own
// roster and closes the windows it opens.
std::shared_ptr<norva::Scene> world()
{
    static std::shared_ptr<norva::Scene> scene;
    if (scene)
        return scene;
    scene = bench::openWindowScene(VELKIN_RES_DIR);
    gMgrTower() = mgrTower::create();
    gMgrText() = mgrText::create();
    offerHeroWindows();
    (void)bindWindowClasses();
    return scene;
}

// A roster of n heroes of the twelve first-level heroes in turn.
void giveRoster(int n)
{
    auto records = Table::make();
    // The hero kind repeats every twelve entries while Index stays unique: i = 0 gives DBId
    // 1011001, i = 11 gives 1121001, and i = 12 gives 1011001 again with Index "h13".
    for (int i = 0; i < n; ++i)
        records->push(Value(Table::record({{"DBId", Value(1000000 + (i % 12 + 1) * 10000 + 1001)},
                                           {"Exp", Value(0)},
                                           {"Index", Value("h" + std::to_string(i + 1))},
                                           {"CreateTime", Value(0)},
                                           {"Skills", Value(Table::make())}})));
    gMgrTower()->receiveTowers(Value(records));
}

void step(int frames)
{
    // Actions run before the layout in each frame, so the layout step comes after whatever the
    // actions changed.
    for (int f = 0; f < frames; ++f) {
        plat::ActionRoot::current().step(plat::Clock::STEP);
        norva::LayoutManager::get().step();
    }
}

// The dispose call goes through DisplayObject, reached by a dynamic cast; a null window or one of
// another type is passed over. The extra frame runs in either case, after the disposal.
void close(const std::shared_ptr<GameWindow>& w)
{
    if (auto o = std::dynamic_pointer_cast<norva::DisplayObject>(w))
        o->dispose();
    step(1);
}

// Arg 0: heroes; arg 1: 0 to the first frame, 1 to the filled list.
void BM_RosterOpen(benchmark::State& state)
{
    auto scene = world();
    giveRoster(static_cast<int>(state.range(0)));
    const bool filled = state.range(1) != 0;
    for (auto _ : state) {
        // Opening the window and its first frame are inside the timing; building the world and the
        // roster is not.
        auto w = std::dynamic_pointer_cast<wTowerNew>(gMgrUI()->showTowerNew(scene, Value(STATUS_TOWER_VIEW)));
        step(1);
        // With the second argument at 1, updateList is called directly, so its work is added to
        // the time of the first frame.
        if (filled)
            w->updateList();
        benchmark::DoNotOptimize(w->records.size());
        // Disposing of the window is kept out of the result, yet it has to happen in each
        // iteration so that windows do not pile up.
        state.PauseTiming();
        close(w);
        state.ResumeTiming();
    }
    state.counters["heroes"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RosterOpen)
    ->Args({6, 0})
    ->Args({6, 1})
    ->Args({100, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_RosterStripDrag1000(benchmark::State& state)
{
    auto scene = world();
    giveRoster(1000);
    auto w = std::dynamic_pointer_cast<wTowerNew>(gMgrUI()->showTowerNew(scene, Value(STATUS_BATTLE_READY)));
    // The opening frames and the first fill of the list pass before the timing starts, so the loop
    // sees a strip that is already filled.
    step(40);
    w->updateList();
    step(1);
    auto scroller = w->listTower->getScroller();
    constexpr int FRAMES = 600;
    std::uint64_t frames = 0, allocations = 0;
    std::size_t heldMax = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the strip back to its start with no finger down and no remaining force, so each
        // iteration drags over the same stretch instead of going on from where the last one ended.
        scroller->touchDownFlag_ = false;
        scroller->setScrollingForce(0, 0);
        w->listTower->resetPos(0.0);
        step(1);
        state.ResumeTiming();
        // Sets the pressed state by hand in place of a touch-down event. The index must match
        // move.idx below, as both describe the same finger.
        scroller->touchDownFlag_ = true;
        scroller->touchDownIndex_ = 1;
        const auto before = bench::allocationCount();
        for (int f = 0; f < FRAMES; ++f) {
            norva::Event move(norva::Event::TOUCH_MOVE);
            move.idx = 1;
            // At -30 a frame, the 600 frames of one iteration add up to a drag of -18,000.
            move.moveX = -30;
            move.moveY = 0;
            scroller->touchMoveHandler(move);
            step(1);
            // Sampled after every frame, because a count taken only at the end would miss a peak
            // in between.
            heldMax = std::max(heldMax, heroFigure::held());
        }
        allocations += bench::allocationCount() - before;
        frames += FRAMES;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
    // The live cards must be read while the window is still open.
    state.counters["live_cards"] = static_cast<double>(w->listTower->getWidgetCount());
    state.counters["figures_held_max"] = static_cast<double>(heldMax);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
    // Taken before closing, so that the count after closing can be set against it and show whether
    // figures stay held.
    const std::size_t heldOpen = heroFigure::held();
    close(w);
    state.counters["figures_left_after_close"] = static_cast<double>(heroFigure::held());
    state.counters["figures_held_open"] = static_cast<double>(heldOpen);
}
// items/s = frames of the dragged strip per second.
BENCHMARK(BM_RosterStripDrag1000)->Unit(benchmark::kMillisecond);

void BM_PickerRefillAtTheLimit1000(benchmark::State& state)
{
    auto scene = world();
    giveRoster(1000);
    // Clears both flags on every hero before the picker opens, so none enters it marked as
    // material or as in battle.
    for (auto& h : gMgrTower()->towerList)
        h->material = h->battle = false;
    auto w = std::dynamic_pointer_cast<wSelectTower>(gMgrUI()->showSelectTower(
        scene, Value(UPGRADE_TYPE_LEVEL), Value(SELECT_VELKIN_TYPE_MATERIAL), Value()));
    step(1);
    // The limit must lie between 1 and the roster's 1,000, since it is used to index towerList and
    // limit - 1 picks the last hero chosen.
    const int limit = heroWindows::materialLimit();
    // Selects heroes from the front until the limit is reached. With a limit of 5 these would be
    // indexes 0 to 4, and the loop below would toggle index 4.
    for (int i = 0; i < limit; ++i)
        w->selectItem(gMgrTower()->towerList[static_cast<std::size_t>(i)], true);
    const auto last = gMgrTower()->towerList[static_cast<std::size_t>(limit - 1)];
    for (auto _ : state) {
        // Leaving the limit and reaching it again: two refills.
        w->selectItem(last, false);
        w->selectItem(last, true);
        benchmark::DoNotOptimize(w->notClick);
    }
    // Each iteration deselects and reselects one hero, so it counts as two refills.
    state.SetItemsProcessed(state.iterations() * 2);
    close(w);
}
// items/s = refills per second.
BENCHMARK(BM_PickerRefillAtTheLimit1000)->Unit(benchmark::kMicrosecond);

void BM_UpgradeOpen(benchmark::State& state)
{
    auto scene = world();
    giveRoster(100);
    // Each iteration opens a new window and draws its first frame's layout; the close is untimed,
    // as in the roster benchmark.
    for (auto _ : state) {
        auto w = gMgrUI()->showUpgrade(scene);
        step(1);
        benchmark::DoNotOptimize(w);
        state.PauseTiming();
        close(w);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpgradeOpen)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
