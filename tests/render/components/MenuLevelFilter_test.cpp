// The hub's menu button, the combination row, the level cells, the world map's level button,
// the sort filter and its items (the tab buttons' class) and the login field, on the real boot.

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/_GVar.h"
#include "games/ui/component/ComponentClasses.h"
#include "games/ui/component/cCombined.h"
#include "games/ui/component/cFilter.h"
#include "games/ui/component/cLevel.h"
#include "games/ui/component/cLevelChoose.h"
#include "games/ui/component/cLoginEdit.h"
#include "games/ui/component/cMainMenu.h"
#include "support/StandInWindows.h"
#include "support/UiHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

// The tests place widgets, drive them by setters or taps, and read back pictures, positions and
// bus posts. Time passes only through frames(), so a slide or bounce can be looked at halfway; the
// frame counts are chosen to fall inside or well past a movement.
class MenuLevelFilter : public testing_support::UiHarness {
protected:
    norva::TablePtr menuRow(double id)
    {
        // Returns the row as a table; the test that uses it asserts that its two rows exist before
        // binding them.
        return gfGetMainMenu().get(Value(id)).asTable();
    }
};

// Two rows are needed: row 1 without an animation and row 4 with one. Binding them in turn shows
// when a driver is created, replaced or left alone.
TEST_F(MenuLevelFilter, AMenuButtonPlaysItsRowsAnimationAndBouncesItsTip)
{
    auto plain = placeAs<cMainMenu>("cMainMenu", Table::record({{"size", Value(Table::list({100, 100}))}}), 100, 420);
    auto animated = placeAs<cMainMenu>("cMainMenu", Table::record({{"size", Value(Table::list({100, 100}))}}), 260, 420);
    auto rowPlain = menuRow(1), rowAnimated = menuRow(4);
    ASSERT_TRUE(rowPlain && rowAnimated) << "the menu table has its rows";
    plain->setMenu(rowPlain);
    EXPECT_FALSE(plain->player) << "animId 0: no animation";
    animated->setMenu(rowAnimated);
    ASSERT_TRUE(animated->player) << "row 4 names an animation";
    // Holding the first driver keeps its address in use, so the inequality below cannot be spoilt
    // by a new object created in the same place.
    auto first = animated->player;
    animated->setMenu(rowAnimated);
    EXPECT_NE(animated->player, first) << "the earlier driver went back before the new one";
    auto kept = animated->player;
    animated->setMenu(rowPlain);
    EXPECT_EQ(animated->player, kept) << "a row without an animation keeps the one playing";

    plain->setTip(true);
    // The repeated call must not start a second bounce on top of the first; the mark's offset is
    // checked against BOUNCE after some frames.
    plain->setTip(true);
    EXPECT_TRUE(plain->isTipBouncing());
    frames(12);
    const double movedY = plain->spriteTip->getPos().second;
    EXPECT_GT(movedY, 0) << "the mark goes down first";
    EXPECT_LE(movedY, cMainMenu::BOUNCE);
    capture("components_menu.png");
    // Stopping happens mid-bounce, so the offset has to be reset as well, or the mark would stay
    // where the animation left it.
    plain->setTip(false);
    EXPECT_FALSE(plain->isTipBouncing());
    EXPECT_EQ(plain->spriteTip->getPos().second, 0) << "the mark is back in its place";
    animated->dispose();
    EXPECT_FALSE(animated->player);
}

