/*
 * Runs a hero that acts wholly through its skills: load builds a normal skill from the hero's row,
 * and evolve puts another one in its place for a while. The change passes through two counted
 * states. ST_EVOLVE plays its animation until evolveComplete makes the pending skill current, and
 * skillOver starts ST_RESTORE, which ends in restoreComplete with the normal skill current and
 * enabled again. Both ends lead back to ST_NORMAL.
 */
#include "games/system/battle/Tower.h"

#include "games/system/battle/Skill.h"
#include "games/system/battle/ViewHandler.h"
#include "games/system/battle/World.h"
#include "norva/core/Table.h"
#include "norva/display/Layer.h"
#include "norva/display/Sprite.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/Executors.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

void Tower::init()
{
    Unit::init();
    setType(TYPE_TOWER);
    setInsertToDistribution(true);
    registerState<Tower>(ST_EVOLVE, &Tower::enterEvolve, &Tower::updateEvolve, nullptr);
    registerState<Tower>(ST_RESTORE, &Tower::enterRestore, &Tower::updateRestory, nullptr);
    m_normalSkill.reset();
    m_rangeSprite.reset();
    // Tower's own recycle leaves the two counters and Index alone, so they are cleared here.
    m_evolveUsedTime = 0;
    m_restoreUsedTime = 0;
    m_nextSkill.reset();
    Index = norva::Value();
}

void Tower::load(const BattleLayersPtr& layers, World* world, const norva::Value& row)
{
    // The damage data is filled first, because createNormalSkill hands it to the skill further
    // down.
    m_dmgData->atk = row.get("atk").asNumber(0);
    m_dmgData->atkType = row.get("atkType").asNumber(0);
    m_dmgData->atkModify = atkModify;
    // The tower shows and sounds through its current skill, so the row's view and sounds are
    // left to the skills.
    norva::Value own = row;
    if (row.isTable()) {
        // The edit goes to a copy, since the row itself still has to reach createNormalSkill with
        // its viewID and soundID in place.
        auto copy = row.asTable()->copy();
        copy->set("viewID", norva::Value());
        copy->set("soundID", norva::Value());
        own = norva::Value(copy);
    }
    Unit::load(layers, world, own);
    Upgradable::load(row);
    createNormalSkill(row);
    addShadow();
}

// Without a world, or when the world returns no skill, the tower stays without a normal skill and
// load carries on.
void Tower::createNormalSkill(const norva::Value& row)
{
    if (!m_world)
        return;
    auto skill = std::dynamic_pointer_cast<Skill>(m_world->addPhysicsObject(TYPE_SKILL, m_id));
    if (!skill)
        return;
    skill->setParent(std::static_pointer_cast<PhysicsObject>(shared_from_this()));
    skill->load(m_layers, m_world, row);
    skill->setDmgData(m_dmgData);
    skill->setNextState(ST_CREATE);
    m_skills.push_back(skill);
    m_normalSkill = skill;
    setCurSkill(skill);
    // Comes after setCurSkill because the tower has no look of its own until a skill is current.
    playStandAnim();
}

void Tower::setLoc(double x, double y, double z)
{
    Unit::setLoc(x, y, z);
    if (m_rangeSprite) {
        // The range picture sits on the centre from getCenterLoc, not on the x and y passed in, so
        // it is read again after the base class has moved the tower.
        const auto c = getCenterLoc();
        m_rangeSprite->setLoc(c[0], c[1], 0);
    }
}

void Tower::showRange()
{
    auto skill = std::dynamic_pointer_cast<Skill>(m_curSkill);
    if (!skill)
        return;
    // The sprite is fetched on the first call and kept; hideRange only makes it invisible, so
    // later calls just place, scale and show it again.
    if (!m_rangeSprite) {
        m_rangeSprite =
            norva::PoolManager::get().getExAs<norva::Sprite>("cGameSprite", norva::Value(RANGE_PICTURE));
        if (!m_rangeSprite)
            return;
        m_rangeSprite->setLayer(layer(-1));
    }
    const auto c = getCenterLoc();
    m_rangeSprite->setLoc(c[0], c[1], 0);
    // The picture is scaled from the radius it is drawn for: a range of 330 gives 330 / 220 = 1.5.
    const double scale = skill->getAtkRange() / RANGE_PICTURE_RADIUS;
    m_rangeSprite->setScl(scale, scale, 1);
    m_rangeSprite->setVisible(true);
}

