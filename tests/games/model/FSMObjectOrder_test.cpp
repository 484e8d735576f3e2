// The two state-machine objects share one core and differ only in their order: the
// framework's makes the target current before its enter runs and hands no arguments, the
// game's runs leave and enter with the arguments and only then makes the target current.

#include "games/model/FSMObject.h"
#include "norva/fsm/FSMObject.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr int A = 11;
constexpr int B = 12;
constexpr int C = 13;
// Never registered with a Recorder, so it stands for a change that must be refused.
constexpr int UNKNOWN = 99;

const std::map<int, std::string> NAMES = {{A, "A"}, {B, "B"}, {C, "C"}};

// An id without a name is shown as its number, so an unexpected state still gives a readable log
// line.
std::string nameOf(int id)
{
    auto it = NAMES.find(id);
    return it == NAMES.end() ? std::to_string(id) : it->second;
}

// One change, run on both objects from state A, with the log each must produce. The flag makes the
// enter handler of B ask for C while the first change is still under way.
struct OrderCase {
    const char* name;
    int target;
    bool enterOfBGoesToC;
    std::vector<std::string> framework;
    std::vector<std::string> game;
};

// Records every handler as "<state>.<handler> in <current> args <count>", then "now <current>".
template <class Base> class Recorder : public Base {
public:
    // The start state is set directly, so A's enter does not run and the log begins with the
    // change under test.
    explicit Recorder(bool enterOfBGoesToC)
    {
        for (int id : {A, B, C})
            Base::registerState(id, rec(id, "enter", enterOfBGoesToC && id == B), {},
                                rec(id, "leave", false));
        Base::m_currentStateID = A;
    }
    std::vector<std::string> log;

private:
    // The line is written before the nested change is made, so the entries of that change follow
    // it. The handler keeps a pointer to this recorder, which therefore must stay where it was
    // built.
    typename Base::Handler rec(int id, const char* what, bool goesToC)
    {
        return [this, id, what, goesToC](Base& self, norva::Args args) {
            log.push_back(nameOf(id) + "." + what + " in " + nameOf(self.getState()) + " args " +
                          std::to_string(args.size()));
            if (goesToC)
                change(self, C);
        };
    }
    static void change(Base& self, int id)
    {
        // The game's setNextState is called with two arguments and the framework's with none,
        // which gives the "args 2" and "args 0" in the expected logs. The branch not taken is
        // dropped at compile time.
        if constexpr (std::is_same_v<Base, velkin::FSMObject>) {
            const norva::Value args[] = {1, "x"};
            self.setNextState(id, norva::Args(args));
        } else {
            self.setNextState(id);
        }
    }

public:
    std::vector<std::string> run(int target)
    {
        change(*this, target);
        log.push_back("now " + nameOf(this->getState()));
        return log;
    }
};

// In the nested case the framework has already made B current, so the inner change leaves B and
// ends in C. In the game's object A is still current inside B's enter, so A is left a second time;
// the inner change sets C, and then the outer one finishes and sets B.
const OrderCase ORDER_CASES[] = {
    {"a plain change",
     B,
     false,
     {"A.leave in A args 0", "B.enter in B args 0", "now B"},
     {"A.leave in A args 2", "B.enter in A args 2", "now B"}},
    {"a change to the current state",
     A,
     false,
     {"A.leave in A args 0", "A.enter in A args 0", "now A"},
     {"A.leave in A args 2", "A.enter in A args 2", "now A"}},
    {"a change made inside an enter",
     B,
     true,
     {"A.leave in A args 0", "B.enter in B args 0", "B.leave in B args 0", "C.enter in C args 0", "now C"},
     {"A.leave in A args 2", "B.enter in A args 2", "A.leave in A args 2", "C.enter in A args 2", "now B"}},
    {"an unregistered target", UNKNOWN, false, {"now A"}, {"now A"}},
};

} // namespace

TEST(FSMObjectOrder, EachObjectKeepsItsOwnOrderOnTheSharedCore)
{
    for (const OrderCase& c : ORDER_CASES) {
        SCOPED_TRACE(c.name);
        Recorder<norva::FSMObject> framework(c.enterOfBGoesToC);
        EXPECT_EQ(framework.run(c.target), c.framework) << "framework order";
        Recorder<velkin::FSMObject> game(c.enterOfBGoesToC);
        EXPECT_EQ(game.run(c.target), c.game) << "game order";
    }
}