TEST_F(MenuLevelFilter, ACombinationTapOpensTheCombinationWindowWithItsStar)
{
    testing_support::StandInWindows standIns({"wCombined"});
    auto row = placeAs<cCombined>("cCombined", Table::record({{"size", Value(Table::list({400, 70}))}}), 100, 100);
    const Value groups = gfGetData(Value(DATA_KEY_TOWER_GROUP));
    // The first two keys whose value is a table are taken from the loaded data, so the test does
    // not depend on particular group ids.
    std::vector<Value> ids;
    if (groups.isTable())
        for (const auto& key : groups.asTable()->keys())
            if (ids.size() < 2 && groups.asTable()->get(key).isTable())
                ids.push_back(key);
    ASSERT_EQ(ids.size(), 2u);
    // Two ids but one star: the first entry takes 4, the second has none of its own and falls back
    // to 3. That fallback is also what the tapped window must receive.
    row->setSkill(Table::list({ids[0], ids[1]}), Table::list({4}));
    ASSERT_EQ(row->entries().size(), 2u);
    EXPECT_EQ(row->entries()[0].star, 4);
    EXPECT_EQ(row->entries()[1].star, 3);
    frames(2);
    EXPECT_EQ(row->entries()[1].button->getPos().first, cCombined::BUTTON_SIZE + cCombined::GAP);
    tapCentre(*row->entries()[1].button);
    frames(2);
    auto opened = standIns.openedOf("wCombined");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->field("star"), Value(3));
    EXPECT_TRUE(opened[0]->field("group").isTable());

    // A combination without a row keeps its button and its tap, and the window gets no row.
    row->setSkill(Table::list({Value(987654)}), nullptr);
    ASSERT_EQ(row->entries().size(), 1u);
    tapCentre(*row->entries()[0].button);
    frames(2);
    // The list of openings grows over the whole test: one from the first tap and one from this
    // one.
    EXPECT_EQ(standIns.openedOf("wCombined").size(), 2u);
    row->setSkill(nullptr, nullptr);
    EXPECT_TRUE(row->entries().empty());
}

// Cells are bound in a fixed order with the lock first, so the later setters have to respect a
// lock that is already set.
TEST_F(MenuLevelFilter, LevelCellsFollowTheirLockInTheGridsBindingOrder)
{
    // Keeps the grid's order of calls in one place. With the lock set last, a cell could pass here
    // and still go wrong in the grid.
    auto bind = [](cLevel& cell, bool unlock, const char* label, double stars, double boss) {
        cell.setUnlock(unlock);
        cell.setText(Value(label));
        cell.setStar(stars);
        cell.setBoss(boss);
    };
    struct Case {
        bool unlock;
        double stars, boss;
        const char* number;
        const char* bossPicture;
        std::array<const char*, 3> starPictures;
    };
    // Filled stars come first and the rest take the other picture: a count of 2 gives two
    // ico_star.png and one ico_star2.png, locked or not. The boss number picks the picture by
    // name, so 1 and 2 give different ones.
    const Case cases[] = {
        {false, 2, 2, "", "", {"ico_star.png", "ico_star.png", "ico_star2.png"}},
        {true, 2, 2, "5", "ico_boss2_unlock.png", {"ico_star.png", "ico_star.png", "ico_star2.png"}},
        {true, 0, 0, "5", "", {"ico_star2.png", "ico_star2.png", "ico_star2.png"}},
        {true, 3, 1, "5", "ico_boss1_unlock.png", {"ico_star.png", "ico_star.png", "ico_star.png"}},
    };
    // One cell runs through all the cases, so each bind must also undo the one before it, such as
    // the boss of the second case when the third has 0.
    auto cell = placeAs<cLevel>("cLevel", Table::record({{"groupId", Value(RADIO_GROUP_LEVEL_ID)}}), 100, 100);
    for (const Case& c : cases) {
        bind(*cell, c.unlock, "5", c.stars, c.boss);
        EXPECT_EQ(cell->isUnlock(), c.unlock);
        EXPECT_EQ(cell->numberText(), c.number);
        EXPECT_EQ(cell->bossPicture(), c.bossPicture);
        EXPECT_EQ(cell->boss->getVisible(), std::string(c.bossPicture) != "");
        EXPECT_EQ(cell->backgroundPicture(), c.unlock ? cLevel::BG_UNLOCKED : cLevel::BG_LOCKED);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cell->starPicture(i), c.starPictures[static_cast<std::size_t>(i)]);
    }

    // A grid of three: a tap makes a cell the group's active one; the boss stands over the look.
    auto second = placeAs<cLevel>("cLevel", Table::record({{"groupId", Value(RADIO_GROUP_LEVEL_ID)}}), 220, 100);
    auto locked = placeAs<cLevel>("cLevel", Table::record({{"groupId", Value(RADIO_GROUP_LEVEL_ID)}}), 340, 100);
    bind(*second, true, "6", 1, 0);
    bind(*locked, false, "7", 0, 0);
    frames(2);
    tapCentre(*cell);
    frames(2);
    EXPECT_TRUE(cell->isActived());
    ASSERT_TRUE(cell->getActiveSkin());
    const auto& kids = cell->getChildren();
    // Gives a child's index in drawing order, where a later child covers an earlier one. The boss
    // must come after the active skin, or the skin would hide it.
    const auto pos = [&](const std::shared_ptr<norva::DisplayObject>& o) {
        return std::find(kids.begin(), kids.end(), o) - kids.begin();
    };
    EXPECT_GT(pos(cell->boss), pos(cell->getActiveSkin()));
    tapCentre(*second);
    frames(2);
    EXPECT_TRUE(second->isActived());
    EXPECT_FALSE(cell->isActived());
    // A locked cell is tapped (its click reaches the grid) but keeps its padlock: it does not
    // take the group's active look from the open cell.
    int lockedClicks = 0;
    // The listener shows that the tap did arrive. Without it, a cell that never received the tap
    // would pass the check that it stays inactive.
    locked->setEventListener(norva::Component::EVENT_CLICK,
                             norva::EventCallback([&lockedClicks](norva::Event&) { ++lockedClicks; }));
    tapCentre(*locked);
    frames(2);
    EXPECT_EQ(lockedClicks, 1);
    EXPECT_FALSE(locked->isActived());
    EXPECT_TRUE(second->isActived());
    capture("components_levels.png");
    // The locked cell's padlock: its middle is the lock's dark ink.
    const auto lockPixel = pixel(340 + 50, 100 + 60);
    EXPECT_LT(lockPixel.r, 100);

    auto choose = placeAs<cLevelChoose>("cLevelChoose", Table::record({{"size", Value(Table::list({80, 80}))}}), 600, 300);
    // Removing the gold first gives a known start for counting children, whatever state the button
    // was created in.
    choose->disposeGold();
    EXPECT_FALSE(choose->hasGold);
    const auto children = choose->getNumChildren();
    choose->createGold();
    // The second call must find the gold already there: two children are added in total, not four.
    choose->createGold();
    EXPECT_TRUE(choose->hasGold);
    EXPECT_EQ(choose->getNumChildren(), children + 2) << "one bubble";
    choose->disposeGold();
    EXPECT_EQ(choose->getNumChildren(), children);
}

