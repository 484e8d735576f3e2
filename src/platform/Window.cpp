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
    if (m_window)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError(std::string("cannot start the video system: ") + SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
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
    m_window = win;
    m_context = ctx;
    m_width = width;
    m_height = height;
    m_glVersion = epoxy_gl_version();
    SDL_GL_SetSwapInterval(offscreen ? 0 : 1);
    if (m_glVersion < 33)
        logError("the OpenGL context is older than 3.3: " + rendererInfo());
    if (!makeFrameBuffer()) {
        close();
        return false;
    }
    return true;
}

bool Window::makeFrameBuffer()
{
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glGenRenderbuffers(1, &m_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_width, m_height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    glGenRenderbuffers(1, &m_depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_width, m_height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("the offscreen frame buffer is incomplete: " + std::to_string(status));
        return false;
    }
    return true;
}

void Window::close()
{
    if (m_context) {
        // The clean-up runs whether or not the context can still be made current.
        static_cast<void>(makeCurrent());
        if (m_closeHook)
            m_closeHook();
        if (m_fbo)
            glDeleteFramebuffers(1, &m_fbo);
        if (m_colour)
            glDeleteRenderbuffers(1, &m_colour);
        if (m_depthStencil)
            glDeleteRenderbuffers(1, &m_depthStencil);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    }
    if (m_window)
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    m_fbo = m_colour = m_depthStencil = 0;
    m_context = nullptr;
    m_window = nullptr;
    m_width = m_height = 0;
}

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
    m_clear = {r, g, b, a};
}

void Window::renderFrame()
{
    if (!m_window)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_width, m_height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(m_clear[0], m_clear[1], m_clear[2], m_clear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (m_renderHook)
        m_renderHook(m_width, m_height);
    auto [dw, dh] = viewSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window));
}

bool Window::readPixels(std::vector<std::uint8_t>& rgba) const
{
    if (!m_window)
        return false;
    const std::size_t row = static_cast<std::size_t>(m_width) * 4;
    std::vector<std::uint8_t> bottomUp(row * m_height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(bottomUp.size());
    for (int y = 0; y < m_height; ++y)
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(m_height - 1 - y) * row, row,
                    rgba.data() + static_cast<std::size_t>(y) * row);
    return true;
}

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
    std::vector<unsigned char> pixels(static_cast<std::size_t>(m_width) * m_height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        logError(std::string("capture: ") + SDL_GetError());
        return false;
    }
    // GL rows run bottom-up; the image's top-down. The frame is shown opaque, so is the file.
    const std::size_t row = static_cast<std::size_t>(m_width) * 4;
    for (int y = 0; y < m_height; ++y) {
        unsigned char* dst = static_cast<unsigned char*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
        const unsigned char* src = pixels.data() + static_cast<std::size_t>(m_height - 1 - y) * row;
        for (std::size_t i = 0; i < row; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    int rc = IMG_SavePNG(surface, pngPath.c_str());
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
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

} // namespace plat
