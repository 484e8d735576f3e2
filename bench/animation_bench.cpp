#include "norva/core/Application.h"
#include "norva/display/Animation.h"
#include "norva/display/Layer.h"
#include "norva/display/Sprite.h"
#include "norva/util/Logger.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/Texture.h"
#include "support/AllocCounter.h"

#include <benchmark/benchmark.h>

using namespace norva;

// 2,000 sprites, each with its own command animation running at the same time: the cost of one
// frame of the action tree (runs, their coroutines, the groups and the tweens), no drawing.
namespace {

struct World {
    plat::ActionRoot root;
    std::shared_ptr<Layer> layer;
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<AnimationPtr> animations;
};

std::unique_ptr<World> buildWorld(int n, bool looping)
{
    Application& app = Application::get();
    app.screenWidth = app.viewWidth = 960;
    app.screenHeight = app.viewHeight = 640;
    auto texture = plat::Texture::create();
    plat::Image img;
    img.width = img.height = 16;
    img.pixels.assign(16 * 16 * 4, 255);
    texture->load(img, 0);
    auto w = std::make_unique<World>();
    plat::ActionRoot::setCurrent(&w->root);
    w->layer = Layer::create();
    for (int i = 0; i < n; ++i) {
        auto s = Sprite::create(Table::record({{"layer", Value(w->layer)}}));
        s->setTexture(texture);
        s->setPos(i % 40 * 24, i / 40 * 12);
        w->sprites.push_back(s);
        // A window-opening kind of chain: place, grow and fade in, move, wait, fade out.
        auto grow = Animation::create(s, 0.25);
        grow->seekScl(1, 1, 1);
        auto fade = Animation::create(s, 0.25);
        fade->seekColor(1, 1, 1, 1);
        auto steps = Animation::create(s, 0.25);
        // Staggered, so that the animations stand in different commands at any one frame.
        steps->wait((i % 7) / 60.0)
            .setScl(0.5, 0.5)
            .setColor(0, 0, 0, 0)
            .parallel({grow, fade})
            .moveLoc(10, 0, 0)
            .wait(0.1)
            .seekColor(1, 1, 1, 0.2)
            .moveLoc(-10, 0, 0);
        AnimationPtr a = steps;
        if (looping) {
            a = Animation::create();
            a->loop(-1, steps);
        }
        a->play();
        w->animations.push_back(a);
    }
    return w;
}

void teardown(std::unique_ptr<World>& w)
{
    w->root.clear();
    plat::ActionRoot::setCurrent(nullptr);
    w.reset();
}

} // namespace

// Every sprite's animation loops for ever: the steady per-frame cost with 2,000 running.
static void BM_2000LoopingAnimationsOneFrame(benchmark::State& state)
{
    Logger::setEnabled(Logger::LEVEL_WARN, false);
    auto w = buildWorld(2000, true);
    for (int i = 0; i < 120; ++i)
        w->root.step(plat::Clock::STEP);
    const std::uint64_t before = bench::allocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        w->root.step(plat::Clock::STEP);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["actions"] = static_cast<double>(w->root.size());
    teardown(w);
}
BENCHMARK(BM_2000LoopingAnimationsOneFrame)->Unit(benchmark::kMicrosecond);

// 2,000 one-shot chains played from their start to their end (about 70 frames): the whole run
// divided by the frames it took.
static void BM_2000OneShotChainsPerFrame(benchmark::State& state)
{
    Logger::setEnabled(Logger::LEVEL_WARN, false);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = buildWorld(2000, false);
        state.ResumeTiming();
        bool running = true;
        while (running) {
            w->root.step(plat::Clock::STEP);
            ++frames;
            running = false;
            for (const auto& a : w->animations)
                if (a->isRunning()) {
                    running = true;
                    break;
                }
        }
        state.PauseTiming();
        teardown(w);
        state.ResumeTiming();
    }
    state.counters["frames_per_run"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_2000OneShotChainsPerFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
