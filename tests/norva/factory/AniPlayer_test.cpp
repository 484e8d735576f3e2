/*
 * Drives AniPlayer frame by frame at 60 frames a second and reads the results back from its layer
 * props, its timer and the callbacks it fires. Animation data is written as text from rows, loaded
 * into an AniLib and handed to a player; setAnim picks the animation and start begins the run.
 * Most playback checks rest on a counting layer whose x equals the tick number, so a drawn x tells
 * which tick was shown. The later tests turn to the player's surroundings: hooks that create and
 * destroy nested players, the shared default shader, priorities, reset and dispose.
 */
#include "norva/display/Layer.h"
#include "norva/factory/AniHelper.h"
#include "norva/factory/AniLib.h"
#include "norva/factory/AniPlayer.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/ShaderManager.h"
#include "platform/FileSystem.h"
#include "support/AnimFixtures.h"
#include "support/DisplayFixture.h"
#include "support/FakeShaderBackend.h"
#include "support/TweenedContent.h"
#include "support/Services.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace norva;
using anim_fixtures::literal;
using plat::Timer;
using tweened_content::Anim;
using tweened_content::countingLayer;
using tweened_content::Row;
using tweened_content::v2File;

namespace {

class AniPlayerTest : public testing_support::DisplayFixture {
protected:
    AniPlayerTest()
    {
    }
    ~AniPlayerTest() override
    {
    }

    // The load result is checked with EXPECT, which unlike ASSERT works in a function that returns
    // a value, so a failed load is reported and the test still runs on.
    std::shared_ptr<AniLib> lib(const std::string& text)
    {
        auto l = AniLib::create();
        EXPECT_TRUE(l->LoadFromData(literal(text)));
        return l;
    }
    // Gives a player that has a library but no animation. Each test calls setAnim itself, because
    // the selection is often the thing under test.
    std::shared_ptr<AniPlayer> player(const std::shared_ptr<AniLib>& l)
    {
        auto p = AniPlayer::create();
        p->setLib(l);
        return p;
    }
    // Layers are counted from 1 here while getProps is indexed from 0. The at() call throws if
    // setAnim has not built that many layers yet, so a wrong layer number ends the test instead of
    // reading stray memory.
    static plat::Prop& prop(const AniPlayer& p, std::size_t layer = 1)
    {
        return *p.getProps().at(layer - 1).prop->prop();
    }
    static double x(const AniPlayer& p, std::size_t layer = 1) { return prop(p, layer).getLoc()[0]; }
    // Steps frames until the tick at boundary k × span has run.
    void untilTick(const AniPlayer& p, int k)
    {
        // The boundary is found from the timer and not from a frame count, because a tick seldom
        // falls on a whole frame: at 16 fps one tick is 3.75 frames. The 1e-9 accepts a time that
        // summing has left a hair below k × span, and the guard ends the loop when the timer has
        // stopped and would never get there.
        const double span = p.getTimer()->getSpan();
        for (int guard = 0; guard < 10000 && p.getTimer()->getTime() + 1e-9 < k * span; ++guard)
            frames(1);
    }
};

// Collects callback names in the order they fire, so that a test can compare the order and the
// number of calls in one expectation.
struct Calls {
    std::vector<std::string> order;
    // The returned listener holds a pointer to this object, not a copy, so the object must stay in
    // place for as long as the listener can still be called.
    PlayerListener record(const std::string& what)
    {
        return [this, what](const std::shared_ptr<DisplayObject>&, const std::string&) {
            order.push_back(what);
        };
    }
};

} // namespace

