// The mode choice, the level grid, the endless introduction and the chapter unlock dialog on
// the real boot's data set, records and local server: the endless gate, the grid's start page,
// page display and taps by chapter state, the level text and the battle it opens, and a chapter
// bought open through the server (the shared store row left as the data set gives it). Frames:
// build/test-output/levels_*.png.

#include "games/data/UnlockLevelConfig.h"
#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrUI.h"
#include "games/protocol/GameProtocol.h"
#include "games/scenes/ScenePlay.h"
#include "games/server/VelkinServer.h"
#include "games/server/VelkinUser.h"
#include "games/ui/window/LevelRules.h"
#include "games/ui/window/wFireMode.h"
#include "games/ui/window/wLevelChooseNew.h"
#include "games/ui/window/wModeChoose.h"
#include "games/ui/window/wToast.h"
#include "games/ui/window/wUnlockLevel.h"
#include "norva/lang/string.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"
#include "support/UiHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

class LevelWindows : public testing_support::UiHarness {
protected:
    void TearDown() override
    {
        play_fire_mode_for_free_ = false;
        HAS_TIP_PACKAGE_FULL = false;
        UiHarness::TearDown();
    }
    template <class W> std::shared_ptr<W> last() const
    {
        std::shared_ptr<W> found;
        for (const auto& w : gMgrUI()->openWindows())
            if (auto t = std::dynamic_pointer_cast<W>(w); t && !t->isDisposed())
                found = t;
        return found;
    }
    // The player's mission records, on the client and on the server alike: the first `count`
    // missions from `first`, each won with `star` stars.
    void won(long long first, int count, int star)
    {
        auto list = Table::make();
        for (int i = 0; i < count; ++i) {
            const auto id = static_cast<std::int32_t>(first + i);
            list->push(Value(Table::record({{"Id", Value(id)}, {"Star", Value(star)}})));
            if (auto& user = gServerUser()) {
                Mission m;
                m.Id = id;
                m.Star = star;
                user->Missions[id] = m;
            }
        }
        gfSetMissionData(Value(list));
    }
    std::shared_ptr<wLevelChooseNew> openGrid()
    {
        auto grid = std::dynamic_pointer_cast<wLevelChooseNew>(gMgrUI()->showLevelChoose(scene));
        frames(40);
        return grid;
    }
    // The cell showing the mission, or nothing.
    static std::shared_ptr<cLevel> cellOf(wLevelChooseNew& grid, double missionId)
    {
        for (const auto& slot : grid.listLevel->getItems())
            if (slot->data.isTable() && slot->data.asTable()->number("id") == missionId)
                return std::dynamic_pointer_cast<cLevel>(slot->ui);
        return nullptr;
    }
    // Frames until the condition holds (at most n).
    bool until(const std::function<bool()>& condition, int n = 300)
    {
        for (int i = 0; i < n && !condition(); ++i)
            frames(1);
        return condition();
    }
    bool sent(int cmd) const
    {
        for (const auto& r : requests())
            if (r.cmd == cmd)
                return true;
        return false;
    }
    // Back to the harness's scene after a battle opened.
    void backToHarness()
    {
        scene = norva::DisplayObject::make<testing_support::HarnessScene>();
        openScene("ui_harness", scene);
    }
};

} // namespace

