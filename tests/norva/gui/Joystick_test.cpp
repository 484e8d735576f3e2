/*
 * Drives a joystick with touches and direct calls, and checks where its knob goes, which direction
 * it names and which change events it sends. The fixture registers a skin with pictures of round
 * sizes, make() builds a joystick on it, and the callback attached there adds a row to the shared
 * reports for each event. Touches are given in view coordinates, knob places in the joystick's own
 * points, and reported values as a fraction of the way from the centre to the edge.
 */
#include "norva/gui/Joystick.h"
#include "norva/manager/ThemeManager.h"
#include "support/WidgetFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace norva;

namespace {

using Pair = std::pair<double, double>;

class JoystickTest : public testing_support::WidgetFixture {
protected:
    JoystickTest()
    {
        addImage("test/base100.png", 100, 100);
        addImage("test/knob20.png", 20, 20);
        // make() names this skin, so it has to be registered before the first joystick is created.
        // The 100-point base puts the centre at (50, 50), with 50 points to each edge.
        ThemeManager::get().addUserSkin(
            "Stick100", Table::record({{"normal", Table::record({{"baseSkin", "test/base100.png"},
                                                                 {"knobSkin", "test/knob20.png"}})}}));
    }
    // A joystick of 100 × 100 at (200, 200): its own point (x, y) is the view's (200 + x, 200 + y).
    std::shared_ptr<Joystick> make(const char* mode = Joystick::MODE_ANALOG)
    {
        auto j = Joystick::create(Table::record({{"themeName", "Stick100"},
                                                 {"layer", Value(layer)},
                                                 {"pos", Table::list({200, 200})},
                                                 {"stickMode", mode}}));
        // Attached after create(), so construction adds no rows. The values must keep the order of
        // the fields in Report.
        j->setOnStickChanged(EventCallback([this](Event& e) {
            reports.push_back({e.field("oldX").asNumber(), e.field("oldY").asNumber(),
                               e.field("newX").asNumber(), e.field("newY").asNumber(),
                               e.field("direction").asString(), e.field("down").asBool()});
        }));
        return j;
    }
    struct Report {
        double oldX, oldY, newX, newY;
        std::string direction;
        bool down;
    };
    std::vector<Report> reports;
};

} // namespace

TEST_F(JoystickTest, TheKnobStartsCentredAndATouchAtTheCentreReportsNothing)
{
    auto j = make();
    EXPECT_EQ(j->getSize(), (Pair{100, 100})) << "the base picture's size";
    EXPECT_EQ(j->getKnobLoc(), (Pair{50, 50}));
    EXPECT_EQ(j->getStickDirection(), std::string("center"));
    down(1, 250, 250);
    EXPECT_TRUE(reports.empty());
    // 20 points right of the centre, with 50 to the edge: (70 - 50) / 50 = 0.4.
    move(1, 270, 250);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].down);
    EXPECT_EQ(reports[0].oldX, 0);
    EXPECT_DOUBLE_EQ(reports[0].newX, 0.4);
    EXPECT_EQ(reports[0].direction, "right");
    up(1, 270, 250);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].newX, 0);
    EXPECT_EQ(reports[1].newY, 0);
    EXPECT_DOUBLE_EQ(reports[1].oldX, 0.4);
    EXPECT_EQ(reports[1].direction, "center");
    EXPECT_FALSE(reports[1].down);
}

