#pragma once

#include "games/globals/TowerItem.h"
#include "games/manager/Manager.h"
#include "norva/core/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin {

// A roster entry with its 1-based position.
struct TowerRef {
    int position = 0;
    TowerItemPtr entry;
};

// The client's roster of owned heroes. Changes are announced at most once per global tick: a
// whole-list refresh ("updateList") or the refresh of one hero ("updateTower" with its position
// and entry).
class mgrTower : public Manager {
public:
    static std::shared_ptr<mgrTower> create() { return std::make_shared<mgrTower>(); }
    std::string className() const override { return "mgrTower"; }

    // Replaces the roster by one entry per server hero record, in the order received.
    void receiveTowers(const norva::Value& records);
    // Merges one server hero record by its Index: DBId 0 removes the entry, another record
    // replaces it keeping its battle, material and base flags, a new Index is appended.
    void updateTower(const norva::Value& record);

    // Makes the keys the current sort and re-sorts; with reset the group filter goes back to 0
    // and every battle and material flag is cleared.
    void sortTowerList(const norva::Value& keys, bool reset);
    void updataListFromGroup(double groupFilter);

    std::optional<TowerRef> getTowerByIndex(const std::string& index) const;
    std::optional<TowerRef> getTowerByDBId(const norva::Value& dbId) const;
    // The first entry not in battle.
    std::optional<TowerRef> randTower() const;
    // Another entry has the hero's group.
    bool hasMaterial(const TowerItemPtr& hero) const;
    // From the last entry back: the first one not in battle within auto_MATERIAL_STAR and
    // auto_MATERIAL_LEVEL, of the group for a skill upgrade.
    std::optional<TowerRef> getMaterial(int upgradeType, const norva::Value& materialGroup) const;
    std::vector<TowerItemPtr> removeMaterial() const;

    void updateTowerById(int position);
    void updateTowerByIndex(const std::string& index);
    void resetTowerByIndex(const std::string& index);
    void resetTowerById(int position);

    void procRenderMsg() override;

    std::vector<TowerItemPtr> towerList;
    norva::Value sort;
    double group = 0;
    bool updateListFlag = false;
    bool updateTowerFlag = false;
    std::optional<int> selectId;

    mgrTower();

private:
    void renumber();
    void markOne(int position);
    void updateList(bool reset);
    TowerItemPtr at(int position) const;
};

std::shared_ptr<mgrTower>& gMgrTower();

} // namespace velkin
