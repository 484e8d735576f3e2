// The window bases, the message boxes, the tip strip, the toast and the loading screen on the
// real boot's skin, data and local server: their areas, their posts and triggers, their closing
// rules, and frames of them kept as build/test-output/window_*.png.

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrUI.h"
#include "games/system/guide/TutorialSeams.h"
#include "games/ui/window/wDialog.h"
#include "games/ui/window/wFull.h"
#include "games/ui/window/wLoading.h"
#include "games/ui/window/wMsgBox.h"
#include "games/ui/window/wMsgBoxCheck.h"
#include "games/ui/window/wMsgBoxConvert.h"
#include "games/ui/window/wMsgBoxItem.h"
#include "games/ui/window/wMsgBoxNet.h"
#include "games/ui/window/wTip.h"
#include "games/ui/window/wToast.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/MsgManager.h"
#include "support/UiHarness.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

using Rect = std::array<double, 4>;

// The rectangle in view points.
Rect viewRect(const norva::DisplayObject& o)
{
    // The model origin in view points. For a sprite or label it is the centre, so the branch below
    // moves it by half the size; for other objects it is already the top left corner.
    const auto [x, y] = o.modelToWorld(0, 0);
    const auto [w, h] = o.getSize();
    // A sprite's model origin is its centre.
    if (dynamic_cast<const norva::Sprite*>(&o) || dynamic_cast<const norva::TextLabel*>(&o))
        return {x - w / 2, y - h / 2, w, h};
    return {x, y, w, h};
}

// Built on viewRect, so it gives the true middle for both kinds of origin. Taps and pixel samples
// aim at this point.
std::pair<double, double> centreOf(const norva::DisplayObject& o)
{
    const Rect r = viewRect(o);
    return {r[0] + r[2] / 2, r[1] + r[3] / 2};
}

// The plain sum of the three channels; alpha plays no part. Two different colours can have the
// same sum, so a comparison of two results tells of a change in the sum and not of every change in
// colour.
int brightness(const testing_support::Pixel& p)
{
    return p.r + p.g + p.b;
}

// The fixture. Windows open through gMgrUI() or open(); the harness advances frames, sends taps
// and records posts and requests. Tutorial triggers are kept apart in their own list, which
// clearPosts leaves alone.
class MessageBoxes : public testing_support::UiHarness {
protected:
    void SetUp() override
    {
        UiHarness::SetUp();
        // Takes the place of the tutorial guide: the key is recorded in the order raised and the
        // second argument is dropped.
        tutorialSeams().runGuide = [this](const std::string& key, const Value&) { triggers.push_back(key); };
    }

    // The newest open window that is a W or derives from it. The loop has no early exit, so with
    // several matches the last in the list wins; with none the result is null.
    template <class W> std::shared_ptr<W> last() const
    {
        std::shared_ptr<W> found;
        for (const auto& w : gMgrUI()->openWindows())
            if (auto t = std::dynamic_pointer_cast<W>(w))
                found = t;
        return found;
    }
    // The scene messages' ids posted since the last clear.
    std::vector<std::string> sceneIds() const
    {
        // Order and repeats are kept, so comparing the result with a one-element list also proves
        // that nothing else was posted and that the id came once.
        std::vector<std::string> out;
        for (const auto& m : scenePosts())
            out.push_back(m.msgId);
        return out;
    }
    // The arguments of the first post with this id. An absent post gives one marker value and not
    // an empty list, because an empty list is what a post without arguments gives; the two cases
    // must stay apart.
    static std::vector<Value> argsOf(const std::vector<BusPost>& posts, const std::string& id)
    {
        for (const auto& p : posts)
            if (p.msgId == id)
                return p.args;
        return {Value("not posted")};
    }
    // How many celebration drivers lie unused in the pool, or -1 while the pool holds no
    // statistics for them. Meant for before-and-after comparison.
    static long long cachedDrivers()
    {
        auto stats = norva::PoolManager::get().contextStats("cAniDriver");
        return stats ? stats->cached : -1;
    }

    // The keys of the tutorial triggers in the order they came, until a test clears them.
    std::vector<std::string> triggers;
};