TEST_F(JoystickTest, ACancelCentresTheKnobWithoutAReport)
{
    auto j = make();
    // The joystick's own point (30, 10) is off the centre, so the press reports at once, without a
    // move.
    down(1, 230, 210);
    ASSERT_EQ(reports.size(), 1u);
    cancel(1, 230, 210);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(j->getKnobLoc(), (Pair{50, 50}));
    EXPECT_FALSE(j->isHeld());
    // A second finger is ignored while one holds the stick.
    down(1, 260, 250);
    down(2, 200, 200);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(JoystickTest, DigitalModeJumpsToTheCentreOrTheMiddleOfAnEdge)
{
    auto j = make(Joystick::MODE_DIGITAL);
    struct Case {
        double x, y;
        Pair knob;
        const char* direction;
    };
    // 20 points right of the centre still counts as the centre, while 30 jumps to the edge. At
    // (90, 90) both offsets are 40 and the vertical one wins.
    const Case cases[] = {
        {70, 50, {50, 50}, "center"}, {80, 50, {100, 50}, "right"},  {10, 40, {0, 50}, "left"},
        {45, 5, {50, 0}, "top"},      {55, 99, {50, 100}, "bottom"}, {90, 90, {50, 100}, "bottom"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(j->getKnobNewLoc(c.x, c.y), c.knob) << c.x << ", " << c.y;
        j->updateKnob(c.x, c.y);
        EXPECT_EQ(j->getStickDirection(), std::string(c.direction)) << c.x << ", " << c.y;
    }
    EXPECT_EQ(j->getKnobInputRate(100, 50), (Pair{1, 0}));
}

TEST_F(JoystickTest, AnalogModeHoldsTheKnobToTheInscribedEllipse)
{
    auto j = make();
    EXPECT_EQ(j->getKnobNewLoc(60, 40), (Pair{60, 40})) << "inside: where the finger is";
    // The offset (300, 400) has the length 500 and so the direction (0.6, 0.8); times the radius
    // of 50 it puts the knob at (80, 90).
    const auto [x, y] = j->getKnobNewLoc(50 + 300, 50 + 400);
    EXPECT_NEAR(x, 50 + 0.6 * 50, 1e-9);
    EXPECT_NEAR(y, 50 + 0.8 * 50, 1e-9);
    const auto [lx, ly] = j->getKnobNewLoc(-1000, 50);
    EXPECT_NEAR(lx, 0, 1e-9);
    EXPECT_NEAR(ly, 50, 1e-9);
    j->updateKnob(50 - 30, 50 - 30);
    EXPECT_EQ(j->getStickDirection(), std::string("top")) << "a diagonal counts as up or down";
}

TEST_F(JoystickTest, AJoystickWithoutABasePictureTakesNoInput)
{
    ThemeManager::get().addUserSkin("Bare", Table::record({{"normal", Table::make()}}));
    auto j = Joystick::create(Table::record({{"themeName", "Bare"}}));
    EXPECT_TRUE(log.contains("the theme names no baseSkin"));
    EXPECT_EQ(j->getSize(), (Pair{0, 0}));
    // An empty row is enough, as the test asks just whether the callback ran.
    j->setOnStickChanged(EventCallback([this](Event&) { reports.push_back({}); }));
    j->updateKnob(10, 10);
    EXPECT_TRUE(reports.empty());
    // The rate is an offset divided by half the size; with a size of 0 it has to come out as 0,
    // not as infinity or NaN.
    EXPECT_EQ(j->getKnobInputRate(10, 10), (Pair{0, 0}));
    j->setStickMode("sideways");
    EXPECT_EQ(j->getStickMode(), Joystick::MODE_ANALOG);
}

TEST_F(JoystickTest, TheDefaultThemeUsesTheGeneratedPictures)
{
    auto j = Joystick::create();
    EXPECT_EQ(j->getSize(), (Pair{128, 128}));
    EXPECT_EQ(j->getKnobSprite()->getSize(), (Pair{48, 48}));
    EXPECT_EQ(j->getKnobLoc(), (Pair{64, 64}));
    // Disabling halves the three colour channels of the base picture and leaves alpha at 1; the
    // colour is read after a pass.
    j->setEnabled(false);
    pass();
    EXPECT_EQ(j->getBaseSprite()->getColor(), (std::array<double, 4>{0.5, 0.5, 0.5, 1}));
}
