/*
 * Checks how SDL events and injected input turn into pointer, touch, key, back button and
 * accelerometer calls. The tests bind callbacks on the process-wide `Input`, feed it hand-built
 * events, and compare the recorded calls in order. What is bound matters: a touch screen reaches
 * the game through the pointer until a touch callback is set, after which the duplicates SDL makes
 * between mouse and touch have to be dropped.
 */
#include "platform/Input.h"
#include "platform/System.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using plat::Input;
using plat::TouchPhase;

namespace {

// Records everything the bound callbacks receive, one text per call.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {}
    void TearDown() override
    {
        // The back button handler outlives a test unless cleared, and one test binds a handler
        // that refers to its own local counter.
        plat::backButton::setHandler(nullptr);
    }

    void bindPointer()
    {
        in().setPointerMoveCallback([this](double x, double y) {
            calls.push_back("move " + std::to_string(int(x)) + "," + std::to_string(int(y)));
        });
        in().setPointerButtonCallback([this](bool down) { calls.push_back(down ? "press" : "release"); });
    }
    // Records phase, id and tap count but leaves out the position, so the finger events built
    // below need no coordinates.
    void bindTouch()
    {
        in().setTouchCallback([this](TouchPhase p, int id, double, double, int tap) {
            // The order must match the values of `TouchPhase`, which index this table.
            const char* names[] = {"down", "up", "move", "cancel"};
            calls.push_back(std::string("touch ") + names[static_cast<int>(p)] + " " + std::to_string(id) + " tap " +
                            std::to_string(tap));
        });
    }

    // `which` names the source device. SDL_TOUCH_MOUSEID there marks a mouse event that SDL made
    // from a touch.
    static SDL_Event mouseMotion(int x, int y, Uint32 which = 0)
    {
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.which = which;
        ev.motion.x = x;
        ev.motion.y = y;
        return ev;
    }
    static SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
    {
        SDL_Event ev{};
        ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        ev.button.which = which;
        ev.button.button = button;
        ev.button.x = x;
        ev.button.y = y;
        return ev;
    }
    // The default device differs from SDL_MOUSE_TOUCHID, so these count as real fingers unless a
    // test passes that id.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, SDL_TouchID device = 7)
    {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.touchId = device;
        ev.tfinger.fingerId = id;
        return ev;
    }
    // SDL sends a held key as further key-down events with `repeat` set, which this can imitate.
    static SDL_Event keyEvent(bool down, SDL_Keycode key, bool repeat = false)
    {
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.keysym.sym = key;
        ev.key.repeat = repeat ? 1 : 0;
        return ev;
    }

    Input& in() { return Input::get(); }
    std::vector<std::string> calls;
};

} // namespace

TEST_F(InputTest, PointerFollowsTheMouseAndOnlyItsLeftButton)
{
    bindPointer();
    in().handleEvent(mouseMotion(10, 20));
    in().handleEvent(mouseButton(true, 10, 20));
    // The right button must leave no trace: the list below has a single press.
    in().handleEvent(mouseButton(true, 10, 20, SDL_BUTTON_RIGHT));
    // A press somewhere the pointer has not moved to yet moves it there first.
    in().handleEvent(mouseButton(false, 30, 40));
    EXPECT_EQ(calls, (std::vector<std::string>{"move 10,20", "press", "move 30,40", "release"}));
    EXPECT_EQ(in().pointerPosition(), (std::pair<double, double>{30, 40}));
    EXPECT_FALSE(in().pointerDown());
}

