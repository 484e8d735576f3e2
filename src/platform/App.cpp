/*
 * Drives the program in passes: one or more fixed steps, then at most one drawing of the window.
 * Within a step the clock moves first, then queued work, transfers, dialogs and input run, and the
 * actions come last, so they already see the input of the same step. The loop ends at an exit
 * request or at the step limit and returns the exit code.
 */
#include "platform/App.h"

#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/CurlHttpTask.h"
#include "platform/Guard.h"
#include "platform/MainQueue.h"
#include "platform/System.h"
#include "platform/Window.h"

#include <SDL.h>
#include <chrono>
#include <ctime>
#include <thread>

namespace plat {

namespace {

double cpuSeconds(clockid_t clock)
{
    timespec ts{};
    if (clock_gettime(clock, &ts) != 0)
        return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace

App& App::get()
{
    static App a;
    return a;
}

void App::pumpEvents()
{
    // Runs before the video check, so injected input also works without a window.
    if (m_inputSourceHook)
        m_inputSourceHook();
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // Quit and back presses are consumed here and never reach the event hook. Key repeats are
        // not, so holding the back key counts as one press.
        if (ev.type == SDL_QUIT) {
            requestExit(0);
            continue;
        }
        if (ev.type == SDL_KEYDOWN && !ev.key.repeat &&
            (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)) {
            backButton::press();
            continue;
        }
        if (ev.type == SDL_WINDOWEVENT) {
            // These changes may leave the old picture stale, and the loop draws only when
            // something changed. The event still goes on to the hook.
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                Window::get().invalidate();
                break;
            default:
                break;
            }
        }
        if (m_eventHook)
            m_eventHook(ev);
    }
}

void App::step()
{
    Clock::advance();
    // Each stage calls code above the platform; one that fails is logged and the frame goes on.
    mainQueue::drain();
    guard("App::step http", curlHttp::frame);
    guard("App::step dialogs", dialog::process);
    guard("App::step events", [this] { pumpEvents(); });
    // The actions get the same dt however late the frame is; run() makes up lost time with more
    // steps, not longer ones.
    guard("App::step actions", [] { ActionRoot::current().step(Clock::STEP); });
    ++m_frames;
}

void App::render()
{
    Window::get().renderFrame();
}

// The limit counts steps, not passes, and a limit of 0 runs none. Without pacing each pass takes
// one step and never sleeps.
int App::run(std::optional<std::uint64_t> maxFrames, bool paced)
{
    using clock = std::chrono::steady_clock;
    const auto stepDuration = std::chrono::duration<double>(Clock::STEP);
    auto next = clock::now();
    auto fpsStart = clock::now();
    std::uint64_t fpsFrames = 0;
    std::uint64_t ran = 0;
    while (!m_exitRequested && (!maxFrames || ran < *maxFrames)) {
        const auto passStart = clock::now();
        const double threadStart = m_frameTimeRecorder ? cpuSeconds(CLOCK_THREAD_CPUTIME_ID) : 0;
        const double processStart = m_frameTimeRecorder ? cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) : 0;
        int steps = 0;
        // A late paced pass steps up to four times before drawing. If it starts 2.5 steps behind
        // and the steps take no time, it runs three and is then half a step early.
        do {
            step();
            ++ran;
            ++steps;
            ++fpsFrames;
            // Advances from the previous deadline rather than from now, so small sleep errors do
            // not add up.
            next += std::chrono::duration_cast<clock::duration>(stepDuration);
        } while (paced && steps < 4 && clock::now() >= next && !m_exitRequested &&
                 (!maxFrames || ran < *maxFrames));
        // After a long stall the backlog is dropped; otherwise the following passes would run in
        // fast motion until they had caught up.
        if (paced && clock::now() > next + std::chrono::duration_cast<clock::duration>(stepDuration * 4))
            next = clock::now();
        // Repeats the loop's end conditions to recognise the last pass, since the capture must be
        // requested before that pass draws.
        if (m_captureLastFrame && (m_exitRequested || (maxFrames && ran >= *maxFrames)))
            Window::get().requestCapture();
        // Asked once per pass, so frames stepped over while catching up are not offered for
        // capture.
        const bool wanted = m_captureWanted && m_captureWanted(Clock::frame());
        if (wanted)
            Window::get().requestCapture();
        // Every pass steps; only a pass whose picture changed (or that must be captured) draws.
        const bool drawn = Window::get().renderChangedFrame();
        if (wanted && m_captureTaken)
            m_captureTaken(Clock::frame());
        if (m_frameTimeRecorder) {
            // Finishing comes before the clocks are read, so its time is included in the pass.
            if (drawn)
                Window::get().finishFrame();
            PassTiming timing;
            timing.wallSeconds = std::chrono::duration<double>(clock::now() - passStart).count();
            timing.threadCpuSeconds = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
            timing.processCpuSeconds = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
            timing.drawn = drawn;
            m_frameTimeRecorder(Clock::frame(), timing);
        }
        auto now = clock::now();
        double span = std::chrono::duration<double>(now - fpsStart).count();
        if (span >= 1) {
            // Counts steps, not drawn pictures: 60 steps in 1.25 seconds give 48.
            m_fps = static_cast<double>(fpsFrames) / span;
            fpsFrames = 0;
            fpsStart = now;
        }
        if (paced && next > now)
            std::this_thread::sleep_until(next);
    }
    return m_exitCode;
}

void App::requestExit(int code)
{
    // The first request decides the exit code. The pass under way still goes on to its drawing
    // stage.
    if (m_exitRequested)
        return;
    m_exitRequested = true;
    m_exitCode = code;
}

} // namespace plat
