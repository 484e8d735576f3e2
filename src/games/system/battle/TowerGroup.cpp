/*
 * Works out which hero combinations the added members complete and hands out their buffs. The
 * constructor turns the table into a set of empty slots per combination id, plus a reverse index
 * from hero group to the ids that want it. addTower and removeTower edit the ordered member list
 * and have recompute replay it from the start, so the result depends on the order of adding.
 * processCurSkills then reads that result and gives the buffs to members that are units.
 */
#include "games/system/battle/TowerGroup.h"

#include "games/globals/TowerItem.h"
#include "games/globals/_GVar.h"
#include "games/system/battle/Unit.h"
#include "games/system/battle/World.h"
#include "norva/core/Table.h"
#include "norvaExt/norvaExtenders.h"

#include <algorithm>

namespace velkin {

// The shared pointer starts out null and is returned by reference, so callers can set or reset it
// and must expect null before that.
std::shared_ptr<TowerGroup>& gTowerGroup()
{
    static std::shared_ptr<TowerGroup> registry;
    return registry;
}

TowerGroup::TowerGroup()
{
    m_towerGroupData = gfGetRegistryTable(DATA_KEY_TOWER_GROUP);
    const norva::TablePtr& rows = m_towerGroupData.asTable();
    if (!rows) {
        norva::Log::w("TowerGroup: no TowerGroupData table; no combination can complete");
        return;
    }
    rows->forEach([this](const norva::Value& key, const norva::Value& row) {
        const auto id = key.optInteger();
        const norva::TablePtr& groups = row.isTable() ? row.asTable()->table("group") : nullptr;
        if (!id || !groups) {
            norva::Log::e("TowerGroup: a combination row without an id or a group list:", key);
            return;
        }
        SlotMap slots;
        for (const norva::Value& g : groups->listPart()) {
            const auto group = g.optInteger();
            if (!group) {
                norva::Log::e("TowerGroup: combination", key, "names a group that is not a whole number:", g);
                continue;
            }
            // Slots are keyed by group, so a group listed twice in one row still makes one slot:
            // 3, 3, 5 needs two members, not three.
            slots.emplace(*group, norva::Value());
        }
        if (slots.empty())
            return;
        m_skillGroups[*id] = slots;
    });
    // Ascending combination ids: the order in which a member is offered to them.
    for (const auto& [id, slots] : m_skillGroups)
        for (const auto& [group, member] : slots)
            m_towersOwnedSkills[group].push_back(id);
}

// A member may be a table row, a TowerItem or a Unit; anything else has no group, and addTower
// refuses it.
std::optional<long long> TowerGroup::groupOf(const norva::Value& member)
{
    if (member.isTable())
        return member.asTable()->get("group").optInteger();
    if (auto hero = member.asObjectOf<TowerItem>())
        return hero->group.optInteger();
    if (auto unit = member.asObjectOf<Unit>())
        return unit->group();
    return std::nullopt;
}

void TowerGroup::addTower(const norva::Value& member)
{
    if (!groupOf(member)) {
        norva::Log::w("TowerGroup.addTower: a member without a hero group is not added:", member);
        return;
    }
    m_addOrderList.push_back(member);
    recompute();
}

void TowerGroup::removeTower(const norva::Value& member)
{
    // Removes the first match only, so a member added twice has to be removed twice.
    auto it = std::find(m_addOrderList.begin(), m_addOrderList.end(), member);
    if (it == m_addOrderList.end())
        return;
    m_addOrderList.erase(it);
    recompute();
}

void TowerGroup::clearTower()
{
    m_addOrderList.clear();
    m_curSkills.clear();
}

// Null means that no combination wants this group. The pointer leads into the index itself, so it
// must not outlive this object.
const std::vector<long long>* TowerGroup::getOwnedSkills(long long group) const
{
    auto it = m_towersOwnedSkills.find(group);
    return it == m_towersOwnedSkills.end() ? nullptr : &it->second;
}

// Each member goes into at most one completed combination, and lower ids are served first. Take
// combination 1 with groups 10 and 20, and combination 2 with 20 and 30, and add 30, 10, 20.
// Member 30 waits in 2 and 10 waits in 1; then 20 is offered to 1 first and completes it.
// Combination 2 loses its 30 and is not offered the 20, so only 1 results.
void TowerGroup::recompute()
{
    m_curSkills.clear();
    // The replay fills a copy, which keeps the slots in m_skillGroups empty for the next run.
    Combinations working = m_skillGroups;
    for (const norva::Value& member : m_addOrderList) {
        const auto group = groupOf(member);
        const auto* owned = group ? getOwnedSkills(*group) : nullptr;
        if (!owned)
            continue;
        for (long long id : *owned) {
            auto combo = working.find(id);
            if (combo == working.end())
                continue;
            // This lookup adds no slot, because the owned ids were indexed from the groups of
            // these same combinations.
            norva::Value& slot = combo->second[*group];
            // A second member of the same group leaves the first in place and tries the next
            // combination.
            if (!slot.isNil())
                continue;
            slot = member;
            const bool complete = std::none_of(combo->second.begin(), combo->second.end(),
                                               [](const auto& s) { return s.second.isNil(); });
            if (!complete)
                continue;
            m_curSkills[id] = std::move(combo->second);
            // Once taken out, a combination cannot complete again in this replay.
            working.erase(combo);
            // Members waiting in other combinations are dropped and not offered again; only those
            // later in the list can fill the emptied slots.
            for (auto& [otherId, slots] : working)
                for (auto& [g, filler] : slots)
                    filler = norva::Value();
            break;
        }
    }
}

std::vector<long long> TowerGroup::buffsOf(long long combinationId) const
{
    std::vector<long long> out;
    const norva::TablePtr& rows = m_towerGroupData.asTable();
    const norva::Value row = rows ? rows->get(norva::Value(static_cast<double>(combinationId))) : norva::Value();
    const norva::TablePtr& star3 = row.isTable() ? row.asTable()->table("star3") : nullptr;
    if (!star3)
        return out;
    const auto& items = star3->listPart();
    auto take = [&](const norva::Value& v) {
        if (const auto id = v.optInteger())
            out.push_back(*id);
        else
            norva::Log::e("TowerGroup: combination", static_cast<double>(combinationId), "names a buff that is not a whole number:", v);
    };
    // Pairs written flat ({a, buff, a, buff}) or as pairs ({{a, buff}}): the second of each.
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The index counts from 0, so in a flat list 1, 501, 1, 502 the odd places 1 and 3 give
        // buffs 501 and 502.
        if (items[i].isTable())
            take(items[i].asTable()->at(2));
        else if (i % 2 == 1)
            take(items[i]);
    }
    return out;
}

// Nothing here remembers an earlier call, so each call creates and adds the buffs anew.
void TowerGroup::processCurSkills(World* world)
{
    if (!world) {
        norva::Log::e("TowerGroup.processCurSkills: the world is required");
        return;
    }
    for (const auto& [id, slots] : m_curSkills) {
        const std::vector<long long> buffs = buffsOf(id);
        for (const auto& [group, member] : slots) {
            auto unit = member.asObjectOf<Unit>();
            // Members held as table rows or TowerItem objects count towards a combination but have
            // no unit to carry a buff.
            if (group <= 0 || !unit)
                continue;
            for (long long buffId : buffs)
                if (auto buff = world->createBuff(buffId, unit, unit))
                    unit->addBuff(buff);
        }
    }
}

} // namespace velkin
