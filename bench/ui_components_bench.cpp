#include "games/globals/GameConst.h"
#include "games/ui/component/ComponentClasses.h"
#include "games/ui/component/cFilter.h"
#include "games/ui/component/cLevel.h"
#include "games/ui/component/cNumber.h"
#include "games/ui/component/cSkillPanel.h"
#include "norva/display/Layer.h"
#include "norva/display/Scene.h"
#include "norva/gui/LayoutManager.h"
#include "norva/gui/ListPanel.h"
#include "platform/Action.h"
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
// idle timers cost a frame), a skill tap's send, a paged list of every chapter's level cells
// flipped page by page, and the sort filter's slide frames. `velkin --ui` from its start to the
// fixture's first drawn frame is timed by bench/ui_launch_bench.sh.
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

// A frame without drawing: the actions (timers, slides, scrolls) and the widgets' validation.
void frame()
{
    plat::ActionRoot::current().step(1.0 / 60);
    norva::LayoutManager::get().step();
}

// Seven chapters of ten level cells on a paged list of 5 × 2, one page flipped to each frame; the
// allocations are counted after a first round of every page.
void BM_LevelCellPages(benchmark::State& state)
{
    world();
    auto layer = norva::Layer::create();
    auto holder = norva::Component::create(Table::record({{"layer", Value(layer)}}));
    holder->setSize(960, 640);
    const Value creator(norva::makeFunction([](norva::Args) -> Value {
        return Value(std::static_pointer_cast<norva::DisplayObject>(
            cLevel::create(Table::record({{"groupId", Value(RADIO_GROUP_LEVEL_ID)}}))));
    }));
    const Value setter(norva::makeFunction([](norva::Args a) -> Value {
        auto cell = a.size() >= 2 ? a[a.size() - 2].asObjectOf<cLevel>() : nullptr;
        const norva::TablePtr record = a.size() >= 1 ? a[a.size() - 1].asTable() : nullptr;
        if (cell && record) {
            cell->setUnlock(record->boolean("unlock"));
            cell->setText(record->get("name"));
            cell->setStar(record->number("star"));
            cell->setBoss(record->number("boss"));
        }
        return Value();
    }));
    auto list = norva::ListPanel::create(
        Table::record({{"parent", Value(std::static_pointer_cast<norva::DisplayObject>(holder))},
                       {"itemMode", Value(Table::list({5, 2, Value("horizon")}))},
                       {"itemConfig", Value(Table::list({120, 120, 10, 10}))},
                       {"flipConfig", Value(Table::list({0, 0}))},
                       {"itemCallback", Value(Table::list({creator, setter}))}}));
    constexpr int CHAPTERS = 7, PER_CHAPTER = 10, PAGES = CHAPTERS * PER_CHAPTER / 10;
    auto records = Table::make();
    for (int i = 0; i < CHAPTERS * PER_CHAPTER; ++i)
        records->push(Value(Table::record({{"name", Value(std::to_string(i % PER_CHAPTER + 1))},
                                           {"unlock", Value(i < 23)},
                                           {"star", Value(i < 23 ? (i % 4) : 0)},
                                           {"boss", Value(i % 5 == 4 ? (i / 5) % 6 + 1 : 0)}})));
    list->setDatas(records);
    frame();
    int page = 0;
    auto flip = [&] {
        page = (page + 1) % PAGES;
        list->focusItemByIndex(page * 10 + 1, 0.0);
        frame();
    };
    for (int i = 0; i < PAGES; ++i)
        flip();
    std::uint64_t frames = 0;
    const auto allocsBefore = bench::allocationCount();
    for (auto _ : state) {
        flip();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocationCount() - allocsBefore) /
                                         static_cast<double>(frames ? frames : 1);
    state.counters["live_cells"] = static_cast<double>(list->getWidgetCount());
    list->dispose();
    holder->dispose();
}

// One frame of the filter's panel sliding out or back (its half-second slide is 30 frames).
void BM_FilterSlideFrame(benchmark::State& state)
{
    world();
    auto layer = norva::Layer::create();
    auto filter = cFilter::create(Table::record({{"layer", Value(layer)}}));
    frame();
    bool out = false;
    std::uint64_t frames = 0;
    const auto allocsBefore = bench::allocationCount();
    for (auto _ : state) {
        if (!filter->isSliding()) {
            out = !out;
            if (out)
                filter->onClickControlOut();
            else
                filter->onClickControlIn();
        }
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocationCount() - allocsBefore) /
                                         static_cast<double>(frames ? frames : 1);
    filter->dispose();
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
BENCHMARK(BM_LevelCellPages)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilterSlideFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