TEST_F(InputTest, MouseEventsMadeFromTouchesArriveOnlyWhileTouchesAreNotBound)
{
    bindPointer();
    in().handleEvent(mouseMotion(5, 6, SDL_TOUCH_MOUSEID));
    in().handleEvent(mouseButton(true, 5, 6, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    // No touch callback is bound yet, so events made from touches are the one way a finger can
    // reach the game.
    EXPECT_EQ(calls, (std::vector<std::string>{"move 5,6", "press"})) << "a touch screen works through the pointer";

    calls.clear();
    // From here the same finger would arrive twice, as a touch and as a mouse event, so the mouse
    // copy has to be dropped.
    bindTouch();
    in().handleEvent(mouseMotion(8, 9, SDL_TOUCH_MOUSEID));
    in().handleEvent(mouseButton(false, 8, 9, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    in().handleEvent(finger(SDL_FINGERDOWN, 1));
    // Touches made from the mouse, while the pointer is bound, are the mouse's.
    in().handleEvent(finger(SDL_FINGERDOWN, 0, SDL_MOUSE_TOUCHID));
    // The finger gets id 2 because 1 is kept for the pointer.
    EXPECT_EQ(calls, (std::vector<std::string>{"touch down 2 tap 1"})) << "the touch arrives once";
}

TEST_F(InputTest, FingersGetSmallIdsThatNeverTakeThePointersAndAreFreedOnLift)
{
    bindTouch();
    // The low 32 bits of this id are 1, the same as the next finger's, so an id cut to 32 bits
    // would merge the two fingers.
    in().handleEvent(finger(SDL_FINGERDOWN, 0x7fffffff00000001LL));
    in().handleEvent(finger(SDL_FINGERDOWN, 1));
    in().handleEvent(finger(SDL_FINGERMOTION, 1));
    in().handleEvent(finger(SDL_FINGERUP, 0x7fffffff00000001LL));
    // The first finger held 2 and the second holds 3. Lifting the first frees 2, which this new
    // finger receives.
    in().handleEvent(finger(SDL_FINGERDOWN, 99));
    // A finger whose press was never seen has nothing to move or lift.
    in().handleEvent(finger(SDL_FINGERMOTION, 1234));
    in().handleEvent(finger(SDL_FINGERUP, 1234));
    EXPECT_EQ(calls, (std::vector<std::string>{"touch down 2 tap 1", "touch down 3 tap 1", "touch move 3 tap 1",
                                               "touch up 2 tap 1", "touch down 2 tap 1"}));
}

TEST_F(InputTest, KeysKeepTheirStateAndRepeatsAreDropped)
{
    std::vector<std::pair<int, bool>> keys;
    in().setKeyCallback([&](int key, bool down) { keys.push_back({key, down}); });
    in().handleEvent(keyEvent(true, SDLK_a));
    // The repeat adds no second call, and the key still counts as held until its release.
    in().handleEvent(keyEvent(true, SDLK_a, true));
    EXPECT_TRUE(in().isKeyDown(SDLK_a));
    in().handleEvent(keyEvent(false, SDLK_a));
    EXPECT_FALSE(in().isKeyDown(SDLK_a));
    EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{{SDLK_a, true}, {SDLK_a, false}}));
}

TEST_F(InputTest, InjectedInputTakesTheDevicesWay)
{
    bindPointer();
    bindTouch();
    std::vector<int> keys;
    in().setKeyCallback([&](int key, bool) { keys.push_back(key); });
    int backPresses = 0;
    // Returning true reports the back press as handled.
    plat::backButton::setHandler([&] {
        ++backPresses;
        return true;
    });

    in().injectPointerMove(3, 4);
    in().injectPointerButton(true);
    // An injected touch keeps the id and tap count it is given, with no renumbering as for device
    // fingers.
    in().injectTouch(TouchPhase::Cancel, 5, 0, 0, 2);
    in().injectKey(SDLK_SPACE, true);
    // Escape is a back key: its down and up together make one back press and never reach the key
    // callback.
    in().injectKey(SDLK_ESCAPE, true);
    in().injectKey(SDLK_ESCAPE, false);

    EXPECT_EQ(calls, (std::vector<std::string>{"move 3,4", "press", "touch cancel 5 tap 2"}));
    EXPECT_TRUE(in().pointerDown());
    EXPECT_EQ(keys, (std::vector<int>{SDLK_SPACE})) << "the back keys press the back button instead";
    EXPECT_TRUE(in().isKeyDown(SDLK_SPACE));
    EXPECT_EQ(backPresses, 1);
}

TEST_F(InputTest, TheAccelerometerReportsOnlyWhileBound)
{
    EXPECT_FALSE(in().hasAccelerometer()) << "a desktop has none";
    int reports = 0;
    // Nothing is bound yet, so this report must vanish and not be delivered once a callback is
    // set.
    in().injectAccelerometer(1, 2, 3);
    in().setAccelerometerCallback([&](double, double, double z) { reports += static_cast<int>(z); });
    in().injectAccelerometer(1, 2, 3);
    in().setAccelerometerCallback(nullptr);
    in().injectAccelerometer(1, 2, 3);
    // One report with z = 3 gives 3. Had the one before binding or the one after unbinding also
    // arrived, the sum would be 6 or 9.
    EXPECT_EQ(reports, 3);
}
