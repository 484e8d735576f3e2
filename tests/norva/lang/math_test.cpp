/*
 * Checks number helpers for even rounding, distances, angles, arc points, normalizing, clamping,
 * sums and averages.
 */
#include "norva/lang/math.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

using namespace norva;

TEST(MathLib, EvenIsTheLargestEvenIntegerNotAbove)
{
    const std::pair<double, double> cases[] = {{4, 4},   {5, 4},   {-1, -2}, {7, 6},     {-3, -4},
                                               {4.5, 4}, {3.7, 2}, {0, 0},   {-0.5, -2}, {1, 0}};
    // The results match 2 * floor(x / 2): 3.7 gives 2 * 1 = 2, and -0.5 gives 2 * -1 = -2.
    for (auto [x, even] : cases)
        EXPECT_EQ(lmath::even(x), even) << x;
}

TEST(MathLib, DistancesAndAngles)
{
    EXPECT_EQ(lmath::distance(3, 4), 5) << "the second point defaults to the origin";
    EXPECT_EQ(lmath::distance(1, 1, 4, 5), 5);
    EXPECT_EQ(lmath::mfDistance(1, 1, 4, 5), 5);
    EXPECT_DOUBLE_EQ(lmath::mfAngle(0, 0, 0, 1), 90);
    EXPECT_DOUBLE_EQ(lmath::mfAngle(1, 1, 0, 1), 180);
    EXPECT_DOUBLE_EQ(lmath::getAngle({0, 0}, {1, 1}), 45);
    // With three points the angle lies at the middle one and comes in radians, whereas two points
    // give degrees.
    EXPECT_DOUBLE_EQ(lmath::getAngle({0, 0}, {1, 0}, {1, 1}), std::numbers::pi / 2);

    // Centre (1, 1), radius 2 and 90 degrees give (1, 1 + 2). The tolerance is needed because the
    // cosine of a rounded pi / 2 is not exactly 0.
    lmath::Point p = lmath::mfCalcPointOnArc(1, 1, 2, 90);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 3, 1e-12);
}

TEST(MathLib, NormalizeClampSumAverage)
{
    EXPECT_EQ(lmath::normalize(3, 4), (lmath::Point{0.6, 0.8}));
    // A zero vector has no direction and stays zero; dividing by its length would give NaN.
    EXPECT_EQ(lmath::normalize(0, 0), (lmath::Point{0, 0}));
    EXPECT_EQ(lmath::clamp(-1, 0, 10), 0);
    EXPECT_EQ(lmath::clamp(11, 0, 10), 10);
    EXPECT_EQ(lmath::clamp(5, 0, 10), 5);
    EXPECT_EQ(lmath::sum({1, 2, 3.5}), 6.5);
    EXPECT_EQ(lmath::average({1, 2, 6}), 3);
    EXPECT_EQ(lmath::average({}), 0) << "no numbers average to 0, not NaN";
    std::vector<double> v{2, 4};
    EXPECT_EQ(lmath::average(v), 3);
}
