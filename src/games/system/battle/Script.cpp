/*
 * Computes damage from the attacker's record and a row's parameters, with formulas looked up by
 * name.
 */
#include "games/system/battle/Script.h"

#include <algorithm>
#include <cmath>

namespace velkin::Script {

namespace {
double param(const std::vector<double>& params, std::size_t oneBased)
{
    // Positions count from 1; one outside the list reads as 0.
    return oneBased >= 1 && oneBased <= params.size() ? params[oneBased - 1] : 0;
}
} // namespace

double dmg_90009(const DmgData& data, const std::vector<double>& params)
{
    // Never below 1: atk 100 with parameters {0, 1.5, 20} gives 170.
    return std::floor(std::max(1.0, param(params, 2) * data.atk + param(params, 3)));
}

double dmg_90010(const DmgData& data, const std::vector<double>&)
{
    return std::floor(data.atk * 0.1);
}

double dmg_90011(const DmgData&, const std::vector<double>&)
{
    return 0;
}

Formula find(std::string_view name)
{
    if (name == "dmg_90009")
        return &dmg_90009;
    if (name == "dmg_90010")
        return &dmg_90010;
    if (name == "dmg_90011")
        return &dmg_90011;
    // An unknown name gives null, so test before calling.
    return nullptr;
}

} // namespace velkin::Script
