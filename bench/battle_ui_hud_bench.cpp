#include "games/DisplayWiring.h"
#include "games/SceneInit.h"
#include "games/ServerWiring.h"
#include "games/ShellWiring.h"
#include "games/_SceneBase.h"
#include "games/data/DataWiring.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrUI.h"
#include "games/model/FSMRoot.h"
#include "games/system/netmsg/NetWiring.h"
#include "games/ui/window/wGameHud.h"
#include "norva/core/Application.h"
#include "norva/core/Services.h"
#include "norva/display/Scene.h"
#include "norva/gui/LayoutManager.h"
#include "norva/manager/InputManager.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "support/AllocCounter.h"
#include "support/BootedGame.h"
#include "support/Frames.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::Value;

// The battle's windows over the real boot (data set, records in a scratch documents folder, local
// server, skin), drawn offscreen with glFinish each frame: a frame with the HUD and 50 pickups in
// flight against the same frame without the HUD, and each result window from its opener to its
// first drawn frame. The whole battle's wall time is bench/battle_run_bench.sh's.
namespace {

using bench::BootedGame;
using bench::disposeWindow;
using bench::drawn;
using bench::median;
using bench::steps;

// 50 pickups of the five kinds spread over the field, each flying to its target for 0.8 s.
void launchPickups(int n)
{
    static const char* kinds[] = {ITEM_TYPE_GOLD, ITEM_TYPE_DIAMOND, ITEM_TYPE_BOX, ITEM_TYPE_ENERGY, ITEM_TYPE_GOLD};
    for (int i = 0; i < n; ++i)
        norva::MsgManager::get().postMsg(MSG_ADD_ITEM, Value(kinds[i % 5]), Value(5.0), Value(540001.0),
                                         Value(Table::list({100.0 + (i % 10) * 80, 150.0 + (i / 10) * 70, 0.0})));
}

// A frame's step and drawing, µs and our allocations a frame; with the HUD the pickups are
// launched again (outside the figures) each time the last ones have landed.
void BM_BattleFrame(benchmark::State& state)
{
    if (!bench::openWindow("battle ui bench", 960, 640)) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    BootedGame::get();
    const bool withHud = state.range(0) == 1;
    mgrUI::WindowPtr hud;
    if (withHud) {
        gfGetMissionData()->set(Value(70003.0), Value(Table::record({{"Id", Value(70003.0)}})));
        hud = gMgrUI()->startBattleUI(Value());
        steps(80);
        launchPickups(50);
    }
    for (int i = 0; i < 10; ++i) {
        steps(1);
        drawn();
    }
    std::uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        if (withHud && frames % 40 == 39) {
            state.PauseTiming();
            steps(12); // the last ones land
            launchPickups(50);
            steps(1);
            state.ResumeTiming();
        }
        const std::uint64_t before = bench::allocationCount();
        steps(1);
        drawn();
        allocations += bench::allocationCount() - before;
        ++frames;
    }
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(frames) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.SetLabel(withHud ? "HUD, 50 pickups in flight" : "no HUD");
    disposeWindow(hud);
    steps(2);
}
BENCHMARK(BM_BattleFrame)->Arg(0)->Arg(1)->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);

struct Opener {
    const char* name;
    std::function<mgrUI::WindowPtr()> open;
};

const std::vector<Opener>& openers()
{
    auto award = [](const char* type, double icon, double count) {
        return Value(Table::record({{"type", Value(type)}, {"iconId", Value(icon)}, {"count", Value(count)}}));
    };
    static const std::vector<Opener> list = {
        {"wGamePause", [] { return gMgrUI()->showGamePause(); }},
        {"wGameWin + wGameAnim",
         [award] {
             return gMgrUI()->showWin(nullptr, Value(3.0), Value(Table::list({award("G", 1, 1530)})),
                                      Value(Table::list({award("G", 1, 200), award("D", 2, 10), award("G", 1, 300)})));
         }},
        {"wGameLose + wGameAnim", [] { return gMgrUI()->showLose(); }},
        {"wGameFireModeOver + wGameAnim", [] { return gMgrUI()->showGameOver(Value(17.0)); }},
    };
    return list;
}

// From the opener's call to the first frame drawn with the window in it.
void BM_ResultToFirstFrame(benchmark::State& state)
{
    if (!bench::openWindow("battle ui bench", 960, 640)) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    BootedGame::get();
    const Opener& opener = openers().at(static_cast<std::size_t>(state.range(0)));
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto w = opener.open();
        steps(1);
        drawn();
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ms.push_back(took);
        state.SetIterationTime(took / 1000);
        // The window and its banner go as a replay takes them.
        disposeWindow(w);
        norva::MsgManager::get().postMsg(MSG_DISPOSE_BATTLE);
        steps(40);
    }
    state.counters["median_ms"] = median(ms);
    state.SetLabel(opener.name);
}
BENCHMARK(BM_ResultToFirstFrame)->DenseRange(0, 3)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace


int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv);
}