// Follows the panel from its first state through a full slide out, repeated taps on one item, and
// a slide in that is reversed on the way.
TEST_F(MenuLevelFilter, TheFilterSlidesOutAndInAndEveryItemTapPostsItsSort)
{
    auto filter = placeAs<cFilter>("cFilter", nullptr, 460, 200);
    frames(2);
    EXPECT_TRUE(filter->item(1)->isActived());
    EXPECT_TRUE(busIds().empty()) << "the first item is made active without a post";
    capture("components_filter_in.png");

    tapCentre(*filter->buttonFilter);
    // The second tap comes while the panel is still moving, and must neither turn it round nor
    // count as a wish to close it.
    tapCentre(*filter->buttonFilter);
    EXPECT_TRUE(filter->showPanel);
    frames(40);
    EXPECT_EQ(filter->panelFilter->getPos(), (std::pair<double, double>{52, cFilter::PANEL_Y}));
    capture("components_filter_out.png");

    clearPosts();
    tapCentre(*filter->item(4));
    // A radio item that is already active would have no change to report, yet the second tap has
    // to post again, giving two posts.
    tapCentre(*filter->item(4));
    frames(2);
    ASSERT_EQ(busPosts().size(), 2u) << "the active item posts again";
    EXPECT_EQ(busPosts()[0].msgId, MSG_SORT_LIST);
    const auto sortKeys = busPosts()[0].args.at(0).asTable();
    ASSERT_TRUE(sortKeys);
    // The order counts as well as the content: star is the first sort key, level the second.
    EXPECT_EQ(sortKeys->listPart(), (std::vector<Value>{Value("star"), Value("level")}));
    EXPECT_TRUE(filter->item(4)->isActived());
    EXPECT_FALSE(filter->item(1)->isActived());

    // Slide in, cut short by a slide out that starts where the panel is.
    filter->onClickControlIn();
    frames(10);
    const double midway = filter->panelFilter->getPos().first;
    EXPECT_LT(midway, 52);
    EXPECT_GT(midway, cFilter::PANEL_X);
    filter->onClickControlOut();
    frames(1);
    EXPECT_GE(filter->panelFilter->getPos().first, midway);
    frames(40);
    EXPECT_EQ(filter->panelFilter->getPos().first, 52);
    filter->onClickControlOut();
    EXPECT_FALSE(filter->isSliding()) << "out already: nothing";
    // Two disposals in a row, the second of which must do nothing.
    filter->dispose();
    filter->dispose();
}

