/*
 * Shows one award in a 110 by 140 cell, choosing between a hero figure and an item icon by the
 * entry's first value. setData clears the old look, then fills one branch; the figure comes
 * through heroFigure from a shared pool, so clear and dispose both give it back. setData needs the
 * children made by createChildren, and a failed row lookup leaves the cell blank.
 */
#include "games/ui/component/cBonus.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/ui/component/AwardLook.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/HeroFigure.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Value;

const norva::PropertyTable& cBonus::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        t.on<cBonus>("setData", [](cBonus& c, const norva::SetterArgs& a) { c.setData(a.table(0)); })
            .on<cBonus>("dispose", [](cBonus& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cBonus::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelBonus");
}

void cBonus::createChildren()
{
    Panel::createChildren();
    setSize(W, H);
    labelName = norva::TextLabel::create();
    labelName->setSize(W, 30);
    labelName->setAlign("center", "center");
    addChild(labelName);
    spriteIcon = cellPicture::sprite("frm_empty.png", ICON, ICON, (W - ICON) / 2, (H - ICON) / 2);
    addChild(spriteIcon);
    componentAnim = norva::Group::create();
    // Horizontally centred and 105 from the top, which is the lower edge of the icon box: 35 + 70.
    componentAnim->setPos(W / 2, H / 2 + 35);
    addChild(componentAnim);
    labelCount = componentKit::makeDigitLabel(NUM2_PNG, NUM2_CODES);
    labelCount->setSize(W, 30);
    labelCount->setPos(0, H - 30);
    labelCount->setAlign("center", "center");
    labelCount->setCharSpacing(-2);
    addChild(labelCount);
}

void cBonus::clear()
{
    // Must precede a new take: assigning player over a held figure would leave the old one in the
    // held set, never recycled.
    heroFigure::giveBack(player);
    cellPicture::set(*spriteIcon, "frm_empty.png", ICON, ICON);
    labelName->setText(Value(""));
    labelCount->setText(Value(""));
}

void cBonus::setData(const norva::TablePtr& entry)
{
    clear();
    if (!entry)
        return;
    // Entry 1 is the award type; entry 2 is a hero id or the count, depending on it.
    const Value type = entry->at(1), second = entry->at(2);
    const auto white = [](const Value& name) {
        return "<white>" + (name.isNil() ? std::string() : norva::toText(name)) + "</>";
    };
    if (awardLook::isHeroAward(type)) {
        const Value row = gfGetTower(second);
        if (!row.isTable()) {
            gfNotFindJsonData("cBonus");
            return;
        }
        // May come back empty; scale and standStill then do nothing, while the name and count
        // still show.
        player = heroFigure::takeByView(row.asTable()->get("viewID"), componentAnim, getLayer());
        heroFigure::scale(player, FIGURE_SCALE);
        heroFigure::standStill(player);
        labelCount->setText(Value("1"));
        labelName->setText(Value(white(row.asTable()->get("name"))));
        return;
    }
    // For an item the type itself is the row's key.
    const Value row = gfGetData(Value(DATA_KEY_ITEM), type);
    if (!row.isTable()) {
        gfNotFindJsonData("cBonus");
        return;
    }
    cellPicture::setFile(*spriteIcon, row.asTable()->string("icon"), ICON, ICON);
    labelName->setText(Value(white(row.asTable()->get("name"))));
    labelCount->setText(Value(awardLook::countText(second)));
}

void cBonus::dispose()
{
    if (isDisposed())
        return;
    // The figure hangs on componentAnim, so it leaves before the anchor is released.
    heroFigure::giveBack(player);
    labelName.reset();
    spriteIcon.reset();
    componentAnim.reset();
    labelCount.reset();
    Panel::dispose();
}

} // namespace velkin
