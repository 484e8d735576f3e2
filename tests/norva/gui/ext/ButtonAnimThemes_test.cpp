/*
 * Plays button animations frame by frame and checks the path the scale takes. runOut() steps
 * frames while the button's animation runs and records the x scale, and turns() reduces that
 * record to the values where the direction changes, which are the scales the animation sought.
 * Tests compare these turns and the number of frames with what a theme should do. The default
 * theme and the easing table are shared state, so tests that expect their usual content need them
 * reset beforehand.
 */
#include "norva/gui/ext/ButtonAnimThemes.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/gui/ext/EaseType.h"
#include "platform/Ease.h"
#include "support/WidgetFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace norva;

namespace {

class ButtonAnimThemesTest : public testing_support::WidgetFixture {
protected:
    // A default-theme button (40 × 40) at (100, 100).
    ButtonExPtr button()
    {
        return ButtonEx::create(
            Table::record({{"layer", Value(layer)}, {"pos", Table::list({100, 100})}, {"text", "b"}}));
    }
    // Steps frames until the button's running animation has ended (at most `limit`), recording
    // the x scale after each; answers the frames stepped.
    int runOut(ButtonEx& b, std::vector<double>& scales, int limit = 120)
    {
        int n = 0;
        // The limit ends the loop for an animation that does not stop; 120 frames are 2 s at 60 a
        // second. A button without an animation answers 0 and records nothing.
        while (b.getRunningAnim() && b.getRunningAnim()->isRunning() && n < limit) {
            frames(1);
            ++n;
            const auto scl = b.getScl();
            EXPECT_EQ(scl[0], scl[1]) << "x and y scale together";
            EXPECT_EQ(scl[2], 1);
            scales.push_back(scl[0]);
        }
        return n;
    }
    // The values where the recorded scale turns, and the last one.
    static std::vector<double> turns(const std::vector<double>& v)
    {
        std::vector<double> out;
        int dir = 0;
        for (std::size_t i = 1; i < v.size(); ++i) {
            // Equal neighbours give 0 and leave the direction alone, so a pause is no turn. For
            // 1.1, 1.15, 1.15, 1, 0.9, 1 the result is 1.15, 0.9, 1; the starting value is not
            // reported.
            const int d = v[i] > v[i - 1] ? 1 : v[i] < v[i - 1] ? -1 : 0;
            if (d != 0 && dir != 0 && d != dir)
                out.push_back(v[i - 1]);
            if (d != 0)
                dir = d;
        }
        if (!v.empty())
            out.push_back(v.back());
        return out;
    }
};

} // namespace

TEST_F(ButtonAnimThemesTest, NewButtonsPlayTheBubbleTheme)
{
    EXPECT_EQ(ButtonEx::getDefaultAnimTheme(), ButtonAnimThemes::bubble());
    auto b = button();
    EXPECT_EQ(b->getAnimTheme(), ButtonAnimThemes::bubble());
    EXPECT_EQ(b->getPiv()[0], 20) << "it scales around its centre";

    down(1, 120, 120);
    ASSERT_TRUE(b->getRunningAnim());
    std::vector<double> scales;
    const int pressFrames = runOut(*b, scales);
    EXPECT_LE(pressFrames, 9) << "0.1 s is 6 frames, with a frame to start and one to end";
    EXPECT_EQ(b->getScl()[0], 1.15);
    EXPECT_TRUE(b->isSelected());

    up(1, 120, 120);
    scales.clear();
    const int releaseFrames = runOut(*b, scales);
    EXPECT_LE(releaseFrames, 18) << "0.205 s";
    const auto upTurns = turns(scales);
    ASSERT_EQ(upTurns.size(), 3u) << "down to 0.9, up to 1.05, back to 1";
    EXPECT_NEAR(upTurns[0], 0.9, 1e-9);
    EXPECT_NEAR(upTurns[1], 1.05, 1e-9);
    EXPECT_EQ(b->getScl()[0], 1);

    down(1, 120, 120);
    // Three frames are about half of the press, so the cancel starts from a scale between 1 and
    // 1.15.
    frames(3);
    move(1, 500, 500);
    // The list still holds the release, whose turns would otherwise be counted again.
    scales.clear();
    runOut(*b, scales);
    const auto cancelTurns = turns(scales);
    ASSERT_EQ(cancelTurns.size(), 2u) << "from mid-press down to 0.95, then back to 1";
    EXPECT_NEAR(cancelTurns[0], 0.95, 1e-9);
    EXPECT_EQ(b->getScl()[0], 1);
    EXPECT_FALSE(b->isSelected());
}

