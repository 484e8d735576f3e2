#include "norva/event/EventDispatcher.h"
#include "norva/util/MsgHandler.h"
#include "norva/util/MsgManager.h"
#include "support/ActionRootScope.h"
#include "support/LogCapture.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace norva;

namespace {

// A handler mixed into an object, as windows and managers do.
class Receiver : public plat::Object, public MsgHandler {
public:
    Receiver(std::string receiverName, std::shared_ptr<std::vector<std::string>> sharedLog)
        : name(std::move(receiverName)), log(std::move(sharedLog))
    {
    }

    static std::shared_ptr<Receiver> make(std::string name, std::shared_ptr<std::vector<std::string>> log,
                                          bool handles = false)
    {
        auto r = std::make_shared<Receiver>(std::move(name), std::move(log));
        r->handles = handles;
        r->addListeners({{"ping", MsgHandler::method(r, &Receiver::onPing)}});
        r->startProcMsg();
        return r;
    }

    Value onPing(Args args)
    {
        std::string line = name;
        for (const Value& a : args)
            line += " " + toText(a);
        log->push_back(line);
        if (hook)
            hook();
        return Value(handles);
    }

    std::string name;
    std::shared_ptr<std::vector<std::string>> log;
    bool handles = false;
    std::function<void()> hook;
};

class MsgManagerTest : public ::testing::Test {
protected:
    void SetUp() override {}
    void TearDown() override {}

    std::shared_ptr<Receiver> receiver(std::string name, bool handles = false)
    {
        return Receiver::make(std::move(name), log, handles);
    }
    MsgManager& bus() { return MsgManager::get(); }

    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(MsgManagerTest, TheNewestHandlerIsAskedFirstAndAHandledMessageStops)
{
    auto a = receiver("A");
    auto b = receiver("B");
    EXPECT_FALSE(bus().sendMsg("ping", 1));
    EXPECT_EQ(*log, (Log{"B 1", "A 1"}));

    log->clear();
    b->handles = true;
    EXPECT_TRUE(bus().sendMsg("ping", 2));
    EXPECT_EQ(*log, (Log{"B 2"}));

    // A handler without a function for the id reports false and the walk goes on.
    EXPECT_FALSE(bus().sendMsg("pong"));

    testing_support::LogCapture logs;
    bus().enterFrame();
    bus().printHandlers();
    EXPECT_TRUE(logs.contains("MsgManager.printHandlers:"));
    EXPECT_TRUE(logs.contains("] 2 Object: 0x")) << "the newest handler at position 2";
    EXPECT_TRUE(logs.contains("] ping function: 0x"));
}

TEST_F(MsgManagerTest, PeerToPeerAsksOnlyARegisteredTarget)
{
    auto a = receiver("A", true);
    auto b = receiver("B");
    EXPECT_TRUE(bus().sendP2PMsg(a.get(), "ping", "x"));
    EXPECT_EQ(*log, (Log{"A x"}));

    auto outsider = Receiver::make("C", log, true);
    outsider->stopProcMsg();
    log->clear();
    EXPECT_FALSE(bus().sendP2PMsg(outsider.get(), "ping"));
    bus().postP2PMsg(b.get(), "ping", "later");
    bus().enterFrame();
    EXPECT_EQ(*log, (Log{"B later"}));

    testing_support::renewService("MsgManager");
    EXPECT_FALSE(bus().sendMsg("ping")) << "nobody registered";
}

TEST_F(MsgManagerTest, AnAbsentArgumentKeepsItsPosition)
{
    auto a = std::make_shared<Receiver>("A", log);
    std::vector<std::size_t> sizes;
    a->addListeners({{"ping", Function([&](Args args) {
                          sizes.push_back(args.size());
                          return Value(args[1].isNil() && args[2] == Value("c"));
                      })}});
    a->startProcMsg();
    EXPECT_TRUE(bus().sendMsg("ping", "a", Value(), "c"));
    const Value many[] = {1, 2, 3, 4, 5, Value(), 7};
    bus().postMsgv("ping", Args(many));
    bus().enterFrame();
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 7}));
}

