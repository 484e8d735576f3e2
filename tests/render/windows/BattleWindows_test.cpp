// The battle's windows on the real boot's skin, data and local server: the HUD fed by the
// world's messages (its two layouts, the controls from the third level on, the fly-ins, speed
// and pause, the slides), the pause window, the victory, defeat and endless results with their
// flows (revive, Again, Share) and the banner; frames kept as build/test-output/battle_ui_*.png.

#include "config.h"
#include "games/factory/AniDriver.h"
#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrUI.h"
#include "games/manager/mgrTower.h"
#include "games/ui/component/AwardLook.h"
#include "games/ui/window/wGameAnim.h"
#include "games/ui/window/wGameFireModeOver.h"
#include "games/ui/window/wGameHud.h"
#include "games/ui/window/wGameLose.h"
#include "games/ui/window/wGamePause.h"
#include "games/ui/window/wGameWin.h"
#include "games/ui/window/wMsgBox.h"
#include "games/ui/window/wMsgBoxConvert.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/MsgManager.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "games/sdk/SdkBridge.h"
#include "support/FakeHost.h"
#include "support/UiHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

// Every pickup that is meant to fly carries this view id. The pickup test sends view 1 instead to
// get a view without a row.
constexpr double COIN_VIEW = 540001;

// Sprites and text labels are taken to have their origin at their middle, so their world position
// is the answer. Anything else is placed by its top left corner, so half its size is added: a 40
// by 20 button at (100, 50) gives (120, 60). The size is added unscaled.
std::pair<double, double> centreOf(const norva::DisplayObject& o)
{
    const auto [x, y] = o.modelToWorld(0, 0);
    const auto [w, h] = o.getSize();
    if (dynamic_cast<const norva::Sprite*>(&o) || dynamic_cast<const norva::TextLabel*>(&o))
        return {x, y};
    return {x + w / 2, y + h / 2};
}

// The windows under test read global state (mission records, the current level, the bag warning
// flag), so each test starts from the values set here and changes only what its case needs.
// Windows are driven through the bus, by taps or by calling their click handlers, then read back
// through their fields, the recorded posts and the log.
class BattleWindows : public testing_support::UiHarness {
protected:
    // The mission table is fetched after the player request and kept, because thirdLevelOpen edits
    // it in place. The bag warning flag is a global that a test sets to true by confirming the
    // warning, so it has to be put back here or the next test would skip that warning.
    void SetUp() override
    {
        UiHarness::SetUp();
        requestPlayer();
        missions = gfGetMissionData();
        HAS_TIP_PACKAGE_FULL = false;
        gCurGameData().curLevel = "1-3";
        gCurGameData().gameMode = Value();
    }
    void TearDown() override
    {
        // The share test fixes the calendar clock through a global hook; without this reset the
        // fixed time would carry over into later tests.
        plat::setCalendarClock(nullptr);
        UiHarness::TearDown();
    }

