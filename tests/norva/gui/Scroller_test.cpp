/*
 * Checks the scroller and its page-flipping variant by feeding them touches and stepping frames. A
 * press makes one touch the holder, its moves shift the content and set a force, and after the
 * release the frame loop coasts on that force, damps it and slides the content back into the
 * bounds. The flip scroller uses the last force to choose a page and animates there instead of
 * coasting. Most tests call the touch handlers directly, which bypasses hit testing, and a move
 * counts only once per frame, so the calls of frames(1) between moves matter.
 */
#include "norva/gui/FlipScroller.h"
#include "norva/gui/Scroller.h"
#include "support/LogCapture.h"
#include "support/WidgetFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace norva;

namespace {

using Pair = std::pair<double, double>;

class ScrollerTest : public testing_support::WidgetFixture {
protected:
    // A 200 × 100 viewport at (0, 0) of the layer.
    ScrollerTest()
    {
        viewport = Component::create(Table::record({{"layer", Value(layer)}}));
        viewport->setSize(200, 100);
    }
    // The content is a child of the scroller, and the scroller a child of the viewport. That order
    // is needed because the scroller takes its size from its content and its bounds from its
    // parent. The pass must run before a test reads either.
    template <class S = Scroller> std::shared_ptr<S> make(double contentW, double contentH)
    {
        auto s =
            S::create(Table::record({{"parent", Value(std::static_pointer_cast<DisplayObject>(viewport))}}));
        content =
            Component::create(Table::record({{"parent", Value(std::static_pointer_cast<DisplayObject>(s))}}));
        content->setSize(contentW, contentH);
        pass();
        listen(s, {Scroller::EVENT_BEGIN_SCROLLING});
        return s;
    }
    // Sends only the distance moved, as the handler reads moveX and moveY and no absolute position
    // is needed. The touch number defaults to that of press() and release(), so all three act as
    // the same finger.
    static void moveBy(Scroller& s, double dx, double dy, double idx = 1)
    {
        Event e(Event::TOUCH_MOVE);
        e.idx = idx;
        e.moveX = dx;
        e.moveY = dy;
        s.touchMoveHandler(e);
    }
    static void press(Scroller& s, double idx = 1)
    {
        Event e(Event::TOUCH_DOWN);
        e.idx = idx;
        s.touchDownHandler(e);
    }
    static void release(Scroller& s, double idx = 1)
    {
        Event e(Event::TOUCH_UP);
        e.idx = idx;
        s.touchUpHandler(e);
    }

    ComponentPtr viewport;
    ComponentPtr content;
};

} // namespace

TEST_F(ScrollerTest, SizesToItsContentAndMeasuresBoundsAgainstTheParent)
{
    auto s = make(300, 500);
    EXPECT_EQ(s->getSize(), (Pair{300, 500}));
    // The lower bounds are parent size minus own size, 200 - 300 = -100 and 100 - 500 = -400, and
    // the upper ones are 0. Content moves left and up, so valid positions are zero or negative.
    EXPECT_EQ(s->scrollBoundaries(), (std::array<double, 4>{-100, -400, 0, 0}));
    EXPECT_EQ(s->clipScrollPosition(-150, 20), (Pair{-100, 0}));
    EXPECT_TRUE(s->isPositionOutOfBounds(0, 0.5));
    EXPECT_FALSE(s->isPositionOutOfBounds(-100, -400));
    EXPECT_EQ(s->getHitArea()->getSize(), (Pair{300, 500})) << "the hit area covers the content again";

    // Content smaller than the viewport would turn the lower bounds positive, above the upper
    // ones. Growing the scroller to the parent's size keeps them at 0.
    content->setSize(50, 20);
    pass();
    EXPECT_EQ(s->getSize(), (Pair{200, 100})) << "never smaller than the parent";
    viewport->setSize(250, 120);
    pass();
    EXPECT_EQ(s->getSize(), (Pair{250, 120})) << "the parent's resize lays the scroller out again";
}

