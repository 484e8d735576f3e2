/*
 * Times 300 animation players that share one generated animation library, one texture list and one
 * layer. The animation is written out as text, parsed like a data file and loaded into the
 * library, and every player then advances when the scene's action root is stepped. One benchmark
 * also renders each frame and waits for the GPU work to end, while the other only steps, so the
 * gap between them is the cost of drawing. Both run 30 warm-up steps before allocations are
 * counted. A scene makes its own root the current one for its lifetime, so two scenes must not
 * overlap.
 */
#include "norva/core/Application.h"
#include "norva/display/Layer.h"
#include "norva/factory/AniLib.h"
#include "norva/factory/AniPlayer.h"
#include "norva/util/DataLiteral.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/GLRenderer.h"
#include "platform/Image.h"
#include "platform/RenderTable.h"
#include "platform/Texture.h"
#include "platform/Window.h"
#include "support/AllocCounter.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <epoxy/gl.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// 300 tweened players of 8 layers each on a 960 × 640 view: every layer moves, scales, turns
// (through the 2D matrix), fades and carries a colour offset that changes every tick; layers 4
// and 8 draw with the "add" blend. Stepped at 60 Hz and drawn offscreen with glFinish each frame
// (LP_NUM_THREADS as the environment sets it); and the stepping alone.

namespace {

constexpr int VIEW_W = 960;
constexpr int VIEW_H = 640;
constexpr int PLAYERS = 300;
constexpr int LAYERS = 8;
// At the file's 16 fps these ticks make one second, which is why start offsets are divided by
// 16.0.
constexpr int TICKS = 16;
constexpr int BRUSHES = 4;
constexpr int ATLAS = 128;

// Nine significant digits in the default float format: 0.5 stays 0.5, while very small values come
// out with an exponent that the parser has to accept.
std::string num(double v)
{
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}

// A format 2 file: one texture of four 64 × 64 brushes, one animation "fx" of 8 layers, a key per
// tick on each layer with the same brush (so every key slides) and a closing key.
std::string content()
{
    std::string out = "return { ver = 2, fps = 16, textures = { \"atlas.png\" }, brushDeck = { ";
    for (int b = 0; b < BRUSHES; ++b) {
        // The integer division picks the row: brush index 3 gives u = 0.5 and v = 0.5, the last
        // quarter of the atlas.
        const double u = (b % 2) * 0.5, v = (b / 2) * 0.5;
        out += "1, " + num(u) + ", " + num(v) + ", " + num(u + 0.5) + ", " + num(v + 0.5) + ", 40, 40, 0, ";
    }
    out += "}, anims = { T = { fx = { length = " + std::to_string(TICKS) + ", layers = { ";
    for (int l = 0; l < LAYERS; ++l) {
        // Counted from zero, these are layers 4 and 8, and both use brush 4, since 3 % 4 + 1 and 7
        // % 4 + 1 are 4.
        const bool add = l == 3 || l == 7;
        out += "{ frames = { ";
        for (int t = 0; t < TICKS; ++t) {
            // Each layer runs two ticks ahead of the one before it. Sixteen ticks of 0.4 make 6.4
            // radians, just over a full turn, so the end of the animation nearly meets its start.
            const double phase = (t + l * 2) * 0.4;
            // Scale swings between 0.3 and 0.9 and alpha between 0.2 and 1, so no layer shrinks to
            // nothing or fades out completely.
            const double s = 0.6 + 0.3 * std::sin(phase), a = 0.5 * phase, x = 12 * std::cos(phase + l),
                         y = 12 * std::sin(phase * 1.3 + l);
            const double alpha = 0.6 + 0.4 * std::cos(phase);
            // The order of the numbers is the file format, so none may be moved or left out. The
            // scale goes in twice: as a plain pair, and within the four matrix numbers that turn
            // by a.
            out += "{ " + std::to_string(t) + ", 1, " + std::to_string(l % BRUSHES + 1) + ", " + num(x) +
                   ", " + num(y) + ", 0, 0, 0, 0, " + num(s) + ", " + num(s) + ", 1, 1, 1, 1, " + num(alpha) +
                   ", 0, 0, " + (add ? "\"add\"" : "\"normal\"") + ", " + num(0.3 * (1 + std::sin(phase))) +
                   ", " + num(0.2 * (1 + std::cos(phase))) + ", 0, 0, " + num(s * std::cos(a)) + ", " +
                   num(s * std::sin(a)) + ", " + num(-s * std::sin(a)) + ", " + num(s * std::cos(a)) +
                   ", 0, 0 }, ";
        }
        out += "} }, ";
    }
    // The five braces close layers, fx, T, anims and the returned table.
    return out + "} } } } }";
}

std::shared_ptr<plat::Texture> atlasTexture()
{
    plat::Image img;
    img.width = img.height = ATLAS;
    img.pixels.resize(static_cast<std::size_t>(ATLAS) * ATLAS * 4);
    for (int y = 0; y < ATLAS; ++y)
        for (int x = 0; x < ATLAS; ++x) {
            // Coordinates from the centre of the 64-pixel cell: x = 100 gives 36 - 32 = 4.
            const int cx = x % 64 - 32, cy = y % 64 - 32;
            // Distance as a share of the cell's half width. It reaches about 1.41 in the corners,
            // so the alpha below needs its d < 1 test to keep a negative number out of the byte.
            const double d = std::sqrt(double(cx * cx + cy * cy)) / 32;
            std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * ATLAS + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 2);
            p[1] = static_cast<std::uint8_t>(y * 2);
            p[2] = 200;
            p[3] = static_cast<std::uint8_t>(d < 1 ? 255 * (1 - d) : 0);
        }
    auto t = plat::Texture::create();
    // The pixels above hold straight alpha, and the flag asks for the premultiplied form on
    // loading.
    t->load(std::move(img), plat::TRUECOLOR | plat::PREMULTIPLY_ALPHA);
    return t;
}

