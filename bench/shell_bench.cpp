// The game shell's start and its idle hub, each measured in a fresh process (a boot can run once
// per process): the entry to the title's first frame beside the bare framework's first frame,
// then the hub's idle frame with the global tick, once the loading and the replies are over.
// Headless: offscreen window, dummy audio, a fresh documents folder per run.

#include "entry.h"
#include "games/globals/UserData.h"
#include "games/scenes/SceneLevelSelect.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Application.h"
#include "norva/display/Scene.h"
#include "norva/manager/SceneManager.h"
#include "norva/modules.h"
#include "norva/util/Logger.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/Window.h"
#include "support/ChildBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double cpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// A frame as the run loop makes it: the simulation step, then the drawing.
void frame()
{
    plat::App::get().step();
    plat::App::get().render();
}

void headless()
{
    plat::useSimulationDeviceClock();
    plat::mainQueue::setDeterministic(true);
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

int childBoot()
{
    headless();
    auto t0 = Clock::now();
    velkin::runEntry();
    frame();
    std::printf("RESULT %.3f\n", msSince(t0));
    return 0;
}

int childHub()
{
    headless();
    velkin::runEntry();
    for (int i = 0; i < 45; ++i)
        frame();
    // The title's Start in the local mode; the mission list's reply opens the second hub.
    velkin::gfInitLevelData();
    velkin::reqMsgFunc_getBaseInfo();
    velkin::reqMsgFunc_getVelkinList();
    velkin::reqMsgFunc_getMission();
    velkin::openLevelSelect();
    for (int i = 0; i < 240; ++i)
        frame();
    auto hub = std::dynamic_pointer_cast<velkin::SceneLevelSelect>(norva::SceneManager::get().getCurrentScene());
    if (!hub || hub->isLoading) {
        std::fprintf(stderr, "shell_bench: the hub did not finish loading\n");
        return 1;
    }
    // A drawn frame is timed once the GPU has finished it: the rasteriser's work is the frame's.
    std::vector<double> steps, frames, frameMain, frameCpu, passes;
    for (int i = 0; i < 1200; ++i) {
        const double main0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID), cpu0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        auto t0 = Clock::now();
        plat::App::get().step();
        steps.push_back(msSince(t0) * 1000.0);
        plat::App::get().render();
        plat::Window::get().finishFrame();
        frames.push_back(msSince(t0) * 1000.0);
        frameMain.push_back((cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0) * 1e6);
        frameCpu.push_back((cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1e6);
    }
    // The frame loop's own pass: the step, and a frame only when the picture changed.
    for (int i = 0; i < 1200; ++i) {
        auto t0 = Clock::now();
        plat::App::get().step();
        if (plat::Window::get().renderChangedFrame())
            plat::Window::get().finishFrame();
        passes.push_back(msSince(t0) * 1000.0);
    }
    std::printf("RESULT %.3f %.3f %.3f %.3f %.3f %.3f\n", median(steps), percentile(steps, 0.95), median(frames),
                median(frameMain), median(frameCpu), median(passes));
    return 0;
}

// Runs this program in a child mode with a fresh documents folder; the numbers of its result line.
std::vector<double> runChild(const char* self, const std::string& mode)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velkin-shell-bench-XXXXXX").string();
    char* docs = pattern.data();
    if (!mkdtemp(docs))
        return {};
    const std::string cmd = "VELKIN_DOCUMENTS_DIR=" + std::string(docs) + "/docs " + self + " --child " + mode +
                            " 2>/dev/null";
    std::vector<double> out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, p)) {
            double v[6] = {0, 0, 0, 0, 0, 0};
            int n = std::sscanf(line, "RESULT %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
            if (n >= 1)
                out.assign(v, v + n);
        }
        static_cast<void>(pclose(p));
    }
    static_cast<void>(std::system(("rm -rf " + std::string(docs)).c_str()));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        const std::string mode = argv[2];
        if (mode == "bare")
            return childBare();
        if (mode == "boot")
            return childBoot();
        if (mode == "hub")
            return childHub();
        return 2;
    }
    const std::string selfPath = bench_support::enterStagedRoot("shell_bench", VELKIN_RES_DIR);
    if (selfPath.empty())
        return 1;
    const char* self = selfPath.c_str();

    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 9;
    std::vector<double> bare;
    std::vector<double> boot;
    std::vector<double> hubMedian;
    std::vector<double> hubP95;
    std::vector<double> hubFrame, hubFrameMain, hubFrameCpu, hubPass;
    for (int i = 0; i < runs; ++i) {
        if (auto r = runChild(self, "bare"); !r.empty())
            bare.push_back(r[0]);
        if (auto r = runChild(self, "boot"); !r.empty())
            boot.push_back(r[0]);
    }
    for (int i = 0; i < std::max(3, runs / 3); ++i) {
        if (auto r = runChild(self, "hub"); r.size() == 6) {
            hubMedian.push_back(r[0]);
            hubP95.push_back(r[1]);
            hubFrame.push_back(r[2]);
            hubFrameMain.push_back(r[3]);
            hubFrameCpu.push_back(r[4]);
            hubPass.push_back(r[5]);
        }
    }
    std::printf("runs: %d boots, %zu hub runs of 1200 frames\n", runs, hubMedian.size());
    std::printf("bare framework to its first frame:  median %.1f ms (min %.1f)\n", median(bare),
                bare.empty() ? 0 : *std::min_element(bare.begin(), bare.end()));
    std::printf("game boot to the title's first frame: median %.1f ms (min %.1f)\n", median(boot),
                boot.empty() ? 0 : *std::min_element(boot.begin(), boot.end()));
    std::printf("hub idle step with the tick:        median %.1f us, p95 %.1f us\n", median(hubMedian),
                median(hubP95));
    std::printf("hub idle frame, step and drawing:    median %.1f us wall, %.1f us main-thread CPU, %.1f us process CPU\n",
                median(hubFrame), median(hubFrameMain), median(hubFrameCpu));
    std::printf("hub idle pass, drawing only changes: median %.1f us wall\n", median(hubPass));
    return boot.empty() || bare.empty() || hubMedian.empty() ? 1 : 0;
}