TEST_F(ScrollerTest, ForcesFollowTheRulesAndDecayInsideAndOutsideTheBounds)
{
    auto s = make(200, 5000);
    struct Case {
        double x, y;
        Pair force;
    };
    // A force is limited to 100 in either direction and dropped to 0 when it is tiny: 0.05 goes,
    // 0.1 stays.
    const Case cases[] = {
        {0.05, -150, {0, -100}}, {0, 0.05, {0, 0}}, {0, -0.1, {0, -0.1}}, {0, 100, {0, 100}}};
    for (const Case& c : cases) {
        s->setScrollingForce(c.x, c.y);
        EXPECT_EQ(s->getScrollingForce(), c.force)
            << c.x << ", " << c.y << " (horizontal scrolling is on, but "
            << "the rules apply per axis)";
    }

    // Each frame first moves by the force and then multiplies it by 0.9, giving steps of 100, 90,
    // 81. The sum approaches 100 / (1 - 0.9) = 1000, well inside the lower bound of 100 - 5000 =
    // -4900, so the damping for outside the bounds never applies here.
    s->setScrollingForce(0, -100);
    frames(1);
    EXPECT_EQ(s->getScrollPos(), (Pair{0, -100}));
    EXPECT_DOUBLE_EQ(s->getScrollingForce().second, -90);
    frames(1);
    EXPECT_DOUBLE_EQ(s->getScrollPos().second, -190);
    int n = 0;
    // A plain product would never reach 0, so the floor is what ends the motion. The limit of 200
    // only stops the test from hanging.
    while (s->isScrolling() && n < 200) {
        frames(1);
        ++n;
    }
    EXPECT_EQ(s->getScrollingForce().second, 0) << "exactly 0 once below the floor";
    EXPECT_LT(n, 70);

    // Outside the bounds the damping is 0.9 × 0.35.
    s->setLoc(0, 10);
    s->setScrollingForce(0, 100);
    frames(1);
    EXPECT_DOUBLE_EQ(s->getScrollingForce().second, 100 * 0.9 * 0.35);
}

TEST_F(ScrollerTest, TheRubberBandIsBoundedNearTheEdge)
{
    auto s = make(200, 1000);
    struct Case {
        double start, move, expected;
    };
    // The factor is 1 / d^0.667, where d is how far past the edge the plain move would land.
    // Without the lower limit of 0.25 for d the factor would grow without bound near the edge: at
    // 0.01 it would be about 21.6, while the limit holds it at about 2.5.
    const Case cases[] = {
        {0, 0.5, 0.5 / std::pow(0.5, 0.667)},      // 0.5 past the edge: factor about 1.59
        {0, 4, 4 / std::pow(4, 0.667)},            // beyond one point the factor falls below 1
        {0, -5, -5},                               // inside the bounds: no factor
        {5, -4.99, -4.99 / std::pow(0.25, 0.667)}, // 0.01 past the edge: the factor stops at d = 0.25
        {5, -5, -5},                               // lands on the edge: d = 0, factor 1
    };
    for (const Case& c : cases) {
        s->setLoc(0, c.start);
        press(*s);
        frames(1);
        moveBy(*s, 0, c.move);
        EXPECT_NEAR(s->getScrollPos().second - c.start, c.expected, 1e-9) << c.start << " by " << c.move;
        release(*s);
        // Clears the force left by the move, so that it cannot carry over into the next case.
        s->setScrollingForce(0, 0);
    }
    EXPECT_NEAR(1 / std::pow(0.5, 0.667), 1.588, 0.001);

    s->setVBounceEnabled(false);
    s->setLoc(0, 0);
    press(*s);
    moveBy(*s, 0, 30);
    EXPECT_EQ(s->getScrollPos().second, 0) << "no rubber band: no move past the edge";
    release(*s);
}

TEST_F(ScrollerTest, BeginScrollingComesOnceAfterMoreThanTwentyPointsOfTheHoldingTouch)
{
    auto s = make(200, 1000);
    s->setLoc(0, -500);
    press(*s);
    // The distance towards the threshold adds up over the moves that count: 10, then 10 more after
    // a frame, then 1, which makes 21 and sends the event. The move of 50 is ignored because it
    // comes in the same frame as the first.
    moveBy(*s, 0, -10);
    moveBy(*s, 0, -50);
    EXPECT_EQ(s->getScrollPos().second, -510) << "one move per frame";
    frames(1);
    moveBy(*s, 0, -10);
    EXPECT_TRUE(events.empty()) << "exactly 20 is not enough";
    frames(1);
    moveBy(*s, 0, -5, 2);
    press(*s, 2);
    EXPECT_EQ(s->getScrollPos().second, -520) << "another touch changes nothing";
    frames(1);
    moveBy(*s, 0, -1);
    EXPECT_EQ(events, (std::vector<std::string>{"beginScrolling"}));
    frames(1);
    moveBy(*s, 0, -30);
    EXPECT_EQ(events.size(), 1u) << "once per holding touch";
    release(*s);
    press(*s);
    // A move has already been taken in this frame, so the new touch needs a fresh one before it
    // can move anything.
    frames(1);
    moveBy(*s, 0, -30);
    EXPECT_EQ(events.size(), 2u) << "a new holding touch announces again";
}

