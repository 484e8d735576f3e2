#pragma once

#include <array>

namespace velkin {

// The chapter unlock configuration: the star total that opens chapters 1 to 7, the diamonds that
// open one before its stars are reached, and the store row of that purchase.
struct UnlockLevelConfigData {
    std::array<int, 7> unlockStar{0, 26, 51, 74, 94, 114, 134};
    std::array<int, 7> price{0, 15, 15, 15, 15, 15, 15};
    int storeId = 1008;
};

// The same immutable table on every call.
const UnlockLevelConfigData& UnlockLevelConfig();

} // namespace velkin
