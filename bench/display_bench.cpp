#include "norva/display/Group.h"
#include "norva/display/Layer.h"
#include "norva/display/Sprite.h"
#include "norva/util/Logger.h"
#include "platform/Texture.h"
#include "support/AllocCounter.h"
#include "support/DisplayWorld.h"
#include "support/Frames.h"

#include <benchmark/benchmark.h>
#include <cmath>

using namespace norva;

// 5,000 sprites in 50 groups of 100 in one layer, the groups under one root group: the cost of
// the display layer for one frame (no drawing).
namespace {

struct Tree {
    std::shared_ptr<Layer> layer;
    std::shared_ptr<Group> root;
    std::vector<std::shared_ptr<Group>> groups;
    std::vector<std::shared_ptr<Sprite>> sprites;
};

Tree buildTree()
{
    auto texture = bench::gameViewAndWhiteTexture();
    Tree t;
    t.layer = Layer::create();
    t.root = Group::create(Table::record({{"layer", Value(t.layer)}}));
    for (int g = 0; g < 50; ++g) {
        auto group = Group::create(Table::record({{"size", Table::list({200, 200})}}));
        t.root->addChild(group);
        t.groups.push_back(group);
        for (int i = 0; i < 100; ++i) {
            auto s = Sprite::create(Table::record({{"pos", Table::list({i * 2, i})}}));
            s->setTexture(texture);
            group->addChild(s);
            t.sprites.push_back(s);
        }
    }
    return t;
}

void report(benchmark::State& state, std::uint64_t before, std::uint64_t frames)
{
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames ? frames : 1);
}

} // namespace

// Building the tree from parameter tables.
static void BM_Build5000In50Groups(benchmark::State& state)
{
    Logger::setEnabled(Logger::LEVEL_WARN, false);
    for (auto _ : state) {
        Tree t = buildTree();
        benchmark::DoNotOptimize(t.sprites.data());
        t.root->dispose();
    }
}
BENCHMARK(BM_Build5000In50Groups)->Unit(benchmark::kMillisecond);

// Every sprite and every group moves every frame (by its top-left corner, as the screens place
// objects), then every sprite's world transform and colour are brought up to date, which is what
// the renderer and the touch routing read.
static void BM_Move5000In50GroupsEachFrame(benchmark::State& state)
{
    Tree t = buildTree();
    double time = 0;
    auto frame = [&] {
        time += 1.0 / 60;
        for (std::size_t g = 0; g < t.groups.size(); ++g)
            t.groups[g]->setPos(std::fmod(g * 19.0 + time * 40, 760), std::fmod(g * 11.0 + time * 20, 440));
        for (std::size_t i = 0; i < t.sprites.size(); ++i)
            t.sprites[i]->setPos(std::fmod(i * 0.37 + time * 60, 200), std::fmod(i * 0.11 + time * 30, 200));
        double sum = 0;
        for (const auto& s : t.sprites)
            sum += s->propNode().worldMatrix().tx + s->propNode().worldColor()[3];
        benchmark::DoNotOptimize(sum);
    };
    for (int i = 0; i < 10; ++i)
        frame();
    const std::uint64_t before = bench::allocationCount();
    report(state, before, bench::measureFrames(state, frame));
    t.root->dispose();
}
BENCHMARK(BM_Move5000In50GroupsEachFrame)->Unit(benchmark::kMicrosecond);

// Only the groups move: the children follow through their parent links.
static void BM_Move50GroupsOf100EachFrame(benchmark::State& state)
{
    Tree t = buildTree();
    double time = 0;
    auto frame = [&] {
        time += 1.0 / 60;
        for (std::size_t g = 0; g < t.groups.size(); ++g)
            t.groups[g]->setPos(std::fmod(g * 19.0 + time * 40, 760), std::fmod(g * 11.0 + time * 20, 440));
        double sum = 0;
        for (const auto& s : t.sprites)
            sum += s->propNode().worldMatrix().tx;
        benchmark::DoNotOptimize(sum);
    };
    for (int i = 0; i < 10; ++i)
        frame();
    const std::uint64_t before = bench::allocationCount();
    report(state, before, bench::measureFrames(state, frame));
    t.root->dispose();
}
BENCHMARK(BM_Move50GroupsOf100EachFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