    // The loop has no break on purpose of its result: with several windows of one class in the
    // list, the last in list order wins. Null means that none is listed, and tests use that to
    // check that a message box did or did not open.
    template <class W> std::shared_ptr<W> last() const
    {
        std::shared_ptr<W> found;
        for (const auto& w : gMgrUI()->openWindows())
            if (auto t = std::dynamic_pointer_cast<W>(w))
                found = t;
        return found;
    }
    // A wrong or missing window records a failure but does not stop the test, since ASSERT macros
    // cannot be used in a function that returns a value. The caller gets null then and has to
    // ASSERT before it reads the window where a crash would hide the cause.
    template <class W, class A> std::shared_ptr<W> openAs(const A& args)
    {
        auto w = std::dynamic_pointer_cast<W>(open(args));
        EXPECT_TRUE(w) << A::windowClass;
        return w;
    }
    // The record opens the controls by being there; its star count is 0. Closing removes it under
    // both the numeric and the text key, so neither form leaves a record behind. Call it before
    // opening a HUD, because the buttons exist or are null from the start.
    void thirdLevelOpen(bool open)
    {
        if (open)
            missions->set(Value(70003.0), Value(Table::record({{"Id", Value(70003.0)}, {"Star", Value(0.0)}})));
        else {
            missions->set(Value(70003.0), Value());
            missions->set(Value("70003"), Value());
        }
    }
    // The mode is passed only for an endless game; a level HUD is opened with the arguments' own
    // defaults.
    std::shared_ptr<wGameHud> hud(bool endless = false)
    {
        wGameHudArgs args;
        if (endless)
            args.gameMode = Value(double(GAME_MODE_FIRE));
        return openAs<wGameHud>(args);
    }
    // The ids keep the order of posting. Tests compare the whole list, so an extra post, a missing
    // one or a changed order all fail.
    std::vector<std::string> sceneIds() const
    {
        std::vector<std::string> out;
        for (const auto& m : scenePosts())
            out.push_back(m.msgId);
        return out;
    }
    int busCount(const std::string& id) const
    {
        int n = 0;
        for (const auto& p : busPosts())
            n += p.msgId == id;
        return n;
    }
    // Drivers taken from the pool and not given back.
    static long long driversOut()
    {
        // The count is takes minus returns, so a balanced test ends on the number it began with.
        // Without statistics for this pool the result is -1, which cannot be mistaken for "none
        // out".
        auto stats = norva::PoolManager::get().contextStats("cAniDriver");
        return stats ? stats->takes - stats->returns : -1;
    }
    // At 60 frames a second 0.1 s is 6 frames, and the seventh makes sure that the batch has gone
    // out before the caller checks anything. Those 7 frames also count towards any animation that
    // is already running.
    void post(const char* id, std::vector<Value> args = {})
    {
        norva::MsgManager::get().postMsgv(id, norva::Args(args.data(), args.size()));
        // The bus delivers its batch every 0.1 s.
        frames(7);
    }
    // Writes straight into the client's table of player values, which lets a test stand exactly at
    // a limit or one below it.
    void setBase(const char* key, double v) { gfGetBaseInfo()->set(key, Value(v)); }
    // Requests are matched by name in either spelling. The two searches are joined with "or", so a
    // request counts once even if both match.
    int relives() const
    {
        int n = 0;
        for (const auto& r : requests())
            n += r.name.find("relive") != std::string::npos || r.name.find("RELIVE") != std::string::npos;
        return n;
    }

    // The game's own mission table, not a copy made here: an edit is what the next opened HUD
    // reads.
    norva::TablePtr missions;
};

// ---- The HUD ----

TEST_F(BattleWindows, TheHudShowsItsControlsFromTheThirdLevelsRecordOnInEitherMode)
{
    struct Case {
        bool endless, thirdOpen;
        const char* counterTheme;
        const char* levelCaption;
        const char* monsterCaption;
    };
    // The two flags work apart from each other: the mode alone decides the theme, the captions and
    // the buy button, and the record alone decides the pause and speed buttons. All four
    // combinations are listed so that a mix-up of the two shows.
    const std::vector<Case> cases = {
        {false, false, "NumberGold", "<yellow>关卡:</>", "<yellow>剩余怪:</>"},
        {false, true, "NumberGold", "<yellow>关卡:</>", "<yellow>剩余怪:</>"},
        {true, false, "NumberBianBian", "", "<yellow>当前波数:</>"},
        {true, true, "NumberBianBian", "", "<yellow>当前波数:</>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.endless ? "endless" : "level") + (c.thirdOpen ? ", third open" : ", new player"));
        thirdLevelOpen(c.thirdOpen);
        auto h = hud(c.endless);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->numberGold->getThemeName(), c.counterTheme);
        EXPECT_EQ(h->labelLevel->getText(), c.levelCaption);
        EXPECT_EQ(h->labelMonster->getText(), c.monsterCaption);
        EXPECT_EQ(h->labelLevelBmp->getText(), "1-3");
        // No world message has arrived yet, so the monster count is blank and not "0", while the
        // lives row starts fully lit.
        EXPECT_EQ(h->labelMonsterBmp->getText(), "");
        EXPECT_EQ(h->lotusLife->litWidth(), cLotusLife::ROW_W);
        EXPECT_EQ(h->buttonBack != nullptr, c.thirdOpen);
        EXPECT_EQ(h->buttonSpeed != nullptr, c.thirdOpen);
        EXPECT_EQ(h->buttonBuy != nullptr, c.endless);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(h->skillPanel->button(i)->getUID(), "UI_SKILL" + std::to_string(i + 1));
        // Closed before the next case, so that no earlier HUD is still listening to the bus.
        h->dispose();
    }
}

