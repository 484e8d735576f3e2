/*
 * Times the same moving-quad scene along several drawing paths, at quad counts from 0 to 50000.
 * Each benchmark sets up its scene or rig, runs a few frames that are not measured, times the rest
 * and then writes counters and, where GL is used, a label. The quads follow from the frame number
 * through position(), so the paths share one motion formula. The plat window and the render table
 * manager are process-wide: benchmarks that draw through them make the window current first and
 * hand back an empty table at the end.
 */
#include "platform/GLRenderer.h"
#include "platform/Layer.h"
#include "platform/RenderTable.h"
#include "platform/Texture.h"
#include "platform/Window.h"
#include "support/AllocCounter.h"
#include "support/Frames.h"
#include "support/SpriteScene.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <vector>

// N moving 32 × 32 quads from one 256 × 256 atlas of 64 tiles, drawn offscreen at 960 × 640 with
// glFinish every frame: our renderer against a minimal raw GL 3.3 program drawing the same
// scene (one streamed vertex buffer, one draw call: the practical ceiling), alternating in one
// run; SDL's own GL renderer (one batched SDL_RenderGeometry, and SDL_RenderCopy per quad with
// batching off); and our CPU side alone with no GL at all.

namespace {

using namespace bench::spritescene;


using bench::reportFps;

void BM_OurRenderer(benchmark::State& state)
{
    // Called even when an earlier benchmark opened the window: it also makes the context current
    // again, which matters after an SDL rig has run with a context of its own.
    if (!bench::openWindow("sprite bench", VIEW_W, VIEW_H)) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    Scene scene(static_cast<int>(state.range(0)));
    plat::renderManager::setRenderTable(scene.table);
    int frame = 0;
    // Five frames outside the measurement, so first-use work such as buffer growth lands neither
    // in the time nor in the allocation count, whose baseline is read after them.
    for (int i = 0; i < 5; ++i) {
        scene.move(frame++);
        plat::Window::get().renderFrame();
        glFinish();
    }
    const std::uint64_t before = bench::allocationCount();
    const std::uint64_t frames = bench::measureFrames(state, [&] {
        scene.move(frame++);
        plat::Window::get().renderFrame();
        // GL calls may return before the drawing is done. Waiting here charges each frame with its
        // own rendering instead of letting work pile up past the timed loop.
        glFinish();
    });
    bench::reportFrames(state, frames, bench::allocationCount() - before);
    state.counters["batches"] = plat::GLRenderer::get().lastFrame().batches;
    state.SetLabel(plat::Window::get().rendererInfo());
    // The scene dies when this function returns, so the manager is given an empty table first.
    plat::renderManager::setRenderTable({});
}

// The ceiling: the same scene as a hand-written GL program would draw it. Every frame it writes
// N quads (clip-space position, uv, premultiplied colour: 20 bytes a vertex) into one orphaned
// buffer and draws them with one call through a static index buffer, into the window's frame
// buffer, then swaps, as our window does.
class RawGl {
public:
    // Builds the program, atlas texture, static indices and vertex layout once, leaving frame() to
    // fill and upload vertices. A GL context must already be current, here and in the destructor.
    explicit RawGl(int n) : m_n(n)
    {
        const char* vs = "#version 330 core\n"
                         "layout(location = 0) in vec2 position;\n"
                         "layout(location = 1) in vec2 uv;\n"
                         "layout(location = 2) in vec4 color;\n"
                         "out vec2 vUV;\nout vec4 vColor;\n"
                         "void main() { gl_Position = vec4(position, 0.0, 1.0); vUV = uv; vColor = color; }\n";
        const char* fs = "#version 330 core\n"
                         "uniform sampler2D uTex;\nin vec2 vUV;\nin vec4 vColor;\nout vec4 fragColor;\n"
                         "void main() { fragColor = texture(uTex, vUV) * vColor; }\n";
        m_program = glCreateProgram();
        for (auto [stage, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            GLuint sh = glCreateShader(stage);
            glShaderSource(sh, 1, &text, nullptr);
            glCompileShader(sh);
            glAttachShader(m_program, sh);
            // The shader is attached, so this only marks it for deletion; GL frees it when the
            // program goes.
            glDeleteShader(sh);
        }
        glLinkProgram(m_program);
        GLint linked = GL_FALSE;
        glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
        // The link status covers the compile steps too, since a program with a stage that failed
        // to compile cannot link.
        m_ok = linked == GL_TRUE;

        // The same premultiplied atlas, linearly filtered, as ours draws.
        auto px = atlasPixels();
        // Scales red, green and blue by alpha and leaves alpha alone. Adding 127 rounds to
        // nearest: 251 at alpha 128 gives (32128 + 127) / 255 = 126, where plain truncation would
        // give 125. At alpha 255 the colour is unchanged.
        for (std::size_t i = 0; i < px.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                px[i + c] = static_cast<std::uint8_t>((px[i + c] * px[i + 3] + 127) / 255);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        // Needed, not just a matter of looks: the default minifying filter expects mipmaps, and
        // with level 0 alone the texture would be incomplete and not sample the atlas.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ATLAS, ATLAS, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindTexture(GL_TEXTURE_2D, 0);

        glGenVertexArrays(1, &m_vao);
        glBindVertexArray(m_vao);
        glGenBuffers(1, &m_vbo);
        glGenBuffers(1, &m_ibo);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        // The vertex array object records this binding, so it must be made while m_vao is bound;
        // frame() then gets the indices back by binding m_vao alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
        // Six indices a quad, offset by the quad's first vertex: quad 2 starts at vertex 8. They
        // are 32 bits wide because 50000 quads have 200000 vertices, more than 16 bits can
        // address.
        std::vector<std::uint32_t> indices(static_cast<std::size_t>(n) * 6);
        for (int q = 0; q < n; ++q)
            for (int k = 0; k < 6; ++k)
                indices[static_cast<std::size_t>(q) * 6 + k] = static_cast<std::uint32_t>(q * 4) + plat::QUAD_INDEX[k];
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                     GL_STATIC_DRAW);
        auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
        glEnableVertexAttribArray(0);
        // Each attribute pointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the
        // call, so m_vbo has to be bound by now even though it holds no data yet.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
        glEnableVertexAttribArray(2);
        // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, r)));
        glBindVertexArray(0);
        // Sized once for the object's life, so frame() overwrites the vertices in place without
        // allocating.
        m_vertices.resize(static_cast<std::size_t>(n) * 4);
    }
    ~RawGl()
    {
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_ibo);
        glDeleteVertexArrays(1, &m_vao);
        glDeleteTextures(1, &m_texture);
        glDeleteProgram(m_program);
    }
    bool ok() const { return m_ok; }