TEST_F(MessageBoxes, EachBaseLaysOutItsAreasWhereItsFieldsPutThem)
{
    struct Case {
        const char* what;
        std::shared_ptr<GameWindow> window;
        Rect frame, top, center, bottom;
    };
    // The four windows open while this list is built and stay open together. Entries 1 and 2 are
    // used again by index after the loop, so a new case belongs at the end. The numbers follow
    // from a 960 by 640 view: a 688 by 426 frame stands at (960 - 688) / 2 = 136 and (640 - 426) /
    // 2 = 107, and its areas are inset 20 at the sides, giving 648.
    const std::vector<Case> cases = {
        {"wFrame",
         open(wFrameArgs{}),
         {136, 107, 688, 426},
         {156, 117, 648, 60},
         {156, 187, 648, 276},
         {156, 473, 648, 50}},
        {"wFull",
         open(wFullArgs{}),
         {0, 0, 960, 640},
         {20, 10, 920, 76},
         {20, 86, 920, 494},
         {20, 580, 920, 50}},
        {"wDialog",
         open(wDialogArgs{}),
         {136, 107, 688, 426},
         {156, 117, 648, 60},
         {156, 187, 648, 276},
         {156, 473, 648, 50}},
        {"wMsgBoxBase",
         open(wMsgBoxBaseArgs{}),
         {219, 175, 522, 290},
         {231, 187, 498, 1},
         {231, 188, 498, 264},
         {231, 452, 498, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cast must succeed for all four, as the area fields read below belong to wFrame.
        auto frame = std::dynamic_pointer_cast<wFrame>(c.window);
        ASSERT_TRUE(frame);
        EXPECT_EQ(viewRect(*frame->panelBg), c.frame);
        EXPECT_EQ(viewRect(*frame->componentTop), c.top);
        EXPECT_EQ(viewRect(*frame->componentCenter), c.center);
        EXPECT_EQ(viewRect(*frame->componentBottom), c.bottom);
        // The touch-taking background covers the view on any aspect.
        EXPECT_EQ(viewRect(*frame->panel), (Rect{0, (VIEW_H - 2 * VIEW_W) / 2, VIEW_W, 2 * VIEW_W}));
    }
    // The close buttons stand at the right of the top areas, the dialog's plate in its middle.
    auto full = std::dynamic_pointer_cast<wFull>(cases[1].window);
    // The top area ends at x 940; the button's right edge lands 11 beyond it, at 951.
    EXPECT_EQ(viewRect(*full->buttonClose), (Rect{20 + 920 - 92 + 11, 10 - 8 + 7, 92, 92}));
    // A plate 314 wide starting at 323 has its middle at 480, the middle of the view.
    EXPECT_EQ(viewRect(*full->panelTitle), (Rect{20 + 303, 10 - 8, 314, 76}));
    auto dialog = std::dynamic_pointer_cast<wDialog>(cases[2].window);
    // The same pattern in the dialog: the area ends at 804 and the button's right edge at 812. The
    // plate below begins 11 above the top area, at y 106.
    EXPECT_EQ(viewRect(*dialog->buttonClose), (Rect{156 + 648 - 64 + 8, 117 - 2 + 1, 64, 64}));
    EXPECT_EQ(viewRect(*dialog->panelTitle), (Rect{156 + 200, 117 + 1 - 12, 248, 58}));
    // A sprite's model origin is its centre: the picture stands centred on the plate.
    EXPECT_EQ(dialog->spriteTitleText->modelToWorld(0, 0),
              (std::pair<double, double>{480, 117 + 1 - 12 + 29}));
    EXPECT_EQ(dialog->spriteTitleText->getSize(), (std::pair<double, double>{180, 36}));
    // The dialog's inner panel fills the centre area exactly, with no margin of its own.
    EXPECT_EQ(viewRect(*dialog->panelCenter), (Rect{156, 187, 648, 276}));
}

TEST_F(MessageBoxes, EveryOpenerGivesItsSizeAndButtons)
{
    struct Case {
        const char* what;
        std::function<void()> openIt;
        double w, h;
        std::vector<std::string> pictures;
    };
    // The openers are stored as functions and not called here, so that each box opens in its own
    // round of the loop and is gone before the next.
    const std::vector<Case> cases = {
        {"confirm",
         [] { gMgrUI()->showConfirmMsgBox(Value("ok"), Value("sure?"), Value()); },
         530,
         260,
         {"t_confirm.png", "t_back.png"}},
        {"tip", [] { gMgrUI()->showTipMsgBox(Value(), Value("note")); }, 510, 260, {"t_confirm.png"}},
        {"not enough",
         [] { gMgrUI()->showNotEnoughMsgBox(Value(ITEM_TYPE_GOLD)); },
         530,
         260,
         {"t_convert.png", "t_cancel.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.openIt();
        auto box = last<wMsgBox>();
        ASSERT_TRUE(box);
        // A 530 by 260 box, for example, must stand at (960 - 530) / 2 = 215 and (640 - 260) / 2 =
        // 190.
        EXPECT_EQ(viewRect(*box->panelBg), (Rect{(960 - c.w) / 2, (640 - c.h) / 2, c.w, c.h}));
        // Fatal on a mismatch, since the loop below indexes the buttons by the expected pictures.
        ASSERT_EQ(box->buttons.size(), c.pictures.size());
        for (std::size_t i = 0; i < c.pictures.size(); ++i) {
            EXPECT_TRUE(box->buttons[i]->getContentSprite());
            EXPECT_EQ(box->buttonTextures[i], gSkinPath + c.pictures[i]);
            EXPECT_EQ(box->buttons[i]->getSize(), (std::pair<double, double>{BUTTON_W, BUTTON_H}));
        }
        // The row is centred in the box, 30 apart.
        const auto [lx, ly] = centreOf(*box->buttons.front());
        const auto [rx, ry] = centreOf(*box->buttons.back());
        // With a single button front and back are the same one, so this then says that the button
        // itself stands at 480. With two it fixes the middle of the pair, and the distance check
        // below adds the gap.
        EXPECT_DOUBLE_EQ((lx + rx) / 2, 480);
        if (box->buttons.size() == 2) {
            EXPECT_DOUBLE_EQ(rx - lx, BUTTON_W + 30);
        }
        box->dispose();
    }
    // The comma operator finishes the opening call before last() looks for the box; as two
    // function arguments the order would not be fixed.
    auto shortage = (gMgrUI()->showNotEnoughMsgBox(Value(ITEM_TYPE_DIAMOND)), last<wMsgBox>());
    EXPECT_EQ(shortage->labelContent->getText(), gMgrText()->getText(109));
}

TEST_F(MessageBoxes, ABoxRaisesItsTriggersPostsItsButtonOnceAndClosesWithoutASecondPost)
{
    gMgrUI()->showConfirmMsgBox(Value("askedYes"), Value("sure?"), Value("askedNo"));
    auto box = last<wMsgBox>();
    ASSERT_TRUE(box);
    // Checked before any frame has run: the open trigger is raised within the opening call itself.
    EXPECT_EQ(triggers, (std::vector<std::string>{"UI_MSGBOX_open"}));
    frames(40);
    // Drops whatever the opening posted, so the counts below start at the first tap.
    clearPosts();
    // A double tap on the confirm button: the first closes the box, the second does nothing.
    tapCentre(*box->buttons[0]);
    tapCentre(*box->buttons[0]);
    frames(30);
    const auto ids = busIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "askedYes"), 1);
    // Size 0 proves two things at once: the id was posted, since a missing post would give one
    // marker value, and it carried no arguments.
    EXPECT_EQ(argsOf(busPosts(), "askedYes").size(), 0u);
    // The scene receives the same id once, beside the post on the bus.
    EXPECT_EQ(sceneIds(), (std::vector<std::string>{"askedYes"}));
    EXPECT_EQ(triggers, (std::vector<std::string>{"UI_MSGBOX_open", "UI_MSGBOX_close"}));
    EXPECT_TRUE(box->isDisposed());

    // A button without an id only closes; a disposal raises nothing.
    gMgrUI()->showTipMsgBox(Value(), Value("note"));
    box = last<wMsgBox>();
    frames(40);
    clearPosts();
    tapCentre(*box->buttons[0]);
    frames(30);
    EXPECT_EQ(busPosts().size(), 0u);
    EXPECT_TRUE(scenePosts().empty());
    EXPECT_TRUE(box->isDisposed());
    // The box just closed by its button may have added triggers; the last check wants those of the
    // next box alone.
    triggers.clear();
    gMgrUI()->showTipMsgBox(Value(), Value("note"));
    last<wMsgBox>()->dispose();
    // Disposal skips the closing path, so the open trigger stands without a close trigger. Closing
    // by the button, above, raised both.
    EXPECT_EQ(triggers, (std::vector<std::string>{"UI_MSGBOX_open"}));
}

TEST_F(MessageBoxes, TheCheckBoxBoxPostsItsStateBothWaysAndItsCancelNothing)
{
    // Each round opens a new box, so the second one also shows that the tick of the first is not
    // carried over.
    for (bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        gMgrUI()->showLotteryMsgBox(Value("drawIt"), Value(30), Value(101));
        auto box = last<wMsgBoxCheck>();
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->checkBoxTip->isChecked()) << "unticked at first";
        EXPECT_EQ(box->labelCheck->getText(), gMgrText()->getText(36));
        frames(40);
        if (ticked)
            tapCentre(*box->checkBoxTip);
        // Cleared after the tick and before the confirm, so that only the confirm's posts are
        // compared.
        clearPosts();
        tapCentre(*box->buttons[0]);
        frames(30);
        // The confirm's one argument is the state of the check box at that moment, posted as false
        // too and not left out.
        EXPECT_EQ(argsOf(busPosts(), "drawIt"), (std::vector<Value>{Value(ticked)}));
        EXPECT_EQ(sceneIds(), (std::vector<std::string>{"drawIt"}));
    }
    gMgrUI()->showLotteryMsgBox(Value("drawIt"), Value(30), Value());
    auto box = last<wMsgBoxCheck>();
    frames(40);
    clearPosts();
    tapCentre(*box->buttons[1]);
    frames(30);
    // The marker value from argsOf is the expected result here: cancelling must not post the id at
    // all, not even with false.
    EXPECT_EQ(argsOf(busPosts(), "drawIt"), (std::vector<Value>{Value("not posted")}));
    EXPECT_TRUE(box->isDisposed());
    EXPECT_TRUE(triggers.empty()) << "the check box box has no tutorial identity";
}

TEST_F(MessageBoxes, BadBoxArgumentsStillGiveABoxThatCloses)
{
    wMsgBoxArgs args;
    // A number where text is usual, and neither a size nor buttons. The box has to show the number
    // as text, fall back to the base's 522 by 290 and supply a button of its own.
    args.content = Value(12345);
    auto box = std::dynamic_pointer_cast<wMsgBox>(open(args));
    ASSERT_TRUE(box);
    EXPECT_EQ(viewRect(*box->panelBg), (Rect{219, 175, 522, 290})) << "the base's size";
    EXPECT_EQ(box->labelContent->getText(), "12345");
    ASSERT_EQ(box->buttons.size(), 1u) << "a box without buttons gets one that closes it";
    EXPECT_FALSE(logLinesWith("wMsgBox: no buttons given").empty());
    EXPECT_FALSE(logLinesWith("wMsgBox: no box size given").empty());
    frames(40);
    tapCentre(*box->buttons[0]);
    frames(30);
    EXPECT_TRUE(box->isDisposed());
}

TEST_F(MessageBoxes, CelebrationsPlayOnEveryOpenBoxFromThePoolAndGoBack)
{
    // Posted while no message box is open. The frames let it be delivered before the log is
    // searched.
    norva::MsgManager::get().postMsg(MSG_SHOW_LEVEL_UP);
    frames(10);
    EXPECT_TRUE(logLinesWith("AniDriver").empty()) << "no box, nothing shown";

    gMgrUI()->showTipMsgBox(Value(), Value("one"));
    auto first = last<wMsgBox>();
    gMgrUI()->showTipMsgBox(Value(), Value("two"));
    auto second = last<wMsgBox>();
    frames(10);
    // A first round of each fills the pool; the second must leave it as it found it.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // Read before the post, as a playing celebration takes its driver out of the cache.
        const long long before = cachedDrivers();
        norva::MsgManager::get().postMsg(round % 2 ? MSG_SHOW_NEW_VELKIN : MSG_SHOW_LEVEL_UP);
        frames(8);
        // Both boxes play their own celebration, the lower one as well as the top one.
        EXPECT_EQ(first->celebrations().size(), 1u);
        EXPECT_EQ(second->celebrations().size(), 1u);
        // 600 frames are ten seconds at 60 a second, long enough for the celebration to end by
        // itself.
        frames(600);
        EXPECT_TRUE(first->celebrations().empty());
        EXPECT_TRUE(second->celebrations().empty());
        if (round >= 2) {
            EXPECT_EQ(cachedDrivers(), before);
        }
    }
}

