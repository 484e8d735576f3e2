/*
 * Reads level and upgrade figures from a data row as doubles; a missing field becomes 0, and a
 * second load overwrites all five, so nothing of the earlier row remains.
 */
#pragma once

#include "norva/core/Value.h"

namespace velkin {

// Level fields copied from a data row.
class Upgradable {
public:
    virtual ~Upgradable() = default;
    void load(const norva::Value& row)
    {
        level = row.get("level").asNumber(0);
        star = row.get("star").asNumber(0);
        nextID = row.get("nextID").asNumber(0);
        nextExp = row.get("nextExp").asNumber(0);
        carryExp = row.get("carryExp").asNumber(0);
    }

    double level = 0;
    double star = 0;
    double nextID = 0;
    double nextExp = 0;
    double carryExp = 0;
};

} // namespace velkin
