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
#include "config.h"
#include "entry.h"
#include "games/ui/window/CDKeyCapture.h"
#include "games/ui/window/wCDKey.h"
#include "games/ui/window/wMain.h"
#include "games/ui/window/wTimeReward.h"
#include "platform/App.h"
#include "platform/MainQueue.h"
#include "platform/Window.h"
#include "support/ChildBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::Value;

// The mall's and the offers' costs: a goods page's rows over a store of 1,000 rows (the page's
// filter and sort), the server's daily offer rolls, the mall's opening and its pages' first
// shows, a goods page's start and drag over 1,000 rows and the multi-draw window dealing and
// flying its ten cards (the action tree's frames, no drawing); then, drawn on the real boot in a
// child process, the mall to its first frame and a gift-code capture to its file.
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
// items/s = page starts sorted per second (the sort alone; the start with its binding is below).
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
        auto s = bench::openWindowScene(VELKIN_RES_DIR);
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

// What is drawn is measured on the real boot in a child process of its own (the light world above
// and a booted game do not share a process): the title's Start, the hub, its day's offer window
// closed, then the mall opened to its first drawn frame and each of its tabs' first drawn show,
// and a gift-code window's capture from the tap to its picture on disk. Offscreen GL, the
// simulation clock (the capture's one-second wait is 60 drawn frames), a fresh documents folder.
using WallClock = std::chrono::steady_clock;

double msSince(WallClock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(WallClock::now() - t0).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void drawnFrame()
{
    plat::App::get().step();
    plat::App::get().render();
    plat::Window::get().finishFrame();
}

template <class W> std::shared_ptr<W> openOf()
{
    if (!gMgrUI())
        return nullptr;
    for (const auto& w : gMgrUI()->openWindows())
        if (auto typed = std::dynamic_pointer_cast<W>(w); typed && !typed->isDisposed())
            return typed;
    return nullptr;
}

void disposeOf(const mgrUI::WindowPtr& w)
{
    if (auto o = std::dynamic_pointer_cast<norva::DisplayObject>(w))
        o->dispose();
}

std::size_t picturesIn(const std::string& dir)
{
    std::error_code ec;
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file(ec) && e.file_size(ec) > 0)
            ++n;
    return n;
}

int childDrawn()
{
    plat::useSimulationDeviceClock();
    plat::mainQueue::setDeterministic(true);
    runEntry();
    // The pictures go to the child's own documents folder, not beside the staged root.
    if (const char* docs = std::getenv("VELKIN_DOCUMENTS_DIR"))
        config::get().WORK_ROOT = std::string(docs) + "/work";
    std::shared_ptr<wMain> title;
    for (int i = 0; i < 300 && !title; ++i) {
        plat::App::get().step();
        title = openOf<wMain>();
    }
    if (!title) {
        std::fprintf(stderr, "shop_windows_bench: no title\n");
        return 1;
    }
    title->onClickButtonStart();
    title.reset();
    for (int i = 0; i < 400 && !openOf<wTimeReward>(); ++i)
        drawnFrame();
    if (auto offer = openOf<wTimeReward>())
        disposeOf(offer);
    for (int i = 0; i < 60; ++i)
        drawnFrame();
    auto scene = norva::SceneManager::get().getCurrentScene();
    if (!scene || !gMgrUI()) {
        std::fprintf(stderr, "shop_windows_bench: no hub\n");
        return 1;
    }

    std::vector<double> open, tabs[3];
    for (int run = 0; run < 10; ++run) {
        auto t0 = WallClock::now();
        auto w = std::dynamic_pointer_cast<wMall>(gMgrUI()->showMall(scene, Value(1)));
        if (!w)
            return 1;
        drawnFrame();
        open.push_back(msSince(t0));
        for (int i = 0; i < 31; ++i)
            drawnFrame();
        for (int tab = 2; tab <= 4; ++tab) {
            t0 = WallClock::now();
            w->selectPage(tab);
            drawnFrame();
            tabs[tab - 2].push_back(msSince(t0));
            for (int i = 0; i < 10; ++i)
                drawnFrame();
        }
        disposeOf(w);
        for (int i = 0; i < 5; ++i)
            drawnFrame();
    }

    std::vector<double> capture, captureFrames;
    const std::string dir = CDKeyCapture::folder();
    for (int run = 0; run < 3; ++run) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        auto w = std::dynamic_pointer_cast<wCDKey>(gMgrUI()->showCDKey(Value("BENCH-CODE")));
        if (!w)
            return 1;
        for (int i = 0; i < 40; ++i)
            drawnFrame();
        const auto t0 = WallClock::now();
        w->onGetClick();
        int frames = 0;
        for (; frames < 400 && picturesIn(dir) == 0; ++frames)
            drawnFrame();
        if (picturesIn(dir) == 0) {
            std::fprintf(stderr, "shop_windows_bench: no picture was written\n");
            return 1;
        }
        capture.push_back(msSince(t0));
        captureFrames.push_back(frames);
        if (!w->isDisposed())
            disposeOf(w);
        for (int i = 0; i < 40; ++i)
            drawnFrame();
    }
    std::printf("RESULT %.3f %.3f %.3f %.3f %.3f %.0f\n", median(open), median(tabs[0]), median(tabs[1]),
                median(tabs[2]), median(capture), median(captureFrames));
    return 0;
}

std::string& selfPath()
{
    static std::string path;
    return path;
}

std::vector<double> runDrawnChild()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velkin-shop-bench-XXXXXX").string();
    char* docs = pattern.data();
    if (!mkdtemp(docs))
        return {};
    const std::string cmd =
        "VELKIN_DOCUMENTS_DIR=" + std::string(docs) + "/docs " + selfPath() + " --child drawn 2>/dev/null";
    std::vector<double> out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, p)) {
            double v[6] = {0, 0, 0, 0, 0, 0};
            if (std::sscanf(line, "RESULT %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6)
                out.assign(v, v + 6);
        }
        static_cast<void>(pclose(p));
    }
    std::filesystem::remove_all(docs);
    return out;
}

void BM_DrawnMallAndGiftCodeCapture(benchmark::State& state)
{
    std::vector<double> r;
    for (auto _ : state) {
        r = runDrawnChild();
        if (r.size() != 6) {
            state.SkipWithError("the drawn child failed");
            return;
        }
    }
    state.counters["mall_open_to_first_frame_ms"] = r[0];
    state.counters["tab2_first_show_ms"] = r[1];
    state.counters["tab3_first_show_ms"] = r[2];
    state.counters["tab4_first_show_ms"] = r[3];
    state.counters["capture_to_file_ms"] = r[4];
    state.counters["capture_to_file_frames"] = r[5];
}
// Medians over 10 malls and 3 captures of one booted child; the wall time includes the child's boot.
BENCHMARK(BM_DrawnMallAndGiftCodeCapture)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        if (!std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!std::getenv("SDL_AUDIODRIVER"))
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (std::filesystem::path(VELKIN_RES_DIR) != std::filesystem::current_path())
            std::filesystem::current_path(VELKIN_RES_DIR);
        return std::string(argv[2]) == "drawn" ? childDrawn() : 2;
    }
    selfPath() = bench_support::enterStagedRoot("shop_windows_bench", VELKIN_RES_DIR);
    if (selfPath().empty())
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
