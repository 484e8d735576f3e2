#pragma once

#include "games/ui/window/wBase.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>

namespace velkin {

// An option stub of the update path nothing loads: a small panel with one button that posts
// "optionclose" with its touch event to the window's scene (no scene handles it).
class wUpdateOption : public wBase {
public:
    static constexpr double PANEL = 100;
    static constexpr double BUTTON = 50;

    using Args = wUpdateOptionArgs;
    std::string className() const override { return "wUpdateOption"; }
    static std::shared_ptr<wUpdateOption> create(const norva::Params& params = nullptr)
    {
        return make<wUpdateOption>(params);
    }

    void buildUI(const Args&);
    void dispose() override;

    std::shared_ptr<norva::Panel> panelOption;
    std::shared_ptr<norva::ButtonEx> buttonClose;
};

} // namespace velkin