TEST_F(MsgManagerTest, PostsWaitForTheNextBatchOfTheTimerInPostingOrder)
{
    testing_support::ActionRootScope frames;
    bus().initialize();
    auto a = receiver("A");
    bus().postMsg("ping", 1);
    bus().postMsg("ping", 2);
    frames.frames(5);
    EXPECT_TRUE(log->empty());
    frames.frames(1);
    EXPECT_EQ(*log, (Log{"A 1", "A 2"})) << "the first batch runs 0.1 s after the start";

    // A post right after a batch waits a whole interval.
    log->clear();
    bus().postMsg("ping", 3);
    frames.frames(5);
    EXPECT_TRUE(log->empty());
    frames.frames(1);
    EXPECT_EQ(*log, (Log{"A 3"}));
}

TEST_F(MsgManagerTest, ABatchKeepsItsMessagesAndHandlersAgainstChangesMadeDuringIt)
{
    auto a = receiver("A");
    auto b = receiver("B");
    std::shared_ptr<Receiver> late;
    // B, asked first, posts a message, registers a newcomer and switches A off.
    b->hook = [&] {
        if (late)
            return;
        bus().postMsg("ping", "again");
        late = receiver("Late");
        a->stopProcMsg();
    };
    bus().postMsg("ping", 1);
    bus().postMsg("ping", 2);
    bus().enterFrame();
    EXPECT_EQ(*log, (Log{"B 1", "B 2"})) << "A was switched off, the newcomer came after the snapshot";

    log->clear();
    bus().enterFrame();
    EXPECT_EQ(*log, (Log{"Late again", "B again"}));
}

TEST_F(MsgManagerTest, RegistrationIsOncePerHandlerAtItsFirstPosition)
{
    auto a = receiver("A");
    auto b = receiver("B");
    a->startProcMsg();
    EXPECT_EQ(bus().handlerCount(), 2u);
    bus().sendMsg("ping");
    EXPECT_EQ(*log, (Log{"B", "A"}));
    a->stopProcMsg();
    EXPECT_FALSE(bus().isRegistered(a.get()));
    EXPECT_EQ(a->procMsg("ping", {}), Value()) << "a switched-off handler reports nothing";
}

TEST_F(MsgManagerTest, SetListenersReplacesTheMapAndAddListenersMergesIntoIt)
{
    auto h = MsgHandler::newAssembledHandler();
    EXPECT_TRUE(h->isAssembled());
    h->startProcMsg();
    EXPECT_EQ(h->procMsg("x", {}), Value(false)) << "no map yet";
    auto give = [](int n) { return Function([n](Args) { return Value(n); }); };
    h->addListeners({{"x", give(1)}, {"y", give(2)}, {"x", give(3)}});
    h->addListeners({{"y", give(4)}});
    EXPECT_EQ(h->procMsg("x", {}), Value(3));
    EXPECT_EQ(h->procMsg("y", {}), Value(4));
    h->setListeners({{"z", give(5)}});
    EXPECT_EQ(h->procMsg("x", {}), Value(false));
    EXPECT_EQ(h->procMsg("z", {}), Value(5));

    auto shared = std::make_shared<MsgHandler::ListenerMap>();
    h->addListeners({{"w", give(6)}}, shared);
    EXPECT_EQ(h->listenerMap(), shared);
    EXPECT_EQ(h->procMsg("z", {}), Value(false));
    h->addListeners({});
    EXPECT_EQ(h->listenerMap(), shared) << "an empty list keeps the map";
}

TEST_F(MsgManagerTest, HandlersMayLeaveOrDieDuringADelivery)
{
    auto a = receiver("A");
    auto b = receiver("B");
    auto c = receiver("C");
    // C drops B for good, B would have been asked next.
    c->hook = [&] { b.reset(); };
    EXPECT_FALSE(bus().sendMsg("ping"));
    EXPECT_EQ(*log, (Log{"C", "A"}));
    EXPECT_EQ(bus().handlerCount(), 2u) << "a destroyed handler leaves the bus";

    // A handler that unregisters itself finishes its own call; the rest of the walk goes on.
    log->clear();
    c->hook = [&] { c->stopProcMsg(); };
    bus().postMsg("ping", 1);
    bus().postMsg("ping", 2);
    bus().enterFrame();
    EXPECT_EQ(*log, (Log{"C 1", "A 1", "A 2"}));
}