TEST_F(MessageBoxes, TheConfirmAndTipBoxesDrawTheirFramesButtonsAndCaptions)
{
    gMgrUI()->showConfirmMsgBox(Value("ok"), Value("确定返回标题画面吗？"), Value());
    auto box = last<wMsgBox>();
    frames(40);
    capture("window_msgbox_confirm.png");
    const Rect f = viewRect(*box->panelBg);
    // The frame's edge and face differ; outside the frame the scene shows through.
    EXPECT_NE(brightness(pixel(int(f[0] + 1), int(f[1] + f[3] / 2))),
              brightness(pixel(int(f[0] + 6), int(f[1] + f[3] / 2))));
    for (const auto& b : box->buttons) {
        const auto [cx, cy] = centreOf(*b);
        EXPECT_GT(brightness(pixel(int(cx), int(cy))), 0) << "a button at " << cx << "," << cy;
    }
    // The caption's ink: some pixel of the text row is far from the inner panel's face.
    const Rect t = viewRect(*box->labelContent);
    // The reference colour comes from the label's top right corner, 2 points in, where the short
    // caption does not reach.
    const int face = brightness(pixel(int(t[0] + t[2] - 2), int(t[1] + 2)));
    int most = 0;
    // Scans the first 200 points along the middle of the label and keeps the largest difference
    // from the face. One inked pixel is enough, so the check does not depend on the exact shapes
    // of the glyphs.
    for (int x = int(t[0]); x < int(t[0] + 200); ++x)
        most = std::max(most, std::abs(brightness(pixel(x, int(t[1] + t[3] / 2))) - face));
    EXPECT_GT(most, 100) << "the message is drawn";
    // Goes first so that the next picture shows the tip box alone.
    box->dispose();

    gMgrUI()->showTipMsgBox(Value(), Value("背包已满，请先整理背包"));
    frames(40);
    capture("window_msgbox_tip.png");
}

