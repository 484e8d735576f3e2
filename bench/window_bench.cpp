#include "games/DisplayWiring.h"
#include "games/SceneInit.h"
#include "games/ServerWiring.h"
#include "games/ShellWiring.h"
#include "games/_SceneBase.h"
#include "games/data/DataWiring.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/GameMessages.h"
#include "games/system/netmsg/NetWiring.h"
#include "games/ui/window/wMsgBox.h"
#include "games/ui/window/wTip.h"
#include "norva/core/Services.h"
#include "norva/gui/LayoutManager.h"
#include "norva/manager/InputManager.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/MsgManager.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "support/Frames.h"
#include "games/globals/GameConst.h"
#include "games/manager/mgrUI.h"
#include "games/model/FSMRoot.h"
#include "games/ui/window/wGuide.h"
#include "norva/display/Scene.h"
#include "norva/manager/SceneManager.h"
#include "norvaExt/norvaExtenders.h"
#include "support/AllocCounter.h"
#include "support/BootedGame.h"
#include "support/WindowWorld.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

using namespace velkin;
using norva::Value;

// A window's life through its opener, as every window has it: the story window opened by
// showStory on the current scene (made with {scene}, built from its arguments, joining the UI
// state-machine root and the bus), then disposed. 1,000 lives per run, without drawing.
namespace {

using bench::BootedGame;
using bench::disposeWindow;
using bench::drawn;
using bench::median;
using bench::steps;

struct Opener {
    const char* name;
    std::function<mgrUI::WindowPtr()> open;
};

const std::vector<Opener>& openers()
{
    static const std::vector<Opener> list = {
        {"wMsgBox confirm", [] { return gMgrUI()->showConfirmMsgBox(Value("ok"), Value("确定吗？"), Value()); }},
        {"wMsgBox not enough", [] { return gMgrUI()->showNotEnoughMsgBox(Value(ITEM_TYPE_GOLD)); }},
        {"wMsgBoxCheck", [] { return gMgrUI()->showLotteryMsgBox(Value("x"), Value(30), Value(101)); }},
        {"wMsgBoxConvert", [] { return gMgrUI()->showMsgBoxConvert(BUY_GOLD_INFO()); }},
        {"wMsgBoxItem", [] { return gMgrUI()->showMsgBoxItem(Value(1114001)); }},
        {"wMsgBoxNet", [] { return gMgrUI()->showConnNetMsgBox(); }},
        {"wToast", [] { return gMgrUI()->showToast(480, 320, Value("购买成功"), 2); }},
        {"wLoading", [] { return gMgrUI()->showLoading(); }},
        {"wTab", [] {
             return std::dynamic_pointer_cast<GameWindow>(
                 buildWindow(*findWindowClass("wTab"), BootedGame::get().scene, wTabArgs{}));
         }},
        {"wSetting", [] { return gMgrUI()->showSetting(); }},
        {"wHelp", [] { return gMgrUI()->showHelp(); }},
    };
    return list;
}

// From the opener's call to the first frame drawn with the window in it: one step (the layout
// pass, the first animation step) and a frame waited for.
void BM_OpenToFirstFrame(benchmark::State& state)
{
    if (!bench::openWindow("window bench", 960, 640)) {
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
        disposeWindow(w);
        steps(2);
    }
    state.counters["median_ms"] = median(ms);
    state.SetLabel(opener.name);
}
BENCHMARK(BM_OpenToFirstFrame)->DenseRange(0, 10)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame with the window animating: its step and the frame drawn, µs and our allocations a frame.
void animatedFrames(benchmark::State& state, const std::function<mgrUI::WindowPtr()>& open,
                    const std::function<void(GameWindow&)>& refill)
{
    if (!bench::openWindow("window bench", 960, 640)) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    BootedGame::get();
    auto w = open();
    refill(*w);
    // Warm: the pictures and glyphs load and the first frames are drawn outside the figures.
    for (int i = 0; i < 30; ++i) {
        steps(1);
        drawn();
    }
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        // Lines live 6.3 s: the strip is refilled outside the measured frames.
        if (frames % 240 == 239) {
            state.PauseTiming();
            refill(*w);
            for (int i = 0; i < 30; ++i) {
                steps(1);
                drawn();
            }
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
    disposeWindow(w);
    steps(2);
}

void BM_TipStripSixLines(benchmark::State& state)
{
    animatedFrames(
        state, [] { return gMgrUI()->showTip(); },
        [](GameWindow& w) {
            auto& tip = static_cast<wTip&>(w);
            for (int i = 0; i < 6; ++i)
                tip.addTip(Value("获得金币 " + std::to_string(i)));
        });
}
BENCHMARK(BM_TipStripSixLines)->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LoadingScreen(benchmark::State& state)
{
    animatedFrames(state, [] { return gMgrUI()->showLoading(); }, [](GameWindow&) {});
}
BENCHMARK(BM_LoadingScreen)->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);

// A box opened and closed by its button 1,000 times: its closing animation runs out and the
// window, its bus handler and its pooled drivers go back to where they started.
void BM_BoxLives(benchmark::State& state)
{
    BootedGame::get();
    auto& bus = norva::MsgManager::get();
    auto drivers = [] {
        auto s = norva::PoolManager::get().contextStats("cAniDriver");
        return s ? s->cached : 0;
    };
    steps(20);
    const std::size_t windows0 = gUIFSMRoot() ? gUIFSMRoot()->fsmObjects().size() : 0;
    const std::size_t handlers0 = bus.handlerCount();
    const long long drivers0 = drivers();
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) {
            auto w = std::dynamic_pointer_cast<wMsgBox>(gMgrUI()->showTipMsgBox(Value(), Value("note")));
            if (i % 100 == 0)
                bus.postMsg(MSG_SHOW_LEVEL_UP);
            w->closeView();
            steps(24);
        }
    steps(20);
    gMgrUI()->procRenderMsg();
    state.counters["windows_left"] =
        static_cast<double>((gUIFSMRoot() ? gUIFSMRoot()->fsmObjects().size() : 0)) - static_cast<double>(windows0);
    state.counters["handlers_left"] = static_cast<double>(bus.handlerCount()) - static_cast<double>(handlers0);
    // The pool holds at least what it held: every driver taken came back (the first take made one).
    state.counters["drivers_not_back"] = static_cast<double>(std::max(0LL, drivers0 - drivers()));
}
BENCHMARK(BM_BoxLives)->Iterations(1)->Unit(benchmark::kMillisecond);

// Runs after the booted benchmarks: it sets up a world of its own without pictures.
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

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv);
}