TEST_F(LevelWindows, TheModeChoiceShowsItsRunAndWaveAndGatesTheEndlessMode)
{
    auto mode = std::dynamic_pointer_cast<wModeChoose>(gMgrUI()->showModeChoose(scene));
    ASSERT_TRUE(mode);
    frames(40);
    EXPECT_EQ(mode->maxLevelIndex, 1) << "a new player";
    EXPECT_EQ(mode->labelLevel->getText(), "1");
    EXPECT_EQ(mode->labelWave->getText(), "0");
    // The two buttons, 389 wide and 50 apart, centred.
    const auto [lx, ly] = mode->buttonLevel->getFullPos();
    const auto [fx, fy] = mode->buttonFire->getFullPos();
    EXPECT_DOUBLE_EQ(lx, 66);
    EXPECT_DOUBLE_EQ(fx, 505);
    EXPECT_DOUBLE_EQ(ly, fy);
    capture("levels_mode_choose.png");
    EXPECT_GT(pixel(100, 320).g, pixel(100, 320).r) << "the level button's green";
    EXPECT_GT(pixel(540, 320).r, pixel(540, 320).g) << "the endless button's red";
    mode->dispose();

    struct Gate {
        const char* what;
        int open;
        bool forFree, enabled;
    };
    const Gate gates[] = {
        {"eight open", 8, false, false},
        {"nine open", 9, false, true},
        {"eight open and the developer switch", 8, true, true},
    };
    for (const auto& g : gates) {
        SCOPED_TRACE(g.what);
        gfInitLevelData();
        won(70001, g.open - 1, 2);
        won(70001 + g.open - 1, 1, 0);
        play_fire_mode_for_free_ = g.forFree;
        auto m = std::dynamic_pointer_cast<wModeChoose>(gMgrUI()->showModeChoose(scene));
        frames(40);
        EXPECT_EQ(m->maxLevelIndex, g.open);
        tapCentre(*m->buttonFire);
        frames(40);
        auto fire = last<wFireMode>();
        ASSERT_TRUE(fire);
        EXPECT_EQ(fire->enabled, g.enabled);
        EXPECT_EQ(fire->buttonEnter->isEnabled(), g.enabled);
        EXPECT_FALSE(m->isDisposed()) << "the mode choice stays under the introduction";
        capture(g.enabled ? "levels_fire_mode_enabled.png" : "levels_fire_mode_disabled.png");
        // The disabled Enter opens nothing.
        if (!g.enabled) {
            tapCentre(*fire->buttonEnter);
            frames(4);
            EXPECT_EQ(norva::SceneManager::get().getCurrentScene(), norva::ScenePtr(scene));
        }
        fire->dispose();
        m->dispose();
    }
}

TEST_F(LevelWindows, EnterOpensTheEndlessBattleOnce)
{
    auto fire = std::dynamic_pointer_cast<wFireMode>(open(wFireModeArgs{true}));
    frames(40);
    tapCentre(*fire->buttonEnter);
    auto battle = std::dynamic_pointer_cast<ScenePlay>(norva::SceneManager::get().getCurrentScene());
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->levelId, 70301);
    EXPECT_EQ(battle->gameMode, std::optional<int>(GAME_MODE_FIRE));
    EXPECT_TRUE(fire->isDisposed()) << "gone with the hub's scene";
    backToHarness();
}

TEST_F(LevelWindows, TheGridOpensOnTheFirstLevelToPlayAndShowsItsPage)
{
    // A new player: the first mission open, nothing won.
    won(70001, 1, 0);
    HAS_TIP_PACKAGE_FULL = true;
    auto grid = std::dynamic_pointer_cast<wLevelChooseNew>(gMgrUI()->showLevelChoose(scene));
    ASSERT_TRUE(grid);
    EXPECT_FALSE(HAS_TIP_PACKAGE_FULL) << "cleared when the grid opens";
    EXPECT_FALSE(grid->bound) << "bound once the opening animation ends";
    EXPECT_EQ(grid->listLevel->getWidgetCount(), 0u);
    frames(40);
    ASSERT_TRUE(grid->bound);
    EXPECT_EQ(grid->curPage, 1);
    EXPECT_EQ(grid->labelLevel->getText(), "1");
    EXPECT_EQ(grid->panelStar->shownText(), "0/30");
    ASSERT_TRUE(grid->pageMark->getMaxPage());
    EXPECT_EQ(*grid->pageMark->getMaxPage(), 7);
    auto first = cellOf(*grid, 70001);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isUnlock());
    EXPECT_EQ(first->numberText(), "1");
    auto second = cellOf(*grid, 70002);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isUnlock());
    capture("levels_grid_page1.png");

    // A locked level of the first chapter: nothing, no toast, and its padlock stays in view.
    tapCentre(*second);
    frames(10);
    EXPECT_FALSE(second->isActived());
    EXPECT_FALSE(last<wToast>());
    EXPECT_FALSE(last<wUnlockLevel>());
    grid->dispose();

    // Chapter 1 won, three stars each: the grid opens on page 2 with its first level in view.
    won(70001, 10, 3);
    won(70011, 1, 0);
    auto again = openGrid();
    EXPECT_EQ(again->curPage, 2);
    EXPECT_EQ(again->labelLevel->getText(), "2");
    EXPECT_EQ(again->panelStar->shownText(), "0/30");
    EXPECT_EQ(again->pageMark->getPage(), std::optional<double>(2));
    auto eleventh = cellOf(*again, 70011);
    ASSERT_TRUE(eleventh);
    EXPECT_TRUE(eleventh->isUnlock());
    capture("levels_grid_page2.png");
    // Back to page 1 by the page's own scroll: the page display follows.
    again->listLevel->focusItemByIndex(1, 0.0);
    frames(2);
    EXPECT_EQ(again->curPage, 1);
    EXPECT_EQ(again->panelStar->shownText(), "30/30");
    again->dispose();

    // An empty level list: an empty grid on page 1 without stars.
    auto empty = std::dynamic_pointer_cast<wLevelChooseNew>(open(wLevelChooseNewArgs{Table::make()}));
    frames(40);
    EXPECT_TRUE(empty->bound);
    EXPECT_EQ(empty->curPage, 1);
    EXPECT_EQ(empty->panelStar->shownText(), "0/30");
    EXPECT_EQ(empty->listLevel->getWidgetCount(), 0u);
}

