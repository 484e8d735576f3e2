/*
 * Shows one hero at a time on a plate built once in createChildren. setTower first clears the
 * previous hero, then looks up the row and fills in figure, stars and name. It uses the label and
 * groups directly, so it may run only between createChildren and dispose.
 */
#include "games/ui/component/cLotteryTower.h"

#include "games/globals/_GVar.h"
#include "games/ui/component/HeroFigure.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Table;
using norva::Value;

const norva::PropertyTable& cLotteryTower::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Component::properties());
        using C = cLotteryTower;
        t.on<C>("setTower", [](C& c, const norva::SetterArgs& a) { c.setTower(a.value(0)); })
            .on<C>("dispose", [](C& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cLotteryTower::createChildren()
{
    Component::createChildren();
    setSize(W, H);
    labelName = norva::TextLabel::create();
    labelName->setSize(W, 36);
    labelName->setAlign("center", "center");
    addChild(labelName);
    panelPlate = norva::Panel::create(Table::record({{"themeName", Value("PanelLotteryTower")}}));
    panelPlate->setSize(W, H - 40);
    panelPlate->setPos(0, 40);
    panelPlate->setNeedClick(false);
    addChild(panelPlate);
    componentAnim = norva::Group::create();
    // In the plate's own coordinates, (100, 160) on a plate 200 high, so the figure's origin is 40
    // above the bottom edge.
    componentAnim->setPos(W / 2, H - 80);
    panelPlate->addChild(componentAnim);
    componentStar = norva::Group::create();
    panelPlate->addChild(componentStar);
}

void cLotteryTower::setTower(const Value& heroId)
{
    // Done before the lookup, so an unknown hero leaves an empty plate and not the previous figure
    // and stars.
    heroFigure::giveBack(player);
    componentStar->removeChildren();
    // A nil id skips the lookup and takes the same path as an id without a row.
    const Value row = heroId.isNil() ? Value() : gfGetTower(heroId);
    if (!row.isTable()) {
        gfNotFindJsonData("cLotteryTower");
        labelName->setText(Value(""));
        return;
    }
    const auto& hero = row.asTable();
    player = heroFigure::takeByView(hero->get("viewID"), componentAnim, getLayer());
    heroFigure::fillStars(*componentStar, hero->get("star"), STAR_SIZE, 2);
    // The row's top is at 200 - 22 - 10 = 168, which leaves 10 free below the stars.
    heroFigure::centreStars(*componentStar, 0, H - 40 - STAR_SIZE - 10, W);
    const Value name = hero->get("name");
    labelName->setText(Value("<white>" + (name.isNil() ? std::string() : norva::toText(name)) + "</>"));
}

void cLotteryTower::dispose()
{
    if (isDisposed())
        return;
    // The figure goes back before the group that holds it is released.
    heroFigure::giveBack(player);
    labelName.reset();
    panelPlate.reset();
    componentAnim.reset();
    componentStar.reset();
    Component::dispose();
}

} // namespace velkin
