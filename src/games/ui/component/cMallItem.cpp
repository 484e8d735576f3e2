/*
 * Builds the store cell that the mall's pages share, binds a store row to it and asks the server
 * to buy that row. setData keeps the record in data, and onClickBuy later reads Page and StoreID
 * from that same record, so the row bound last is the one bought. Derived cells add their children
 * after the base ones and call the base setData before filling their own labels. The buy button
 * and the "onClickBuy" property lead to the same method.
 */
#include "games/ui/component/cMallItem.h"

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrTower.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/util/Logger.h"
#include "norva/util/MsgManager.h"
#include "norva/util/PropertyUtil.h"

#include <cmath>
#include <cstdio>

namespace velkin {

using norva::Table;
using norva::Value;

const norva::PropertyTable& cMallItem::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        t.on<cMallItem>("setData", [](cMallItem& c, const norva::SetterArgs& a) { c.setData(a.table(0)); })
            .on<cMallItem>("onClickBuy", [](cMallItem& c, const norva::SetterArgs&) { c.onClickBuy(); })
            .on<cMallItem>("dispose", [](cMallItem& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cMallItem::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelMallItem");
}

void cMallItem::createChildren()
{
    Panel::createChildren();
    setSize(W, H);
    // The currency picture and the buy button share a left edge: 380 - 136 and 380 - 126 - 10 both
    // give 244.
    spriteBuyIcon = cellPicture::sprite("frm_empty.png", 34, 34, W - 136, 12);
    addChild(spriteBuyIcon);
    labelMoney = componentKit::makeDigitLabel(NUM2_PNG, NUM2_CODES);
    labelMoney->setSize(96, 34);
    labelMoney->setPos(W - 100, 12);
    labelMoney->setAlign("left", "center");
    labelMoney->setCharSpacing(-3);
    addChild(labelMoney);
    buttonBuy = norva::ButtonEx::create(Table::record({{"themeName", Value("Button5")}}));
    buttonBuy->setSize(BUTTON_W, BUTTON_H);
    buttonBuy->setPos(W - BUTTON_W - 10, H - BUTTON_H - 10);
    buttonBuy->setContentTexture(componentKit::skinFile("t_buy.png"));
    addChild(buttonBuy);
    // The cell owns the button and the button holds this handler, so a strong pointer here would
    // form a cycle and keep the cell alive.
    std::weak_ptr<cMallItem> weak = std::static_pointer_cast<cMallItem>(shared_from_this());
    buttonBuy->setOnClick([weak](norva::Event&) {
        if (auto self = weak.lock())
            self->onClickBuy();
    });
}

std::string cMallItem::moneyIcon(const Value& priceType)
{
    const auto t = componentKit::numberOf(priceType);
    if (t == 1.0)
        return "ico_gold.png";
    if (t == 2.0)
        return "ico_diamond.png";
    if (t == 3.0)
        return "t_money_sign.png";
    return "";
}

// Price 6 reads "6.00" with PriceType 3, while other types go through toText. A price that
// numberOf can't read, or one that isn't finite, gives empty text.
std::string cMallItem::priceText(const Value& price, const Value& priceType)
{
    const auto n = componentKit::numberOf(price);
    if (!n || !std::isfinite(*n))
        return "";
    if (componentKit::numberOf(priceType) == 3.0) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", *n);
        return text;
    }
    return norva::toText(Value(*n));
}

bool cMallItem::hasPrice(const norva::TablePtr& record)
{
    return record && !record->get("Price").isNil();
}

void cMallItem::setData(const norva::TablePtr& record)
{
    // A null record leaves the earlier binding in place, so a buy still goes to the old row.
    if (!record)
        return;
    data = record;
    const std::string icon = moneyIcon(record->get("PriceType"));
    if (icon.empty())
        norva::Logger::error("cMallItem: store row", norva::toText(record->get("StoreID")), "has no known PriceType");
    // An unknown currency gets the empty frame, so a reused cell doesn't keep the icon of its last
    // row. The price is still set.
    cellPicture::set(*spriteBuyIcon, icon.empty() ? "frm_empty.png" : icon, 34, 34);
    labelMoney->setText(Value(priceText(record->get("Price"), record->get("PriceType"))));
}

void cMallItem::onClickBuy()
{
    if (!data)
        return;
    componentKit::playClickSound();
    if (componentKit::numberOf(data->get("Page")) == double(PAGE_HEROES)) {
        const norva::TablePtr base = gfGetBaseInfo();
        // Without a bag size yet the server decides.
        const auto bagMax = base ? componentKit::numberOf(base->get("bagMax")) : std::nullopt;
        const std::size_t owned = gMgrTower() ? gMgrTower()->towerList.size() : 0;
        // With a bagMax of 30, owning 29 lets the request go, and owning 30 posts the tip and
        // stops.
        if (bagMax && double(owned) >= *bagMax) {
            const std::string tip = gMgrText() ? gMgrText()->getText(TEXT_BAG_FULL) : std::string();
            norva::MsgManager::get().postMsg(MSG_ADD_TIP, Value(tip));
            return;
        }
    }
    const auto storeId = componentKit::numberOf(data->get("StoreID"));
    if (!storeId) {
        norva::Logger::error("cMallItem: a store row without StoreID");
        return;
    }
    reqMsgFunc_buyItem(*storeId);
}

void cMallItem::dispose()
{
    if (isDisposed())
        return;
    spriteBuyIcon.reset();
    labelMoney.reset();
    buttonBuy.reset();
    // With data cleared, a late onClickBuy returns at its first test.
    data.reset();
    Panel::dispose();
}

} // namespace velkin