void Tower::hideRange()
{
    if (m_rangeSprite)
        m_rangeSprite->setVisible(false);
    // Icons are hidden on every skill of the tower, not just the current one.
    for (auto& s : m_skills)
        if (auto skill = std::dynamic_pointer_cast<Skill>(s))
            skill->hideIcon();
}

// Returns false and changes nothing for a null skill or the one already current. Otherwise the old
// skill is disabled at once, while the new one waits in m_nextSkill until evolveComplete.
bool Tower::evolve(const std::shared_ptr<Skill>& skill)
{
    if (!skill || skill == m_curSkill)
        return false;
    if (m_curSkill)
        m_curSkill->setEnabled(false);
    m_nextSkill = skill;
    setNextState(ST_EVOLVE);
    playSound(SOUND_EVOLVE);
    return true;
}

void Tower::skillOver()
{
    setNextState(ST_RESTORE);
}

void Tower::playEvolveAnim()
{
    if (!m_viewHandler) {
        norva::Log::e("tower viewHandler is nil");
        return;
    }
    m_viewHandler->changeView(std::string(VIEW_EVOLVE), ANIM_MODE_LOOP);
}

void Tower::evolveComplete()
{
    m_evolveUsedTime = 0;
    if (m_nextSkill)
        setCurSkill(m_nextSkill);
    m_nextSkill.reset();
    setNextState(ST_NORMAL);
}

void Tower::playRestoreAnim()
{
    if (!m_viewHandler) {
        norva::Log::e("tower viewHandler is nil");
        return;
    }
    m_viewHandler->changeView(std::string(VIEW_RESTORE), ANIM_MODE_LOOP);
}

void Tower::restoreComplete()
{
    m_restoreUsedTime = 0;
    // The hiding is put off by two frames and the lambda holds a plain this, hence the onThisLife
    // wrapper around it.
    norva::Executors::callLaterFrame(2, onThisLife([this] { hideRange(); }));
    if (m_normalSkill) {
        setCurSkill(m_normalSkill);
        m_normalSkill->setEnabled(true);
    }
    setNextState(ST_NORMAL);
}

void Tower::enterEvolve(norva::Args)
{
    reportState(ST_EVOLVE);
    playEvolveAnim();
}

void Tower::updateEvolve(norva::Args args)
{
    // The second argument is the time step; a call without it adds nothing, so the evolve does not
    // advance.
    m_evolveUsedTime += args.size() > 1 ? args[1].asNumber() : 0;
    if (m_evolveUsedTime >= EVOLVE_TIME)
        evolveComplete();
}

void Tower::enterRestore(norva::Args)
{
    reportState(ST_RESTORE);
    playRestoreAnim();
}

void Tower::updateRestory(norva::Args)
{
    // Counts calls and ignores the step, so RESTORE_TIME is compared with a number of updates
    // here, unlike EVOLVE_TIME above.
    m_restoreUsedTime += 1;
    if (m_restoreUsedTime >= RESTORE_TIME)
        restoreComplete();
}

void Tower::recycle()
{
    // The current skill owns the view handler and recycles it.
    m_viewHandler.reset();
    Unit::recycle();
    m_normalSkill.reset();
    m_nextSkill.reset();
    if (m_rangeSprite) {
        auto sprite = std::move(m_rangeSprite);
        m_rangeSprite = nullptr;
        sprite->setLayer(nullptr);
        // Only a sprite that came from a pool and is still marked as in use is given back, so it
        // cannot be put there twice.
        if (!sprite->poolName().empty() && sprite->poolState() == norva::PS_USING)
            norva::PoolManager::get().put(sprite);
    }
}

} // namespace velkin