TEST_F(MessageBoxes, TheCheckBoxBoxTickedDrawsItsMark)
{
    gMgrUI()->showLotteryMsgBox(Value("drawIt"), Value(30), Value(101));
    auto box = last<wMsgBoxCheck>();
    frames(40);
    const auto [cx, cy] = centreOf(*box->checkBoxTip);
    capture("window_msgbox_check_unticked.png");
    // The same pixel is read again after the tap, so a difference comes from the mark and not from
    // another place in the box.
    const auto before = pixel(int(cx), int(cy));
    tapCentre(*box->checkBoxTip);
    frames(4);
    capture("window_msgbox_check.png");
    EXPECT_TRUE(box->checkBoxTip->isChecked());
    EXPECT_NE(brightness(pixel(int(cx), int(cy))), brightness(before)) << "the mark is drawn";
}

TEST_F(MessageBoxes, SevenTipsLeaveSixLinesNewestAtTheBottomAndEachGoesAfterItsTime)
{
    auto tip = std::dynamic_pointer_cast<wTip>(gMgrUI()->showTip());
    ASSERT_TRUE(tip);
    for (int i = 1; i <= 3; ++i)
        norva::MsgManager::get().postMsg(MSG_ADD_TIP, Value("提示 " + std::to_string(i)));
    frames(40);
    ASSERT_EQ(tip->tipTexts.size(), 3u);
    capture("window_tip_three.png");
    // The band starts at -50 and is 210 high, six lines of 35. The lowest line's centre is half a
    // line above its end: -50 + 210 - 17.5 = 142.5.
    EXPECT_EQ(tip->tipTexts.back().label->getLoc()[1], -50 + 210 - 35 / 2.0)
        << "the newest at the band's bottom";
    for (int i = 4; i <= 7; ++i)
        norva::MsgManager::get().postMsg(MSG_ADD_TIP, Value("提示 " + std::to_string(i)));
    norva::MsgManager::get().postMsg(MSG_ADD_TIP, Value());
    norva::MsgManager::get().postMsg(MSG_ADD_TIP, Value(42));
    frames(20);
    ASSERT_EQ(tip->tipTexts.size(), 6u);
    EXPECT_EQ(tip->tipTexts.front().label->getText(), "<tip>提示 3</>")
        << "lines 1 and 2 went as 7 and 42 came";
    EXPECT_EQ(tip->tipTexts.back().label->getText(), "<tip>42</>");
    // Index 0 is the oldest and highest line, centred at -32.5; index 5 is the newest at 142.5,
    // the same place the newest line had when there were three.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(tip->tipTexts[i].label->getLoc()[1], -50 + 35 * double(i) + 35 / 2.0);
    capture("window_tip_six.png");
    // About 378 frames for the 6.3 seconds and ten to spare, counted after the last line came.
    frames(int(6.3 * 60) + 10);
    EXPECT_TRUE(tip->tipTexts.empty()) << "each line lives 6.3 s";
}