// A run of L ticks draws L + 1 values, 0 to L, because the value at the length counts as a frame
// of its own. Completion therefore waits for tick L + 1 and does not cut the last frame short.
TEST_F(AniPlayerTest, AOncePlayDrawsEveryTickThroughTheLastAndCompletesOnTheNext)
{
    struct Case {
        double fps;
        int ticks;
    } cases[] = {{16, 6}, {24, 10}, {24, 11}, {12, 5}, {20, 16}};
    for (const Case& c : cases) {
        auto p = player(lib(v2File({Anim{"T", "a", c.ticks, {countingLayer(c.ticks)}}}, c.fps)));
        ASSERT_TRUE(p->setAnim("a"));
        p->setMode(Timer::Mode::Normal);
        Calls calls;
        // The callback reads this counter by reference, so it must be the same variable the loop
        // below advances. The -1 stays if completion never comes.
        int frame = 0, completeFrame = -1;
        p->setListener(EVENT_ACTION_STOP, calls.record("stop"));
        p->setListener(EVENT_COMPLETE, [&](const std::shared_ptr<DisplayObject>& who, const std::string&) {
            calls.order.push_back("complete");
            completeFrame = frame;
            EXPECT_EQ(who.get(), p.get());
        });
        p->start();
        // start draws tick 0 at once, so the first value is taken before any frame has run.
        std::vector<double> drawn{x(*p)};
        // 200 frames are well past the longest case, 16 ticks at 20 fps, which ends at frame 51.
        // The surplus shows that nothing is drawn or called after completion.
        for (frame = 1; frame <= 200; ++frame) {
            frames(1);
            if (x(*p) != drawn.back())
                drawn.push_back(x(*p));
        }
        std::vector<double> expected;
        for (int t = 0; t <= c.ticks; ++t)
            expected.push_back(t);
        EXPECT_EQ(drawn, expected) << c.fps << " fps, " << c.ticks << " ticks: the frame at L / f is drawn";
        EXPECT_EQ(calls.order, (std::vector<std::string>{"stop", "complete"}));
        // Completion is due on the first whole frame at or after tick L + 1. For 16 fps and 6
        // ticks that is 7 × 60 / 16 = 26.25, so frame 27; for 24 fps and 11 ticks it is exactly
        // 30, and the 1e-9 keeps rounding from lifting it to 31.
        const int due = static_cast<int>(std::ceil((c.ticks + 1) * 60.0 / c.fps - 1e-9));
        EXPECT_EQ(completeFrame, due) << c.fps << " fps, " << c.ticks << " ticks";
        EXPECT_FALSE(p->isBusy());
        EXPECT_EQ(prop(*p).getDeck(), p->getAniLib()->getDeck()) << "the last drawn frame stays";
    }
}

TEST_F(AniPlayerTest, ALoopingPlayWrapsByItsLengthAndCallsNothingAtTheEndOfAPass)
{
    const int n = 4;
    auto p = player(lib(v2File({Anim{"T", "a", n, {countingLayer(n)}}})));
    ASSERT_TRUE(p->setAnim("a"));
    Calls calls;
    for (const char* key : {EVENT_COMPLETE, EVENT_ACTION_STOP, EVENT_QUEUE_COMPLETE})
        p->setListener(key, calls.record(key));
    p->start();
    std::vector<double> drawn{x(*p)};
    for (int f = 0; f < 3 * 4 * (n + 1); ++f) {
        frames(1);
        // Times after a wrap come from a subtraction and may be off in the last bits, so a change
        // counts only above 1e-6. An exact comparison could record the same tick twice and shift
        // the indices used below.
        if (std::abs(x(*p) - drawn.back()) > 1e-6)
            drawn.push_back(x(*p));
    }
    EXPECT_TRUE(calls.order.empty());
    EXPECT_TRUE(p->isBusy());
    // With n = 4 the values run 0, 1, 2, 3, 4, 1, 2, 3, 4, so index n + 1 = 5 holds the 1 of the
    // second pass and index 2n = 8 its closing 4. The end of one pass stands for tick 0 of the
    // next, which is why 0 is seen just once.
    ASSERT_GE(drawn.size(), 2u * n + 2);
    for (int t = 0; t <= n; ++t)
        EXPECT_DOUBLE_EQ(drawn[t], t);
    EXPECT_NEAR(drawn[n + 1], 1, 1e-6) << "the time wraps to t − L: the next pass begins at tick 1";
    EXPECT_NEAR(drawn[2 * n], n, 1e-6);
}

TEST_F(AniPlayerTest, StopCallsOnlyTheStopCallbackAndOnlyWhileRunning)
{
    auto p = player(lib(v2File({Anim{"T", "a", 8, {countingLayer(8)}}})));
    ASSERT_TRUE(p->setAnim("a"));
    p->setMode(Timer::Mode::Normal);
    Calls calls;
    p->setListener(EVENT_COMPLETE, calls.record("complete"));
    p->setListener(EVENT_ACTION_STOP, calls.record("stop"));
    p->start();
    untilTick(*p, 3);
    p->stop();
    // The second call finds the timer already stopped and must not add another "stop" to the list.
    p->stop();
    // A further second is longer than what was left of the run, so a completion that stop had
    // failed to cancel would show up here.
    frames(60);
    EXPECT_EQ(calls.order, std::vector<std::string>{"stop"}) << "no eventComplete for a stopped once-play";
    EXPECT_DOUBLE_EQ(x(*p), 3) << "the last drawn frame stays";
}

