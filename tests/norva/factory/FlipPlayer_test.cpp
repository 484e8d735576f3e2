/*
 * Runs FlipPlayer over small generated sheets in which the sprite index gives away the tick, and
 * counts 60 Hz frames to pin down when steps, wraps and completion happen. A sheet text is loaded
 * into a FlipSprite, a player takes the sheet and then an animation name, and start shows its
 * first sample at once, which is tick 1 and not tick 0. Many tests use 4 fps, where one interval
 * is exactly 15 frames and no rounding gets in the way. The remaining tests cover colour fades,
 * sheets shared between players, reset, and dispose from inside a callback.
 */
#include "norva/display/Layer.h"
#include "norva/factory/FlipPlayer.h"
#include "norva/factory/FlipSprite.h"
#include "norva/globals/PoolConfig.h"
#include "norva/manager/PoolManager.h"
#include "platform/Texture.h"
#include "support/AnimFixtures.h"
#include "support/DisplayFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace norva;
using anim_fixtures::literal;
using plat::Timer;

namespace {

// A stream writes 16 as "16", without the trailing zeros std::to_string would add, and keeps six
// significant digits.
std::string num(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

// A sheet whose animation "a" shows sprite k + 1 at tick k for k < length (the closing key at
// the length repeats the last); "h" hides its sprite from tick 1 to 2; "b" is a second animation.
std::string sheetText(double fps, int length)
{
    // The quad list opens with its count, so its entries are joined with a leading comma; the
    // other lists end in one, which the table syntax allows. For a length of 2 the quads are "2,
    // 4, 0, 0, 1, 1, 4, 0, 0, 2, 1" and the frames "0, 1, 1, 2, ", which are pairs of tick and
    // sprite.
    std::string quads = std::to_string(length);
    std::string prims, sprites, frames;
    for (int k = 0; k < length; ++k) {
        quads += ", 4, 0, 0, " + std::to_string(k + 1) + ", 1";
        prims += "1, " + std::to_string(k + 1) + ", ";
        sprites += std::to_string(k + 1) + ", 1, ";
        frames += std::to_string(k) + ", " + std::to_string(k + 1) + ", ";
    }
    return "{ source = { fps = " + num(fps) +
           R"(, textures = { "a.png" }, uvRects = { 1, 0, 0, 1, 1, 0 } }, anim = {
        { name = "a", length = )" +
           std::to_string(length) + ", spriteDeck = { quads = { " + quads + " }, prims = { " + prims +
           " }, sprites = { " + sprites + " } }, frames = { " + frames + R"( } },
        { name = "h", length = 4, spriteDeck = { quads = { 1, 4, 0, 0, 1, 1 }, prims = { 1, 1 }, sprites = { 1, 1 } },
          frames = { 0, 1, 1, -1, 3, 1 } },
        { name = "b", length = 4, spriteDeck = { quads = { 1, 4, 0, 0, 1, 1 }, prims = { 1, 1 }, sprites = { 1, 1 } },
          frames = { 0, 1 } } } })";
}

class FlipPlayerTest : public testing_support::DisplayFixture {
protected:
    // The test framework builds a new fixture for each test, so the pool manager is set up with
    // the configured limits before any sheet or player is made.
    FlipPlayerTest()
    {
        auto c = PoolConfig::create()->getConfig();
        PoolManager::get().init(c.limits, c.registration);
    }
    ~FlipPlayerTest() override
    {
    }

    std::shared_ptr<FlipSprite> sheet(double fps, int length)
    {
        auto s = FlipSprite::create();
        EXPECT_TRUE(s->LoadFromData(literal(sheetText(fps, length)), "tex/"));
        return s;
    }
    // The sheet has to be set before the animation, because the name is looked up in it.
    std::shared_ptr<FlipPlayer> player(const std::shared_ptr<FlipSprite>& s, const std::string& anim = "a")
    {
        auto p = FlipPlayer::create();
        p->setSprite(s);
        EXPECT_TRUE(p->setAnim(anim));
        return p;
    }
    // Runs until "eventComplete" (or the limit) and gives the frame it came on.
    int frameOfCompletion(FlipPlayer& p, int limit = 400)
    {
        // The listener refers to these locals, so the player must not complete again once this
        // function has returned. A result of -1 means no completion within the limit, and 0 means
        // it came during start itself.
        int frame = 0, at = -1, calls = 0;
        p.setListener(EVENT_COMPLETE, [&](const std::shared_ptr<DisplayObject>&, const std::string&) {
            ++calls;
            at = frame;
        });
        p.start();
        for (frame = 1; frame <= limit; ++frame)
            frames(1);
        EXPECT_LE(calls, 1) << "once";
        return at;
    }
};

} // namespace

