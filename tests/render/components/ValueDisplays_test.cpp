// The value displays on the real boot's skin and data: the rolling count, the resource and power
// boxes, the bars' fill rule, the lotus row and the labels, and a sheet of them drawn.

#include "games/globals/UserData.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentClasses.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/cBuildNum.h"
#include "games/ui/component/cExpBar.h"
#include "games/ui/component/cExpBarNew.h"
#include "games/ui/component/cLabelTitle.h"
#include "games/ui/component/cLifeBar.h"
#include "games/ui/component/cLotusLife.h"
#include "games/ui/component/cNumber.h"
#include "games/ui/component/cState.h"
#include "games/ui/component/cStateProgress.h"
#include "norva/display/ClipRect.h"
#include "support/UiHarness.h"
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

// Fixture for the display tests. Each test places its components on the harness through placeAs
// and reads their parts directly. number and roll drive a cNumber by hand, so a roll can be
// checked step by step without waiting for frames.
class ValueDisplays : public testing_support::UiHarness {
protected:
    std::shared_ptr<cNumber> number(double first)
    {
        // The first rolling set has no earlier value to roll from and shows at once, so the number
        // handed back already stands on first and the next rolling set starts from there.
        auto n = placeAs<cNumber>("cNumber", Table::record({{"size", Value(Table::list({160, 48}))}}), 100, 100);
        n->setValue(false, first);
        return n;
    }
    // The texts a roll shows, one per step, until the target.
    static std::vector<std::string> roll(cNumber& n, double target)
    {
        // Sets the target and then steps by hand until viewValue reaches it. The limit of 100
        // steps ends the loop when a roll never arrives, and the list then fails the comparison
        // instead of hanging the run. A number already on its target gives an empty list.
        n.setValue(false, target);
        std::vector<std::string> shown;
        for (int i = 0; i < 100 && n.viewValue != target; ++i) {
            n.step();
            shown.push_back(n.shownText());
        }
        return shown;
    }
};

TEST_F(ValueDisplays, ARollStepsAFifthOfTheDistanceAndEndsOnItsTarget)
{
    auto n = number(0);
    EXPECT_EQ(n->shownText(), "0") << "the first rolling set shows at once";
    // A step is a fifth of the remaining distance with the fraction dropped, but at least 2, and
    // it never passes the target. From 0 to 100 the first steps are 20, 16 and 12 (64 / 5 = 12.8).
    // From 89 on, a fifth of the 11 left is 2, so the roll goes on by twos to 99, and the last
    // step is cut to 1.
    EXPECT_EQ(roll(*n, 100), (std::vector<std::string>{"20", "36", "48", "58", "66", "72", "77", "81", "84", "87", "89",
                                                       "91", "93", "95", "97", "99", "100"}));
    // Rolling down mirrors rolling up: the same step sizes are taken off, so this list also has 17
    // entries.
    EXPECT_EQ(roll(*n, 0), (std::vector<std::string>{"80", "64", "52", "42", "34", "28", "23", "19", "16", "13", "11",
                                                     "9", "7", "5", "3", "1", "0"}));
    // The step shrinks with the distance, so ten times the distance costs ten more steps (27
    // against 17), not ten times as many.
    EXPECT_EQ(roll(*n, 1000).size(), 27u);
    // With a distance of 1 the minimum step of 2 would overshoot, so this shows the cut to the
    // target.
    EXPECT_EQ(roll(*n, 1001), (std::vector<std::string>{"1001"}));
    // At the target the timer goes on firing and changes nothing.
    n->step();
    EXPECT_EQ(n->shownText(), "1001");
    EXPECT_TRUE(n->isRolling());

    // An immediate set stops the roll; a following rolling set rolls from there.
    n->setValue(false, 0);
    // One step leaves the roll to 0 under way, so the immediate set to 50 has to break off a
    // running roll and not a finished one.
    n->step();
    n->setValue(true, 50);
    EXPECT_EQ(n->shownText(), "50");
    EXPECT_FALSE(n->isRolling());
    // From 50 to 80 the distance is 30 and its fifth is 6, hence 56. Had the broken roll left its
    // old position behind, the first text would differ.
    EXPECT_EQ(roll(*n, 80).front(), "56");
    EXPECT_TRUE(n->isRolling()) << "a later rolling set starts the timer again";

    // A third argument is shown as the maximum after a slash. setText below replaces the whole
    // text, slash included.
    n->setValue(true, 30, 100);
    EXPECT_EQ(n->shownText(), "30/100");
    n->setText(Value("7/30"));
    EXPECT_EQ(n->shownText(), "7/30");

    // The timer rolls the number on its own in frame time: 17 steps of 0.05 s.
    auto fresh = number(500);
    // The distance is 100 again, so the count of 17 steps is the one traced above. Nothing calls
    // step here; the frames alone have to bring the number to its target.
    fresh->setValue(false, 600);
    frames(60);
    EXPECT_EQ(fresh->shownText(), "600");
}

