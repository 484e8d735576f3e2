#pragma once

#include "games/ui/component/cNumber.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>

namespace velkin {

// A row of the diamond shop: the pack's title and picture, its diamonds and its price. The whole
// card is the button; the window handles its click.
class cShopItem : public norva::ButtonEx {
public:
    static constexpr double W = 248;
    static constexpr double H = 424;

    std::string className() const override { return "cShopItem"; }
    static std::shared_ptr<cShopItem> create(const norva::Params& params = nullptr) { return make<cShopItem>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    // A diamond shop row {titleSrc, iconSrc, diamond, money}.
    void setData(const norva::TablePtr& row);
    void dispose() override;

    std::shared_ptr<norva::Panel> panelCard;
    std::shared_ptr<norva::Sprite> spriteTitle;
    std::shared_ptr<norva::Sprite> spriteIcon;
    std::shared_ptr<cNumber> numberDiamond;
    std::shared_ptr<norva::TextLabelBmp> labelMoney;
    norva::TablePtr data;

protected:
    void initInternal() override;
    void createChildren() override;
};

} // namespace velkin
