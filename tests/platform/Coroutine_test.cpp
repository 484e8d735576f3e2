/*
 * Runs coroutine bodies as actions and checks the exact step at which they start, resume and end.
 * The bodies push short notes to a shared log, mostly tagged with the root's step count, while
 * scope.frames() moves time on; the expected logs therefore pin down both the order and the step.
 * The fixture's run() adds a "stopped" note when the action ends, and FrameMarker adds one when a
 * coroutine frame is destroyed. Steps keep counting through a test, so later parts of a test start
 * from higher numbers.
 */
#include "platform/Coroutine.h"

#include "platform/Timer.h"
#include "support/ActionRootScope.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace plat;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::ActionRootScope;
using testing_support::PlatLogCapture;

namespace {

using Log = std::vector<std::string>;

// Notes in the log when the frame holding it goes away.
struct FrameMarker {
    Log* log;
    ~FrameMarker() { log->push_back("frame gone"); }
};

std::string at(const ActionRoot& root, const std::string& what)
{
    return what + "@" + std::to_string(root.stepCount());
}

// Each wait costs one step, so with frames = 3 the body is logged in steps 1, 2 and 3 and the end
// in step 4.
Task countFrames(ActionRoot* root, Log* log, int frames)
{
    for (int i = 0; i < frames; ++i) {
        log->push_back(at(*root, "body"));
        co_await nextFrame();
    }
    log->push_back(at(*root, "end"));
}

// The action is taken by value, so the coroutine frame shares ownership of it for as long as it
// waits.
Task waitFor(ActionRoot* root, Log* log, std::shared_ptr<Action> action)
{
    log->push_back(at(*root, "wait"));
    co_await until(action);
    log->push_back(at(*root, "resumed"));
}

Task inner(ActionRoot* root, Log* log, int depth)
{
    log->push_back(at(*root, "inner" + std::to_string(depth)));
    // The deepest task finishes first, and each level then waits one more frame of its own: with
    // depth 2, "inner done1" comes in step 2 and "inner done2" in step 3.
    if (depth > 1)
        co_await inner(root, log, depth - 1);
    co_await nextFrame();
    log->push_back(at(*root, "inner done" + std::to_string(depth)));
}

Task outer(ActionRoot* root, Log* log)
{
    log->push_back(at(*root, "outer"));
    co_await inner(root, log, 2);
    log->push_back(at(*root, "outer after"));
    co_await nextFrame();
    log->push_back(at(*root, "outer done"));
}

// The plain pointer to the action gives the frame no ownership of the action that runs it; the
// test holds the action instead.
Task stopsItself(Log* log, CoroutineAction* self)
{
    FrameMarker marker{log};
    log->push_back("before stop");
    self->stop();
    log->push_back("after stop");
    co_await nextFrame();
    log->push_back("never");
}

// There is no wait after stop(), so the task runs to its end and would normally hand control back
// to its caller. That makes it the case where the caller must be kept from going on.
Task innerStops(Log* log, CoroutineAction* self)
{
    self->stop();
    log->push_back("inner after stop");
    co_return;
}

Task outerOfStopper(Log* log, CoroutineAction* self)
{
    FrameMarker marker{log};
    co_await innerStops(log, self);
    log->push_back("never");
}

Task forever(Log* log)
{
    FrameMarker marker{log};
    for (;;)
        co_await nextFrame();
}

// Unwinding destroys the marker, so the log shows that the exception released the frame.
Task throwsAfterAFrame(Log* log)
{
    FrameMarker marker{log};
    co_await nextFrame();
    throw std::runtime_error("body broke");
}

Task awaitsAThrower(Log* log)
{
    co_await throwsAfterAFrame(log);
    log->push_back("never");
}

} // namespace

class CoroutineTest : public testing::Test {
protected:
    // Declared first so that it outlives the frames the scope drops at the end.
    Log log;
    ActionRootScope scope;
    ActionRoot* root() { return &scope.root(); }
    // The listener is set before the body is handed over, so no end can be missed. Callers may
    // drop the returned pointer: several tests do, and the action still runs to its end.
    std::shared_ptr<CoroutineAction> run(Task body)
    {
        auto c = CoroutineAction::create();
        c->setStopListener([this](Action&) { log.push_back(at(scope.root(), "stopped")); });
        c->run(std::move(body));
        return c;
    }
};

TEST_F(CoroutineTest, TheBodyStartsOnTheFirstStepAndResumesOncePerNextFrame)
{
    auto c = run(countFrames(root(), &log, 3));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(c->isBusy());
    scope.frames(5);
    EXPECT_THAT(log, ElementsAre("body@1", "body@2", "body@3", "end@4", "stopped@4"));
    EXPECT_FALSE(c->isBusy());
}