TEST_F(ValueDisplays, ADisposedNumberGivesItsTimerBackAndIsNeverCalledAgain)
{
    auto first = number(0);
    // A distance of 1000 needs 27 steps, so two frames leave the roll unfinished and the number is
    // disposed while its timer is busy.
    first->setValue(false, 1000);
    frames(2);
    ASSERT_TRUE(first->timer);
    // A second handle on the timer is kept because dispose clears the number's own, and the test
    // still has to ask the timer whether it was stopped.
    std::shared_ptr<plat::Timer> timer = first->timer;
    first->dispose();
    // Disposing twice must be harmless: the second call finds no timer left to give back.
    first->dispose();
    EXPECT_FALSE(first->timer);
    EXPECT_FALSE(timer->isBusy());
    // Taken right after disposal. If a reused timer still called the first number, its viewValue
    // would move on from here during the frames below.
    const auto shownBefore = first->viewValue;

    // The next number takes a timer from the pool, perhaps that one, and rolls by itself.
    auto second = number(0);
    second->setValue(false, 40);
    frames(60);
    EXPECT_EQ(second->shownText(), "40");
    EXPECT_EQ(first->viewValue, shownBefore);
}

TEST_F(ValueDisplays, TheResourceBoxShowsItsListAndItsBuyButtonPostsToTheSceneThenTheBus)
{
    auto box = placeAs<cState>("cState", Table::record({{"themeName", "StateIconGold"}, {"msgId", "gold"},
                                                        {"scene", Value(scene)}}), 40, 40);
    // The box takes its values as a list counted from 1; the amount shown is entry 1.
    auto values = Table::list({Value(1234)});
    box->setValues(values);
    EXPECT_EQ(box->getValues(), values) << "the very list, not a copy";
    EXPECT_EQ(box->lblContent->getText(), "1234");
    // Writing through the box changes the caller's own list, since the box holds that list itself.
    // The two checks below look at both sides: the label and values.
    box->setValue(1, Value("77"));
    EXPECT_EQ(box->lblContent->getText(), "77") << "a value read back as a text";
    EXPECT_EQ(values->at(1), Value("77"));
    frames(2);
    EXPECT_EQ(box->getStoredWidth(), cStateBase::DEFAULT_W);
    // The panel is 50 narrower than the box. The resize at the end of this test relies on the same
    // rule: 300 - 50 = 250.
    EXPECT_EQ(box->panelBg->getStoredWidth(), cStateBase::DEFAULT_W - 50);

    clearPosts();
    tapCentre(*box->buttonBuy);
    // Frames pass between the taps so that they arrive as two separate presses of the button.
    frames(20);
    tapCentre(*box->buttonBuy);
    frames(2);
    // An assertion and not an expectation, because the lines below index the first post.
    ASSERT_EQ(scenePosts().size(), 2u) << "a double tap is two messages";
    EXPECT_EQ(scenePosts()[0].msgId, "gold");
    // The message carries a table that exists but is empty, so a receiver gets a table and not
    // null.
    EXPECT_TRUE(scenePosts()[0].data && scenePosts()[0].data->empty());
    EXPECT_EQ(busIds(), (std::vector<std::string>{"gold", "gold"}));

    // Switching the button off drops the object itself, so buttonBuy is null afterwards. The panel
    // keeps its inset of 50 even without the button.
    box->setNoButton(true);
    EXPECT_FALSE(box->buttonBuy);
    box->setSize(300, 60);
    frames(1);
    EXPECT_EQ(box->panelBg->getStoredWidth(), 250);
}