TEST_F(FlipPlayerTest, ASixTickOnceRunAtSixteenFpsCompletesOnceAtThreeHundredSeventyFiveMilliseconds)
{
    auto p = player(sheet(16, 6));
    p->setMode(Timer::Mode::Normal);
    // The listeners read these by reference; frame is also the loop counter below, which lets the
    // callback check the moment it is called.
    int frame = 0, calls = 0, stops = 0;
    p->setListener(EVENT_ACTION_STOP,
                   [&](const std::shared_ptr<DisplayObject>&, const std::string&) { ++stops; });
    p->setListener(EVENT_COMPLETE, [&](const std::shared_ptr<DisplayObject>& who, const std::string&) {
        ++calls;
        EXPECT_EQ(stops, 1) << "the stop callback first";
        // Six ticks at 16 fps are 6 / 16 = 0.375 s, or 22.5 frames, so the first whole frame past
        // it is 23.
        EXPECT_EQ(frame, 23) << "0.375 s of timer time is frame 23 at 60 Hz";
        EXPECT_EQ(who.get(), p.get());
        EXPECT_FALSE(p->isBusy());
    });
    p->start();
    EXPECT_EQ(p->getIndex(), 2) << "the first sample is that of tick 1";
    for (frame = 1; frame <= 100; ++frame)
        frames(1);
    EXPECT_EQ(calls, 1);
    // The step that reaches the length completes the run, and sprite 6, first shown at tick 5,
    // remains.
    EXPECT_EQ(p->getIndex(), 6) << "the last sprite shown stays";
}

TEST_F(FlipPlayerTest, AtTwentyFourFpsOnlyTenAndElevenTickRunsLoseTheirClosingKey)
{
    std::set<int> early;
    for (int n = 1; n <= 16; ++n) {
        auto p = player(sheet(24, n));
        p->setMode(Timer::Mode::Normal);
        const int at = frameOfCompletion(*p);
        // Completion is expected at n intervals, rounded up to a frame, or one interval sooner.
        // For n = 10 these are frames 25 and 23, for n = 11 frames 28 and 25.
        const int onTime = static_cast<int>(std::ceil(n * 60.0 / 24 - 1e-9));
        const int oneEarly = static_cast<int>(std::ceil((n - 1) * 60.0 / 24 - 1e-9));
        ASSERT_TRUE(at == onTime || at == oneEarly) << n << " ticks ended at frame " << at;
        // A single tick is left out because its early frame would be 0, the moment of start.
        if (at == oneEarly && n > 1)
            early.insert(n);
        p->dispose();
    }
    // 1/24 has no exact binary form, so the summed step times and the product can differ in the
    // last bits. For these two lengths the comparison with the end then succeeds one step too
    // soon; code that changes either calculation will change this set.
    EXPECT_EQ(early, (std::set<int>{10, 11})) << "the length is length × interval and the times are sums";
}

TEST_F(FlipPlayerTest, ALoopCallsNothingAndItsLaterPassesShowTickZeroAndLastOneSpanLonger)
{
    const int n = 4;
    auto p = player(sheet(4, n)); // 15 frames per interval, an exact binary fraction
    int calls = 0;
    for (const char* key : {EVENT_COMPLETE, EVENT_ACTION_STOP})
        p->setListener(key, [&](const std::shared_ptr<DisplayObject>&, const std::string&) { ++calls; });
    p->start();
    std::vector<int> tickZero;
    for (int frame = 1; frame <= 250; ++frame) {
        const int before = p->getIndex();
        frames(1);
        // Sprite 1 belongs to tick 0 alone, so a change to it marks the start of a pass.
        if (p->getIndex() == 1 && before != 1)
            tickZero.push_back(frame);
    }
    EXPECT_EQ(calls, 0);
    ASSERT_GE(tickZero.size(), 3u);
    // The first pass starts on tick 1 and needs 4 steps to come round to tick 0, which is frame
    // 60. Later passes show ticks 0 to 4, five steps or 75 frames, so the next marks are 135 and
    // 210, inside the 250 frames run.
    EXPECT_EQ(tickZero[0], 15 * n) << "the first pass lasts n spans";
    EXPECT_EQ(tickZero[1] - tickZero[0], 15 * (n + 1)) << "later passes n + 1";
    EXPECT_EQ(tickZero[2] - tickZero[1], 15 * (n + 1));
}

TEST_F(FlipPlayerTest, StopCallsOnlyTheActionStopCallbackAndOnlyWhileRunning)
{
    auto p = player(sheet(16, 6));
    p->setMode(Timer::Mode::Normal);
    std::vector<std::string> calls;
    for (const char* key : {EVENT_COMPLETE, EVENT_ACTION_STOP})
        p->setListener(key, [&calls, key](const std::shared_ptr<DisplayObject>&, const std::string&) {
            calls.push_back(key);
        });
    p->start();
    frames(8);
    EXPECT_TRUE(p->stop());
    // Stopping a stopped player still returns true; only the callback is held back.
    EXPECT_TRUE(p->stop());
    frames(60);
    EXPECT_EQ(calls, std::vector<std::string>{EVENT_ACTION_STOP});
}

