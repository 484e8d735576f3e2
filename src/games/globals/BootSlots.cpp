/*
 * Both slot sets are function-local statics, built on first use and shared by all callers.
 */
#include "games/globals/BootSlots.h"

namespace velkin {

GlobalTickSlots& globalTickSlots()
{
    static GlobalTickSlots s;
    return s;
}

BootSteps& bootSteps()
{
    static BootSteps s;
    return s;
}

} // namespace velkin
