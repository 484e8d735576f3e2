/*
 * Binds a hero row to a store cell and looks after the figure it borrows through heroFigure.
 * setData gives back the figure of the previous binding before it takes one for the new viewID,
 * and dispose gives back the last one. Name and price come from the store row, while figure,
 * profession and stars come from the hero row found by ItemID. A tap on the picture panel opens
 * the hero's information from the stored record, apart from the buy button.
 */
#include "games/ui/component/cMallItemTower.h"

#include "games/globals/_GVar.h"
#include "games/manager/mgrUI.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/GoodsLook.h"
#include "games/ui/component/HeroFigure.h"
#include "norva/util/Logger.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Table;
using norva::Value;

const norva::PropertyTable& cMallItemTower::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&cMallItem::properties());
        using C = cMallItemTower;
        t.on<C>("onClickTower", [](C& c, const norva::SetterArgs&) { c.onClickTower(); });
        return t;
    }();
    return table;
}

void cMallItemTower::createChildren()
{
    cMallItem::createChildren();
    panelIconBg = norva::Panel::create(Table::record({{"themeName", Value("PanelMallItemTower")}}));
    panelIconBg->setSize(110, 82);
    panelIconBg->setPos(6, (H - 82) / 2);
    addChild(panelIconBg);
    std::weak_ptr<cMallItemTower> weak = std::static_pointer_cast<cMallItemTower>(shared_from_this());
    panelIconBg->setEventListener(EVENT_CLICK, [weak](norva::Event&) {
        if (auto self = weak.lock())
            self->onClickTower();
    });
    componentAnim = norva::Group::create();
    // x 61 is the middle of the 110 wide panel that starts at 6, and y 98 lies 8 above its bottom
    // edge at 106.
    componentAnim->setPos(61, (H - 82) / 2 + 74);
    addChild(componentAnim);
    spritePro = cellPicture::sprite("frm_empty.png", 35, 35, 82, (H - 82) / 2 + 50);
    addChild(spritePro);
    goodsLook::namePanel(*this, 122, 16, labelName);
    auto starPanel = norva::Panel::create(Table::record({{"themeName", Value("PanelNumber5")}}));
    starPanel->setSize(110, 28);
    starPanel->setPos(128, 66);
    starPanel->setNeedClick(false);
    addChild(starPanel);
    componentStar = norva::Group::create();
    starPanel->addChild(componentStar);
}

void cMallItemTower::setData(const norva::TablePtr& record)
{
    if (!hasPrice(record))
        return;
    cMallItem::setData(record);
    // Given back before the lookup, so the early return below leaves no figure of the former hero
    // on the cell.
    heroFigure::giveBack(player);
    const Value row = gfGetTower(record->get("ItemID"));
    if (!row.isTable()) {
        gfNotFindJsonData("cMallItemTower");
        // A recycled cell shows the row's own name and nothing of the hero it had before.
        cellPicture::set(*spritePro, "frm_empty.png", 35, 35);
        componentStar->removeChildren();
        labelName->setText(Value(goodsLook::blackName(record->get("Desc"))));
        return;
    }
    const auto& hero = row.asTable();
    player = heroFigure::takeByView(hero->get("viewID"), componentAnim, getLayer());
    heroFigure::scale(player, FIGURE_SCALE);
    heroFigure::standStill(player);
    // A profession that is missing, zero or negative gets the empty frame, which replaces the
    // picture left by an earlier row.
    const auto pro = componentKit::numberOf(hero->get("profession"));
    if (pro && *pro > 0) {
        cellPicture::setFile(*spritePro, heroFigure::professionPicture(*pro), 35, 35);
    } else {
        cellPicture::set(*spritePro, "frm_empty.png", 35, 35);
    }
    labelName->setText(Value(goodsLook::blackName(record->get("Desc"))));
    heroFigure::fillStars(*componentStar, hero->get("star"), STAR_SIZE, STAR_GAP);
    // 110 is the width of starPanel, and the stars must be in the group before the row can be
    // centred.
    heroFigure::centreStars(*componentStar, 0, 2, 110);
}

void cMallItemTower::onClickTower()
{
    // data is set by the base setData, so a tap before the first binding does nothing, while a row
    // whose hero wasn't found still passes its ItemID on.
    if (!data || !gMgrUI())
        return;
    gMgrUI()->showTowerInfo(nullptr, data->get("ItemID"));
}

void cMallItemTower::dispose()
{
    if (isDisposed())
        return;
    heroFigure::giveBack(player);
    panelIconBg.reset();
    componentAnim.reset();
    spritePro.reset();
    labelName.reset();
    componentStar.reset();
    cMallItem::dispose();
}

} // namespace velkin
