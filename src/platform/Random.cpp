#include "platform/Random.h"

#include <chrono>
#include <limits>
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
    // The top 53 bits as a fraction: the standard's real distribution differs between libraries.
    return static_cast<double>(engine()() >> 11) * 0x1.0p-53;
}

long long range(long long lo, long long hi)
{
    if (hi < lo)
        return lo;
    // Our own mapping: draws above the last whole multiple of the span are drawn again, so every
    // value is as likely and one seed gives one sequence on any standard library.
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
    if (span == 0)
        return static_cast<long long>(engine()());
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t limit = max - max % span;
    std::uint64_t bits = engine()();
    while (bits >= limit)
        bits = engine()();
    return static_cast<long long>(static_cast<std::uint64_t>(lo) + bits % span);
}

} // namespace plat::random