TEST_F(LevelWindows, ALockedTapShowsTheToastOrTheDialogByTheChapterState)
{
    // Chapter 1 won with 2 stars a level (20, short of chapter 2's 26), chapter 2 not open.
    won(70001, 10, 2);
    auto grid = openGrid();
    ASSERT_EQ(grid->curPage, 2);
    auto twelfth = cellOf(*grid, 70012);
    ASSERT_TRUE(twelfth);
    tapCentre(*twelfth);
    frames(40);
    auto dialog = last<wUnlockLevel>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->missionId, 70011);
    EXPECT_EQ(grid->selectUnlockMission, std::optional<double>(70011));
    const std::string stars = norva::lstring::format(gMgrText()->getText(50), {Value(26), Value(6)}).value();
    const std::string price = norva::lstring::format(gMgrText()->getText(51), {Value(15)}).value();
    EXPECT_EQ(dialog->labelStar->getText(), "<black>" + stars + "</>");
    EXPECT_EQ(dialog->labelPrice->getText(), "<black>" + price + "</>");
    EXPECT_EQ(dialog->Price, 15);
    capture("levels_unlock.png");
    tapCentre(*dialog->kownButton);
    frames(30);
    EXPECT_TRUE(dialog->isDisposed());
    EXPECT_FALSE(grid->isDisposed());

    // A level of chapter 3 while chapter 2's last has no record: the toast.
    grid->listLevel->focusItemByIndex(21, 0.0);
    frames(2);
    auto chapter3 = cellOf(*grid, 70021);
    ASSERT_TRUE(chapter3);
    tapCentre(*chapter3);
    frames(4);
    auto toast = last<wToast>();
    ASSERT_TRUE(toast);
    EXPECT_FALSE(last<wUnlockLevel>());
}

TEST_F(LevelWindows, AnOpenLevelStartsItsBattleWithTheLevelText)
{
    won(70001, 13, 1);
    auto grid = openGrid();
    ASSERT_EQ(grid->curPage, 2);
    auto third = cellOf(*grid, 70013);
    ASSERT_TRUE(third);
    ASSERT_TRUE(third->isUnlock());
    tapCentre(*third);
    EXPECT_EQ(gCurGameData().curLevel, "2-3");
    EXPECT_EQ(grid->selectId, std::optional<double>(70013));
    auto battle = std::dynamic_pointer_cast<ScenePlay>(norva::SceneManager::get().getCurrentScene());
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->levelId, 70013);
    EXPECT_FALSE(battle->gameMode);
    backToHarness();

    // "confrimPlay" starts the chosen level with the bag warning marked confirmed.
    auto grid2 = openGrid();
    grid2->selectId = 70002;
    norva::MsgManager::get().postMsg(MSG_CONFRIM_PLAY);
    ASSERT_TRUE(until(
        [] {
            return std::dynamic_pointer_cast<ScenePlay>(norva::SceneManager::get().getCurrentScene()) !=
                   nullptr;
        },
        20));
    EXPECT_TRUE(HAS_TIP_PACKAGE_FULL);
    EXPECT_EQ(std::dynamic_pointer_cast<ScenePlay>(norva::SceneManager::get().getCurrentScene())->levelId,
              70002);
    backToHarness();
}

