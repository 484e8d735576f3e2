/*
 * Feeds touch, pointer, key and accelerometer input to the input manager and checks the events
 * that listeners receive. The fixture listens to the four touch types and copies the fields at
 * each dispatch, because one event object serves a whole touch and changes as it goes on. The
 * earlier tests call the manager's handlers directly. The later ones call initialize first and
 * inject through the platform layer, so they also cover which devices get bound.
 */
#include "norva/manager/InputManager.h"
#include "norva/manager/SceneManager.h"
#include "platform/Input.h"
#include "support/FakeScene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace norva;
using plat::TouchPhase;

namespace {

// What a listener saw of one touch event at the moment it was dispatched.
struct Seen {
    // Shared ownership keeps a finished touch's object alive, so a later touch cannot reuse its
    // address and pass for the same event.
    EventPtr event;
    std::string type;
    double idx, x, y;
    std::optional<double> moveX, moveY;
    std::vector<Event*> touches;
};

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* type : {Event::TOUCH_DOWN, Event::TOUCH_UP, Event::TOUCH_MOVE, Event::TOUCH_CANCEL})
            mgr().addEventListener(type, EventCallback([this](Event& e) {
                                       Seen s{e.sharedAs<Event>(), e.type, e.idx, e.x, e.y, e.moveX, e.moveY, {}};
                                       // The event refers to its touches weakly, so each is locked
                                       // to get an address. The raw pointers are only compared,
                                       // never followed.
                                       for (const auto& t : e.touches)
                                           s.touches.push_back(t.lock().get());
                                       seen.push_back(s);
                                   }));
    }
    void TearDown() override
    {
    }

    InputManager& mgr() { return InputManager::get(); }
    void touch(TouchPhase t, int id, double x, double y) { mgr().onTouch(t, id, x, y, 1); }
    std::vector<std::string> types() const
    {
        std::vector<std::string> out;
        // idx is a double; the cast makes the text "touchDown 1" rather than "touchDown 1.000000".
        for (const Seen& s : seen)
            out.push_back(s.type + " " + std::to_string(int(s.idx)));
        return out;
    }

    std::vector<Seen> seen;
};

} // namespace

TEST_F(InputManagerTest, OneEventObjectPerTouchWithItsMoveDeltas)
{
    touch(TouchPhase::Down, 1, 10, 10);
    touch(TouchPhase::Move, 1, 15, 12);
    touch(TouchPhase::Up, 1, 15, 12);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].event, seen[1].event);
    EXPECT_EQ(seen[1].event, seen[2].event);
    EXPECT_FALSE(seen[0].moveX);
    // Deltas are measured from the touch's previous position: 15 - 10 = 5 and 12 - 10 = 2.
    EXPECT_EQ(seen[1].moveX, 5);
    EXPECT_EQ(seen[1].moveY, 2);
    EXPECT_EQ(seen[2].type, "touchUp");
    EXPECT_EQ(seen[2].moveX, 5) << "an up keeps the last move's deltas";
    EXPECT_EQ(seen[2].moveY, 2);
    EXPECT_EQ(seen[0].touches, (std::vector<Event*>{seen[0].event.get()})) << "a down lists itself";
    // The ending touch leaves the list before its up is dispatched, whereas a down joins before
    // its own dispatch.
    EXPECT_TRUE(seen[2].touches.empty());
    EXPECT_TRUE(mgr().activeTouches().empty());

    // The next down of the id gets a new object.
    touch(TouchPhase::Down, 1, 0, 0);
    EXPECT_NE(seen.back().event, seen[0].event);
}

TEST_F(InputManagerTest, TouchesListsEveryActiveTouch)
{
    touch(TouchPhase::Down, 1, 0, 0);
    touch(TouchPhase::Down, 2, 5, 5);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].touches, (std::vector<Event*>{seen[0].event.get(), seen[1].event.get()}));
    touch(TouchPhase::Cancel, 1, 0, 0);
    EXPECT_EQ(seen[2].type, "touchCancel");
    // Cancel follows the same order as up: touch 1 is already gone when listeners hear of it, and
    // touch 2 remains.
    EXPECT_EQ(seen[2].touches, (std::vector<Event*>{seen[1].event.get()}));
}

