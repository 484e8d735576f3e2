// The title and the hub, each measured in a fresh process (a boot runs once per process): the
// entry to the real title window's first drawn frame beside the bare framework's first frame;
// Start to the hub's first frame with both of its windows drawn; the idle hub's frame (the
// offer's count-down running, the bases taken) and a frame carrying a hero; 1,000 hand-overs
// and drops; 1,000 lifts of a seated hero by its figure and drops, the figure pools' counts
// compared before and after.
// Headless: offscreen window, dummy audio, a fresh documents folder per run.

#include "entry.h"
#include "games/globals/GlobalVars.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/scenes/SceneLevelSelect.h"
#include "games/globals/UserData.h"
#include "games/ui/component/cTowerBase.h"
#include "games/ui/window/wMain.h"
#include "games/ui/window/wMainHud.h"
#include "games/ui/window/wMainMenu.h"
#include "norva/core/Application.h"
#include "norva/display/Scene.h"
#include "norva/manager/PoolManager.h"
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
#include <optional>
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

// Taken from a pool context and not given back.
long long outOf(const char* context)
{
    const auto stats = norva::PoolManager::get().contextStats(context);
    return stats ? stats->takes - stats->returns : -1;
}

// A point of the base's seated figure (its own hit test), searched above the base's anchor.
std::optional<std::pair<double, double>> figurePoint(const velkin::wMainMenu::Base& base)
{
    const auto widget = std::dynamic_pointer_cast<velkin::cTowerBase>(base.widget);
    if (!widget || !widget->player)
        return std::nullopt;
    for (double dy = 0; dy <= 120; dy += 2)
        for (double dx = 0; dx <= 40; dx += 2)
            for (double sx : {1.0, -1.0})
                if (widget->player->hitTestWorld(base.x + sx * dx, base.y + 21 - dy))
                    return std::make_pair(base.x + sx * dx, base.y + 21 - dy);
    return std::nullopt;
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
    // The idle hub with its six bases taken: a new player's roster topped up to six heroes of
    // the data set, seated in base order as a roster refresh seats the formation.
    for (int i = static_cast<int>(velkin::gMgrTower()->towerList.size()) + 1; i <= 6; ++i)
        velkin::gMgrTower()->updateTower(norva::Value(norva::Table::record(
            {{"DBId", norva::Value(1000000 + i * 10000 + 1001)},
             {"Exp", norva::Value(0)},
             {"Index", norva::Value("bench_" + std::to_string(i))},
             {"CreateTime", norva::Value(0)},
             {"Skills", norva::Value(norva::Table::make())}})));
    for (int i = 0; i < 3; ++i)
        frame();
    const auto& roster = velkin::gMgrTower()->towerList;
    const std::size_t seated = std::min(roster.size(), menu->towerBase.size());
    for (std::size_t i = 0; i < seated; ++i)
        velkin::gfGetDataBattleTower()->set(norva::Value(static_cast<double>(i + 1)), norva::Value(roster[i]->Index));
    menu->onUpdateList(norva::Args(std::vector<norva::Value>{}));
    for (int i = 0; i < 10; ++i)
        frame();
    double idleUs = 0, idleCpu = 0, idleAllocs = 0;
    measure(600, [](int) {}, idleUs, idleCpu, idleAllocs);

    // Placing: 1,000 lifts of a seated hero by a touch on its figure, each dropped back on its
    // base.
    menu->showTower = true;
    // The bases with a figure to touch, and a point of it.
    std::vector<std::pair<std::size_t, std::pair<double, double>>> figurePoints;
    for (std::size_t i = 0; i < seated; ++i)
        if (auto point = figurePoint(menu->towerBase[i]))
            figurePoints.emplace_back(i, *point);
    auto liftAndDrop = [&](std::size_t k) {
        const auto& [b, point] = figurePoints[k];
        const auto& base = menu->towerBase[b];
        menu->onTouch(point.first, point.second);
        const bool carried = menu->isCarrying();
        menu->onDrag(base.x, base.y);
        menu->onRelease(base.x, base.y);
        // The pools' once-a-tick step: what went back becomes free for the next lift, as
        // between two frames.
        norva::PoolManager::get().update();
        return carried;
    };
    // One lift per base first: a hero's first lift makes the second figure of its kind.
    for (std::size_t k = 0; k < figurePoints.size(); ++k)
        liftAndDrop(k);
    // A figure given back keeps its player with it in the pool: drivers out are figures held,
    // players out are players made (held or cached).
    const long long driversBefore = outOf("cAniDriver"), playersBefore = outOf("cGamePlayer");
    double liftUs = 0, liftAllocs = 0;
    int lifted = 0;
    if (!figurePoints.empty()) {
        const std::uint64_t l0 = bench::allocationCount();
        auto lt0 = Clock::now();
        for (int i = 0; i < 1000; ++i)
            lifted += liftAndDrop(static_cast<std::size_t>(i) % figurePoints.size());
        liftUs = msSince(lt0) * 1000.0 / 1000.0;
        liftAllocs = static_cast<double>(bench::allocationCount() - l0) / 1000.0;
    }
    const long long driversAfter = outOf("cAniDriver"), playersAfter = outOf("cGamePlayer");

    // Still placing, a hero handed over and carried: the figure follows the finger every frame.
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

    std::printf("RESULT %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %zu %.3f %.3f %d %lld %lld %lld %lld\n", idleUs,
                idleCpu, idleAllocs, carryUs, carryCpu, carryAllocs, cycleUs, cycleAllocs, seated, liftUs, liftAllocs,
                lifted, driversBefore, driversAfter, playersBefore, playersAfter);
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
            double v[16] = {};
            int n = std::sscanf(line, "RESULT %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &v[0],
                                &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11],
                                &v[12], &v[13], &v[14], &v[15]);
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
        if (auto r = runChild(self, "hub"); r.size() == 16)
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
    std::printf("seated figures on the idle hub:          %.0f\n", col(8));
    std::printf("lift by the figure and drop on its base: %.1f us each, %.2f allocations each (%.0f of 1,000 lifted)\n",
                col(9), col(10), col(11));
    bool poolsKept = !hub.empty();
    for (const auto& r : hub)
        poolsKept = poolsKept && r[11] > 0 && r[12] == r[13] && r[14] == r[15];
    std::printf("1,000 lifts and drops: figures held %.0f before, %.0f after; players made %.0f before, %.0f after: "
                "%s\n",
                col(12), col(13), col(14), col(15), poolsKept ? "pool counts unchanged" : "POOL COUNTS CHANGED");
    return bare.empty() || title.empty() || start.empty() || hub.empty() || !poolsKept ? 1 : 0;
}