TEST_F(CoroutineTest, UntilResumesOnTheFirstStepAtWhichTheActionIsNotBusy)
{
    // Started before the timer: it checks before the timer ends in step 3, so it sees the end
    // on the step after.
    auto late = Timer::create();
    late->setSpan(3 * Clock::STEP);
    run(waitFor(root(), &log, late));
    // Starting the timer after run() is early enough, because the body does not check it before
    // the next step. A timer that was not started counts as not busy and would not be waited for.
    late->start();
    scope.frames(5);
    EXPECT_THAT(log, ElementsAre("wait@1", "resumed@4", "stopped@4"));

    // Started after the timer: it sees the end within the same step.
    log.clear();
    auto early = Timer::create();
    early->setSpan(3 * Clock::STEP);
    early->start();
    run(waitFor(root(), &log, early));
    scope.frames(5);
    // Five steps have passed, so the three-step timer covers steps 6, 7 and 8.
    EXPECT_THAT(log, ElementsAre("wait@6", "resumed@8", "stopped@8"));

    // Not busy at all: no wait.
    log.clear();
    run(waitFor(root(), &log, Timer::create()));
    scope.frames(1);
    EXPECT_THAT(log, ElementsAre("wait@11", "resumed@11", "stopped@11"));
}

TEST_F(CoroutineTest, NestedTasksRunInsideTheSameActionAndResumeTheirCaller)
{
    run(outer(root(), &log));
    scope.frames(5);
    // The inner tasks begin in the step of their caller, and "outer after" falls in step 3
    // together with "inner done2": going into a task and coming back cost no step of their own.
    EXPECT_THAT(log, ElementsAre("outer@1", "inner2@1", "inner1@1", "inner done1@2", "inner done2@3",
                                 "outer after@3", "outer done@4", "stopped@4"));
}

TEST_F(CoroutineTest, StoppingFromOutsideDropsTheWaitingFrameAtOnce)
{
    auto c = run(forever(&log));
    scope.frames(3);
    EXPECT_TRUE(log.empty());
    c->stop();
    // The frame is destroyed before the listener hears of the stop.
    EXPECT_THAT(log, ElementsAre("frame gone", "stopped@3"));
    scope.frames(2);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(CoroutineTest, StoppingFromInsideTheBodyKeepsTheFrameUntilItSuspends)
{
    auto c = CoroutineAction::create();
    c->setStopListener([this](Action&) { log.push_back("stopped"); });
    c->run(stopsItself(&log, c.get()));
    scope.frames(3);
    // stop() calls the listener at once, between the two notes of the body, but the frame is still
    // executing and goes away at the next co_await.
    EXPECT_THAT(log, ElementsAre("before stop", "stopped", "after stop", "frame gone"));
    EXPECT_FALSE(c->isBusy());

    // Stopped inside a nested task: the caller is not resumed past its wait.
    log.clear();
    auto d = CoroutineAction::create();
    d->run(outerOfStopper(&log, d.get()));
    scope.frames(2);
    EXPECT_THAT(log, ElementsAre("inner after stop", "frame gone"));
}

TEST_F(CoroutineTest, AThrowingBodyIsLoggedAndEndsOnlyItsAction)
{
    PlatLogCapture capture;
    auto bad = run(throwsAfterAFrame(&log));
    auto nested = run(awaitsAThrower(&log));
    auto good = CoroutineAction::create();
    good->run(forever(&log));
    scope.frames(3);
    EXPECT_FALSE(bad->isBusy());
    EXPECT_FALSE(nested->isBusy());
    EXPECT_TRUE(good->isBusy());
    // Each failing action logs its frame and its stop in step 2. The awaiting body has no marker
    // of its own, so the second "frame gone" comes from the task it waited for.
    EXPECT_THAT(log, ElementsAre("frame gone", "stopped@2", "frame gone", "stopped@2"));
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_THAT(capture.lines()[0], HasSubstr("body broke"));
}

TEST_F(CoroutineTest, ACoroutineCanWaitForAnotherOne)
{
    auto first = run(countFrames(root(), &log, 2));
    run(waitFor(root(), &log, first));
    scope.frames(4);
    // The counting action was started first and ends in step 3 before the waiting one checks it,
    // so both stop in that step.
    EXPECT_THAT(log, ElementsAre("body@1", "wait@1", "body@2", "end@3", "stopped@3", "resumed@3", "stopped@3"));
}