TEST_F(ValueDisplays, ThePowerBoxCountsDownBelowTheMaximumAndStopsThere)
{
    auto box = placeAs<cStateProgress>("cStateProgress", nullptr, 40, 40);
    // The list holds the current power, the maximum and the seconds to the next restore. With 10
    // of 10 the 37 seconds are not used: the label stays at 10:00.
    box->setValues(Table::list({Value(10), Value(10), Value(37)}));
    EXPECT_FALSE(box->isCounting()) << "full: no count";
    EXPECT_EQ(box->lblTime->getText(), "10:00");
    // 3700 seconds are 1 hour, 1 minute and 40 seconds. The hours appear without a leading zero,
    // while a time below one hour has two parts only.
    EXPECT_EQ(gFormatTimeBySec(3700), "1:01:40");

    auto info = gfGetBaseInfo();
    ASSERT_TRUE(info);
    // The countdown works on the shared base info record as well as on the box's list, so both are
    // given the same 8, 10 and 2 before the first tick.
    info->set("powerCur", Value(8));
    info->set("powerMax", Value(10));
    info->set("powerNextTime", Value(2));
    box->setValues(Table::list({Value(8), Value(10), Value(2)}));
    EXPECT_TRUE(box->isCounting());
    clearPosts();
    box->tick();
    EXPECT_EQ(box->lblTime->getText(), "00:01");
    // The second tick brings the 2 seconds to zero. That sends the restore request, raises the
    // power in the record from 8 to 9 and starts the next interval at powerRestoreTime().
    box->tick();
    frames(12);
    ASSERT_FALSE(requests().empty());
    EXPECT_EQ(requests().back().cmd, CMD_GET_POWER_RESTORE);
    EXPECT_EQ(info->get("powerCur"), Value(9));
    EXPECT_EQ(info->get("powerNextTime"), Value(powerRestoreTime()));
    EXPECT_TRUE(box->isCounting());

    // The last restore reaches the maximum and no further; the box is full and stops.
    info->set("powerNextTime", Value(1));
    // With one second left a single tick is enough: the power goes from 9 to 10, which is the
    // maximum, so no new count begins.
    box->tick();
    EXPECT_EQ(info->get("powerCur"), Value(10));
    EXPECT_FALSE(box->isCounting());
    box->dispose();
    box->dispose();
}

TEST_F(ValueDisplays, TheThreeBarsFillByOneRule)
{
    struct Case {
        bool vertical, clip;
        double value, max;
        bool shown;
    };
    // Each row is run on all three classes. The rows cover a quarter, an overfull value that
    // counts as full, a negative value, and a maximum of zero, which hides the bar whatever the
    // value is.
    const Case cases[] = {
        {false, true, 1, 4, true},   {false, true, 5, 4, true},  {false, true, 0, 0, false}, {false, true, -2, 4, false},
        {true, true, 1, 4, true},    {true, true, 4, 4, true},   {false, false, 1, 4, true}, {true, false, 1, 4, true},
        {true, false, 7, 4, true},   {true, false, 3, 0, false},
    };
    const char* classes[] = {"cExpBar", "cExpBarNew", "cLifeBar"};
    for (const char* cls : classes)
        for (const Case& c : cases) {
            auto bar = placeAs<GameBar>(cls, Table::record({{"size", Value(Table::list({204, 44}))}}), 300, 300);
            frames(1);
            bar->setVerticalMode(c.vertical);
            bar->setClipMode(c.clip);
            // setValue is called by name, so one loop can drive three classes through their common
            // GameBar handle.
            callComponentOperation(*bar, "setValue", Value(Table::list({c.value, c.max})));
            const auto [bx, by, bw, bh] = bar->getBarRect();
            // A bar area without width would make the size checks below pass on zeros.
            ASSERT_GT(bw, 0);
            // The expected fill is worked out apart from the bar: the share is held between 0 and
            // 1 and the pixels are rounded down, so 1/4 of an area 200 wide is 50. The rows with a
            // maximum of zero give no usable share, but they expect a hidden bar, so w and h are
            // not read for them.
            const double share = std::clamp(c.value / c.max, 0.0, 1.0);
            const double w = c.vertical ? bw : std::floor(share * bw), h = c.vertical ? std::floor(share * bh) : bh;
            const auto& part = bar->getBar();
            const std::string what = std::string(cls) + (c.vertical ? " vertical " : " horizontal ") +
                                     (c.clip ? "clip " : "size ") + std::to_string(c.value) + "/" + std::to_string(c.max);
            EXPECT_EQ(part->getVisible(), c.shown) << what;
            if (c.shown && c.clip) {
                // In clip mode the picture keeps its place and a clip rectangle cuts it. A
                // vertical bar shows its lower part: with a height of 40 and a quarter filled, h
                // is 10 and the clip starts at 30. For a horizontal bar h equals bh, so the offset
                // is 0.
                ASSERT_TRUE(part->getClipRect()) << what;
                const auto& r = *part->getClipRect();
                EXPECT_EQ((std::array<double, 4>{r.offsetX, r.offsetY, r.width, r.height}),
                          (std::array<double, 4>{0, bh - h, w, h}))
                    << what;
            } else if (c.shown) {
                // In size mode the part itself is resized. A vertical part must also move down by
                // the unfilled height, or it would hang from the top of the area.
                EXPECT_EQ(part->getWidth(), w) << what;
                EXPECT_EQ(part->getHeight(), h) << what;
                EXPECT_EQ(part->getPos().second, by + bh - h) << what << ": filled from the bottom";
            }
            bar->dispose();
        }
}

