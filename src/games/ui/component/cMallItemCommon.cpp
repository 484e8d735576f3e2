/*
 * Fills a common-page cell with an item's icon, name and count, on top of the price and button
 * that the base cell supplies. Name and count come straight from the store row, while the icon
 * needs a second lookup of ItemID in the item table. A row that fails this lookup keeps its name,
 * count, price and buy button and loses only the icon.
 */
#include "games/ui/component/cMallItemCommon.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/ui/component/AwardLook.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/GoodsLook.h"
#include "norva/util/Logger.h"

namespace velkin {

using norva::Table;
using norva::Value;

void cMallItemCommon::createChildren()
{
    cMallItem::createChildren();
    panelIcon = norva::Panel::create(Table::record({{"themeName", Value("PanelMallItemCommon")}}));
    panelIcon->setSize(76, 76);
    // (130 - 76) / 2 puts the frame at y 27, and the 50 wide icon inside it has a margin of 13 on
    // each side.
    panelIcon->setPos(10, (H - 76) / 2);
    panelIcon->setNeedClick(false);
    addChild(panelIcon);
    spriteIcon = cellPicture::sprite("frm_empty.png", 50, 50, 13, 13);
    panelIcon->addChild(spriteIcon);
    auto namePanel = goodsLook::namePanel(*this, 96, 16, labelName);
    auto countPanel = norva::Panel::create(Table::record({{"themeName", Value("PanelNumber5")}}));
    countPanel->setSize(110, 28);
    countPanel->setPos(102, 66);
    countPanel->setNeedClick(false);
    addChild(countPanel);
    labelCount = componentKit::makeDigitLabel(NUM2_PNG, NUM2_CODES);
    labelCount->setSize(110, 28);
    labelCount->setAlign("center", "center");
    countPanel->addChild(labelCount);
}

void cMallItemCommon::setData(const norva::TablePtr& record)
{
    // A record without a price returns before the base binding, so data and the labels stay as
    // they were.
    if (!hasPrice(record))
        return;
    cMallItem::setData(record);
    labelName->setText(Value(goodsLook::blackName(record->get("Desc"))));
    labelCount->setText(Value(awardLook::countText(record->get("Count"))));
    const Value row = gfGetData(Value(DATA_KEY_ITEM), record->get("ItemID"));
    if (!row.isTable()) {
        // A recycled cell shows nothing of the row it had before.
        norva::Logger::error("cMallItemCommon: no item row", norva::toText(record->get("ItemID")), "for store row",
                             norva::toText(record->get("StoreID")));
        cellPicture::set(*spriteIcon, "frm_empty.png", 50, 50);
        return;
    }
    cellPicture::setFile(*spriteIcon, row.asTable()->string("icon"), 50, 50);
}

void cMallItemCommon::dispose()
{
    if (isDisposed())
        return;
    panelIcon.reset();
    spriteIcon.reset();
    labelName.reset();
    labelCount.reset();
    // The base has the same isDisposed guard, so it runs last, while the cell still counts as not
    // disposed.
    cMallItem::dispose();
}

} // namespace velkin