TEST_F(AniPlayerTest, SetAnimRewindsTheCurrentOneSwitchesGroupsAndRefusesUnknownNames)
{
    // Both groups hold an animation named "a", but the one in "B" has two layers, so the number of
    // props tells which group was chosen.
    auto l = lib(v2File(
        {Anim{"T", "a", 8, {countingLayer(8)}}, Anim{"B", "a", 8, {countingLayer(8), countingLayer(8)}}}));
    auto p = player(l);
    ASSERT_TRUE(p->setAnim("a"));
    p->start();
    untilTick(*p, 3);
    // The raw pointer is kept only to compare identity: a rewind must reuse the prop, since code
    // elsewhere may already hold it.
    const auto* firstProp = p->getProps().at(0).prop.get();
    ASSERT_TRUE(p->setAnim("a", std::string("T")));
    EXPECT_DOUBLE_EQ(p->getTimer()->getTime(), 0) << "the same name and group rewinds";
    EXPECT_EQ(p->getProps().at(0).prop.get(), firstProp) << "without rebuilding the props";
    // The run goes on after the rewind without a new start: five frames are 0.083 s and reach tick
    // 1, and the four further ones below make 0.15 s and reach tick 2.
    frames(5);
    EXPECT_DOUBLE_EQ(x(*p), 1);

    // A refused name must leave selection, time and props as they were, so the same run is checked
    // to carry on to its next tick.
    EXPECT_FALSE(p->setAnim("missing"));
    EXPECT_EQ(p->getCurAName(), std::optional<std::string>("a"));
    EXPECT_TRUE(p->isBusy()) << "the current animation goes on playing";
    frames(4);
    EXPECT_DOUBLE_EQ(x(*p), 2);

    ASSERT_TRUE(p->setAnim("a", std::string("B")));
    EXPECT_EQ(p->getCurGroup(), "B");
    EXPECT_EQ(p->getProps().size(), 2u) << "the other group's animation of the same name";
    EXPECT_FALSE(p->setAnim(""));
}

TEST_F(AniPlayerTest, BrushChangesStepInFormatTwoAndSlideInFormatOneAndHiddenKeysShowNothing)
{
    Row first;
    first.brush = "1";
    Row second;
    second.start = 4;
    second.brush = "3";
    second.x = 40;
    Row hidden;
    hidden.start = 6;
    hidden.brush = "-1";
    // Keys with different brushes are not blended: at tick 2, halfway to the key at 4, x is still
    // 0, where sliding would have given 20.
    auto v2 = player(lib(v2File({Anim{"T", "a", 8, {{first, second, hidden}}}})));
    ASSERT_TRUE(v2->setAnim("a"));
    v2->start();
    untilTick(*v2, 2);
    EXPECT_DOUBLE_EQ(x(*v2), 0) << "nothing slides into the new brush";
    EXPECT_EQ(prop(*v2).getIndex(), 1);
    untilTick(*v2, 4);
    EXPECT_DOUBLE_EQ(x(*v2), 40);
    EXPECT_EQ(prop(*v2).getIndex(), 3) << "the new brush from the key's time";
    EXPECT_TRUE(prop(*v2).hasLinear()) << "format 2 draws through the matrix";
    untilTick(*v2, 6);
    // A hidden key is recognised by the missing deck; the prop itself stays in place for later
    // keys.
    EXPECT_EQ(prop(*v2).getDeck(), nullptr);

    // The same key layout in the older form, where the transform is blended even though the brush
    // changes. At tick 2 of 4 the factor is 0.5, so x is 20, the angle is 45 of 90 degrees and the
    // scale is 1.5, while the brush index stays that of the earlier key.
    auto v1 = player(lib(R"({ fps = 16, texture = "png/a.png",
        brushDeck = { 0, 0, 0.5, 0.5, 20, 10, 0,  0.5, 0, 1, 0.5, 20, 10, 0 },
        anim = { { name = "a", length = 8, layers = { { frames = {
            { start = 0, length = 4, id = 1, transform = { 0, 0, 0, 1, 1, 1, 1, 1, 1 } },
            { start = 4, length = 2, id = 2, transform = { 40, 0, 90, 2, 2, 1, 1, 1, 1 } },
            { start = 6, length = 2, id = -1 } } } } } } })"));
    ASSERT_TRUE(v1->setAnim("a"));
    v1->start();
    untilTick(*v1, 2);
    EXPECT_DOUBLE_EQ(x(*v1), 20) << "format 1 slides across the change of brush";
    EXPECT_EQ(prop(*v1).getIndex(), 1);
    EXPECT_FALSE(prop(*v1).hasLinear()) << "format 1 draws through rotation and scale";
    EXPECT_DOUBLE_EQ(prop(*v1).getRot()[2], 45);
    EXPECT_DOUBLE_EQ(prop(*v1).getScl()[0], 1.5);
    untilTick(*v1, 6);
    EXPECT_EQ(prop(*v1).getDeck(), nullptr);
}

