#pragma once

#include "games/globals/GameConst.h"
#include "games/server/Velkin.h"
#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkin {

class VelkinUser;

constexpr int MAX_STAR = 3;
constexpr int boxData_IDX_RATE = 1;
constexpr int boxData_IDX_ID = 2;
constexpr int boxData_IDX_P1 = 3;
constexpr int boxData_IDX_P2 = 4;
// The drop tables' letters are the item types' own.
inline constexpr const char* DROP_CON_INDEX_GOLD = ITEM_TYPE_GOLD;
inline constexpr const char* DROP_CON_INDEX_DIAMOND = ITEM_TYPE_DIAMOND;
inline constexpr const char* DROP_CON_INDEX_ENEGY = ITEM_TYPE_ENERGY;
inline constexpr const char* DROP_CON_INDEX_VELKIN = ITEM_TYPE_VELKIN;
inline constexpr const char* DROP_CON_SKILL_POINT = ITEM_TYPE_SKILL;
constexpr int RANDOM_METHOD_EACH = 1;
constexpr int RANDOM_METHOD_ONE = 2;

// What one roll gave: amounts of the currencies, heroes, skill points, and the award map built
// from them.
struct DropOutData {
    std::int32_t EnemyGroupId = 0;
    std::int32_t EnemyIndex = 0;
    std::vector<std::int32_t> Golds;
    std::vector<std::int32_t> Enegys;
    std::vector<std::int32_t> Diamonds;
    std::vector<VelkinPtr> Velkins;
    // (skill point type id as text, amount)
    std::vector<std::pair<std::string, std::int32_t>> Skills;
    norva::TablePtr Datas = norva::Table::make();

    bool empty() const
    {
        return Golds.empty() && Enegys.empty() && Diamonds.empty() && Velkins.empty() && Skills.empty();
    }
    norva::TablePtr toTable() const;
};
using DropOutPtr = std::shared_ptr<DropOutData>;

// A mission's rolled loot, from the start of the mission to its end.
struct MissionDropList {
    std::int32_t MissionId = 0;
    std::vector<DropOutPtr> BossList;
    std::vector<DropOutPtr> List;
    long long sumGold = 0, sumGoldCount = 0;
    long long sumEnegy = 0, sumEnegyCount = 0;
    long long sumDiamond = 0, sumDiamondCount = 0;
    long long sumVelkinCount = 0;

    norva::TablePtr toTable() const;
    // Back from the form the start reply carries and the record keeps; nothing when malformed.
    static std::optional<MissionDropList> fromTable(const norva::Table& t);
};

// The hero data id of tower, star and level; 0 when any is negative.
std::int32_t heroDataId(long long tower, long long star, long long level);

DropOutPtr newDropOutData();
// (record, error text)
std::pair<DropOutPtr, std::optional<std::string>> drop_makeDropFromDropID(VelkinUser* user, const norva::Value& dropId,
                                                                          DropOutPtr record, bool noBox);
std::pair<DropOutPtr, std::optional<std::string>> drop_makeDropFromBoxData(const norva::Value& dropId, int position,
                                                                           const norva::Value& box, VelkinUser* user,
                                                                           DropOutPtr record, bool noBox, bool force);
std::optional<MissionDropList> mission_makeDropList(const norva::Value& missionId);
void DoLimit(MissionDropList& list, long long cap);
void makeDatas(DropOutData& record);
void MakeDatas(DropOutData& record);
void MakeDatasList(MissionDropList& list);
void ToSession(const DropOutData& record, VelkinUser* user);
// Nothing, or the error text of the first failed check (then nothing is granted).
std::optional<std::string> doAward(const MissionDropList& cached, VelkinUser* user, const norva::Table* endReq);
std::pair<VelkinPtr, std::optional<std::string>> StoryReward(const norva::Table& step, VelkinUser* user);
std::pair<bool, std::optional<std::string>> StoryMoney(const norva::Table& step, VelkinUser* user);
VelkinPtr velkin_createVelkin(VelkinUser* user, const norva::Value& heroDataId);
std::optional<Velkin::Skill> skill_createSkill(const norva::Value& skillId);
long long GetAutoID();
// An index id that no hero of the user holds yet (the counter moves on past any taken one).
std::string CreatRandomIndex(const std::string& prefix, long long userId, const VelkinUser* user = nullptr);
// Starts the index counter again (a fresh process).
void resetAutoId();

} // namespace velkin
