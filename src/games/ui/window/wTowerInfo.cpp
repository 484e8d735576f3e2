/*
 * Shows one hero data row in a hero panel and closes again on back. buildUI lays out the panels
 * and hands selectTower to the opening animation as its callback. selectTower gathers the row and
 * one skill into a HeroPanel::View, which heroPanel.show displays. m_closing ties the two ends
 * together: it blocks a second close and drops a selection that is still waiting.
 */
#include "games/ui/window/wTowerInfo.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrUI.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/HeroWindowRules.h"
#include "games/ui/window/WindowParts.h"
#include "norva/core/Table.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using namespace windowParts;
using norva::Value;
namespace rules = heroWindows;

void wTowerInfo::buildUI(const Args& args)
{
    wBase::buildUI();
    windowW = rules::PANEL_W;
    windowH = rules::PANEL_H;
    panelBlack = addPanel(*this, "PanelBlack", 0, 0, VIEW_W, VIEW_H);
    panelBlack->setName("panelBlack");
    panelFull = addComponent(*this, 0, (VIEW_H - rules::PANEL_H) / 2, rules::PANEL_W, rules::PANEL_H);
    heroPanel.build(*panelFull, "wTowerInfo", false);
    std::weak_ptr<wTowerInfo> weak = std::static_pointer_cast<wTowerInfo>(selfWindow());
    heroPanel.buttonBack->setOnClick(norva::EventCallback([weak](norva::Event&) {
        if (auto self = weak.lock(); self && !self->isDisposed())
            self->onClickBack();
    }));
    // Copied out because args is only a reference, and the opening callback runs after buildUI has
    // returned.
    const Value heroId = args.heroId;
    setWindowComponentOpenning(panelFull, [weak, heroId] {
        if (auto self = weak.lock(); self && !self->isDisposed() && !self->m_closing)
            self->selectTower(heroId);
    });
}

void wTowerInfo::selectTower(const Value& heroId)
{
    // A nil id is not looked up; it ends in the same early return as an id without a row, with
    // nothing passed to heroPanel.show.
    const Value row = heroId.isNil() ? Value() : gfGetTower(heroId);
    const norva::TablePtr& t = row.asTable();
    if (!t) {
        norva::Log::w("wTowerInfo: no hero data row for", norva::toText(heroId), "; the titles alone");
        return;
    }
    HeroPanel::View v;
    // Each key is paired with the View member that takes its value, so a further plain field needs
    // one more pair here.
    for (auto [name, member] : {std::pair{"viewID", &HeroPanel::View::viewID}, {"soundID", &HeroPanel::View::soundID},
                                {"star", &HeroPanel::View::star}, {"profession", &HeroPanel::View::profession},
                                {"name", &HeroPanel::View::name}, {"atk", &HeroPanel::View::atk},
                                {"shotInterval", &HeroPanel::View::shotInterval},
                                {"atkRange", &HeroPanel::View::atkRange}, {"level", &HeroPanel::View::level},
                                {"desc", &HeroPanel::View::desc}, {"group", &HeroPanel::View::group}})
        v.*member = t->get(name);
    const norva::TablePtr& skills = t->get("skills").asTable();
    // Only the entry at index 1 is used. Without a skills table, an id or a skill row, the three
    // skill fields of the view keep their defaults.
    const Value skillId = skills ? skills->at(1) : Value();
    const Value skill = skillId.isNil() ? Value() : gfGetData(Value(DATA_KEY_SKILL), skillId);
    if (const norva::TablePtr& s = skill.asTable()) {
        v.skillName = s->get("name");
        v.skillDesc = s->get("desc");
        v.skillIcon = s->get("icon");
    }
    heroPanel.show(v, getViewLayer(), [](long long id, const Value& star) {
        if (gMgrUI())
            (void)gMgrUI()->showCombined(Value(static_cast<double>(id)), star);
    });
}

void wTowerInfo::onClickBack()
{
    if (m_closing)
        return;
    m_closing = true;
    setWindowComponentClosing(panelFull);
}

void wTowerInfo::dispose()
{
    if (isDisposed())
        return;
    // The figure is let go first, while the panel that shows it has not yet been disposed.
    heroPanel.releaseFigure();
    heroPanel.dispose();
    panelBlack.reset();
    panelFull.reset();
    wBase::dispose();
}

} // namespace velkin
