#pragma once

#include <cstdint>
#include <functional>
#include <optional>

union SDL_Event;

namespace plat {

// The frame driver. One frame is: advance the fixed clock, drain background completions and
// dialog results, pump input, step the action tree once, draw. Real time only decides how
// many frames run per presented image; headless runs step without sleeping.
class App {
public:
    static App& get();

    // Input layers see every window event (after the back button and quit are handled).
    using EventHook = std::function<void(const SDL_Event&)>;
    void setEventHook(EventHook hook) { m_eventHook = std::move(hook); }
    // Runs once per frame where input is pumped, just before the window's events: scripted
    // input enters the frame here.
    using InputSourceHook = std::function<void()>;
    void setInputSourceHook(InputSourceHook hook) { m_inputSourceHook = std::move(hook); }

    // One simulation frame without drawing.
    void step();
    // Draws and presents the current state, changed or not.
    void render();
    // Runs frames until an exit is requested or maxFrames have run; paced runs keep to real
    // time (at most four catch-up frames per image), unpaced runs never sleep. A pass draws
    // only when its picture differs from the one on the screen or a capture asks for it.
    int run(std::optional<std::uint64_t> maxFrames, bool paced);
    // Benchmark tooling: told the cost of every pass of the loop (its steps and its drawing).
    // While one is set each pass waits for the GPU to finish its frame before it is timed, so
    // the drawing is counted whole.
    struct PassTiming {
        double wallSeconds = 0;
        // CPU time of the main thread, and of the whole process (the GL driver's threads too).
        double threadCpuSeconds = 0;
        double processCpuSeconds = 0;
        bool drawn = false;
    };
    using FrameTimeRecorder = std::function<void(std::uint64_t frame, const PassTiming& timing)>;
    void setFrameTimeRecorder(FrameTimeRecorder recorder) { m_frameTimeRecorder = std::move(recorder); }

    // Has the last frame a run draws captured (for a screenshot after the run).
    void setCaptureLastFrame(bool capture) { m_captureLastFrame = capture; }
    // Test tooling: asked before each pass is drawn whether to read it back (by the clock's frame
    // number, as input scripts count), then told once it was, while the capture is still there.
    using CaptureWanted = std::function<bool(std::uint64_t frame)>;
    using CaptureTaken = std::function<void(std::uint64_t frame)>;
    void setCaptureHooks(CaptureWanted wanted, CaptureTaken taken)
    {
        m_captureWanted = std::move(wanted);
        m_captureTaken = std::move(taken);
    }

    void requestExit(int code);
    bool exitRequested() const { return m_exitRequested; }
    int exitCode() const { return m_exitCode; }
    void clearExit()
    {
        m_exitRequested = false;
        m_exitCode = 0;
    }

    // Frames that have run, and frames per real second over the last second.
    std::uint64_t framesRun() const { return m_frames; }
    double currentFrameRate() const { return m_fps; }

private:
    App() = default;
    void pumpEvents();

    EventHook m_eventHook;
    InputSourceHook m_inputSourceHook;
    FrameTimeRecorder m_frameTimeRecorder;
    CaptureWanted m_captureWanted;
    CaptureTaken m_captureTaken;
    bool m_captureLastFrame = false;
    bool m_exitRequested = false;
    int m_exitCode = 0;
    std::uint64_t m_frames = 0;
    double m_fps = 0;
};

} // namespace plat