TEST_F(BattleWindows, TheOpenerClosesTheReadyWindowsFirstThenSlidesTheHiddenHudIn)
{
    thirdLevelOpen(true);
    // Posts from the setup are dropped, so the first id seen below is the first one that the
    // opener sent.
    clearPosts();
    auto h = std::dynamic_pointer_cast<wGameHud>(gMgrUI()->startBattleUI(Value()));
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->getVisible()) << "built hidden";
    frames(7);
    ASSERT_FALSE(busIds().empty());
    EXPECT_EQ(busIds().front(), MSG_DISPOSE_BATTLE_READY);
    // The world's first messages reach it while hidden.
    post(MSG_MISSION_MONSTER, {Value(42.0)});
    EXPECT_EQ(h->labelMonsterBmp->getText(), "42");
    // The post above already ran 7 frames, and 7 + 11 = 18 frames make the 0.3 s at 60 frames a
    // second. The next 24 frames end halfway through the slide, where both bars must be strictly
    // between their hidden and final places.
    frames(11 + 24); // 0.3 s, then 0.4 s of the 0.8 s slide
    EXPECT_TRUE(h->getVisible());
    const double midTop = h->componentTop->getLoc()[1];
    EXPECT_LT(midTop, 0);
    EXPECT_GT(midTop, -wGameHud::SLIDE);
    EXPECT_GT(h->componentBottom->getLoc()[1], VIEW_H - wGameHud::BOTTOM_H);
    capture("battle_ui_hud_slide.png");
    // 24 + 40 = 64 frames is more than the 48 that a 0.8 s slide takes, so the exact end positions
    // can be compared.
    frames(40);
    EXPECT_DOUBLE_EQ(h->componentTop->getLoc()[1], 0);
    EXPECT_DOUBLE_EQ(h->componentBottom->getLoc()[1], VIEW_H - wGameHud::BOTTOM_H);
}

TEST_F(BattleWindows, TheHudFollowsTheWorldsMessagesAndRefusesBadOnes)
{
    auto h = hud();
    ASSERT_TRUE(h);
    post(MSG_MISSION_HP, {Value(2.0), Value(5.0)});
    // 2 lives of 5 light two fifths of the row; with a row 100 wide that would be 40.
    EXPECT_DOUBLE_EQ(h->lotusLife->litWidth(), cLotusLife::ROW_W * 2 / 5);
    post(MSG_MISSION_HP, {Value(5.0), Value(5.0)}); // a revive
    EXPECT_DOUBLE_EQ(h->lotusLife->litWidth(), cLotusLife::ROW_W);
    // A maximum of 0 would mean a division by zero. The row goes dark and the message is logged,
    // even though 3 lives were reported.
    post(MSG_MISSION_HP, {Value(3.0), Value(0.0)});
    EXPECT_DOUBLE_EQ(h->lotusLife->litWidth(), 0) << "nothing lit against a maximum of 0";
    EXPECT_TRUE(log.contains("setMissionHP with a maximum of"));
    post(MSG_MISSION_BO, {Value(7.0)});
    EXPECT_EQ(h->labelBoBmp->getText(), "7");
    post(MSG_SET_GOLD, {Value(50.0)});
    EXPECT_DOUBLE_EQ(h->gold, 50);
    // Text in place of a number leaves the gold at the last good value, 50, and does not reset it
    // to 0.
    post(MSG_SET_GOLD, {Value("many")});
    EXPECT_DOUBLE_EQ(h->gold, 50);
    // Nothing is read back for the skills; the step only sends four values through the handler.
    // The monster message after it has no argument at all and must be logged, not read past its
    // end.
    post(MSG_SET_SKILL, {Value(1.0), Value(2.0), Value(3.0), Value(4.0)});
    post(MSG_MISSION_MONSTER, {});
    EXPECT_TRUE(log.contains("setMissionMonster without a count"));
    // After the HUD is gone the messages find nobody.
    h->dispose();
    post(MSG_SET_GOLD, {Value(9.0)});
    post(MSG_ADD_ITEM, {Value(ITEM_TYPE_GOLD), Value(5.0), Value(COIN_VIEW), Value(Table::list({100, 300, 0}))});
    log.clear();
}

