/*
 * Creates progress bars through the fixture's make, sets a value and a maximum, and checks which
 * part of the fill stays visible. A second test checks that a priority set on the bar is passed
 * down to its children.
 */
#include "games/ui/component/cLifeBar.h"
#include "norva/core/Table.h"
#include "norva/display/ClipRect.h"
#include "support/WidgetFixtures.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

class LifeBarTest : public testing_support::WidgetFixture {
protected:
    // The default progress bar entry insets the bar by 1 at the sides and 2 at the top and bottom.
    std::shared_ptr<cLifeBar> make(bool vertical, bool clip)
    {
        // The size is chosen to leave a fill of 100 by 100 after the insets: 102 - 2 * 1 and 104 -
        // 2 * 2. Shares then read directly as percentages.
        auto bar = cLifeBar::create(Table::record(
            {{"themeName", "ProgressBar"}, {"layer", Value(layer)}, {"size", Table::list({102, 104})}}));
        pass();
        bar->setVerticalMode(vertical);
        bar->setClipMode(clip);
        return bar;
    }
};

TEST_F(LifeBarTest, FillsTheShareRoundedDownFromTheLeftOrTheBottom)
{
    struct Case {
        bool vertical, clip;
        double value, max;
        bool shown;
        std::array<double, 4> clipRect; // from the top-left corner: x, y, width, height
    };
    // 1 of 3 gives 33.3, rounded down to 33. A vertical 1 of 4 is 25 high and starts at 75, so it
    // stands on the bottom edge. Values above the maximum fill the bar; zero, negative values and
    // a zero maximum hide it.
    const Case cases[] = {
        {false, true, 1, 3, true, {0, 0, 33, 100}},
        {false, true, 5, 3, true, {0, 0, 100, 100}},
        {false, true, 0, 3, false, {}},
        {false, true, 2, 0, false, {}},
        {true, true, 1, 4, true, {0, 75, 100, 25}},
        {true, true, 1, 1, true, {0, 0, 100, 100}},
        {true, true, -2, 4, false, {}},
    };
    for (const Case& c : cases) {
        auto bar = make(c.vertical, c.clip);
        bar->setValue(c.value, c.max);
        const auto& part = bar->getBar();
        EXPECT_EQ(part->getVisible(), c.shown) << c.value << "/" << c.max;
        // A hidden fill has no meaningful clip rectangle, so only its visibility is checked.
        if (!c.shown)
            continue;
        ASSERT_TRUE(part->getClipRect());
        const auto& r = *part->getClipRect();
        EXPECT_EQ((std::array<double, 4>{r.offsetX, r.offsetY, r.width, r.height}), c.clipRect)
            << c.value << "/" << c.max;
    }
}

TEST_F(LifeBarTest, APriorityReachesEveryChild)
{
    auto bar = make(false, true);
    bar->setPriority(50000);
    ASSERT_GE(bar->getChildren().size(), 2u) << "the bar has its background and its fill to reach";
    for (const auto& child : bar->getChildren())
        EXPECT_EQ(child->getPriority(), 50000);
}

} // namespace
