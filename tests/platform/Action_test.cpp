#include "platform/Action.h"

#include "support/ActionRootScope.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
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

// An action that writes its name into a shared log at each of its own updates.
class Probe : public Action {
public:
    static std::shared_ptr<Probe> make(std::string name, Log& log)
    {
        auto p = std::shared_ptr<Probe>(new Probe());
        p->m_name = std::move(name);
        p->m_log = &log;
        return p;
    }
    std::function<void(Probe&)> onStep;
    int steps = 0;
    double lastDt = 0;
    bool done = false;

protected:
    void onUpdate(double dt) override
    {
        ++steps;
        lastDt = dt;
        m_log->push_back(m_name);
        if (onStep)
            onStep(*this);
    }
    bool isDone() const override { return done; }

private:
    std::string m_name;
    Log* m_log = nullptr;
};

void logStops(Action& a, Log& log, const std::string& name)
{
    a.setStopListener([&log, name](Action&) { log.push_back("stop " + name); });
}

} // namespace

class ActionTree : public testing::Test {
protected:
    // Declared first so that it outlives the stop listeners the scope fires at the end.
    Log log;
    ActionRootScope scope;
    std::vector<std::string> steps()
    {
        log.clear();
        scope.frames();
        return log;
    }
};

TEST_F(ActionTree, TopLevelActionsStepInStartOrderAndNotInsideTheStartingCall)
{
    auto a = Probe::make("a", log);
    auto b = Probe::make("b", log);
    auto c = Probe::make("c", log);
    a->start();
    b->start();
    c->start();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(a->isBusy());
    EXPECT_EQ(scope.root().size(), 3u);
    EXPECT_THAT(steps(), ElementsAre("a", "b", "c"));
    EXPECT_THAT(steps(), ElementsAre("a", "b", "c"));
}

TEST_F(ActionTree, ActionsStartedDuringAStepAtAnyDepthFirstRunOnTheNextStep)
{
    auto a = Probe::make("a", log);
    auto x = Probe::make("x", log);
    auto d = Probe::make("d", log);
    auto e = Probe::make("e", log);
    auto f = Probe::make("f", log);
    a->start();
    x->start(a);
    x->onStep = [&](Probe& self) {
        if (self.steps == 1) {
            d->start();
            e->start(a);
            f->start(x);
        }
    };
    EXPECT_THAT(steps(), ElementsAre("a", "x"));
    // Children after their parent's own update, in start order, depth first.
    EXPECT_THAT(steps(), ElementsAre("a", "x", "f", "e", "d"));
}

TEST_F(ActionTree, ThrottlesMultiplyDownTheChain)
{
    auto parent = Probe::make("p", log);
    auto child = Probe::make("c", log);
    auto grandchild = Probe::make("g", log);
    parent->setThrottle(2);
    child->setThrottle(0.5);
    grandchild->setThrottle(3);
    parent->start();
    child->start(parent);
    grandchild->start(child);
    scope.frames();
    EXPECT_DOUBLE_EQ(parent->lastDt, 2 * Clock::STEP);
    EXPECT_DOUBLE_EQ(child->lastDt, Clock::STEP);
    EXPECT_DOUBLE_EQ(grandchild->lastDt, 3 * Clock::STEP);
}

TEST_F(ActionTree, APausedActionStepsNeitherItselfNorItsChildren)
{
    auto parent = Probe::make("p", log);
    auto child = Probe::make("c", log);
    parent->start();
    child->start(parent);
    parent->pause();
    EXPECT_TRUE(parent->isPaused());
    EXPECT_TRUE(steps().empty());
    EXPECT_TRUE(parent->isBusy());
    parent->resume();
    EXPECT_THAT(steps(), ElementsAre("p", "c"));
    child->pause();
    EXPECT_THAT(steps(), ElementsAre("p"));
}