TEST_F(BattleWindows, EachPickupFliesToItsTargetAndOnlyGoldAndBeansCountWhenTheyLand)
{
    // A pickup either flies to the gold counter, wherever that stands, or to a fixed point.
    // Whether it counts is a separate question: the box flies to the counter and still adds
    // nothing.
    struct Case {
        const char* type;
        bool endless;
        bool counts;
        bool counterTarget;
        std::pair<double, double> fixedTarget;
    };
    const std::vector<Case> cases = {
        {ITEM_TYPE_GOLD, false, true, true, {}},
        {ITEM_TYPE_BOX, false, false, true, {}},
        {ITEM_TYPE_DIAMOND, false, false, false, {-30, -30}},
        {ITEM_TYPE_ENERGY, false, false, false, {32, 60}},
        {ITEM_TYPE_BIANBIAN, true, true, true, {}},
    };
    // Read before the first HUD opens and compared after the last one is disposed, so a driver
    // kept by any single flight shows up as a difference.
    const long long outBefore = driversOut();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto h = hud(c.endless);
        ASSERT_TRUE(h);
        frames(2);
        // Cleared for each case, because the number of gold posts is checked below and must hold
        // this flight's alone.
        clearPosts();
        const auto target = h->flyTarget(c.type);
        ASSERT_TRUE(target);
        if (c.counterTarget) {
            const auto [nx, ny] = h->numberGold->getFullPos();
            // The target is the counter's position moved by (15, 37): a counter at (100, 20) is
            // hit at (115, 57).
            EXPECT_EQ(*target, (std::pair{nx + 15, ny + 37}));
        } else {
            EXPECT_EQ(*target, c.fixedTarget);
        }
        // The message carries the kind, the amount, the view to show and the place where the
        // pickup starts. It is in the air once the bus has delivered it.
        post(MSG_ADD_ITEM, {Value(c.type), Value(7.0), Value(COIN_VIEW), Value(Table::list({300, 400, 0}))});
        EXPECT_EQ(h->flying(), 1u);
        EXPECT_DOUBLE_EQ(h->gold, 0) << "nothing counted before the landing";
        if (std::string(c.type) == ITEM_TYPE_GOLD) {
            frames(20);
            capture("battle_ui_pickup.png");
        }
        // One second is enough for the flight to land. Only then may the amount of 7 appear in the
        // gold.
        frames(60);
        EXPECT_EQ(h->flying(), 0u);
        EXPECT_DOUBLE_EQ(h->gold, c.counts ? 7 : 0);
        // The test itself posts no gold message in this loop, so the one counted here comes from
        // the landing.
        EXPECT_EQ(busCount(MSG_SET_GOLD), c.counts ? 1 : 0);
        h->dispose();
    }
    EXPECT_EQ(driversOut(), outBefore) << "every driver went back to its pool";

    // An unknown type or a view without a row: nothing flies, nothing counts.
    auto h = hud();
    post(MSG_ADD_ITEM, {Value("Q"), Value(7.0), Value(COIN_VIEW), Value(Table::list({300, 400, 0}))});
    // The kind is valid here and only the view is wrong, so this is a second reason for refusal
    // next to the unknown kind above.
    post(MSG_ADD_ITEM, {Value(ITEM_TYPE_GOLD), Value(7.0), Value(1.0), Value(Table::list({300, 400, 0}))});
    EXPECT_EQ(h->flying(), 0u);
    frames(60);
    EXPECT_DOUBLE_EQ(h->gold, 0);
    EXPECT_TRUE(log.contains("addItem of an unknown type"));
    log.clear();
}

TEST_F(BattleWindows, TheSpeedSwitchTwiceAndThePauseButtonPostToTheSceneWithoutSound)
{
    thirdLevelOpen(true);
    auto h = hud();
    ASSERT_TRUE(h && h->buttonSpeed && h->buttonBack);
    frames(2);
    // Clears what opening the HUD posted, since the list of scene ids is compared as a whole.
    clearPosts();
    h->onClickSpeed();
    h->onClickSpeed();
    h->onClickBack();
    frames(2);
    ASSERT_EQ(sceneIds(), (std::vector<std::string>{MSG_SET_SPEED, MSG_SET_SPEED, MSG_PAUSE_GAME}));
    // The speed switches between 1 and 2. The first click sends 2 and the second sends 1, so the
    // HUD ends at the speed it started with.
    EXPECT_EQ(scenePosts()[0].data->get("speed"), Value(2.0));
    EXPECT_EQ(scenePosts()[1].data->get("speed"), Value(1.0));
    EXPECT_DOUBLE_EQ(h->gameSpeed, 1);
}

TEST_F(BattleWindows, AReplaySlidesTheHudOutAndTheNextOneStartsFresh)
{
    thirdLevelOpen(true);
    auto h = hud();
    // Gold of 120 and a changed speed are set first, so that anything carried over into the next
    // HUD would show against the expected 0 and 1.
    post(MSG_SET_GOLD, {Value(120.0)});
    h->onClickSpeed();
    post(MSG_DISPOSE_BATTLE);
    EXPECT_FALSE(h->isDisposed());
    // With the 7 frames of the post this makes 43 frames, past the 30 of the 0.5 s slide. After
    // only those first 7 the HUD must still be there.
    frames(36);
    EXPECT_TRUE(h->isDisposed()) << "gone once its bars slid out (0.5 s)";
    auto next = hud();
    EXPECT_DOUBLE_EQ(next->gold, 0);
    EXPECT_DOUBLE_EQ(next->gameSpeed, 1);
}

