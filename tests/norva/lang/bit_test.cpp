/*
 * Runs 32-bit operations on doubles from one table of results and expected values, including
 * wrapped, oversized and non-finite operands.
 */
#include "norva/lang/bit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace norva;

TEST(BitOperations, WorkOnThirtyTwoBitsWithAnUnsignedAndOfPositives)
{
    struct Case {
        double got, want;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Exact comparison works because these integers fit a double. An or with bit 31 set comes back
    // signed: 2147483649 - 4294967296 = -2147483647. NaN counts as 0, and 7.9 is cut to 7, so 7 &
    // 3 gives 3.
    const Case cases[] = {
        {bit::and_(4294967295.0, 2147483648.0), 2147483648.0},
        {bit::and_(-1, 2147483648.0), -2147483648.0},
        {bit::and_(12, 10), 8},
        {bit::or_(2147483648.0, 1), -2147483647.0},
        {bit::xor_(5, 3), 6},
        {bit::not_(0), -1},
        {bit::lshift_(1, 31), -2147483648.0},
        {bit::lshift_(1, 33), 2} /* only the low five bits of the count */,
        {bit::rshift_(-1, 28), 15},
        {bit::rshift_(4294967296.0 + 8, 1), 4} /* modulo 2^32 */,
        {bit::or_(1e30, 0), -1} /* clamped to the 64-bit range first */,
        {bit::or_(inf, 0), -1},
        {bit::or_(std::nan(""), 7), 7},
        {bit::and_(7.9, 3), 3},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}