TEST_F(AniPlayerTest, MatrixKeysRecombineToTheRowsMatrixAndRatiosPastOneStayFinite)
{
    const double s = 1.5, phi = 0.6;
    Row turned;
    turned.sx = turned.sy = s;
    // The four numbers are a rotation by phi multiplied by the scale s. The row gives the scale
    // separately as well, so the player has to divide it out to find the angles and must arrive at
    // the same matrix again when it recombines them.
    turned.matrix =
        std::array<double, 4>{s * std::cos(phi), s * std::sin(phi), -s * std::sin(phi), s * std::cos(phi)};
    Row past;
    past.start = 2;
    past.sx = past.sy = 2;
    // This is the next double above 2. Divided by the scale 2 it gives slightly more than 1, and
    // the arc cosine of such a number is NaN, which would spread through the whole matrix.
    past.matrix = std::array<double, 4>{2.0000000000000004, 0, 0, 2};
    auto p = player(lib(v2File({Anim{"T", "a", 4, {{turned, past}}}})));
    ASSERT_TRUE(p->setAnim("a"));
    p->start();
    const plat::Affine m = prop(*p).localMatrix();
    EXPECT_NEAR(m.a, s * std::cos(phi), 1e-12);
    EXPECT_NEAR(m.b, s * std::sin(phi), 1e-12);
    EXPECT_NEAR(m.c, -s * std::sin(phi), 1e-12);
    EXPECT_NEAR(m.d, s * std::cos(phi), 1e-12);
    untilTick(*p, 2);
    const plat::Affine clamped = prop(*p).localMatrix();
    for (double v : {clamped.a, clamped.b, clamped.c, clamped.d})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(clamped.a, 2, 1e-12) << "the angle of a ratio past 1 is clamped, not NaN";
}

TEST_F(AniPlayerTest, ColourMultipliersAndThePlayersColourTintEveryLayer)
{
    Row r;
    // The tints multiply in two stages. The prop's own colour is the row times the multiplier, so
    // red is 1 × 0.5 = 0.5, and the world colour adds the player's colour on top, so alpha is 1 ×
    // 0.5 = 0.5. The offset is passed on as it is, without any of the multipliers.
    r.rgba = {1, 0.8, 0.6, 1};
    r.offset = {0.25, 0, 0, 0};
    auto p = player(lib(v2File({Anim{"T", "a", 8, {{r}, {r}}}})));
    ASSERT_TRUE(p->setAnim("a"));
    p->setColorMultiply(0.5, 1, 1, 1);
    p->setColor(1, 1, 1, 0.5);
    p->start();
    for (std::size_t layer : {1u, 2u}) {
        EXPECT_EQ(prop(*p, layer).getColor(), (std::array<double, 4>{0.5, 0.8, 0.6, 1}));
        EXPECT_EQ(prop(*p, layer).worldColor(), (std::array<double, 4>{0.5, 0.8, 0.6, 0.5}));
        EXPECT_EQ(prop(*p, layer).getShaderAttr(1), 0.25) << "the colour offset is shader attribute 1";
        EXPECT_EQ(prop(*p, layer).getShaderAttr(4), 0.0);
    }
}

TEST_F(AniPlayerTest, UserEventsFireOncePerEntryIntoTheLastLayersKeyAndNeverAtTickZero)
{
    Row zero;
    zero.event = "zero";
    Row four;
    four.start = 4;
    four.event = "four";
    Row other;
    other.start = 2;
    other.event = "other";
    // The layer with "other" comes first and the one with "zero" and "four" last, so "other" shows
    // that events of an earlier layer are ignored.
    auto p = player(lib(v2File({Anim{"T", "a", 6, {{Row{}, other}, {zero, four}}}})));
    ASSERT_TRUE(p->setAnim("a"));
    std::vector<std::string> fired;
    for (const char* name : {"zero", "four", "other"})
        p->setListener(
            name, [&](const std::shared_ptr<DisplayObject>&, const std::string& n) { fired.push_back(n); });
    p->start();
    // Long enough for the loop to enter the key at tick 4 twice and too short for a third time.
    // The key at tick 0 is met again on the way round and still stays silent.
    frames(4 * 2 * 7);
    EXPECT_EQ(fired, (std::vector<std::string>{"four", "four"}))
        << "a key at tick 0 never fires and only the last layer's keys count";
}

