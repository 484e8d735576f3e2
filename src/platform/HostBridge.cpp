/*
 * Holds the process's one bridge pointer, empty until something is assigned.
 */
#include "platform/HostBridge.h"

namespace plat {

std::shared_ptr<HostBridge>& hostBridge()
{
    static std::shared_ptr<HostBridge> bridge;
    return bridge;
}

} // namespace plat