    // Writes the quads for frame f, uploads and draws them, then swaps. It does not wait for GL to
    // finish; the caller does that with glFinish.
    void frame(int f)
    {
        // Pixels to clip space, with y flipped because view y runs down: x 0 to 960 becomes -1 to
        // 1, y 0 to 640 becomes 1 to -1.
        const float sx = 2.0f / VIEW_W, sy = -2.0f / VIEW_H;
        const float du = SIDE / float(ATLAS);
        for (int i = 0; i < m_n; ++i) {
            float x, y;
            position(i, f, x, y);
            // Tiles repeat after 64 quads. Quad 75 takes tile 11, which is column 3, row 1, so
            // with du = 0.125 its corner is u0 = 0.375, v0 = 0.125.
            const int t = i % (TILES_PER_ROW * TILES_PER_ROW);
            const float u0 = (t % TILES_PER_ROW) * du, v0 = (t / TILES_PER_ROW) * du;
            const float x0 = x * sx - 1, y0 = y * sy + 1, x1 = (x + SIDE) * sx - 1, y1 = (y + SIDE) * sy + 1;
            Vertex* v = &m_vertices[static_cast<std::size_t>(i) * 4];
            v[0] = {x0, y0, u0, v0, 255, 255, 255, 255};
            v[1] = {x1, y0, u0 + du, v0, 255, 255, 255, 255};
            v[2] = {x1, y1, u0 + du, v0 + du, 255, 255, 255, 255};
            v[3] = {x0, y1, u0, v0 + du, 255, 255, 255, 255};
        }
        // Framebuffer, viewport, scissor, program and blending are set again on each call, because
        // the other renderer draws between blocks and may leave them different. The scissor test
        // matters even to the clear, which it would clip.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, VIEW_W, VIEW_H);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // With no quads the clear and the swap still happen, so size 0 measures the bare cost of a
        // frame.
        if (m_n > 0) {
            glUseProgram(m_program);
            glBindVertexArray(m_vao);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m_texture);
            glEnable(GL_BLEND);
            // The source factor is one because the atlas colours already carry their alpha;
            // multiplying by it again would darken the soft tile edges.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glBlendEquation(GL_FUNC_ADD);
            glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
            // Respecifies the whole store rather than updating part of it, so the driver can
            // supply fresh memory instead of waiting for a draw still reading the old data.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)),
                         m_vertices.data(), GL_STREAM_DRAW);
            glDrawElements(GL_TRIANGLES, m_n * 6, GL_UNSIGNED_INT, nullptr);
            glBindVertexArray(0);
        }
        SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
    }

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    int m_n;
    bool m_ok = false;
    GLuint m_program = 0, m_texture = 0, m_vao = 0, m_vbo = 0, m_ibo = 0;
    std::vector<Vertex> m_vertices;
};

