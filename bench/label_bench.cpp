/*
 * Times whole frames of a screen full of text labels, once with the CPU drawing path alone and
 * once through a real GL window. Both benchmarks build a Screen for the mode given as their
 * argument, then run a closure that sets the texts, advances the frame number and draws. Four
 * warm-up frames come first, and the glyph counters are snapshotted only after them. The default
 * text style is static state shared by the whole process, so Screen sets it before it makes its
 * labels and clears it at the end.
 */
#include "norva/core/Table.h"
#include "norva/display/Layer.h"
#include "norva/display/TextLabel.h"
#include "platform/GLRenderer.h"
#include "platform/RenderTable.h"
#include "platform/TextStyle.h"
#include "platform/Utf8.h"
#include "platform/Window.h"
#include "support/Frames.h"
#include "support/TextFrames.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <vector>

// 500 text labels of 20 Chinese characters each, made with the game's default style (the
// system font at 24 points, white over a black outline) on one 960 × 640 display layer: the
// label layer over the text deck, as the screens use it. Every frame each label either keeps
// its text (drawn only), gets a new one through setText (laid out again), or gets a new one with
// auto-fit size on (measured, resized, laid out again). The glyphs of both texts are cached
// during the warm-up, so the measured frames should place and upload nothing.

namespace {

constexpr int VIEW_W = 960;
constexpr int VIEW_H = 640;
constexpr int LABELS = 500;
constexpr int CHARS = 20;

enum Mode { SAME = 0, NEW_TEXT = 1, NEW_TEXT_FITTED = 2 };

const char* modeName(int mode)
{
    switch (mode) {
    case SAME:
        return "same texts";
    case NEW_TEXT:
        return "new texts every frame";
    default:
        return "new texts every frame, auto-fit size";
    }
}

const char* const POOL =
    "的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得里后自以会家可下而过天"
    "去能对小多然于心学么之都好看起发当没成只如事把还用第样道想作种开美总从无情己面最女但现前些所同日"
    "手又行意动方期它头经长儿回位分爱老因很给名法间斯知世什两次使身者被高已亲其进此话常与活正感见明问"
    "确退出游戏任务奖励领取战斗胜利失败等级经验金币钻石体力商店背包英雄技能升级装备强化";

// The pool is decoded once, on the first call, into code points, so picking works on whole
// characters and not on UTF-8 bytes.
std::string textOf(int label, int variant)
{
    static const std::u32string pool = plat::decodeUtf8(POOL);
    return bench::pickText(pool, label, variant, CHARS);
}

struct Screen {
    std::shared_ptr<norva::Layer> layer;
    std::vector<std::shared_ptr<norva::TextLabel>> labels;
    std::vector<norva::Value> texts[2];
    plat::RenderTable table;

    explicit Screen(int mode)
    {
        auto style = plat::TextStyle::create();
        style->setColor(1, 1, 1, 1);
        style->setSecondColor(0, 0, 0, 1);
        style->setSize(24);
        norva::TextLabel::DEFAULT_TEXT_STYLE = style;
        layer = norva::Layer::create(norva::Table::record({{"size", norva::Table::list({VIEW_W, VIEW_H})}}));
        // Both text sets are built here, so the measured frames only hand over ready values and
        // build no strings.
        for (int i = 0; i < LABELS; ++i) {
            texts[0].emplace_back(textOf(i, 0));
            texts[1].emplace_back(textOf(i, 1));
            auto label = norva::TextLabel::create();
            label->setSize(480, 28);
            label->setAutoFitSize(mode == NEW_TEXT_FITTED);
            label->setText(texts[0].back());
            // Two columns of 22 rows give 44 places, which the 500 labels share: label 45 lands in
            // column 1, row 22 % 22 = 0, on top of label 1. The last row starts at 21 * 29 = 609
            // and ends at 637, inside the view's 640.
            label->setPos((i % 2) * 480.0, ((i / 2) % 22) * 29.0);
            label->setLayer(layer);
            labels.push_back(label);
        }
        table.push_back({layer->platLayerPtr(), nullptr});
    }
    ~Screen()
    {
        for (auto& l : labels)
            l->dispose();
        layer->dispose();
        norva::TextLabel::DEFAULT_TEXT_STYLE.reset();
    }
    // The low bit of the frame number picks the set, so consecutive frames that change texts never
    // repeat one. The warm-up's last frame, 3, shows set 1 and the first measured frame, 4, shows
    // set 0.
    void setTexts(int frame, bool change)
    {
        if (!change)
            return;
        const auto& set = texts[frame & 1];
        for (int i = 0; i < LABELS; ++i)
            labels[i]->setText(set[i]);
    }
};

void BM_LabelCpu(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    Screen screen(mode);
    bench::CpuFrame cpu;
    int frame = 0;
    auto once = [&] {
        // In SAME mode only frames 0 to 2 set texts: sets 0, 1 and 0 again. Frame 3 and the
        // measured ones then draw set 0 unchanged.
        screen.setTexts(frame, mode != SAME || frame < 3);
        ++frame;
        cpu.draw(screen.table, VIEW_W, VIEW_H);
    };
    for (int i = 0; i < 4; ++i)
        once();
    const bench::GlyphCounters before;
    // The frames are measured while the arguments are evaluated, so report runs after the loop and
    // can compare with the snapshot.
    before.report(state, bench::measureFrames(state, once));
    state.counters["quads"] = static_cast<double>(cpu.quads());
    state.counters["batches"] = static_cast<double>(cpu.batches.size());
    state.SetLabel(modeName(mode));
}

void BM_LabelGL(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    // The window comes before the Screen, so a failed start returns with nothing to undo.
    if (!bench::openWindow("label bench", VIEW_W, VIEW_H)) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    plat::Window& w = plat::Window::get();
    Screen screen(mode);
    plat::renderManager::setRenderTable(screen.table);
    int frame = 0;
    std::uint64_t glUploads = 0;
    auto once = [&] {
        screen.setTexts(frame, mode != SAME || frame < 3);
        ++frame;
        w.renderFrame();
        // Waits until the GPU is done, so a frame's time includes its drawing and not just the
        // queuing of commands.
        glFinish();
        glUploads += plat::GLRenderer::get().lastFrame().uploads;
    };
    for (int i = 0; i < 4; ++i)
        once();
    // Drops the uploads of the warm-up frames; from here the sum covers the measured frames, while
    // the batches counter below is the last frame's alone.
    glUploads = 0;
    const bench::GlyphCounters before;
    before.report(state, bench::measureFrames(state, once));
    state.counters["gl_uploads"] = static_cast<double>(glUploads);
    state.counters["batches"] = plat::GLRenderer::get().lastFrame().batches;
    state.SetLabel(std::string(modeName(mode)) + ", " + w.rendererInfo());
    // Empties the render table while the screen still exists; its destructor disposes the layer
    // when the function returns.
    plat::renderManager::setRenderTable({});
}

} // namespace

// The argument is the Mode value read back through state.range(0). Real time is used so that
// waiting counts as well as CPU work.
BENCHMARK(BM_LabelCpu)
    ->Arg(SAME)
    ->Arg(NEW_TEXT)
    ->Arg(NEW_TEXT_FITTED)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LabelGL)
    ->Arg(SAME)
    ->Arg(NEW_TEXT)
    ->Arg(NEW_TEXT_FITTED)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv);
}
