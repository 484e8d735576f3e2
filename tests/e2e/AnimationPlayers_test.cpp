// The generated demo content played through the animation drivers by animation id, drawn by the
// GL back end on the offscreen driver and checked by sampled pixels: the knight's flip-book sheet
// and its mirrored row, and the hit effect with its "add" layer, its colour offset and its nested
// spark, whose layer colour and offset must not reach the spark.
#include "games/data/GamePoolConfig.h"
#include "games/factory/AniDriver.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "norva/core/Application.h"
#include "norva/display/Layer.h"
#include "norva/factory/AniHelper.h"
#include "norva/factory/AniPlayer.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/TextureManager.h"
#include "platform/Image.h"
#include "platform/MainQueue.h"
#include "platform/Window.h"
#include "support/ActionRootScope.h"
#include "support/RenderFixture.h"
#include "util/JsonParser.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using namespace render_test;
using namespace velkin;
using norva::Value;

namespace {

constexpr int KNIGHT_STAND = 990101;
constexpr int KNIGHT_STAND_TURNED = 990102;
constexpr int HIT = 990201;
constexpr int SPARK = 990301;

norva::TablePtr tableRows(const std::string& path)
{
    Value t = JsonParser::parseJsonFile(path, JsonParser::parseTwoDimension);
    return t.isTable() ? t.asTable() : nullptr;
}

class AnimationPlayersE2E : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        norva::Application& app = norva::Application::get();
        app.screenWidth = app.viewWidth = W;
        app.screenHeight = app.viewHeight = H;
        auto c = GamePoolConfig::create()->getConfig();
        norva::PoolManager::get().init(c.limits, c.registration);
        installAnimationHooks();
        auto anims = tableRows("games/r/cfg/AnimData.json");
        auto sources = tableRows("games/r/cfg/PlayerSrcData.json");
        ASSERT_TRUE(anims && sources) << "the generated tables in the run-time root";
        gfInitOneDataTable(DATA_KEY_ANIM, Value(anims));
        gfInitOneDataTable(DATA_KEY_PLAYER_SRC, Value(sources));
        layer = norva::Layer::create();
    }
    void TearDown() override
    {
        layer.reset();
        plat::mainQueue::flush();
        RenderTest::TearDown();
    }

    std::shared_ptr<AniDriver> driver(int id, double x, double y)
    {
        auto d = AniDriver::create();
        EXPECT_TRUE(d->load(Value(id))) << id;
        d->setLayer(layer);
        d->setLoc(x, y);
        // Textures decode in the background; their slots fill at the next drain.
        plat::mainQueue::flush();
        return d;
    }
    void draw() { frame({layer->platLayerPtr()}); }
    std::vector<Pixel> pixels() const
    {
        std::vector<Pixel> out;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                out.push_back(at(x, y));
        return out;
    }
    // Writes the frame when VELKIN_DUMP_FRAMES names a folder (for looking at a failure).
    void dump(const std::string& name) const
    {
        const char* folder = std::getenv("VELKIN_DUMP_FRAMES");
        if (!folder)
            return;
        plat::Image img;
        img.width = W;
        img.height = H;
        img.pixels = m_pixels;
        EXPECT_TRUE(plat::writePng(img, std::string(folder) + "/" + name + ".png"));
    }
    static bool lit(const Pixel& p, int threshold = 12) { return p.r + p.g + p.b > threshold; }

    testing_support::ActionRootScope root;
    std::shared_ptr<norva::Layer> layer;
};

} // namespace

TEST_F(AnimationPlayersE2E, TheKnightSheetPlaysAndItsTurnedRowIsItsMirrorImage)
{
    auto se = driver(KNIGHT_STAND, 40, 112);
    auto turned = driver(KNIGHT_STAND_TURNED, 120, 112);
    se->play();
    turned->play();
    root.frames(2);
    draw();
    dump("knight");
    // The figure's body colour (#2f6fe0) on the black clear colour.
    auto body = [](const Pixel& p) {
        return std::abs(p.r - 0x2f) < 40 && std::abs(p.g - 0x6f) < 40 && std::abs(p.b - 0xe0) < 40;
    };
    double sum[2] = {0, 0};
    int count[2] = {0, 0};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (body(at(x, y))) {
                const int side = x < W / 2 ? 0 : 1;
                sum[side] += x - (side == 0 ? 40 : 120);
                ++count[side];
            }
    ASSERT_GT(count[0], 100) << "the figure is drawn";
    EXPECT_NEAR(count[1], count[0], count[0] / 20) << "the mirror shows as many pixels";
    const double offsetSE = sum[0] / count[0], offsetTurned = sum[1] / count[1];
    EXPECT_GT(std::abs(offsetSE), 1) << "the figure is not symmetric about its feet";
    EXPECT_NEAR(offsetTurned, -offsetSE, 1) << "turned about its own position";
    for (int y = 0; y < 112 - 100; ++y)
        EXPECT_FALSE(body(at(40, y))) << "nothing far above the figure's head, y " << y;

    // The sheet moves on: a later tick shows another picture.
    const auto first = pixels();
    root.frames(16);
    draw();
    EXPECT_NE(pixels(), first);
}

