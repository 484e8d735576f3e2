// The battle controls on the real boot: the skill strip's buttons, badges, marks and clicks, the
// skill icon, the speed switch and the tip card.

#include "games/ShellWiring.h"
#include "games/globals/GameMessages.h"
#include "games/ui/component/ComponentClasses.h"
#include "games/ui/component/cSkillIcon.h"
#include "games/ui/component/cSkillPanel.h"
#include "games/ui/component/cSpeed.h"
#include "games/ui/component/cTip.h"
#include "norva/manager/PoolManager.h"
#include "support/UiHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::Value;
using testing_support::Pixel;

namespace {

// Uses the harness as it is; each test places its own components at fixed positions, which the
// pixel samples further down rely on.
class BattleControls : public testing_support::UiHarness {};

TEST_F(BattleControls, TheStripHoldsTheFourSkillsAndShowsTheirCounts)
{
    auto panel = placeAs<cSkillPanel>("cSkillPanel", nullptr, 100, 500);
    const double ids[] = {10021, 10022, 10023, 10024};
    for (int i = 0; i < 4; ++i) {
        const auto& b = panel->button(i);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->getName(), "skill" + std::to_string(i + 1));
        EXPECT_EQ(b->id, ids[i]);
        // An unset count differs from a count of 0: it shows the number 0 on the count badge,
        // whereas a count set to 0 shows a plus on the buy badge.
        EXPECT_FALSE(b->count) << "absent before the first set";
        EXPECT_EQ(b->badgePicture(), cSkillBtn::BADGE_COUNT);
        EXPECT_EQ(b->countText(), "<skill_num>0</>");
        EXPECT_FALSE(cSkillPanel::getSkillIcon(ids[i]).empty()) << "the item table has the skill's icon";
    }

    // The badge table.
    struct Case {
        // n is what setCount is given, and stored is what the button's count must hold afterwards.
        // An empty n is stored as 0, while a negative number is kept as it is and only shown as a
        // plus.
        std::optional<double> n;
        double stored;
        const char* text;
        const char* badge;
    };
    const Case cases[] = {{0, 0, "+", cSkillBtn::BADGE_BUY},
                          {std::nullopt, 0, "+", cSkillBtn::BADGE_BUY},
                          {-3, -3, "+", cSkillBtn::BADGE_BUY},
                          {12, 12, "12", cSkillBtn::BADGE_COUNT}};
    // All cases go through the same button, one after another, so the last one also shows that the
    // badge returns from buy to count.
    for (const Case& c : cases) {
        panel->button(0)->setCount(c.n);
        EXPECT_EQ(panel->button(0)->count, c.stored);
        EXPECT_EQ(panel->button(0)->countText(), std::string("<skill_num>") + c.text + "</>");
        EXPECT_EQ(panel->button(0)->badgePicture(), c.badge);
    }
    // Calls the operation by name with one list, whose entries go to the buttons in order: the
    // second and fourth get 0 and so show the buy badge.
    callComponentOperation(*panel, "setSkillCount", Value(Table::list({1, 0, 5, 0})));
    EXPECT_EQ(panel->button(0)->countText(), "<skill_num>1</>");
    EXPECT_EQ(panel->button(1)->countText(), "<skill_num>+</>");
    EXPECT_EQ(panel->button(2)->countText(), "<skill_num>5</>");
    EXPECT_EQ(panel->button(3)->badgePicture(), cSkillBtn::BADGE_BUY);
}