TEST_F(ButtonAnimThemesTest, EachPhaseSeeksItsScalesInTurnAndTakesItsTime)
{
    struct Case {
        const char* what;
        ButtonAnimThemePtr theme;
        // A pointer to member picks the phase, so one loop can run down, up and cancel of either
        // theme.
        ButtonAnimTheme::Maker ButtonAnimTheme::*phase;
        std::vector<double> turns;
        double seconds;
    };
    const Case cases[] = {
        {"bubble down", ButtonAnimThemes::bubble(), &ButtonAnimTheme::down, {1.15}, 0.1},
        {"bubble up", ButtonAnimThemes::bubble(), &ButtonAnimTheme::up, {0.9, 1.05, 1}, 0.205},
        {"bubble cancel", ButtonAnimThemes::bubble(), &ButtonAnimTheme::cancel, {0.95, 1}, 0.25},
        {"antiBubble down", ButtonAnimThemes::antiBubble(), &ButtonAnimTheme::down, {0.85}, 0.1},
        {"antiBubble up", ButtonAnimThemes::antiBubble(), &ButtonAnimTheme::up, {1.15, 0.925, 1.05, 1}, 0.5},
        {"antiBubble cancel", ButtonAnimThemes::antiBubble(), &ButtonAnimTheme::cancel, {1.05, 1}, 0.25},
    };
    for (const Case& c : cases) {
        auto b = button();
        // With no theme of its own, the button plays just what the test hands it.
        b->setAnimTheme(nullptr);
        auto animation = ((*c.theme).*c.phase)(*b);
        ASSERT_TRUE(animation) << c.what;
        EXPECT_FALSE(animation->isRunning()) << c.what << ": made, not played";
        b->playAnim(animation);
        std::vector<double> scales;
        const int n = runOut(*b, scales);
        const auto got = turns(scales);
        ASSERT_EQ(got.size(), c.turns.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.turns[i], 1e-9) << c.what << " turn " << i;
        // For bubble up, 0.205 × 60 is 12.3, so 12 frames are the least and 13 + 3 + 2 = 18 the
        // most: one spare frame for each of its three scales and two more.
        const double steps = c.seconds * 60;
        EXPECT_GE(n, std::floor(steps)) << c.what;
        EXPECT_LE(n, std::ceil(steps) + static_cast<double>(c.turns.size()) + 2) << c.what;
        b->dispose();
    }
}

TEST_F(ButtonAnimThemesTest, TheDefaultThemeIsClassWideAndResetBetweenTests)
{
    ButtonEx::setDefaultAnimTheme(ButtonAnimThemes::antiBubble());
    auto b = button();
    EXPECT_EQ(b->getAnimTheme(), ButtonAnimThemes::antiBubble());
    ButtonEx::setDefaultAnimTheme(nullptr);
    EXPECT_EQ(b->getAnimTheme(), ButtonAnimThemes::antiBubble()) << "built buttons keep theirs";
    auto still = button();
    still->doDownButton();
    EXPECT_TRUE(still->isSelected());
    EXPECT_FALSE(still->getRunningAnim()) << "a button built with no theme plays nothing";
    // Now both shared settings are changed, with the short names gone and no default theme, so the
    // reset has something to undo.
    Ease::useEngineTable();
    testing_support::resetWidgetState();
    EXPECT_EQ(ButtonEx::getDefaultAnimTheme(), ButtonAnimThemes::bubble());
    EXPECT_TRUE(Ease::find("ein")) << "the short names are back";
}

TEST_F(ButtonAnimThemesTest, StepsRunWithTheShortNamesCurvesAlsoAfterTheExtensionStep)
{
    // After the extension step the global table no longer knows "ein"; the themes still use it.
    Ease::useEngineTable();
    ASSERT_FALSE(Ease::find("ein"));
    auto b = button();
    b->setAnimTheme(nullptr);
    b->playAnim(ButtonAnimThemes::bubble()->down(*b));
    frames(2);
    // The first frame starts the animation and the second moves it on by 1/60 s, which is a sixth
    // of 0.1 s.
    const double t = 1.0 / 6;
    // If both curves agreed at this point, the last check could not tell ease-in from a fallback
    // to the default curve.
    ASSERT_NE(plat::applyEase(plat::Ease::EaseIn, t), plat::applyEase(plat::DEFAULT_EASE, t));
    EXPECT_NEAR(b->getScl()[0], 1 + 0.15 * plat::applyEase(plat::Ease::EaseIn, t), 1e-9)
        << "one frame into 0.1 s of ease-in";
}