TEST_F(AniPlayerTest, AQueuePlaysItsEntriesInOrderAndReportsEachOncePlayAndTheEnd)
{
    // Adds a base to each x, so a drawn value names both the entry and the tick: 102 is tick 2 of
    // "b".
    auto shifted = [](int n, double base) {
        auto l = countingLayer(n);
        for (Row& r : l)
            r.x += base;
        return l;
    };
    auto p = player(lib(v2File({Anim{"T", "a", 3, {shifted(3, 0)}}, Anim{"T", "b", 2, {shifted(2, 100)}},
                                Anim{"T", "c", 2, {shifted(2, 200)}}})));
    std::vector<std::string> calls;
    p->setListener(EVENT_COMPLETE, [&](const std::shared_ptr<DisplayObject>&, const std::string&) {
        // The name is read while the callback runs, so "complete b" also proves that the queue
        // moves on to the next entry only after the listener has been called. The player is
        // captured by reference, as a stored shared pointer would make it own itself.
        calls.push_back("complete " + p->getCurAName().value_or(""));
    });
    p->setListener(EVENT_QUEUE_COMPLETE, [&](const std::shared_ptr<DisplayObject>&, const std::string&) {
        calls.push_back("queue");
    });
    // The entry with a count of 2 runs as a loop, so "a" reports no completion; "b" and "c" play
    // once and report one each, and the queue callback follows the last of them.
    p->setAnimQueue({{"a", 2, ""}, {"b", 1, ""}, {"c", 1, ""}});
    EXPECT_FALSE(p->isBusy()) << "setting a queue does not start the player";
    p->start();
    std::vector<double> drawn{x(*p)};
    for (int f = 0; f < 200; ++f) {
        frames(1);
        if (std::abs(x(*p) - drawn.back()) > 1e-6)
            drawn.push_back(x(*p));
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"complete b", "complete c", "queue"}));
    std::vector<double> a, b, c;
    // The conditional picks one of the three vectors itself, not a copy, so the value lands in the
    // list of its entry.
    for (double v : drawn)
        (v < 100 ? a : v < 200 ? b : c).push_back(v);
    EXPECT_EQ(a.size(), 7u) << "a twice: ticks 0 to 3, then 1 to 3";
    EXPECT_EQ(b, (std::vector<double>{100, 101, 102}));
    EXPECT_EQ(c, (std::vector<double>{200, 201, 202})) << "c starts again from its first frame";
    EXPECT_FALSE(p->isBusy()) << "after a once-play the player stays stopped";
}

TEST_F(AniPlayerTest, AZeroLengthAnimationEndsOnItsFirstTickAfterZeroEvenInLoopMode)
{
    auto p = player(lib(v2File({Anim{"T", "a", 0, {{Row{}}}}})));
    ASSERT_TRUE(p->setAnim("a"));
    // An animation of length 0 is still accepted and selected; the message is only a warning.
    // Without the forced end a loop would have no length to wrap by.
    EXPECT_TRUE(log.contains("AniPlayer.setAnim animLen is wrong!!"));
    int completes = 0;
    p->setListener(EVENT_COMPLETE,
                   [&](const std::shared_ptr<DisplayObject>&, const std::string&) { ++completes; });
    p->start();
    frames(60);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(p->isBusy());
}

TEST_F(AniPlayerTest, ACallbackMayDisposeItsOwnPlayerInsideTheTick)
{
    Row r;
    r.event = "";
    Row e;
    e.start = 2;
    e.event = "boom";
    // Each case disposes the player from a different callback. The user event runs in loop mode
    // and comes in the middle of a step, while the layers are still being worked on; the other two
    // come as the run ends.
    struct Case {
        const char* key;
        Timer::Mode mode;
    } cases[] = {{EVENT_COMPLETE, Timer::Mode::Normal},
                 {EVENT_ACTION_STOP, Timer::Mode::Normal},
                 {"boom", Timer::Mode::Continue}};
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<AniPlayer>> owners{
            player(lib(v2File({Anim{"T", "a", 4, {{r, e}, {r, e}}}})))};
        // A weak pointer watches the lifetime without extending it.
        std::weak_ptr<AniPlayer> weak = owners[0];
        owners[0]->setAnim("a");
        owners[0]->setMode(c.mode);
        owners[0]->setListener(c.key,
                               [&owners](const std::shared_ptr<DisplayObject>& who, const std::string&) {
                                   // Clearing the vector drops the test's only strong reference
                                   // while the player's own code is still on the call stack. The
                                   // tick has to hold a reference of its own, or who would already
                                   // be dead on the next line.
                                   owners.clear();
                                   who->dispose();
                               });
        owners[0]->start();
        frames(60);
        EXPECT_TRUE(owners.empty()) << c.key;
        EXPECT_TRUE(weak.expired()) << c.key << ": gone once the tick has ended";
    }
}

