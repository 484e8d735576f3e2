#pragma once

#include <cstdint>

namespace plat::random {

// The process-wide random generator: seeded from the clock unless a seed is given, so that a
// seeded run is reproducible.
void seed(std::uint64_t s);
void seedFromClock();
std::uint64_t lastSeed();
// The generator's next 64 raw bits. The engine's output is fixed by the C++ standard, so ranges
// mapped from it by our own arithmetic give one sequence per seed on every standard library.
std::uint64_t nextBits();
// A number in [0, 1): the next 53 raw bits as a fraction.
double next();
// An integer in [lo, hi] (lo when hi < lo), mapped from the raw bits by rejection.
long long range(long long lo, long long hi);

} // namespace plat::random