struct Scene {
    // Declared first and so destroyed last, after the players, the layer and the library.
    plat::ActionRoot root;
    std::shared_ptr<norva::AniLib> lib;
    std::shared_ptr<plat::TextureList> textures;
    std::shared_ptr<norva::Layer> layer;
    std::vector<std::shared_ptr<norva::AniPlayer>> players;
    plat::RenderTable table;

    Scene()
    {
        plat::ActionRoot::setCurrent(&root);
        norva::Application& app = norva::Application::get();
        app.screenWidth = app.viewWidth = VIEW_W;
        app.screenHeight = app.viewHeight = VIEW_H;
        lib = norva::AniLib::create();
        auto data = norva::parseDataFile(content());
        // Without its data the scene would time players that have nothing to play, so a failed
        // parse or load ends the program.
        if (!data || !lib->LoadFromData(*data))
            std::abort();
        textures = plat::TextureList::create();
        textures->reserve(1);
        textures->setTexture(1, atlasTexture());
        layer = norva::Layer::create();
        for (int i = 0; i < PLAYERS; ++i) {
            auto p = norva::AniPlayer::create();
            p->setLib(lib);
            p->setTextureList(textures);
            p->setAnim("fx");
            p->setLayer(layer);
            // Twenty players to a row in 15 rows: the last, i = 299, stands at 923, 600, still
            // inside the view.
            p->setLoc(30 + (i % 20) * 47, 40 + (i / 20) * 40);
            p->start();
            // Spreads the players over the 16 ticks, so they do not all pass a key in the same
            // frame: i = 17 starts at 0.0625 s, one tick in.
            p->setTime((i % TICKS) / 16.0);
            players.push_back(p);
        }
        table.push_back({layer->platLayerPtr(), nullptr});
    }
    ~Scene()
    {
        // Players are disposed while the root is still current. The root is emptied next, and the
        // current pointer is reset before the root itself is destroyed.
        for (auto& p : players)
            p->dispose();
        players.clear();
        root.clear();
        plat::ActionRoot::setCurrent(nullptr);
    }
    void step() { root.step(plat::Clock::STEP); }
};

bool window()
{
    plat::Window& w = plat::Window::get();
    if (!w.isOpen()) {
        // The final 0 keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        plat::GLRenderer::get().install();
        if (!w.open("aniplayer bench", VIEW_W, VIEW_H))
            return false;
    }
    return w.makeCurrent();
}

void perFrame(benchmark::State& state, std::uint64_t frames, std::uint64_t allocs)
{
    // A rate counter is divided by the measured time, which turns the frame count into frames per
    // second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
}

void BM_AniPlayersSteppedAndDrawn(benchmark::State& state)
{
    if (!window()) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    Scene scene;
    plat::renderManager::setRenderTable(scene.table);
    for (int i = 0; i < 30; ++i) {
        scene.step();
        plat::Window::get().renderFrame();
        // Waits until GL has finished the frame, so an iteration holds the drawing itself and not
        // just the queueing of commands.
        glFinish();
    }
    const std::uint64_t before = bench::allocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        scene.step();
        plat::Window::get().renderFrame();
        glFinish();
        ++frames;
    }
    perFrame(state, frames, bench::allocationCount() - before);
    // These figures describe the last frame alone and are not averages.
    const auto& stats = plat::GLRenderer::get().lastFrame();
    state.counters["draw_calls"] = stats.batches;
    state.counters["items"] = stats.items;
    state.SetLabel(plat::Window::get().rendererInfo());
    // Takes the scene's layer out of the render table before the scene is destroyed on return.
    plat::renderManager::setRenderTable({});
}

void BM_AniPlayersSteppedOnly(benchmark::State& state)
{
    Scene scene;
    for (int i = 0; i < 30; ++i)
        scene.step();
    const std::uint64_t before = bench::allocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        scene.step();
        ++frames;
    }
    perFrame(state, frames, bench::allocationCount() - before);
}

} // namespace

// Wall time is used because rendering on other threads, and waiting for it, does not show in this
// thread's CPU time.
BENCHMARK(BM_AniPlayersSteppedAndDrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_AniPlayersSteppedOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