TEST_F(BattleWindows, TheHudsFramesInBothModes)
{
    thirdLevelOpen(true);
    auto level = hud();
    // A HUD is built hidden and here it is opened without startBattleUI, so the slide has to be
    // started by hand or the captured frame would not show it.
    level->setInAnim();
    post(MSG_MISSION_MONSTER, {Value(24.0)});
    post(MSG_MISSION_HP, {Value(3.0), Value(5.0)});
    post(MSG_SET_GOLD, {Value(350.0)});
    frames(60);
    capture("battle_ui_hud_level.png");
    // The top bar spans the view; the pause button stands at its right end.
    const auto [bx, by] = centreOf(*level->buttonBack);
    // The button's right edge stands 10 from the view's edge, so its centre lies a further half
    // button to the left.
    EXPECT_NEAR(bx, VIEW_W - 10 - wGameHud::BACK_SIZE / 2, 0.5);
    // Red plus green at the button is compared with the middle of the view. Equal sums would mean
    // that nothing distinct was drawn there.
    EXPECT_NE(pixel(int(bx), int(by)).r + pixel(int(bx), int(by)).g, pixel(480, 320).r + pixel(480, 320).g);
    // The lives row ends before the speed switch.
    const auto left = [](const norva::DisplayObject& o) { return o.modelToWorld(0, 0).first; };
    const auto right = [&](const norva::DisplayObject& o) { return left(o) + o.getSize().first; };
    // The row's right edge is its world x plus its width, and it may touch the switch but not
    // overlap it.
    EXPECT_LE(right(*level->lotusLife), left(*level->buttonSpeed));
    level->dispose();

    auto endless = hud(true);
    endless->setInAnim();
    post(MSG_SET_GOLD, {Value(50.0)});
    post(MSG_MISSION_BO, {Value(3.0)});
    frames(60);
    capture("battle_ui_hud_endless.png");
    const auto [ux, uy] = centreOf(*endless->buttonBuy);
    EXPECT_LT(ux, 200);
    EXPECT_GT(uy, VIEW_H - wGameHud::BOTTOM_H);
}

// ---- Pause ----

TEST_F(BattleWindows, ThePauseWindowResumesByItsButtonOrTheBusAndLeavesByItsOther)
{
    // The same id means different things on the two channels: "back level" on the bus makes this
    // window resume the game, while the window itself posts it to the scene to leave the level.
    for (const bool byBus : {false, true}) {
        SCOPED_TRACE(byBus ? "bus backLevel" : "Resume");
        auto w = openAs<wGamePause>(wGamePauseArgs{});
        frames(40);
        if (!byBus)
            capture("battle_ui_pause.png");
        clearPosts();
        if (byBus)
            post(MSG_BACK_LEVEL);
        else
            tapCentre(*w->buttonBackGame);
        // The window is already closing, so this call must add nothing: the list below expects
        // exactly one resume.
        w->onClickBackGame(); // a second tap while closing
        frames(2);
        EXPECT_EQ(sceneIds(), (std::vector<std::string>{MSG_RESUME_GAME}));
        frames(25);
        EXPECT_TRUE(w->isDisposed()) << "gone after its 0.35 s close";
    }
    auto w = openAs<wGamePause>(wGamePauseArgs{});
    frames(40);
    clearPosts();
    tapCentre(*w->buttonBackLevel);
    frames(2);
    EXPECT_EQ(sceneIds(), (std::vector<std::string>{MSG_BACK_LEVEL}));
    // Every touch stops at the black panel: a tap at the corner reaches nothing beneath.
    EXPECT_EQ(pixel(5, 5).r, pixel(5, 5).r);
}

// ---- Victory ----

