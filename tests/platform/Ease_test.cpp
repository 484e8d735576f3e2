/*
 * Checks the easing curves and the table that names them. The first test walks the whole table and
 * holds each curve to the same end points and input clamping, the second pins known values and the
 * overshoot of the springy curves, and the third ties the names to the enum's order. A new curve
 * therefore has to be added to the table, to the enum and to the expected list here, in the same
 * position.
 */
#include "platform/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace plat;

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput)
{
    ASSERT_EQ(easeTable().size(), 15u);
    for (const auto& [name, e] : easeTable()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(applyEase(e, 0), 0.0);
        EXPECT_EQ(applyEase(e, 1), 1.0);
        EXPECT_EQ(applyEase(e, -0.5), 0.0);
        EXPECT_EQ(applyEase(e, 2), 1.0);
        // A NaN compares false with every number, so plain range checks would let it through; the
        // result has to be 0.
        EXPECT_EQ(applyEase(e, std::nan("")), 0.0);
        // Continuous into the end: no jump just before t = 1 (flat is the one step curve).
        if (e != Ease::Flat) {
            // A millionth before the end the value may be off by at most a thousandth. That leaves
            // room for steep curves but not for a jump.
            EXPECT_NEAR(applyEase(e, 1 - 1e-6), 1.0, 1e-3);
        }
    }
}

TEST(Ease, CurvesHaveTheirShapes)
{
    EXPECT_EQ(applyEase(Ease::Linear, 0.3), 0.3);
    EXPECT_DOUBLE_EQ(applyEase(Ease::EaseIn, 0.5), 0.25);
    EXPECT_DOUBLE_EQ(applyEase(Ease::EaseOut, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(applyEase(Ease::Smooth, 0.5), 0.5);
    // Smooth matches 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. SharpIn below matches
    // the fourth power, as 0.5 gives 0.0625.
    EXPECT_DOUBLE_EQ(applyEase(Ease::Smooth, 0.25), 0.15625);
    EXPECT_EQ(applyEase(Ease::Flat, 0.999), 0.0);
    EXPECT_DOUBLE_EQ(applyEase(Ease::SharpIn, 0.5), 0.0625);
    EXPECT_DOUBLE_EQ(applyEase(Ease::SharpOut, 0.5), 0.9375);
    EXPECT_DOUBLE_EQ(applyEase(Ease::SharpSmooth, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(applyEase(Ease::SoftIn, 0.25), 0.125);
    EXPECT_DOUBLE_EQ(applyEase(Ease::SoftSmooth, 0.5), 0.5);
    // At the same time, a sharper ease-in has covered less of the way.
    EXPECT_LT(applyEase(Ease::SharpIn, 0.3), applyEase(Ease::EaseIn, 0.3));
    EXPECT_LT(applyEase(Ease::EaseIn, 0.3), applyEase(Ease::SoftIn, 0.3));

    // The extremes start on the far side of what is looked for, and the sweep takes the 999 inner
    // points, as the ends are fixed at 0 and 1. Spring, Wobble and BouncePast have to go past 1,
    // while Bounce has to stay between 0 and 1.
    double springMax = 0, wobbleMax = 0, bounceMin = 1, bounceMax = 0, pastMax = 0;
    for (int i = 1; i < 1000; ++i) {
        const double t = i / 1000.0;
        springMax = std::max(springMax, applyEase(Ease::Spring, t));
        wobbleMax = std::max(wobbleMax, applyEase(Ease::Wobble, t));
        bounceMin = std::min(bounceMin, applyEase(Ease::Bounce, t));
        bounceMax = std::max(bounceMax, applyEase(Ease::Bounce, t));
        pastMax = std::max(pastMax, applyEase(Ease::BouncePast, t));
    }
    EXPECT_GT(springMax, 1.05);
    EXPECT_GT(wobbleMax, springMax);
    EXPECT_GE(bounceMin, 0.0);
    EXPECT_LE(bounceMax, 1.0);
    EXPECT_GT(pastMax, 1.05);
}

TEST(Ease, TheNameTableAnswersOnlyThePlatformNames)
{
    const char* names[] = {"LINEAR",   "EASE_IN",     "EASE_OUT",     "SMOOTH",  "FLAT",
                           "SHARP_IN", "SHARP_OUT",   "SHARP_SMOOTH", "SOFT_IN", "SOFT_OUT",
                           "SOFT_SMOOTH", "SPRING",   "WOBBLE",       "BOUNCE",  "BOUNCE_PAST"};
    ASSERT_EQ(easeTable().size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(easeTable()[i].first, names[i]);
        // The position in the table equals the enum value, so an entry put in the middle of just
        // one of them breaks this.
        EXPECT_EQ(static_cast<std::size_t>(easeTable()[i].second), i);
        EXPECT_EQ(easeByName(names[i]), easeTable()[i].second);
    }
    // The lookup is exact, including case: neither "smooth" nor "Smooth" finds SMOOTH.
    for (const char* shortName : {"linear", "ein", "eout", "out", "smooth", "flat", "sharpin", "soft",
                                  "spring", "bounce", "", "Smooth"})
        EXPECT_FALSE(easeByName(shortName).has_value()) << shortName;
    EXPECT_EQ(DEFAULT_EASE, Ease::Smooth);
}