TEST_F(AniPlayerTest, AStartWithoutAnAnimationStopsTheTimerAndShowsNothing)
{
    auto p = player(lib(v2File({Anim{"T", "a", 4, {countingLayer(4)}}})));
    Calls calls;
    p->setListener(EVENT_ACTION_STOP, calls.record("stop"));
    // start runs its first step at once, finds nothing selected and stops the timer. Since no
    // action had begun, the stop callback must stay silent.
    p->start();
    EXPECT_FALSE(p->isBusy());
    EXPECT_TRUE(p->getProps().empty());
    EXPECT_TRUE(calls.order.empty());
}

TEST_F(AniPlayerTest, AfterDisposeTheTimerIsGoneAndEverythingWentBackThroughTheHooks)
{
    std::map<std::string, int> given;
    // Replaces the way objects are given back, so that the test can count by class name what
    // dispose releases.
    AniHelper::setDestroyer([&](const ObjectPtr& o) { ++given[o->className()]; });
    auto p = player(lib(v2File({Anim{"T", "a", 4, {countingLayer(4), countingLayer(4)}}})));
    ASSERT_TRUE(p->setAnim("a"));
    p->start();
    p->dispose();
    // A layer's prop may report either class name, so only the sum is fixed: one for each of the
    // two layers.
    EXPECT_EQ(given["DisplayProp"] + given["DisplayObject"], 2) << "both layer props";
    EXPECT_EQ(given["Timer"], 1);
    EXPECT_FALSE(p->isBusy());
    // Both calls must be harmless without a timer. The log is cleared after them so that the
    // message checked below can only come from setInterval.
    p->start();
    p->stop();
    log.clear();
    EXPECT_FALSE(p->setInterval(0.1));
    EXPECT_TRUE(log.contains("Timer == nil. I guess you call setInterval() of a Released TweenPlayer"));
}

TEST_F(AniPlayerTest, LayersDrawAtTheBasePriorityPlusTheirIndex)
{
    auto p = player(lib(v2File({Anim{"T", "a", 4, {countingLayer(4), countingLayer(4), countingLayer(4)}}})));
    ASSERT_TRUE(p->setAnim("a"));
    for (std::size_t i = 1; i <= 3; ++i)
        EXPECT_EQ(prop(*p, i).getPriority(), static_cast<int>(1 + i)) << "absent base counts as 1";
    p->setPriority(10);
    for (std::size_t i = 1; i <= 3; ++i)
        EXPECT_EQ(prop(*p, i).getPriority(), static_cast<int>(10 + i));
    // The two setters count differently: setPriority(10) puts the layers at 11, 12 and 13, while
    // setGuiPriority(10) starts on the number itself and gives 10, 11 and 12.
    p->setGuiPriority(10);
    for (std::size_t i = 1; i <= 3; ++i)
        EXPECT_EQ(prop(*p, i).getPriority(), static_cast<int>(10 + i - 1));
    // The qualified call reads the base class's own value and not the player's version of the
    // getter. It is 10 + 3 layers = 13, one above the topmost layer.
    EXPECT_EQ(p->DisplayObject::getPriority(), 13);
}

