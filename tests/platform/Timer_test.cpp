/*
 * Steps timers frame by frame and checks on which step the span listener runs, which boundary it
 * is given and what time the timer shows. The fixture's listener writes each call into fires,
 * stamped with stepNo. One step is a sixtieth of a second, so a span of 0.1 takes six. Normal mode
 * ends after one span, Loop wraps the time back, and Continue lets it grow through multiples of
 * the span.
 */
#include "platform/Timer.h"

#include "support/ActionRootScope.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace plat;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_support::ActionRootScope;
using testing_support::PlatLogCapture;

namespace {

struct Fire {
    int step;
    double boundary;
    double timeSeen;
};

class TimerTest : public testing::Test {
protected:
    ActionRootScope scope;
    std::vector<Fire> fires;
    int stepNo = 0;

    std::shared_ptr<Timer> make(Timer::Mode mode, double span)
    {
        auto t = Timer::create();
        t->setMode(mode);
        t->setSpan(span);
        t->setSpanListener([this](Timer& self, double boundary) {
            fires.push_back({stepNo, boundary, self.getTime()});
        });
        return t;
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Raised first, so a listener called during the frame records that frame's number,
            // counting from 1.
            ++stepNo;
            scope.frames();
        }
    }
    std::vector<int> fireSteps() const
    {
        std::vector<int> out;
        for (const Fire& f : fires)
            out.push_back(f.step);
        return out;
    }
};

} // namespace