TEST_F(ValueDisplays, TheBarsTextsAndTheLotusRow)
{
    auto exp = placeAs<cExpBar>("cExpBar", Table::record({{"size", Value(Table::list({300, 30}))}}), 100, 100);
    exp->setValue(120, 500);
    EXPECT_EQ(exp->lblCur->getText(), "120");
    EXPECT_EQ(exp->lblMax->getText(), "/500");
    exp->setAddExp(5);
    EXPECT_EQ(exp->lblAdd->getText(), componentKit::textWithNumber(cExpBar::TEXT_ADDED, 5));
    // The line above builds its expected text with the same helper, so two empty strings would
    // match. This check rules that out.
    EXPECT_FALSE(exp->lblAdd->getText().empty());
    exp->setAddExp(0);
    EXPECT_EQ(exp->lblAdd->getText(), "");
    // A maximum of zero hides the fill, yet the texts are still written.
    exp->setValue(0, 0);
    EXPECT_FALSE(exp->getBar()->getVisible());
    EXPECT_EQ(exp->lblMax->getText(), "/0");

    auto next = placeAs<cExpBarNew>("cExpBarNew", Table::record({{"size", Value(Table::list({300, 30}))}}), 100, 150);
    // The exact difference is 379.5 and the label says 380, so the remainder is not simply cut
    // down to a whole number.
    next->setValue(120.7, 500.2);
    ASSERT_TRUE(next->getTextLabel()) << "the theme enables the value text";
    EXPECT_EQ(next->getTextLabel()->getText(), componentKit::textWithNumber(cExpBarNew::TEXT_LEFT, 380));

    auto life = placeAs<cLifeBar>("cLifeBar", Table::record({{"themeName", "ProgressBarLife"},
                                                              {"size", Value(Table::list({144, 38}))}}), 100, 200);
    ASSERT_TRUE(life->valueText());
    life->setValue(3, 7);
    EXPECT_EQ(life->valueText()->getText(), "3/7");
    auto enemy = placeAs<cLifeBar>("cLifeBar", Table::record({{"themeName", "ProgressBarEnemyLife"}}), 100, 250);
    EXPECT_FALSE(enemy->valueText()) << "the enemies' theme has no digit strip";

    auto lotus = placeAs<cLotusLife>("cLotusLife", nullptr, 100, 300);
    // The whole row is 190 wide, five icons of 38, and the lit width is value / max of it: 2.5/5
    // gives 95, which ends in the middle of the third icon. A value or maximum at or below zero
    // lights nothing.
    const std::pair<std::array<double, 2>, double> lit[] = {
        {{2, 5}, 76}, {{2.5, 5}, 95}, {{5, 5}, 190}, {{0, 5}, 0}, {{-1, 5}, 0}, {{3, 0}, 0}, {{3, -2}, 0}};
    for (const auto& [values, width] : lit) {
        lotus->setValue(values[0], values[1]);
        EXPECT_EQ(lotus->litWidth(), width) << values[0] << "/" << values[1];
        EXPECT_EQ(lotus->componentLife->getVisible(), width > 0);
        if (width > 0) {
            EXPECT_EQ(lotus->componentLife->getClipRect()->width, width);
        }
    }

    auto label = placeAs<cLabelTitle>("cLabelTitle", nullptr, 100, 360);
    callComponentOperation(*label, "setTitle", Value("名"));
    callComponentOperation(*label, "setContent", Value("维金"));
    EXPECT_EQ(label->labelTitle->getText(), "名");
    EXPECT_EQ(label->labelContent->getText(), "维金");
    EXPECT_EQ(label->panelContent->getPos().first, cLabelBase::TITLE_W);
    auto base = placeAs<cLabelBase>("cLabelBase", nullptr, 100, 400);
    EXPECT_FALSE(createComponent("cNoSuchThing")) << "an unknown class makes nothing";
    EXPECT_TRUE(log.contains("unknown component class: cNoSuchThing"));
    // Starts as true so that the false checked below can only come from the call.
    bool found = true;
    callComponentOperation(*base, "explode", Value(), &found);
    EXPECT_FALSE(found);
}

