/*
 * Answers the hero windows' questions from records and constant tables: what the strip lists and
 * accepts, which shout and combinations a hero has, what an upgrade costs and whether it may go
 * ahead. Number fields are read through numberOf, and one that holds no number counts as 0 or as
 * absent. A missing constant or text is logged and replaced by a fallback, so a window still gets
 * an answer.
 */
#include "games/ui/window/HeroWindowRules.h"

#include "games/globals/_GVar.h"
#include "games/manager/mgrText.h"
#include "games/system/battle/TowerGroup.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/core/Table.h"
#include "norva/lang/string.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin::heroWindows {

using norva::Value;

std::vector<TowerItemPtr> rosterRecords(const std::vector<TowerItemPtr>& roster)
{
    // The vector is a copy, but the records in it are the roster's own. Two heroes get four empty
    // records after them; six or more get none.
    std::vector<TowerItemPtr> records = roster;
    while (records.size() < static_cast<std::size_t>(LIST_COLUMNS))
        records.push_back(std::make_shared<TowerItem>());
    return records;
}

bool isEmptyRecord(const TowerItemPtr& record)
{
    return !record || record->viewID.isNil();
}

std::string cardGestures(const TowerItem& record)
{
    return record.baseLoc.isNil() ? "touch tap drag release" : "touch tap release";
}

bool handsOver(const TowerItem& record, int status, double y)
{
    // The line itself does not count: with DRAG_LINE at 515 a step at y 514 hands over, one at 515
    // does not.
    return !record.DBId.isNil() && record.baseLoc.isNil() && status == STATUS_BATTLE_READY && y < DRAG_LINE;
}

std::optional<double> shoutSource(const Value& soundId)
{
    if (soundId.isNil())
        return std::nullopt;
    const Value set = gfGetData(Value(DATA_KEY_SOUND), soundId);
    const norva::TablePtr& table = set.asTable();
    const norva::TablePtr entry = table ? table->get(SOUND_SHOUT).asTable() : nullptr;
    const auto src = entry ? componentKit::numberOf(entry->get("srcID")) : std::nullopt;
    if (!src) {
        // The warning is for a row that exists but gives no source id; for a missing row this
        // function adds no line of its own.
        if (table)
            norva::Log::w("heroWindows: sound set", norva::toText(soundId), "has no", SOUND_SHOUT, "entry; no shout");
        return std::nullopt;
    }
    return src;
}

CombinationRow combinationRow(const Value& star, const Value& group)
{
    CombinationRow row;
    // A missing star counts as 0. The early returns leave the row at its defaults.
    if (componentKit::numberOf(star).value_or(0) < 1)
        return row;
    const auto g = componentKit::numberOf(group);
    const std::vector<long long>* ids =
        g && gTowerGroup() ? gTowerGroup()->getOwnedSkills(static_cast<long long>(*g)) : nullptr;
    if (!ids || ids->empty())
        return row;
    row.titleText = 16;
    row.ids = *ids;
    return row;
}

double carriedExp(const TowerItem& record, int upgradeType)
{
    // Any kind other than skill is treated as a level upgrade, here and in the functions below.
    const Value& v = upgradeType == UPGRADE_TYPE_SKILL ? record.skill_carryExp : record.carryExp;
    return componentKit::numberOf(v).value_or(0);
}

double upgradeRate(int upgradeType)
{
    const char* name = upgradeType == UPGRADE_TYPE_SKILL ? "skillUpgradeGold" : "velkinUpgradeGold";
    const Value rate = constValue(name);
    if (const auto n = componentKit::numberOf(rate))
        return *n;
    norva::Log::e("heroWindows: no", name, "constant; 100 gold per 100 experience");
    return 100;
}

double upgradeCost(double exp, int upgradeType)
{
    // At a rate of 150, 30 experience cost 45 gold and 5 cost 7.5. At the fallback rate of 100 the
    // cost equals the experience.
    return exp * upgradeRate(upgradeType) / 100;
}

