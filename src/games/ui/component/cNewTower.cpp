/*
 * Turns a hero row into a card in two stages: createChildren lays out empty labels and groups
 * once, and setTower fills them for each row. The figure is on loan from heroFigure, so both
 * setTower and dispose hand the current one back before they go on. setTower uses the children
 * unchecked, so it has to run after createChildren and before dispose.
 */
#include "games/ui/component/cNewTower.h"

#include "games/globals/_GVar.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/GoodsLook.h"
#include "games/ui/component/HeroFigure.h"
#include "games/manager/mgrText.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Value;

namespace {
constexpr int TEXT_NEW_HERO = 41;
}

const norva::PropertyTable& cNewTower::properties()
{
    // Built on the first call and shared by all cards; Panel's table is passed in as the base.
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        t.on<cNewTower>("setTower", [](cNewTower& c, const norva::SetterArgs& a) { c.setTower(a.table(0)); })
            .on<cNewTower>("dispose", [](cNewTower& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cNewTower::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelNewTower");
}

void cNewTower::createChildren()
{
    Panel::createChildren();
    setSize(W, H);
    labelTitle = norva::TextLabel::create();
    labelTitle->setSize(W, 40);
    labelTitle->setPos(0, 6);
    labelTitle->setAlign("center", "center");
    labelTitle->setText(Value(gMgrText() ? gMgrText()->getText(TEXT_NEW_HERO) : std::string()));
    addChild(labelTitle);
    componentAnim = norva::Group::create();
    // With W 220 and H 260 the figure's group sits at 110, 180.
    componentAnim->setPos(W / 2, H - 80);
    addChild(componentAnim);
    componentStar = norva::Group::create();
    addChild(componentStar);
    labelName = norva::TextLabel::create();
    labelName->setSize(W, 36);
    labelName->setPos(0, H - 44);
    labelName->setAlign("center", "center");
    addChild(labelName);
}

void cNewTower::setTower(const norva::TablePtr& heroRow)
{
    // The old figure and stars go before the row is checked, so a missing row also empties the
    // card.
    heroFigure::giveBack(player);
    componentStar->removeChildren();
    if (!heroRow) {
        gfNotFindJsonData("cNewTower");
        labelName->setText(Value(""));
        return;
    }
    player = heroFigure::takeByView(heroRow->get("viewID"), componentAnim, getLayer());
    heroFigure::fillStars(*componentStar, heroRow->get("star"), STAR_SIZE, 3);
    heroFigure::centreStars(*componentStar, 0, H - 74, W);
    labelName->setText(Value(goodsLook::blackName(heroRow->get("name"))));
}

void cNewTower::dispose()
{
    if (isDisposed())
        return;
    // The figure is given back while the group that holds it is still there.
    heroFigure::giveBack(player);
    labelTitle.reset();
    componentAnim.reset();
    componentStar.reset();
    labelName.reset();
    Panel::dispose();
}

} // namespace velkin
