#include "norva/event/EventDispatcher.h"
#include "norva/util/Logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace norva;
using ::testing::ElementsAre;

namespace {

struct Listener : plat::Object {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void onEvent(Event& e) { log->push_back(tag + ":" + e.type); }
};

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { EventDispatcher::clearPublicEventListener(); }
    void TearDown() override { EventDispatcher::clearPublicEventListener(); }

    EventCallback note(const std::string& tag)
    {
        return EventCallback([this, tag](Event&) { log.push_back(tag); });
    }

    std::shared_ptr<EventDispatcher> d = std::make_shared<EventDispatcher>();
    std::vector<std::string> log;
};

} // namespace

TEST_F(EventDispatcherTest, SameCallbackAndSourceIsAddedOnceTwoSourcesTwice)
{
    auto a = std::make_shared<Listener>();
    auto b = std::make_shared<Listener>();
    a->log = b->log = &log;
    a->tag = "a";
    b->tag = "b";
    EXPECT_TRUE(d->addEventListener("x", EventCallback::member(a, &Listener::onEvent)));
    EXPECT_FALSE(d->addEventListener("x", EventCallback::member(a, &Listener::onEvent)));
    EXPECT_TRUE(d->addEventListener("x", EventCallback::member(b, &Listener::onEvent)));
    d->dispatchEvent("x");
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(d->hasEventListener("x", EventCallback::member(a, &Listener::onEvent)));
    EXPECT_TRUE(d->removeEventListener("x", EventCallback::member(a, &Listener::onEvent)));
    EXPECT_FALSE(d->removeEventListener("x", EventCallback::member(a, &Listener::onEvent)));
}

TEST_F(EventDispatcherTest, AscendingPriorityAndNewestFirstAmongEquals)
{
    d->addEventListener("x", note("A"), 5);
    d->addEventListener("x", note("B"));
    d->addEventListener("x", note("C"), 5);
    d->addEventListener("x", note("Z"), 0);
    d->dispatchEvent("x");
    EXPECT_THAT(log, ElementsAre("Z", "C", "A", "B"));
}

TEST_F(EventDispatcherTest, StopEndsOwnListenersButThePublicListenerStillRuns)
{
    d->addEventListener("x", EventCallback([&](Event& e) {
                            log.push_back("first");
                            e.stop();
                        }));
    d->addEventListener("x", note("second"), Event::PRIORITY_MAX);
    EventDispatcher::setPublicEventListener("x", note("public"));
    d->dispatchEvent("x");
    EXPECT_THAT(log, ElementsAre("first", "public"));
}

TEST_F(EventDispatcherTest, ChangesDuringADispatchCountFromTheNextOne)
{
    EventCallback later = note("later");
    EventCallback added = note("added");
    d->addEventListener("x", EventCallback([&](Event&) {
                            log.push_back("remover");
                            d->removeEventListener("x", later);
                            d->addEventListener("x", added);
                        }),
                        1);
    d->addEventListener("x", later, 2);
    d->dispatchEvent("x");
    EXPECT_THAT(log, ElementsAre("remover", "later"));
    log.clear();
    d->dispatchEvent("x");
    EXPECT_THAT(log, ElementsAre("remover", "added"));
}

TEST_F(EventDispatcherTest, PublicListenerAloneSeesTheDispatcherAsTarget)
{
    std::shared_ptr<plat::Object> target;
    EventDispatcher::setPublicEventListener("x", EventCallback([&](Event& e) { target = e.target.lock(); }));
    d->dispatchEvent("x");
    EXPECT_EQ(target, d);
    EventDispatcher::removePublicEventListener("x");
    target.reset();
    d->dispatchEvent("x");
    EXPECT_EQ(target, nullptr);
}

TEST_F(EventDispatcherTest, EventObjectKeepsItsDataNamedEventsStartEmpty)
{
    Value seen;
    d->addEventListener("x", EventCallback([&](Event& e) { seen = e.data; }));
    auto e = Event::create("x");
    e->data = Value(7);
    d->dispatchEvent(e);
    EXPECT_EQ(seen.asNumber(), 7);
    d->dispatchEvent("x", Value("given"));
    EXPECT_EQ(seen.asString(), "given");
    d->dispatchEvent("x");
    EXPECT_TRUE(seen.isNil()) << "the cached event's data was cleared";
}

TEST_F(EventDispatcherTest, NestedDispatchByNameGetsAFreshEventAndFieldsSurvive)
{
    Event* outer = nullptr;
    Event* inner = nullptr;
    int depth = 0;
    d->addEventListener("x", EventCallback([&](Event& e) {
                            if (depth++ == 0) {
                                outer = &e;
                                e.setField("mark", Value(1));
                                d->dispatchEvent("x");
                            } else {
                                inner = &e;
                            }
                        }));
    d->dispatchEvent("x");
    ASSERT_TRUE(outer && inner);
    EXPECT_NE(outer, inner);
    Event* next = nullptr;
    Value mark;
    depth = 1;
    d->clearEventListeners();
    d->addEventListener("x", EventCallback([&](Event& e) {
                            next = &e;
                            mark = e.field("mark");
                        }));
    d->dispatchEvent("x");
    EXPECT_EQ(next, outer) << "one event stays cached per name: the outer one";
    EXPECT_EQ(mark.asNumber(), 1);
}

TEST_F(EventDispatcherTest, AListenerMayDisposeTheDispatcherAndExpiredSourcesAreSkipped)
{
    auto source = std::make_shared<Listener>();
    source->log = &log;
    source->tag = "gone";
    d->addEventListener("x", EventCallback::member(source, &Listener::onEvent));
    source.reset();
    std::weak_ptr<EventDispatcher> weak = d;
    d->addEventListener("x", EventCallback([&](Event&) {
                            log.push_back("dropper");
                            d.reset();
                        }),
                        0);
    d->addEventListener("x", note("after"), 1);
    weak.lock()->dispatchEvent("x");
    EXPECT_THAT(log, ElementsAre("dropper", "after"));
    EXPECT_TRUE(weak.expired());
}

TEST_F(EventDispatcherTest, MissingTypeOrCallbackIsRefusedWithALog)
{
    std::vector<std::string> lines;
    Logger::setTarget([&](int, std::span<const Value> p) { lines.push_back(toText(p.back())); });
    EXPECT_FALSE(d->addEventListener("", note("x")));
    EXPECT_FALSE(d->addEventListener("x", EventCallback()));
    Logger::reset();
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(EventDispatcherTest, RemoveNoSourceDropsTheFunctionForEverySource)
{
    EventCallback shared = note("s");
    d->addEventListener("x", shared);
    d->addEventListener("y", shared);
    d->removeEventListenerNoSource("x", shared);
    EXPECT_FALSE(d->hasEventListener("x"));
    EXPECT_TRUE(d->hasEventListener("y"));
}
