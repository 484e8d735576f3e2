#pragma once

// What the client and the local game server say to each other: command ids, the request and reply
// fields both ends read, and the store rows whose rules travel with a request. Both ends include
// this header and nothing of each other; the loopback carries frames only.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace velkin {

// Command ids of the game protocol. A reply carries its request's id + 1, except the two noted.
enum : int {
    CMD_LOGIN = 0x1002,
    CMD_LOGIN_RESP = 0x1003,
    CMD_GET_DB = 0x1010,
    CMD_GET_DB_RESP = 0x1011,
    CMD_GET_BASE_INFO = 0x1020,
    CMD_GET_BASE_INFO_RESP = 0x1021,
    CMD_GET_POWER_RESTORE = 0x1022,
    CMD_GET_POWER_RESTORE_RESP = 0x1023,
    CMD_GET_VELKIN_LIST = 0x1030,
    CMD_GET_VELKIN_LIST_RESP = 0x1031,
    CMD_GET_VELKIN_DETAIL = 0x1032,
    CMD_GET_VELKIN_DETAIL_RESP = 0x1033,
    CMD_VELKIN_SIMPLE = 0x1034,
    CMD_VELKIN_UPGRADE_PAY = 0x1040,
    CMD_VELKIN_UPGRADE_PAY_RESP = 0x1041,
    CMD_VELKIN_UPGRADE = 0x1042,
    CMD_VELKIN_UPGRADE_RESP = 0x1043,
    CMD_SKILL_UPGRADE = 0x1044,
    CMD_SKILL_UPGRADE_RESP = 0x1045,
    CMD_USE_SKILL = 0x1046,
    CMD_USE_SKILL_RESP = 0x1047,
    CMD_MISSION_START = 0x1050,
    CMD_MISSION_START_RESP = 0x1051,
    CMD_MISSION_END = 0x1052,
    CMD_MISSION_END_RESP = 0x1053,
    CMD_MISSION_LIST = 0x1054,
    CMD_MISSION_LIST_RESP = 0x1055,
    CMD_MISSION_UPDATE = 0x1057,
    CMD_COLLECT = 0x1058,
    CMD_COLLECT_RESP = 0x1059,
    CMD_LOTTERY_LIST = 0x1060,
    CMD_LOTTERY_LIST_RESP = 0x1061,
    CMD_LOTTERY = 0x1062,
    CMD_LOTTERY_RESP = 0x1063,
    CMD_LOTTERY_COMBO = 0x1064,
    CMD_LOTTERY_COMBO_RESP = 0x1065,
    CMD_LOTTERY_RECEIVE = 0x1066,
    CMD_LOTTERY_RECEIVE_RESP = 0x1067,
    CMD_BUY_INFO = 0x1070,
    CMD_BUY_INFO_RESP = 0x1071,
    CMD_BUY = 0x1072,
    CMD_BUY_RESP = 0x1073,
    CMD_MISSION_STORY = 0x1080,
    CMD_MISSION_STORY_RESP = 0x1081,
    CMD_MAIL_LIST = 0x1090,
    CMD_MAIL_LIST_RESP = 0x1091,
    CMD_MAIL_DETAIL = 0x1092,
    CMD_MAIL_DETAIL_RESP = 0x1093,
    CMD_MAIL_ACTION = 0x1094,
    CMD_MAIL_ACTION_RESP = 0x1095,
    CMD_SIGN = 0x10A0,
    CMD_SIGN_RESP = 0x10A1,
    CMD_BUY_ITEM = 0x10B0,
    CMD_BUY_ITEM_RESP = 0x10B1,
    // Answered with CMD_BUY_ITEM_RESP.
    CMD_RMB_BUY_ITEM = 0x10B2,
    CMD_RELIVE = 0x10C0,
    CMD_RELIVE_RESP = 0x10C1,
    // Answered with a CMD_MISSION_UPDATE push.
    CMD_MISSION_UNLOCK = 0x10D0,
    CMD_MISSION_UNLOCK_RESP = 0x10D1,
    CMD_TIME_REWARD = 0x10E0,
    CMD_TIME_REWARD_RESP = 0x10E1,
    CMD_SERVER_NOTICE = 0x2000,
};

// The name of the local server's end of the loopback.
inline constexpr const char* LOCAL_SERVER_ENDPOINT = "fakeServer";
// The client's record that held the first-purchase state before the server kept it.
inline constexpr const char* CLIENT_RECORD_CUSTOM = "custom";

// ---- Fields of the store request (CMD_BUY_ITEM, CMD_RMB_BUY_ITEM) and its reply ----

