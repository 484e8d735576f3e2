#pragma once

#include "norva/display/Sprite.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>

namespace velkin {

// A timed-offer cell: the offer's picture, the diamonds it buys (base+bonus) and its price, with
// a buy button that posts "timeRewardBuy" (a copy of the click whose source carries the cell,
// and the cell). The button turns itself off at the tap, before it posts, so a double tap opens
// one payment; the window turns it on again when the payment fails.
class cRewardItem : public norva::Panel {
public:
    static constexpr double W = 231;
    static constexpr double H = 308;

    std::string className() const override { return "cRewardItem"; }
    static std::shared_ptr<cRewardItem> create(const norva::Params& params = nullptr)
    {
        return make<cRewardItem>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setData(const norva::TablePtr& row);
    void setCount(const norva::Value& text, const norva::Value& count);
    void setBuyEnabled(bool flag);
    void updateLayout() override;
    void dispose() override;

    double count = 0;
    double storeId = 0;
    std::shared_ptr<norva::ButtonEx> buttonBuy;
    std::shared_ptr<norva::TextLabelBmp> labelPrice;
    std::shared_ptr<norva::TextLabelBmp> labelCount;
    std::shared_ptr<norva::Sprite> itemSprite;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    void onBuy(norva::Event& e);
    void placePicture();
};

} // namespace velkin