TEST_F(InputManagerTest, MovesAndUpsWithoutADown)
{
    touch(TouchPhase::Move, 4, 1, 1);
    EXPECT_TRUE(seen.empty()) << "a move without a down is dropped";
    // An up for an unknown id is still dispatched, unlike the move, but it carries no deltas.
    touch(TouchPhase::Up, 4, 1, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, "touchUp");
    EXPECT_FALSE(seen[0].moveX);
}

TEST_F(InputManagerTest, TheFilterDropsItsTypesAndNothingElseChanges)
{
    mgr().setTouchFilter({"touchMove"});
    touch(TouchPhase::Down, 1, 10, 10);
    touch(TouchPhase::Move, 1, 20, 20);
    touch(TouchPhase::Up, 1, 30, 30);
    EXPECT_EQ(types(), (std::vector<std::string>{"touchDown 1", "touchUp 1"}));
    // The filtered move never reached the event object, so the up has no deltas to keep.
    EXPECT_FALSE(seen[1].moveX);

    // A filter that holds the up while a finger is down keeps that touch active.
    seen.clear();
    mgr().setTouchFilter({});
    touch(TouchPhase::Down, 1, 0, 0);
    mgr().setTouchFilter({"touchUp", "touchCancel"});
    // The filter acts before the touch is released, so id 1 stays active and the next down lists
    // two touches.
    touch(TouchPhase::Up, 1, 0, 0);
    touch(TouchPhase::Down, 2, 0, 0);
    EXPECT_EQ(types(), (std::vector<std::string>{"touchDown 1", "touchDown 2"}));
    EXPECT_EQ(seen[1].touches.size(), 2u);
    EXPECT_EQ(mgr().activeTouches().size(), 2u);

    // Injected touches pass the same filter.
    mgr().setTouchFilter({"touchDown"});
    mgr().onCustomTouch(TouchPhase::Down, 3, 0, 0, 1);
    EXPECT_EQ(seen.size(), 2u);
    // A filtered down never becomes active, so no later event can list it.
    EXPECT_EQ(mgr().activeTouches().count(3), 0u);
}

// Both the down and the up arrive while touch is off. The checks run after it is on again and show
// that nothing was queued for later and no touch was left active.
TEST_F(InputManagerTest, WithTouchOffNothingIsDispatchedButTouchesEndAsUsual)
{
    mgr().enableTouch(false);
    touch(TouchPhase::Down, 1, 0, 0);
    touch(TouchPhase::Up, 1, 0, 0);
    mgr().enableTouch(true);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(mgr().activeTouches().empty());
}

TEST_F(InputManagerTest, ThePointerIsTouchOneWhileItsLeftButtonIsHeld)
{
    // A hover dispatches nothing, but its position is remembered. The button call carries no
    // coordinates, so the down takes x = 3 from here, and the move to 8 then gives a delta of 5.
    mgr().onPointerMove(3, 3);
    EXPECT_TRUE(seen.empty());
    mgr().onPointerButton(true);
    mgr().onPointerMove(8, 9);
    mgr().onPointerButton(false);
    mgr().onPointerMove(20, 20);
    EXPECT_EQ(types(), (std::vector<std::string>{"touchDown 1", "touchMove 1", "touchUp 1"}));
    EXPECT_EQ(seen[0].x, 3);
    EXPECT_EQ(seen[1].moveX, 5);
    EXPECT_EQ(seen[2].x, 8);
    // After the release a move updates the pointer position only; the up was reported at 8, where
    // the button was let go.
    EXPECT_EQ(mgr().pointer().x, 20);
}