TEST_F(ActionTree, StopFiresEachListenerOnceChildrenFirstAndSynchronously)
{
    auto parent = Probe::make("p", log);
    auto c1 = Probe::make("c1", log);
    auto c2 = Probe::make("c2", log);
    logStops(*parent, log, "p");
    logStops(*c1, log, "c1");
    logStops(*c2, log, "c2");
    parent->start();
    c1->start(parent);
    c2->start(parent);

    parent->stop();
    EXPECT_THAT(log, ElementsAre("stop c1", "stop c2", "stop p"));
    EXPECT_FALSE(c1->isBusy());
    parent->stop();
    c1->stop();
    EXPECT_EQ(log.size(), 3u);
    EXPECT_TRUE(steps().empty());

    // Never started: nothing to report.
    auto idle = Probe::make("idle", log);
    logStops(*idle, log, "idle");
    idle->stop();
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionTree, AStopListenerMayStopAgainOrRestartTheAction)
{
    auto a = Probe::make("a", log);
    int fired = 0;
    a->setStopListener([&](Action& self) {
        ++fired;
        self.stop();
        if (fired == 1)
            self.start();
    });
    a->start();
    a->stop();
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(a->isBusy());
    EXPECT_THAT(steps(), ElementsAre("a"));
    a->stop();
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(a->isBusy());
}

TEST_F(ActionTree, StoppingInsideAStepSkipsTheRestOfThatActionsWork)
{
    auto a = Probe::make("a", log);
    auto b = Probe::make("b", log);
    auto child = Probe::make("a.child", log);
    a->start();
    child->start(a);
    b->start();
    a->onStep = [&](Probe& self) {
        b->stop();
        self.stop();
    };
    EXPECT_THAT(steps(), ElementsAre("a"));
    EXPECT_FALSE(child->isBusy());
    EXPECT_EQ(scope.root().size(), 0u);
}

TEST_F(ActionTree, RestartInTheSameStepGivesAFreshEntryAtTheEnd)
{
    auto a = Probe::make("a", log);
    auto b = Probe::make("b", log);
    auto c = Probe::make("c", log);
    a->start();
    b->start();
    c->start();
    a->onStep = [&](Probe& self) {
        if (self.steps == 2) {
            b->stop();
            b->start();
        }
    };
    EXPECT_THAT(steps(), ElementsAre("a", "b", "c"));
    EXPECT_THAT(steps(), ElementsAre("a", "c"));
    EXPECT_THAT(steps(), ElementsAre("a", "c", "b"));
    EXPECT_EQ(scope.root().size(), 3u);
}

TEST_F(ActionTree, EndedEntriesAreReapedAfterThePassAndUnheldActionsLiveWhileRunning)
{
    std::weak_ptr<Probe> watch;
    std::weak_ptr<Probe> victim;
    {
        auto runner = Probe::make("runner", log);
        runner->start();
        watch = runner;
        auto v = Probe::make("victim", log);
        v->start();
        victim = v;
    }
    auto killer = Probe::make("killer", log);
    bool victimAliveAfterStop = false;
    killer->onStep = [&](Probe&) {
        if (auto v = victim.lock()) {
            v->stop();
            victimAliveAfterStop = !victim.expired();
        }
    };
    killer->start();
    scope.frames();
    EXPECT_FALSE(watch.expired());
    scope.frames();
    EXPECT_TRUE(victimAliveAfterStop);
    EXPECT_TRUE(victim.expired());
    EXPECT_FALSE(watch.expired());
    watch.lock()->stop();
    scope.frames();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(scope.root().size(), 1u);
}