// The expected place differs from plain centring, which would give 23.5 and 5.5. Half the offset
// is rounded down and then doubled, so the result is always even: 47 / 4 = 11.75 gives 11 and so
// 22, and 11 / 4 = 2.75 gives 2 and so 4.
TEST_F(MenuLevelFilter, ATabButtonCentresASmallerActiveSkinAtEvenOffsetsAndHidesItWhenInactive)
{
    auto tab = placeAs<cFilterItem>("cFilterItem", Table::record({{"themeName", "RadioTab"}, {"groupId", 900},
                                                                   {"size", Value(Table::list({107, 41}))}, {"text", "A"}}),
                                    100, 500);
    auto other = placeAs<cFilterItem>("cFilterItem", Table::record({{"themeName", "RadioTab"}, {"groupId", 900},
                                                                     {"size", Value(Table::list({107, 41}))}, {"text", "B"}}),
                                      240, 500);
    // The size is set before the first activation, so it is known when the active skin is laid
    // out.
    tab->setStyle("normal", "activeTextureSize", Value(Table::list({60, 30})));
    tab->setActived(true);
    frames(2);
    const auto& skin = tab->getActiveSkin();
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->getPos(), (std::pair<double, double>{22, 4})) << "floor((107 - 60) / 2 / 2) × 2, floor((41 - 30) / 4) × 2";
    EXPECT_EQ(tab->getChildren().back(), skin) << "drawn over the label";
    EXPECT_TRUE(skin->getVisible());
    capture("components_tab.png");
    // Both tabs share group 900, so activating this one switches the first off; its skin is hidden
    // then but still held by the reference above.
    other->setActived(true);
    frames(1);
    EXPECT_FALSE(tab->isActived());
    EXPECT_FALSE(skin->getVisible());

    // A theme without an active skin key: the error once, and a radio that still works.
    auto bare = placeAs<cFilterItem>("cFilterItem", Table::record({{"themeName", "Button"}, {"groupId", 900}}), 380, 500);
    bare->setActived(true);
    // Switching off and on again meets the missing skin key a second time, and the count of 1
    // below shows that the error is not logged again.
    bare->setActived(false);
    bare->setActived(true);
    EXPECT_TRUE(bare->isActived());
    EXPECT_EQ(logLinesWith("acive skin class not found").size(), 1u);
    log.clear();
}

// What the field holds and what it draws are checked apart: the text must come back in full while
// the label shows one mask character for each of its eight.
TEST_F(MenuLevelFilter, TheLoginFieldHoldsItsRealTextBehindTheMaskAndItsSidesOutsideTheBox)
{
    auto field = placeAs<cLoginEdit>("cLoginEdit", Table::record({{"themeName", "EditBoxLogin"}, {"passwordChar", "*"},
                                                                   {"spriteLabel", "frm_empty.png"}, {"text", "hunter22"},
                                                                   {"size", Value(Table::list({260, 44}))}}),
                                     300, 300);
    frames(2);
    EXPECT_EQ(field->getText(), "hunter22");
    ASSERT_TRUE(field->getLabel());
    EXPECT_EQ(field->getLabel()->getText(), "********");
    // The picture lies left of the box at x -184 and y 6, and the tip starts at 280, which is 20
    // past the right edge of the 260 wide box. Both have places outside the field's own size.
    EXPECT_EQ(field->spriteLabel->getPos(), (std::pair<double, double>{-20 - 164, (44 - 32) / 2.0}));
    EXPECT_EQ(field->labelTip->getPos().first, 260 + 20);
    field->setTip("至少六位");
    EXPECT_EQ(field->labelTip->getText(), "至少六位");
    capture("components_login.png");
    field->setTip("");
    EXPECT_EQ(field->labelTip->getText(), "");

    // A dropped entry of a masked field logs its length, never its text.
    field->setFilter([](const std::string&) { return std::optional<std::string>(); });
    // The filter returns no value, which rejects the entry, so the earlier text has to survive.
    // The log may give the length of the ten characters typed, but neither the rejected text nor
    // the one still held.
    field->onKeyboardEntry("s3cretpass");
    EXPECT_EQ(field->getText(), "hunter22");
    EXPECT_FALSE(log.contains("s3cretpass"));
    EXPECT_FALSE(log.contains("hunter22"));
    EXPECT_TRUE(log.contains("10 characters"));
}

} // namespace
