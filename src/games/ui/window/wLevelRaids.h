#pragma once

#include "games/ui/component/cNumber.h"
#include "games/ui/window/wDialog.h"
#include "norva/gui/ListPanel.h"

#include <memory>
#include <string>

namespace velkin {

// The sweep result: the gold and diamonds won and a row of the heroes won, closed by Confirm.
class wLevelRaids : public wDialog {
public:
    static constexpr double ITEM_GAP = 10;
    static constexpr int ITEMS_SHOWN = 5;
    static constexpr double BUTTON_W = 178;
    static constexpr double BUTTON_H = 74;

    using Args = wLevelRaidsArgs;
    std::string className() const override { return "wLevelRaids"; }
    static std::shared_ptr<wLevelRaids> create(const norva::Params& params = nullptr)
    {
        return make<wLevelRaids>(params);
    }

    void buildUI(const Args& args);
    void onClickConfirm();
    void dispose() override;

    std::shared_ptr<norva::Sprite> spriteRaids;
    std::shared_ptr<cNumber> numberGold;
    std::shared_ptr<cNumber> numberDiamond;
    std::shared_ptr<norva::ListPanel> listItems;
    std::shared_ptr<norva::ButtonEx> buttonConfirm;

protected:
    void initInternal() override;
};

} // namespace velkin