TEST_F(MessageBoxes, AToastShowsAtItsPointForItsSecondsAndABadOneGoesAtOnce)
{
    auto toast = std::dynamic_pointer_cast<wToast>(gMgrUI()->showToast(300, 400, Value("购买成功"), 1));
    ASSERT_TRUE(toast);
    EXPECT_FALSE(logLinesWith("wToast buildUI").empty());
    // The given point is the label's centre: 300 - 360 / 2 = 120 and 400 - 100 / 2 = 350.
    EXPECT_EQ(viewRect(*toast->label), (Rect{120, 350, 360, 100}));
    frames(2);
    capture("window_toast.png");
    // The toast lives one second, 60 frames. At 52 frames it must still be there, and at 72 it
    // must be gone.
    frames(50);
    EXPECT_FALSE(toast->isDisposed());
    frames(20);
    EXPECT_TRUE(toast->isDisposed());
    // A time of zero or less still yields a toast object to the caller, but it is gone within two
    // frames.
    for (double seconds : {0.0, -3.0}) {
        auto bad = std::dynamic_pointer_cast<wToast>(gMgrUI()->showToast(10, 10, Value(), seconds));
        frames(2);
        EXPECT_TRUE(bad->isDisposed()) << seconds;
    }
    // Gone with its scene first: its time then disposes nothing twice.
    auto early = std::dynamic_pointer_cast<wToast>(gMgrUI()->showToast(10, 10, Value("x"), 0.5));
    early->dispose();
    // Half a second is 30 frames, so these 40 run past the moment at which the toast would have
    // ended.
    frames(40);
    EXPECT_TRUE(early->isDisposed());
}

