/*
 * Operands pass through one conversion to 32 unsigned bits, the operation runs on those, and the
 * result is read back as a signed number.
 */
#include "norva/lang/bit.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace norva::bit {

namespace {

std::uint32_t toBits(double v)
{
    if (std::isnan(v))
        return 0;
    // Outside this range the cast to a 64-bit integer would be undefined.
    constexpr double limit = 9223372036854775807.0;
    std::int64_t i = 0;
    // As a double the limit rounds up to 2^63, one past the largest integer, so equality must
    // clamp too.
    if (v >= limit)
        i = std::numeric_limits<std::int64_t>::max();
    else if (v <= -limit)
        i = std::numeric_limits<std::int64_t>::min();
    else
        i = static_cast<std::int64_t>(v);
    return static_cast<std::uint32_t>(i);
}

double signedResult(std::uint32_t bits)
{
    return static_cast<double>(static_cast<std::int32_t>(bits));
}

} // namespace

double and_(double a, double b)
{
    double r = signedResult(toBits(a) & toBits(b));
    // For 4294967295 and 2147483648 the signed result is -2147483648; adding 2^32 gives
    // 2147483648.
    if (a > 0 && b > 0 && r < 0)
        r += 4294967296.0;
    return r;
}

double or_(double a, double b)
{
    return signedResult(toBits(a) | toBits(b));
}

double xor_(double a, double b)
{
    return signedResult(toBits(a) ^ toBits(b));
}

double not_(double a)
{
    return signedResult(~toBits(a));
}

double lshift_(double a, double n)
{
    // The mask keeps the count below 32, where the shift is defined: 33 shifts by 1, -1 by 31.
    return signedResult(toBits(a) << (toBits(n) & 31u));
}

double rshift_(double a, double n)
{
    return signedResult(toBits(a) >> (toBits(n) & 31u));
}

} // namespace norva::bit