TEST_F(ActionTree, AThrowingUpdateIsLoggedAndStopsOnlyItsAction)
{
    PlatLogCapture capture;
    auto bad = Probe::make("bad", log);
    auto badChild = Probe::make("bad.child", log);
    auto good = Probe::make("good", log);
    logStops(*bad, log, "bad");
    bad->onStep = [](Probe& self) {
        if (self.steps == 2)
            throw std::runtime_error("boom");
    };
    bad->start();
    badChild->start(bad);
    good->start();
    EXPECT_THAT(steps(), ElementsAre("bad", "bad.child", "good"));
    EXPECT_THAT(steps(), ElementsAre("bad", "stop bad", "good"));
    EXPECT_FALSE(bad->isBusy());
    EXPECT_FALSE(badChild->isBusy());
    EXPECT_THAT(steps(), ElementsAre("good"));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_THAT(capture.lines()[0], HasSubstr("boom"));
}

TEST_F(ActionTree, AThrowingStopListenerDoesNotKeepTheRestOfTheTreeRunning)
{
    PlatLogCapture capture;
    auto parent = Probe::make("p", log);
    auto c1 = Probe::make("c1", log);
    auto c2 = Probe::make("c2", log);
    c1->setStopListener([](Action&) { throw std::runtime_error("listener"); });
    logStops(*c2, log, "c2");
    logStops(*parent, log, "p");
    parent->start();
    c1->start(parent);
    c2->start(parent);
    parent->stop();
    EXPECT_THAT(log, ElementsAre("stop c2", "stop p"));
    EXPECT_FALSE(c1->isBusy());
    EXPECT_FALSE(c2->isBusy());
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(ActionTree, DoneIsCheckedAfterTheChildrenStepAndEndsTheAction)
{
    auto a = Probe::make("a", log);
    auto child = Probe::make("child", log);
    logStops(*a, log, "a");
    a->onStep = [](Probe& self) { self.done = true; };
    a->start();
    child->start(a);
    EXPECT_THAT(steps(), ElementsAre("a", "child", "stop a"));
    EXPECT_FALSE(child->isBusy());
}

TEST_F(ActionTree, AGroupEndsWhenAllItsChildrenHaveEnded)
{
    auto group = ActionGroup::create();
    logStops(*group, log, "group");
    int left = 2, right = 4;
    auto a = StepAction::create([&](double) { return --left == 0; });
    auto b = StepAction::create([&](double) { return --right == 0; });
    group->start();
    a->start(group);
    b->start(group);
    scope.frames(3);
    EXPECT_TRUE(group->isBusy());
    EXPECT_FALSE(a->isBusy());
    scope.frames();
    EXPECT_FALSE(group->isBusy());
    EXPECT_THAT(log, ElementsAre("stop group"));

    // An empty group ends at its first step; stopping a group stops its children.
    auto empty = ActionGroup::create();
    empty->start();
    scope.frames();
    EXPECT_FALSE(empty->isBusy());
    auto g = ActionGroup::create();
    auto forever = StepAction::create([](double) { return false; });
    g->start();
    forever->start(g);
    scope.frames(2);
    g->stop();
    EXPECT_FALSE(forever->isBusy());
}

TEST_F(ActionTree, ClearStopsEverythingAndFiresTheListeners)
{
    auto a = Probe::make("a", log);
    auto b = Probe::make("b", log);
    auto child = Probe::make("child", log);
    logStops(*a, log, "a");
    logStops(*b, log, "b");
    logStops(*child, log, "child");
    a->start();
    child->start(a);
    b->start();
    scope.root().clear();
    EXPECT_THAT(log, ElementsAre("stop child", "stop a", "stop b"));
    EXPECT_EQ(scope.root().size(), 0u);
    EXPECT_TRUE(steps().empty());
}

TEST_F(ActionTree, StartingABusyActionUnderAnotherParentMovesIt)
{
    PlatLogCapture capture;
    auto group = ActionGroup::create();
    auto a = Probe::make("a", log);
    a->start();
    a->start();
    EXPECT_EQ(scope.root().size(), 1u);
    group->start();
    a->start(group);
    EXPECT_EQ(scope.root().size(), 1u);
    EXPECT_EQ(group->children().size(), 1u);
    EXPECT_THAT(steps(), ElementsAre("a"));

    // A cycle is refused.
    group->start(a);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(a->children().empty());
}
