/*
 * Opens one SDL window with an OpenGL context, draws frames into it through hooks and keeps a copy
 * of a frame on request. open() must succeed before anything can be drawn; renderChangedFrame()
 * then decides whether a pass is needed and hands over to renderFrame(), which clears, calls the
 * render hook, reads back if asked and swaps. readPixels() and capture() work from the stored
 * copy, never from the live buffer, so they depend on a request made before the frame was drawn.
 */
#include "platform/Window.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>
#include <algorithm>
#include <vector>

namespace plat {

Window& Window::get()
{
    static Window w;
    return w;
}

bool Window::open(const std::string& title, int width, int height)
{
    // A second open keeps the existing window and ignores the new title and size.
    if (m_window)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError(std::string("cannot start the video system: ") + SDL_GetError());
        return false;
    }
    // SDL uses these attributes when it creates the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Captures and readPixels give alpha as drawn.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    const char* driver = SDL_GetCurrentVideoDriver();
    bool offscreen = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    if (!offscreen)
        flags |= SDL_WINDOW_SHOWN;
    SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       flags);
    if (!win) {
        logError(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        logError(std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(win);
        return false;
    }
    // Stored only once both exist, so a failed open leaves the object closed and an open window
    // has a context.
    m_window = win;
    m_context = ctx;
    m_width = width;
    m_height = height;
    // Needs the current context that SDL_GL_CreateContext has just set. epoxy codes the version as
    // 10 × major + minor, so 3.3 reads 33.
    m_glVersion = epoxy_gl_version();
    // Offscreen frames run unpaced; a visible window asks the swap to wait for the display's
    // refresh.
    SDL_GL_SetSwapInterval(offscreen ? 0 : 1);
    // An older context is only logged and open() still returns true; hasGL33() tells the caller.
    if (m_glVersion < 33)
        logError("the OpenGL context is older than 3.3: " + rendererInfo());
    int alpha = 0;
    if (SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha) != 0 || alpha < 8)
        logWarn("the window's frame buffer has " + std::to_string(alpha) +
                   " alpha bits; read-back frames lose their alpha");
    return true;
}

// The order matters: the hook needs the context, and the context goes before its window. Without
// an open window this only resets the fields, so calling it twice does no harm. Leaving m_stale
// true makes the first pass after a reopen draw.
void Window::close()
{
    if (m_context) {
        // The clean-up runs whether or not the context can still be made current.
        static_cast<void>(makeCurrent());
        if (m_closeHook)
            m_closeHook();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    }
    if (m_window)
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    m_captureRequested = false;
    m_captured.clear();
    m_capturedWidth = m_capturedHeight = 0;
    m_context = nullptr;
    m_window = nullptr;
    m_width = m_height = 0;
    m_stale = true;
}

// Asked from SDL on every call, so a resize shows here, while m_width and m_height keep the size
// given to open().
std::pair<int, int> Window::viewSize() const
{
    if (!m_window)
        return {0, 0};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &w, &h);
    return {w, h};
}

void Window::setClearColor(float r, float g, float b, float a)
{
    const std::array<float, 4> clear{r, g, b, a};
    // Setting the same colour again does not force a redraw.
    if (clear != m_clear)
        m_stale = true;
    m_clear = clear;
}

bool Window::renderChangedFrame()
{
    if (!m_window)
        return false;
    // Always asked, even when the frame draws anyway: the renderer keeps what it built.
    auto [dw, dh] = viewSize();
    // With no change hook every pass counts as changed.
    const bool sceneChanged = !m_changeHook || m_changeHook(m_width, m_height, dw, dh);
    if (!sceneChanged && !m_stale && !m_captureRequested) {
        // Nothing was drawn, so nothing was captured either.
        m_capturedWidth = m_capturedHeight = 0;
        return false;
    }
    renderFrame();
    return true;
}

void Window::renderFrame()
{
    if (!m_window)
        return;
    auto [dw, dh] = viewSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(m_clear[0], m_clear[1], m_clear[2], m_clear[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    // Cleared before the render hook runs, so an invalidate() called from inside the hook still
    // makes the next pass draw.
    m_stale = false;
    if (m_renderHook)
        m_renderHook(m_width, m_height, dw, dh);
    // A frame drawn without a request leaves nothing to read: a stale frame would pass for it.
    m_capturedWidth = m_capturedHeight = 0;
    if (m_captureRequested) {
        // A request serves one frame. It is tested after the render hook, so a request made by the
        // hook applies to the frame being drawn.
        m_captureRequested = false;
        readBackBuffer(dw, dh);
    }
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window));
    // The offscreen driver's swap hands nothing on: unflushed, the software rasteriser keeps
    // every frame's commands and buffers queued, hundreds of MB over an unpaced battle.
    glFlush();
    ++m_framesDrawn;
}

// Blocks until the GPU is done; without a context it returns at once.
void Window::finishFrame()
{
    if (m_context)
        glFinish();
}

// OpenGL returns the bottom row first, so the rows are copied in reverse: with a height of 3, row
// 0 comes from row 2 of m_bottomUp. An empty view returns early and leaves the captured size at
// the 0 set by renderFrame(), which readers take as no capture.
void Window::readBackBuffer(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    m_bottomUp.resize(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Packs rows without padding, as the size of m_bottomUp assumes. An alignment of 8 left by
    // other code would stretch a row 3 pixels wide from 12 bytes to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_bottomUp.data());
    m_captured.resize(m_bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(m_bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    m_captured.data() + static_cast<std::size_t>(y) * row);
    m_capturedWidth = width;
    m_capturedHeight = height;
}

bool Window::readPixels(std::vector<std::uint8_t>& rgba) const
{
    if (!m_window || m_capturedWidth == 0) {
        logError("readPixels: the last frame drawn was not captured (request a capture before drawing it)");
        return false;
    }
    // A copy, so the frame can be read again or saved afterwards; on failure rgba is left
    // untouched.
    rgba = m_captured;
    return true;
}

// False means that there is no open window or that SDL refused the switch.
bool Window::makeCurrent()
{
    if (!m_window || !m_context)
        return false;
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_window), static_cast<SDL_GLContext>(m_context)) == 0;
}

bool Window::capture(const std::string& pngPath)
{
    if (!m_window) {
        logError("capture: no window is open");
        return false;
    }
    if (m_capturedWidth == 0) {
        logError("capture: the last frame drawn was not captured (request a capture before drawing it)");
        return false;
    }
    // On a little-endian machine ABGR8888 lies in memory as R, G, B, A, the byte order of
    // m_captured.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, m_capturedWidth, m_capturedHeight, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        logError(std::string("capture: ") + SDL_GetError());
        return false;
    }
    // The frame is shown opaque, so is the file.
    const std::size_t row = static_cast<std::size_t>(m_capturedWidth) * 4;
    for (int y = 0; y < m_capturedHeight; ++y) {
        // Steps by the surface's pitch, which may be larger than the row of pixels; the source
        // rows have no padding.
        unsigned char* dst = static_cast<unsigned char*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
        const unsigned char* src = m_captured.data() + static_cast<std::size_t>(y) * row;
        for (std::size_t i = 0; i < row; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    int rc = IMG_SavePNG(surface, pngPath.c_str());
    // Freed before the result is tested, so a failed write releases it too.
    SDL_FreeSurface(surface);
    if (rc != 0) {
        logError("capture: cannot write " + pngPath + ": " + IMG_GetError());
        return false;
    }
    return true;
}

std::string Window::rendererInfo() const
{
    if (!m_context)
        return "no context";
    // glGetString can return null, for instance when no context is current, and a std::string must
    // not be built from null.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

} // namespace plat
