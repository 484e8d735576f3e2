/*
 * Builds the reward table on first use and draws the random bonus of a diamond offer. The table
 * combines constants looked up by name, the offer rules shared with the server and the client's
 * icon paths. It stays cached until resetRewardConfig clears it, after which the next read builds
 * it again.
 */
#include "games/data/RewardConfig.h"

#include "games/globals/GameConst.h"
#include "games/protocol/GameProtocol.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

#include <limits>
#include <optional>

namespace velkin {

namespace {

int skillKind(const char* name)
{
    norva::Value v = constValue(name);
    // The integer and range checks come first so that the cast to int below cannot overflow.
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
    // The server rolls the offers by the same rules; the icons are the client's own.
    const char* icons[] = {"games/r/new/diamond1.png", "games/r/new/diamond2.png", "games/r/new/diamond3.png"};
    // Icons are matched to rules by index, so each added rule needs an icon too. Only the first
    // r.points entries of the rate and bonus arrays are copied: with points 3, entries 0 to 2.
    for (std::size_t i = 0; i < TIME_REWARD_RULES.size(); ++i) {
        const auto& r = TIME_REWARD_RULES[i];
        c.timeReward.push_back({r.base, icons[i], r.price, r.storeId,
                                std::vector<int>(r.rate.begin(), r.rate.begin() + static_cast<std::ptrdiff_t>(r.points)),
                                std::vector<int>(r.bonus.begin(), r.bonus.begin() + static_cast<std::ptrdiff_t>(r.points))});
    }
    c.refreshStoreId = TIME_REWARD_REFRESH_STORE_ID;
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
    // Destroys the stored table, so a reference obtained earlier from RewardConfig must not be
    // used afterwards.
    storage().reset();
}

std::pair<int, int> timeRewardBonusBounds(const TimeRewardOffer& offer, int drawn)
{
    return timeRewardSegment(offer.rate, offer.bonusCount, drawn);
}

int timeRewardBonus(const TimeRewardOffer& offer)
{
    // A segment needs two rate entries; with fewer, the bonus is 0 and nothing is drawn.
    if (offer.rate.size() < 2)
        return 0;
    int drawn = static_cast<int>(gfGetRandom(offer.rate.front(), offer.rate.back()));
    // With rates 0, 50, 100 and bonus counts 1, 5, 10, a drawn 60 falls below 100 first, so the
    // bonus is drawn between 5 and 10.
    auto [lo, hi] = timeRewardBonusBounds(offer, drawn);
    return static_cast<int>(gfGetRandom(lo, hi));
}

} // namespace velkin