// The unlock dialog's purchase: the chapter's first mission goes with it, the server charges the
// chapter's price from its own table, the grid asks for the mission on "paySuccess" of the row,
// and level 11 opens. The shared store row keeps the data set's price.
TEST_F(LevelWindows, AChapterBoughtOpenThroughTheServer)
{
    requestPlayer();
    won(70001, 10, 2);
    const Value rowPrice = gfGetStoreData(Value(1008)).asTable()->get("Price");
    const double diamonds = gfGetBaseInfo()->number("diamond");
    ASSERT_GE(diamonds, 15) << "the new player can pay";
    auto grid = openGrid();
    auto eleventh = cellOf(*grid, 70011);
    ASSERT_TRUE(eleventh);
    EXPECT_FALSE(eleventh->isUnlock());
    tapCentre(*eleventh);
    frames(40);
    auto dialog = last<wUnlockLevel>();
    ASSERT_TRUE(dialog);
    clearPosts();

    // A purchase of another row does not unlock anything.
    norva::MsgManager::get().postMsg(MSG_PAY_SUC, Value(5));
    frames(20);
    EXPECT_FALSE(sent(CMD_MISSION_UNLOCK));

    tapCentre(*dialog->unlockButton);
    frames(1);
    EXPECT_TRUE(dialog->isClosing()) << "closed at once, before the answer";
    tapCentre(*dialog->unlockButton);
    ASSERT_TRUE(until([&] {
        auto c = cellOf(*grid, 70011);
        return c && c->isUnlock();
    })) << "level 11 never opened";
    bool paid = false;
    for (const auto& p : busPosts())
        paid = paid || (p.msgId == MSG_PAY_SUC && !p.args.empty() && p.args[0] == Value(1008));
    EXPECT_TRUE(paid);
    ASSERT_TRUE(sent(CMD_MISSION_UNLOCK));
    bool buyNamesTheChapter = false;
    int buys = 0;
    for (const auto& r : requests())
        buys += r.cmd == CMD_BUY_ITEM ? 1 : 0;
    EXPECT_EQ(buys, 1) << "a second tap while closing buys nothing";
    for (const auto& r : requests())
        if (r.cmd == CMD_BUY_ITEM && r.data.isTable())
            buyNamesTheChapter = r.data.asTable()->get(FIELD_MISSION_ID) == Value(70011) &&
                                 r.data.asTable()->get(FIELD_STORE_ID) == Value(1008);
    EXPECT_TRUE(buyNamesTheChapter);
    EXPECT_EQ(gfGetBaseInfo()->number("diamond"), diamonds - UnlockLevelConfig().price[1]);
    EXPECT_EQ(gServerUser()->Diamond, diamonds - 15);
    EXPECT_EQ(gfGetStoreData(Value(1008)).asTable()->get("Price"), rowPrice) << "the row is left alone";
    EXPECT_TRUE(gfGetMissionData()->get(Value(70011)).isTable());
}

// Taps the grid must not act on: a level tapped before the cells are bound, a second tap while the
// first level's battle opens, and a record without its unlock flag (shown locked, logged).
TEST_F(LevelWindows, EarlyDoubleAndFlaglessTapsStartAtMostOneBattle)
{
    won(70001, 3, 1);
    auto grid = std::dynamic_pointer_cast<wLevelChooseNew>(gMgrUI()->showLevelChoose(scene));
    ASSERT_TRUE(grid);
    ASSERT_FALSE(grid->bound);
    auto early = cLevel::create(Table::record({{"groupId", Value(RADIO_GROUP_LEVEL_ID)}}));
    early->setInfo(Value(Table::record({{"id", Value(70001)}, {"unlock", Value(true)}})));
    grid->onClickLevel(*early);
    EXPECT_EQ(norva::SceneManager::get().getCurrentScene(), norva::ScenePtr(scene)) << "nothing before binding";
    EXPECT_FALSE(grid->selectId);

    frames(40);
    auto first = cellOf(*grid, 70001);
    ASSERT_TRUE(first);
    grid->onClickLevel(*first);
    auto battle = norva::SceneManager::get().getCurrentScene();
    ASSERT_TRUE(std::dynamic_pointer_cast<ScenePlay>(battle));
    grid->onClickLevel(*first);
    EXPECT_EQ(norva::SceneManager::get().getCurrentScene(), battle) << "one scene change";
    backToHarness();

    // A record without its unlock flag: a padlock, a warning, and a tap that opens nothing.
    auto levels = Table::list(
        {Value(Table::record({{"id", Value(70001)}, {"unlock", Value(true)}, {"name", Value("1")}})),
         Value(Table::record({{"id", Value(70002)}, {"name", Value("2")}}))});
    auto bare = std::dynamic_pointer_cast<wLevelChooseNew>(open(wLevelChooseNewArgs{levels}));
    frames(40);
    EXPECT_FALSE(logLinesWith("without unlock").empty());
    auto flagless = cellOf(*bare, 70002);
    ASSERT_TRUE(flagless);
    EXPECT_FALSE(flagless->isUnlock());
    tapCentre(*flagless);
    frames(10);
    EXPECT_EQ(norva::SceneManager::get().getCurrentScene(), norva::ScenePtr(scene));
    EXPECT_FALSE(flagless->isActived());
    EXPECT_FALSE(last<wUnlockLevel>());
}