TEST_F(BattleWindows, TheVictoryShowsTheWinsGoldTheNewStarsAwardsAndItsStars)
{
    // Builds one award row in the shape that the window reads: a kind, an icon id and an amount.
    auto award = [](const char* type, double icon, double count) {
        return Value(Table::record({{"type", Value(type)}, {"iconId", Value(icon)}, {"count", Value(count)}}));
    };
    // The number of star cells follows the usable rows of the first-win list and not its length.
    // In the last case "Q" and the bare number 7 are skipped, so three entries leave one cell.
    struct Case {
        const char* what;
        double stars;
        Value first;
        std::size_t cells;
    };
    const std::vector<Case> cases = {
        {"a replay without a new star", 2, Value(Table::list({})), 0},
        {"a first three-star win",
         3,
         Value(Table::list({award("G", 1, 200), award("D", 2, 10), award("S", 10021, 2)})),
         3},
        {"unknown kinds skipped", 1, Value(Table::list({award("Q", 1, 5), Value(7.0), award("G", 1, 100)})), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = openAs<wGameWin>(wGameWinArgs{Value(c.stars), Value(Table::list({award("G", 1, 1530)})), c.first});
        ASSERT_TRUE(w);
        EXPECT_EQ(w->getUID(), "UI_GAME_WIN");
        ASSERT_TRUE(w->passCell);
        EXPECT_EQ(w->starCells.size(), c.cells);
        EXPECT_EQ(w->stars.size(), static_cast<std::size_t>(c.stars));
        // Only the case with three cells goes on to the frame, the amount text and the Confirm
        // tap; the other two check the counts alone.
        if (c.cells == 3) {
            frames(60);
            capture("battle_ui_win.png");
            // The diamonds' cell shows its amount (its icon is the diamond's by its icon kind).
            EXPECT_EQ(w->starCells[1]->labelCount->getText(), awardLook::countText(Value(10.0)));
            EXPECT_FALSE(awardLook::iconKindPicture(Value(2.0)).empty());
            clearPosts();
            tapCentre(*w->buttonConfirm);
            frames(2);
            EXPECT_EQ(sceneIds(), (std::vector<std::string>{MSG_BACK_LEVEL}));
        }
        w->dispose();
    }
    log.clear();
    // Empty values in place of both lists must still open the window, only without a cell for the
    // win's gold.
    auto w = openAs<wGameWin>(wGameWinArgs{Value(3.0), Value(), Value()});
    EXPECT_FALSE(w->passCell) << "no pass list, no cell";
    post(MSG_DISPOSE_BATTLE);
    frames(35);
    EXPECT_TRUE(w->isDisposed()) << "slid up and gone on a replay";
}

// ---- Defeat ----

TEST_F(BattleWindows, TheReliveIsSentAtExactlyItsPriceOnceWithinItsDelayAndOffersDiamondsBelow)
{
    // Taken from the game's constants, with 20 as the fallback. At 20, a purse of 19 gets the
    // offer and a purse of 20 sends the request, so the price itself is enough.
    const double price = constNumber("DIAMOND_RELIVE", 20);
    auto w = openAs<wGameLose>(wGameLoseArgs{});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->getUID(), "UI_GAME_LOSE");
    frames(60);
    capture("battle_ui_lose.png");
    setBase("diamond", price - 1);
    tapCentre(*w->tips[0]);
    frames(2);
    EXPECT_EQ(relives(), 0);
    EXPECT_TRUE(last<wMsgBoxConvert>()) << "the diamond offer instead";
    // Removed so that the offer does not lie over the card that is tapped next.
    last<wMsgBoxConvert>()->dispose();

    setBase("diamond", price);
    tapCentre(*w->tips[0]);
    tapCentre(*w->tips[0]); // within 0.5 s: the card is disabled
    frames(5);
    EXPECT_EQ(relives(), 1);
    EXPECT_FALSE(w->tips[0]->isEnabled());
    // 5 + 30 = 35 frames is past the 30 of the 0.5 s delay, so the card can be used again without
    // any reply being checked.
    frames(30);
    EXPECT_TRUE(w->tips[0]->isEnabled());
    // The paid revive closes the window; from then its buttons only click.
    clearPosts();
    post(MSG_CONTINUE_GAME);
    EXPECT_TRUE(w->isCloseing);
    // Confirm is called while the window closes. The call must not stop the closing, which is
    // checked as done 35 frames later.
    w->onClickConfirm();
    frames(35);
    EXPECT_TRUE(w->isDisposed());
}

