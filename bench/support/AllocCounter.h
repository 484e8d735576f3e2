#pragma once
#include <cstdint>

// Counts every allocation made through the global operator new, so a benchmark can tell
// whether its measured loop allocates.
namespace bench {
std::uint64_t allocationCount();
}
