// The hero windows on the window harness: the roster, the hero info, combination and skill
// dialogs, the upgrade windows and the picker, opened from their argument structs as their
// openers open them, stepped, tapped and read back. Frames are kept in build/test-output
// (heroes_*.png).

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/protocol/GameProtocol.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/HeroFigure.h"
#include "games/ui/component/cMaterial.h"
#include "games/ui/component/cTowerBattle.h"
#include "games/ui/window/HeroWindowRules.h"
#include "games/ui/window/wCombined.h"
#include "games/ui/window/wSelectTower.h"
#include "games/ui/window/wSkill.h"
#include "games/ui/window/wTowerInfo.h"
#include "games/ui/window/wTowerNew.h"
#include "games/ui/window/wUpgradeNew.h"
#include "games/ui/window/wUpgradeSkillNew.h"
#include "games/ui/window/wUpgradeTowerNew.h"
#include "norva/util/MsgManager.h"
#include "support/UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

constexpr double SWORD = 1011001;  // group 1, sound set 600001
constexpr double SWORD2 = 1012001; // group 1, two stars, the same sound set
constexpr double SPEAR = 1021001;  // group 2, sound set 600002
constexpr double ARCHER = 1031001; // group 3

// The roster lives in the global tower manager, and the windows and this fixture work on the same
// hero records. Marks such as battle and material are therefore set on the records first and then
// announced by a bus message, in the order in which the picker hands heroes over.
class HeroWindows : public testing_support::UiHarness {
protected:
    // The roster of these hero data ids, indexes h1, h2 ..., each with its first skill.
    void giveRoster(std::initializer_list<double> ids)
    {
        auto records = Table::make();
        int i = 0;
        for (double id : ids) {
            ++i;
            const auto row = gfGetTower(Value(id)).asTable();
            // Lists count from 1, so this is the first skill. A hero id without a row or without
            // skills gets an empty skill id and is still added to the roster.
            const Value skill = row && row->table("skills") ? row->table("skills")->at(1) : Value();
            records->push(Value(Table::record(
                {{"DBId", Value(id)},
                 {"Exp", Value(10)},
                 {"Index", Value("h" + std::to_string(i))},
                 {"CreateTime", Value(0)},
                 {"Skills", Value(Table::list({Value(Table::record({{"DBId", skill}, {"Exp", Value(5)}}))}))}})));
        }
        // Goes through the manager's own receiver, so the windows get heroes built in the same way
        // as from a reply.
        gMgrTower()->receiveTowers(Value(records));
    }
    // A reference to the manager's list, so a mark set through it is seen by the open windows.
    // Keep a pointer to a hero, not its position, across anything that may refresh the list.
    std::vector<TowerItemPtr>& roster() { return gMgrTower()->towerList; }
    int posts(const char* id) const
    {
        int n = 0;
        for (const auto& p : busPosts())
            n += p.msgId == id ? 1 : 0;
        return n;
    }
    // Counts by command number, which tells the level upgrade and the skill upgrade apart.
    int requestsOf(int cmd) const
    {
        int n = 0;
        for (const auto& r : requests())
            n += r.cmd == cmd ? 1 : 0;
        return n;
    }
    template <class W> std::size_t openCount() const
    {
        std::size_t n = 0;
        for (const auto& w : gMgrUI()->openWindows())
            if (auto win = std::dynamic_pointer_cast<W>(w); win && !win->isDisposed())
                ++n;
        return n;
    }
    // A disposed window can still be in the manager's list, so it is skipped here. The last live
    // one in list order is returned, or null.
    template <class W> std::shared_ptr<W> lastOpen() const
    {
        std::shared_ptr<W> found;
        for (const auto& w : gMgrUI()->openWindows())
            if (auto win = std::dynamic_pointer_cast<W>(w); win && !win->isDisposed())
                found = win;
        return found;
    }
    // The list's widgets need not stand in screen order and some may be hidden. Only visible cards
    // are kept and sorted by their x, so index 0 is the leftmost card on the strip.
    static std::vector<std::shared_ptr<cTowerBattle>> cards(const wTowerNew& w)
    {
        std::vector<std::pair<double, std::shared_ptr<cTowerBattle>>> shown;
        for (const auto& widget : w.listTower->getWidgets())
            if (auto card = std::dynamic_pointer_cast<cTowerBattle>(widget); card && card->getVisible())
                shown.emplace_back(card->getFullLoc().first, card);
        std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::shared_ptr<cTowerBattle>> out;
        for (auto& [x, c] : shown)
            out.push_back(c);
        return out;
    }
    // The plain sum of the three channels. Two different colours with the same sum compare as
    // equal, so use it only where the places differ clearly.
    static double brightness(const testing_support::Pixel& p) { return p.r + p.g + p.b; }
};

} // namespace

