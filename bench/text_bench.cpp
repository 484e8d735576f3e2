/*
 * Times frames of one text scene twice, once drawn by bench::CpuFrame and once by the window's
 * renderer with a GL wait. Both runs build the same Scene, let its boxes take their strings for
 * the frame, draw, and count with GlyphCounters. Four unmeasured frames come first, and the
 * counters are captured between them and the measured loop. The benchmark argument picks the mode:
 * 1 gives the boxes new strings every frame, 0 leaves them alone.
 */
#include "platform/GLRenderer.h"
#include "platform/Layer.h"
#include "platform/RenderTable.h"
#include "platform/TextBox.h"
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

// 500 text boxes of 20 Chinese characters each in the system font at 24 points, white with the
// black outline of the game's default style, on one 960 × 640 layer. Every frame each box
// either gets a new text (laid out again) or keeps its own (emitted only); the glyphs of both
// texts are cached during the warm-up, so the measured frames should place and upload nothing.

namespace {

constexpr int VIEW_W = 960;
constexpr int VIEW_H = 640;
constexpr int TEXTS = 500;
constexpr int CHARS = 20;

// Common characters of the game's screens, which the texts are drawn from.
const char* const POOL =
    "的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得里后自以会家可下而过天"
    "去能对小多然于心学么之都好看起发当没成只如事把还用第样道想作种开美总从无情己面最女但现前些所同日"
    "手又行意动方期它头经长儿回位分爱老因很给名法间斯知世什两次使身者被高已亲其进此话常与活正感见明问"
    "力理尔点文几定本公特做外孩相西果走将月十实向声车全信重三机工物气每并别真打太新比才便夫再书部水像"
    "眼等体却加电主界门利海受听表德少克代员许先口由死安写性马光白或住难望教命花结乐色更拉东神记处让母"
    "父应直字场平报友关放至张认接告入笑内英军候民岁往何度山觉路带万男边风解叫任金快原吃妈变通师立象数"
    "四失满战远格士音轻目条呢病始达深完今提求清王化空业思切怎非找片罗钱吗语元喜曾离飞科言干流欢约各即"
    "指合反题必该论交终林请医晚制球决传画保读运及则房早院量苦火布品近坐产答星精视五连司巴奇管类未朋且"
    "确退出游戏任务奖励领取战斗胜利失败等级经验金币钻石体力商店背包英雄技能升级装备强化";

std::string textOf(int box, int variant)
{
    // Decoded on the first call and kept, so the 1,000 calls made while a Scene is built share one
    // decoded pool.
    static const std::u32string pool = plat::decodeUtf8(POOL);
    return bench::pickText(pool, box, variant, CHARS);
}

struct Scene {
    std::shared_ptr<plat::Layer> layer;
    std::vector<std::shared_ptr<plat::TextBox>> boxes;
    std::vector<std::shared_ptr<plat::Prop>> props;
    std::vector<std::string> texts[2];
    plat::RenderTable table;

    Scene()
    {
        auto style = plat::TextStyle::create();
        style->setColor(1, 1, 1, 1);
        style->setSecondColor(0, 0, 0, 1);
        style->setSize(24);
        layer = plat::Layer::create();
        auto vp = plat::Viewport::create();
        vp->setSize(VIEW_W, VIEW_H);
        vp->setScale(VIEW_W, -VIEW_H);
        vp->setOffset(-1, 1);
        layer->setViewport(vp);
        for (int i = 0; i < TEXTS; ++i) {
            texts[0].push_back(textOf(i, 0));
            texts[1].push_back(textOf(i, 1));
            auto box = plat::TextBox::create();
            box->setRect(0, 0, 480, 28);
            box->setStyle(style);
            box->setString(texts[0].back());
            auto prop = plat::Prop::create();
            prop->setDeck(box);
            // Two columns of 480 and 22 rows of 29 give 44 places, the lowest box ending at 21 *
            // 29 + 28 = 637, inside the 640 view. Box 44 lands on box 0's place again, so the 500
            // boxes lie 11 or 12 deep.
            prop->setLoc((i % 2) * 480.0, ((i / 2) % 22) * 29.0);
            layer->insertProp(prop);
            boxes.push_back(box);
            props.push_back(prop);
        }
        table.push_back({layer, nullptr});
    }
    // A frame's texts: the same ones (relayout false) or the other set.
    void setTexts(int frame, bool relayout)
    {
        if (!relayout)
            return;
        // The frame's parity picks the set, so consecutive frames never ask for the same one and
        // each setString brings another text.
        const auto& set = texts[frame & 1];
        for (int i = 0; i < TEXTS; ++i)
            boxes[i]->setString(set[i]);
    }
};

void BM_TextCpu(benchmark::State& state)
{
    const bool relayout = state.range(0) != 0;
    Scene scene;
    bench::CpuFrame cpu;
    int frame = 0;
    auto once = [&] {
        // Frames 0 to 2 switch texts in both modes, which puts both sets through the boxes. With
        // relayout off, frame 2 leaves set 0 in place, and frame 3 is already a frame without
        // changes.
        scene.setTexts(frame, relayout || frame < 3);
        ++frame;
        cpu.draw(scene.table, VIEW_W, VIEW_H);
    };
    for (int i = 0; i < 4; ++i)
        once();
    const bench::GlyphCounters before;
    // measureFrames runs as an argument, so the whole measured loop is over before report starts
    // comparing with the counts in before.
    before.report(state, bench::measureFrames(state, once));
    state.counters["quads"] = static_cast<double>(cpu.quads());
    state.counters["batches"] = static_cast<double>(cpu.batches.size());
    state.SetLabel(relayout ? "new texts every frame" : "same texts");
}

void BM_TextGL(benchmark::State& state)
{
    const bool relayout = state.range(0) != 0;
    if (!bench::openWindow("text bench", VIEW_W, VIEW_H)) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    plat::Window& w = plat::Window::get();
    Scene scene;
    plat::renderManager::setRenderTable(scene.table);
    int frame = 0;
    std::uint64_t glUploads = 0;
    auto once = [&] {
        scene.setTexts(frame, relayout || frame < 3);
        ++frame;
        w.renderFrame();
        // Waits for the GPU to finish, so a frame's time holds its drawing and not just the
        // queuing of commands.
        glFinish();
        glUploads += plat::GLRenderer::get().lastFrame().uploads;
    };
    for (int i = 0; i < 4; ++i)
        once();
    // Drops the warm-up's uploads. The counter below is therefore a total over the measured
    // frames, while batches describes the last frame alone.
    glUploads = 0;
    const bench::GlyphCounters before;
    before.report(state, bench::measureFrames(state, once));
    state.counters["gl_uploads"] = static_cast<double>(glUploads);
    state.counters["batches"] = plat::GLRenderer::get().lastFrame().batches;
    state.SetLabel(std::string(relayout ? "new texts every frame, " : "same texts, ") + w.rendererInfo());
    // The render manager outlives this call, so it is given an empty table before the scene goes
    // away.
    plat::renderManager::setRenderTable({});
}

} // namespace

BENCHMARK(BM_TextCpu)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextGL)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv);
}
