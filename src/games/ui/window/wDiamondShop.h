#pragma once

#include "games/ui/window/wFull.h"
#include "norva/gui/ListPanel.h"

#include <memory>

namespace velkin {

class cNumber;

// The diamond shop: the packs of the diamond shop table as cards (three to a row, scrolled
// sideways) and the player's diamonds. A tapped card shows the not-open notice; nothing is
// bought here, and nothing in the game opens this window.
class wDiamondShop : public wFull {
public:
    using Args = wDiamondShopArgs;
    std::string className() const override { return "wDiamondShop"; }
    static std::shared_ptr<wDiamondShop> create(const norva::Params& params = nullptr)
    {
        return make<wDiamondShop>(params);
    }

    void buildUI(const Args& args);
    void onClickItem(const std::shared_ptr<norva::DisplayObject>& card);
    void dispose() override;

    std::shared_ptr<norva::ListPanel> listItem;
    std::shared_ptr<cNumber> numberDiamond;

protected:
    void initInternal() override;
};

} // namespace velkin
