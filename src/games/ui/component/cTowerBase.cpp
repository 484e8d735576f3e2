/*
 * Shows one hub slot and swaps the hero standing on it. The fixed parts are built once, with the
 * name plate hidden; setTower then hands back the previous figure, takes one for the new record
 * into the anchor group and refills the plate. The figure is borrowed through heroFigure, so both
 * a rebind and dispose have to return it.
 */
#include "games/ui/component/cTowerBase.h"

#include "games/globals/GameConst.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/HeroFigure.h"
#include "norva/util/PropertyUtil.h"

#include <cmath>

namespace velkin {

using norva::Table;
using norva::Value;

const norva::PropertyTable& cTowerBase::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        using C = cTowerBase;
        t.on<C>("setTower", [](C& c, const norva::SetterArgs& a) { c.setTower(a.object<TowerItem>(0)); })
            .on<C>("setNumber", [](C& c, const norva::SetterArgs& a) { c.setNumber(a.number(0)); })
            .on<C>("dispose", [](C& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cTowerBase::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelEmpty");
}

void cTowerBase::createChildren()
{
    Panel::createChildren();
    setSize(W, H);
    spriteBase = cellPicture::sprite("frm_tower_base.png", 120, 60, (W - 120) / 2, ANCHOR_Y - 36);
    addChild(spriteBase);
    labelNumber = componentKit::makeDigitLabel(NUM1_PNG, NUM1_CODES);
    labelNumber->setSize(40, 30);
    labelNumber->setPos((W - 40) / 2, ANCHOR_Y - 20);
    labelNumber->setAlign("center", "center");
    addChild(labelNumber);
    // The figure's anchor lies inside the base picture, which spans y 60 to 120, so a figure
    // placed at the group's origin (70, 96) stands on the base. The group is added after the
    // picture and the number.
    componentAnim = norva::Group::create();
    componentAnim->setPos(ANCHOR_X, ANCHOR_Y);
    addChild(componentAnim);
    panelName = norva::Panel::create(Table::record({{"themeName", Value("PanelBaseName")}}));
    panelName->setSize(PLATE_W, PLATE_H);
    panelName->setPos((W - PLATE_W) / 2, H - PLATE_H);
    panelName->setNeedClick(false);
    addChild(panelName);
    panelLevel = norva::Panel::create(Table::record({{"themeName", Value("PanelBaseStar")}}));
    panelLevel->setSize(44, 28);
    panelLevel->setPos(4, 6);
    panelLevel->setNeedClick(false);
    panelName->addChild(panelLevel);
    labelLevel = componentKit::makeDigitLabel(NUM2_PNG, NUM2_CODES);
    labelLevel->setSize(44, 28);
    labelLevel->setAlign("center", "center");
    panelLevel->addChild(labelLevel);
    componentStar = norva::Group::create();
    panelName->addChild(componentStar);
    panelName->setVisible(false);
}

void cTowerBase::setNumber(double n)
{
    // The fraction is cut off by floor before the text is made, so 3.7 gives the text of 3.
    if (labelNumber)
        labelNumber->setText(Value(norva::toText(Value(std::floor(n)))));
}

// Needs the children in place, since the labels and the plate are used without a check. A null
// record empties the slot but leaves its number alone.
void cTowerBase::setTower(const TowerItemPtr& record)
{
    // The old figure goes back first, with its tint reset while player still refers to it; taking
    // the new one overwrites player.
    heroFigure::tint(player, 1, 1, 1, 1);
    heroFigure::giveBack(player);
    data = record;
    if (!record) {
        labelLevel->setText(Value(""));
        componentStar->removeChildren();
        panelName->setVisible(false);
        return;
    }
    player = heroFigure::takeByView(record->viewID, componentAnim, getLayer());
    panelName->setVisible(true);
    const auto level = componentKit::numberOf(record->level);
    labelLevel->setText(Value(level ? norva::toText(Value(std::floor(*level))) : std::string()));
    heroFigure::fillStars(*componentStar, record->star, STAR_SIZE, 1);
    // Coordinates are the plate's own: the stars start at 48, where the level panel ends (4 + 44),
    // and have 120 - 52 = 68 units, which leaves 4 at the right edge.
    heroFigure::centreStars(*componentStar, 48, (PLATE_H - STAR_SIZE) / 2 + 3, PLATE_W - 52);
}

void cTowerBase::dispose()
{
    // A second call stops here, so the figure is returned once only.
    if (isDisposed())
        return;
    heroFigure::tint(player, 1, 1, 1, 1);
    heroFigure::giveBack(player);
    data.reset();
    spriteBase.reset();
    labelNumber.reset();
    componentAnim.reset();
    panelName.reset();
    panelLevel.reset();
    labelLevel.reset();
    componentStar.reset();
    Panel::dispose();
}

} // namespace velkin
