// The title and the hub, each measured in a fresh process (a boot runs once per process): the
// entry to the real title window's first drawn frame beside the bare framework's first frame;
// Start to the hub's first frame with both of its windows drawn; the idle hub's frame (the
// offer's count-down running) and a frame carrying a hero; 1,000 hand-overs and drops.
// Headless: offscreen window, dummy audio, a fresh documents folder per run.

#include "entry.h"
#include "games/globals/GlobalVars.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/scenes/SceneLevelSelect.h"
#include "games/ui/window/wMain.h"
#include "games/ui/window/wMainHud.h"
#include "games/ui/window/wMainMenu.h"
#include "norva/core/Application.h"
#include "norva/display/Scene.h"
#include "norva/manager/SceneManager.h"
#include "norva/modules.h"
#include "norva/util/Logger.h"
#include "norva/util/MsgManager.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/Window.h"
#include "support/AllocCounter.h"
#include "support/ChildBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void frame()
{
    plat::App::get().step();
    plat::App::get().render();
    plat::Window::get().finishFrame();
}

void headless()
{
    plat::useSimulationDeviceClock();
    plat::mainQueue::setDeterministic(true);
}

template <class W> std::shared_ptr<W> openWindow()
{
    if (!velkin::gMgrUI())
        return nullptr;
    for (const auto& w : velkin::gMgrUI()->openWindows())
        if (auto typed = std::dynamic_pointer_cast<W>(w))
            return typed;
    return nullptr;
}

std::shared_ptr<velkin::wMain> runToTitle()
{
    for (int i = 0; i < 200; ++i) {
        plat::App::get().step();
        if (auto title = openWindow<velkin::wMain>())
            return title;
    }
    return nullptr;
}

int childBare()
{
    headless();
    auto t0 = Clock::now();
    norva::Logger::installPlatformSink();
    norva::modules::load();
    norva::Application::get().start({"VelKin", 960.0, 640.0});
    norva::SceneManager::get().openNextScene("bare", norva::DisplayObject::make<norva::Scene>());
    frame();
    std::printf("RESULT %.3f\n", msSince(t0));
    return 0;
}

int childTitle()
{
    headless();
    auto t0 = Clock::now();
    velkin::runEntry();
    if (!runToTitle())
        return 1;
    plat::App::get().render();
    plat::Window::get().finishFrame();
    std::printf("RESULT %.3f\n", msSince(t0));
    return 0;
}

// The hub the player sees: the mission list's second hub, both windows built.
bool hubReady()
{
    auto hub = std::dynamic_pointer_cast<velkin::SceneLevelSelect>(norva::SceneManager::get().getCurrentScene());
    return hub && openWindow<velkin::wMainMenu>() && openWindow<velkin::wMainHud>() &&
           std::static_pointer_cast<plat::Object>(openWindow<velkin::wMainHud>()->getScene()) ==
               std::static_pointer_cast<plat::Object>(hub) &&
           hub->loadingStep > 30;
}

int childStart()
{
    headless();
    velkin::runEntry();
    auto title = runToTitle();
    if (!title)
        return 1;
    frame();
    auto t0 = Clock::now();
    title->onClickButtonStart();
    title.reset();
    int steps = 0;
    // The first hub is replaced by the mission list's reply; wait for the second one's windows.
    for (; steps < 400; ++steps) {
        plat::App::get().step();
        auto hub = std::dynamic_pointer_cast<velkin::SceneLevelSelect>(norva::SceneManager::get().getCurrentScene());
        static std::weak_ptr<plat::Object> first;
        if (hub && first.expired() && steps == 0)
            first = hub;
        if (hub && std::static_pointer_cast<plat::Object>(hub) != first.lock() && hubReady())
            break;
    }
    plat::App::get().render();
    plat::Window::get().finishFrame();
    std::printf("RESULT %.3f %d\n", msSince(t0), steps + 1);
    return 0;
}

