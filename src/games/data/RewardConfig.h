#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velkin {

// One line of the first-purchase reward.
struct FirstRewardEntry {
    int count = 0;
    int storeId = 0;
    int iconId = 0;
    std::string type;
};

// One buyable diamond offer of the time reward. Its bonus is drawn by `rate` and `count`
// (timeRewardBonus).
struct TimeRewardOffer {
    int count = 0;
    std::string icon;
    int price = 0;
    int storeId = 0;
    std::vector<int> rate;
    std::vector<int> bonusCount;
};

struct RewardConfigData {
    std::vector<FirstRewardEntry> firstReward;
    std::vector<TimeRewardOffer> timeReward;
    int refreshCost = 10;
    int refreshStoreId = 1004;
    int timeRewardShowTime = 600;
};

// The reward configuration, the same immutable table on every call. It is made on the first
// call, which comes after the constant tables: the two skill lines' icon ids are the values the
// skill kinds (drop_ITEM_SK_ELE, drop_ITEM_SK_TRANCE) have then.
const RewardConfigData& RewardConfig();
// Forgets the table, so that the next call makes it again from the constants of that moment.
void resetRewardConfig();

// The bounds the bonus of an offer is drawn between for a drawn rate number: the first position
// from the second on whose `rate` is above the number (the last when none is), and the `count`
// entries before it and at it. {0, 0} for an offer whose lists are too short.
std::pair<int, int> timeRewardBonusBounds(const TimeRewardOffer& offer, int drawn);
// Draws the rate number between the first and the last `rate`, then the bonus between its
// bounds (gfGetRandom).
int timeRewardBonus(const TimeRewardOffer& offer);

} // namespace velkin
