#pragma once

// 32-bit bit operations over numbers, namespace norva::bit. A number is truncated to a 64-bit
// integer (clamped to its range, NaN as 0) and taken modulo 2^32; results are signed 32-bit
// values, except that `and_` of two positive numbers is never negative. Shift counts use only
// their low five bits.

namespace norva::bit {

double and_(double a, double b);
double or_(double a, double b);
double xor_(double a, double b);
double not_(double a);
double lshift_(double a, double n);
// A logical shift: zeros come in from the left.
double rshift_(double a, double n);

} // namespace norva::bit
