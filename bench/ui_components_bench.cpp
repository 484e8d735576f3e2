#include "games/globals/GameConst.h"
#include "games/ui/component/ComponentClasses.h"
#include "games/ui/component/cNumber.h"
#include "games/ui/component/cSkillPanel.h"
#include "norva/display/Scene.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"
#include "support/AllocCounter.h"
#include "support/WindowWorld.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::Value;

// The game components without drawing, over the staged data set: each class made from its
// parameter table and disposed, two hundred rolling numbers stepping at their target (what the
// idle timers cost a frame) and a skill tap's send.
namespace {

void world()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    bench::setUpWindowWorld(VELKIN_RES_DIR);
    gfInitAllDataTable();
    norva::SceneManager::get().openScene("bench", norva::Scene::create());
}

void BM_ComponentMakeDispose(benchmark::State& state, const std::string& className)
{
    world();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        auto c = createComponent(className, Table::record({{"size", Value(Table::list({200, 60}))}}));
        if (c)
            c->dispose();
        allocations += bench::allocationCount() - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_RollingNumbersAtTarget(benchmark::State& state)
{
    world();
    std::vector<std::shared_ptr<cNumber>> numbers;
    for (int i = 0; i < 200; ++i) {
        auto n = cNumber::create();
        n->setValue(false, 0);
        n->setValue(false, 100);
        for (int s = 0; s < 20; ++s)
            n->step();
        numbers.push_back(n);
    }
    for (auto _ : state)
        for (auto& n : numbers)
            n->step();
    for (auto& n : numbers)
        n->dispose();
}

void BM_SkillTapSend(benchmark::State& state)
{
    world();
    auto panel = cSkillPanel::create();
    for (auto _ : state)
        panel->button(0)->sendClick();
    panel->dispose();
}

} // namespace

// Time per class: made, its children built and its parameters applied, then disposed.
BENCHMARK_CAPTURE(BM_ComponentMakeDispose, cNumber, std::string("cNumber"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComponentMakeDispose, cState, std::string("cState"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComponentMakeDispose, cStateProgress, std::string("cStateProgress"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComponentMakeDispose, cExpBar, std::string("cExpBar"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComponentMakeDispose, cLifeBar, std::string("cLifeBar"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComponentMakeDispose, cLotusLife, std::string("cLotusLife"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComponentMakeDispose, cSkillPanel, std::string("cSkillPanel"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComponentMakeDispose, cSpeed, std::string("cSpeed"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComponentMakeDispose, cMainMenu, std::string("cMainMenu"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComponentMakeDispose, cLevel, std::string("cLevel"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComponentMakeDispose, cFilter, std::string("cFilter"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComponentMakeDispose, cLoginEdit, std::string("cLoginEdit"))->Unit(benchmark::kMicrosecond);
// The idle cost of two hundred numbers whose timers fire at their target, per frame's firing.
BENCHMARK(BM_RollingNumbersAtTarget)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkillTapSend)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
