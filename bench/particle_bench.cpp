#include "platform/Action.h"
#include "platform/GLRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/PexPlugin.h"
#include "platform/Window.h"
#include "support/AllocCounter.h"
#include "support/Frames.h"
#include "support/SpriteScene.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <epoxy/gl.h>
#include <string>

// Our particle system against the sprite benchmark's quads, in the same run: N live particles
// of the pex gravity simulation (32 × 32 sprites from the same atlas, each moving, fading,
// changing colour and turning every frame) drawn as one streamed batch, offscreen at 960 × 640 with
// glFinish every frame; beside it N sprite props of the sprite benchmark. The CPU side alone
// (simulation and the quads written into the draw list, no GL) for both, per 10,000.

namespace {

using namespace bench::spritescene;

constexpr double LIFE = 2;

// A pool of N kept full: one birth every LIFE / N seconds over the whole view.
struct ParticleScene {
    plat::ActionRoot root;
    std::shared_ptr<plat::Layer> layer;
    std::shared_ptr<plat::ParticleSystem> system;
    std::shared_ptr<plat::ParticleEmitter> emitter;
    std::shared_ptr<plat::Texture> atlas;
    plat::RenderTable table;

    explicit ParticleScene(int n)
    {
        plat::ActionRoot::setCurrent(&root);
        plat::Image img;
        img.width = img.height = ATLAS;
        img.pixels = atlasPixels();
        atlas = plat::Texture::create();
        atlas->load(std::move(img), plat::TRUECOLOR | plat::PREMULTIPLY_ALPHA);
        layer = plat::Layer::create();
        auto vp = plat::Viewport::create();
        vp->setSize(VIEW_W, VIEW_H);
        vp->setScale(VIEW_W, -VIEW_H);
        vp->setOffset(-1, 1);
        layer->setViewport(vp);

        const std::string pex =
            "<particleEmitterConfig><texture name=\"atlas.png\"/>"
            "<maxParticles value=\"" +
            std::to_string(std::max(n, 1)) +
            "\"/>"
            "<particleLifeSpan value=\"" +
            std::to_string(LIFE) +
            "\"/>"
            "<speed value=\"40\"/><speedVariance value=\"20\"/><angleVariance value=\"180\"/>"
            "<gravity x=\"0\" y=\"10\"/><startParticleSize value=\"32\"/>"
            "<finishParticleSize value=\"32\"/><rotationEnd value=\"180\"/>"
            "<startColor red=\"1\" green=\"0.8\" blue=\"0.6\" alpha=\"1\"/>"
            "<finishColor red=\"0.2\" green=\"0.4\" blue=\"1\" alpha=\"0.3\"/>"
            "<duration value=\"-1\"/></particleEmitterConfig>";
        auto plugin = plat::PexPlugin::parse(pex, "bench");
        system = plat::ParticleSystem::create();
        system->reserveParticles(static_cast<std::size_t>(std::max(n, 1)));
        system->setState(1, plugin->makeState());
        const float t = static_cast<float>(SIDE) / ATLAS;
        system->setFrames({{-0.5, -0.5, 0.5, 0.5, 0, 0, t, t}});
        system->setTexture(atlas);
        layer->insertProp(system);
        emitter = plat::ParticleEmitter::create();
        emitter->setSystem(system);
        emitter->setRect(0, 0, VIEW_W, VIEW_H);
        emitter->setFrequency(plugin->emissionInterval());
        if (n > 0) {
            system->start();
            emitter->start();
        }
        table.push_back({layer, nullptr});
        // Fill the pool: one whole life.
        for (int i = 0; i < static_cast<int>(LIFE * 60) + 5; ++i)
            step();
    }
    ~ParticleScene() { plat::ActionRoot::setCurrent(nullptr); }
    void step() { root.step(1.0 / 60); }
};

double threadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void glFrames(benchmark::State& state, plat::RenderTable& table, const std::function<void()>& move)
{
    plat::renderManager::setRenderTable(table);
    for (int i = 0; i < 60; ++i) {
        move();
        plat::Window::get().renderFrame();
        glFinish();
    }
    const std::uint64_t before = bench::allocationCount();
    const std::uint64_t frames = bench::measureFrames(state, [&] {
        move();
        plat::Window::get().renderFrame();
        glFinish();
    });
    bench::reportFrames(state, frames, bench::allocationCount() - before);
    state.counters["draw_calls"] = plat::GLRenderer::get().lastFrame().batches;
    state.SetLabel(plat::Window::get().rendererInfo());
    plat::renderManager::setRenderTable({});
}

void BM_ParticlesGl(benchmark::State& state)
{
    if (!bench::openWindow("particle bench", VIEW_W, VIEW_H)) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    ParticleScene scene(static_cast<int>(state.range(0)));
    glFrames(state, scene.table, [&] { scene.step(); });
    state.counters["live"] = static_cast<double>(scene.system->liveCount());
}

void BM_SpriteQuadsGl(benchmark::State& state)
{
    if (!bench::openWindow("particle bench", VIEW_W, VIEW_H)) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    Scene scene(static_cast<int>(state.range(0)));
    int frame = 0;
    glFrames(state, scene.table, [&] { scene.move(frame++); });
    state.counters["live"] = static_cast<double>(state.range(0));
}

// The CPU side: a frame's simulation (or the sprites' moves) and its quads written into the
// draw list and planned, no GL; thread CPU time per 10,000.
void cpuFrames(benchmark::State& state, plat::RenderTable& table, const std::function<void()>& move,
               double count)
{
    bench::CpuFrame cpu;
    double seconds = 0;
    auto once = [&] {
        const double t0 = threadCpu();
        move();
        cpu.draw(table, VIEW_W, VIEW_H);
        seconds += threadCpu() - t0;
    };
    // A pool's live count wanders a little: the draw list's buffers reach their size first.
    for (int i = 0; i < 60; ++i)
        once();
    seconds = 0;
    const std::uint64_t before = bench::allocationCount();
    const std::uint64_t frames = bench::measureFrames(state, once);
    bench::reportFrames(state, frames, bench::allocationCount() - before);
    const double perFrame = frames ? seconds * 1e3 / static_cast<double>(frames) : 0;
    state.counters["cpu_ms"] = perFrame;
    state.counters["cpu_ms_per_10k"] = count > 0 ? perFrame * 10000 / count : 0;
    state.counters["draw_calls"] = static_cast<double>(cpu.batches.size());
}

void BM_ParticlesCpu(benchmark::State& state)
{
    ParticleScene scene(static_cast<int>(state.range(0)));
    cpuFrames(
        state, scene.table, [&] { scene.step(); }, static_cast<double>(scene.system->liveCount()));
    state.counters["live"] = static_cast<double>(scene.system->liveCount());
}

void BM_SpriteQuadsCpu(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    int frame = 0;
    cpuFrames(
        state, scene.table, [&] { scene.move(frame++); }, static_cast<double>(state.range(0)));
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int n : {1000, 2000, 5000, 10000, 50000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_ParticlesGl)->Apply(sizes);
BENCHMARK(BM_SpriteQuadsGl)->Apply(sizes);
BENCHMARK(BM_ParticlesCpu)->Apply(sizes);
BENCHMARK(BM_SpriteQuadsCpu)->Apply(sizes);

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv);
}
