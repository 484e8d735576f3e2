#pragma once

#include "norva/core/Value.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace velkin {

class World;

// The registry of hero combinations: which combinations the placed heroes complete, shared by
// the hub's hero placement and the battle. A member is a battle tower (an object whose hero
// group is its unit's), a hub hero record (a table with a `group` field) or a roster hero
// (`TowerItem`, the hub's seated heroes).
//
// A member fills the empty slot of its group in each combination it belongs to, offered in
// ascending combination id, until one of them completes; a completion empties the slots that
// the unfinished combinations had gathered, so only later members can complete those.
class TowerGroup {
public:
    // Hero group id → the member filling its slot (nil: empty).
    using SlotMap = std::map<long long, norva::Value>;
    using Combinations = std::map<long long, SlotMap>;

    // The template and the group index from every row of TowerGroupData.
    TowerGroup();

    void addTower(const norva::Value& member);
    // The member's first occurrence; a member not held changes nothing.
    void removeTower(const norva::Value& member);
    void clearTower();
    const Combinations& getCurSkills() const { return m_curSkills; }
    // The combination ids containing the group, ascending; nothing for a group in none.
    const std::vector<long long>* getOwnedSkills(long long group) const;
    // Every member of every complete combination gets each buff of the combination's star3 list.
    void processCurSkills(World* world);

    // The hero group of a member; nothing (logged by the caller) without one.
    static std::optional<long long> groupOf(const norva::Value& member);

    const norva::Value& towerGroupData() const { return m_towerGroupData; }
    const Combinations& skillGroups() const { return m_skillGroups; }
    const std::vector<norva::Value>& addOrderList() const { return m_addOrderList; }

private:
    void recompute();
    // The buff ids of a combination's star3 list, in order.
    std::vector<long long> buffsOf(long long combinationId) const;

    norva::Value m_towerGroupData;
    Combinations m_skillGroups;
    std::map<long long, std::vector<long long>> m_towersOwnedSkills;
    std::vector<norva::Value> m_addOrderList;
    Combinations m_curSkills;
};

// The registry the bootstrap makes once the data tables are loaded; empty before.
std::shared_ptr<TowerGroup>& gTowerGroup();

} // namespace velkin
