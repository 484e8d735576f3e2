/*
 * Drives a Slider through its setters and through simulated touches, and checks its value, its
 * events and the places of its parts. The fixture registers a skin with a thumb 20 wide, and
 * make() builds a slider on it whose begin, change and end events go as text lines into `events`.
 * Tests compare those lines and clear them when earlier steps should not count. At a width of 200
 * the thumb's centre travels from 10 to 190, a track of 180, and the expected places follow from
 * that.
 */
#include "norva/gui/Slider.h"
#include "norva/manager/ThemeManager.h"
#include "support/WidgetFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace norva;

namespace {

using Pair = std::pair<double, double>;

class SliderTest : public testing_support::WidgetFixture {
protected:
    SliderTest()
    {
        // The 20 enters the geometry of most tests here: the default theme's thumb is 24 wide and
        // would give another track.
        addImage("test/thumb20.png", 20, 20);
        ThemeManager::get().addUserSkin(
            "Slider20", Table::record({{"normal", Table::record({{"bg", "skins/slider_background.png"},
                                                                 {"progress", "skins/slider_progress.png"},
                                                                 {"thumb", "test/thumb20.png"}})}}));
    }
    // A slider of 200 × 24 at (100, 100) with a thumb 20 wide.
    std::shared_ptr<Slider> make()
    {
        auto s = Slider::create(Table::record(
            {{"themeName", "Slider20"}, {"layer", Value(layer)}, {"pos", Table::list({100, 100})}}));
        for (const char* type :
             {Slider::EVENT_SLIDER_BEGIN, Slider::EVENT_SLIDER_CHANGED, Slider::EVENT_SLIDER_END})
            s->addEventListener(type, EventCallback([this](Event& e) {
                                    // A change reads "sliderChanged 0.5 from 0"; begin and end
                                    // carry the value alone.
                                    std::string line = e.type + " " + toText(e.field("value"));
                                    if (e.type == Slider::EVENT_SLIDER_CHANGED)
                                        line += " from " + toText(e.field("oldValue"));
                                    events.push_back(line);
                                }));
        return s;
    }
};

} // namespace

TEST_F(SliderTest, ValuesAreClampedCutAndRoundedDownToTheAccuracy)
{
    auto s = make();
    EXPECT_EQ(s->getSize(), (Pair{200, 24})) << "200 wide, the background's height";
    s->setValue(0.56);
    EXPECT_EQ(s->getValue(), 0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"sliderChanged 0.5 from 0"}));
    s->setValue(0.59);
    EXPECT_EQ(events.size(), 1u) << "0.59 gives 0.5 again: nothing changes";

    struct Case {
        double accuracy, value, result;
    };
    // 0.3 / 0.1 is 2.9999999999999996 in doubles, so a bare floor would cut 0.3 to 0.2. The rows
    // with 0.29, 0.57 and 0.3 hold values already on a step, which must come back unchanged.
    const Case cases[] = {
        {0.1, 2, 1},     {0.1, -1, 0},     {0.01, 0.29, 0.29},      {0.01, 0.57, 0.57},
        {0.1, 0.3, 0.3}, {0.25, 0.6, 0.5}, {0.001, 0.12345, 0.123}, {0.5, 0.99999, 0.5},
    };
    for (const Case& c : cases) {
        s->setAccuracy(c.accuracy);
        s->setValue(c.value);
        EXPECT_DOUBLE_EQ(s->getValue(), c.result) << c.value << " at " << c.accuracy;
    }
    s->setValueBounds(-1, 1);
    s->setAccuracy(0.1);
    s->setValue(-0.3);
    EXPECT_DOUBLE_EQ(s->getValue(), -0.3) << "negative values keep their step";
}

TEST_F(SliderTest, ANewAccuracyOrBoundsApplyToThePresentValue)
{
    auto s = make();
    s->setAccuracy(0.01);
    s->setValue(0.6);
    events.clear();
    s->setAccuracy(0.25);
    EXPECT_EQ(s->getValue(), 0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"sliderChanged 0.5 from 0.6"}));
    s->setValueBounds(2, 4);
    EXPECT_EQ(s->getValue(), 2);
    EXPECT_EQ(s->getValueBounds(), (Pair{2, 4}));
}

