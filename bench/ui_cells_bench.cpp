/*
 * Measures how the game's cells behave when a long list recycles them, and what a whole sign-in
 * grid costs to build. The three list benchmarks hand scrollList a cell maker, a binder and their
 * records; it wraps the first two as callbacks of a ListPanel and then plays a finger dragging the
 * list frame by frame. Each frame runs the touch handler, the actions and the layout pass, in that
 * order. The data tables must be set up before records are taken from them, which world sees to.
 */
#include "games/globals/GameConst.h"
#include "games/globals/TowerItem.h"
#include "games/globals/_GVar.h"
#include "games/ui/component/HeroFigure.h"
#include "games/ui/component/cMailItem.h"
#include "games/ui/component/cMallItemTower.h"
#include "games/ui/component/cSignIn.h"
#include "games/ui/component/cTowerBattle.h"
#include "norva/display/Layer.h"
#include "norva/gui/LayoutManager.h"
#include "norva/gui/ListPanel.h"
#include "norva/manager/PoolManager.h"
#include "platform/Action.h"
#include "support/AllocCounter.h"
#include "support/WindowWorld.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::Value;

// The hero cards and cells in recycling lists over the staged data set, without drawing: a list
// of 1,000 hero-page store rows in hero goods cells, a strip of 1,000 roster cards and 1,000 mail
// rows, each scrolled end to end (the frame loop, recycling and binding, the layout pass), and
// the sign-in grid from its build to its first laid-out frame. The counters say what a bind
// costs, what a frame allocates once warm and how many figures the cards hold (it must stay at
// the live cells' count however far the list goes).
namespace {

// The library may call a benchmark function several times while it settles the iteration count, so
// the flag keeps the pools and tables from being set up again.
void world()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    bench::setUpWindowWorld(VELKIN_RES_DIR);
}

// Takes the store rows whose Page is 2 and repeats them in order until there are n: with 7 such
// rows, record 7 is the first one again.
norva::TablePtr heroRows(int n)
{
    auto rows = Table::make();
    std::vector<Value> heroes;
    const Value store = gfGetStore();
    if (store.isTable())
        store.asTable()->forEach([&](const Value&, const Value& row) {
            if (row.isTable() && row.asTable()->get("Page") == Value(2))
                heroes.push_back(row);
        });
    // The empty check also guards the modulo; with no matching rows the result is an empty table,
    // whatever n is.
    for (int i = 0; i < n && !heroes.empty(); ++i)
        rows->push(heroes[static_cast<std::size_t>(i) % heroes.size()]);
    return rows;
}

// Cycles through four ids while Index counts from 1 as text, so record 5 has the second id and the
// Index "6".
norva::TablePtr rosterRows(int n)
{
    static const double ids[] = {1051001, 1061001, 1071001, 1082001};
    auto rows = Table::make();
    for (int i = 0; i < n; ++i)
        rows->push(Value(TowerItem::create(Value(Table::record(
            {{"DBId", Value(ids[i % 4])}, {"Index", Value(std::to_string(i + 1))}, {"Exp", Value(0)}})))));
    return rows;
}

norva::TablePtr mailRows(int n)
{
    auto rows = Table::make();
    for (int i = 0; i < n; ++i)
        rows->push(Value(Table::record({{"CreateTime", Value("20240115 08:30:00")},
                                        {"Title", Value("公告 " + std::to_string(i))},
                                        {"Status", Value(i % 2)}})));
    return rows;
}

using Binder = std::function<void(norva::DisplayObject&, const Value&)>;