// Takes its own copy because it sorts. An even count averages the two middle values, so 4, 1, 3, 2
// gives 2.5; an empty list gives 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Ours and the raw program in turn, a block of frames each per iteration, so that both see the
// same machine state; the figures are the medians of the blocks' mean frame times, and the
// ratio is ours / raw in frame rate (1 is the ceiling).
void BM_OursAgainstRawGl(benchmark::State& state)
{
    if (!bench::openWindow("sprite bench", VIEW_W, VIEW_H)) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    RawGl raw(n);
    if (!raw.ok()) {
        state.SkipWithError("the raw GL program did not build");
        return;
    }
    Scene scene(n);
    plat::renderManager::setRenderTable(scene.table);
    // Larger scenes get shorter blocks to keep the run time in hand. Over 15 iterations each
    // renderer is timed for 600 frames at 1000 quads and for 90 at 50000.
    const int block = n >= 50000 ? 6 : n >= 10000 ? 15 : 40;
    int frame = 0;
    // Neither this nor theirs advances the frame number; the loops that call them do, so the
    // warm-up shows both renderers the same frames.
    auto ours = [&] {
        scene.move(frame);
        plat::Window::get().renderFrame();
        glFinish();
    };
    auto theirs = [&] {
        raw.frame(frame);
        glFinish();
    };
    for (int i = 0; i < 5; ++i, ++frame) {
        ours();
        theirs();
    }
    using clock = std::chrono::steady_clock;
    // Returns the mean milliseconds a frame over one block. The frame number runs on from block to
    // block, so the motion never restarts.
    auto timeBlock = [&](auto&& once) {
        const auto t0 = clock::now();
        for (int i = 0; i < block; ++i, ++frame)
            once();
        return std::chrono::duration<double, std::milli>(clock::now() - t0).count() / block;
    };
    std::vector<double> oursMs, rawMs;
    for (auto _ : state) {
        // Who goes first alternates too.
        if (oursMs.size() % 2 == 0) {
            oursMs.push_back(timeBlock(ours));
            rawMs.push_back(timeBlock(theirs));
        } else {
            rawMs.push_back(timeBlock(theirs));
            oursMs.push_back(timeBlock(ours));
        }
    }
    const double o = median(oursMs), r = median(rawMs);
    state.counters["ours_ms"] = o;
    state.counters["raw_ms"] = r;
    // Frame rate is the inverse of frame time, hence raw over ours: 2 ms against 1.5 ms gives
    // 0.75.
    state.counters["ours_over_raw"] = o > 0 ? r / o : 0;
    state.SetLabel(plat::Window::get().rendererInfo());
    plat::renderManager::setRenderTable({});
}

void BM_CpuSideOnly(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    bench::CpuFrame cpu;
    int frame = 0;
    // The draw's own share of the frame, apart from moving the scene, in thread CPU time.
    double drawSeconds = 0;
    // Counts only the time the calling thread spends on a CPU, so waiting and other threads stay
    // out of it.
    auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    auto once = [&] {
        scene.move(frame++);
        const double t0 = cpuNow();
        cpu.draw(scene.table, VIEW_W, VIEW_H);
        drawSeconds += cpuNow() - t0;
    };
    for (int i = 0; i < 5; ++i)
        once();
    // Drops what the warm-up frames added, so the sum covers just the frames that measureFrames
    // counts.
    drawSeconds = 0;
    const std::uint64_t before = bench::allocationCount();
    const std::uint64_t frames = bench::measureFrames(state, once);
    bench::reportFrames(state, frames, bench::allocationCount() - before);
    state.counters["draw_cpu_ms"] = frames ? drawSeconds * 1e3 / static_cast<double>(frames) : 0;
    state.counters["batches"] = static_cast<double>(cpu.batches.size());
}

// SDL's own accelerated renderer on a window of its own.
struct SdlRig {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* atlas = nullptr;
    std::string name;

    // On failure it returns early with the later members still null; ok() reports that and the
    // destructor frees only what was made.
    explicit SdlRig(bool batching)
    {
        // The hints come first because SDL reads driver and batching when the renderer is created,
        // and the scale quality when the texture is.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, batching ? "1" : "0");
        // The same filtering as ours: the texture managers' default is linear.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window = SDL_CreateWindow("sdl bench", 0, 0, VIEW_W, VIEW_H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window)
            return;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer)
            return;
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        name = info.name ? info.name : "?";
        auto px = atlasPixels();
        // SDL blends straight alpha: give it the straight atlas.
        atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, ATLAS, ATLAS);
        SDL_UpdateTexture(atlas, nullptr, px.data(), ATLAS * 4);
        SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    }
    ~SdlRig()
    {
        // The texture goes first: destroying the renderer also destroys its textures, which would
        // leave this pointer dangling.
        if (atlas)
            SDL_DestroyTexture(atlas);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
    }
    bool ok() const { return renderer && atlas; }
};