TEST_F(MsgManagerTest, AFailingHandlerIsLoggedAndTheBatchGoesOn)
{
    testing_support::LogCapture logs;
    auto a = receiver("A");
    auto b = std::make_shared<Receiver>("B", log);
    b->addListeners({{"ping", Function([](Args) -> Value { throw std::runtime_error("boom"); })}});
    b->startProcMsg();
    bus().postMsg("ping", 1);
    bus().postMsg("ping", 2);
    bus().enterFrame();
    EXPECT_EQ(*log, (Log{"A 1", "A 2"}));
    EXPECT_TRUE(logs.contains("MsgManager deliver() ping failed: boom"));
}

TEST_F(MsgManagerTest, AbsentHandlersFailTheirAssertion)
{
    testing_support::LogCapture logs;
    EXPECT_FALSE(bus().pushHandler(nullptr));
    EXPECT_FALSE(bus().popHandler(nullptr));
    EXPECT_TRUE(logs.contains("MsgManager.pushHandler: handler is nil!"));
    EXPECT_TRUE(logs.contains("MsgManager.popHandler: handler is nil!"));

    // A handler that is not a shared object cannot be held weakly, so it is refused.
    struct Plain : MsgHandler {};
    Plain plain;
    plain.startProcMsg();
    EXPECT_FALSE(bus().isRegistered(&plain));
}

TEST_F(MsgManagerTest, TheDisplayObjectBridgeFeedsOneMessagePerEventWithItsValuesAtDispatch)
{
    auto a = std::make_shared<Receiver>("A", log);
    std::vector<std::string> got;
    a->addListeners({{"clicked", Function([&](Args args) {
                          const auto e = args[0].asObjectOf<Event>();
                          got.push_back(e->type + " " + toText(e->data) + " " + toText(e->field("k")) + " " +
                                        toText(args[1]));
                          return Value(true);
                      })},
                     {"first", Function([&](Args) {
                          got.push_back("first");
                          return Value(true);
                      })}});
    a->startProcMsg();

    auto button = std::make_shared<EventDispatcher>();
    auto first = std::make_shared<MsgRegistration>();
    first->msgId = "first";
    MsgManager::bridge(*button, "click", first);
    auto second = std::make_shared<MsgRegistration>();
    second->msgId = "clicked";
    second->data = "payload";
    MsgManager::bridge(*button, "click", second);
    EXPECT_EQ(button->listenerCount(), 1u) << "one event type feeds one message";

    // Posted: the named event is cleared after its dispatch, the copy keeps its values.
    auto e = Event::create("click");
    e->setField("k", Value("v"));
    button->dispatchEvent(e, nullptr);
    button->dispatchEvent("click", Value(7));
    e->setField("k", Value("changed"));
    EXPECT_TRUE(got.empty());
    bus().enterFrame();
    EXPECT_EQ(got, (std::vector<std::string>{"click nil v payload", "click 7 nil payload"}));

    // Sent to a target: delivered inside the dispatch.
    got.clear();
    second->isSend = true;
    second->targetHandler = a;
    button->dispatchEvent("click");
    EXPECT_EQ(got, (std::vector<std::string>{"click nil nil payload"}));

    // Without a message id nothing happens; a target that is gone takes nothing.
    got.clear();
    second->msgId = Value();
    button->dispatchEvent("click");
    second->msgId = "clicked";
    second->targetHandler = std::make_shared<Receiver>("gone", log);
    button->dispatchEvent("click");
    EXPECT_TRUE(got.empty());
}

TEST_F(MsgManagerTest, TheOlderWindowBridgeSendsWithSourceAndData)
{
    auto a = std::make_shared<Receiver>("A", log);
    a->addListeners({{"ping", MsgHandler::method(a, &Receiver::onPing)}});
    a->handles = true;
    a->startProcMsg();
    auto e = Event::create("x");
    EXPECT_FALSE(bus().onGuiWindowEvent(Value("src"), *e));
    e->setField("msgId", Value("ping"));
    e->data = Value(5);
    EXPECT_TRUE(bus().onGuiWindowEvent(Value("src"), *e));
    EXPECT_EQ(*log, (Log{"A src 5"}));
}