int materialLimit()
{
    const auto n = componentKit::numberOf(constValue("check_MATERIAL_COUNT"));
    // A limit below 1 is treated like a missing one; above that a fraction is cut off, so 7.9
    // gives 7.
    if (!n || *n < 1) {
        norva::Log::e("heroWindows: no check_MATERIAL_COUNT constant; 5 materials at most");
        return 5;
    }
    return static_cast<int>(*n);
}

namespace {

double num(const Value& v)
{
    return componentKit::numberOf(v).value_or(0);
}

bool stronger(const TowerItem& material, const TowerItem& main, int upgradeType)
{
    // One higher value is enough: a material of level 5 with 3 stars is stronger than a main hero
    // of level 8 with 2. Equal values are not stronger.
    if (num(material.level) > num(main.level) || num(material.star) > num(main.star))
        return true;
    return upgradeType == UPGRADE_TYPE_SKILL && num(material.skill_level) > num(main.skill_level);
}

} // namespace

// The order settles which message wins. Without materials the cost is 0, so the gold check passes
// for any gold from 0 up, and a main hero with no next id gets text 106 before the empty list can
// give 107.
UpgradeCheck checkUpgrade(int upgradeType, double gold, const TowerItemPtr& main,
                          const std::vector<TowerItemPtr>& materials)
{
    if (!main)
        return {UpgradeCheck::Nothing, 0};
    double exp = 0;
    for (const auto& m : materials)
        if (m)
            exp += carriedExp(*m, upgradeType);
    // Gold equal to the cost is enough. Both kinds use text 108 but report a different result, so
    // the window can answer them differently.
    if (gold < upgradeCost(exp, upgradeType))
        return upgradeType == UPGRADE_TYPE_SKILL ? UpgradeCheck{UpgradeCheck::NotEnoughGold, 108}
                                                  : UpgradeCheck{UpgradeCheck::TipBox, 108};
    const Value& next = upgradeType == UPGRADE_TYPE_SKILL ? main->skill_nextID : main->nextID;
    if (num(next) == 0)
        return {UpgradeCheck::TipBox, 106};
    if (materials.empty())
        return {UpgradeCheck::TipBox, 107};
    for (const auto& m : materials)
        if (m && stronger(*m, *main, upgradeType))
            return {UpgradeCheck::Confirm, 100};
    return {UpgradeCheck::Send, 0};
}

std::vector<TowerItemPtr> pickerOffer(const std::vector<TowerItemPtr>& roster, int mode,
                                      const std::optional<double>& group)
{
    // Any other mode gets the roster unchanged, with null entries and heroes in battle included.
    if (mode != SELECT_VELKIN_TYPE_MATERIAL)
        return roster;
    std::vector<TowerItemPtr> offer;
    for (const auto& hero : roster) {
        if (!hero || hero->battle)
            continue;
        // Both sides are optionals, so a hero whose group is no number differs from a given group
        // and is left out.
        if (group && componentKit::numberOf(hero->group) != group)
            continue;
        offer.push_back(hero);
    }
    return offer;
}

std::string textOf(const char* windowClass, int textId, const std::vector<Value>& values)
{
    const std::string format = gMgrText() ? gMgrText()->getText(textId) : std::string();
    // A text that exists but is empty counts as missing too.
    if (format.empty()) {
        norva::Log::e(windowClass, ": text", textId, "is missing; an empty line");
        return "";
    }
    // A text with a '%' is formatted even without values, so a forgotten value is logged instead
    // of its placeholder being shown.
    if (values.empty() && format.find('%') == std::string::npos)
        return format;
    auto text = norva::lstring::format(format, norva::Args(values.data(), values.size()));
    if (!text) {
        norva::Log::e(windowClass, ": text", textId, "does not take", values.size(), "values; an empty line");
        return "";
    }
    return *text;
}

} // namespace velkin::heroWindows
