#pragma once

#include "games/server/Velkin.h"
#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velkin {

class VelkinUser;

// A fixed award bundle of the static award table (sign-in rewards, store bundles). Made, built,
// shown and granted in that order, then dropped.
class VelkinStaticAward {
public:
    explicit VelkinStaticAward(const norva::Value& awardId);

    void buildAward(VelkinUser* user);
    void makeDataForClient();
    void doAward(VelkinUser* user);

    norva::TablePtr award;
    std::vector<std::int32_t> Golds;
    std::vector<std::int32_t> Diamonds;
    std::vector<std::int32_t> Enegys;
    std::vector<VelkinPtr> Velkins;
    // (skill point type id, amount)
    std::vector<std::pair<std::int32_t, std::int32_t>> SkillPoints;
    norva::TablePtr DataForClient = norva::Table::make();
};

} // namespace velkin