int childHub()
{
    headless();
    velkin::runEntry();
    auto title = runToTitle();
    if (!title)
        return 1;
    title->onClickButtonStart();
    title.reset();
    for (int i = 0; i < 300; ++i)
        frame();
    auto menu = openWindow<velkin::wMainMenu>();
    if (!menu || !velkin::gMgrTower() || velkin::gMgrTower()->towerList.empty()) {
        std::fprintf(stderr, "hub_bench: no hub or no roster\n");
        return 1;
    }
    auto measure = [](int n, const std::function<void(int)>& each, double& us, double& cpu, double& allocs) {
        std::vector<double> wall, proc;
        const std::uint64_t a0 = bench::allocationCount();
        for (int i = 0; i < n; ++i) {
            const double c0 = cpuSeconds();
            auto t0 = Clock::now();
            each(i);
            frame();
            wall.push_back(msSince(t0) * 1000.0);
            proc.push_back((cpuSeconds() - c0) * 1e6);
        }
        us = median(wall);
        cpu = median(proc);
        allocs = static_cast<double>(bench::allocationCount() - a0) / n;
    };
    double idleUs = 0, idleCpu = 0, idleAllocs = 0;
    measure(600, [](int) {}, idleUs, idleCpu, idleAllocs);

    // Placing, a hero handed over and carried: the figure follows the finger every frame.
    menu->showTower = true;
    const auto hero = velkin::gMgrTower()->towerList.front();
    norva::MsgManager::get().sendMsg(velkin::MSG_CREATE_TOWER, norva::Value(hero), norva::Value(480), norva::Value(200));
    double carryUs = 0, carryCpu = 0, carryAllocs = 0;
    measure(600, [&](int i) { menu->onDrag(150 + (i % 600), 200 + (i % 50)); }, carryUs, carryCpu, carryAllocs);
    menu->onRelease(480, 600);

    // 1,000 hand-overs and drops, each on a base and lifted back to the roster's side.
    const std::uint64_t a0 = bench::allocationCount();
    auto t0 = Clock::now();
    for (int i = 0; i < 1000; ++i) {
        menu->onCreateTower(norva::Args(std::vector<norva::Value>{norva::Value(hero), norva::Value(480), norva::Value(200)}));
        const auto& base = menu->towerBase[static_cast<std::size_t>(i) % menu->towerBase.size()];
        menu->onDrag(base.x, base.y);
        menu->onRelease(base.x, base.y);
        menu->onCreateTower(norva::Args(std::vector<norva::Value>{norva::Value(hero), norva::Value(480), norva::Value(600)}));
        menu->onRelease(480, 600);
    }
    const double cycleUs = msSince(t0) * 1000.0 / 2000.0;
    const double cycleAllocs = static_cast<double>(bench::allocationCount() - a0) / 2000.0;
    std::printf("RESULT %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", idleUs, idleCpu, idleAllocs, carryUs, carryCpu,
                carryAllocs, cycleUs, cycleAllocs);
    return 0;
}

std::vector<double> runChild(const char* self, const std::string& mode)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velkin-hub-bench-XXXXXX").string();
    char* docs = pattern.data();
    if (!mkdtemp(docs))
        return {};
    const std::string cmd =
        "VELKIN_DOCUMENTS_DIR=" + std::string(docs) + "/docs " + self + " --child " + mode + " 2>/dev/null";
    std::vector<double> out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, p)) {
            double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
            int n = std::sscanf(line, "RESULT %lf %lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4],
                                &v[5], &v[6], &v[7]);
            if (n >= 1)
                out.assign(v, v + n);
        }
        static_cast<void>(pclose(p));
    }
    std::filesystem::remove_all(docs);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        const std::string mode = argv[2];
        if (mode == "bare")
            return childBare();
        if (mode == "title")
            return childTitle();
        if (mode == "start")
            return childStart();
        if (mode == "hub")
            return childHub();
        return 2;
    }
    const std::string selfPath = bench_support::enterStagedRoot("hub_bench", VELKIN_RES_DIR);
    if (selfPath.empty())
        return 1;
    const char* self = selfPath.c_str();
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> bare, title, start, startFrames;
    std::vector<std::vector<double>> hub;
    for (int i = 0; i < runs; ++i) {
        if (auto r = runChild(self, "bare"); !r.empty())
            bare.push_back(r[0]);
        if (auto r = runChild(self, "title"); !r.empty())
            title.push_back(r[0]);
        if (auto r = runChild(self, "start"); r.size() == 2) {
            start.push_back(r[0]);
            startFrames.push_back(r[1]);
        }
        if (auto r = runChild(self, "hub"); r.size() == 8)
            hub.push_back(r);
    }
    auto col = [&](std::size_t c) {
        std::vector<double> v;
        for (const auto& r : hub)
            v.push_back(r[c]);
        return median(v);
    };
    std::printf("runs: %d (LP_NUM_THREADS=%s)\n", runs, std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "unset");
    std::printf("bare framework to its first frame:      median %.1f ms\n", median(bare));
    std::printf("launch to the title window's first frame: median %.1f ms\n", median(title));
    std::printf("Start to the hub with both windows drawn: median %.1f ms (%.0f steps)\n", median(start),
                median(startFrames));
    std::printf("hub idle frame (offer timer running):   median %.1f us wall, %.1f us process CPU, %.2f allocations\n",
                col(0), col(1), col(2));
    std::printf("hub frame carrying a hero:               median %.1f us wall, %.1f us process CPU, %.2f allocations\n",
                col(3), col(4), col(5));
    std::printf("hand-over or drop:                       %.1f us each, %.2f allocations each\n", col(6), col(7));
    return bare.empty() || title.empty() || start.empty() || hub.empty() ? 1 : 0;
}