TEST_F(ValueDisplays, ASheetOfTheValueDisplays)
{
    auto gold = placeAs<cNumber>("cNumber", Table::record({{"themeName", "NumberGold"},
                                                            {"size", Value(Table::list({180, 48}))}}), 60, 40);
    gold->setValue(true, 12345);
    auto star = placeAs<cNumber>("cNumber", Table::record({{"themeName", "NumberStar"},
                                                            {"size", Value(Table::list({180, 48}))}}), 60, 110);
    star->setText(Value("7/30"));
    auto box = placeAs<cState>("cState", Table::record({{"themeName", "StateIconDiamond"}}), 300, 40);
    box->setValues(Table::list({Value(88)}));
    auto power = placeAs<cStateProgress>("cStateProgress", nullptr, 300, 110);
    power->setValues(Table::list({Value(30), Value(60), Value(125)}));
    auto exp = placeAs<cExpBar>("cExpBar", Table::record({{"size", Value(Table::list({300, 30}))}}), 60, 200);
    exp->setValue(120, 500);
    auto life = placeAs<cLifeBar>("cLifeBar", Table::record({{"themeName", "ProgressBarLife"},
                                                              {"size", Value(Table::list({200, 38}))}}), 60, 260);
    life->setValue(3, 4);
    auto vertical = placeAs<cLifeBar>("cLifeBar", Table::record({{"themeName", "ProgressBarLianHuaLife"},
                                                                  {"size", Value(Table::list({30, 120}))}}), 600, 200);
    vertical->setVerticalMode(true);
    vertical->setValue(1, 4);
    auto lotus = placeAs<cLotusLife>("cLotusLife", nullptr, 60, 330);
    lotus->setValue(2.5, 5);
    // The resource box's base alone (nothing makes one but its tests) and the build badge.
    auto base = placeAs<cStateBase>("cStateBase", Table::record({{"themeName", "StateIconGold"}}), 300, 400);
    base->setValues(Table::list({Value(321)}));
    auto badge = placeAs<cBuildNum>("cBuildNum", nullptr, 700, 420);
    badge->setNum(3);
    frames(3);
    capture("components_values.png");
    EXPECT_EQ(base->getValue(1), Value(321));
    EXPECT_EQ(base->getStoredWidth(), cStateBase::DEFAULT_W);
    // The badge stands at (700, 420), so this samples a point 18 right and 30 down inside it. The
    // sum of the three colours has to rise clearly above black.
    const auto badgeFill = pixel(700 + 18, 420 + 30);
    EXPECT_GT(badgeFill.r + badgeFill.g + badgeFill.b, 60) << "the badge's picture is drawn";
    const auto boxFill = pixel(300 + 140, 400 + 30);
    EXPECT_GT(boxFill.r + boxFill.g + boxFill.b, 60) << "the base box's panel is drawn";

    // The lit lotus row: the third icon lit on its left half only, the fifth dark.
    const auto litLeft = pixel(60 + 2 * 38 + 10, 330 + 20);
    const auto darkRight = pixel(60 + 4 * 38 + 19, 330 + 20);
    EXPECT_GT(litLeft.r, litLeft.g + 60) << "a lit icon is red";
    EXPECT_LT(darkRight.r, 120) << "an unlit icon is dark";
    // The vertical bar fills its bottom quarter only.
    const auto low = pixel(615, 200 + 110), high = pixel(615, 200 + 20);
    EXPECT_NE(low.r + low.g + low.b, high.r + high.g + high.b);
    EXPECT_TRUE(logLinesWith("no glyph").empty()) << "the displays' own texts are all in their strips";
}

} // namespace
