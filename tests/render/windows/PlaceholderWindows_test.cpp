// The test, promotion, timed reward and update windows and the update option stub on the window
// harness, each built by its class name as nothing in the game builds most of them. Frames are
// kept in build/test-output (placeholder_*.png).

#include "games/globals/GameMessages.h"
#include "games/manager/mgrUI.h"
#include "games/manager/mgrUpdate.h"
#include "games/protocol/GameProtocol.h"
#include "games/scenes/SceneSplash.h"
#include "games/ui/window/wBonus.h"
#include "games/ui/window/wPush.h"
#include "games/ui/window/wReward.h"
#include "games/ui/window/wUpdate.h"
#include "games/ui/window/wUpdateOption.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"
#include "support/UiHarness.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

// The tests open windows on the harness, let frames run, tap buttons by their centre and then read
// the window's own labels, sizes and disposal state. What a tap sends out is read from the
// harness's three records: requests, bus posts and scene posts. Those records add up during a
// test, so a test that counts the effect of one tap empties them just before it.
class PlaceholderWindows : public testing_support::UiHarness {
protected:
    // Opens the window from its argument record and runs frames so that an opening animation is
    // over before the first tap. The cast gives null when the window is not a W, and the class
    // name check does not stop the test, so callers assert the result.
    template <class W, class A> std::shared_ptr<W> build(const A& args, int settle = 40)
    {
        EXPECT_TRUE(hasWindowClass(A::windowClass)) << A::windowClass << " is bound at boot";
        auto w = std::dynamic_pointer_cast<W>(open(args));
        frames(settle);
        return w;
    }
};

} // namespace

TEST_F(PlaceholderWindows, TheTestWindowsTabsOnlyGrowTheRunningTextAndCloseDisposesAtOnce)
{
    auto w = std::dynamic_pointer_cast<wBonus>(gMgrUI()->showMenuWindow("bonus", Value()));
    ASSERT_TRUE(w) << "the menu key opens it";
    frames(2);
    EXPECT_EQ(w->labelInfoTitle->getText(), "");
    ASSERT_EQ(w->tabButtons.size(), 4u);
    EXPECT_EQ(w->tabButtons[1]->getName(), "选项卡2");
    EXPECT_EQ(w->tabButtons[1]->getStoredWidth(), 120);
    // The first tab's right edge is its local x of 120, so the difference is the gap between two
    // neighbouring tabs: 10.
    EXPECT_DOUBLE_EQ(w->tabButtons[1]->modelToWorld(0, 0).first - w->tabButtons[0]->modelToWorld(120, 0).first, 10);
    tapCentre(*w->tabButtons[1]);
    frames(2);
    // Four spaces lead the text once; after that a tap appends the tab's name and a comma. Tapping
    // 2, 1, 2 therefore leaves three names, the repeated one included.
    EXPECT_EQ(w->labelInfoTitle->getText(), "    选项卡2,");
    tapCentre(*w->tabButtons[0]);
    tapCentre(*w->tabButtons[1]);
    frames(2);
    EXPECT_EQ(w->labelInfoTitle->getText(), "    选项卡2,选项卡1,选项卡2,");
    capture("placeholder_bonus.png");
    // Emptied here so that the single request counted below can come from the sign button alone.
    clearPosts();
    tapCentre(*w->buttonSign);
    frames(3);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].cmd, CMD_SIGN);
    EXPECT_FALSE(w->isDisposed());
    tapCentre(*w->buttonClose);
    // No frame runs between the tap and this check, which is what proves the immediate disposal.
    EXPECT_TRUE(w->isDisposed()) << "disposed at once, no animation";
}

TEST_F(PlaceholderWindows, ThePromotionDialogsDownloadButtonOnlyClicks)
{
    auto w = build<wPush>(wPushArgs{});
    ASSERT_TRUE(w);
    capture("placeholder_push.png");
    EXPECT_EQ(w->buttonDownload->getStoredWidth(), 120);
    EXPECT_EQ(w->buttonDownload->getStoredHeight(), 60);
    clearPosts();
    tapCentre(*w->buttonDownload);
    frames(3);
    // The tap must leave no trace on the bus, in the requests or on the scene, and the dialog must
    // stay open.
    EXPECT_TRUE(busPosts().empty());
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(scenePosts().empty());
    EXPECT_FALSE(w->isDisposed());
    tapCentre(*w->buttonClose);
    // Unlike the test window above, this dialog is given 40 frames to close before it is checked.
    frames(40);
    EXPECT_TRUE(w->isDisposed());
}

