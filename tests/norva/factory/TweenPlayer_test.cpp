/*
 * Loads tween libraries in two file layouts and plays them with a timer-driven player against a
 * controlled clock. A library turns each layer's frames into six curves taken from the pools; the
 * player looks its animation up there, reads elapsed time and moves one prop per layer. Some cases
 * reset the library or dispose the player in mid-use, to pin down what is logged and what stops.
 */
#include "norva/display/Layer.h"
#include "norva/factory/TweenPlayer.h"
#include "norva/factory/TweenSprite.h"
#include "norva/globals/PoolConfig.h"
#include "norva/manager/PoolManager.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/Texture.h"
#include "support/AnimFixtures.h"
#include "support/DisplayFixture.h"
#include "support/TweenedContent.h"

#include <gtest/gtest.h>

using namespace norva;
using anim_fixtures::literal;
using plat::Ease;
using plat::Timer;
using tweened_content::Anim;
using tweened_content::countingLayer;
using tweened_content::Row;
using tweened_content::v2File;

namespace {

// In a transform the first two numbers are the position, the sixth is alpha and the last three are
// the colour. The "spin" frames end at tick 5 though its length is 6, which lets the tests tell
// the closing key from the end of the animation.
const char* kV1 = R"({ fps = 16, texture = "coin.png",
    brushDeck = { 0, 0, 0.5, 0.5, 20, 10, 0,  0.5, 0, 1, 0.5, 20, 10, 1 },
    anim = {
      { name = "spin", length = 6, layers = { { frames = {
          { start = 0, length = 2, id = 1, transform = { 10, 20, 30, 2, 3, 0.5, 1, 0.5, 0.25 } },
          { start = 2, length = 1, id = -1 },
          { start = 3, length = 2, id = 2, transform = { 30, 40, 0, 1, 1, 1, 1, 1, 1 } } } } } },
      { name = "idle", length = 4, layers = { { frames = {
          { start = 0, length = 4, id = 1, transform = { 0, 0, 0, 1, 1, 1, 1, 1, 1 } } } } } } } })";

// Sets up the pools and a clock at its start for each test; the destructor resets the clock again,
// so time that one test has spent is not carried into the next.
class TweenPlayerTest : public testing_support::DisplayFixture {
protected:
    TweenPlayerTest()
    {
        auto c = PoolConfig::create()->getConfig();
        PoolManager::get().init(c.limits, c.registration);
        plat::Clock::reset();
    }
    ~TweenPlayerTest() override
    {
        plat::Clock::reset();
    }
    std::shared_ptr<TweenSprite> sprite(const std::string& text, const std::string& path = "pre")
    {
        auto s = TweenSprite::create();
        loaded = s->LoadFromData(literal(text), path);
        // Runs the work waiting on the main queue, so a test can read texture sizes as soon as the
        // sprite is returned.
        plat::mainQueue::flush();
        return s;
    }
    // One frame of the game: the clock and the action tree.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            // The clock moves first, so the action run in the same frame sees the new time.
            plat::Clock::advance();
            frames(1);
        }
    }
    bool loaded = false;
};

} // namespace