TEST_F(BattleControls, ATapSendsTheSkillClickAtOnceWithItsCount)
{
    auto panel = placeAs<cSkillPanel>("cSkillPanel", nullptr, 100, 500);
    frames(2);
    std::vector<std::string> keys;
    // Records the tutorial keys instead of running a guide. It is set before the hooks are
    // installed and before any click is made.
    tutorialSeams().runGuide = [&keys](const std::string& key, const Value&) { keys.push_back(key); };
    installTutorialHooks();
    clearPosts();

    // Delivered before the click handling returns: the bus has it with no frame run.
    panel->button(1)->dispatchEvent(std::string_view(norva::Component::EVENT_CLICK));
    ASSERT_EQ(busPosts().size(), 1u);
    EXPECT_EQ(busPosts()[0].msgId, MSG_SKILL_CLICK);
    auto record = busPosts()[0].args.at(0).asTable();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->get("name"), Value("skill2"));
    EXPECT_EQ(record->get("id"), Value(10022));
    // The field stays nil rather than 0, so a receiver can tell a skill whose count is not known
    // yet from one that has run out.
    EXPECT_TRUE(record->get("count").isNil()) << "no count before the first set";
    EXPECT_EQ(record->get("btn").asObject(), std::static_pointer_cast<plat::Object>(panel->button(1)));
    EXPECT_TRUE(keys.empty()) << "no tutorial id yet";

    // A real tap, after setUID and a count of 0: the count goes with it, and the tutorial key.
    panel->setUID();
    // Four counts, one for each button. Setting them makes the third button's count a real 0,
    // which the next click must carry.
    panel->setSkillCount(0, 0, 0, 0);
    clearPosts();
    // Goes through the touch path, unlike the direct dispatch above. The key UI_SKILL3_click is
    // built for the third button, which has index 2.
    tapCentre(*panel->button(2));
    ASSERT_EQ(busIds(), (std::vector<std::string>{MSG_SKILL_CLICK}));
    EXPECT_EQ(busPosts()[0].args.at(0).asTable()->get("count"), Value(0));
    EXPECT_EQ(keys, (std::vector<std::string>{"UI_SKILL3_click"}));
    // Emptied here because the lambda refers to the local keys.
    tutorialSeams().runGuide = nullptr;
}

TEST_F(BattleControls, TheSelectionMarkIsAttachedOnlyWhileSelectedAndReleasedAtDisposal)
{
    auto button = placeAs<cSkillBtn>("cSkillBtn", Table::record({{"name", "skill1"}}), 200, 300);
    ASSERT_TRUE(button->selectMark);
    // This reference keeps the player reachable after the button has been disposed and has dropped
    // its own selectMark.
    auto mark = button->selectMark->getRealPlayer();
    ASSERT_TRUE(mark) << "animation 901272 is in the content";
    // The mark is made along with the button but stays out of the display tree until the first
    // selection.
    EXPECT_FALSE(mark->getParent());
    button->setSelected(true);
    // Repeated on purpose: selecting, deselecting and disposing must each do nothing more the
    // second time.
    button->setSelected(true);
    EXPECT_EQ(mark->getParent(), std::static_pointer_cast<norva::DisplayObject>(button));
    std::size_t marks = 0;
    for (const auto& child : button->getChildren())
        marks += child == mark;
    EXPECT_EQ(marks, 1u) << "selected twice keeps one mark";
    frames(3);
    capture("components_skill_selected.png");
    button->setSelected(false);
    button->setSelected(false);
    EXPECT_FALSE(mark->getParent());
    EXPECT_FALSE(button->isSelected());

    // Pool figures from just before the disposal. They may be absent, in which case the comparison
    // at the end is skipped.
    const auto before = norva::PoolManager::get().contextStats("cGamePlayer");
    button->setSelected(true);
    button->dispose();
    button->dispose();
    EXPECT_FALSE(button->selectMark);
    // Had the mark still been a child, it would have been disposed along with the button's
    // children instead of going back to its pool.
    EXPECT_FALSE(mark->getParent()) << "the mark left before the children went";
    const auto after = norva::PoolManager::get().contextStats("cGamePlayer");
    if (before && after) {
        EXPECT_GE(after->cached, before->cached) << "the mark's player went back to its pool";
    }
}