TEST_F(AniPlayerTest, NestedPlayersComeAndGoWithTheirKeysAndTakeNoneOfTheLayersColour)
{
    auto spark = lib(v2File({Anim{"T", "s", 8, {countingLayer(8)}}, Anim{"T", "t", 8, {countingLayer(8)}}}));
    int made = 0, destroyed = 0;
    // The hooks stand in for loading a file: the middle part of the brush path arrives as the
    // name, and the last part becomes the animation that the new player is given.
    AniHelper::setNestedPlayerCreater(
        [&](const std::string& name, const std::string&, const std::string&) -> ObjectPtr {
            EXPECT_EQ(name, "spark");
            ++made;
            auto n = AniPlayer::create();
            n->setLib(spark);
            return n;
        });
    AniHelper::setNestedPlayerDestroyer([&](const ObjectPtr& o) {
        ++destroyed;
        std::dynamic_pointer_cast<AniPlayer>(o)->dispose();
    });
    Row hidden;
    hidden.brush = "-1";
    Row in;
    in.start = 2;
    // The inner quotes belong to the brush text and make it a string, where the other rows have
    // bare numbers.
    in.brush = "\"x/spark/s\"";
    in.x = 30;
    in.y = -20;
    in.rgba = {0.2, 0.2, 0.2, 0.5};
    in.offset = {0.5, 0.5, 0.5, 0};
    // Shares the brush path with the key before it, so the nested player must be kept and merely
    // moved; the next key changes the path and forces a new one.
    Row moved = in;
    moved.start = 4;
    moved.x = -30;
    moved.y = 20;
    Row other = in;
    other.start = 6;
    other.brush = "\"x/spark/t\"";
    Row gone;
    gone.start = 8;
    gone.brush = "-1";
    auto p = player(lib(v2File({Anim{"T", "a", 10, {{hidden, in, moved, other, gone}}}})));
    ASSERT_TRUE(p->setAnim("a"));
    p->start();
    EXPECT_FALSE(p->getProps()[0].nested);
    untilTick(*p, 2);
    // This copy keeps the first player's memory alive after it is replaced, so the pointer
    // comparison at tick 6 can't be fooled by a reused address.
    auto first = p->getProps()[0].nested;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getParent(), p);
    EXPECT_EQ(first->getCurAName(), std::optional<std::string>("s"));
    EXPECT_TRUE(first->isBusy());
    EXPECT_EQ(first->getNestDepth(), 1);
    EXPECT_EQ(first->getLoc(), (std::array<double, 3>{30, -20, 0}));
    EXPECT_EQ(first->getColor(), (std::array<double, 4>{1, 1, 1, 1}))
        << "the layer's colour stays with the layer";
    EXPECT_EQ(prop(*first).getShaderAttr(1), 0.0) << "and so does its colour offset";
    EXPECT_EQ(prop(*p).getDeck(), nullptr) << "a layer of nested animations draws no brush";
    untilTick(*p, 3);
    EXPECT_EQ(p->getProps()[0].nested, first) << "kept while the same position stays";
    // Tick 3 is halfway between the keys at 2 and 4, so x is halfway between 30 and -30.
    EXPECT_DOUBLE_EQ(first->getLoc()[0], 0) << "and placed by the layer's sliding keys";
    untilTick(*p, 6);
    ASSERT_TRUE(p->getProps()[0].nested);
    EXPECT_NE(p->getProps()[0].nested, first) << "replaced when the position changes";
    EXPECT_EQ(p->getProps()[0].nested->getCurAName(), std::optional<std::string>("t"));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(destroyed, 1);
    untilTick(*p, 8);
    EXPECT_FALSE(p->getProps()[0].nested) << "destroyed at a hidden key";
    EXPECT_EQ(destroyed, 2);
}

TEST_F(AniPlayerTest, AFileThatNestsItselfIsCutAtTheDepthLimit)
{
    const std::string cwd = plat::fs::workingDirectory();
    ASSERT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
    // The resource manager is renewed here and again at the end, around the change of working
    // directory, so that files found under this directory don't mix with those of other tests.
    testing_support::renewService("ResourceManager");
    Row self;
    self.brush = "\"x/self/a\"";
    dir.write("self.dat", "return " + v2File({Anim{"T", "a", 4, {{self}}}}));
    auto selfNesting = AniLib::loadFile("self", "");
    ASSERT_TRUE(selfNesting);
    auto p = player(selfNesting);
    ASSERT_TRUE(p->setAnim("a"));
    p->start();
    frames(20);
    int depth = 0;
    // Follows the first layer down from player to player and keeps the last depth seen. A player
    // at the limit may have no props or no nested player, and either one ends the walk.
    for (auto n = p->getProps()[0].nested; n; n = n->getProps().empty() ? nullptr : n->getProps()[0].nested)
        depth = n->getNestDepth();
    EXPECT_EQ(depth, AniHelper::MAX_NESTED_DEPTH);
    int cuts = 0;
    for (const auto& line : log.lines())
        cuts += line.text.find("cut at depth") != std::string::npos;
    EXPECT_EQ(cuts, 1) << "logged once, however often the deepest layer asks";
    p->dispose();

    // A nested file that does not exist: asked for once, logged once, the layer shows nothing.
    Row missing;
    missing.brush = "\"x/missing/a\"";
    dir.write("outer.dat", "return " + v2File({Anim{"T", "a", 4, {{missing}}}}));
    // Drops the messages of the first half, so the count below covers the missing file alone.
    // Thirty frames give the layer many chances to ask again.
    log.clear();
    auto q = player(AniLib::loadFile("outer", ""));
    ASSERT_TRUE(q->setAnim("a"));
    q->start();
    frames(30);
    EXPECT_FALSE(q->getProps()[0].nested);
    int reports = 0;
    for (const auto& line : log.lines())
        reports += line.text.find("no player for the nested animation file: missing") != std::string::npos;
    EXPECT_EQ(reports, 1);
    testing_support::renewService("ResourceManager");
    EXPECT_TRUE(plat::fs::setWorkingDirectory(cwd));
}

