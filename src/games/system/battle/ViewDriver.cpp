/*
 * Chooses the driver implementation when a view is made, from a process-wide switch that starts as
 * Real; changing the switch does not affect drivers that already exist.
 */
#include "games/system/battle/ViewDriver.h"

#include "games/system/battle/RealViewDriver.h"
#include "games/system/battle/TimedViewDriver.h"

namespace velkin {

ViewDriverKind& viewDriverKind()
{
    static ViewDriverKind kind = ViewDriverKind::Real;
    return kind;
}

std::map<long long, TimedAnim>& timedAnimTable()
{
    static std::map<long long, TimedAnim> table;
    return table;
}

std::unique_ptr<ViewDriver> makeViewDriver(const norva::Value& animId)
{
    if (viewDriverKind() == ViewDriverKind::Timed)
        return TimedViewDriver::create(animId);
    return RealViewDriver::create(animId);
}

} // namespace velkin
