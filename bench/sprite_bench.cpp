#include "platform/GLRenderer.h"
#include "platform/Layer.h"
#include "platform/RenderTable.h"
#include "platform/Texture.h"
#include "platform/Window.h"
#include "support/AllocCounter.h"
#include "support/Frames.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <vector>

// N moving 32 × 32 quads from one 256 × 256 atlas of 64 tiles, drawn offscreen at 960 × 640 with
// glFinish every frame: our renderer, SDL's own GL renderer (one batched SDL_RenderGeometry,
// and SDL_RenderCopy per quad with batching off), and our CPU side alone with no GL at all.

namespace {

constexpr int VIEW_W = 960;
constexpr int VIEW_H = 640;
constexpr int SIDE = 32;
constexpr int ATLAS = 256;
constexpr int TILES_PER_ROW = ATLAS / SIDE;

// Where quad i stands at frame f: every quad moves every frame, inside the view.
void position(int i, int frame, float& x, float& y)
{
    x = static_cast<float>(std::fmod(i * 37.0 + frame * 3.0, VIEW_W - SIDE));
    y = static_cast<float>(std::fmod(i * 53.0 + frame * 2.0, VIEW_H - SIDE));
}

std::vector<std::uint8_t> atlasPixels()
{
    std::vector<std::uint8_t> px(static_cast<std::size_t>(ATLAS) * ATLAS * 4);
    for (int y = 0; y < ATLAS; ++y)
        for (int x = 0; x < ATLAS; ++x) {
            int tile = (y / SIDE) * TILES_PER_ROW + x / SIDE;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * ATLAS + x) * 4];
            p[0] = static_cast<std::uint8_t>(tile * 4);
            p[1] = static_cast<std::uint8_t>(255 - tile * 4);
            p[2] = static_cast<std::uint8_t>((x % SIDE) * 8);
            // A soft edge, so blending does real work.
            p[3] = (x % SIDE == 0 || y % SIDE == 0) ? 128 : 255;
        }
    return px;
}

// The scene graph side: one layer of N props over 64 quad decks sharing the atlas.
struct Scene {
    std::shared_ptr<plat::Layer> layer;
    std::vector<std::shared_ptr<plat::Prop>> props;
    std::vector<std::shared_ptr<plat::QuadDeck>> decks;
    std::shared_ptr<plat::Texture> atlas;
    plat::RenderTable table;

    explicit Scene(int n)
    {
        plat::Image img;
        img.width = img.height = ATLAS;
        img.pixels = atlasPixels();
        atlas = plat::Texture::create();
        atlas->load(std::move(img), plat::TRUECOLOR | plat::PREMULTIPLY_ALPHA);
        for (int t = 0; t < TILES_PER_ROW * TILES_PER_ROW; ++t) {
            auto d = plat::QuadDeck::create();
            d->setRect(0, 0, SIDE, SIDE);
            double u0 = (t % TILES_PER_ROW) * SIDE / double(ATLAS),
                   v0 = (t / TILES_PER_ROW) * SIDE / double(ATLAS);
            d->setUVRect(u0, v0, u0 + SIDE / double(ATLAS), v0 + SIDE / double(ATLAS));
            d->setTexture(atlas);
            decks.push_back(d);
        }
        layer = plat::Layer::create();
        auto vp = plat::Viewport::create();
        vp->setSize(VIEW_W, VIEW_H);
        vp->setScale(VIEW_W, -VIEW_H);
        vp->setOffset(-1, 1);
        layer->setViewport(vp);
        for (int i = 0; i < n; ++i) {
            auto p = plat::Prop::create();
            p->setDeck(decks[i % decks.size()]);
            layer->insertProp(p);
            props.push_back(p);
        }
        table.push_back({layer, nullptr});
    }

    void move(int frame)
    {
        for (std::size_t i = 0; i < props.size(); ++i) {
            float x, y;
            position(static_cast<int>(i), frame, x, y);
            props[i]->setLoc(x, y);
        }
    }
};

using bench::reportFps;

void BM_OurRenderer(benchmark::State& state)
{
    if (!bench::openWindow("sprite bench", VIEW_W, VIEW_H)) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    Scene scene(static_cast<int>(state.range(0)));
    plat::renderManager::setRenderTable(scene.table);
    int frame = 0;
    for (int i = 0; i < 5; ++i) {
        scene.move(frame++);
        plat::Window::get().renderFrame();
        glFinish();
    }
    const std::uint64_t before = bench::allocationCount();
    const std::uint64_t frames = bench::measureFrames(state, [&] {
        scene.move(frame++);
        plat::Window::get().renderFrame();
        glFinish();
    });
    bench::reportFrames(state, frames, bench::allocationCount() - before);
    state.counters["batches"] = plat::GLRenderer::get().lastFrame().batches;
    state.SetLabel(plat::Window::get().rendererInfo());
    plat::renderManager::setRenderTable({});
}

void BM_CpuSideOnly(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    bench::CpuFrame cpu;
    int frame = 0;
    auto once = [&] {
        scene.move(frame++);
        cpu.draw(scene.table, VIEW_W, VIEW_H);
    };
    for (int i = 0; i < 5; ++i)
        once();
    const std::uint64_t before = bench::allocationCount();
    const std::uint64_t frames = bench::measureFrames(state, once);
    bench::reportFrames(state, frames, bench::allocationCount() - before);
    state.counters["batches"] = static_cast<double>(cpu.batches.size());
}

// SDL's own accelerated renderer on a window of its own.
struct SdlRig {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* atlas = nullptr;
    std::string name;

    explicit SdlRig(bool batching)
    {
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
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_OurRenderer)->Apply(sizes);
BENCHMARK(BM_SdlRenderGeometry)->Apply(sizes);
BENCHMARK(BM_SdlRenderCopyPerQuad)->Apply(sizes);
BENCHMARK(BM_CpuSideOnly)->Apply(sizes);

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv);
}