TEST_F(MessageBoxes, TheLoadingScreenGrowsItsDotsAndGoesOnCloseLoading)
{
    // A close posted while no loading screen is open must not be kept and applied to the one
    // opened next.
    norva::MsgManager::get().postMsg(MSG_CLOSE_LOADING);
    frames(8);
    auto loading = std::dynamic_pointer_cast<wLoading>(gMgrUI()->showLoading());
    ASSERT_TRUE(loading);
    EXPECT_EQ(viewRect(*loading->spriteLoading), (Rect{355, 490, 150, 50}));
    frames(5);
    EXPECT_GT(loading->dots[0]->getScl()[0], 1.0) << "the first dot grows first";
    EXPECT_EQ(loading->dots[1]->getScl()[0], 1.0);
    capture("window_loading.png");
    int frame = 0;
    // Steps one frame at a time to stop on the first frame in which the second dot has left its
    // normal size; the checks below describe that very frame. Reaching 40 means it never grew.
    while (frame < 40 && loading->dots[1]->getScl()[0] == 1.0) {
        frames(1);
        ++frame;
    }
    EXPECT_LT(frame, 40) << "then the second grows";
    // The first dot must already be at exactly 1.0, so the growth of neighbouring dots does not
    // overlap.
    EXPECT_EQ(loading->dots[0]->getScl()[0], 1.0) << "once the first is back";
    EXPECT_EQ(loading->dots[2]->getScl()[0], 1.0);
    norva::MsgManager::get().postMsg(MSG_CLOSE_LOADING);
    frames(8);
    EXPECT_TRUE(loading->isDisposed());
}