inline constexpr const char* FIELD_STORE_ID = "StoreID";
// The amount a grant row gives (the gift-code, offer-wall and diamond grants); refused on any
// other row. A peer that does not know it ignores it.
inline constexpr const char* FIELD_COUNT = "Count";
// The grant's tip, answered back as the reply's Desc; at most TIP_MAX_BYTES bytes.
inline constexpr const char* FIELD_TIP = "Tip";
inline constexpr std::size_t TIP_MAX_BYTES = 256;
// The first mission of the chapter that the unlock row buys open.
inline constexpr const char* FIELD_MISSION_ID = "MissionId";
// The platform's order number of a paid grant (CMD_RMB_BUY_ITEM), as the payment carried it:
// the grant takes that order. A grant without it takes the row's oldest order.
inline constexpr const char* FIELD_ORDER_NO = "OrderNo";
inline constexpr std::size_t ORDER_NO_MAX_BYTES = 64;
// The order number the platform is given for an order GUID: without "-", cut to 32 characters.
inline std::string orderNumberOf(std::string_view orderId)
{
    std::string out;
    for (char c : orderId)
        if (c != '-')
            out += c;
    return out.substr(0, 32);
}
// Base info: the server's first-purchase state, which the client's "custom" record follows.
inline constexpr const char* FIELD_FIRST_REWARD_STATE = "firstRewardState";

// The first-purchase state: no real-money grant yet, the reward due, the reward claimed.
inline constexpr int FIRST_REWARD_NONE = 0;
inline constexpr int FIRST_REWARD_DUE = 1;
inline constexpr int FIRST_REWARD_CLAIMED = 2;

// ---- Store rows with rules of their own ----

// The grant rows of the offer-wall points and the diamond grant; the gift-code rows are those of
// ADD_ITEM_TIP (1009 to 1014).
inline constexpr int STORE_ID_ADD_GOLD = 1009;
inline constexpr int STORE_ID_ADD_DIAMOND = 1010;
// The rows of the first-purchase reward, claimed without a charge once it is due.
inline constexpr std::array<int, 4> FIRST_REWARD_STORE_IDS{1000, 1001, 1002, 1003};


// ---- The daily diamond offers (CMD_TIME_REWARD) ----
//
// The server rolls each offer's bonus once per UTC+8 day and keeps it in its record; a request
// with FIELD_REFRESH true re-rolls after charging the price of TIME_REWARD_REFRESH_STORE_ID.
// A granted reply (Code 0) carries Data {Date, Offers: [{StoreID, Base, Bonus, Count, Text,
// Bought}]} in offer order; a refused one only its Desc. The offers' real-money rows are then
// bought as any other: the order the server opens holds the day's Count.

inline constexpr const char* FIELD_REFRESH = "Refresh";
inline constexpr const char* FIELD_OFFERS = "Offers";
inline constexpr const char* FIELD_DATE = "Date";
inline constexpr const char* FIELD_BASE = "Base";
inline constexpr const char* FIELD_BONUS = "Bonus";
inline constexpr const char* FIELD_TEXT = "Text";
inline constexpr const char* FIELD_BOUGHT = "Bought";

inline constexpr int TIME_REWARD_REFRESH_STORE_ID = 1004;

// One offer: its real-money row, the base diamonds, the shown price, and the bonus rule: a number
// drawn between the first and the last `rate` picks the segment of `bonus` the bonus is drawn in.
struct TimeRewardRule {
    int storeId;
    int base;
    int price;
    std::size_t points;
    std::array<int, 3> rate;
    std::array<int, 3> bonus;
};

inline constexpr std::array<TimeRewardRule, 3> TIME_REWARD_RULES{{
    {1005, 20, 2, 2, {1, 100, 0}, {5, 15, 0}},
    {1006, 88, 8, 3, {1, 85, 100}, {10, 60, 80}},
    {1007, 150, 12, 3, {1, 90, 100}, {10, 100, 277}},
}};

// The bounds the bonus is drawn between for a drawn rate number: the first position from the
// second on whose rate is above the number (the last when none is), and the bonus entries
// before it and at it. {0, 0} for lists too short to have a segment.
inline std::pair<int, int> timeRewardSegment(std::span<const int> rate, std::span<const int> bonus, int drawn)
{
    const std::size_t n = rate.size();
    if (n < 2 || bonus.size() < n)
        return {0, 0};
    std::size_t pos = n - 1;
    for (std::size_t i = 1; i < n; ++i)
        if (rate[i] > drawn) {
            pos = i;
            break;
        }
    return {bonus[pos - 1], bonus[pos]};
}

inline std::pair<int, int> timeRewardSegment(const TimeRewardRule& rule, int drawn)
{
    return timeRewardSegment(std::span<const int>(rule.rate.data(), rule.points),
                             std::span<const int>(rule.bonus.data(), rule.points), drawn);
}

// The offer of a real-money row, or null.
inline const TimeRewardRule* timeRewardRuleOf(int storeId)
{
    for (const auto& r : TIME_REWARD_RULES)
        if (r.storeId == storeId)
            return &r;
    return nullptr;
}

} // namespace velkin
