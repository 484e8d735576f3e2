/*
 * Returns one shared constant table, built from the header's defaults on first use.
 */
#include "games/data/UnlockLevelConfig.h"

namespace velkin {

const UnlockLevelConfigData& UnlockLevelConfig()
{
    static const UnlockLevelConfigData c;
    return c;
}

} // namespace velkin