TEST_F(InputManagerTest, KeysAreNewEventsAndKeepTheLastState)
{
    std::vector<EventPtr> keys;
    for (const char* type : {Event::KEY_DOWN, Event::KEY_UP})
        mgr().addEventListener(type, EventCallback([&](Event& e) { keys.push_back(e.sharedAs<Event>()); }));
    mgr().onKey(SDLK_b, true);
    mgr().onKey(SDLK_b, false);
    ASSERT_EQ(keys.size(), 2u);
    // A press and its release are two objects, unlike the phases of a touch, which share one.
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_EQ(keys[0]->type, "keyDown");
    EXPECT_EQ(keys[1]->type, "keyUp");
    EXPECT_EQ(keys[1]->key, Value(static_cast<int>(SDLK_b)));
    EXPECT_FALSE(mgr().keyState().down);
}

TEST_F(InputManagerTest, InitializeBindsThePointerOnADesktop)
{
    mgr().initialize();
    plat::Input& in = plat::Input::get();
    EXPECT_TRUE(in.pointerBound());
    EXPECT_FALSE(in.touchBound());
    in.injectPointerMove(4, 4);
    in.injectPointerButton(true);
    // Touch is not bound here, so this injection goes nowhere and the pointer's touch 1 is the
    // only one seen.
    in.injectTouch(TouchPhase::Down, 2, 0, 0);
    EXPECT_EQ(types(), (std::vector<std::string>{"touchDown 1"}));
    in.injectKey(SDLK_c, true);
    EXPECT_EQ(mgr().isKeyDown(SDLK_c), true);
    // With a keyboard present, a key that was never pressed reads as false; the result is empty
    // only when there is no keyboard.
    EXPECT_EQ(mgr().isKeyDown(SDLK_d), false);
    mgr().setAccelerometerEnabled(true);
    in.injectAccelerometer(1, 2, 3);
    EXPECT_EQ(mgr().accelerometerLevel()->number("z"), 0) << "a desktop has no accelerometer to bind";
}

TEST_F(InputManagerTest, InitializeBindsTheTouchSensorWithoutAPointer)
{
    plat::Input& in = plat::Input::get();
    // Must come before initialize, which chooses its bindings from these capabilities.
    in.setCapabilities({.pointer = false, .keyboard = false, .touch = true, .accelerometer = true});
    mgr().initialize();
    EXPECT_FALSE(in.pointerBound());
    EXPECT_TRUE(in.touchBound());
    EXPECT_FALSE(mgr().isKeyDown(SDLK_c).has_value()) << "no keyboard, no key state";
    in.injectTouch(TouchPhase::Down, 2, 0, 0);
    EXPECT_EQ(types(), (std::vector<std::string>{"touchDown 2"}));

    int level = 0;
    mgr().addEventListener(Event::ACCELEROMETER_CHANGE, EventCallback([&](Event& e) {
                               level = static_cast<int>(e.field("level").asTable()->number("y"));
                           }));
    in.injectAccelerometer(1, 2, 3);
    EXPECT_EQ(level, 0) << "initialize turns the accelerometer off";
    mgr().setAccelerometerEnabled(true);
    in.injectAccelerometer(1, 2, 3);
    // The same injection now gets through, and level takes the y value, 2.
    EXPECT_EQ(level, 2);
}

TEST_F(InputManagerTest, TheSceneManagerHandsEveryEventToTheCurrentScene)
{
    auto log = std::make_shared<std::vector<std::string>>();
    auto scene = testing_support::FakeScene::make("S", log);
    SceneManager::get().openScene("s", scene);
    // Drops whatever opening the scene logged, so the final comparison covers input alone. The
    // test adds no listeners for the scene; the calls reach it through the scene manager.
    log->clear();
    mgr().initialize();
    plat::Input::get().injectPointerButton(true);
    plat::Input::get().injectKey(SDLK_x, true);
    EXPECT_EQ(*log, (std::vector<std::string>{"S.onTouchDown", "S.onKeyDown"}));
}