TEST_F(HeroWindows, PlacingShowsTheStripAloneHandsOneHeroOverAboveTheLineAndClosesOnce)
{
    giveRoster({SWORD, SPEAR, ARCHER});
    auto w = std::dynamic_pointer_cast<wTowerNew>(open(wTowerNewArgs{Value(STATUS_BATTLE_READY)}));
    ASSERT_TRUE(w);
    frames(50); // the strip's 0.6 s slide, then the re-sort and its refresh
    EXPECT_EQ(w->componentTop->getLoc()[1], -heroWindows::PANEL_H) << "the panel stays off screen";
    EXPECT_NEAR(w->componentStrip->getLoc()[1], heroWindows::STRIP_Y, 0.5);
    EXPECT_TRUE(w->buttonConfirm->getVisible());
    const auto shown = cards(*w);
    // Three heroes still give six cards: the strip is filled up with empty records, and those must
    // come after the heroes.
    ASSERT_EQ(shown.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(heroWindows::isEmptyRecord(shown[i]->data), i >= 3) << i;
    const std::string count = w->labelNumber->getText();
    EXPECT_EQ(count.substr(0, 2), "3/") << count;
    EXPECT_FALSE(w->selected) << "placing selects nothing";
    capture("heroes_roster_placing.png");
    // 60 to the right of the card's left edge at height 600 lies on the card; (480, 300) lies
    // above the strip.
    const auto card = pixel(static_cast<int>(shown[0]->getFullLoc().first) + 60, 600);
    const auto above = pixel(480, 300);
    EXPECT_NE(brightness(card), brightness(above)) << "the strip is drawn over the bottom";

    // A drag below the line does nothing; the first step above hands over once.
    clearPosts();
    const double cx = shown[0]->getFullLoc().first + 60;
    // The stroke goes on for several steps above the line. Each of them could hand the hero over
    // again, so exactly one post shows that the first one settled it.
    stroke({{cx, 580.0}, {cx, 550.0}, {cx, 530.0}, {cx, 500.0}, {cx, 450.0}, {cx, 400.0}});
    frames(8);
    EXPECT_EQ(posts(MSG_CREATE_TOWER), 1);
    EXPECT_EQ(w->handOvers, 1);
    stroke({{cx, 580.0}, {cx, 450.0}, {cx, 400.0}});
    frames(8);
    EXPECT_EQ(posts(MSG_CREATE_TOWER), 1) << "the card stays still until it is bound again";

    // A placed hero is tapped, never dragged out.
    roster()[1]->baseLoc = Value(2);
    gMgrTower()->updateTowerById(roster()[1]->id);
    frames(6);
    clearPosts();
    // The cards are looked up again, because the update may have bound the heroes to other cards.
    const double px = cards(*w)[1]->getFullLoc().first + 60;
    // The same upward movement that handed over the first hero must post nothing for a placed one;
    // only the tap after it selects.
    stroke({{px, 580.0}, {px, 450.0}, {px, 400.0}});
    tap(px, 580);
    frames(8);
    EXPECT_EQ(posts(MSG_CREATE_TOWER), 0);
    EXPECT_EQ(posts(MSG_SELECT_TOWER), 1);

    // Confirm: one save, one notice, one disposal, whatever taps come while it slides out.
    clearPosts();
    tapCentre(*w->buttonConfirm);
    tapCentre(*w->buttonConfirm);
    // A third way to close comes on top of the two taps, and the closing notice must still be
    // posted once.
    norva::MsgManager::get().postMsg(MSG_CLOSE_READY);
    frames(60);
    EXPECT_EQ(posts(MSG_BATTLE_READY_CLOSE), 1);
    EXPECT_TRUE(w->isDisposed());
}

TEST_F(HeroWindows, ViewingSelectsTheFirstHeroShoutsPerSoundSetAndOpensACombination)
{
    giveRoster({SWORD2, SWORD, SPEAR});
    // Taken before the window opens, so the last check can show that each figure borrowed by the
    // panel was given back.
    const std::size_t heldBefore = heroFigure::held();
    auto w = std::dynamic_pointer_cast<wTowerNew>(open(wTowerNewArgs{Value(STATUS_TOWER_VIEW)}));
    ASSERT_TRUE(w);
    frames(50);
    EXPECT_NEAR(w->componentTop->getLoc()[1], 0, 0.5);
    EXPECT_FALSE(w->buttonConfirm->getVisible());
    ASSERT_TRUE(w->selected);
    // The two-star sword outranks the others, and the window selects the first hero without a tap.
    EXPECT_EQ(w->selected->DBId.asNumber(), SWORD2) << "star descending first";
    EXPECT_TRUE(w->heroPanel.player) << "the figure stands in the panel";
    EXPECT_EQ(w->heroPanel.componentStar->getChildren().size(), 2u);
    EXPECT_EQ(w->heroPanel.combinationIcons.size(), 1u) << "group 1 is in one combination";
    EXPECT_EQ(w->heroPanel.shoutsPlayed, 1);
    // The 10 is the experience that giveRoster writes into each record.
    EXPECT_EQ(w->heroPanel.expBar->getValue(), 10.0);
    capture("heroes_roster_viewing.png");
    const auto figure = pixel(210, 200);
    const auto panel = pixel(700, 40);
    EXPECT_NE(brightness(figure), brightness(panel));

    // Positions count from 1, and the shout counts are running totals. Opening the window already
    // made the first shout, so the first two steps stay at 1 and the spear raises it to 2.
    struct Step {
        int position;
        int shouts;
        const char* what;
    };
    const Step steps[] = {{1, 1, "the same record: nothing"},
                          {2, 1, "another hero of the same sound set: no new shout"},
                          {3, 2, "another sound set shouts"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // The message carries the hero record itself, so the selection below can be compared by
        // pointer.
        norva::MsgManager::get().postMsg(MSG_SELECT_TOWER, Value(roster()[static_cast<std::size_t>(s.position - 1)]));
        frames(8);
        EXPECT_EQ(w->heroPanel.shoutsPlayed, s.shouts);
        EXPECT_EQ(w->selected, roster()[static_cast<std::size_t>(s.position - 1)]);
    }
    EXPECT_EQ(w->heroPanel.combinationIcons.size(), 1u);

    tapCentre(*w->heroPanel.combinationIcons.front());
    frames(20);
    auto combined = lastOpen<wCombined>();
    ASSERT_TRUE(combined) << windowTrees();
    EXPECT_EQ(combined->members.size(), 2u) << "the spear's combination has two groups";
    // Disposed at once so that it does not lie over the back button tapped next.
    combined->dispose();
    frames(2);

    clearPosts();
    // The second tap arrives during the slide out and must not send a second notice.
    tapCentre(*w->heroPanel.buttonBack);
    tapCentre(*w->heroPanel.buttonBack);
    frames(60);
    EXPECT_EQ(posts(MSG_BATTLE_READY_CLOSE), 1) << "back in viewing closes and tells the hub once";
    EXPECT_TRUE(w->isDisposed());
    EXPECT_EQ(heroFigure::held(), heldBefore) << "every figure went back";
}

TEST_F(HeroWindows, ThePanelMessageShowsItWhilePlacingAndBackHidesItAgain)
{
    giveRoster({SWORD});
    auto w = std::dynamic_pointer_cast<wTowerNew>(open(wTowerNewArgs{Value(STATUS_BATTLE_READY)}));
    ASSERT_TRUE(w);
    frames(50);
    // Switches the open roster from placing to viewing over the bus: the panel comes down and
    // Confirm goes away.
    norva::MsgManager::get().postMsg(MSG_SHOW_PANEL);
    frames(50);
    EXPECT_EQ(w->status, STATUS_BATTLE_VIEW);
    EXPECT_FALSE(w->buttonConfirm->getVisible());
    EXPECT_NEAR(w->componentTop->getLoc()[1], 0, 0.5);
    // This would close the roster while placing. Here the panel is showing, so the message has to
    // be ignored.
    norva::MsgManager::get().postMsg(MSG_CLOSE_READY);
    frames(8);
    EXPECT_FALSE(w->isClosing()) << "closeReady closes only while placing";
    // Back has two meanings. In a roster opened for viewing it closes the window; here it only
    // hides the panel and returns to placing.
    tapCentre(*w->heroPanel.buttonBack);
    frames(40);
    EXPECT_EQ(w->status, STATUS_BATTLE_READY);
    EXPECT_TRUE(w->buttonConfirm->getVisible());
    EXPECT_FALSE(w->isDisposed()) << "back while the panel shows keeps the roster";
    clearPosts();
    norva::MsgManager::get().postMsg(MSG_CLOSE_READY);
    frames(60);
    EXPECT_TRUE(w->isDisposed());
    // Confirm posts this notice itself, but closing by the bus message does not, or the hub would
    // get it twice.
    EXPECT_EQ(posts(MSG_BATTLE_READY_CLOSE), 0) << "the hub posts its own";
}

TEST_F(HeroWindows, TheHeroInfoShowsTheRowOnceOpenedAndBackDuringTheOpeningClosesIt)
{
    auto w = std::dynamic_pointer_cast<wTowerInfo>(open(wTowerInfoArgs{Value(SWORD2)}));
    ASSERT_TRUE(w);
    // Three frames fall within the opening. The hero is selected at its end, so there is no figure
    // yet.
    frames(3);
    EXPECT_FALSE(w->heroPanel.player) << "selected once the opening ends";
    frames(45);
    EXPECT_TRUE(w->heroPanel.player);
    EXPECT_EQ(w->heroPanel.shoutsPlayed, 1);
    EXPECT_FALSE(w->heroPanel.expBar) << "no bar in the hero info";
    const std::string skill = w->heroPanel.labelSkill->getText();
    // The name and the description share one label, with a line break between them.
    EXPECT_NE(skill.find('\n'), std::string::npos) << "the skill's name and description: " << skill;
    EXPECT_EQ(w->heroPanel.combinationIcons.size(), 1u);
    capture("heroes_tower_info.png");
    // The height is 70 lower than the figure's point in the roster test, (210, 200).
    EXPECT_NE(brightness(pixel(210, 70 + 200)), brightness(pixel(700, 600)));
    // Read while the window shows its figure, so closing must lower the count by exactly one.
    const std::size_t held = heroFigure::held();
    tapCentre(*w->heroPanel.buttonBack);
    frames(40);
    EXPECT_TRUE(w->isDisposed());
    EXPECT_EQ(heroFigure::held(), held - 1);

    // Opened again: the new window shouts again; back during its opening leaves no selection.
    auto again = std::dynamic_pointer_cast<wTowerInfo>(open(wTowerInfoArgs{Value(SWORD2)}));
    frames(2);
    // Back comes before the hero is selected. The end of the opening must not select it
    // afterwards, so there is no shout at all.
    again->onClickBack(); // while the panel still grows
    frames(45);
    EXPECT_TRUE(again->isDisposed());
    EXPECT_EQ(again->heroPanel.shoutsPlayed, 0);

    // 42 has no hero row. The window opens with its titles but without a figure, and back still
    // closes it.
    auto unknown = std::dynamic_pointer_cast<wTowerInfo>(open(wTowerInfoArgs{Value(42)}));
    frames(45);
    EXPECT_FALSE(unknown->heroPanel.player);
    EXPECT_FALSE(unknown->heroPanel.labelDescTitle->getText().empty()) << "the titles stay";
    tapCentre(*unknown->heroPanel.buttonBack);
    frames(40);
    EXPECT_TRUE(unknown->isDisposed());
}

TEST_F(HeroWindows, TheCombinationShowsItsMembersInOrderAndOpensEmptyWithoutARow)
{
    // The window is given the row itself and not an id, so the test fetches it first and stops if
    // the table does not have it.
    const Value row = gfGetData(Value(DATA_KEY_TOWER_GROUP), Value(3600003));
    ASSERT_TRUE(row.isTable());
    auto w = std::dynamic_pointer_cast<wCombined>(open(wCombinedArgs{row, Value(2)}));
    ASSERT_TRUE(w);
    frames(30);
    ASSERT_EQ(w->members.size(), 3u);
    // Written as i + 1 < size because size - 1 on an empty unsigned count would wrap round to a
    // huge number.
    for (std::size_t i = 0; i + 1 < w->members.size(); ++i)
        EXPECT_LT(w->members[i]->getFullLoc().first, w->members[i + 1]->getFullLoc().first);
    EXPECT_EQ(w->members[0]->getName(), "member_5");
    EXPECT_EQ(w->members[2]->getName(), "member_7");
    EXPECT_FALSE(w->labelDesc->getText().empty());
    capture("heroes_combined.png");
    // 65 in and down from the corner lies on the middle member's picture; (5, 5) is the corner of
    // the view.
    const auto m = w->members[1]->getFullLoc();
    EXPECT_NE(brightness(pixel(static_cast<int>(m.first) + 65, static_cast<int>(m.second) + 65)),
              brightness(pixel(5, 5)));
    // The handler takes an event by reference. The temporary one lives until the end of this
    // statement, which covers the call.
    w->onClickButtonClose(*std::make_unique<norva::Event>("click"));
    frames(45);
    EXPECT_TRUE(w->isDisposed());

    // An empty row is logged and gives a window without members instead of a failure to open.
    auto bare = std::dynamic_pointer_cast<wCombined>(open(wCombinedArgs{Value(), Value(1)}));
    ASSERT_TRUE(bare);
    frames(20);
    EXPECT_TRUE(bare->members.empty());
    EXPECT_FALSE(logLinesWith("no combination row").empty());
}

TEST_F(HeroWindows, TheSkillDialogBreaksItsDescriptionAndFallsBackToTheFirstSkillSlot)
{
    // In the source "\\n" is two characters, a backslash and an n, as the tables hold it. The
    // function turns each such pair into one real line break and leaves a backslash without an n
    // as it is.
    EXPECT_EQ(wSkill::lineBreaks("one\\ntwo\\nthree"), "one\ntwo\nthree");
    EXPECT_EQ(wSkill::lineBreaks("a\\"), "a\\") << "a lone backslash stays";
    const auto row = gfGetData(Value(DATA_KEY_ITEM), Value(10022)).asTable();
    ASSERT_TRUE(row);
    auto w = std::dynamic_pointer_cast<wSkill>(open(wSkillArgs{Value(10022)}));
    ASSERT_TRUE(w);
    frames(30);
    EXPECT_EQ(w->labelDesc->getText(), wSkill::lineBreaks(row->string("desc")));
    capture("heroes_skill.png");
    w->dispose();

    // Opened without an id, the dialog shows the item named by a game constant, and the test looks
    // up the same one.
    auto slot = std::dynamic_pointer_cast<wSkill>(open(wSkillArgs{}));
    frames(10);
    const auto first = gfGetData(Value(DATA_KEY_ITEM), constValue("drop_ITEM_SK_ELE")).asTable();
    ASSERT_TRUE(first);
    // Searched for and not compared, so the label may hold more than the bare name.
    EXPECT_NE(slot->labelName->getText().find(first->string("name")), std::string::npos);
    slot->dispose();

    auto unknown = std::dynamic_pointer_cast<wSkill>(open(wSkillArgs{Value(42)}));
    frames(10);
    EXPECT_EQ(unknown->labelName->getText(), "");
    EXPECT_EQ(unknown->labelDesc->getText(), "");
}

TEST_F(HeroWindows, TheUpgradeBaseOpensWithItsFrameAndNothingToDo)
{
    auto w = std::dynamic_pointer_cast<wUpgradeNew>(open(wUpgradeNewArgs{}));
    ASSERT_TRUE(w);
    frames(20);
    EXPECT_FALSE(w->buttonUpgrade->isEnabled());
    EXPECT_FALSE(w->buttonSelectMaterial->isEnabled());
    // The button is disabled, so a tap on it must not send an upgrade.
    tapCentre(*w->buttonUpgrade);
    frames(8);
    EXPECT_TRUE(requests().empty() || requestsOf(CMD_VELKIN_UPGRADE) == 0);
}

TEST_F(HeroWindows, TheLevelUpgradeFollowsItsMainHeroMaterialsAndTheServersReply)
{
    // The baseline for the end of the test, where the main hero's and the material cards' figures
    // must all be back.
    const std::size_t heldBefore = heroFigure::held();
    requestPlayer();
    // Heroes on the local server: draws for gold until there are four.
    for (int i = 0; i < 6 && roster().size() < 4; ++i) {
        reqMsgFunc_getLottery(lottery_PAY_GOLD);
        frames(30);
    }
    ASSERT_GE(roster().size(), 3u) << "the server's draws gave heroes";
    auto w = std::dynamic_pointer_cast<wUpgradeTowerNew>(open(wUpgradeTowerNewArgs{}));
    ASSERT_TRUE(w);
    frames(30);
    capture("heroes_upgrade_empty.png");
    EXPECT_FALSE(w->buttonUpgrade->isEnabled());
    EXPECT_FALSE(w->buttonSelectMaterial->isEnabled());

    // A shared pointer of the test's own, so the record stays valid when the reply changes the
    // roster.
    const TowerItemPtr main = roster()[0];
    main->battle = true;
    norva::MsgManager::get().postMsg(MSG_SELECT_TOWER, Value(main));
    frames(8);
    EXPECT_EQ(w->selectData, main);
    EXPECT_TRUE(w->player);
    EXPECT_FALSE(w->buttonSelect->getVisible());
    EXPECT_TRUE(w->buttonSelectMaterial->isEnabled());
    capture("heroes_upgrade_main.png");

    auto list = Table::make();
    for (std::size_t i = 1; i <= 2; ++i) {
        // The mark is set on the record first, then the whole list is sent in one message.
        roster()[i]->material = true;
        list->push(Value(roster()[i]));
    }
    norva::MsgManager::get().postMsg(MSG_SELECT_MATERIAL, Value(list));
    frames(8);
    // What each hero carries is worked out by the same rule that the window uses, and the cost is
    // taken from the sum: with 30 and 50 the panel shows 80 and the price of 80.
    const double exp = heroWindows::carriedExp(*roster()[1], UPGRADE_TYPE_LEVEL) +
                       heroWindows::carriedExp(*roster()[2], UPGRADE_TYPE_LEVEL);
    EXPECT_DOUBLE_EQ(w->upgradeExp, exp);
    EXPECT_EQ(w->panelExp->shownText(), norva::toText(Value(exp)));
    EXPECT_EQ(w->panelGold->shownText(), norva::toText(Value(heroWindows::upgradeCost(exp, UPGRADE_TYPE_LEVEL))));
    EXPECT_TRUE(w->buttonUpgrade->isEnabled());
    capture("heroes_upgrade_materials.png");

    // The same main hero again keeps the materials.
    norva::MsgManager::get().postMsg(MSG_SELECT_TOWER, Value(main));
    frames(8);
    EXPECT_EQ(w->material.size(), 2u);

    // Upgrade twice before the reply: one request, the materials reset at once.
    const std::string mainIndex = main->Index;
    const double goldBefore = gfGetBaseInfo()->number("gold");
    // The heroes come from draws, so a material may have a higher level or more stars than the
    // main hero. The window asks first in that case, and the test has to answer; otherwise the
    // first tap sends at once.
    const bool stronger = roster()[1]->level.asNumber() > main->level.asNumber() ||
                          roster()[1]->star.asNumber() > main->star.asNumber() ||
                          roster()[2]->level.asNumber() > main->level.asNumber() ||
                          roster()[2]->star.asNumber() > main->star.asNumber();
    tapCentre(*w->buttonUpgrade);
    if (stronger) {
        frames(20);
        // Confirms the question over the bus, as the tap alone sent nothing.
        norva::MsgManager::get().postMsg(MSG_UPGRADE);
    }
    // The materials were reset when the request went out, so this tap has nothing left to send.
    tapCentre(*w->buttonUpgrade);
    frames(60);
    EXPECT_EQ(requestsOf(CMD_VELKIN_UPGRADE), 1);
    EXPECT_TRUE(w->material.empty());
    EXPECT_FALSE(roster().empty());
    EXPECT_FALSE(logLinesWith("wUpgradeTowerNew: upgrade request").empty());
    // The price is rounded up to whole gold: a cost of 12.5 takes 13.
    EXPECT_EQ(gfGetBaseInfo()->number("gold"), goldBefore - std::ceil(heroWindows::upgradeCost(exp, UPGRADE_TYPE_LEVEL)));
    ASSERT_TRUE(w->selectData);
    EXPECT_EQ(w->selectData->Index, mainIndex) << "the main hero followed by its Index";
    EXPECT_NE(windowTrees().find("\"wMsgBox\""), std::string::npos) << "the reply's tip box";
    w->dispose();
    frames(2);
    EXPECT_EQ(heroFigure::held(), heldBefore) << "the main hero's and the cards' figures went back";
}

TEST_F(HeroWindows, TheSkillUpgradeTipsWithoutMaterialSendsAndStaysUsableWithoutAnswer)
{
    requestPlayer(); // the player's gold
    giveRoster({ARCHER, SWORD, SWORD2});
    auto w = std::dynamic_pointer_cast<wUpgradeSkillNew>(open(wUpgradeSkillNewArgs{}));
    ASSERT_TRUE(w);
    frames(30);
    // The result is read without a check for "not found", so the id must be in the roster.
    // Searching by id keeps the test free of the order in which the manager lists the heroes.
    const auto find = [this](double id) {
        return *std::find_if(roster().begin(), roster().end(),
                             [id](const TowerItemPtr& h) { return h->DBId.asNumber() == id; });
    };
    // As the picker hands them over: the main hero carries the battle mark.
    const TowerItemPtr archer = find(ARCHER);
    archer->battle = true;
    norva::MsgManager::get().postMsg(MSG_SELECT_TOWER, Value(archer));
    frames(8);
    // The archer is alone in group 3, so choosing it raises the tip by itself, before any material
    // is asked for.
    EXPECT_EQ(w->noMaterialTips, 1) << "no other hero of the archer's group";
    EXPECT_NE(w->labelName->getText(), "");
    capture("heroes_upgrade_skill.png");

    // Group 1 has a second hero, so the tip count stays at 1. The archer's mark must go, since
    // only one hero may be the main one.
    const TowerItemPtr sword = find(SWORD);
    sword->battle = true;
    norva::MsgManager::get().postMsg(MSG_SELECT_TOWER, Value(sword));
    frames(8);
    EXPECT_FALSE(archer->battle) << "the previous main hero loses its mark";
    EXPECT_EQ(w->noMaterialTips, 1) << "another sword is there";
    w->onClickSelectMaterial();
    frames(6);
    auto picker = lastOpen<wSelectTower>();
    ASSERT_TRUE(picker);
    // The roster has three heroes. The archer is of another group and the sword is the main hero,
    // which leaves the two-star sword.
    ASSERT_EQ(picker->offered.size(), 1u) << "only the sword's group, never the main hero";
    picker->selectItem(picker->offered[0], true);
    picker->onClickConfirm();
    frames(8);
    ASSERT_EQ(w->material.size(), 1u);
    // Nothing is sent yet, because the material has two stars. The request follows only when the
    // question is confirmed by the message below.
    w->onClickUpgrade();
    frames(6);
    EXPECT_EQ(requestsOf(CMD_SKILL_UPGRADE), 0) << "a two-star material asks first";
    norva::MsgManager::get().postMsg(MSG_UPGRADE);
    frames(30);
    EXPECT_EQ(requestsOf(CMD_SKILL_UPGRADE), 1);
    EXPECT_TRUE(w->material.empty());
    EXPECT_FALSE(w->isDisposed());
    // The window must not wait for a reply: the material is cleared on sending and the next one
    // can be chosen at once.
    EXPECT_TRUE(w->buttonSelectMaterial->isEnabled()) << "no answer leaves it usable";
    EXPECT_FALSE(logLinesWith("wUpgradeSkillNew: upgrade request").empty());
    w->dispose();
    frames(2);
}

TEST_F(HeroWindows, ThePickerGreysAtTheLimitUndoesAndBackRestoresTheOpeningMarks)
{
    // Eight heroes of which one is the main hero, so seven are offered as material.
    giveRoster({SWORD, SWORD, SWORD, SWORD, SWORD, SWORD, SWORD, SPEAR});
    const int limit = heroWindows::materialLimit();
    // The limit has to be below the seven offered. Otherwise no card would be left over to turn
    // grey.
    ASSERT_LT(limit, 7);
    roster()[0]->battle = true;
    roster()[1]->material = true;
    auto w = std::dynamic_pointer_cast<wSelectTower>(
        open(wSelectTowerArgs{Value(UPGRADE_TYPE_LEVEL), Value(SELECT_VELKIN_TYPE_MATERIAL), Value()}));
    ASSERT_TRUE(w);
    frames(8);
    EXPECT_EQ(w->offered.size(), 7u);
    EXPECT_EQ(w->selectMaterial.size(), 1u) << "the material marked before is chosen";
    EXPECT_DOUBLE_EQ(w->selectExp, heroWindows::carriedExp(*roster()[1], UPGRADE_TYPE_LEVEL));
    // Starts at 2 because hero 0 is the main one and hero 1 is already chosen by its mark. It ends
    // as soon as the limit is reached.
    for (int i = 2; static_cast<int>(w->selectMaterial.size()) < limit; ++i)
        w->selectItem(roster()[static_cast<std::size_t>(i)], true);
    frames(2);
    EXPECT_TRUE(w->notClick);
    int greyed = 0;
    // Hidden cards and cards without a hero are passed over, so only a real hero that can no
    // longer be chosen counts as grey.
    for (const auto& widget : w->listMaterial->getWidgets())
        if (auto card = std::dynamic_pointer_cast<cMaterial>(widget); card && card->getVisible() && card->data)
            greyed += card->isCardEnabled() ? 0 : 1;
    EXPECT_GT(greyed, 0);
    capture("heroes_picker_limit.png");
    // Taking one hero back goes below the limit, and every card with a hero must be usable again.
    w->selectItem(roster()[2], false);
    frames(2);
    EXPECT_FALSE(w->notClick);
    for (const auto& widget : w->listMaterial->getWidgets())
        if (auto card = std::dynamic_pointer_cast<cMaterial>(widget); card && card->data) {
            EXPECT_TRUE(card->isCardEnabled());
        }
    w->onClickBack();
    frames(2);
    EXPECT_TRUE(w->isDisposed());
    // All choices made in the picker are undone, but the mark that hero 1 had at the opening
    // stays, so going back does not lose the earlier choice.
    for (std::size_t i = 0; i < roster().size(); ++i)
        EXPECT_EQ(roster()[i]->material, i == 1) << i;
    EXPECT_TRUE(roster()[0]->battle);

    // Main mode: one main hero; a confirm with none posts "selectTower" with nothing, once.
    auto main = std::dynamic_pointer_cast<wSelectTower>(
        open(wSelectTowerArgs{Value(UPGRADE_TYPE_LEVEL), Value(SELECT_VELKIN_TYPE_MAIN), Value()}));
    frames(2);
    // Here every hero is offered, the present main hero included, and that one is preselected by
    // its battle mark.
    EXPECT_EQ(main->offered.size(), roster().size());
    EXPECT_EQ(main->selectVelKin, roster()[0]);
    // The mark moves at the moment of choosing, not at the confirm: the old main hero loses it and
    // the new one gets it.
    main->selectItem(roster()[3], true);
    EXPECT_FALSE(roster()[0]->battle);
    EXPECT_TRUE(roster()[3]->battle);
    main->selectItem(roster()[3], false);
    clearPosts();
    main->onClickConfirm();
    // The second call finds the window already done, so the empty choice is posted once.
    main->onClickConfirm();
    frames(8);
    EXPECT_EQ(posts(MSG_SELECT_TOWER), 1);
    EXPECT_TRUE(main->isDisposed());
    // Neither wording may appear in the log, so each one is searched for by itself.
    EXPECT_TRUE(logLinesWith("already held").empty() && logLinesWith("holds it").empty());
}