TEST_F(SliderTest, SettingsThatWouldGiveNoNumberAreRefused)
{
    auto s = make();
    s->setValue(0.5);
    // NaN compares false with everything, so a check for a <= 0 alone would let it through.
    for (double a : {0.0, -0.1, std::nan("")})
        s->setAccuracy(a);
    EXPECT_EQ(s->getAccuracy(), 0.1);
    s->setValueBounds(1, 1);
    s->setValueBounds(3, 2);
    s->setValueBounds(0, std::nan(""));
    EXPECT_EQ(s->getValueBounds(), (Pair{0, 1}));
    s->setValue(std::nan(""));
    EXPECT_EQ(s->getValue(), 0.5);
    EXPECT_TRUE(log.contains("a step must be above 0"));
    EXPECT_TRUE(log.contains("the maximum must lie above the minimum"));
    EXPECT_TRUE(log.contains("not a number"));

    // As wide as the thumb, no width at all, narrower than the thumb: no track to slide on.
    for (double width : {20.0, 0.0, 10.0}) {
        // The track is the width less the thumb's 20, here 0, -20 and -10, so a position cannot
        // simply be divided by it.
        s->setSize(width, 24);
        EXPECT_EQ(s->val(150), 0) << "a track of no length gives the minimum, width " << width;
        EXPECT_TRUE(std::isfinite(s->loc(0.5))) << width;
        pass();
        EXPECT_TRUE(std::isfinite(s->getThumb()->getCenterPos().first)) << width;
    }
}

TEST_F(SliderTest, TheThumbAndTheProgressFollowTheValue)
{
    auto s = make();
    s->setValue(0.5);
    pass();
    // Half of the track is 90, and with its start at 10 the centre lies at 100. The progress
    // reaches half a thumb further, to 110.
    EXPECT_EQ(s->getThumb()->getCenterPos(), (Pair{100, 12}));
    EXPECT_EQ(s->getProgress()->getSize(), (Pair{110, 24}));
    EXPECT_EQ(s->loc(0), 10);
    EXPECT_EQ(s->val(190), 1);
}

TEST_F(SliderTest, ADragStartsOnlyOnTheThumb)
{
    auto s = make();
    pass();
    // Beside the thumb (at 110, 112): no drag.
    down(1, 200, 112);
    move(1, 260, 112);
    up(1, 260, 112);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(s->getValue(), 0);

    down(1, 110, 112);
    // One pixel is 1/180, about 0.006, which is cut to 0. The move to 200 is 100 inside the
    // slider: (100 - 10) / 180 = 0.5. At 203 the share is 0.517, cut to 0.5 again, and 400 lies
    // past the end and gives 1.
    move(1, 111, 112);
    move(1, 200, 112);
    move(1, 203, 112);
    move(1, 400, 112);
    up(1, 400, 112);
    EXPECT_EQ(events, (std::vector<std::string>{"sliderBeginChange 0", "sliderChanged 0.5 from 0",
                                                "sliderChanged 1 from 0.5", "sliderEndChange 1"}))
        << "moves that leave the value as it is dispatch nothing";

    // A cancel or disabling ends a drag without an event.
    events.clear();
    down(1, 290, 112);
    cancel(1, 290, 112);
    down(2, 290, 112);
    s->setEnabled(false);
    // The move goes straight to the handler, which must ignore it because disabling has ended the
    // drag.
    s->touchMoveHandler(*Event::create(Event::TOUCH_MOVE));
    EXPECT_EQ(events, (std::vector<std::string>{"sliderBeginChange 1", "sliderBeginChange 1"}));
    EXPECT_FALSE(s->isDragging());
}

TEST_F(SliderTest, TheDefaultThemeGreysADisabledSlider)
{
    auto s = Slider::create();
    s->setEnabled(false);
    pass();
    EXPECT_EQ(s->getThumb()->getColor(), (std::array<double, 4>{0.5, 0.5, 0.5, 1}));
    EXPECT_EQ(s->getSize(), (Pair{200, 24}));
    EXPECT_EQ(s->getThumb()->getWidth(), 24) << "the generated thumb";
}
