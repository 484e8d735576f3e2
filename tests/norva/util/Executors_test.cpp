#include "norva/util/Executors.h"

#include "support/ActionRootScope.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace norva;
using testing::ElementsAre;
using testing_support::ActionRootScope;
using testing_support::PlatLogCapture;

class ExecutorsTest : public testing::Test {
protected:
    std::vector<int> calls;
    ActionRootScope scope;
    int step() const { return static_cast<int>(scope.root().stepCount()); }
    void record() { calls.push_back(step()); }
};

TEST_F(ExecutorsTest, CallLaterRunsOnceAtTheNextStepNeverInsideTheCall)
{
    Executors::callLater([this] { record(); });
    EXPECT_TRUE(calls.empty());
    scope.frames(4);
    EXPECT_THAT(calls, ElementsAre(1));
    EXPECT_EQ(scope.root().size(), 0u);
}

TEST_F(ExecutorsTest, CallLaterFrameWaitsThatManyFramesAfterItsFirstStep)
{
    struct Case {
        int frames;
        int runsAt;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{5, 6}, Case{-3, 1}}) {
        SCOPED_TRACE(c.frames);
        calls.clear();
        const int base = step();
        Executors::callLaterFrame(c.frames, [this] { record(); });
        scope.frames(10);
        EXPECT_THAT(calls, ElementsAre(base + c.runsAt));
    }
}

TEST_F(ExecutorsTest, CallLoopCallsEveryFrameUntilTrue)
{
    Executors::callLoop([this] {
        record();
        return calls.size() == 3;
    });
    EXPECT_TRUE(calls.empty());
    scope.frames(10);
    EXPECT_THAT(calls, ElementsAre(1, 2, 3));
    EXPECT_EQ(scope.root().size(), 0u);
}

TEST_F(ExecutorsTest, CallLoopForTimeFiresEverySpanStartingOneSpanAfterTheCall)
{
    Executors::callLoopForTime(0.1, [this] {
        record();
        return false;
    });
    scope.frames(60);
    EXPECT_THAT(calls, ElementsAre(6, 12, 18, 24, 30, 36, 42, 48, 54, 60));

    std::vector<int> stopping;
    Executors::callLoopForTime(0.05, [&] {
        stopping.push_back(step());
        return stopping.size() == 2;
    });
    scope.frames(20);
    EXPECT_THAT(stopping, ElementsAre(63, 66));
}

TEST_F(ExecutorsTest, CallLaterTimeRunsOnceAtTheEndOfItsSpan)
{
    Executors::callLaterTime(0.25, [this] { record(); });
    Executors::callLaterTime(0, [this] { record(); });
    scope.frames(40);
    EXPECT_THAT(calls, ElementsAre(1, 15));
    EXPECT_EQ(scope.root().size(), 0u);
}

TEST_F(ExecutorsTest, ArgumentsAreTakenAtTheCallAndSharedRecordsStayShared)
{
    int value = 1;
    auto record = std::make_shared<std::vector<int>>();
    std::vector<int> seen;
    Executors::callLaterFrame(2, [value, record, &seen] {
        seen.push_back(value);
        seen.push_back(record->back());
    });
    value = 2;
    record->push_back(7);
    scope.frames(3);
    EXPECT_THAT(seen, ElementsAre(1, 7));
}

TEST_F(ExecutorsTest, TasksScheduledByATaskFirstRunOnTheNextStep)
{
    Executors::callLoop([this] {
        if (step() == 1)
            Executors::callLater([this] { record(); });
        return step() == 3;
    });
    scope.frames(4);
    EXPECT_THAT(calls, ElementsAre(2));
}

TEST_F(ExecutorsTest, AFailingFunctionEndsOnlyItsOwnTask)
{
    PlatLogCapture capture;
    int failing = 0;
    Executors::callLoop([&]() -> bool {
        ++failing;
        throw std::runtime_error("task broke");
    });
    Executors::callLoopForTime(plat::Clock::STEP, [&]() -> bool { throw std::runtime_error("timer broke"); });
    Executors::callLoop([this] {
        record();
        return false;
    });
    scope.frames(3);
    EXPECT_EQ(failing, 1);
    EXPECT_THAT(calls, ElementsAre(1, 2, 3));
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(scope.root().size(), 1u);
}

TEST_F(ExecutorsTest, ADelayedCallOutlivesItsObjectAndChecksItThroughAWeakReference)
{
    struct Window {
        int closed = 0;
    };
    auto disposed = std::make_shared<Window>();
    auto kept = std::make_shared<Window>();
    int ran = 0;
    for (const auto& window : {disposed, kept}) {
        Executors::callLaterTime(0.1, [weak = std::weak_ptr<Window>(window), &ran] {
            ++ran;
            if (auto w = weak.lock())
                ++w->closed;
        });
    }
    disposed.reset();
    scope.frames(6);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(kept->closed, 1);
}

TEST_F(ExecutorsTest, AnEmptyFunctionIsRefused)
{
    PlatLogCapture capture;
    Executors::callLater(nullptr);
    Executors::callLaterFrame(1, nullptr);
    Executors::callLoop(nullptr);
    Executors::callLoopForTime(1, nullptr);
    Executors::callLaterTime(1, nullptr);
    EXPECT_EQ(capture.lines().size(), 5u);
    EXPECT_EQ(scope.root().size(), 0u);
}