TEST_F(MessageBoxes, TheGoldOfferBuysItsRowOrStacksTheDiamondOfferWhenDiamondsAreShort)
{
    // The player's own record, which the offers read for the diamonds held. Setting its field
    // below decides which way the gold offer goes.
    auto base = gfGetBaseInfo();
    ASSERT_TRUE(base);
    ASSERT_TRUE(BUY_GOLD_INFO().isTable());
    const double price = BUY_GOLD_INFO().asTable()->get("baseCount").asNumber(0);
    EXPECT_EQ(BUY_GOLD_INFO().asTable()->get("storyId"), Value(ID_STORE_QUICK_GOLD));

    // Short of diamonds: the diamond offer on top, the gold offer stays open behind it.
    base->set("diamond", Value(price - 1));
    auto gold = std::dynamic_pointer_cast<wMsgBoxConvert>(gMgrUI()->showMsgBoxConvert(BUY_GOLD_INFO()));
    ASSERT_TRUE(gold);
    frames(40);
    tapCentre(*gold->buttonBuy);
    frames(40);
    auto diamond = last<wMsgBoxConvert>();
    // The newest offer is a different box, so the tap opened a second one and did not change the
    // first. No request may have gone out yet.
    ASSERT_NE(diamond, gold);
    EXPECT_EQ(diamond->storyId, Value(ID_STORE_QUICK_DIAMOND));
    EXPECT_FALSE(gold->isDisposed());
    EXPECT_TRUE(requests().empty());
    capture("window_msgbox_offers.png");
    const auto [bx, by] = centreOf(*diamond->buttonBuy);
    EXPECT_GT(brightness(pixel(int(bx), int(by))), 0);
    clearPosts();
    tapCentre(*diamond->buttonBuy);
    frames(40);
    ASSERT_FALSE(requests().empty());
    EXPECT_EQ(requests()[0].name, "buyItem");
    EXPECT_EQ(requests()[0].data.asTable()->get("StoreID"), Value(ID_STORE_QUICK_DIAMOND));
    EXPECT_TRUE(diamond->isDisposed());

    // With enough diamonds the gold offer buys its own row and closes.
    base->set("diamond", Value(price));
    // Clears the recorded requests as well as the posts. Without it the first request read below
    // would still be the one for the diamonds.
    clearPosts();
    tapCentre(*gold->buttonBuy);
    frames(40);
    ASSERT_FALSE(requests().empty());
    EXPECT_EQ(requests()[0].data.asTable()->get("StoreID"), Value(ID_STORE_QUICK_GOLD));
    EXPECT_TRUE(gold->isDisposed());
}

TEST_F(MessageBoxes, CloseWindowsClosesEveryOfferAndNothingElseAndBadOffersLeaveNothingModal)
{
    gMgrUI()->showTipMsgBox(Value(), Value("stays"));
    auto tip = last<wMsgBox>();
    // Two offers are open at once, so the closing message has to reach both and not just the top
    // one.
    auto first = std::dynamic_pointer_cast<wMsgBoxConvert>(gMgrUI()->showMsgBoxConvert(Value()));
    auto second = std::dynamic_pointer_cast<wMsgBoxConvert>(gMgrUI()->showMsgBoxConvert(BUY_GOLD_INFO()));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->storyId, Value(ID_STORE_QUICK_DIAMOND)) << "nothing given: the diamond offer";
    frames(20);
    norva::MsgManager::get().postMsg(MSG_SHOW_LEVEL_UP);
    frames(8);
    EXPECT_TRUE(first->celebrations().empty()) << "no celebrations on an offer";
    // The plain box opened earlier does play the level-up, which shows that the message arrived
    // and the offer ignored it.
    EXPECT_EQ(tip->celebrations().size(), 1u);
    norva::MsgManager::get().postMsg(MSG_CLOSE_WINDOWS);
    frames(40);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_TRUE(second->isDisposed());
    EXPECT_FALSE(tip->isDisposed());

    // An offer without a store row closes without a request.
    auto noRow = Table::record({{"baseType", Value(buy_TYPE_GOLD)},
                                {"baseCount", Value(1)},
                                {"convertType", Value(99)},
                                {"convertCount", Value(2)}});
    auto odd = std::dynamic_pointer_cast<wMsgBoxConvert>(gMgrUI()->showMsgBoxConvert(Value(noRow)));
    EXPECT_FALSE(logLinesWith("wMsgBoxConvert: no picture for the buy type 99").empty());
    frames(40);
    clearPosts();
    tapCentre(*odd->buttonBuy);
    frames(40);
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(odd->isDisposed());

    // No record and no standard offer: the box goes in its build.
    const Value kept = BUY_DIAMOND_INFO();
    BUY_DIAMOND_INFO() = Value();
    auto none = std::dynamic_pointer_cast<wMsgBoxConvert>(gMgrUI()->showMsgBoxConvert(Value()));
    BUY_DIAMOND_INFO() = kept;
    ASSERT_TRUE(none);
    // No frame has run since the call, so the disposal happened while the box was being built; the
    // caller still gets an object and not null.
    EXPECT_TRUE(none->isDisposed());
    EXPECT_FALSE(logLinesWith("wMsgBoxConvert: no buy info and no diamond offer").empty());
}

