/*
 * Checks that callback holders do not keep the owners of their callbacks alive. Several tests
 * build a loop in which an owner keeps a list, tree, request or socket that was given the same
 * owner as its callback source. Dropping the last outside pointer must then free the owner, which
 * a weak pointer observes. Others check that hooks bound to a gone owner are skipped and that an
 * event's callback handle stays usable after its listener is removed or replaced.
 */
#include "norva/core/Table.h"
#include "norva/event/EventDispatcher.h"
#include "norva/gui/ListPanel.h"
#include "norva/gui/ext/TreeList.h"
#include "norva/manager/SceneManager.h"
#include "norva/manager/TextureManager.h"
#include "norva/network/Http.h"
#include "norva/network/Socket.h"
#include "platform/MainQueue.h"
#include "support/WidgetFixtures.h"
#include "support/Services.h"

#include <gtest/gtest.h>
#include <memory>

using namespace norva;

namespace {

// An owner that keeps what it configures and passes itself as the callbacks' source, the way
// windows keep their lists and requests. Dropped without dispose, it must still be freed.
struct Owner : plat::Object {
    // Half of the loop: the owner holds the object strongly, so a strong reference back from that
    // object would keep both alive.
    std::shared_ptr<plat::Object> kept;
    int calls = 0;
    // Works only once a shared_ptr holds the owner, because shared_from_this() throws
    // std::bad_weak_ptr otherwise.
    Value self() { return Value(shared_from_this()); }
};

// What these callbacks do is irrelevant here; they capture nothing, so they can't keep an owner
// alive by themselves.
Value noop()
{
    return Value(makeFunction([](Args) { return Value(); }));
}

class CallbackLifetimeTest : public testing_support::WidgetFixture {};

TEST_F(CallbackLifetimeTest, AListPanelDoesNotKeepItsSourceAlive)
{
    auto owner = std::make_shared<Owner>();
    auto list = ListPanel::create(Table::record({{"layer", Value(layer)},
                                                 {"itemMode", Value(Table::list({1, 3, 1}))},
                                                 {"itemConfig", Value(Table::list({100, 50, 0, 0}))}}));
    list->setItemCallback(noop(), noop(), owner->self(), noop());
    owner->kept = list;
    std::weak_ptr<Owner> weak = owner;
    // Drops the last outside reference to the owner. The list itself lives on through the local
    // pointer.
    owner.reset();
    EXPECT_TRUE(weak.expired());
    // The list now works without its source: taking data and running two frames must not depend on
    // the freed owner.
    list->setDatas(Table::list({Value(Table::record({{"id", 1}}))}));
    frames(2);
    list->dispose();
}

TEST_F(CallbackLifetimeTest, ATreeListDoesNotKeepItsSourceAlive)
{
    auto owner = std::make_shared<Owner>();
    auto tree = TreeList::create(Table::record({{"layer", Value(layer)}}));
    tree->setItemCallback(noop(), noop(), owner->self());
    owner->kept = tree;
    std::weak_ptr<Owner> weak = owner;
    owner.reset();
    EXPECT_TRUE(weak.expired());

    // Dispose of its own lets go of the callbacks too.
    auto second = std::make_shared<Owner>();
    std::weak_ptr<Owner> secondWeak = second;
    // A probe for the creator's lifetime. The lambda copies this pointer, so after held.reset()
    // the stored function has the only strong reference, and the weak one expires exactly when
    // that function is destroyed.
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> heldWeak = held;
    tree->setItemCallback(Value(makeFunction([held](Args) { return Value(); })), noop(), second->self());
    held.reset();
    tree->dispose();
    EXPECT_TRUE(heldWeak.expired()) << "dispose drops the creator";
}

TEST_F(CallbackLifetimeTest, AnHttpObjectDoesNotKeepItsCallbackObjectsAlive)
{
    auto owner = std::make_shared<Owner>();
    auto http = Http::create();
    // The owner is handed over twice, with the decoder and with the callback; a strong reference
    // in either place would keep it alive.
    http->setDecoder(noop(), owner->self());
    http->setCallback(noop(), owner->self());
    owner->kept = http;
    std::weak_ptr<Owner> weak = owner;
    owner.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(CallbackLifetimeTest, ARegisteredSocketDoesNotKeepItsListenerAlive)
{
    auto owner = std::make_shared<Owner>();
    auto socket = Socket::createSocket("lifetime");
    // The owner goes to bind() separately and comes back as a parameter. Capturing it in the
    // lambda would create the very reference this test rules out.
    socket->setEventsCallback(
        Socket::EventsCallback::bind(owner, [](Owner& o, Socket&, int, const Value&) { ++o.calls; }));
    owner->kept = socket;
    std::weak_ptr<Owner> weak = owner;
    owner.reset();
    EXPECT_TRUE(weak.expired());
    // Renews the registry so that the socket named "lifetime" is not carried into later tests.
    testing_support::renewService("Socket registry");
}

TEST_F(CallbackLifetimeTest, AWaitingTextureCallbackNeitherKeepsNorCallsAGoneOwner)
{
    addImage("life/a.png", 4, 4);
    TextureManager::get().setAsyncImageLoad(true);
    auto owner = std::make_shared<Owner>();
    // Counted outside the owner, so it can still be read after the owner is gone.
    int immediate = 0;
    auto texture = TextureManager::request(
        "life/a.png", TextureManager::TexCallback::bind(owner, [&immediate](Owner& o, const auto&, bool) {
            ++o.calls;
            ++immediate;
        }));
    EXPECT_EQ(immediate, 1) << "the immediate call reaches the live owner";
    std::weak_ptr<Owner> weak = owner;
    owner.reset();
    EXPECT_TRUE(weak.expired());
    // Loading finishes through the main queue and the frames. The limit of five rounds keeps a
    // load that never completes from hanging the test.
    for (int i = 0; i < 5 && !texture->loaded; ++i) {
        plat::mainQueue::flush();
        frames(1);
    }
    EXPECT_EQ(immediate, 1) << "the load call skips the gone owner";
    TextureManager::get().setAsyncImageLoad(false);
}

TEST_F(CallbackLifetimeTest, AFrameLoopHookDoesNotKeepItsOwnerAlive)
{
    auto owner = std::make_shared<Owner>();
    SceneManager::get().registerGlobalUpdateCB(SceneManager::Hook::bind(owner, [](Owner& o) { ++o.calls; }));
    SceneManager::get().globalUpdate();
    EXPECT_EQ(owner->calls, 1);
    std::weak_ptr<Owner> weak = owner;
    owner.reset();
    EXPECT_TRUE(weak.expired());
    // The hook is still registered but its owner is freed, so this pass must skip it.
    SceneManager::get().globalUpdate();
    SceneManager::get().registerGlobalUpdateCB(nullptr);
}

// The event's callback field is the listener's own handle: it stays valid after the dispatch,
// after the listener is removed, and after the public listener is replaced.
TEST_F(CallbackLifetimeTest, AnEventsCallbackFieldOutlivesTheListenerItNames)
{
    auto dispatcher = std::make_shared<EventDispatcher>();
    int own = 0, pub = 0;
    EventCallback listener([&own](Event&) { ++own; });
    dispatcher->addEventListener("ring", listener);
    auto e = Event::create("ring");
    dispatcher->dispatchEvent(*e);
    ASSERT_TRUE(e->callback);
    EXPECT_TRUE(e->callback->sameAs(listener));
    // Takes the listener away from the dispatcher, while the event still holds a handle of its own
    // to it.
    dispatcher->removeEventListener("ring", listener);
    ASSERT_TRUE(e->callback);
    EXPECT_TRUE(e->callback->sameAs(listener)) << "the removed listener's handle is still whole";

    // Replaces itself in the registry while it is running, so the function must stay alive through
    // its own call and in the event's field afterwards.
    EventCallback publicListener([&pub, d = std::weak_ptr<EventDispatcher>(dispatcher)](Event&) {
        ++pub;
        EventDispatcher::setPublicEventListener("ring", EventCallback([](Event&) {}));
    });
    EventDispatcher::setPublicEventListener("ring", publicListener);
    // Uses the same event again: its field now has to name the public listener instead of the
    // removed one.
    dispatcher->dispatchEvent(*e);
    EXPECT_EQ(pub, 1);
    ASSERT_TRUE(e->callback);
    EXPECT_TRUE(e->callback->sameAs(publicListener)) << "a public listener that replaced itself";
    // Public listeners are static and would outlast this dispatcher.
    EventDispatcher::removePublicEventListener("ring");

    dispatcher->addEventListener("ring", listener);
    dispatcher->dispatchEvent("ring");
    // One call from the first dispatch and one from this last one. The dispatch in between did not
    // reach the removed listener, and removal left the handle fit for adding again.
    EXPECT_EQ(own, 2);
}

} // namespace
