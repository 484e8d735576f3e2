#pragma once

#include "platform/Batcher.h"
#include "platform/DrawListBuilder.h"
#include "platform/GLRenderer.h"
#include "platform/RenderTable.h"
#include "platform/Window.h"
#include "support/AllocCounter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// What the frame benchmarks share: our window, the CPU half of a frame, the measured loop, the
// per-frame counters and a main that runs offscreen.
namespace bench {

// Our window and renderer, opened by the first GL benchmark of a run and made current; false
// when there is no GL 3.3 context.
inline bool openWindow(const char* title, int width, int height)
{
    plat::Window& w = plat::Window::get();
    if (!w.isOpen()) {
        plat::GLRenderer::get().install();
        if (!w.open(title, width, height))
            return false;
    }
    return w.makeCurrent();
}

// The CPU half of a frame, no GL at all: the draw list built from the render table in the GPU
// form, planned into batches, and its two vertex streams copied once, as the upload copies them.
struct CpuFrame {
    plat::DrawList list;
    plat::DrawListBuilder builder;
    std::vector<plat::Batch> batches;
    std::vector<plat::DrawVertex> gpu;
    std::vector<plat::LeanVertex> gpuLean;

    CpuFrame() { list.gpuForm = true; }

    void draw(const plat::RenderTable& table, int width, int height)
    {
        builder.build(table, list, width, height);
        plat::Batcher::plan(list, batches);
        // The copies grow as the list does (geometrically), not to each new largest size.
        gpu.reserve(list.vertices.capacity());
        gpuLean.reserve(list.leanVertices.capacity());
        gpu.assign(list.vertices.begin(), list.vertices.end());
        gpuLean.assign(list.leanVertices.begin(), list.leanVertices.end());
        benchmark::DoNotOptimize(gpu.data());
        benchmark::DoNotOptimize(gpuLean.data());
    }
    // Quads drawn (every primitive of the GPU form is one).
    std::size_t quads() const { return (list.vertices.size() + list.leanVertices.size()) / 4; }
};

// One frame an iteration; the number of frames run.
template <class Frame> std::uint64_t measureFrames(benchmark::State& state, Frame&& once)
{
    std::uint64_t frames = 0;
    for (auto _ : state) {
        once();
        ++frames;
    }
    return frames;
}

inline void reportFps(benchmark::State& state, std::uint64_t frames)
{
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// Frames a second and our own allocations a frame (operator new; SDL and the driver allocate
// through malloc).
inline void reportFrames(benchmark::State& state, std::uint64_t frames, std::uint64_t allocs)
{
    reportFps(state, frames);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
}

// The main of a benchmark that draws: offscreen unless told otherwise, with llvmpipe's thread
// count on stderr, since it decides the GL figures.
inline int runOffscreen(int argc, char** argv)
{
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const char* lp = std::getenv("LP_NUM_THREADS");
    std::fprintf(stderr, "LP_NUM_THREADS=%s\n", lp ? lp : "(unset: llvmpipe picks one thread per CPU)");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    plat::Window::get().close();
    SDL_Quit();
    return 0;
}

} // namespace bench
