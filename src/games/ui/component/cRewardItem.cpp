/*
 * Lays out one timed offer and sends the request to buy it. createChildren builds the button,
 * price, count and picture with placeholder contents; setData then brings the store id, price and
 * picture from a row, while setCount brings the amount in a separate call. placePicture runs after
 * a texture change and again at each layout, because the picture's own size decides where it goes.
 * A tap runs through onBuy, which hands the whole cell to the receiver.
 */
#include "games/ui/component/cRewardItem.h"

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/util/MsgManager.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Table;
using norva::Value;

const norva::PropertyTable& cRewardItem::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        using C = cRewardItem;
        t.on<C>("setData", [](C& c, const norva::SetterArgs& a) { c.setData(a.table(0)); })
            .on<C>("setCount", [](C& c, const norva::SetterArgs& a) { c.setCount(a.value(0), a.value(1)); })
            .on<C>("setBuyEnabled", [](C& c, const norva::SetterArgs& a) { c.setBuyEnabled(a.flag(0)); })
            .on<C>("dispose", [](C& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cRewardItem::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelReward");
}

void cRewardItem::createChildren()
{
    Panel::createChildren();
    setSize(W, H);
    buttonBuy = norva::ButtonEx::create(Table::record({{"themeName", Value("Button5")}}));
    buttonBuy->setSize(126, 54);
    // Down the cell, the count runs from 160 to 200, the price panel from 204 to 238 and the
    // button from 244 to 298, so a change to one offset can make them overlap.
    buttonBuy->setPos((W - 126) / 2, H - 64);
    buttonBuy->setContentTexture(componentKit::skinFile("t_buy.png"));
    addChild(buttonBuy);
    // The cell holds the button and the button holds this handler; a strong pointer would keep the
    // cell alive through its own child.
    std::weak_ptr<cRewardItem> weak = std::static_pointer_cast<cRewardItem>(shared_from_this());
    buttonBuy->setOnClick([weak](norva::Event& e) {
        if (auto self = weak.lock())
            self->onBuy(e);
    });
    auto pricePanel = norva::Panel::create(Table::record({{"themeName", Value("PanelNumber5")}}));
    pricePanel->setSize(125, 34);
    pricePanel->setPos((W - 125) / 2, H - 104);
    pricePanel->setNeedClick(false);
    addChild(pricePanel);
    pricePanel->addChild(cellPicture::sprite("t_money_sign.png", 28, 28, 6, 3));
    labelPrice = componentKit::makeDigitLabel(NUM1_PNG, NUM1_CODES);
    labelPrice->setSize(86, 34);
    labelPrice->setPos(36, 0);
    labelPrice->setAlign("center", "center");
    labelPrice->setCharSpacing(-5);
    labelPrice->setText(Value("0"));
    pricePanel->addChild(labelPrice);
    labelCount = componentKit::makeDigitLabel(NUM1_PNG, NUM1_CODES);
    labelCount->setSize(W, 40);
    labelCount->setPos(0, H - 148);
    labelCount->setAlign("center", "center");
    labelCount->setCharSpacing(-5);
    labelCount->setText(Value("0"));
    addChild(labelCount);
    itemSprite = norva::Sprite::create(componentKit::skinFile("frm_empty.png"));
    addChild(itemSprite);
}

void cRewardItem::setData(const norva::TablePtr& row)
{
    // Without a row the cell keeps what it shows.
    if (!row)
        return;
    // A store id that is not a number becomes 0, while a price that is not a number leaves its
    // label empty.
    storeId = componentKit::numberOf(row->get("storeId")).value_or(0);
    const auto price = componentKit::numberOf(row->get("price"));
    labelPrice->setText(Value(price ? norva::toText(Value(*price)) : std::string()));
    const Value icon = row->get("icon");
    // A row without an icon text keeps the earlier picture.
    if (icon.isString()) {
        itemSprite->setTexture(icon.asString(), true);
        itemSprite->setName(icon.asString());
        placePicture();
    }
}

void cRewardItem::placePicture()
{
    // At its own size, which it takes once the picture has loaded, centred over the count.
    if (!itemSprite)
        return;
    const auto [w, h] = itemSprite->getSize();
    // A picture of 100 by 80 goes to 65.5, 76; its bottom edge is then at 156, 4 short of the
    // count label.
    itemSprite->setPos((W - w) / 2, H - 152 - h);
}

void cRewardItem::updateLayout()
{
    Panel::updateLayout();
    placePicture();
}

void cRewardItem::setCount(const Value& text, const Value& n)
{
    // The shown text and the kept number are independent: the text goes to the label as it is
    // given, and n is stored without being drawn, as 0 when it is not a number.
    labelCount->setText(Value(text.isNil() ? std::string() : norva::toText(text)));
    count = componentKit::numberOf(n).value_or(0);
}

void cRewardItem::setBuyEnabled(bool flag)
{
    if (buttonBuy)
        buttonBuy->setEnabled(flag);
}

void cRewardItem::onBuy(norva::Event& e)
{
    // A click that arrives while the button is off, or after dispose has dropped it, is ignored.
    if (!buttonBuy || !buttonBuy->isEnabled())
        return;
    // Off before the post: a second tap in the same batch opens no second payment.
    setBuyEnabled(false);
    auto self = std::static_pointer_cast<cRewardItem>(shared_from_this());
    // The source field is replaced, so this is done on a copy and the click event itself keeps its
    // own.
    norva::EventPtr copy = norva::copyEvent(e);
    copy->setField("source", Value(Table::record({{"data", Value(self)}})));
    norva::MsgManager::get().postMsg(MSG_TIME_REWARD_BUY, Value(copy), Value(self));
}

void cRewardItem::dispose()
{
    if (isDisposed())
        return;
    buttonBuy.reset();
    labelPrice.reset();
    labelCount.reset();
    itemSprite.reset();
    Panel::dispose();
}

} // namespace velkin