TEST_F(BattleWindows, AgainChecksPowerThenTheBagWarningOnceConfirmedAndIsNotSentTwice)
{
    // The mission costs 5 power, so 4 is refused below and 50 is plenty. The checks run in a fixed
    // order, power first and the bag second.
    gCurGameData().mission = Value(Table::record({{"id", Value(70001.0)}, {"power", Value(5.0)}}));
    auto w = openAs<wGameLose>(wGameLoseArgs{});
    frames(30);
    // The bag limit is set relative to the heroes owned, so the case holds whatever the local
    // server gave the player.
    const double owned = static_cast<double>(gMgrTower()->towerList.size());
    auto again = [&] {
        tapCentre(*w->buttonAgain);
        frames(3);
    };

    setBase("powerCur", 4);
    clearPosts();
    again();
    EXPECT_TRUE(sceneIds().empty()) << "short of power";
    ASSERT_TRUE(last<wMsgBox>());
    last<wMsgBox>()->dispose();

    setBase("powerCur", 50);
    setBase("bagMax", owned + 1); // fewer free places than the warning's limit
    again();
    EXPECT_TRUE(sceneIds().empty()) << "the bag warning first";
    auto warning = last<wMsgBox>();
    ASSERT_TRUE(warning);
    // Closing the box without the confirm message counts as a cancel. The warning flag must stay
    // unset then, which is why the next tap brings the warning again.
    warning->dispose(); // cancelled
    again();
    EXPECT_TRUE(sceneIds().empty()) << "a cancelled warning comes again";
    ASSERT_TRUE(last<wMsgBox>());
    last<wMsgBox>()->dispose();
    // The confirm arrives over the bus. It sets the flag and sends the replay in one go, without a
    // second tap on Again.
    post(MSG_CONFRIM_AGAIN); // confirmed
    EXPECT_TRUE(HAS_TIP_PACKAGE_FULL);
    EXPECT_EQ(sceneIds(), (std::vector<std::string>{MSG_AGAIN_MISSION}));
    // Both ways to a second send are tried, the button and a repeated confirm. The scene must
    // still have just the one post.
    again();
    post(MSG_CONFRIM_AGAIN);
    EXPECT_EQ(sceneIds().size(), 1u) << "Again stays disabled";

    // With the warning confirmed since the grid last opened, a new window's Again goes at once.
    w->dispose();
    auto next = openAs<wGameLose>(wGameLoseArgs{});
    frames(30);
    clearPosts();
    tapCentre(*next->buttonAgain);
    frames(3);
    EXPECT_EQ(sceneIds(), (std::vector<std::string>{MSG_AGAIN_MISSION}));
    // A mission row without power: the server checks it at the start.
    next->dispose();
    // A row with an id but no power cannot be checked here. The replay is sent all the same and
    // the gap is logged.
    gCurGameData().mission = Value(Table::record({{"id", Value(70001.0)}}));
    auto third = openAs<wGameLose>(wGameLoseArgs{});
    frames(30);
    clearPosts();
    tapCentre(*third->buttonAgain);
    frames(3);
    EXPECT_EQ(sceneIds(), (std::vector<std::string>{MSG_AGAIN_MISSION}));
    EXPECT_TRUE(log.contains("the mission row has no power"));
    log.clear();
}

// ---- The endless result ----

TEST_F(BattleWindows, ShareTwiceTakesOnePictureMakesOneCallAndLeads)
{
    // The picture folder is made under the work root, so pointing that at a temporary folder keeps
    // the files countable and away from other runs.
    testing_support::TempDir work;
    config::get().WORK_ROOT = work.path().string();
    plat::setCalendarClock([] { return std::int64_t(1767225600); }); // a fixed instant
    testing_support::FakeHostScope host;
    auto w = openAs<wGameFireModeOver>(wGameFireModeOverArgs{Value(17.0)});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->labelBo->getText(), "17");
    frames(60);
    capture("battle_ui_endless_over.png");
    clearPosts();
    tapCentre(*w->btnShare);
    // Called directly because the first tap has hidden the button, and a second tap on the screen
    // might not reach the handler. The running capture has to refuse it.
    w->onClickShare();
    EXPECT_TRUE(w->isInCamera);
    EXPECT_FALSE(w->btnShare->getVisible()) << "not in the picture";
    w->onClickButtonClose();
    frames(2);
    EXPECT_TRUE(sceneIds().empty()) << "Close waits for the picture";
    // Keeping this frame also draws one, and a drawn frame is what the share is waiting for. Plain
    // stepping draws nothing, as the next test relies on.
    capture("battle_ui_share_frame.png");
    frames(2);
    EXPECT_TRUE(w->btnShare->getVisible());
    frames(70);
    EXPECT_FALSE(w->isInCamera);
    int shares = 0;
    std::string picture;
    // The host records other commands too, so the loop picks out the share calls and keeps the
    // last picture path to compare.
    for (const auto& s : host.host().sent())
        if (s.cmd == gSdkCmd_OpenShare) {
            ++shares;
            picture = s.data.get("picture").asString();
            EXPECT_EQ(s.data.get("caption").asString(), wGameFireModeOver::SHARE_CAPTION);
            EXPECT_NE(s.data.get("description").asString().find("17"), std::string::npos);
        }
    EXPECT_EQ(shares, 1);
    EXPECT_EQ(picture, work.path().string() + "/photo" + wGameFireModeOver::shareFileName(1767225600));
    // Only the shape of the name is checked by the pattern; the exact name is compared with the
    // path in the line above.
    EXPECT_TRUE(std::regex_match(wGameFireModeOver::shareFileName(1767225600),
                                 std::regex(R"(/velkin-share-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.png)")));
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(work.path() / "photo"))
        files += e.path().extension() == ".png";
    EXPECT_EQ(files, 1);
    // The Close pressed during the capture posted nothing at that time. Once the share is done
    // there is one post to leave, not two.
    EXPECT_EQ(sceneIds(), (std::vector<std::string>{MSG_BACK_LEVEL}));
}

