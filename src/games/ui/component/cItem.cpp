/*
 * Shows a hero as an animated figure above a plate of stars. Both card types end in showHero,
 * which replaces the figure and stars; they differ in where the row comes from and in the name
 * label. The figure is borrowed through heroFigure and has to be given back, which happens before
 * each new one and on dispose.
 */
#include "games/ui/component/cItem.h"

#include "games/globals/_GVar.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/HeroFigure.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Table;
using norva::Value;

namespace {
constexpr int TEXT_COMBINED_NAME = 39;
}

const norva::PropertyTable& cItem::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        t.on<cItem>("setInfo", [](cItem& c, const norva::SetterArgs& a) { c.setInfo(a.table(0)); })
            .on<cItem>("dispose", [](cItem& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

const norva::PropertyTable& cCombinedItem::properties()
{
    static const norva::PropertyTable table = [] {
        // Extends Panel's table and not cItem's, and registers both names itself: setInfo takes a
        // hero row and a flag here, not an item record.
        norva::PropertyTable t(&Panel::properties());
        using C = cCombinedItem;
        t.on<C>("setInfo", [](C& c, const norva::SetterArgs& a) { c.setInfo(a.table(0), a.flag(1)); })
            .on<C>("dispose", [](C& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cItem::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelCombinedItem");
}

void cItem::createChildren()
{
    Panel::createChildren();
    setSize(W, H);
    componentAnim = norva::Group::create();
    // The group's origin is the point the figure is attached at, 50 across (the middle of the
    // card) and 78 down, just above the star plate at 84.
    componentAnim->setPos(ANCHOR_X, ANCHOR_Y);
    addChild(componentAnim);
    panelStar = norva::Panel::create(Table::record({{"themeName", Value("PanelCombinedStar")}}));
    panelStar->setSize(W - 10, 22);
    panelStar->setPos(5, H - 26);
    panelStar->setNeedClick(false);
    addChild(panelStar);
    componentStar = norva::Group::create();
    panelStar->addChild(componentStar);
}

bool cItem::showHero(const norva::TablePtr& heroRow)
{
    // The old figure and stars go before the row is tested, so a null row leaves an empty card and
    // not the previous hero.
    heroFigure::giveBack(player);
    componentStar->removeChildren();
    if (!heroRow)
        return false;
    player = heroFigure::takeByView(heroRow->get("viewID"), componentAnim, getLayer());
    heroFigure::fillStars(*componentStar, heroRow->get("star"), STAR_SIZE, 1);
    heroFigure::centreStars(*componentStar, 0, 4, W - 10);
    return true;
}

void cItem::setInfo(const norva::TablePtr& item)
{
    // A null item gives an empty value and so takes the same path as a lookup that yields no
    // table.
    const Value row = item ? gfGetTower(item->get("DBId")) : Value();
    if (!row.isTable())
        gfNotFindJsonData("cItem");
    showHero(row.asTable());
}

void cItem::dispose()
{
    if (isDisposed())
        return;
    // The figure is given back while componentAnim, the group it was taken into, still exists.
    heroFigure::giveBack(player);
    componentAnim.reset();
    panelStar.reset();
    componentStar.reset();
    Panel::dispose();
}

void cCombinedItem::createChildren()
{
    cItem::createChildren();
    labelName = norva::TextLabel::create();
    labelName->setSize(W + 20, 24);
    // Directly below the card's own height. The label is 120 wide and overhangs by 10 on both
    // sides, which keeps its centre at 50, under the figure.
    labelName->setPos(-10, H);
    labelName->setAlign("center", "center");
    addChild(labelName);
}

void cCombinedItem::setInfo(const norva::TablePtr& heroRow, bool hideName)
{
    if (!heroRow)
        gfNotFindJsonData("cCombinedItem");
    const bool shown = showHero(heroRow);
    // The text is set in every case, so a hidden name or a missing row also clears the name of the
    // previous hero.
    labelName->setText(Value(shown && !hideName ? componentKit::textWith(TEXT_COMBINED_NAME, heroRow->get("name"))
                                                : std::string()));
}

void cCombinedItem::dispose()
{
    if (isDisposed())
        return;
    // The test in cItem::dispose still passes after this, because the component only counts as
    // disposed once Panel::dispose has run.
    labelName.reset();
    cItem::dispose();
}

} // namespace velkin