TEST_F(PlaceholderWindows, ASecondRewardInfoReplacesTheTimeAndEveryItem)
{
    auto w = build<wReward>(wRewardArgs{});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->labelTime->getText(), "剩余时间 00:00");
    w->setRewardInfo(Value(Table::record({{"time", 600}, {"items", Value(Table::list({1, 2, 3}))}})));
    frames(2);
    // 600 seconds are 10 minutes and 0 seconds; without an hour the text has two parts.
    EXPECT_EQ(w->labelTime->getText(), "剩余时间 10:00");
    ASSERT_EQ(w->itemButtons.size(), 3u);
    EXPECT_DOUBLE_EQ(w->itemButtons[0]->modelToWorld(0, 0).first - w->componentItem->modelToWorld(0, 0).first, 10);
    capture("placeholder_reward.png");
    // A pointer of our own keeps the button alive after the window drops it from its list, so its
    // disposal can be checked.
    const auto first = w->itemButtons[0];
    w->setRewardInfo(Value(Table::record({{"time", 3700}, {"items", Value(Table::make())}})));
    // 3700 seconds are 1 hour (3600), 1 minute (60) and 40 seconds; the hour is shown without a
    // leading zero.
    EXPECT_EQ(w->labelTime->getText(), "剩余时间 1:01:40");
    EXPECT_TRUE(w->itemButtons.empty());
    EXPECT_TRUE(first->isDisposed());

    struct Case {
        Value info;
        const char* shown;
    };
    // Negative, absent and non-table input all read as zero. 59.9 is cut down to 59 and not
    // rounded up, which would show a full minute.
    const Case cases[] = {{Value(Table::record({{"time", -5}})), "剩余时间 00:00"},
                          {Value(Table::make()), "剩余时间 00:00"},
                          {Value("junk"), "剩余时间 00:00"},
                          {Value(Table::record({{"time", 59.9}})), "剩余时间 00:59"}};
    for (const Case& c : cases) {
        w->setRewardInfo(c.info);
        EXPECT_EQ(w->labelTime->getText(), c.shown) << norva::toText(c.info);
        EXPECT_TRUE(w->itemButtons.empty());
    }
    EXPECT_FALSE(logLinesWith("wReward: the reward has no time").empty());
}

TEST_F(PlaceholderWindows, TheUpdateScreenFollowsTheProgressAndReadsContinueAtTheEnd)
{
    struct Case {
        double current, total;
        const char* text;
        bool done;
    };
    // Done means equal and not zero: 5 of 5 is done, while 0 of 0 is not, and neither is 7 of 5,
    // which has passed its total.
    const Case cases[] = {{0, 0, " 0/0", false}, {5, 5, " 5/5", true}, {3, 5, " 3/5", false},
                          {7, 5, " 7/5", false}, {0, 0, " 0/0", false}};
    for (const Case& c : cases) {
        // With an empty message the space before the numbers remains, hence the leading blank in
        // the expected texts.
        EXPECT_EQ(wUpdate::progressText("", c.current, c.total), c.text);
        EXPECT_EQ(wUpdate::isDone(c.current, c.total), c.done) << c.current << "/" << c.total;
    }

    auto w = std::dynamic_pointer_cast<wUpdate>(gMgrUI()->showUpdate());
    ASSERT_TRUE(w);
    frames(2);
    EXPECT_EQ(w->progressInfo->getText(), " 0/0") << "no progress yet: an empty text, 0 and 0";
    EXPECT_EQ(w->buttonSkip->getText().asString(), "跳过");
    capture("placeholder_update_0.png");
    gMgrUpdate()->refreshUpdate(3, 5, "下载中");
    frames(12);
    EXPECT_EQ(w->progressInfo->getText(), "下载中 3/5");
    EXPECT_EQ(w->buttonSkip->getText().asString(), "跳过");
    gMgrUpdate()->refreshUpdate(5, 5, "下载完成");
    frames(12);
    EXPECT_EQ(w->progressInfo->getText(), "下载完成 5/5");
    EXPECT_EQ(w->buttonSkip->getText().asString(), "继续");
    capture("placeholder_update_5.png");

    // Emptied so that the splash lines counted below come from these two presses.
    log.clear();
    tapCentre(*w->buttonSkip);
    // A second press before any frame has run, sent straight to the handler; it must not open
    // another splash.
    w->onClickSkip();
    frames(3);
    // Either sign will do: the splash is the current scene, or its creation was logged even if
    // another scene has since taken its place.
    EXPECT_TRUE(std::dynamic_pointer_cast<SceneSplash>(norva::SceneManager::get().getCurrentScene()) ||
                !logLinesWith("Splash onCreate.").empty())
        << "the splash opens";
    EXPECT_EQ(logLinesWith("Splash onCreate.").size(), 1u) << "one splash for two taps";
    EXPECT_TRUE(w->isDisposed()) << "gone with the scene it stood in";
}

TEST_F(PlaceholderWindows, TheOptionStubPostsItsSceneMessageWhichNoSceneHandles)
{
    auto w = build<wUpdateOption>(wUpdateOptionArgs{}, 2);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->panelOption->getStoredWidth(), 100);
    EXPECT_EQ(w->buttonClose->getStoredWidth(), 50);
    tapCentre(*w->buttonClose);
    frames(3);
    ASSERT_EQ(scenePosts().size(), 1u);
    EXPECT_EQ(scenePosts()[0].msgId, MSG_OPTION_CLOSE);
    EXPECT_TRUE(scenePosts()[0].event.isObject()) << "with the touch event";
}
