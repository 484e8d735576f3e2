// The window harness on the real boot's services: the story window opened from its argument
// struct as its opener opens it, tapped through one line, and read back through what it sent to
// the server and posted on the bus. Frames are kept in build/test-output (harness_*.png).

#include "games/globals/GameConst.h"
#include "games/ui/component/cStory.h"
#include "games/ui/window/wStoryNew.h"
#include "norva/gui/Button.h"
#include "norva/util/MsgManager.h"
#include "support/UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

class UiHarnessRun : public testing_support::UiHarness {};

Value storyLine(const char* side, const char* head, const char* name, const char* words)
{
    return Value(Table::record(
        {{"cmd", Value("say")}, {"p1", Value(side)}, {"p2", Value(head)}, {"p3", Value(name)}, {"p4", Value(words)}}));
}

} // namespace

TEST_F(UiHarnessRun, TheStoryWindowBuiltFromItsStructAsksForTheNextLineAndPostsTheEnd)
{
    int called = 0;
    wStoryNewArgs args{Value(70001), Value(STORY_START_STATE),
                       Value(norva::makeFunction([&called](norva::Args) {
                           ++called;
                           return Value();
                       }))};
    auto w = std::dynamic_pointer_cast<wStoryNew>(open(args));
    ASSERT_TRUE(w) << "the tutorial's story window is registered by the boot";
    EXPECT_EQ(w->missionID, Value(70001));

    // A line as the story reply brings it; the speaker slides in and spools its text.
    norva::MsgManager::get().sendMsg(MSG_NEXT_STORY, storyLine("left", "games/r/ico/chr/1.png", "队长", "敌人来了！"));
    frames(40);
    EXPECT_EQ(w->storyLeft->getPos(), (std::pair<double, double>{90, 280}));
    capture("harness_story.png");
    const auto bubble = pixel(90 + 180 + 200, 280 + 100);
    EXPECT_GT(bubble.r + bubble.g + bubble.b, 60) << "the bubble is drawn";
    const auto dimmed = pixel(900, 60);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, bubble.r + bubble.g + bubble.b);
    const std::string trees = windowTrees();
    EXPECT_NE(trees.find("\"class\": \"wStoryNew\""), std::string::npos) << trees;
    EXPECT_NE(trees.find("敌人来了！"), std::string::npos) << trees;

    // Taps until the next line is asked for (the first may only finish the spooling).
    for (int i = 0; i < 3 && requests().empty(); ++i) {
        tap(480, 100);
        frames(12);
    }
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].name, "missionStory");

    // The story's end: posted on the bus, the callback called, the window gone.
    norva::MsgManager::get().sendMsg(MSG_NEXT_STORY);
    frames(40);
    const auto ids = busIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), MSG_STORY_END), ids.end());
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(w->isDisposed());
}

TEST_F(UiHarnessRun, AParameterKeyWithoutASetterIsCaughtWithItsClass)
{
    auto button = norva::Button::create(Table::record({{"text", Value("OK")}, {"bogusKey", Value(1)}}));
    const auto lines = invalidSetterLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("calling invalid setter: setBogusKey (class Button)"), std::string::npos) << lines[0];
    log.clear(); // caught here: the harness would fail the test at its end
}
