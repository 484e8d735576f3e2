#include "games/data/RewardConfig.h"

#include "games/globals/GameConst.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

#include <limits>
#include <optional>

namespace velkin {

namespace {

int skillKind(const char* name)
{
    norva::Value v = constValue(name);
    if (!v.isInteger() || v.asNumber() < std::numeric_limits<int>::min() || v.asNumber() > std::numeric_limits<int>::max()) {
        norva::Log::w("RewardConfig: the constant tables define no skill kind", name, "; its icon id is 0");
        return 0;
    }
    return static_cast<int>(v.asNumber());
}

RewardConfigData make()
{
    RewardConfigData c;
    c.firstReward = {
        {3, 1000, skillKind("drop_ITEM_SK_ELE"), ITEM_TYPE_SKILL},
        {3, 1001, skillKind("drop_ITEM_SK_TRANCE"), ITEM_TYPE_SKILL},
        {1, 1002, 1093001, ITEM_TYPE_VELKIN},
        {10000, 1003, 1, ITEM_TYPE_GOLD},
    };
    c.timeReward = {
        {20, "games/r/new/diamond1.png", 2, 1005, {1, 100}, {5, 15}},
        {88, "games/r/new/diamond2.png", 8, 1006, {1, 85, 100}, {10, 60, 80}},
        {150, "games/r/new/diamond3.png", 12, 1007, {1, 90, 100}, {10, 100, 277}},
    };
    return c;
}

} // namespace

namespace {
std::optional<RewardConfigData>& storage()
{
    static std::optional<RewardConfigData> c;
    return c;
}
} // namespace

const RewardConfigData& RewardConfig()
{
    if (!storage())
        storage() = make();
    return *storage();
}

void resetRewardConfig()
{
    storage().reset();
}

std::pair<int, int> timeRewardBonusBounds(const TimeRewardOffer& offer, int drawn)
{
    const std::size_t n = offer.rate.size();
    if (n < 2 || offer.bonusCount.size() < n)
        return {0, 0};
    std::size_t pos = n - 1;
    for (std::size_t i = 1; i < n; ++i)
        if (offer.rate[i] > drawn) {
            pos = i;
            break;
        }
    return {offer.bonusCount[pos - 1], offer.bonusCount[pos]};
}

int timeRewardBonus(const TimeRewardOffer& offer)
{
    if (offer.rate.size() < 2)
        return 0;
    int drawn = static_cast<int>(gfGetRandom(offer.rate.front(), offer.rate.back()));
    auto [lo, hi] = timeRewardBonusBounds(offer, drawn);
    return static_cast<int>(gfGetRandom(lo, hi));
}

} // namespace velkin
