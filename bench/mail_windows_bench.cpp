#include "games/MailAccountWiring.h"
#include "games/SceneInit.h"
#include "games/globals/GameConst.h"
#include "games/manager/WindowClasses.h"
#include "games/manager/mgrMail.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrUI.h"
#include "games/manager/mgrUpdate.h"
#include "games/model/FSMRoot.h"
#include "games/ui/window/wMail.h"
#include "games/ui/window/wUpdate.h"
#include "norva/display/Scene.h"
#include "norva/gui/LayoutManager.h"
#include "norva/manager/SceneManager.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/GlyphAtlas.h"
#include "support/AllocCounter.h"
#include "support/WindowWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace velkin;
using norva::Table;
using norva::Value;

// The mail list and the update screen over the staged data set, without drawing (the window
// world decodes no pictures, so what is measured is the windows' own cost up to their first
// laid-out frame): the list opened with 20 and 1,000 mails, dragged over 1,000 mails for 600
// frames (cost a frame, rows bound a frame, allocations a frame once warm), refilled with the
// unread filter on over 1,000 mails, and the update screen's text set every frame (µs a
// refresh, glyph uploads after the warm-up).
namespace {

std::shared_ptr<norva::Scene> world()
{
    static std::shared_ptr<norva::Scene> scene;
    if (scene)
        return scene;
    scene = bench::openWindowScene(VELKIN_RES_DIR);
    gMgrMail() = mgrMail::create();
    // The rows format their date and counts through the text table.
    gMgrText() = mgrText::create();
    gMgrUpdate() = mgrUpdate::create();
    offerMailAccountWindows();
    (void)bindWindowClasses();
    return scene;
}

void fillMailbox(int n)
{
    auto box = Table::make();
    for (int i = 0; i < n; ++i) {
        Value content("");
        if (i % 4 == 0)
            content = Value(Table::record(
                {{"List", Value(Table::list({Value(Table::record({{"Type", 1}, {"Value", 100}}))}))}}));
        box->push(Value(Table::record({{"Index", Value("m" + std::to_string(i))},
                                       {"Title", Value("公告 " + std::to_string(i))},
                                       {"Text", Value("正文")},
                                       {"Status", Value(i % 3 == 0 ? MAIL_STATUS_DEFAULT : MAIL_STATUS_OPENED)},
                                       {"CreateTime", Value("20260115 08:30")},
                                       {"Content", content}})));
    }
    gMgrMail()->mailList = box;
}

void step()
{
    plat::ActionRoot::current().step(plat::Clock::STEP);
    norva::LayoutManager::get().step();
}

void dispose(const mgrUI::WindowPtr& w)
{
    if (auto o = std::dynamic_pointer_cast<norva::DisplayObject>(w))
        o->dispose();
    plat::ActionRoot::current().step(plat::Clock::STEP);
}

void BM_MailOpen(benchmark::State& state)
{
    auto scene = world();
    fillMailbox(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto w = gMgrUI()->showMail(scene);
        step();
        state.PauseTiming();
        dispose(w);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MailOpen)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MailDrag1000(benchmark::State& state)
{
    auto scene = world();
    fillMailbox(1000);
    auto w = std::dynamic_pointer_cast<wMail>(gMgrUI()->showMail(scene));
    step();
    auto list = w->listMail;
    auto scroller = list->getScroller();
    std::uint64_t frames = 0, warmAllocs = 0, warmFrames = 0, binds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scroller->touchDownFlag_ = false;
        scroller->setScrollingForce(0, 0);
        list->resetPos(0.0);
        step();
        state.ResumeTiming();
        scroller->touchDownFlag_ = true;
        scroller->touchDownIndex_ = 1;
        for (int f = 0; f < 600; ++f) {
            const auto before = bench::allocationCount();
            const int firstRow = list->getItems().front()->row;
            norva::Event move(norva::Event::TOUCH_MOVE);
            move.idx = 1;
            move.moveY = -40;
            scroller->touchMoveHandler(move);
            step();
            binds += static_cast<std::uint64_t>(std::abs(list->getItems().front()->row - firstRow));
            if (f >= 60) {
                warmAllocs += bench::allocationCount() - before;
                ++warmFrames;
            }
        }
        frames += 600;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
    state.counters["rows_moved_per_frame"] = double(binds) / double(frames ? frames : 1);
    state.counters["allocs_per_frame"] = double(warmAllocs) / double(warmFrames ? warmFrames : 1);
    state.counters["live_cells"] = static_cast<double>(list->getWidgetCount());
    dispose(w);
}
// items/s = dragged frames a second.
BENCHMARK(BM_MailDrag1000)->Unit(benchmark::kMillisecond);

void BM_MailRefillFiltered1000(benchmark::State& state)
{
    auto scene = world();
    fillMailbox(1000);
    auto w = std::dynamic_pointer_cast<wMail>(gMgrUI()->showMail(scene));
    w->filterUnread = true;
    step();
    for (auto _ : state) {
        w->updateMailList();
        step();
    }
    state.counters["rows"] = static_cast<double>(w->listMail->getItemCount());
    dispose(w);
}
BENCHMARK(BM_MailRefillFiltered1000)->Unit(benchmark::kMicrosecond);

void BM_UpdateTextRefresh(benchmark::State& state)
{
    auto scene = world();
    auto w = std::dynamic_pointer_cast<wUpdate>(gMgrUI()->showUpdate(scene));
    step();
    // The warm-up puts every digit and the text's glyphs in the atlas.
    for (int i = 0; i <= 20; ++i) {
        gMgrUpdate()->refreshUpdate(i, 20, "正在下载资源");
        w->updateUI();
        step();
    }
    const std::uint64_t uploads = plat::GlyphAtlas::get().uploadCount();
    std::uint64_t n = 0;
    for (auto _ : state) {
        gMgrUpdate()->refreshUpdate(double(n % 1000), 1000, "正在下载资源");
        w->updateUI();
        step();
        ++n;
    }
    state.counters["glyph_uploads_after_warmup"] = static_cast<double>(plat::GlyphAtlas::get().uploadCount() - uploads);
    dispose(w);
}
BENCHMARK(BM_UpdateTextRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