// A list panel of one column of cells of that size over the records, dragged 40 points a frame
// from top to bottom.
void scrollList(benchmark::State& state, const std::function<std::shared_ptr<norva::Component>()>& make,
                const Binder& bind, const norva::TablePtr& records, double w, double h)
{
    world();
    auto layer = norva::Layer::create();
    auto holder = norva::Component::create(Table::record({{"layer", Value(layer)}}));
    holder->setSize(960, 640);
    std::uint64_t binds = 0;
    double bindSeconds = 0;
    const Value creator(norva::makeFunction(
        [make](norva::Args) -> Value { return Value(std::static_pointer_cast<norva::DisplayObject>(make())); }));
    // Captures this call's counters and binder by reference, so the list that holds it is disposed
    // before scrollList returns. The clock surrounds the bind alone, which keeps the list's own
    // work out of bind_us.
    const Value setter(norva::makeFunction([&](norva::Args a) -> Value {
        auto cell = a.size() > 0 ? a[0].asObjectOf<norva::DisplayObject>() : nullptr;
        if (cell && a.size() > 1) {
            const auto t0 = std::chrono::steady_clock::now();
            bind(*cell, a[1]);
            bindSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            ++binds;
        }
        return Value();
    }));
    auto list = norva::ListPanel::create(
        Table::record({{"parent", Value(std::static_pointer_cast<norva::DisplayObject>(holder))},
                       {"itemMode", Value(Table::list({1, 5, 1}))},
                       {"itemConfig", Value(Table::list({w, h, 4, 4}))},
                       {"itemCallback", Value(Table::list({creator, setter}))}}));
    list->setDatas(records);
    // Lays the list out once before timing starts, so the scroller is taken from a list that
    // already has its records.
    norva::LayoutManager::get().step();
    auto scroller = list->getScroller();
    // Each frame drags 40 points and a row takes h plus the gap of 4 from itemConfig. With 1,000
    // rows and a height of 96 that is 2500 frames, plus 10 to run past the end.
    const int frames = static_cast<int>(double(records->length()) * (h + 4) / 40) + 10;
    std::uint64_t framesRun = 0, warmAllocs = 0, warmFrames = 0;
    std::size_t heldMax = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // With the clock paused, the touch is released, leftover scrolling is stopped and the list
        // returns to its top, so each pass covers the same way. The action step lets the reset
        // take effect before timing resumes.
        scroller->touchDownFlag_ = false;
        scroller->setScrollingForce(0, 0);
        list->resetPos(0.0);
        plat::ActionRoot::current().step(1.0 / 60);
        state.ResumeTiming();
        // Stands in for a finger already down, as no touch-down event is sent. The index has to
        // match the idx of the moves below.
        scroller->touchDownFlag_ = true;
        scroller->touchDownIndex_ = 1;
        for (int f = 0; f < frames; ++f) {
            const auto before = bench::allocationCount();
            norva::Event move(norva::Event::TOUCH_MOVE);
            move.idx = 1;
            move.moveY = -40;
            scroller->touchMoveHandler(move);
            plat::ActionRoot::current().step(1.0 / 60);
            norva::LayoutManager::get().step();
            // The first 60 frames of each pass stay out of the allocation average, as they may
            // still be filling the list and its pools.
            if (f >= 60) {
                warmAllocs += bench::allocationCount() - before;
                ++warmFrames;
            }
            // Sampled in the early frames as well, so it is the peak of the whole run.
            heldMax = std::max(heldMax, heroFigure::held());
        }
        framesRun += static_cast<std::uint64_t>(frames);
    }
    // An item is a frame here, so the reported items per second are frames per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(framesRun));
    state.counters["bind_us"] = binds ? bindSeconds * 1e6 / double(binds) : 0;
    state.counters["binds_per_frame"] = double(binds) / double(framesRun ? framesRun : 1);
    state.counters["allocs_per_frame"] = double(warmAllocs) / double(warmFrames ? warmFrames : 1);
    state.counters["live_cells"] = static_cast<double>(list->getWidgetCount());
    state.counters["figures_held_max"] = static_cast<double>(heldMax);
    list->dispose();
    holder->dispose();
    // Read after both disposals, so it shows the figures that outlive the list.
    state.counters["figures_held_after"] = static_cast<double>(heroFigure::held());
    // Clears what is left on the shared action root, so the next benchmark does not step this
    // one's actions.
    plat::ActionRoot::current().clear();
}

void BM_HeroGoodsList(benchmark::State& state)
{
    // Needed although scrollList calls it too: heroRows is evaluated as an argument, before
    // scrollList's body, and reads the store table.
    world();
    scrollList(
        state, [] { return cMallItemTower::create(); },
        [](norva::DisplayObject& c, const Value& r) { static_cast<cMallItemTower&>(c).setData(r.asTable()); },
        heroRows(1000), cMallItem::W, cMallItem::H);
}

void BM_RosterStrip(benchmark::State& state)
{
    world();
    scrollList(
        state, [] { return cTowerBattle::create(); },
        [](norva::DisplayObject& c, const Value& r) {
            static_cast<cTowerBattle&>(c).setTowerInfo(r.asObjectOf<TowerItem>());
        },
        rosterRows(1000), cTowerBattle::W, cTowerBattle::H);
}

void BM_MailList(benchmark::State& state)
{
    world();
    scrollList(
        state, [] { return cMailItem::create(); },
        [](norva::DisplayObject& c, const Value& r) { static_cast<cMailItem&>(c).setMailInfo(r.asTable()); },
        mailRows(1000), cMailItem::W, cMailItem::H);
}

// The sign-in page's grid of 28 days (five per row) built, bound and laid out once.
void BM_SignInGridToFirstFrame(benchmark::State& state)
{
    world();
    Value award;
    const Value awards = gfGetData(Value(DATA_KEY_STATIC_AWARD));
    // Keeps the first id visited and gives it to every day; without the table, award stays nil.
    if (awards.isTable())
        awards.asTable()->forEach([&](const Value& id, const Value&) { award = award.isNil() ? id : award; });
    auto layer = norva::Layer::create();
    for (auto _ : state) {
        auto holder = norva::Component::create(Table::record({{"layer", Value(layer)}}));
        for (int d = 1; d <= 28; ++d) {
            auto day = cSignIn::create();
            // Day 8 falls in column 7 % 5 = 2 of row 7 / 5 = 1.
            day->setPos(double((d - 1) % 5) * (SIGNIN_W + 4), double((d - 1) / 5) * (SIGNIN_H + 4));
            holder->addChild(day);
            // Days 1 and 2 are signed, day 3 is the current one and the rest are still to come, so
            // the grid shows all three states.
            day->setData(Table::record(
                {{"cur", Value(d == 3)}, {"sign", Value(d < 3)}, {"times", Value(d)}, {"itemId", award}}));
        }
        norva::LayoutManager::get().step();
        plat::ActionRoot::current().step(1.0 / 60);
        // Inside the timed loop, so a pass includes taking the 28 cells down and the next one
        // starts with a new holder.
        holder->dispose();
    }
    state.counters["figures_held_after"] = static_cast<double>(heroFigure::held());
}

} // namespace

BENCHMARK(BM_HeroGoodsList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RosterStrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MailList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignInGridToFirstFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