TEST_F(ScrollerTest, DisabledAxisMovesNothingAndDoesNotCountTowardsTheThreshold)
{
    auto s = make(200, 1000);
    s->setHScrollEnabled(false);
    press(*s);
    // The finger covers 150 points in all, far over the threshold, but on an axis that is switched
    // off.
    for (int i = 0; i < 5; ++i) {
        moveBy(*s, -30, 0);
        frames(1);
    }
    EXPECT_EQ(s->getScrollPos().first, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(ScrollerTest, SmallContentOnlyStretchesAndSlidesBack)
{
    auto s = make(50, 50);
    EXPECT_EQ(s->getSize(), (Pair{200, 100}));
    EXPECT_EQ(s->scrollBoundaries(), (std::array<double, 4>{0, 0, 0, 0}));
    press(*s);
    moveBy(*s, 0, 10);
    const double stretched = s->getScrollPos().second;
    // With both bounds at 0 the whole move lies past the edge, so 10 points of finger stretch the
    // content by only about 2.15.
    EXPECT_NEAR(stretched, 10 / std::pow(10, 0.667), 1e-9);
    release(*s);
    frames(1);
    // The position is now about 12.15. Being out of bounds, the force shrinks to 3.15 and then to
    // under 0.1 within a few frames, after which the slide back can begin.
    EXPECT_NEAR(s->getScrollPos().second, stretched + 10, 1e-9)
        << "coasts with the last force: the finger's move, not the rubber-banded one";
    EXPECT_NEAR(s->getScrollingForce().second, 10 * 0.9 * 0.35, 1e-9);
    frames(10);
    EXPECT_TRUE(s->isAnimating()) << "slides back once the force is spent";
    frames(31);
    EXPECT_FALSE(s->isAnimating());
    EXPECT_NEAR(s->getScrollPos().second, 0, 1e-9);
}

TEST_F(ScrollerTest, ScrollToPlacesAtOnceOrAnimatesForASecond)
{
    auto s = make(200, 1000);
    int calls = 0;
    bool withAnimation = true;
    // A duration of 0 needs no frame: the position is set and the callback runs inside the call.
    // It gets null for both the animation and the context, so a callback must not use them
    // unchecked.
    s->scrollTo(0, -300, 0.0, std::nullopt, [&](Animation* a, const Params& ctx) {
        ++calls;
        withAnimation = a != nullptr || ctx != nullptr;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(withAnimation);
    EXPECT_EQ(s->getScrollPos(), (Pair{0, -300}));

    // Without a duration the default of one second applies. The callback is still due after 58
    // frames and has come by 62. The target of -5000 is clipped to 100 - 1000 = -900.
    s->scrollTo(0, -5000, std::nullopt, std::nullopt, [&](Animation* a, const Params&) {
        ++calls;
        withAnimation = a != nullptr;
    });
    EXPECT_TRUE(s->isAnimating());
    frames(58);
    EXPECT_EQ(calls, 1);
    frames(4);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(withAnimation);
    EXPECT_EQ(s->getScrollPos(), (Pair{0, -900})) << "clipped into the bounds";

    // A touch down stops the animation where it is.
    s->scrollTo(0, 0, 1.0);
    frames(20);
    press(*s);
    const double held = s->getScrollPos().second;
    frames(20);
    EXPECT_EQ(s->getScrollPos().second, held);
    EXPECT_FALSE(s->isAnimating());
}

TEST_F(ScrollerTest, TheLoopAndCallbacksEndWithTheScroller)
{
    auto s = make(200, 1000);
    int updates = 0, completions = 0;
    s->addEventListener(Scroller::EVENT_UPDATE_SCROLL, EventCallback([&](Event&) { ++updates; }));
    frames(3);
    EXPECT_EQ(updates, 3) << "every frame, also when nothing moves";
    s->scrollTo(0, -200, 0.2, std::nullopt, [&](Animation*, const Params&) { ++completions; });
    frames(2);
    // The animation is still running at this point. Disposing must stop both the updates, at 3 + 2
    // = 5, and the completion callback, which would otherwise reach an owner that has finished
    // with the scroller.
    s->dispose();
    frames(30);
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(completions, 0);
    std::weak_ptr<Scroller> weak = s;
    s.reset();
    content.reset();
    frames(2);
    EXPECT_TRUE(weak.expired()) << "the frame loop holds the scroller weakly";
}

TEST_F(ScrollerTest, OwnersCanMakeItLetGoOfTheFinger)
{
    auto s = make(200, 1000);
    s->setLoc(0, -300);
    press(*s);
    moveBy(*s, 0, -40);
    // An owner takes the finger away by clearing both the flag and the index. The next frame then
    // treats the touch as released and adds the last force once, -340 - 40 = -380. With no holding
    // touch left, further moves match nothing.
    s->touchDownFlag_ = false;
    s->touchDownIndex_.reset();
    frames(1);
    EXPECT_DOUBLE_EQ(s->getScrollPos().second, -380) << "coasts with the last force";
    moveBy(*s, 0, -40);
    EXPECT_DOUBLE_EQ(s->getScrollPos().second, -380) << "later moves of that touch do nothing";
}

TEST_F(ScrollerTest, TouchesOnEmptyContentStopAtTheScrollerButStillReachIt)
{
    auto s = make(200, 1000);
    // The content ends at 40, but the scroller still fills the viewport of 100, so a touch at y =
    // 80 hits only the scroller's own hit area.
    content->setSize(200, 40);
    content->setTouchEnabled(false);
    pass();
    EXPECT_TRUE(down(1, 100, 80)) << "the hit area stops it: the layer behind sees nothing";
    EXPECT_TRUE(s->isTouching());
    up(1, 100, 80);
    EXPECT_FALSE(s->isTouching());
}

TEST_F(ScrollerTest, AutoFitSwitchesAxesTheOwnerLeftOn)
{
    auto s = make(150, 400);
    s->setHScrollEnabled(false);
    // Auto fit may switch off an axis with nothing to scroll, but must not switch on one the owner
    // has turned off. Vertically 400 is more than 100, so that axis stays on until the content
    // shrinks to 60.
    s->setAutoFitEnabled(true);
    pass();
    EXPECT_FALSE(s->isHScrollEnabled()) << "switched off by the owner";
    EXPECT_TRUE(s->isVScrollEnabled());
    content->setSize(150, 60);
    pass();
    EXPECT_FALSE(s->isVScrollEnabled()) << "as high as the parent: nothing to scroll";
}

TEST_F(ScrollerTest, AScrollerWithoutParentIsLoggedAndKeepsStepping)
{
    testing_support::LogCapture logs;
    auto s = Scroller::create();
    EXPECT_TRUE(logs.contains("needs its parent"));
    // The second step of 45 is 50 * 0.9, the damping used inside the bounds.
    s->setScrollingForce(0, -50);
    frames(2);
    EXPECT_DOUBLE_EQ(s->getScrollPos().second, -95) << "bounds of a 0 × 0 parent: -50, then -45";
}

// ---- flip scroller ----

TEST_F(ScrollerTest, FlipTargets)
{
    auto f = make<FlipScroller>(1000, 100);
    struct Case {
        double p, s, force, target;
        bool reset;
    };
    // With a clear force the target is the page edge in its direction: -120 goes to -200 for a
    // negative force and to -100 for a positive one. A position exactly on an edge counts as
    // reached for a negative force, so -100 stays. With a weak force such as 0.5 the nearest page
    // wins and the reset flag is set. Halves go towards zero, so -150 gives -100.
    const Case cases[] = {
        {-100, 100, -5, -100, false}, {-100, 100, 5, 0, false},      {-150, 100, 0, -100, true},
        {-150, 100, 0.5, -100, true}, {-140, 100, 0, -100, true},    {-160, 100, 0, -200, true},
        {-50, 100, 0, 0, true},       {-120, 100, -3, -200, false},  {-120, 100, 3, -100, false},
        {-880, 880, -2, -880, false}, {-881, 880, -2, -1760, false},
    };
    for (const Case& c : cases) {
        const auto [t, reset] = f->flipTarget(c.p, c.s, c.force);
        EXPECT_EQ(t, c.target) << c.p << " " << c.force;
        EXPECT_EQ(reset, c.reset) << c.p << " " << c.force;
    }
}

TEST_F(ScrollerTest, AFlipAfterADragAnnouncesThePageAndAnimates)
{
    auto f = make<FlipScroller>(1000, 100);
    f->setFlipSize(200, 100);
    f->setVScrollEnabled(false);
    std::vector<std::string> pages;
    f->addEventListener(FlipScroller::EVENT_FLIP_PAGE_CHANGED, EventCallback([&](Event& e) {
                            pages.push_back(toText(e.field("hPage")) + "," + toText(e.field("vPage")));
                        }));
    press(*f);
    // A move of -30 leaves the content at -30, between the edges 0 and -200. The negative force
    // selects -200, and with pages counted from 1 that is page 2. The flip is decided in the frame
    // after the release, not in the release itself.
    moveBy(*f, -30, 0);
    EXPECT_TRUE(f->hasFlipForce());
    EXPECT_EQ(f->getFlipForce(), (Pair{-30, 0}));
    release(*f);
    frames(1);
    EXPECT_EQ(pages, (std::vector<std::string>{"2,1"}));
    EXPECT_FALSE(f->hasFlipForce());
    EXPECT_EQ(f->getScrollingForce(), (Pair{0, 0})) << "a flip scroller never coasts";
    frames(32);
    EXPECT_EQ(f->getScrollPos(), (Pair{-200, 0}));

    // A slow drag snaps back and still announces the same page.
    press(*f);
    // A force of 0.5 is too weak to turn the page. The content at -199.5 returns to the nearest
    // edge, -200, and the event is sent even though the page number is unchanged, so listeners
    // must accept repeats.
    moveBy(*f, 0.5, 0);
    release(*f);
    frames(1);
    EXPECT_EQ(pages.back(), "2,1");
    EXPECT_EQ(pages.size(), 2u);
    frames(32);
    EXPECT_EQ(f->getScrollPos(), (Pair{-200, 0}));

    // A tap that interrupts a page animation leaves the content where it stopped.
    press(*f);
    moveBy(*f, -30, 0);
    release(*f);
    frames(10);
    // This press stops the animation on its way to -400. No move follows, so there is no flip
    // force, and the release starts no new flip.
    press(*f);
    release(*f);
    const double stopped = f->getScrollPos().first;
    frames(40);
    EXPECT_EQ(f->getScrollPos().first, stopped);
    EXPECT_GT(stopped, -400);
    EXPECT_LT(stopped, -200);
}

TEST_F(ScrollerTest, FlipPastTheLastPageIsClippedAndOnFlipChangedCountsFromOne)
{
    auto f = make<FlipScroller>(600, 100);
    f->setFlipSize(200, 100);
    std::vector<double> pages;
    f->addEventListener(FlipScroller::EVENT_FLIP_PAGE_CHANGED,
                        EventCallback([&](Event& e) { pages.push_back(e.field("hPage").asNumber()); }));
    // The position is clipped before the page is worked out: -10000 becomes -400, which is page 3,
    // and 50 becomes 0, which is page 1.
    f->onFlipChanged(-10000, 0);
    f->onFlipChanged(50, 0);
    EXPECT_EQ(pages, (std::vector<double>{3, 1}));
    f->setLoc(-400, 0);
    press(*f);
    // The content already stands at the last page, so a negative force would select -600. Clipping
    // brings that back to -400, and the page reported is still 3.
    moveBy(*f, -10, 0);
    release(*f);
    frames(40);
    EXPECT_EQ(f->getScrollPos().first, -400) << "the page beyond the bounds is a reset to the clipped point";
    EXPECT_EQ(pages.back(), 3);
}

TEST_F(ScrollerTest, AFlipSizeOfZeroIsRefused)
{
    testing_support::LogCapture logs;
    auto f = make<FlipScroller>(600, 100);
    // The first call has a bad width and the second a bad height. Neither value may be stored,
    // because a page edge is a multiple of the flip size and a size of 0 would leave no pages to
    // tell apart.
    f->setFlipSize(0, 100);
    f->setFlipSize(100, -1);
    EXPECT_EQ(f->getFlipSize(), (Pair{100, 100}));
    EXPECT_TRUE(logs.contains("positive size"));
}
