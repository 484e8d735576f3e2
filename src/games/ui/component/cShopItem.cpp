/*
 * Draws one pack of the diamond shop as a button whose contents all sit on a card panel.
 * createChildren builds the card once with placeholder pictures and amounts, and setData writes a
 * row over them, so the same card can be filled again. setData uses the children unchecked and
 * therefore belongs between createChildren and dispose.
 */
#include "games/ui/component/cShopItem.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/util/PropertyUtil.h"

#include <cmath>
#include <cstdio>

namespace velkin {

using norva::Table;
using norva::Value;

const norva::PropertyTable& cShopItem::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&ButtonEx::properties());
        t.on<cShopItem>("setData", [](cShopItem& c, const norva::SetterArgs& a) { c.setData(a.table(0)); })
            .on<cShopItem>("dispose", [](cShopItem& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cShopItem::initInternal()
{
    ButtonEx::initInternal();
    setThemeName("ButtonEmpty");
}

void cShopItem::createChildren()
{
    ButtonEx::createChildren();
    setSize(W, H);
    panelCard = norva::Panel::create(Table::record({{"themeName", Value("PanelShopItem")}}));
    panelCard->setSize(W, H);
    // The panel covers the whole button, so it is kept out of clicks and touches and leaves the
    // tap to the button.
    panelCard->setNeedClick(false);
    panelCard->setTouchEnabled(false);
    addChild(panelCard);
    auto title = norva::Panel::create(Table::record({{"themeName", Value("PanelShopItemTitle")}}));
    title->setSize(W - 24, 48);
    title->setPos(12, 12);
    title->setNeedClick(false);
    panelCard->addChild(title);
    // Centred in the title panel, not the card: the panel is 224 wide, which puts the picture at
    // 50.
    spriteTitle = cellPicture::sprite("frm_empty.png", 124, 28, (W - 24 - 124) / 2, 10);
    title->addChild(spriteTitle);
    spriteIcon = cellPicture::sprite("ico_diamond.png", 216, 202, (W - 216) / 2, 70);
    panelCard->addChild(spriteIcon);
    numberDiamond = cNumber::create(Table::record({{"themeName", Value("NumberEmptyDiamond")}}));
    numberDiamond->setSize(W - 40, 48);
    numberDiamond->setPos(20, 282);
    // A placeholder until setData writes the row's amount.
    numberDiamond->setText(Value(10000));
    panelCard->addChild(numberDiamond);
    panelCard->addChild(cellPicture::sprite("t_money_sign.png", 34, 34, 50, H - 60));
    labelMoney = componentKit::makeDigitLabel(NUM2_PNG, NUM2_CODES);
    labelMoney->setSize(140, 34);
    labelMoney->setPos(90, H - 60);
    labelMoney->setAlign("left", "center");
    panelCard->addChild(labelMoney);
}

void cShopItem::setData(const norva::TablePtr& row)
{
    // A missing row is reported and the card keeps its earlier contents, data included.
    if (!row) {
        gfNotFindJsonData("cShopItem");
        return;
    }
    data = row;
    // A row without a title or icon file leaves the picture already there.
    if (row->get("titleSrc").isString()) {
        cellPicture::setFile(*spriteTitle, row->string("titleSrc"), 124, 28);
    }
    if (row->get("iconSrc").isString()) {
        cellPicture::setFile(*spriteIcon, row->string("iconSrc"), 216, 202);
    }
    // Written as text and not through setValue, so the amount appears at once and does not roll.
    numberDiamond->setText(row->get("diamond"));
    const auto money = componentKit::numberOf(row->get("money"));
    char text[64];
    // The price is cut to whole units and the decimals are fixed: 30 gives 30.00. When money is
    // not a number, the formatted 0 is discarded and the label stays empty.
    std::snprintf(text, sizeof text, "%d.00", money ? static_cast<int>(std::floor(*money)) : 0);
    labelMoney->setText(Value(money ? text : ""));
}

void cShopItem::dispose()
{
    if (isDisposed())
        return;
    panelCard.reset();
    spriteTitle.reset();
    spriteIcon.reset();
    numberDiamond.reset();
    labelMoney.reset();
    data.reset();
    ButtonEx::dispose();
}

} // namespace velkin