TEST_F(TimerTest, ModesFireOnTheExpectedSteps)
{
    struct Case {
        const char* name;
        Timer::Mode mode;
        double span;
        int steps;
        std::vector<int> fireSteps;
        bool busyAfter;
    };
    // For loop 0.01 a step is 0.0167: the first passes one boundary and keeps 0.0067, the second
    // reaches 0.0233 and passes two, and so does the third at 0.02. A span of zero or less fires
    // once a step while the timer runs.
    const Case cases[] = {
        {"normal 0.1", Timer::Mode::Normal, 0.1, 10, {6}, false},
        {"loop 0.1", Timer::Mode::Loop, 0.1, 18, {6, 12, 18}, true},
        {"continue 0.1", Timer::Mode::Continue, 0.1, 18, {6, 12, 18}, true},
        {"loop 0.05", Timer::Mode::Loop, 0.05, 9, {3, 6, 9}, true},
        {"loop 1 s", Timer::Mode::Loop, 1.0, 120, {60, 120}, true},
        {"normal 0", Timer::Mode::Normal, 0, 3, {1}, false},
        {"loop 0", Timer::Mode::Loop, 0, 3, {1, 2, 3}, true},
        {"continue 0", Timer::Mode::Continue, 0, 3, {1, 2, 3}, true},
        {"loop negative", Timer::Mode::Loop, -1, 2, {1, 2}, true},
        {"loop 0.01", Timer::Mode::Loop, 0.01, 3, {1, 2, 2, 3, 3}, true},
        {"continue 0.004", Timer::Mode::Continue, 0.004, 2, {1, 1, 1, 1, 2, 2, 2, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fires.clear();
        stepNo = 0;
        auto t = make(c.mode, c.span);
        t->start();
        frames(c.steps);
        EXPECT_THAT(fireSteps(), ElementsAreArray(c.fireSteps));
        EXPECT_EQ(t->isBusy(), c.busyAfter);
        EXPECT_EQ(t->getTimesExecuted(), c.fireSteps.size());
        // Otherwise a looping timer could go on adding to fires during the next case.
        t->stop();
    }
}

TEST_F(TimerTest, SixStepsOfASixtiethReachATenth)
{
    double sum = 0;
    for (int i = 0; i < 6; ++i)
        sum += Clock::STEP;
    // In doubles six steps add up to slightly less than 0.1, so a plain comparison would fire on
    // step 7; the timer has to allow for the rounding.
    ASSERT_LT(sum, 0.1);
    auto t = make(Timer::Mode::Loop, 0.1);
    t->start();
    frames(5);
    EXPECT_TRUE(fires.empty());
    frames(1);
    EXPECT_THAT(fireSteps(), ElementsAre(6));
}

TEST_F(TimerTest, TheListenerSeesTheBoundaryExactlyAndTheTimerKeepsItsRealTime)
{
    auto loop = make(Timer::Mode::Loop, 0.1);
    loop->start();
    frames(6);
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_EQ(fires[0].boundary, 0.1);
    EXPECT_EQ(fires[0].timeSeen, 0.1);
    // The real time was a hair short of 0.1 when the span fired; after the wrap it must come out
    // as zero or just above, not negative.
    EXPECT_GE(loop->getTime(), 0.0);
    EXPECT_LT(loop->getTime(), 1e-12);
    loop->stop();

    fires.clear();
    auto cont = make(Timer::Mode::Continue, 0.1);
    cont->start();
    frames(18);
    ASSERT_EQ(fires.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(fires[k - 1].boundary, k * 0.1);
        EXPECT_EQ(fires[k - 1].timeSeen, k * 0.1);
    }
    EXPECT_EQ(fires[2].boundary, 0.30000000000000004);
    EXPECT_NEAR(cont->getTime(), 18 * Clock::STEP, 1e-15);
}

TEST_F(TimerTest, NoDriftOverTenThousandSpans)
{
    for (Timer::Mode mode : {Timer::Mode::Loop, Timer::Mode::Continue}) {
        SCOPED_TRACE(static_cast<int>(mode));
        fires.clear();
        stepNo = 0;
        auto t = make(mode, 0.1);
        t->start();
        frames(60000);
        ASSERT_EQ(fires.size(), 10000u);
        // Firing i, counted from zero, belongs on step 6 * (i + 1).
        int misplaced = 0;
        for (std::size_t i = 0; i < fires.size(); ++i)
            if (fires[i].step != static_cast<int>(6 * (i + 1)))
                ++misplaced;
        EXPECT_EQ(misplaced, 0);
        // Compared exactly: adding 0.1 ten thousand times would drift off this product.
        EXPECT_EQ(fires.back().boundary, mode == Timer::Mode::Loop ? 0.1 : 10000 * 0.1);
        if (mode == Timer::Mode::Continue)
            EXPECT_NEAR(t->getTime(), 1000.0, 1e-10);
        else
            EXPECT_NEAR(t->getTime(), 0.0, 1e-10);
        t->stop();
    }
}

TEST_F(TimerTest, SeveralBoundariesInOneStepFireOnceEachWithTheirOwnTime)
{
    auto t = make(Timer::Mode::Continue, 0.004);
    t->start();
    frames(1);
    ASSERT_EQ(fires.size(), 4u);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(fires[k - 1].boundary, k * 0.004);
}

TEST_F(TimerTest, ABoundaryFloodIsCappedAndDroppedInsteadOfFallingBehind)
{
    auto t = make(Timer::Mode::Loop, 1e-7);
    t->start();
    frames(1);
    // Some 166,000 boundaries fall in one step. Those beyond the cap are forgotten, so the time
    // stays under one span and the next step starts with no backlog.
    EXPECT_EQ(fires.size(), static_cast<std::size_t>(Timer::MAX_SPANS_PER_STEP));
    EXPECT_LT(t->getTime(), 1e-7);
    frames(1);
    EXPECT_EQ(fires.size(), 2u * Timer::MAX_SPANS_PER_STEP);
}

TEST_F(TimerTest, ContinueModeFollowsTheTimeWhenItIsSetBack)
{
    auto t = make(Timer::Mode::Continue, 0.1);
    t->start();
    frames(15);
    EXPECT_EQ(fires.size(), 2u);
    // Going back to 0 also clears the count, so the boundary at 0.1 is ahead again and fires six
    // steps later, on step 21.
    t->setTime(0);
    EXPECT_EQ(t->getTimesExecuted(), 0u);
    frames(5);
    EXPECT_EQ(fires.size(), 2u);
    frames(1);
    ASSERT_EQ(fires.size(), 3u);
    EXPECT_EQ(fires[2].boundary, 0.1);
    EXPECT_EQ(fires[2].step, 21);

    // Set to a boundary itself: that one counts as passed, the next is the one after.
    t->setTime(0.5);
    frames(6);
    ASSERT_EQ(fires.size(), 4u);
    EXPECT_EQ(fires[3].boundary, 6 * 0.1);
}

TEST_F(TimerTest, SetTimeInsideTheListenerWinsOverTheWrap)
{
    auto t = Timer::create();
    t->setMode(Timer::Mode::Loop);
    t->setSpan(0.1);
    std::vector<int> at;
    t->setSpanListener([&](Timer& self, double) {
        at.push_back(stepNo);
        // The set time stands instead of the wrap to zero, leaving 0.05, or three steps, to the
        // next boundary: hence steps 6 and 9.
        self.setTime(0.05);
        EXPECT_EQ(self.getTime(), 0.05);
    });
    t->start();
    frames(6);
    EXPECT_EQ(t->getTime(), 0.05);
    frames(3);
    EXPECT_THAT(at, ElementsAre(6, 9));
}

TEST_F(TimerTest, NormalModeFiresSpanEndThenStopAndRewindsOnTheNextStart)
{
    std::vector<std::string> order;
    auto t = Timer::create();
    t->setSpan(0.05);
    t->setSpanListener([&](Timer& self, double) {
        order.push_back("span");
        EXPECT_TRUE(self.isBusy());
    });
    t->setStopListener([&](Action&) { order.push_back("stop"); });
    t->start();
    frames(3);
    EXPECT_THAT(order, ElementsAre("span", "stop"));
    EXPECT_FALSE(t->isBusy());
    EXPECT_EQ(t->getTime(), 0.05);

    t->start();
    EXPECT_EQ(t->getTime(), 0.0);
    frames(1);
    // Stopped half-way, a start goes on from where it was.
    t->stop();
    t->start();
    EXPECT_DOUBLE_EQ(t->getTime(), Clock::STEP);
    frames(2);
    // The second stop comes from the explicit call half-way, which reaches the stop listener as
    // well.
    EXPECT_THAT(order, ElementsAre("span", "stop", "stop", "span", "stop"));
}

TEST_F(TimerTest, PauseKeepsTheTimeAndSpeedScalesIt)
{
    auto t = make(Timer::Mode::Loop, 0.1);
    t->start();
    frames(3);
    t->pause();
    frames(10);
    EXPECT_DOUBLE_EQ(t->getTime(), 3 * Clock::STEP);
    EXPECT_TRUE(fires.empty());
    t->resume();
    frames(3);
    // 3 + 10 + 3: the paused frames raise stepNo but not the timer's time.
    EXPECT_THAT(fireSteps(), ElementsAre(16));

    fires.clear();
    t->setSpeed(2);
    frames(6);
    EXPECT_EQ(fires.size(), 2u);
}

TEST_F(TimerTest, StoppingInsideTheListenerEndsTheFlood)
{
    auto t = Timer::create();
    t->setMode(Timer::Mode::Loop);
    // About 16 boundaries fall in one step; stopping at the third must drop the rest of that step
    // too.
    t->setSpan(0.001);
    int calls = 0;
    t->setSpanListener([&](Timer& self, double) {
        if (++calls == 3)
            self.stop();
    });
    t->start();
    frames(2);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(t->isBusy());
}

TEST_F(TimerTest, AThrowingListenerStopsTheTimerWhichCanStartAgain)
{
    PlatLogCapture capture;
    int calls = 0;
    auto t = Timer::create();
    t->setMode(Timer::Mode::Loop);
    // Exactly one step, so each frame fires once and the wrap leaves exactly 0.
    t->setSpan(Clock::STEP);
    t->setSpanListener([&](Timer&, double) {
        if (++calls == 1)
            throw std::runtime_error("listener failed");
    });
    t->start();
    frames(2);
    EXPECT_FALSE(t->isBusy());
    // Two frames ran, but the throw ended the timer in the first; it is logged and not passed on
    // to the test.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.lines().size(), 1u);
    t->setTime(0);
    t->start();
    frames(2);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(t->getTime(), 0.0);
}

TEST_F(TimerTest, ANotANumberSpanIsRefused)
{
    PlatLogCapture capture;
    auto t = make(Timer::Mode::Loop, std::nan(""));
    // The refused value leaves a new timer's span of 0 in place.
    EXPECT_EQ(t->getSpan(), 0.0);
    EXPECT_EQ(capture.lines().size(), 1u);
}
