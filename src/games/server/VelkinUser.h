#pragma once

#include "games/server/Mission.h"
#include "games/server/Velkin.h"
#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velkin {

// A platform payment the server opened: the row, the order GUID it made and the amount its grant
// gives. A grant without a charge takes it once.
struct PendingOrder {
    std::int32_t storeId = 0;
    std::string orderId;
    std::int32_t count = 0;
};

// The one player of the local game server: currencies, power, the hero bag, skill points,
// mission logs, stories, sign-in and purchase counts. Every handler changes the player through
// it; the dispatcher saves it whole after a message that succeeded and marked it dirty.
class VelkinUser {
public:
    static constexpr const char* RECORD_KEY = "RMS_data";

    VelkinUser();
    // From a saved record; a field missing or of the wrong kind takes its default (the wrong kind
    // with a warning).
    explicit VelkinUser(const norva::Table& saved);

    void ToDB(int flag = 0);
    // Writes the whole record under "RMS_data" when dirty, and clears the mark.
    void RealToDB();
    // Loads "RMS_data" into this record; false when the store holds none. A stored value that is
    // not a record is kept aside under "RMS_data.bad-<time>" (with an error) and false is given.
    bool RealFromDB();
    void SetFakeData();

    int recaleVelkinListSize();
    int VelkinCapacity() const { return BagMax - VelkinListSize; }
    VelkinPtr VelkinGet(const std::string& index) const;
    bool VelkinAdd(const VelkinPtr& hero, bool force);
    bool VelkinDel(const VelkinPtr& hero);

    // Sums are made in 64 bits and then cut to the limits, with the warnings.
    bool GoldChange(long long delta, const std::string& reason);
    bool DiamondChange(long long delta, const std::string& reason);
    void PowerChange(long long delta);
    // Nothing, or the error text.
    std::optional<std::string> SkillPointChange(const norva::Value& skillId, long long delta);
    std::int32_t SkillPointGet(const norva::Value& skillId) const;

    norva::TablePtr GetStroyHistory(const norva::Value& storyId) const;
    bool AddStoryHistory(const norva::TablePtr& entry);

    void RefreshMissionList();
    // (update {Missions = [...]}, error text)
    std::pair<norva::TablePtr, std::optional<std::string>> OnMissionEnd(const norva::TablePtr& missionRow, int star);
    std::optional<Mission> unlockMission(std::int32_t missionId, bool force);
    // The record's own sign step answers true; the daily sign-in is `respfSign`'s, so nothing calls it.
    bool Sign() { return true; }

    // Power comes back by power_RESTORE_VALUE every whole power_RESTORE_TIME seconds below the
    // cap; gives whether anything changed.
    bool regeneratePower(std::int64_t now);
    // Seconds until the next point of power: the period at the cap, 0 without regeneration.
    std::int64_t powerNextTime(std::int64_t now) const;

    // Pending platform payments, oldest first; at most ORDERS_MAX (the oldest goes first).
    static constexpr std::size_t ORDERS_MAX = 16;
    void openOrder(PendingOrder order);
    // Takes the row's order of that platform order number (orderNumberOf its GUID), or without
    // one the row's oldest; nothing when there is none.
    std::optional<PendingOrder> takeOrder(std::int32_t storeId, const std::optional<std::string>& orderNo = std::nullopt);
    // The order takeOrder would take, or null.
    const PendingOrder* orderOf(std::int32_t storeId, const std::optional<std::string>& orderNo = std::nullopt) const;
    // Whether the first-purchase reward row is due and not yet claimed.
    bool firstRewardDue(std::int32_t storeId) const;
    // Spends the row's claim; the state becomes claimed once every row is.
    void claimFirstReward(std::int32_t storeId);
    // The first real-money grant makes the reward due.
    void firstRealMoneyGrant();
    // A record without a first-purchase state (new, or saved by an older build) takes the state the
    // client's "custom" record held, once.
    void adoptFirstRewardState(const norva::Value& clientState);
    bool firstRewardKnown() const { return m_firstRewardKnown; }

    // The daily diamond offers of the UTC+8 day `TimeRewardDate`: each offer's rolled bonus and
    // whether it was bought that day. A new day rolls them again and clears the flags (true when
    // it did).
    bool refreshTimeRewards(std::int64_t now);
    void rollTimeRewards();
    // Today's amount of the offer at `index` (base + bonus).
    std::int32_t timeRewardCount(std::size_t index) const;

    norva::TablePtr toTable() const;

    std::int32_t Id = 0;
    std::int32_t Gold = 0;
    std::int32_t Diamond = 0;
    std::int32_t PowerMax = 200;
    std::int32_t PowerCur = 0;
    std::int64_t PowerLastTime = 0;
    std::int32_t BagAdd = 0;
    std::int32_t BagMax = 0;
    std::map<std::string, VelkinPtr> VelkinList;
    std::int32_t VelkinListSize = 0;
    std::map<std::string, std::int32_t> SkillPoints;
    norva::Value GameLevels;
    std::map<std::int32_t, Mission> Missions;
    norva::TablePtr Storys;
    norva::Value CurMissionCache;
    std::int32_t SignLog = 0;
    std::int64_t LastSignTime = 0;
    std::map<std::int32_t, std::int32_t> StoryLimit;
    std::int32_t LotteryCount = 0;
    std::vector<PendingOrder> PendingOrders;
    std::int32_t FirstRewardState = 0;
    std::set<std::int32_t> FirstRewardClaimed;
    std::int64_t TimeRewardDate = 0;
    std::array<std::int32_t, 3> TimeRewardBonus{};
    std::array<bool, 3> TimeRewardBought{};
    bool toDBFlag = false;
    // Fields the local server keeps and saves but does not use.
    std::map<std::string, norva::Value> kept;

private:
    bool m_firstRewardKnown = false;
    bool currencyChange(std::int32_t& total, long long delta, const std::string& reason, const char* limitName,
                        const char* what, const char* moneyType);
};

} // namespace velkin
