/*
 * Keeps the list of build locations, each with its marker, number badge and seated tower, and
 * carries out placements on it. A location's number is its place in the list plus one, and lookup,
 * badges and placement share that numbering. Layers, the scene and the removal of a displaced
 * tower are reached through the host. Creating a new list first cleans the old one, so the markers
 * and badges are released before their entries go.
 */
#include "games/system/battle/WorldBuildLocs.h"

#include "games/factory/AniDriver.h"
#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/system/battle/Tower.h"
#include "games/system/battle/WorldScene.h"
#include "norva/core/Table.h"
#include "norva/gui/Component.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

namespace {

constexpr int ID_ANIM_BUILD_LOC = 901253;
constexpr double BADGE_DX = -20;
constexpr double BADGE_DY = 10;

} // namespace

void WorldBuildLocs::showMarker(BuildLoc& loc)
{
    if (!loc.signAnim)
        return;
    loc.signAnim->setLayer(m_host.buildLayer(-2));
    loc.signAnim->play();
}

void WorldBuildLocs::hideMarker(BuildLoc& loc)
{
    if (!loc.signAnim)
        return;
    loc.signAnim->stop();
    loc.signAnim->setLayer(nullptr);
}

void WorldBuildLocs::create(const norva::Value& list)
{
    if (!m_locs.empty())
        clean();
    const norva::TablePtr& entries = list.asTable();
    // A nil list is accepted silently and any other non-table is logged; both leave the list
    // empty, since the old locations are already gone.
    if (!list.isNil() && !entries)
        norva::Log::e("createBuildLoc: buildLoc is not a list:", list);
    if (!entries)
        return;
    for (std::size_t i = 1; i <= entries->length(); ++i) {
        const norva::Value& entry = entries->at(i);
        const norva::TablePtr& t = entry.asTable();
        const bool triple = t && t->length() == 3 && t->keyedSize() == 0 && t->at(1).isNumber() &&
                            t->at(2).isNumber() && t->at(3).isNumber();
        if (!triple) {
            norva::Log::e("createBuildLoc: build location", static_cast<double>(i),
                          "is not three numbers, skipped:", entry);
            continue;
        }
        BuildLoc loc;
        loc.x = t->at(1).asNumber();
        loc.y = t->at(2).asNumber();
        loc.z = t->at(3).asNumber();
        loc.signAnim = gfGetAniDriverByAnimID(norva::Value(ID_ANIM_BUILD_LOC));
        if (loc.signAnim) {
            loc.signAnim->setLoc(loc.x, loc.y, loc.z);
            if (m_showMarkers)
                showMarker(loc);
        }
        // The badge number counts accepted entries, not source positions: if entry 2 of 3 is
        // skipped, entry 3 gets badge 2, the number find() reports for it.
        if (auto scene = m_host.buildScene())
            loc.buildNum = scene->makeBuildBadge(m_host.buildLayer(1), loc.x + BADGE_DX, loc.y + BADGE_DY,
                                                 static_cast<int>(m_locs.size() + 1));
        m_locs.push_back(std::move(loc));
    }
}

std::optional<BuildLocHit> WorldBuildLocs::find(double x, double y) const
{
    for (std::size_t i = 0; i < m_locs.size(); ++i) {
        const BuildLoc& loc = m_locs[i];
        const double dx = loc.x - x, dy = loc.y - y;
        // Compares squares, so no root is needed: offsets 48 and 64 give 2304 + 4096 = 6400,
        // exactly 80 squared, and still hit. Where reaches overlap, the earlier entry wins, not
        // the nearer one.
        if (dx * dx + dy * dy <= REACH * REACH)
            return BuildLocHit{loc.x, loc.y, loc.z, static_cast<int>(i + 1)};
    }
    return std::nullopt;
}

BuildLoc* WorldBuildLocs::at(std::optional<int> number)
{
    if (!number || *number < 1 || static_cast<std::size_t>(*number) > m_locs.size())
        return nullptr;
    // The pointer goes into the vector, so it is valid only until the list is next grown or
    // cleaned.
    return &m_locs[static_cast<std::size_t>(*number - 1)];
}

void WorldBuildLocs::use(std::optional<int> fromNumber, int toNumber, const std::shared_ptr<Tower>& tower,
                         bool silent)
{
    BuildLoc* to = at(toNumber);
    if (!to)
        return;
    BuildLoc* from = at(fromNumber);
    if (tower && !silent)
        tower->playSound(SOUND_SHOUT);
    std::shared_ptr<Tower> previous = std::move(to->unit);
    to->unit = tower;
    if (tower) {
        tower->setCenterLoc(to->x, to->y, to->z);
        hideMarker(*to);
    } else if (m_showMarkers) {
        showMarker(*to);
    }
    // Seating a tower where it already sits only recentres it; going on would treat it as
    // displaced and move or dismiss it.
    if (previous && previous == tower) {
        norva::Log::d("oldUnit == unit");
        return;
    }
    if (previous) {
        // A swap: moving from 2 to an occupied 5 sends the occupant of 5 to 2. With no from, or
        // from equal to to, the occupant is dismissed below.
        if (from && from != to) {
            previous->setCenterLoc(from->x, from->y, from->z);
            from->unit = previous;
            hideMarker(*from);
            return;
        }
        // The scene is given Index before it is cleared.
        if (auto scene = m_host.buildScene())
            scene->resetTower(previous->Index);
        previous->Index = norva::Value();
        m_host.dismissTower(previous);
        return;
    }
    // The target was empty, so the source is vacated; otherwise one tower would be held by two
    // locations.
    if (from && from != to) {
        from->unit.reset();
        if (m_showMarkers)
            showMarker(*from);
    }
}

void WorldBuildLocs::hideMarkers()
{
    for (BuildLoc& loc : m_locs)
        hideMarker(loc);
}

void WorldBuildLocs::hideBadges()
{
    for (BuildLoc& loc : m_locs)
        if (loc.buildNum)
            loc.buildNum->setLayer(nullptr);
}

void WorldBuildLocs::clean()
{
    // Seated towers are only released here, not dismissed through the host.
    for (BuildLoc& loc : m_locs) {
        if (loc.signAnim) {
            hideMarker(loc);
            loc.signAnim->recycle();
        }
        if (loc.buildNum)
            loc.buildNum->dispose();
    }
    m_locs.clear();
}

} // namespace velkin
