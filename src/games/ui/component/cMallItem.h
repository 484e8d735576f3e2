#pragma once

#include "norva/display/Sprite.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>

namespace velkin {

// A goods cell of the mall bound to a store row: the currency picture by PriceType, the price
// (two decimals for real money) and a buy button that asks the server for the row. The only
// check on the client is the hero bag's room on the hero page (text 45 through "addTip"); the
// server holds prices, balances and limits. The three pages' cells derive from it.
class cMallItem : public norva::Panel {
public:
    static constexpr double W = 380;
    static constexpr double H = 130;
    static constexpr double BUTTON_W = 126;
    static constexpr double BUTTON_H = 54;
    static constexpr int PAGE_COMMON = 1;
    static constexpr int PAGE_HEROES = 2;
    static constexpr int PAGE_PACKS = 3;
    static constexpr int TEXT_BAG_FULL = 45;

    std::string className() const override { return "cMallItem"; }
    static std::shared_ptr<cMallItem> create(const norva::Params& params = nullptr) { return make<cMallItem>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    // The base binding: the record kept, the currency picture and the price.
    virtual void setData(const norva::TablePtr& record);
    void onClickBuy();
    void dispose() override;

    // "ico_gold.png", "ico_diamond.png", "t_money_sign.png" by PriceType ("" for another).
    static std::string moneyIcon(const norva::Value& priceType);
    // Plain decimal text, or two decimals for real money.
    static std::string priceText(const norva::Value& price, const norva::Value& priceType);

    std::shared_ptr<norva::Sprite> spriteBuyIcon;
    std::shared_ptr<norva::TextLabelBmp> labelMoney;
    norva::TablePtr data;
    std::shared_ptr<norva::ButtonEx> buttonBuy;

protected:
    void initInternal() override;
    void createChildren() override;
    // A derivative binds nothing from a record without Price (a list's placeholder).
    static bool hasPrice(const norva::TablePtr& record);
};

} // namespace velkin
