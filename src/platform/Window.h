#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// The one window with its OpenGL 3.3 core context. Every frame is drawn into an offscreen frame
// buffer of the window's size and then copied to the window, so a capture always reads defined,
// opaque pixels.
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

    // Draws into the frame buffer with the renderer's hook (given the frame size in pixels).
    using RenderHook = std::function<void(int width, int height)>;
    void setRenderHook(RenderHook hook) { m_renderHook = std::move(hook); }
    // Clears, draws, copies the frame to the window and presents it.
    void renderFrame();
    // Writes the last drawn frame as a PNG file.
    [[nodiscard]] bool capture(const std::string& pngPath);
    // The last drawn frame as RGBA8 rows, top row first (alpha as drawn).
    [[nodiscard]] bool readPixels(std::vector<std::uint8_t>& rgba) const;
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
    bool makeFrameBuffer();

    void* m_window = nullptr;  // SDL_Window
    void* m_context = nullptr; // SDL_GLContext
    int m_width = 0;
    int m_height = 0;
    int m_glVersion = 0;
    unsigned m_fbo = 0;
    unsigned m_colour = 0;
    unsigned m_depthStencil = 0;
    std::array<float, 4> m_clear{0, 0, 0, 1};
    RenderHook m_renderHook;
    std::function<void()> m_closeHook;
};

} // namespace plat
