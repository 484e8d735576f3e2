/*
 * Feeds made-up SDL events and injected typing to the desktop keyboard and records what comes out.
 * Events enter through Input, whose filter lets an open keyboard take them; keys it does not take
 * go on to the key callback. The fixture collects committed texts, returns and those leftover keys
 * in three lists, which the tests compare.
 */
#include "platform/Input.h"
#include "platform/SoftKeyboard.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>

using namespace plat;

namespace {

class DesktopKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSoftKeyboards();
        // Writes a press as "+" and a release as "-" before the key code, so one full key stroke
        // that gets through adds two entries.
        Input::get().setKeyCallback(
            [this](int key, bool down) { keys.push_back((down ? "+" : "-") + std::to_string(key)); });
        kb = std::static_pointer_cast<DesktopKeyboard>(softKeyboards().desktop);
        kb->setInputListener([this](const std::string& t) { inputs.push_back(t); });
        kb->setReturnListener([this](const std::string& t) { returns.push_back(t); });
    }
    void TearDown() override
    {
        resetSoftKeyboards();
    }

    static SDL_Event text(const char* s)
    {
        SDL_Event ev{};
        ev.type = SDL_TEXTINPUT;
        // Copies at most one byte less than the buffer; the zeroed event supplies the ending NUL.
        std::strncpy(ev.text.text, s, sizeof ev.text.text - 1);
        return ev;
    }
    static SDL_Event key(SDL_Keycode sym, bool down)
    {
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.keysym.sym = sym;
        return ev;
    }
    void press(SDL_Keycode sym)
    {
        Input::get().handleEvent(key(sym, true));
        Input::get().handleEvent(key(sym, false));
    }

    std::shared_ptr<DesktopKeyboard> kb;
    std::vector<std::string> inputs, returns, keys;
};

} // namespace

TEST(SoftKeyboards, TheDesktopHasOnlyItsOwn)
{
    // No fixture here, so the test resets the keyboards itself.
    resetSoftKeyboards();
    const SoftKeyboards& k = softKeyboards();
    EXPECT_FALSE(k.android);
    EXPECT_FALSE(k.ios);
    ASSERT_TRUE(k.desktop);
    EXPECT_EQ(k.desktop->kind(), SoftKeyboard::Kind::Desktop);
}

TEST_F(DesktopKeyboardTest, OneInputEventPerCommittedEntry)
{
    kb->show("ab");
    Input::get().handleEvent(text("c"));
    // One character in three bytes. Backspace must remove all three: "abc" plus this, less one
    // character, plus "d" gives "abcd".
    Input::get().handleEvent(text("\xE5\x90\x8D"));
    EXPECT_TRUE(inputs.empty()) << "typing reports nothing until Return";
    press(SDLK_BACKSPACE);
    Input::get().handleEvent(text("d"));
    EXPECT_EQ(kb->getText(), "abcd") << "Backspace takes the whole last character";
    press(SDLK_RETURN);
    EXPECT_EQ(inputs, (std::vector<std::string>{"abcd"}));
    EXPECT_EQ(returns, (std::vector<std::string>{"abcd"}));
    EXPECT_TRUE(keys.empty()) << "keys typed into the open keyboard do not reach the game";
}

TEST_F(DesktopKeyboardTest, HiddenKeyboardTakesNothing)
{
    Input::get().handleEvent(text("x"));
    press(SDLK_RETURN);
    EXPECT_TRUE(inputs.empty());
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_FALSE(Input::get().hasEventFilter());
}

TEST_F(DesktopKeyboardTest, ClosingOnReturnStillTakesTheReturnRelease)
{
    // Replaces the fixture's listener with one that hides the keyboard from inside the Return
    // press.
    kb->setInputListener([this](const std::string& t) {
        inputs.push_back(t);
        kb->hide();
    });
    kb->show("");
    kb->typeText("hi");
    Input::get().handleEvent(key(SDLK_RETURN, true));
    EXPECT_FALSE(kb->isShowing());
    // The keyboard is hidden by now, but it took the press, so it must take the release too;
    // otherwise the game would see a release with no press.
    Input::get().handleEvent(key(SDLK_RETURN, false));
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(Input::get().hasEventFilter()) << "the filter goes with the last taken key";
    press(SDLK_a);
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(inputs, (std::vector<std::string>{"hi"}));
}

TEST_F(DesktopKeyboardTest, InjectedTypingTakesTheDevicesWay)
{
    kb->typeText("lost");
    kb->pressReturn();
    EXPECT_TRUE(inputs.empty()) << "nothing while hidden";
    kb->show("");
    kb->setText("x");
    kb->typeText("yz");
    kb->pressReturn();
    EXPECT_EQ(inputs, (std::vector<std::string>{"xyz"}));
}