TEST_F(FlipPlayerTest, PauseAndResumeGoOnWhereTheyWereAndStopThenStartBeginsAgain)
{
    auto p = player(sheet(4, 8));
    p->start();
    frames(30); // two steps: tick 3
    EXPECT_EQ(p->getIndex(), 4);
    EXPECT_TRUE(p->pause());
    // 100 frames would be more than six steps if the timer were still running.
    frames(100);
    EXPECT_EQ(p->getIndex(), 4);
    EXPECT_TRUE(p->resume());
    frames(15);
    EXPECT_EQ(p->getIndex(), 5) << "the run goes on from there";
    p->stop();
    // stop puts the time back to zero, unlike pause, so the next start shows tick 1 again, which
    // is sprite 2.
    EXPECT_DOUBLE_EQ(p->getElapsed(), 0);
    p->start();
    EXPECT_EQ(p->getIndex(), 2);
}

TEST_F(FlipPlayerTest, SetAnimKeepsTheTimeOfTheCurrentAnimationAndStartsAnotherAtZero)
{
    auto s = sheet(20, 8);
    auto p = player(s);
    p->start();
    frames(6);
    const double elapsed = p->getElapsed();
    EXPECT_GT(elapsed, 0);
    // Choosing the current animation again leaves its time alone, whereas AniPlayer rewinds in the
    // same case.
    EXPECT_TRUE(p->setAnim("a"));
    EXPECT_DOUBLE_EQ(p->getElapsed(), elapsed);
    EXPECT_FALSE(p->setAnim("missing"));
    EXPECT_EQ(p->getCurAName(), std::optional<std::string>("a"));
    EXPECT_TRUE(p->setAnim("b"));
    EXPECT_DOUBLE_EQ(p->getElapsed(), 0);
    EXPECT_EQ(p->prop()->getDeck(), s->getDeck("b"));
}

TEST_F(FlipPlayerTest, AHiddenFrameShowsNothingUntilTheNextFrame)
{
    auto p = player(sheet(4, 4), "h");
    p->start();
    EXPECT_EQ(p->getIndex(), -1) << "tick 1 is hidden";
    // The key at tick 1 holds until the next key at tick 3, so tick 2 has no sprite either.
    frames(15);
    EXPECT_EQ(p->getIndex(), -1);
    frames(15);
    EXPECT_EQ(p->getIndex(), 1);
}

TEST_F(FlipPlayerTest, ASpeedOfTwoStepsTwiceAsOftenWithTheSameSamples)
{
    // Notes the frame of each change together with the new index, so the order of samples and
    // their timing can be compared apart.
    auto record = [&](double speed) {
        auto p = player(sheet(20, 8));
        p->setAnimSpeed(speed);
        p->start();
        std::vector<std::pair<int, int>> seen{{0, p->getIndex()}};
        for (int frame = 1; frame <= 30; ++frame) {
            frames(1);
            if (p->getIndex() != seen.back().second)
                seen.emplace_back(frame, p->getIndex());
        }
        p->dispose();
        return seen;
    };
    auto normal = record(1), fast = record(2);
    ASSERT_GE(normal.size(), 5u);
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(fast[i].second, normal[i].second);
        // Changes are seen only on whole frames. At 20 fps a step is 3 frames, at double speed
        // 1.5, so the fast run changes at 2, 3, 5 and 6 against 3, 6, 9 and 12; doubled, these
        // differ by at most 1.
        EXPECT_NEAR(fast[i].first * 2, normal[i].first, 2);
    }
}