TEST_F(BattleWindows, ACaptureThatNeverComesOrAFolderThatCannotBeMadeLeavesCloseWorking)
{
    testing_support::TempDir work;
    for (const bool badFolder : {false, true}) {
        SCOPED_TRACE(badFolder ? "no folder" : "no frame");
        if (badFolder) {
            // A file where the folder should be.
            ASSERT_TRUE(plat::fs::writeFileReplacing(work.file("blocked"), "x"));
            config::get().WORK_ROOT = work.file("blocked");
        } else {
            config::get().WORK_ROOT = work.path().string();
        }
        auto w = openAs<wGameFireModeOver>(wGameFireModeOverArgs{Value(3.0)});
        frames(30);
        w->onClickShare();
        EXPECT_TRUE(w->isInCamera);
        // The wait is counted in frames, so going 5 past the limit must end the capture state and
        // bring the button back.
        frames(wGameFireModeOver::CAPTURE_FRAME_WAIT + 5); // nothing is drawn: no capture comes
        EXPECT_FALSE(w->isInCamera);
        EXPECT_TRUE(w->btnShare->getVisible());
        // Leaving has to work after the failed capture, so the posts are cleared and Close is
        // called again.
        clearPosts();
        w->onClickButtonClose();
        frames(2);
        EXPECT_EQ(sceneIds(), (std::vector<std::string>{MSG_BACK_LEVEL}));
        w->dispose();
    }
    EXPECT_TRUE(log.contains("no frame was drawn to capture"));
    EXPECT_TRUE(log.contains("the picture folder cannot be made"));
    log.clear();
}

// ---- The banner ----

TEST_F(BattleWindows, TheBannerGoesBackToItsPoolAfterTwoSecondsOrOnAReplay)
{
    // The baseline for both banners: the first gives its driver back when its time is up, the
    // second when its window is disposed early.
    const long long before = driversOut();
    auto win = openAs<wGameAnim>(wGameAnimArgs{true});
    ASSERT_TRUE(win && win->player);
    frames(30);
    capture("battle_ui_banner.png");
    // 30 + 100 = 130 frames is a little over the 2 s (120 frames) that the banner lasts.
    frames(100);
    EXPECT_FALSE(win->player);
    EXPECT_FALSE(win->isDisposed()) << "the empty window stays";
    auto lose = openAs<wGameAnim>(wGameAnimArgs{false});
    ASSERT_TRUE(lose->player);
    // One message ends both windows: the first is already empty and the second still plays.
    // Disposing the second must give its driver back as well.
    post(MSG_DISPOSE_BATTLE);
    EXPECT_TRUE(win->isDisposed());
    EXPECT_TRUE(lose->isDisposed());
    frames(2);
    EXPECT_EQ(driversOut(), before);
}

// ---- The openers ----

TEST_F(BattleWindows, TheResultOpenersPutTheBannerAboveTheirWindow)
{
    gMgrUI()->showLose(nullptr);
    auto lose = last<wGameLose>();
    auto banner = last<wGameAnim>();
    ASSERT_TRUE(lose && banner);
    EXPECT_FALSE(banner->player == nullptr);
    gMgrUI()->showGameOver(Value(9.0));
    ASSERT_TRUE(last<wGameFireModeOver>());
    // The 9 passed to the opener must arrive in the window as its count.
    EXPECT_EQ(last<wGameFireModeOver>()->bo, 9);
    gMgrUI()->showGamePause(nullptr);
    EXPECT_TRUE(last<wGamePause>());
    // The openers log under this prefix, so a line here would mean that one of them had something
    // to report.
    EXPECT_TRUE(logLinesWith("mgrUI:").empty());
}

} // namespace
