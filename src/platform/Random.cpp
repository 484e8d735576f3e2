#include "platform/Random.h"

#include <chrono>
#include <random>

namespace plat::random {

namespace {
std::mt19937_64& engine()
{
    static std::mt19937_64 e{1};
    return e;
}
std::uint64_t g_seed = 1;
} // namespace

void seed(std::uint64_t s)
{
    g_seed = s;
    engine().seed(s);
}

void seedFromClock()
{
    seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

std::uint64_t lastSeed()
{
    return g_seed;
}

std::uint64_t nextBits()
{
    return engine()();
}

double next()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine());
}

long long range(long long lo, long long hi)
{
    if (hi < lo)
        return lo;
    return std::uniform_int_distribution<long long>(lo, hi)(engine());
}

} // namespace plat::random
