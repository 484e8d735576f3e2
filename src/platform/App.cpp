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
#include <thread>

namespace plat {

App& App::get()
{
    static App a;
    return a;
}

void App::pumpEvents()
{
    if (m_inputSourceHook)
        m_inputSourceHook();
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) {
            requestExit(0);
            continue;
        }
        if (ev.type == SDL_KEYDOWN && !ev.key.repeat &&
            (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)) {
            backButton::press();
            continue;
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
    guard("App::step actions", [] { ActionRoot::current().step(Clock::STEP); });
    ++m_frames;
}

void App::render()
{
    Window::get().renderFrame();
}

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
        int steps = 0;
        do {
            step();
            ++ran;
            ++steps;
            ++fpsFrames;
            next += std::chrono::duration_cast<clock::duration>(stepDuration);
        } while (paced && steps < 4 && clock::now() >= next && !m_exitRequested &&
                 (!maxFrames || ran < *maxFrames));
        if (paced && clock::now() > next + std::chrono::duration_cast<clock::duration>(stepDuration * 4))
            next = clock::now();
        if (m_captureLastFrame && (m_exitRequested || (maxFrames && ran >= *maxFrames)))
            Window::get().requestCapture();
        const bool wanted = m_captureWanted && m_captureWanted(Clock::frame());
        if (wanted)
            Window::get().requestCapture();
        render();
        if (wanted && m_captureTaken)
            m_captureTaken(Clock::frame());
        auto now = clock::now();
        if (m_frameTimeRecorder)
            m_frameTimeRecorder(Clock::frame(), std::chrono::duration<double>(now - passStart).count());
        double span = std::chrono::duration<double>(now - fpsStart).count();
        if (span >= 1) {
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
    if (m_exitRequested)
        return;
    m_exitRequested = true;
    m_exitCode = code;
}

} // namespace plat
