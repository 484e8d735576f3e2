/*
 * Checks how keyed curves turn a time into a value. Keys are set by a number that starts at 1,
 * within the count given to reserveKeys(), and a time between two keys is eased by the mode of the
 * earlier one. Times outside the keys hold the nearest end value. The single-value, Vec and Quat
 * curves are put through the same calls.
 */
#include "platform/Curve.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plat;

TEST(Curve, ValuesFollowTheModeOfTheKeyBefore)
{
    auto c = AnimCurve::create();
    c->reserveKeys(4);
    EXPECT_TRUE(c->setKey(1, 1.0, 10, Ease::Flat));
    EXPECT_TRUE(c->setKey(2, 2.0, 20, Ease::Linear));
    EXPECT_TRUE(c->setKey(3, 3.0, 40, Ease::EaseIn));
    EXPECT_TRUE(c->setKey(4, 5.0, 0, Ease::Linear));
    // Four keys are reserved, so the numbers 0 and 5 are refused, and the length stays at the time
    // of the last key.
    EXPECT_FALSE(c->setKey(0, 0, 0));
    EXPECT_FALSE(c->setKey(5, 0, 0));
    EXPECT_EQ(c->getLength(), 5.0);

    struct Case {
        double t;
        double v;
    };
    // For the linear span, 2.75 gives 20 + 20 * 0.75 = 35. For ease-in, time 4 is halfway from 3
    // to 5, and 0.5 squared is the 0.25 below.
    const Case cases[] = {
        {-1, 10},  {0.999, 10}, {1.0, 10},  {1.5, 10}, {1.999999, 10}, // before the first key; flat holds
        {2.0, 20}, {2.5, 30},   {2.75, 35},                            // linear
        {3.0, 40}, {4.0, 30},                                          // ease-in: 40 - 40 * 0.25
        {5.0, 0},  {99, 0},                                            // the last key and after
    };
    for (const Case& k : cases)
        EXPECT_DOUBLE_EQ(c->getValueAtTime(k.t), k.v) << "t = " << k.t;
}

TEST(Curve, EmptyAndSingleKeyCurvesAndReserveResets)
{
    auto c = AnimCurve::create();
    EXPECT_EQ(c->getValueAtTime(1), 0.0);
    EXPECT_EQ(c->getLength(), 0.0);
    EXPECT_EQ(c->getKey(1), nullptr);
    c->reserveKeys(1);
    c->setKey(1, 2.0, 7);
    EXPECT_EQ(c->getValueAtTime(0), 7.0);
    EXPECT_EQ(c->getValueAtTime(9), 7.0);
    // Reserving again discards the keys that were set.
    c->reserveKeys(0);
    EXPECT_EQ(c->getKeyCount(), 0u);
}

TEST(Curve, VectorAndQuadCurvesInterpolateEveryComponent)
{
    auto v = AnimCurveVec::create();
    v->reserveKeys(2);
    v->setKey(1, 0, {0, 10, -4});
    v->setKey(2, 2, {2, 20, 4});
    const auto mid = v->getValueAtTime(1);
    EXPECT_DOUBLE_EQ(mid[0], 1);
    EXPECT_DOUBLE_EQ(mid[1], 15);
    EXPECT_DOUBLE_EQ(mid[2], 0);
    EXPECT_EQ(v->className(), "AnimCurveVec");

    auto q = AnimCurveQuat::create();
    q->reserveKeys(2);
    q->setKey(1, 0, {1, 2, 3, 4}, Ease::Flat);
    q->setKey(2, 1, {5, 6, 7, 8});
    // Flat holds the first key right up to the second one's time. The components come back as they
    // were set, not scaled to unit length.
    EXPECT_EQ(q->getValueAtTime(0.9), (AnimCurveQuat::Values{1, 2, 3, 4}));
    EXPECT_EQ(q->getValueAtTime(1.0), (AnimCurveQuat::Values{5, 6, 7, 8}));
    EXPECT_EQ(q->className(), "AnimCurveQuat");
}

TEST(Curve, KeysAtTheSameTimeJumpAndOutOfOrderKeysStayInside)
{
    auto c = AnimCurve::create();
    c->reserveKeys(3);
    c->setKey(1, 0, 0);
    c->setKey(2, 1, 5);
    c->setKey(3, 1, 9);
    EXPECT_DOUBLE_EQ(c->getValueAtTime(0.5), 2.5);
    // Two keys share time 1, and the later number wins there; up to that time the curve heads for
    // 5.
    EXPECT_EQ(c->getValueAtTime(1), 9.0);

    c->setKey(2, 3, 5);
    // Key 2 is moved to time 3, so the times run 0, 3, 1. No particular value is promised for
    // this, just a finite one, so a zero or negative span must not lead to a bad division.
    for (double t : {0.0, 0.5, 1.0, 2.0})
        EXPECT_TRUE(std::isfinite(c->getValueAtTime(t))) << t;
}
