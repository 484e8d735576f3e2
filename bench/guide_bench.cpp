/*
 * Times two parts of the guide system: building GuideScriptData from script tables, and stepping a
 * running overlay. Both parse benchmarks prepare a table of scripts keyed by id, then share one
 * loop that parses the whole table once per iteration. The overlay benchmark sets up the window
 * world, a scene and the UI and guide managers in turn, files a one-row script in the guide data
 * and starts it. From there it only steps the actions and then the layout, frame by frame. The
 * managers it sets are globals, so it resets them when it finishes.
 */
#include "games/data/GamePoolConfig.h"
#include "games/factory/AniDriver.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrUI.h"
#include "games/system/guide/GuideManager.h"
#include "games/system/guide/GuideScriptData.h"
#include "games/system/guide/GuideScriptMachine.h"
#include "games/ui/window/wGuide.h"
#include "norva/core/Application.h"
#include "norva/display/Animation.h"
#include "norva/display/Scene.h"
#include "norva/gui/LayoutManager.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/manager/TextureManager.h"
#include "platform/Action.h"
#include "support/AllocCounter.h"
#include "support/WindowWorld.h"
#include "util/JsonParser.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace velkin;
using norva::Table;
using norva::TablePtr;
using norva::Value;

// The tutorial's data-load parse (the data set's scripts, and a generated table of 10,000 rows
// over every command), and the overlay's cost per frame while its finger moves along three way
// points (the finger's path, the 1/30 s hole timer and the validation pass, without drawing).
namespace {

// Moves the process into the resource folder, which the relative path to GuideScript.json depends
// on. The static initialiser runs the change once, however often the benchmark library re-enters a
// benchmark function to settle its iteration count.
void toResRoot()
{
    static bool done = [] {
        std::filesystem::current_path(VELKIN_RES_DIR);
        return true;
    }();
    (void)done;
}

// Counts array entries and keyed entries alike, because a script's rows may sit in either part of
// its table. A script that is not a table adds nothing, and a value without a table gives 0. The
// generated set gives 100 x 100 = 10,000.
std::size_t rowCount(const Value& scripts)
{
    std::size_t n = 0;
    if (const TablePtr& t = scripts.asTable())
        t->forEach([&](const Value&, const Value& rows) {
            if (rows.isTable())
                n += rows.asTable()->length() + rows.asTable()->keyedSize();
        });
    return n;
}

// The value must hold a table, as asTable() is dereferenced here without a check: one caller tests
// isTable() first and the other builds the table itself.
void parseAll(benchmark::State& state, const Value& scripts)
{
    const std::size_t rows = rowCount(scripts);
    std::size_t parsed = 0;
    for (auto _ : state) {
        scripts.asTable()->forEach([&](const Value& id, const Value& steps) {
            auto s = GuideScriptData::create(id, steps);
            // Sums maxStep over all iterations, which is why the counter below divides by the
            // iteration count to get back to one pass.
            parsed += static_cast<std::size_t>(s->maxStep);
            benchmark::DoNotOptimize(s);
        });
    }
    const double perRun = static_cast<double>(rows);
    // With 10,000 rows and 50 iterations this reports 500,000 items, which the library divides by
    // the measured time.
    state.SetItemsProcessed(static_cast<std::int64_t>(perRun) * static_cast<std::int64_t>(state.iterations()));
    state.counters["rows"] = perRun;
    state.counters["accepted_per_run"] = static_cast<double>(parsed) / static_cast<double>(state.iterations());
}

void BM_GuideParseDataSet(benchmark::State& state)
{
    toResRoot();
    // Reading the file and parsing its JSON happen before the timed loop, so the result covers
    // only the step from tables to GuideScriptData.
    Value scripts = JsonParser::parseJsonFile("games/r/cfg/GuideScript.json", &JsonParser::parseThreeDimension);
    if (!scripts.isTable()) {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is needed to keep parseAll from dereferencing a missing table.
        state.SkipWithError("no GuideScript.json in the run-time root");
        return;
    }
    parseAll(state, scripts);
}
// items/s = rows per second.
BENCHMARK(BM_GuideParseDataSet);

void BM_GuideParseGenerated(benchmark::State& state)
{
    // In each entry the first string is the command and the rest are its parameters, from none for
    // pauseGame to eight for showArrow.
    const std::vector<std::vector<std::string>> kinds = {
        {"checkFlag", "seen", "2", "1"},
        {"setFlag", "seen", "true"},
        {"checkValue", "n", "3", "1", "2", "3"},
        {"setValue", "n", "4"},
        {"showArrow", "UP", "{100, 200, 80, 60}", "games/r/ico/chr/1.png", "点这里", "{{300, 200, 80, 60}}",
         "{0, 0}", "{0, 0}", "向导"},
        {"pauseGame"},
        {"resumeGame"},
        {"runScript", "2"},
        {"moveTower", "10001", "3"},
        {"setTouchFilter", "{\"touchDown\", \"touchUp\"}"},
        {"click", "{480, 320}"},
        {"addAward", "skill", "600001"},
        {"cleanScript"},
        {"changeTowerBase", "1", "2"},
    };
    // 100 scripts of 100 rows.
    auto scripts = Table::make();
    for (int s = 1; s <= 100; ++s) {
        auto rows = Table::make();
        for (int r = 1; r <= 100; ++r) {
            // Cycles through the 14 kinds. Script 1, row 1 gives 101 % 14 = 3, setValue; script 2,
            // row 1 gives 201 % 14 = 5, pauseGame. As 100 % 14 is 2, each script starts two kinds
            // after the one before.
            const auto& k = kinds[static_cast<std::size_t>(s * 100 + r) % kinds.size()];
            auto row = Table::record({{"cmd", Value(k[0])}});
            // Every row gets para1 to para8, with an empty string where the kind has no such
            // parameter: pauseGame has size 1, so all eight are empty, while showArrow has size 9
            // and fills them all.
            for (int p = 1; p <= 8; ++p)
                row->set("para" + std::to_string(p), Value(p < static_cast<int>(k.size()) ? k[p] : ""));
            rows->set(Value(r), Value(row));
        }
        scripts->set(Value(s), Value(rows));
    }
    parseAll(state, Value(scripts));
}
BENCHMARK(BM_GuideParseGenerated);

void BM_GuideOverlayFrame(benchmark::State& state)
{
    bench::setUpWindowWorld(VELKIN_RES_DIR);
    auto scene = norva::Scene::create();
    norva::SceneManager::get().openScene("bench", scene);
    gMgrUI() = mgrUI::create();
    registerGuideWindows();
    gGuideMgr() = GuideManager::create();

    auto rows = Table::make();
    // The rectangle in para2 and the two in para5 make up the three way points.
    auto row = Table::record({{"cmd", Value("showArrow")},
                              {"para1", Value("UP")},
                              {"para2", Value("{100, 200, 80, 60}")},
                              {"para3", Value("games/r/ico/chr/1.png")},
                              {"para4", Value("拖过去")},
                              {"para5", Value("{{400, 200, 80, 60}, {700, 200, 80, 60}}")},
                              {"para6", Value("{0, 0}")},
                              {"para7", Value("{0, 0}")},
                              {"para8", Value("向导")}});
    rows->set(Value(1), Value(row));
    auto script = GuideScriptData::create(Value(1), Value(rows));
    // The script was parsed under id 1 but is filed under 777, the id that startMachine is given
    // below. The two 777s must stay equal.
    gfGetData(Value(DATA_KEY_GUIDE_SCRIPT)).asTable()->set(Value(777), Value(std::static_pointer_cast<plat::Object>(script)));
    std::shared_ptr<wGuide> overlay;
    // Keeps hold of the overlay that the started script opens. It has to be registered before
    // startMachine, because overlay is tested straight after that call.
    registerWindowClass([&overlay](const norva::Params& p) {
        overlay = wGuide::create(p);
        return overlay;
    });
    gGuideMgr()->startMachine(Value(777));
    // Without a finger animation the loop would time an overlay that does not move, and the reads
    // after the loop would go through a null overlay.
    if (!overlay || !overlay->fingerAnim) {
        state.SkipWithError("the overlay has no moving finger");
        return;
    }
    // Past the bubble's pop and into the finger's path.
    for (int f = 0; f < 30; ++f) {
        // These 30 steps of 1/60 s pass half a simulated second outside the timing.
        plat::ActionRoot::current().step(1.0 / 60);
        norva::LayoutManager::get().step();
    }
    // One iteration is 600 frames of 1/60 s, ten simulated seconds.
    constexpr int FRAMES = 600;
    std::uint64_t frames = 0;
    const auto allocsBefore = bench::allocationCount();
    for (auto _ : state) {
        for (int f = 0; f < FRAMES; ++f) {
            plat::ActionRoot::current().step(1.0 / 60);
            norva::LayoutManager::get().step();
        }
        frames += FRAMES;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocationCount() - allocsBefore) /
                                         static_cast<double>(frames ? frames : 1);
    // The positions left by the last frame go into the output, where the finger and the hole can
    // be compared. They must be read before the machine is stopped and the scene closed.
    const auto finger = overlay->arrowDriver->getRealPlayer()->getLoc();
    state.counters["finger_x"] = finger[0];
    state.counters["hole_x"] = overlay->panelCircle->getPos().first;
    if (auto m = gCurGameData().curGuideScriptMachine)
        m->stop();
    norva::SceneManager::get().closeScene(scene);
    gGuideMgr().reset();
    gMgrUI().reset();
    plat::ActionRoot::current().clear();
}
// Time is per 600 frames.
BENCHMARK(BM_GuideOverlayFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
