#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// The one window with its OpenGL 3.3 core context (8 alpha bits, no depth or stencil). Frames are
// drawn straight into the window's back buffer. Reading a frame back is a request: the frame
// drawn after `requestCapture` is read from the back buffer after drawing and before the swap
// (after it the buffer is undefined), and only that frame pays for the read.
class Window {
public:
    static Window& get();

    // Opens the window (hidden under the offscreen video driver) with a GL 3.3 core context.
    [[nodiscard]] bool open(const std::string& title, int width, int height);
    bool isOpen() const { return m_window != nullptr; }
    void close();

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The graphics device's current view size in pixels (the window's drawable size).
    std::pair<int, int> viewSize() const;

    void setClearColor(float r, float g, float b, float a);
    std::array<float, 4> clearColor() const { return m_clear; }

    // Draws with the renderer's hook: the frame in window pixels (width × height) onto a back
    // buffer of target pixels, the viewport doing any scaling between the two.
    using RenderHook = std::function<void(int width, int height, int targetWidth, int targetHeight)>;
    void setRenderHook(RenderHook hook) { m_renderHook = std::move(hook); }
    // Clears, draws, reads the frame back when a capture was requested, and presents it.
    void renderFrame();
    // Says whether the scene would draw a frame other than the one presented last (the
    // renderer's part; the window adds its own changes). Without one every frame is new.
    using ChangeHook = std::function<bool(int width, int height, int targetWidth, int targetHeight)>;
    void setChangeHook(ChangeHook hook) { m_changeHook = std::move(hook); }
    // The frame loop's drawing: renders only when something visible changed since the frame
    // presented last (the scene, the clear colour, the window exposed or resized) or a capture
    // was requested; an unchanged pass presents nothing and leaves the screen as it is. True
    // when a frame was drawn.
    bool renderChangedFrame();
    // The window's contents were lost or resized (exposed, shown, restored): the next pass draws.
    void invalidate() { m_stale = true; }
    // Waits until the GPU has finished everything sent to it (benchmarks time whole frames).
    void finishFrame();
    // Frames drawn and presented since the window opened (tests and benchmarks read it).
    std::uint64_t framesDrawn() const { return m_framesDrawn; }
    // Asks for the next drawn frame to be read back, for `capture` and `readPixels`.
    void requestCapture() { m_captureRequested = true; }
    bool captureRequested() const { return m_captureRequested; }
    // Writes the captured frame as an opaque PNG file; false when the last frame drawn was not
    // captured.
    [[nodiscard]] bool capture(const std::string& pngPath);
    // The captured frame as RGBA8 rows, top row first (alpha as drawn); false when the last frame
    // drawn was not captured.
    [[nodiscard]] bool readPixels(std::vector<std::uint8_t>& rgba) const;
    // The captured frame's size in pixels ({0, 0} when there is none).
    std::pair<int, int> capturedSize() const { return {m_capturedWidth, m_capturedHeight}; }
    // Makes the window's context current again (after another context was used).
    [[nodiscard]] bool makeCurrent();
    // Runs before the context goes, so GL objects are freed while it still exists.
    void setCloseHook(std::function<void()> hook) { m_closeHook = std::move(hook); }

    // "GL_VERSION / GL_RENDERER" of the context, for logs and probes.
    std::string rendererInfo() const;
    // Whether a GL 3.3 (or later) core context came up.
    bool hasGL33() const { return m_glVersion >= 33; }

private:
    Window() = default;
    void readBackBuffer(int width, int height);

    void* m_window = nullptr;  // SDL_Window
    void* m_context = nullptr; // SDL_GLContext
    int m_width = 0;
    int m_height = 0;
    int m_glVersion = 0;
    bool m_captureRequested = false;
    // The captured frame, top row first; its capacity is kept between captures.
    std::vector<std::uint8_t> m_captured;
    std::vector<std::uint8_t> m_bottomUp;
    int m_capturedWidth = 0;
    int m_capturedHeight = 0;
    std::array<float, 4> m_clear{0, 0, 0, 1};
    RenderHook m_renderHook;
    ChangeHook m_changeHook;
    bool m_stale = true;
    std::uint64_t m_framesDrawn = 0;
    std::function<void()> m_closeHook;
};

} // namespace plat