// The mark's pictures decode in the background from the button's making on; a selection in the
// button's first frame shows the mark a few frames later as any later selection does.
TEST_F(BattleControls, TheSelectionMarkDrawsOnAButtonsFirstSelection)
{
    auto button = placeAs<cSkillBtn>("cSkillBtn", Table::record({{"name", "skill1"}}), 200, 300);
    ASSERT_TRUE(button && button->selectMark && button->selectMark->getRealPlayer());
    // The mark's blue frame around the button, the count badge (blue too) left out.
    auto markPixels = [this] {
        int n = 0;
        // Scans 64 pixels each way around (243, 343), the button's centre: x 179 to 307 and y 279
        // to 407.
        for (int y = 300 + 43 - 64; y <= 300 + 43 + 64; ++y)
            for (int x = 200 + 43 - 64; x <= 200 + 43 + 64; ++x) {
                // Leaves out the badge's square at the lower right, whose blue would otherwise be
                // counted as part of the mark.
                if (x >= 246 && x <= 292 && y >= 346 && y <= 392)
                    continue;
                const Pixel p = pixel(x, y);
                // A pixel counts when its blue is strong and well above its red, which rules out
                // white and light grey. The comparison adds 0 or 1.
                n += p.b > 150 && p.b > p.r + 60;
            }
        return n;
    };
    // No frame has run since the button was placed, so this is the earliest moment at which it can
    // be selected.
    button->setSelected(true);
    frames(3);
    capture("components_skill_first_selection.png");
    // Counted before the next capture, because pixel reads the frame that was captured last.
    const int first = markPixels();
    button->setSelected(false);
    frames(3);
    capture("components_skill_deselected.png");
    // Also shows that neither the button nor the background passes the colour filter, so the other
    // two counts are the mark's alone.
    EXPECT_EQ(markPixels(), 0) << "the mark went with the selection";
    button->setSelected(true);
    frames(3);
    capture("components_skill_second_selection.png");
    const int second = markPixels();
    EXPECT_GT(second, 400) << "the mark's frame around the button";
    // The second selection serves as the measure: if it finds 800 pixels, the first must find more
    // than 600. A mark whose pictures were not ready would fall far short.
    EXPECT_GT(first, second * 3 / 4) << "the first selection's mark: " << first << " pixels against " << second;
}

TEST_F(BattleControls, TheSpeedSwitchTheIconAndTheTipCard)
{
    auto speed = placeAs<cSpeed>("cSpeed", Table::record({{"speed", 1}}), 400, 40);
    int current = 1;
    std::vector<Value> posted;
    // The handler chooses the new speed and sets it on the switch itself, so the test covers the
    // tap, the callback and setSpeed together.
    speed->setButtonClick([&](const Value&, norva::Event&) {
        current = current == 1 ? 2 : 1;
        speed->setSpeed(current);
        posted.push_back(Value(current));
    });
    frames(2);
    EXPECT_EQ(speed->buttonSpeed->getPos().first, -cSpeed::KNOB_OUT);
    capture("components_speed1.png");
    tapCentre(*speed->buttonSpeed);
    frames(2);
    EXPECT_EQ(speed->getSpeed(), 2);
    // At speed 2 the knob sticks out on the right by the same KNOB_OUT that it sticks out on the
    // left at speed 1.
    EXPECT_EQ(speed->buttonSpeed->getPos().first, cSpeed::W - cSpeed::KNOB_W + cSpeed::KNOB_OUT);
    capture("components_speed2.png");
    tapCentre(*speed->buttonSpeed);
    EXPECT_EQ(posted, (std::vector<Value>{Value(2), Value(1)}));
    // Only 1 and 2 have a knob position. After the second tap the speed is 1, and a 3 must change
    // neither the speed nor the knob.
    speed->setSpeed(3);
    EXPECT_EQ(speed->getSpeed(), 1) << "another value leaves the knob";

    auto icon = placeAs<cSkillIcon>("cSkillIcon", Table::record({{"icon", Value(cSkillPanel::getSkillIcon(10021))}}),
                                    600, 40);
    EXPECT_TRUE(icon->spriteIcon);
    auto tip = placeAs<cTip>("cTip", Table::record({{"spriteIcon", "ico_tip1.png"}, {"name", "tip1"}}), 700, 200);
    EXPECT_EQ(tip->getName(), "tip1");
    frames(2);
    capture("components_controls.png");
    // The tip card's icon (blue) over its caption plate (light).
    const auto iconPixel = pixel(700 + 42 + 14, 200 + 10 + 48);
    // The sample falls at (756, 258). Blue well above red tells the icon from the light plate
    // beneath it, where the two would be close.
    EXPECT_GT(iconPixel.b, iconPixel.r + 40);
}

} // namespace