void BM_SdlRenderGeometry(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    SdlRig rig(true);
    if (!rig.ok()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::vector<SDL_Vertex> vertices(static_cast<std::size_t>(n) * 4);
    std::vector<int> indices(static_cast<std::size_t>(n) * 6);
    for (int i = 0; i < n; ++i) {
        const int b = i * 4;
        // Two triangles sharing the diagonal from corner 0 to corner 2; quad 1 gives 4, 5, 6, 4,
        // 6, 7. The indices stay fixed while the vertices are rewritten each frame.
        const int idx[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(idx, idx + 6, indices.begin() + i * 6);
    }
    int frame = 0;
    auto once = [&] {
        ++frame;
        for (int i = 0; i < n; ++i) {
            float x, y;
            position(i, frame, x, y);
            int t = i % (TILES_PER_ROW * TILES_PER_ROW);
            float u0 = (t % TILES_PER_ROW) * SIDE / float(ATLAS),
                  v0 = (t / TILES_PER_ROW) * SIDE / float(ATLAS);
            float u1 = u0 + SIDE / float(ATLAS), v1 = v0 + SIDE / float(ATLAS);
            SDL_Vertex* v = &vertices[static_cast<std::size_t>(i) * 4];
            const SDL_Color white{255, 255, 255, 255};
            // SDL takes view pixels with y running down, so positions go in as they are, without
            // the clip-space step of the raw program.
            v[0] = {{x, y}, white, {u0, v0}};
            v[1] = {{x + SIDE, y}, white, {u1, v0}};
            v[2] = {{x + SIDE, y + SIDE}, white, {u1, v1}};
            v[3] = {{x, y + SIDE}, white, {u0, v1}};
        }
        SDL_SetRenderDrawColor(rig.renderer, 0, 0, 0, 255);
        SDL_RenderClear(rig.renderer);
        SDL_RenderGeometry(rig.renderer, rig.atlas, vertices.data(), n * 4, indices.data(), n * 6);
        SDL_RenderPresent(rig.renderer);
        glFinish();
    };
    for (int i = 0; i < 5; ++i)
        once();
    reportFps(state, bench::measureFrames(state, once));
    state.SetLabel(rig.name);
}

void BM_SdlRenderCopyPerQuad(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    SdlRig rig(false);
    if (!rig.ok()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    int frame = 0;
    auto once = [&] {
        ++frame;
        SDL_SetRenderDrawColor(rig.renderer, 0, 0, 0, 255);
        SDL_RenderClear(rig.renderer);
        for (int i = 0; i < n; ++i) {
            float x, y;
            position(i, frame, x, y);
            int t = i % (TILES_PER_ROW * TILES_PER_ROW);
            // The source rectangle is in atlas pixels, not 0 to 1 coordinates: tile 11 starts at x
            // 96, y 32.
            SDL_Rect src{(t % TILES_PER_ROW) * SIDE, (t / TILES_PER_ROW) * SIDE, SIDE, SIDE};
            SDL_FRect dst{x, y, SIDE, SIDE};
            SDL_RenderCopyF(rig.renderer, rig.atlas, &src, &dst);
        }
        SDL_RenderPresent(rig.renderer);
        glFinish();
    };
    for (int i = 0; i < 2; ++i)
        once();
    reportFps(state, bench::measureFrames(state, once));
    state.SetLabel(rig.name);
}

} // namespace

// An empty frame first: the fixed cost of a frame, which the ratios at small N reflect.
void sizes(benchmark::internal::Benchmark* b)
{
    for (int n : {0, 1000, 10000, 50000})
        b->Arg(n);
    // Wall-clock time decides the iteration count and the fps rate. A software driver may draw on
    // threads of its own, which the main thread's CPU time would miss.
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The iteration count is fixed so that each renderer yields 15 block times, an odd number with a
// true middle value. The results to read are the counters, not the iteration time, which spans a
// block of both.
BENCHMARK(BM_OursAgainstRawGl)->Arg(0)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurRenderer)->Apply(sizes);
BENCHMARK(BM_SdlRenderGeometry)->Apply(sizes);
BENCHMARK(BM_SdlRenderCopyPerQuad)->Apply(sizes);
BENCHMARK(BM_CpuSideOnly)->Apply(sizes);

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv);
}
