/*
 * Measures DrawListBuilder on a scene whose props all share one deck and one texture. The scene is
 * built once; a single lambda then moves every prop and rebuilds into the same DrawList, first for
 * ten unmeasured frames and then in the timed loop. The allocation count is read between the two,
 * so growth during the first frames stays out of the figure.
 */
#include "platform/DrawListBuilder.h"
#include "platform/Layer.h"
#include "platform/Texture.h"
#include "support/AllocCounter.h"

#include <benchmark/benchmark.h>

using namespace plat;

// 10,000 textured props in 20 layers, moving every frame: the cost of turning the scene graph
// into a draw list, and whether a steady frame allocates.
static void BM_DrawList10kProps20Layers(benchmark::State& state)
{
    const int layers = 20, perLayer = 500;
    RenderTable table;
    std::vector<std::shared_ptr<Layer>> keepLayers;
    std::vector<std::shared_ptr<Prop>> props;
    auto tex = Texture::create();
    auto deck = QuadDeck::create();
    deck->setRect(-16, -16, 16, 16);
    deck->setTexture(tex);
    for (int l = 0; l < layers; ++l) {
        auto layer = Layer::create();
        auto vp = Viewport::create();
        vp->setSize(960, 640);
        vp->setScale(960, -640);
        vp->setOffset(-1, 1);
        layer->setViewport(vp);
        // Argument 1 sorts by a vector that weights y alone, and y changes every frame; argument 0
        // keeps the layer's default mode.
        if (state.range(0) == 1)
            layer->setSortMode(SortMode::Vector, {0, 1, 0, 0});
        for (int i = 0; i < perLayer; ++i) {
            auto p = Prop::create();
            p->setDeck(deck);
            // Priorities cycle through 0 to 6, so insertion order is not priority order.
            p->setPriority(i % 7);
            layer->insertProp(p);
            props.push_back(p);
        }
        table.push_back({layer, nullptr});
        keepLayers.push_back(layer);
    }
    DrawList list;
    DrawListBuilder builder;
    double t = 0;
    auto frame = [&] {
        t += 1.0 / 60;
        // Each frame moves a prop 1 unit in x and 0.5 in y, wrapping at 960 and 640. Prop 200
        // starts from 1400 and 600, so its first frame puts it at 441, 600.5.
        for (std::size_t i = 0; i < props.size(); ++i)
            props[i]->setLoc(std::fmod(i * 7.0 + t * 60, 960), std::fmod(i * 3.0 + t * 30, 640));
        builder.build(table, list, 960, 640);
    };
    for (int i = 0; i < 10; ++i)
        frame();
    std::uint64_t before = bench::allocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_DrawList10kProps20Layers)->Arg(0)->Arg(1)->ArgName("ysort")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