TEST_F(AniPlayerTest, TheDefaultShaderIsBuiltOnceWithItsFourOffsetUniforms)
{
    // The fake backend has to be in place before the players are made, since it counts the builds
    // that creating them may set off.
    testing_support::FakeShaderBackendScope backend;
    auto l = lib(v2File({Anim{"T", "a", 4, {countingLayer(4)}}}));
    auto p = player(l);
    auto q = player(l);
    auto shader = AniPlayer::defaultShader();
    ASSERT_TRUE(shader);
    EXPECT_EQ(ShaderManager::get().shaders.at(AniPlayer::DEFAULT_SHADER_NAME), shader);
    EXPECT_EQ(backend->builds, 1);
    ASSERT_EQ(shader->uniformCount(), 4u);
    const char* names[] = {"oR", "oG", "oB", "oA"};
    // Uniforms are numbered from 1 and the name table from 0. Their order matches the shader
    // attributes 1 to 4 that carry a layer's colour offset, and the start value 0 leaves colours
    // unchanged.
    for (std::size_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(shader->uniform(i)->name, names[i - 1]);
        EXPECT_EQ(shader->uniform(i)->kind, plat::UniformKind::Float);
        EXPECT_EQ(shader->uniform(i)->value, 0);
    }
    ASSERT_TRUE(p->setAnim("a"));
    EXPECT_EQ(prop(*p).getShader(), shader);
    EXPECT_EQ(prop(*p).shaderAttrCount(), 4u);
}

TEST_F(AniPlayerTest, ResetKeepsTheSelectionAndPropsButDropsCallbacksAndSettings)
{
    auto p = player(lib(v2File({Anim{"T", "a", 4, {countingLayer(4)}}})));
    ASSERT_TRUE(p->setAnim("a"));
    auto layer = Layer::create();
    p->setLayer(layer);
    // An all-zero multiplier would turn the layer black, so the red value of 1 at the end shows
    // that reset really dropped it.
    p->setColorMultiply(0, 0, 0, 0);
    p->setUniformValue(2, 0.75);
    Calls calls;
    p->setListener(EVENT_ACTION_STOP, calls.record("stop"));
    p->start();
    const auto* before = p->getProps()[0].prop.get();
    p->reset();
    EXPECT_TRUE(calls.order.empty()) << "reset stops silently";
    EXPECT_FALSE(p->isBusy());
    EXPECT_EQ(prop(*p).layer(), nullptr);
    EXPECT_TRUE(p->getShaderAttrs().empty());
    EXPECT_EQ(p->getProps()[0].prop.get(), before);
    EXPECT_EQ(p->getCurAName(), std::optional<std::string>("a"));
    // A full start and stop after the reset proves that the listener was removed and not merely
    // skipped during the reset itself.
    p->start();
    p->stop();
    EXPECT_TRUE(calls.order.empty()) << "the callbacks are gone";
    EXPECT_EQ(prop(*p).getColor()[0], 1) << "the colour multipliers are forgotten";
}

TEST_F(AniPlayerTest, TheHitTestAsksTheLayerProps)
{
    auto p = player(lib(v2File({Anim{"T", "a", 4, {countingLayer(4)}}})));
    ASSERT_TRUE(p->setAnim("a"));
    p->setLoc(100, 100);
    p->start();
    // With the player at (100, 100) and tick 0 drawn at x = 0, the brush covers 90 to 110 across
    // and 95 to 105 down. The first point lies inside and the second is 20 past the edge.
    EXPECT_TRUE(p->hitTestWorld(105, 102)) << "brush 1 spans 20 × 10 around the layer's origin";
    EXPECT_FALSE(p->hitTestWorld(130, 100));
}
