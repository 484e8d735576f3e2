/*
 * Works out what the level pages show and allow from the level list and the mission table: the
 * level to start at, a page's stars and captions, and the answer to a tap on a locked level.
 * Levels and pages count from 1 while the list part is indexed from 0, hence the subtractions.
 * Mission ids start at 70001, with LEVELS_PER_PAGE of them to a page.
 */
#include "games/ui/window/LevelRules.h"

#include "games/globals/UserData.h"
#include "norva/lang/string.h"

#include <cmath>

namespace velkin::levelRules {

using norva::Value;

namespace {

constexpr long long FIRST_MISSION = 70001;

bool isOpen(const Value& record)
{
    return record.isTable() && record.asTable()->get("unlock").truthy();
}

} // namespace

int leadingOpenIndex(const norva::TablePtr& levels)
{
    int k = 0;
    if (levels)
        for (const Value& record : levels->listPart()) {
            // The first closed level ends the count: open, open, closed, open gives 2.
            if (!isOpen(record))
                break;
            ++k;
        }
    // A null or empty list gives 1 too, so the result must be checked against the length before it
    // is used as an index, as startIndex does.
    return k < 1 ? 1 : k;
}

int startIndex(const norva::TablePtr& levels)
{
    int k = leadingOpenIndex(levels);
    if (!levels || k > static_cast<int>(levels->length()))
        return k;
    const Value& record = levels->listPart()[static_cast<std::size_t>(k - 1)];
    const double stars = record.isTable() ? record.asTable()->number("star", 0) : 0;
    // A star on the last open level moves the start one further.
    if (stars >= 1 && k + 1 < LEVEL_COUNT)
        ++k;
    return k;
}

int pageOfIndex(int index)
{
    // Index 1 up to LEVELS_PER_PAGE gives page 1, the index after that page 2.
    return 1 + (index - 1) / LEVELS_PER_PAGE;
}

int pageStars(const norva::TablePtr& levels, int page)
{
    if (!levels || page < 1)
        return 0;
    double sum = 0;
    const auto& list = levels->listPart();
    for (int i = LEVELS_PER_PAGE * (page - 1) + 1; i <= LEVELS_PER_PAGE * page; ++i) {
        if (i > static_cast<int>(list.size()))
            break;
        const Value& record = list[static_cast<std::size_t>(i - 1)];
        if (record.isTable())
            sum += record.asTable()->number("star", 0);
    }
    return static_cast<int>(std::floor(sum));
}

std::string pageStarText(int stars)
{
    return norva::lstring::format("%d/30", {Value(stars)}).value_or("0/30");
}

std::string curLevelText(int page, long long missionId)
{
    // Mission 70003 on page 1 gives "1-3". The number restarts on each page, so `page` must be the
    // one the mission lies on.
    const long long number = missionId - 70000 - static_cast<long long>(page - 1) * LEVELS_PER_PAGE;
    return norva::lstring::format("%d-%d", {Value(page), Value(static_cast<double>(number))}).value_or("");
}

bool fireModeEnabled(int leadingOpen, bool forFree)
{
    return leadingOpen > FIRE_MODE_GATE || forFree;
}

LockedTapResult lockedTap(long long missionId)
{
    LockedTapResult r;
    // The whole-number division drops the position within the page, which leaves the first mission
    // of the tapped level's page.
    r.firstMission = FIRST_MISSION + LEVELS_PER_PAGE * ((missionId - FIRST_MISSION) / LEVELS_PER_PAGE);
    const long long last = r.firstMission - 1;
    // The first page has no page before it, so the default action stays.
    if (last < FIRST_MISSION)
        return r;
    const auto missions = gfGetMissionData();
    const Value lastRecord = missions ? missions->get(Value(static_cast<double>(last))) : Value();
    const Value firstRecord = missions ? missions->get(Value(static_cast<double>(r.firstMission))) : Value();
    if (lastRecord.isNil()) {
        r.action = LockedTap::Toast;
        return r;
    }
    const double lastStars = lastRecord.isTable() ? lastRecord.asTable()->number("Star", 0) : 0;
    if (firstRecord.isNil() && lastStars > 0) {
        // Reached when this page has not been started and the page before ended with a star. The
        // dialog needs a rule that is still closed and asks for stars; otherwise the default
        // action stays.
        const LevelUnlock rule = gfBigLevelUnlockEnabled(r.firstMission);
        if (!rule.enabled && rule.needStars > 0)
            r.action = LockedTap::UnlockDialog;
        return r;
    }
    r.action = LockedTap::Toast;
    return r;
}

} // namespace velkin::levelRules
