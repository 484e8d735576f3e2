/*
 * Checks the text format of scripted input and its playback, frame by frame, into the process-wide
 * `Input`. Parsing yields typed lines or an error that names the offending line. The player then
 * hands over the lines that have come due as pointer, touch, key or text input, depending on what
 * is bound. The fixture records pointer calls and custom touches in one list, so their order can
 * be compared as well.
 */
#include "platform/InputScript.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

using plat::Input;
using plat::InputScript;
using plat::InputScriptPlayer;
using plat::TouchPhase;

TEST(InputScriptParse, ReadsTouchesKeysCommentsAndBlankLines)
{
    std::string error;
    // Covers leading spaces, a Windows line end, a key name containing a space, and a last line
    // without a line end.
    auto script = InputScript::parse("# a tap\n"
                                     "\n"
                                     "  3 down 1 480 320\r\n"
                                     "3 move 2 -1.5 0.25\n"
                                     "9 cancel 7 1 2\n"
                                     "9 key down Left Shift\n"
                                     "12 key up a",
                                     &error);
    ASSERT_TRUE(script) << error;
    const auto& l = script->lines();
    ASSERT_EQ(l.size(), 5u);
    // Comments and blank lines are not kept but still count, so the first kept line is number 3.
    EXPECT_EQ(l[0].lineNumber, 3u);
    EXPECT_EQ(l[0].frame, 3u);
    EXPECT_EQ(l[0].phase, TouchPhase::Down);
    EXPECT_EQ(l[0].id, 1);
    EXPECT_EQ(l[0].x, 480);
    EXPECT_EQ(l[1].phase, TouchPhase::Move);
    EXPECT_EQ(l[1].x, -1.5);
    EXPECT_EQ(l[1].y, 0.25);
    EXPECT_EQ(l[2].phase, TouchPhase::Cancel);
    EXPECT_EQ(l[3].kind, InputScript::Line::Kind::Key);
    EXPECT_EQ(l[3].key, SDLK_LSHIFT);
    EXPECT_TRUE(l[3].down);
    EXPECT_EQ(l[4].key, SDLK_a);
    EXPECT_FALSE(l[4].down);
    // An empty script is valid; it simply has no lines.
    EXPECT_TRUE(InputScript::parse("", &error));
}

TEST(InputScriptParse, RefusesAMalformedLineByItsNumber)
{
    // Each error is the beginning of the expected message, so the wording after it may change
    // freely.
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 down 1 10 10\nx down 1 10 10", "line 2: the frame \"x\""},
        {"0 down 1 10 10", "line 1: the frame \"0\""},
        {"5 down 1 1 1\n\n4 up 1 1 1", "line 3: frame 4 comes before frame 5"},
        {"1 jump 1 10 10", "line 1: unknown input \"jump\""},
        {"1 down 0 10 10", "line 1: the touch id \"0\""},
        {"1 down 1.5 10 10", "line 1: the touch id \"1.5\""},
        {"1 down 1 10", "line 1: the position \"10\" \"\""},
        {"1 down 1 nan 10", "line 1: the position \"nan\""},
        {"1 down 1 10 10 10", "line 1: unexpected \"10\""},
        {"1 key press A", "line 1: a key goes"},
        {"1 key down", "line 1: the key has no name"},
        {"1 key down NoSuchKey", "line 1: unknown key \"NoSuchKey\""},
        {"1 text", "line 1: the text line has no text"},
        {"1 text \xff\xfe", "line 1: the text is not UTF-8"},
        {"1 text ab\xe4\xb8", "line 1: the text is not UTF-8"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, &error)) << c.text;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
    std::string error;
    // A file that cannot be opened has no line to blame, so the message carries no line number.
    EXPECT_FALSE(InputScript::load("/nonexistent/script.txt", &error));
    EXPECT_EQ(error, "cannot be read");
}

namespace {

class InputScriptPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {}
    void TearDown() override {}

    // Builds a player whose custom touches land in `calls` as phase number, id and whole-pixel
    // position. The sink keeps a pointer to the fixture, so the player must not be fed after the
    // fixture is gone.
    InputScriptPlayer player(const char* text)
    {
        auto script = InputScript::parse(text);
        EXPECT_TRUE(script);
        InputScriptPlayer p(*script);
        p.setCustomTouchSink([this](TouchPhase phase, int id, double x, double y, int) {
            calls.push_back("custom " + std::to_string(static_cast<int>(phase)) + " " + std::to_string(id) + " " +
                            std::to_string(int(x)) + "," + std::to_string(int(y)));
        });
        return p;
    }
    // Records the pointer in the same list as custom touches. Positions are cut to whole pixels,
    // so 653.33 is recorded as 653.
    void bindPointer()
    {
        Input::get().setPointerMoveCallback(
            [this](double x, double y) { calls.push_back("move " + std::to_string(int(x)) + "," + std::to_string(int(y))); });
        Input::get().setPointerButtonCallback([this](bool down) { calls.push_back(down ? "press" : "release"); });
    }

    std::vector<std::string> calls;
};

} // namespace

