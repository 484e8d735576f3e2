/*
 * Runs scene transitions through the scene manager, or directly, and samples scene positions,
 * alpha and scale at chosen frames. The manager looks a transition up by the name in the parameter
 * record, so the transitions must be registered before a scene is opened with one. Default
 * duration and ease are shared settings that apply when a record gives no value. The view is 960
 * wide and time runs at 60 frames per second, with a few extra frames spent on starting nested
 * groups.
 */
#include "norva/display/Animation.h"
#include "norva/display/Group.h"
#include "norva/display/Layer.h"
#include "norva/display/Scene.h"
#include "norva/display/SceneAnimation.h"
#include "norva/manager/SceneManager.h"
#include "support/DisplayFixture.h"
#include "support/Services.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace norva;

namespace {

class SceneAnimationTest : public testing_support::DisplayFixture {
protected:
    SceneAnimationTest()
    {
        // Cleared first, so the table holds just what registerTransitions adds; it is static and
        // outlives a single test, hence the second clearing in the destructor.
        SceneManager::clearTransitions();
        SceneAnimation::registerTransitions();
    }
    ~SceneAnimationTest() override
    {
        SceneManager::clearTransitions();
    }

    SceneManager& mgr() { return SceneManager::get(); }
    std::shared_ptr<Scene> scene() { return Scene::create(); }
    // Leaves sec out of the record altogether when none is given, which is what makes a transition
    // fall back to the default duration.
    static Params with(const char* animation, std::optional<double> sec = std::nullopt)
    {
        auto p = Table::record({{"animation", Value(animation)}});
        if (sec)
            p->set("sec", Value(*sec));
        return p;
    }
    // Frames until the scene manager's transition is over (at most `limit`).
    int untilDone(int limit = 600)
    {
        // The limit keeps a transition that never ends from hanging the test; the count returned
        // then exceeds what the duration test accepts.
        int n = 0;
        while (mgr().isTransitioning() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
};

} // namespace

TEST_F(SceneAnimationTest, DurationsFollowTheDefaultsAndTheRecord)
{
    struct Case {
        const char* name;
        std::optional<double> sec;
        std::optional<double> defaultSecond;
        double seconds; // what the transition should take
    };
    // An explicit sec wins over the default second, as with 0.2 against 1.0. fade takes 0.8
    // because its two phases each last the default 0.4, and changeNow takes no time even with sec
    // 3.
    const Case cases[] = {
        {"fade", {}, {}, 0.8},          {"crossFade", {}, {}, 0.4},    {"slideToLeft", {}, 1.0, 1.0},
        {"slideToLeft", 0.2, 1.0, 0.2}, {"slideToRight", {}, {}, 0.4}, {"slideToTop", {}, {}, 0.4},
        {"slideToBottom", {}, {}, 0.4}, {"popIn", {}, {}, 0.4},        {"changeNow", 3.0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " sec " + (c.sec ? std::to_string(*c.sec) : "none"));
        // Renewed for every row, since the default second of 1.0 set for one row would otherwise
        // still apply to the next row that expects 0.4.
        testing_support::renewService("SceneAnimation");
        if (c.defaultSecond)
            SceneAnimation::setDefaultSecond(*c.defaultSecond);
        testing_support::renewService("SceneManager");
        auto a = scene();
        auto b = scene();
        mgr().openScene("a", a);
        mgr().openScene("b", b, with(c.name, c.sec));
        EXPECT_TRUE(mgr().isTransitioning());
        const int n = untilDone();
        // 0.8 s become 48 frames and 0.2 s become 12; rounding avoids losing a frame to a product
        // just below a whole number.
        const int expected = static_cast<int>(std::lround(c.seconds * 60));
        // A few frames go to starting the run and its groups.
        EXPECT_GE(n, expected);
        EXPECT_LE(n, expected + 10);
        EXPECT_EQ(mgr().getCurrentScene(), b);
        // Whatever the transition moved, tinted or scaled, the incoming scene has to end in its
        // neutral state.
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->getColor(), (std::array<double, 4>{1, 1, 1, 1}));
        EXPECT_EQ(b->getPos(), (std::pair<double, double>{0, 0}));
        EXPECT_EQ(b->getScl(), (std::array<double, 3>{1, 1, 1}));
        frames(2);
    }
}

TEST_F(SceneAnimationTest, SlidesMoveBothScenesAcrossTheView)
{
    auto a = scene();
    auto b = scene();
    mgr().openScene("a", a);
    mgr().openNextScene("b", b, with("slideToLeft", 1.0));
    // The run starts, its parallel group plays the two parts, they make their actions.
    frames(2);
    // B waits one view width to the right, so both scenes can move left by 960 together without
    // overlapping.
    EXPECT_EQ(b->getLeft(), 960) << "B starts beyond the right edge";
    frames(30);
    // 30 of 60 frames. The smooth ease passes exactly through the middle, 0.25 × (3 − 1) = 0.5, so
    // each scene has moved 480.
    EXPECT_NEAR(a->getLeft(), -480, 1e-6) << "halfway";
    EXPECT_NEAR(b->getLeft(), 480, 1e-6);
    untilDone();
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(b->getLeft(), 0);
    EXPECT_EQ(mgr().scenes().size(), 1u) << "the outgoing scene was closed after the transition";
}

TEST_F(SceneAnimationTest, FadeRunsItsPhasesInOrder)
{
    auto a = scene();
    auto b = scene();
    mgr().openScene("a", a);
    mgr().openScene("b", b, with("fade", 1.0));
    // With sec 1 each phase lasts 60 frames, so this is a little past the middle of the first. The
    // wide alpha limits absorb the starting frames.
    frames(35);
    EXPECT_GT(a->getAlpha(), 0.3) << "A fading out";
    EXPECT_LT(a->getAlpha(), 0.7);
    EXPECT_EQ(b->getAlpha(), 0) << "B waits, transparent";
    // 105 frames in all, well into the second phase but before its end near 120.
    frames(70);
    EXPECT_FALSE(a->isVisible());
    EXPECT_GT(b->getAlpha(), 0.2) << "then B fades in";
    EXPECT_LT(b->getAlpha(), 0.8);
    untilDone();
    EXPECT_EQ(b->getAlpha(), 1);
}

TEST_F(SceneAnimationTest, PopInDimsTheSceneBelowAndPopOutTakesTheDimmingAway)
{
    auto below = scene();
    auto top = scene();
    mgr().openScene("below", below);
    mgr().openScene("top", top, with("popIn"));
    // Looked up before any frame has run, so the layer must exist as soon as openScene returns.
    auto layer = std::dynamic_pointer_cast<Layer>(below->getChildByName(SceneAnimation::POPUP_LAYER_NAME));
    ASSERT_TRUE(layer) << "added when the transition is made";
    EXPECT_EQ(layer->getColor(), (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ(layer->platLayer().propCount(), 1u) << "the black backdrop";
    untilDone();
    EXPECT_EQ(layer->getColor(), (std::array<double, 4>{0.5, 0.5, 0.5, 0.5}));
    EXPECT_TRUE(below->isVisible()) << "the scene below stays open";
    EXPECT_EQ(top->getScl(), (std::array<double, 3>{1, 1, 1}));

    mgr().closeScene(Table::record({{"animation", Value("popOut")}}));
    untilDone();
    EXPECT_FALSE(below->getChildByName(SceneAnimation::POPUP_LAYER_NAME)) << "the dimming layer is gone";
    EXPECT_EQ(mgr().getCurrentScene(), below);
    // The shared pointer held here keeps the layer alive after its removal, which lets the test
    // read the colour it faded to.
    EXPECT_EQ(layer->getColor()[3], 0);
}

TEST_F(SceneAnimationTest, PopOutRemovesADimmingLayerFoundDeeperInTheSceneBelow)
{
    auto below = scene();
    auto holder = Group::create();
    // The layer's parent is the group and not the scene, so removing it has to go through that
    // group.
    below->addChild(holder);
    auto layer = Layer::create(Table::record({{"name", Value(SceneAnimation::POPUP_LAYER_NAME)}}));
    holder->addChild(layer);
    auto anim = SceneAnimation::popOut(scene(), below, Table::record({{"sec", 0.1}}));
    anim->play();
    // 0.1 s is 6 frames; 30 leave ample room for starting the groups.
    frames(30);
    EXPECT_FALSE(anim->isRunning());
    EXPECT_EQ(layer->getColor()[3], 0);
    EXPECT_FALSE(below->getChildByName(SceneAnimation::POPUP_LAYER_NAME))
        << "a stale dimming layer would be found by the next popOut before a fresh one";
}

TEST_F(SceneAnimationTest, AMissingSceneOnEitherSideIsNoTarget)
{
    for (const auto& [name, fn] : SceneAnimation::transitions()) {
        SCOPED_TRACE(name);
        testing_support::renewService("SceneManager");
        auto first = scene();
        // A tint no transition would leave by itself, so the white expected later shows that the
        // incoming scene was really reset. popOut is exempt from that check.
        first->setColor(0.2, 0.2, 0.2, 0.2);
        mgr().openScene("first", first, with(name.c_str(), 0.1));
        untilDone();
        EXPECT_EQ(mgr().getCurrentScene(), first) << "a first opening has no outgoing scene";
        if (name != "popOut") {
            EXPECT_EQ(first->getColor(), (std::array<double, 4>{1, 1, 1, 1}));
        }
        mgr().closeScene(with(name.c_str(), 0.1));
        untilDone();
        EXPECT_FALSE(mgr().getCurrentScene()) << "a closing that leaves nothing";
        EXPECT_FALSE(mgr().isTransitioning());
        // Called directly with nothing on both sides.
        auto anim = fn(nullptr, nullptr, nullptr);
        ASSERT_TRUE(anim);
        anim->play();
        frames(60);
        EXPECT_FALSE(anim->isRunning());
    }
}

TEST_F(SceneAnimationTest, TheDefaultEaseIsSmoothAndCanBeChanged)
{
    EXPECT_EQ(SceneAnimation::getDefaultEaseType(), plat::Ease::Smooth);
    EXPECT_EQ(SceneAnimation::getDefaultSecond(), 0.4);
    auto a = scene();
    auto b = scene();
    auto anim = SceneAnimation::slideToRight(a, b, nullptr);
    anim->play();
    // Two frames go to starting the run, then six count towards the 24 that 0.4 s makes.
    frames(2 + 6);
    // 6 of 24 frames: smooth gives 0.25² × (3 − 0.5) = 0.15625 of the way.
    EXPECT_NEAR(a->getLeft(), 960 * 0.15625, 1e-6);
    SceneAnimation::setDefaultEaseType(plat::Ease::Linear);
    auto c = scene();
    auto d = scene();
    // The returned pointer is dropped at once, yet the slide still runs: a playing animation does
    // not depend on the caller keeping it.
    SceneAnimation::slideToRight(c, d, nullptr)->play();
    frames(2 + 6);
    // Linear gives 6 / 24 = 0.25 of the way, 240 against the 150 of the smooth ease.
    EXPECT_NEAR(c->getLeft(), 960 * 0.25, 1e-6);
}
