/*
 * Pins down the behaviour of the game's state machine object: which handlers a change runs, in
 * what order, with which arguments and in which current state. Most tests use Machine, whose
 * handlers write a line each into a log that is compared as a whole, so a missing or extra call
 * fails as well as a wrong order. The later tests cover refusal, disposal, handlers that are
 * methods of a subclass, and the fixed values of the state ids.
 */
#include "games/model/FSMObject.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkin;

namespace {

constexpr int A = ST_NORMAL;
constexpr int B = ST_DEAD;
constexpr int C = ST_DESTROY;

// Registers states whose handlers record their name, the current state and the arguments.
class Machine : public FSMObject {
public:
    // The outer lambda makes one handler per event, so the three differ only in the word they log.
    // A line reads like "A.leave in 4 1 x": state and handler, current state id, then the
    // arguments.
    void track(int id, const std::string& name)
    {
        auto rec = [this, name](const char* what) {
            return [this, name, what](FSMObject& self, norva::Args args) {
                std::string line = name + "." + what + " in " + std::to_string(self.getState());
                for (const norva::Value& a : args)
                    line += " " + norva::toText(a);
                log.push_back(line);
            };
        };
        registerState(id, rec("enter"), rec("execute"), rec("leave"));
    }
    // Puts the machine in a state without a change, so no handler runs and the log stays empty.
    void startIn(int id) { m_currentStateID = id; }

    std::vector<std::string> log;
};

} // namespace

TEST(GameFSMObject, StartsInStNoneWhereUpdatesDoNothing)
{
    Machine m;
    EXPECT_EQ(m.getState(), ST_NONE);
    EXPECT_TRUE(m.hasState(ST_NONE));
    m.update();
    EXPECT_TRUE(m.log.empty());
}

TEST(GameFSMObject, AChangeLeavesThenEntersThenBecomesCurrent)
{
    Machine m;
    m.track(A, "A");
    m.track(B, "B");
    m.startIn(A);
    const norva::Value args[] = {1, "x"};
    EXPECT_TRUE(m.setNextState(B, norva::Args(args)));
    // Passes only the first of the two arguments, which is why the execute line ends in 1 with no
    // x. It reads "in 5" because B has become current by then, while its enter still ran in 4.
    m.update(norva::Args(args, 1));
    EXPECT_EQ(m.log, (std::vector<std::string>{"A.leave in 4 1 x", "B.enter in 4 1 x", "B.execute in 5 1"}));
    EXPECT_EQ(m.getState(), B);

    m.log.clear();
    m.setNextState(B);
    EXPECT_EQ(m.log, (std::vector<std::string>{"B.leave in 5", "B.enter in 5"})) << "a change to the current state";
}

TEST(GameFSMObject, TheOuterChangeWinsOverOneMadeInsideAnEnterHandler)
{
    testing_support::LogCapture logs;
    Machine m;
    m.track(A, "A");
    m.track(C, "C");
    // The leave handler of B is there to show that it does not run: the inner change happens
    // before B is current, so A is left twice instead.
    m.registerState(B, [](FSMObject& self, norva::Args) { self.setNextState(C); }, {},
                    [&m](FSMObject&, norva::Args) { m.log.push_back("B.leave"); });
    m.startIn(A);
    m.setNextState(B);
    EXPECT_EQ(m.getState(), B);
    EXPECT_EQ(m.log, (std::vector<std::string>{"A.leave in 4", "A.leave in 4", "C.enter in 4"}))
        << "the inner change ran at once; its target's leave never runs";
    EXPECT_TRUE(logs.contains("overridden"));
}

TEST(GameFSMObject, AnUnregisteredStateIsRefusedBeforeAnyHandlerRuns)
{
    testing_support::LogCapture logs;
    Machine m;
    m.track(A, "A");
    m.startIn(A);
    EXPECT_FALSE(m.setNextState(B));
    EXPECT_TRUE(m.log.empty());
    EXPECT_EQ(m.getState(), A);
    EXPECT_FALSE(m.hasState(B)) << "looking a state up does not make it";
    EXPECT_TRUE(logs.contains("state not registered: 5"));

    // Disposing drops the registered states, so A is refused although it was registered and
    // current before, and an update finds nothing to run.
    m.dispose();
    m.update();
    EXPECT_FALSE(m.setNextState(A)) << "a disposed machine has no states";
    EXPECT_TRUE(m.log.empty());
}

TEST(GameFSMObject, StatesMayBeMethodsOfTheSubclass)
{
    struct Door : FSMObject {
        void open(norva::Args) { calls.push_back("open"); }
        void tick(norva::Args args) { calls.push_back("tick " + norva::toText(args[0])); }
        std::vector<std::string> calls;
    };
    Door d;
    // The null leave handler means that this state has nothing to run when it is left.
    d.registerState<Door>(A, &Door::open, &Door::tick, nullptr);
    d.setNextState(A);
    const norva::Value dt[] = {0.5};
    d.update(norva::Args(dt));
    // The state is removed while it is current. The second update must then do nothing, so only
    // one tick is recorded.
    d.removeState(A);
    d.update(norva::Args(dt));
    EXPECT_EQ(d.calls, (std::vector<std::string>{"open", "tick 0.5"}));
}

// Samples the ids across their range, so that renumbering shows up here. The expected logs above
// also contain 4 and 5 as plain text and depend on these values.
TEST(GameStateIds, RunFromOneToThirtyOneInTheSharedOrder)
{
    EXPECT_EQ(ST_NONE, 1);
    EXPECT_EQ(ST_NORMAL, 4);
    EXPECT_EQ(ST_IN_CD, 14);
    EXPECT_EQ(ST_GAME_SHOW, 21);
    EXPECT_EQ(ST_UI_CREATE, 28);
    EXPECT_EQ(ST_UI_LEAVE, 31);
}
