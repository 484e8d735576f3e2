/*
 * Drives a state object and its root by hand and compares what they did with what was expected.
 * Handlers and overridden methods write to a log or to counters, so the tests check order and
 * counts. A state change runs its leave and enter handlers inside setNextState(), while an execute
 * handler waits for update().
 */
#include "norva/fsm/FSMObject.h"
#include "norva/fsm/FSMRoot.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace norva;

TEST(FrameworkFSMObject, TheNewStateIsCurrentBeforeItsEnterHandlerRuns)
{
    FSMObject m;
    std::vector<std::string> log;
    auto rec = [&](std::string what) {
        return [&log, what](FSMObject& self, Args args) {
            log.push_back(what + " in " + std::to_string(self.getState()) + " args " + std::to_string(args.size()));
        };
    };
    m.registerState(2, rec("2.enter"), rec("2.execute"), rec("2.leave"));
    m.registerState(3, rec("3.enter"), {}, {});
    EXPECT_EQ(m.getState(), FSMObject::ST_NONE);
    m.setNextState(2);
    m.setNextState(3);
    // No state 9 is registered, so the call returns false and state 3 stays current without being
    // left.
    EXPECT_FALSE(m.setNextState(9));
    EXPECT_EQ(log, (std::vector<std::string>{"2.enter in 2 args 0", "2.leave in 2 args 0", "3.enter in 3 args 0"}));
    m.setNextState(2);
    // State 3 has no leave handler, so this drops the second 2.enter and leaves only the execute
    // entry to compare.
    log.clear();
    const Value dt[] = {1};
    m.update(Args(dt));
    EXPECT_EQ(log, (std::vector<std::string>{"2.execute in 2 args 1"}));
}

TEST(FrameworkFSMObject, AnEnterThatKeepsChangingStateIsRefusedPastTheNestingLimit)
{
    testing_support::LogCapture logs;
    FSMObject m;
    int enters = 0;
    m.registerState(2, [&](FSMObject& self, Args) {
        ++enters;
        self.setNextState(2);
    });
    EXPECT_TRUE(m.setNextState(2));
    // The nested call past the limit is refused, yet the outermost one still returns true and
    // state 2 stays current.
    EXPECT_EQ(enters, 32);
    EXPECT_EQ(m.getState(), 2);
    EXPECT_TRUE(logs.contains("state changes nested too deep"));
    EXPECT_TRUE(m.setNextState(FSMObject::ST_NONE)) << "the object still changes state afterwards";
}

TEST(FrameworkFSMObject, ChildrenAreAPlainListBesideTheStates)
{
    FSMObject parent;
    auto a = std::make_shared<FSMObject>();
    auto b = std::make_shared<FSMObject>();
    parent.addChild(nullptr);
    parent.addChild(a);
    parent.addChild(b);
    parent.addChild(a);
    // Only the first match goes: the null was ignored, so a, b, a becomes b, a.
    parent.delChild(a);
    EXPECT_EQ(parent.children(), (std::vector<std::shared_ptr<FSMObject>>{b, a}));
    parent.dispose();
    EXPECT_EQ(parent.children().size(), 2u);
}

TEST(FrameworkFSMRoot, UpdatesInAdditionOrderAndRecyclesAfterThePass)
{
    struct Counted : FSMObject {
        int updates = 0;
        int recycles = 0;
        void update(Args) override { ++updates; }
        void recycle() override { ++recycles; }
    };
    FSMRoot root;
    auto a = std::make_shared<Counted>();
    auto b = std::make_shared<Counted>();
    root.addObject(a);
    root.addObject(b);
    EXPECT_TRUE(root.removeObject(b));
    EXPECT_FALSE(root.removeObject(b));
    root.update();
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 0);
    EXPECT_EQ(b->recycles, 1);
    root.dispose();
    EXPECT_EQ(a->recycles, 1);
}