TEST_F(InputScriptPlayerTest, FeedsEachFrameItsLinesScaledToWindowPixels)
{
    bindPointer();
    InputScriptPlayer p = player("2 down 1 480 320\n2 move 1 490 320\n4 up 1 490 330\n");
    // Scales x by 4/3 and leaves y alone: 480 becomes 640, and 490 becomes 653.33.
    p.setScale(4.0 / 3.0, 1);
    p.feed(1);
    EXPECT_TRUE(calls.empty());
    p.feed(2);
    // Touch 1 drives the pointer, and its press is preceded by a move so that it lands in the
    // right place.
    EXPECT_EQ(calls, (std::vector<std::string>{"move 640,320", "press", "move 653,320"}));
    calls.clear();
    // A frame that was skipped still gets its lines, in order, with the next feed.
    p.feed(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"move 653,330", "release"}));
    EXPECT_TRUE(p.finished());
}

TEST_F(InputScriptPlayerTest, OtherTouchesAndCancelsGoToCustomTouchesBesideThePointer)
{
    bindPointer();
    InputScriptPlayer p = player("1 down 2 10 20\n1 cancel 1 5 5\n");
    p.feed(1);
    // Touch 2 is not the pointer's, and a cancel has no pointer counterpart even for touch 1, so
    // both reach the custom sink. The leading 0 and 3 are the phases Down and Cancel.
    EXPECT_EQ(calls, (std::vector<std::string>{"custom 0 2 10,20", "custom 3 1 5,5"}));
}

TEST_F(InputScriptPlayerTest, EveryTouchTakesTheTouchSensorWhereItIsBound)
{
    std::vector<std::pair<int, TouchPhase>> touches;
    Input::get().setTouchCallback(
        [&](TouchPhase phase, int id, double, double, int) { touches.push_back({id, phase}); });
    bindPointer();
    InputScriptPlayer p = player("1 down 1 10 20\n1 up 3 10 20\n");
    p.feed(1);
    // With a touch callback bound, even touch 1 bypasses the pointer, and nothing falls through to
    // the custom sink.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(touches, (std::vector<std::pair<int, TouchPhase>>{{1, TouchPhase::Down}, {3, TouchPhase::Up}}));
}

TEST_F(InputScriptPlayerTest, TextEntersAsTheWindowSystemsTextInputCutBetweenCharacters)
{
    std::string typed;
    std::vector<std::size_t> pieces;
    // Returning true takes the event, while false lets other kinds continue on their way.
    Input::get().setEventFilter([&](const SDL_Event& ev) {
        if (ev.type != SDL_TEXTINPUT)
            return false;
        typed += ev.text.text;
        pieces.push_back(std::strlen(ev.text.text));
        return true;
    });
    // More bytes than one event holds, three-byte characters among them, the spaces kept.
    const std::string text = "维金勇士 tower 防御塔防御塔防御塔";
    InputScriptPlayer p = player(("3 text " + text + "\n").c_str());
    p.feed(2);
    EXPECT_TRUE(typed.empty());
    p.feed(3);
    // The filter refers to this test's locals, so it has to be removed before they go out of
    // scope.
    Input::get().setEventFilter(nullptr);
    EXPECT_EQ(typed, text);
    ASSERT_GT(pieces.size(), 1u);
    // Strictly less, because the terminating zero must fit into the event too.
    for (std::size_t n : pieces)
        EXPECT_LT(n, sizeof(SDL_TextInputEvent::text));
}

TEST_F(InputScriptPlayerTest, KeysEnterAsDeviceKeys)
{
    std::vector<int> keys;
    Input::get().setKeyCallback([&](int key, bool) { keys.push_back(key); });
    InputScriptPlayer p = player("1 key down Space\n1 key up Space\n");
    p.feed(1);
    EXPECT_EQ(keys, (std::vector<int>{SDLK_SPACE, SDLK_SPACE}));
    // The key state follows scripted keys as well, so the release in the same frame leaves Space
    // up.
    EXPECT_FALSE(Input::get().isKeyDown(SDLK_SPACE));
}

TEST_F(InputScriptPlayerTest, AnOpenKeyboardTakesTheKeysItWantsBeforeTheGame)
{
    std::vector<int> keys;
    std::vector<int> taken;
    Input::get().setKeyCallback([&](int key, bool) { keys.push_back(key); });
    // A shown desktop keyboard takes Return (its commit) and lets the rest through.
    Input::get().setEventFilter([&](const SDL_Event& ev) {
        if ((ev.type != SDL_KEYDOWN && ev.type != SDL_KEYUP) || ev.key.keysym.sym != SDLK_RETURN)
            return false;
        taken.push_back(ev.type);
        return true;
    });
    InputScriptPlayer p = player("1 key down Return\n1 key up Return\n1 key down Space\n");
    p.feed(1);
    Input::get().setEventFilter(nullptr);
    // Both halves of the Return press went to the filter, and neither may show up in `keys`.
    EXPECT_EQ(taken, (std::vector<int>{SDL_KEYDOWN, SDL_KEYUP}));
    EXPECT_EQ(keys, (std::vector<int>{SDLK_SPACE}));
    // The script leaves Space pressed, and the key state lives in the shared `Input`, so it is
    // released here for later tests.
    Input::get().injectKey(SDLK_SPACE, false);
}
