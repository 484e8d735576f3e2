#pragma once

#include "games/ui/window/HeroPanel.h"
#include "games/ui/window/wBase.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <string>

namespace velkin {

// The hero info dialog: the roster's hero panel (without the experience bar) for one hero data
// row, over a dark panel covering the view. The hero is selected once the opening animation
// ends; back closes it with no sound. Each window starts with no shout, so every opening shouts.
class wTowerInfo : public wBase {
public:
    std::string className() const override { return "wTowerInfo"; }
    static std::shared_ptr<wTowerInfo> create(const norva::Params& params = nullptr)
    {
        return make<wTowerInfo>(params);
    }
    using Args = wTowerInfoArgs;
    void buildUI(const Args& args);
    // Shows the hero data row (no same-record check).
    void selectTower(const norva::Value& heroId);
    void onClickBack();
    void dispose() override;

    HeroPanel heroPanel;
    std::shared_ptr<norva::Panel> panelBlack;
    std::shared_ptr<norva::Component> panelFull;
    bool isClosing() const { return m_closing; }

private:
    bool m_closing = false;
};

} // namespace velkin
