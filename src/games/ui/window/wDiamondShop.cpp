/*
 * Lists the diamond shop's rows as cards in a sideways list and shows the player's diamond count
 * below. buildUI collects the usable rows, then gives the list two callbacks: one creates a card
 * with its click listener, the other fills a card from a row. A click goes through the card's
 * listener to onClickItem, which only shows a notice.
 */
#include "games/ui/window/wDiamondShop.h"

#include "games/globals/GameConst.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/cNumber.h"
#include "games/ui/component/cShopItem.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::Value;

void wDiamondShop::initInternal()
{
    // The title picture is set after the base call, so the base cannot overwrite it.
    wFull::initInternal();
    _titlePng = "t_diamond.png";
}

void wDiamondShop::buildUI(const Args&)
{
    wFull::buildUI();
    auto rows = Table::make();
    if (auto table = gfGetDiamondShop().asTable()) {
        for (const Value& row : table->listPart())
            if (row.isTable())
                rows->push(row);
        // Only when the list part gives no row is the whole table walked, which also finds rows
        // under other keys. Doing both every time would add the listed rows twice.
        if (rows->length() == 0)
            table->forEach([&](const Value&, const Value& row) {
                if (row.isTable())
                    rows->push(row);
            });
    }
    if (rows->length() == 0)
        norva::Log::w("wDiamondShop: the diamond shop table has no row; the list is empty");

    std::weak_ptr<wDiamondShop> weak = std::static_pointer_cast<wDiamondShop>(selfWindow());
    auto creator = Value(norva::makeFunction([weak](norva::Args) -> Value {
        auto card = cShopItem::create();
        card->setSize(cShopItem::W, cShopItem::H);
        // The listener belongs to the card itself, so a strong reference here would keep the card
        // alive for good.
        std::weak_ptr<cShopItem> weakCard = card;
        card->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak, weakCard](norva::Event&) {
                                   auto self = weak.lock();
                                   auto c = weakCard.lock();
                                   if (self && c && !self->isDisposed())
                                       self->onClickItem(c);
                               }));
        // The card travels through the list as a plain object, and the setter below casts it back.
        return Value(std::static_pointer_cast<plat::Object>(card));
    }));
    auto setter = Value(norva::makeFunction([](norva::Args a) -> Value {
        // The first argument is the card and the second its row; an object of another type is
        // passed over.
        if (auto card = std::dynamic_pointer_cast<cShopItem>(a[0].asObject()))
            card->setData(a[1].asTable());
        return Value();
    }));
    const double gap = 45;
    // Room for exactly three cards and the two gaps between them. Cards 200 wide would give 600 +
    // 90 = 690.
    const double listW = 3 * cShopItem::W + 2 * gap;
    listItem = norva::ListPanel::create(
        Table::record({{"itemMode", Value(Table::list({3, 1, Value("horizon")}))},
                       {"itemConfig", Value(Table::list({cShopItem::W, cShopItem::H, gap, gap}))},
                       {"itemCallback", Value(Table::list({creator, setter}))}}));
    listItem->setBounceEnabled(false);
    componentCenter->addChild(listItem);
    listItem->setName("listItem");
    const auto [cw, ch] = componentCenter->getSize();
    // Centred in the area, but never above its top edge: with ch = 300 and a card 320 high, the
    // -10 becomes 0.
    place(*listItem, std::floor((cw - listW) * 0.5), std::max(0.0, std::floor((ch - cShopItem::H) * 0.5)), listW,
          cShopItem::H);
    listItem->setDatas(rows);

    numberDiamond = cNumber::create(Table::record({{"themeName", Value("NumberDiamond2")}}));
    componentBottom->addChild(numberDiamond);
    numberDiamond->setName("numberDiamond");
    const auto [bw, bh] = componentBottom->getSize();
    place(*numberDiamond, std::floor((bw - PANEL_NUMBER_W) * 0.5), std::floor((bh - PANEL_NUMBER_H) * 0.5),
          PANEL_NUMBER_W, PANEL_NUMBER_H);
    const auto base = gfGetBaseInfo();
    // Missing base info, or a diamond entry that gives no number, is shown as 0.
    numberDiamond->setValue(true, base ? componentKit::numberOf(base->get("diamond")).value_or(0) : 0);
    openningWindow();
}

void wDiamondShop::onClickItem(const std::shared_ptr<norva::DisplayObject>& card)
{
    showNoOpenTip(card);
}

void wDiamondShop::dispose()
{
    if (isDisposed())
        return;
    // The references are dropped before the base is disposed, and the check above makes a second
    // call do nothing.
    listItem.reset();
    numberDiamond.reset();
    wFull::dispose();
}

} // namespace velkin