TEST_F(AnimationPlayersE2E, TheHitEffectAddsItsFlashOffsetsItsColourAndLeavesTheNestedSparkAlone)
{
    auto hit = driver(HIT, 80, 60);
    int completes = 0;
    hit->setCompleteListener(
        [&](const std::shared_ptr<norva::DisplayObject>&, const std::string&) { ++completes; });
    hit->play(ANIM_MODE_NORMAL);
    auto effect = std::dynamic_pointer_cast<norva::AniPlayer>(hit->getRealPlayer());
    ASSERT_TRUE(effect);
    ASSERT_EQ(effect->getProps().size(), 3u) << "glow, flash, nested spark";

    // The spark appears at tick 2 (frame 8); a spark of its own starts on the same frame.
    std::shared_ptr<AniDriver> spark;
    for (int f = 0; f < 20 && !spark; ++f) {
        root.frames(1);
        if (effect->getProps()[2].nested) {
            spark = driver(SPARK, 0, 0);
            spark->play();
        }
    }
    ASSERT_TRUE(spark) << "the nested spark came";
    auto nested = effect->getProps()[2].nested;
    auto own = std::dynamic_pointer_cast<norva::AniPlayer>(spark->getRealPlayer());
    root.frames(8); // tick 4: the flash at its brightest, the spark on

    auto& glow = *effect->getProps()[0].prop;
    auto& flash = *effect->getProps()[1].prop;
    auto show = [&](bool g, bool f, bool n, bool s) {
        glow.setVisible(g);
        flash.setVisible(f);
        nested->setVisible(n);
        own->setVisible(s);
        draw();
        return pixels();
    };
    const auto all = show(true, true, true, false);
    dump("hit");
    const auto onlyGlow = show(true, false, false, false);
    const auto onlyFlash = show(false, true, false, false);
    const auto onlyNested = show(false, false, true, false);

    // "add": where flash and glow overlap, the frame is their sum (a normal blend would dim the glow
    // under the flash).
    int overlap = 0, additive = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Pixel &a = all[i], &g = onlyGlow[i], &f = onlyFlash[i];
        if (lit(onlyNested[i], 0) || !lit(g, 15) || !lit(f, 15) || g.r + f.r > 250 || g.g + f.g > 250 ||
            g.b + f.b > 250)
            continue;
        ++overlap;
        additive += std::abs(a.r - (g.r + f.r)) <= 3 && std::abs(a.g - (g.g + f.g)) <= 3 &&
                    std::abs(a.b - (g.b + f.b)) <= 3;
    }
    ASSERT_GT(overlap, 50);
    EXPECT_EQ(additive, overlap);

    // The colour offset of the flash layer (0.35 red, 0.2 green) raises those channels only.
    for (std::size_t slot = 1; slot <= 4; ++slot)
        flash.prop()->setShaderAttr(slot, 0);
    const auto flashWithoutOffset = show(false, true, false, false);
    int redder = 0, bluer = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        redder +=
            onlyFlash[i].r > flashWithoutOffset[i].r + 8 && onlyFlash[i].g > flashWithoutOffset[i].g + 4;
        bluer += std::abs(onlyFlash[i].b - flashWithoutOffset[i].b) > 2;
    }
    EXPECT_GT(redder, 50);
    EXPECT_EQ(bluer, 0);

    // The nested spark is drawn exactly as a spark of its own, placed where the layer places it:
    // the layer's colour (a dark blue at half alpha) and offset (0.6 red) stay with the layer.
    own->setLoc(80 + nested->getLoc()[0], 60 + nested->getLoc()[1]);
    const plat::Affine m = nested->node()->localMatrix();
    own->node()->setLinear(m.a, m.b, m.c, m.d);
    const auto ownSpark = show(false, false, false, true);
    int sparkPixels = 0, differing = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        sparkPixels += lit(onlyNested[i]);
        differing += !near(onlyNested[i], ownSpark[i], 3);
    }
    EXPECT_GT(sparkPixels, 30);
    EXPECT_EQ(differing, 0);

    // The once-play ends by itself and its last frame stays.
    show(true, true, true, false);
    root.frames(60);
    draw();
    const auto last = pixels();
    root.frames(30);
    draw();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(pixels(), last);
}