TEST_F(MessageBoxes, TheHeroBoxClosesOnAnyTapAndCelebratesFourStars)
{
    // A hero of four stars or more, from the data set.
    Value fourStar;
    if (auto heroes = gfGetData(Value(DATA_KEY_TOWER)); heroes.isTable())
        heroes.asTable()->forEachKeyed([&](const Value& id, const Value& row) {
            // Keeps the first match: once an id is found the nil test fails for the remaining
            // rows. A row without a star field counts as 0 and is passed over.
            if (fourStar.isNil() && row.isTable() && row.asTable()->get("star").asNumber(0) >= 4)
                fourStar = id;
        });
    ASSERT_FALSE(fourStar.isNil());
    auto box = std::dynamic_pointer_cast<wMsgBoxItem>(gMgrUI()->showMsgBoxItem(fourStar));
    ASSERT_TRUE(box);
    frames(10);
    const auto ids = busIds();
    // The box announces the hero by the same message that makes open message boxes celebrate.
    EXPECT_NE(std::find(ids.begin(), ids.end(), MSG_SHOW_NEW_VELKIN), ids.end());
    frames(30);
    capture("window_msgbox_item.png");
    // Near the top left corner, far from the card in the middle; the second box below is tapped
    // near the opposite corner.
    tap(40, 40);
    frames(30);
    EXPECT_TRUE(box->isDisposed()) << "a tap anywhere closes it";

    // An id without a row: only the closable frame, no celebration.
    clearPosts();
    auto missing = std::dynamic_pointer_cast<wMsgBoxItem>(gMgrUI()->showMsgBoxItem(Value(42)));
    frames(10);
    EXPECT_FALSE(missing->card);
    const auto posted = busIds();
    EXPECT_EQ(std::find(posted.begin(), posted.end(), MSG_SHOW_NEW_VELKIN), posted.end());
    tap(900, 600);
    frames(30);
    EXPECT_TRUE(missing->isDisposed());
}

TEST_F(MessageBoxes, TheNetworkBoxOpensHiddenShowsOnItsMessageAndGoesAtOnce)
{
    auto box = std::dynamic_pointer_cast<wMsgBoxNet>(gMgrUI()->showConnNetMsgBox());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->labelTitle->getText(), gMgrText()->getText(116));
    // As high as the base box but 422 wide, hence (960 - 422) / 2 = 269. The layout is in place
    // although the frame is not shown yet.
    EXPECT_EQ(viewRect(*box->panelBg), (Rect{269, 175, 422, 290}));
    frames(4);
    // The window is open but its frame stays invisible until the message asks for it.
    EXPECT_FALSE(box->panelBg->getVisible());
    capture("window_msgbox_net_hidden.png");
    // The middle of the view as it looks while the frame is hidden, kept for comparison once it
    // shows.
    const int hidden = brightness(pixel(480, 320));
    norva::MsgManager::get().postMsg(MSG_SHOW_CONN_NET);
    frames(8);
    EXPECT_TRUE(box->panelBg->getVisible());
    capture("window_msgbox_net.png");
    EXPECT_NE(brightness(pixel(480, 320)), hidden) << "the frame is drawn";
    norva::MsgManager::get().postMsg(MSG_CLOSE_CONN_NET_WINDOW);
    // Eight frames are enough here, where the other boxes are given about 30 to close.
    frames(8);
    EXPECT_TRUE(box->isDisposed());
}

} // namespace