TEST_F(FlipPlayerTest, IntervalAndDefaultColourRulesAndAFadeFromTheDefaultColourInSteps)
{
    auto p = FlipPlayer::create();
    EXPECT_DOUBLE_EQ(p->getInterval(), 0.04) << "before a sheet is set";
    p->setSprite(sheet(16, 4));
    EXPECT_DOUBLE_EQ(p->getInterval(), 1.0 / 16);

    p->setDefaultColor(0, 0, 0, 0);
    EXPECT_EQ(p->getDefaultColor(), (std::array<double, 4>{1, 1, 1, 1})) << "all zero becomes white";
    // Alpha is the first argument but the last element of the returned array, so this means red
    // 0.5, green 0.25, blue 0.
    p->setDefaultColor(0, 0.5, 0.25, 0);
    EXPECT_EQ(p->getDefaultColor(), (std::array<double, 4>{0.5, 0.25, 0, 1})) << "alpha 0 alone becomes 1";

    p->setColor(1, 1, 1, 1);
    // Here red comes first. The end colour is the target times the default colour: 0 × 0.5, 1 ×
    // 0.25 and 1 × 0 for red, green and blue.
    auto fade = p->seekColor(0, 1, 1, 1, 0.4, plat::Ease::Linear);
    ASSERT_TRUE(fade);
    EXPECT_EQ(p->getSeekColorAction(), fade);
    frames(2); // 0.033 s: below the first 0.04 s step
    EXPECT_DOUBLE_EQ(p->getColor()[0], 1);
    frames(1); // 0.05 s: the 0.04 s step shows
    // The fade moves in steps of 0.04 s, so at 0.05 s it has covered 0.04 of 0.4 s, a tenth of the
    // way from 1 to 0.
    EXPECT_NEAR(p->getColor()[0], 0.9, 1e-9);
    frames(30);
    EXPECT_NEAR(p->getColor()[0], 0, 1e-9);
    EXPECT_NEAR(p->getColor()[1], 0.25, 1e-9) << "the default colour times the target";
    EXPECT_NEAR(p->getColor()[2], 0, 1e-9);
    EXPECT_FALSE(fade->isBusy());
}

TEST_F(FlipPlayerTest, ATextureSlotChangedThroughOnePlayerChangesItForEveryPlayerOfTheFile)
{
    auto s = sheet(16, 4);
    auto p = player(s), q = player(s);
    auto t = plat::Texture::create();
    // The texture list belongs to the sheet and not to the player, so a change made through one
    // player reaches the other.
    p->setTexture(1, t);
    EXPECT_EQ(q->getSprite()->getTextureList()->getTexture(1), t);
}

TEST_F(FlipPlayerTest, AStepWithoutAnAnimationStopsTheTimerSilently)
{
    auto p = FlipPlayer::create();
    p->setSprite(sheet(16, 4));
    int calls = 0;
    p->setListener(EVENT_ACTION_STOP,
                   [&](const std::shared_ptr<DisplayObject>&, const std::string&) { ++calls; });
    // The first step runs inside start, finds no animation and halts the timer without going
    // through stop, so the listener isn't called.
    p->start();
    EXPECT_FALSE(p->isBusy());
    EXPECT_EQ(calls, 0);
}

TEST_F(FlipPlayerTest, AReleasedPlayerHasNoTimerAndSaysSo)
{
    auto p = player(sheet(16, 4));
    p->start();
    p->dispose();
    // Without a timer these return false, which tells a released player from one that is merely
    // stopped.
    EXPECT_FALSE(p->stop());
    EXPECT_FALSE(p->pause());
    EXPECT_FALSE(p->resume());
    p->start();
    EXPECT_FALSE(p->isBusy());
    log.clear();
    EXPECT_FALSE(p->setInterval(0.1));
    EXPECT_TRUE(log.contains("Timer == nil. I guess you call setInterval() of a Released TweenPlayer"));
}

TEST_F(FlipPlayerTest, ACompletionCallbackMayDisposeTheLastOwnerOfItsPlayer)
{
    std::vector<std::shared_ptr<FlipPlayer>> owners{player(sheet(16, 3))};
    std::weak_ptr<FlipPlayer> weak = owners[0];
    owners[0]->setMode(Timer::Mode::Normal);
    owners[0]->setListener(EVENT_COMPLETE,
                           [&owners](const std::shared_ptr<DisplayObject>& who, const std::string&) {
                               // The vector holds the only lasting reference, so the player lives
                               // on just through the one held by the running tick, and is gone
                               // when the tick has ended.
                               owners.clear();
                               who->dispose();
                           });
    owners[0]->start();
    frames(60);
    EXPECT_TRUE(weak.expired());
}

TEST_F(FlipPlayerTest, ResetStopsAndUnlinksButKeepsTheCallbacks)
{
    auto group = DisplayObject::create();
    auto p = player(sheet(16, 4));
    p->setParent(group);
    int stops = 0;
    p->setListener(EVENT_ACTION_STOP,
                   [&](const std::shared_ptr<DisplayObject>&, const std::string&) { ++stops; });
    p->start();
    p->reset();
    EXPECT_EQ(stops, 1) << "reset stops the player as stop does";
    EXPECT_EQ(p->node()->getParent(), nullptr) << "the transform link is gone";
    // The player must not treat the same parent as nothing to do, since reset has cut the link
    // between the nodes.
    p->setParent(group);
    EXPECT_EQ(p->node()->getParent(), group->node().get()) << "the same parent links again";
    p->start();
    p->stop();
    // One call came from reset and one from this stop. AniPlayer's reset differs on both points:
    // it stops silently and drops its callbacks.
    EXPECT_EQ(stops, 2) << "callbacks survive a reset";
}
