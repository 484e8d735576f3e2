/*
 * Checks that guard() stops exceptions where the framework calls game code, logs the seam with the
 * reason and gives back an empty result. The first tests call guard() directly. A table test then
 * drives seven framework seams, each with a standard exception and a thrown int, first failing and
 * then working. The last test does the same inside real HTTP transfers against a loopback server.
 * MsgManager and the HTTP transport are shared by the process, so the tests that use them renew or
 * shut them down at the end.
 */
#include "norva/core/Guard.h"
#include "norva/core/Table.h"
#include "norva/event/EventDispatcher.h"
#include "norva/factory/PlayerEvents.h"
#include "norva/fsm/FSMObject.h"
#include "norva/manager/TextureManager.h"
#include "norva/network/Http.h"
#include "norva/util/MsgHandler.h"
#include "norva/util/MsgManager.h"
#include "platform/Action.h"
#include "platform/CurlHttpTask.h"
#include "platform/MainQueue.h"
#include "support/ActionRootScope.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/Services.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace norva;
using testing_support::ActionRootScope;
using testing_support::LogCapture;
using testing_support::LoopbackHttpServer;

namespace {

// What a failing piece of game code throws: a standard exception or anything else.
struct Thrower {
    const char* name;
    std::function<void()> raise;
    // The text expected after "failed: " in the log: the what() text of a standard exception, or a
    // fixed phrase for a thrown int, which has none.
    const char* reason;
};

// Built once and kept for the whole run, so references to its entries, such as the one captured by
// the table test's body, stay valid.
const std::vector<Thrower>& throwers()
{
    static const std::vector<Thrower> t{
        {"std::exception", [] { throw std::runtime_error("game bug"); }, "game bug"},
        {"int", [] { throw 42; }, "unknown exception"},
    };
    return t;
}

class BusReceiver : public plat::Object, public MsgHandler {};

// One seam where the framework calls game code: install(fails) sets up a callback that throws
// while `fails` holds (and counts its calls otherwise), trigger() runs the seam once.
struct Seam {
    const char* name;
    const char* logged;
    // Called before both the failing and the working round, because some seams use up their
    // callback in a single run.
    std::function<void(const std::function<void()>& body)> install;
    std::function<void()> trigger;
};

TEST(GuardTest, AnswersTheEmptyResultAndLogsTheSeamAndTheReason)
{
    for (const Thrower& t : throwers()) {
        LogCapture log;
        // The value after the throw is never reached, but it would show up if guard() let the call
        // finish. The expected answer is the empty value of the return type: 0 for int and nil for
        // Value.
        EXPECT_EQ(guard("seam A", [&]() -> int {
                      t.raise();
                      return 7;
                  }),
                  0)
            << t.name;
        EXPECT_TRUE(guard("seam B", [&] {
                        t.raise();
                        return Value(1);
                    }).isNil())
            << t.name;
        int named = 0;
        // Here the name is a function as well. It runs once per throw, which the counter confirms.
        guard([&] {
            ++named;
            return std::string("lazy seam");
        },
              [&] { t.raise(); });
        // For the standard exception the line must contain "seam A failed: game bug", for the int
        // "seam A failed: unknown exception".
        EXPECT_TRUE(log.contains(std::string("seam A failed: ") + t.reason)) << t.name;
        EXPECT_TRUE(log.contains(std::string("lazy seam failed: ") + t.reason)) << t.name;
        EXPECT_EQ(named, 1) << "a lazy name is made only on failure";
        // This name function fails the test if it is called at all, and the guarded result 5 must
        // come through unchanged.
        EXPECT_EQ(guard([&]() -> std::string { ADD_FAILURE() << "named on success"; return ""; },
                        [] { return 5; }),
                  5);
    }
}

TEST(GuardTest, AScopedFlagIsLoweredWhenTheScopeThrows)
{
    bool busy = false;
    guard("flagged", [&] {
        // Raises the flag now and lowers it in its destructor. The throw unwinds the lambda before
        // guard() returns, so the flag is down again at the check below.
        plat::ScopedFlag flag(busy);
        EXPECT_TRUE(busy);
        throw 1;
    });
    EXPECT_FALSE(busy);
}

// Each seam in turn fails with each kind of throw: the failure is logged with the seam's name,
// the frame goes on, and the next call through the same seam works.
TEST(GuardTest, EverySeamLogsAFailureAndServesTheNextCall)
{
    ActionRootScope actions;
    auto dispatcher = std::make_shared<EventDispatcher>();
    auto receiver = std::make_shared<BusReceiver>();
    PlayerListeners players;
    std::shared_ptr<plat::Action> stepper;
    auto machine = std::make_shared<FSMObject>();

    const std::vector<Seam> seams{
        {"bus", "MsgManager deliver() ping failed: ",
         [&](const std::function<void()>& body) {
             // Each install starts from a fresh bus and a stopped receiver, so the receiver can be
             // registered again with the new body; this happens four times on the same object.
             testing_support::renewService("MsgManager");
             receiver->stopProcMsg();
             receiver->addListeners({{"ping", Function([body](Args) -> Value {
                                          body();
                                          return Value();
                                      })}});
             receiver->startProcMsg();
         },
         [&] {
             MsgManager::get().postMsg("ping");
             // Posting comes first and this frame step gives the bus its chance to deliver, so the
             // handler's throw must not escape from here.
             MsgManager::get().enterFrame();
         }},
        {"event listener", "EventDispatcher dispatchEvent() poke listener failed: ",
         [&](const std::function<void()>& body) {
             // Without this the earlier listener would stay and the second dispatch would run
             // both, giving a count of 3 instead of 2.
             dispatcher->clearEventListeners();
             dispatcher->addEventListener("poke", EventCallback([body](Event&) { body(); }));
         },
         [&] { dispatcher->dispatchEvent("poke"); }},
        {"task step", "StepAction in a step failed: ",
         [&](const std::function<void()>& body) {
             stepper = plat::StepAction::create([body](double) {
                 body();
                 // Ends the action, so that the two frames of the trigger add just one call.
                 return true;
             });
             stepper->start();
         },
         [&] { actions.frames(2); }},
        {"main queue", "completion failed: ",
         [&](const std::function<void()>& body) { plat::mainQueue::post(body); },
         [&] { plat::mainQueue::drain(); }},
        {"player callback", "player callback complete failed: ",
         [&](const std::function<void()>& body) {
             players.set("complete", [body](const std::shared_ptr<DisplayObject>&, const std::string&) { body(); });
         },
         [&] { players.call("complete", nullptr); }},
        {"state machine", "FSMObject enter of state 2 failed: ",
         [&](const std::function<void()>& body) {
             // Registering state 2 again puts the new body in place of the old one.
             machine->registerState(2, [body](FSMObject&, Args) { body(); });
             machine->registerState(3);
         },
         [&] {
             EXPECT_TRUE(machine->setNextState(2));
             EXPECT_EQ(machine->getState(), 2) << "the change goes on past a failing handler";
             // Moving on to state 3 makes the next trigger enter state 2 afresh, so its handler
             // runs again.
             EXPECT_TRUE(machine->setNextState(3));
         }},
        {"texture callback", "TextureManager callback failed: ",
         [&](const std::function<void()>& body) {
             // The callback runs during request() itself, so installing already fires the seam and
             // the trigger has nothing left to do.
             TextureManager::request("", [body](const std::shared_ptr<plat::Texture>&, bool) { body(); });
         },
         [] {}},
    };

    for (const Seam& seam : seams) {
        for (const Thrower& t : throwers()) {
            LogCapture log;
            int calls = 0;
            bool failing = true;
            // Count and flag are held by reference, so the same body can be installed again and
            // still add to the first round's count.
            auto body = [&calls, &failing, &t] {
                ++calls;
                if (failing)
                    t.raise();
            };
            seam.install(body);
            seam.trigger();
            EXPECT_EQ(calls, 1) << seam.name << " / " << t.name;
            EXPECT_TRUE(log.contains(std::string(seam.logged) + t.reason)) << seam.name << " / " << t.name;
            // An extra frame after the failure: the loop must survive it, and a leftover callback
            // running here would spoil the later count of 2.
            actions.frames(1);
            failing = false;
            log.clear();
            seam.install(body);
            seam.trigger();
            EXPECT_EQ(calls, 2) << seam.name << " / " << t.name << ": the next call goes through";
            // Stricter than looking for "failed:": the working round may not log a single line.
            EXPECT_TRUE(log.lines().empty()) << seam.name << " / " << t.name;
        }
    }
    // Stops the receiver before the bus is replaced, so that nothing of this test stays registered
    // for later ones.
    receiver->stopProcMsg();
    testing_support::renewService("MsgManager");
}

// The HTTP completion runs inside the transport's pump: a throwing decoder or callback must
// leave the pump able to carry the next request.
TEST(GuardTest, AThrowingHttpCallbackLeavesThePumpWorking)
{
    plat::curlHttp::install();
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply r;
        r.body = "hello";
        return r;
    });
    for (const Thrower& t : throwers()) {
        // The word selects which of the two functions throws and also completes the log text, as
        // in "Http decoder failed: game bug".
        for (const char* where : {"decoder", "callback"}) {
            LogCapture log;
            auto http = Http::create();
            http->setTimeouts(1, 2);
            std::vector<Value> bodies;
            bool failing = true;
            auto thrower = t.raise;
            http->setDecoder(Value(makeFunction([&, where, thrower](Args a) {
                if (failing && std::string(where) == "decoder")
                    thrower();
                // Passes the raw body through unchanged, so the callback should receive "hello".
                return a.empty() ? Value() : a[0];
            })));
            auto callback = Value(makeFunction([&, where, thrower](Args a) {
                if (failing && std::string(where) == "callback")
                    thrower();
                // The body is the second argument; nil is recorded if it is absent, so the number
                // of entries still tells how often the callback finished.
                bodies.push_back(a.size() > 1 ? a[1] : Value());
                return Value();
            }));
            // Pumps the transport until no transfer is active or five seconds have passed, then
            // tells whether at least n bodies were recorded. The deadline keeps a stuck transfer
            // from hanging the test.
            auto wait = [&](std::size_t n) {
                auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (plat::curlHttp::activeTransfers() > 0 && std::chrono::steady_clock::now() < end)
                    plat::curlHttp::poll(20);
                return bodies.size() >= n;
            };
            http->get(server.url("/a"), callback);
            // Asks for no bodies, as the failing round need not deliver one; the call is there to
            // pump the transfer to its end before the log is read.
            wait(0);
            EXPECT_TRUE(log.contains(std::string("Http ") + where + " failed: " + t.reason)) << where << t.name;
            failing = false;
            http->get(server.url("/b"), callback);
            ASSERT_TRUE(wait(1)) << where << " / " << t.name << ": the next request completes";
            // Looks at the last entry, because a round with a failing decoder may still have run
            // the callback and recorded a body.
            EXPECT_EQ(toText(bodies.back()), "hello");
        }
    }
    plat::curlHttp::shutdown();
    // The factory is process-wide, so it is cleared once the transport has been shut down.
    plat::HttpTask::setFactory(nullptr);
}

} // namespace