TEST_F(TweenPlayerTest, TheLibraryKeysSixCurvesPerLayerAndLoadsItsOwnTextures)
{
    addImage("pre/coin.png", 4, 4);
    auto v1 = sprite(kV1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(v1->getTextureList()->getTexture(1)->width(), 4) << "the texture path, \"/\" and the name";
    EXPECT_EQ(v1->getDeck()->textureList(), v1->getTextureList());
    const TweenAnimRecord* spin = v1->findAnim("spin");
    ASSERT_TRUE(spin);
    EXPECT_DOUBLE_EQ(spin->length, 6.0 / 16);
    const TweenLayer& l = spin->FlashLayers.at(0);
    // Three frames and the closing key make four.
    ASSERT_EQ(l.CurveDeckId->getKeyCount(), 4u);
    EXPECT_EQ(l.CurveDeckId->getKey(2)->value[0], -1);
    EXPECT_EQ(l.CurveDeckId->getKey(1)->mode, Ease::Flat);
    EXPECT_EQ(l.CurveRGB->getKey(1)->value, (plat::AnimCurveVec::Values{1, 0.5, 0.25}));
    EXPECT_DOUBLE_EQ(l.CurveA->getKey(1)->value[0], 0.5);
    // Key 2 belongs to the hidden frame, which has no transform, so it keeps 10, 20 from the frame
    // before it.
    EXPECT_EQ(l.CurveTrans->getKey(2)->value, (plat::AnimCurveVec::Values{10, 20, 0}))
        << "a frame without a transform repeats";
    // The last frame starts at 3 and lasts 2, so the curve closes at 5/16 while the animation runs
    // to 6/16.
    EXPECT_DOUBLE_EQ(l.CurveDeckId->getKey(4)->time, 5.0 / 16) << "the closing key at the last frame's end";

    addImage("pre2/png/a.png", 2, 2);
    Row a;
    Row b;
    b.start = 2;
    b.brush = "3";
    b.x = 20;
    Row hidden;
    hidden.start = 4;
    hidden.brush = "-1";
    auto v2 = sprite(v2File({Anim{"T", "a", 8, {{a, b, hidden}}}}), "pre2/");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(v2->getTextureList()->getTexture(1)->width(), 2) << "the path followed directly by the name";
    EXPECT_EQ(v2->getTextureList()->getTexture(1)->minFilter(), plat::TextureFilter::Nearest);
    const TweenLayer& m = v2->findAnim("a")->FlashLayers.at(0);
    // The ease of a key governs the stretch up to the next one. Key 1 leads to another visible row
    // and slides; key 2 leads to the row with brush -1 and holds its place until then.
    EXPECT_EQ(m.CurveTrans->getKey(1)->mode, Ease::Linear) << "positions slide across a change of brush";
    EXPECT_EQ(m.CurveTrans->getKey(2)->mode, Ease::Flat) << "but not into a hidden key";
    // The last row starts at tick 4, but in this layout the curve closes at the animation's 8
    // ticks and not at a frame's end.
    EXPECT_DOUBLE_EQ(m.CurveTrans->getKey(4)->time, 8.0 / 16) << "the closing key at the animation's length";

    // A layout number other than those handled is refused.
    EXPECT_FALSE(TweenSprite::create()->LoadFromData(literal("{ ver = 3, fps = 16 }"), ""));
}

TEST_F(TweenPlayerTest, CurvesComeFromThePoolsAndGoBackWhenTheLibraryIsReset)
{
    auto s = sprite(kV1);
    ASSERT_TRUE(loaded);
    // The library has two animations of one layer each. Two of a layer's six curves hold single
    // numbers, giving 4, and the other four hold vectors, giving the 8 below.
    EXPECT_EQ(PoolManager::get().contextStats("cCurve")->totalGet, 4) << "brush and alpha of two layers";
    EXPECT_EQ(PoolManager::get().contextStats("cCurveVec")->totalGet, 8);
    s->reset();
    EXPECT_EQ(PoolManager::get().contextStats("cCurve")->totalGet, 0);
    EXPECT_EQ(PoolManager::get().contextStats("cCurveVec")->totalGet, 0);
    EXPECT_FALSE(s->findAnim("spin"));
    EXPECT_EQ(s->getDeck()->size(), 0u);
    EXPECT_TRUE(PoolManager::get().getAs<TweenSprite>("cTweenedSprite"))
        << "the framework context makes these";
}

TEST_F(TweenPlayerTest, ThePlayerFollowsElapsedTimeAndLooksItsAnimationsUpInGroupT)
{
    auto s = sprite(kV1);
    auto p = TweenPlayer::create();
    p->setSprite(s);
    // Both no name and an unknown name return false without needing a valid animation first.
    EXPECT_FALSE(p->setAnim(std::nullopt));
    EXPECT_FALSE(p->setAnim(std::string("missing")));
    ASSERT_TRUE(p->setAnim(std::string("spin")));
    ASSERT_EQ(p->getProps().size(), 1u);
    p->setLoc(100, 0);
    p->setMode(Timer::Mode::Normal);
    int completes = 0;
    p->setListener(EVENT_COMPLETE,
                   [&](const std::shared_ptr<DisplayObject>&, const std::string&) { ++completes; });
    p->start();
    // Read before any tick, so the interval of 1/16 is taken by start itself.
    EXPECT_DOUBLE_EQ(p->getElapsed(), 1.0 / 16) << "the first step takes one interval";
    double wx, wy;
    p->getProps()[0]->node()->getWorldLoc(wx, wy);
    // The first frame puts the prop at x 10, and the player's own 100 is added to it.
    EXPECT_DOUBLE_EQ(wx, 110) << "the props follow the player's transform";
    // Far more frames than the 6-tick animation should need, so a second completion in Normal mode
    // would show up in the count.
    tick(60);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(p->isBusy());

    auto q = TweenPlayer::create();
    // The animation exists under group B, so a failed lookup is due to the group and not to a
    // missing name.
    q->setSprite(sprite(v2File({Anim{"B", "b", 4, {countingLayer(4)}}})));
    EXPECT_FALSE(q->setAnim(std::string("b"))) << "only group T is searched";
}

TEST_F(TweenPlayerTest, AFasterTimerStepsMoreOftenWithoutChangingThePace)
{
    auto s = sprite(kV1);
    double reached[2];
    for (int i = 0; i < 2; ++i) {
        // Each pass starts from the same clock, otherwise the two elapsed times could not be
        // compared.
        plat::Clock::reset();
        auto p = TweenPlayer::create();
        p->setSprite(s);
        p->setAnim(std::string("idle"));
        p->setAnimSpeed(i == 0 ? 1 : 3);
        p->start();
        tick(9);
        reached[i] = p->getElapsed();
        // The first player is disposed before the next pass, so it does not keep stepping
        // alongside the second.
        p->dispose();
    }
    // At the slower speed the last step may lie up to one interval behind the clock, hence the
    // allowance of 1/16; a timer that tripled the pace would exceed it.
    EXPECT_NEAR(reached[1], reached[0], 1.0 / 16 + 1e-9) << "both follow the clock";
}

TEST_F(TweenPlayerTest, AnAnimationTheLibraryNoLongerHasStopsTheTimerWithALog)
{
    auto s = sprite(kV1);
    auto p = TweenPlayer::create();
    p->setSprite(s);
    ASSERT_TRUE(p->setAnim(std::string("spin")));
    p->start();
    // The player keeps its sprite but finds no record on a later step, so it must log and stop
    // instead of using curves that went back to the pools.
    s->reset();
    tick(10);
    EXPECT_TRUE(log.contains("TweenPlayer._onTimer: no animData obj:"));
    EXPECT_FALSE(p->isBusy());
}

TEST_F(TweenPlayerTest, PrioritiesLayersResetAndRelease)
{
    auto s = sprite(kV1);
    auto p = TweenPlayer::create();
    p->setSprite(s);
    ASSERT_TRUE(p->setAnim(std::string("spin")));
    p->setPriority(7);
    // One call has to reach both the layer props and the player's own prop.
    EXPECT_EQ(p->getProps()[0]->prop()->getPriority(), 7);
    EXPECT_EQ(p->prop()->getPriority(), 7);
    auto layer = Layer::create();
    p->insertProps(layer);
    EXPECT_EQ(p->getProps()[0]->prop()->layer(), &layer->platLayer());
    int stops = 0;
    p->setListener(EVENT_ACTION_STOP,
                   [&](const std::shared_ptr<DisplayObject>&, const std::string&) { ++stops; });
    p->start();
    // Takes the props off the layer and forgets the listener but leaves the player usable, as the
    // next start and stop show; that stop would otherwise raise the count.
    p->reset();
    EXPECT_EQ(p->getProps()[0]->prop()->layer(), nullptr);
    p->start();
    p->stop();
    EXPECT_EQ(stops, 0) << "reset drops the callbacks";
    p->dispose();
    // Cleared so the messages below can only come from calls made after dispose, which must answer
    // false and log instead of failing on the absent timer.
    log.clear();
    EXPECT_FALSE(p->isBusy());
    EXPECT_TRUE(log.contains("Timer == nil. I guess you call isBusy() of a Released TweenPlayer"));
    EXPECT_FALSE(p->setInterval(1));
    EXPECT_TRUE(log.contains("Timer == nil. I guess you call setInterval() of a Released TweenPlayer"));
}
