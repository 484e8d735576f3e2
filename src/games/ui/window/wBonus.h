#pragma once

#include "games/ui/window/wBase.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/util/MsgHandler.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace velkin {

// A test window over the whole view (menu key "bonus"): four tab buttons whose taps only grow a
// running text, a sign-in button that sends the day's sign-in, and a close button that disposes
// the window at once. No sounds, no animation.
class wBonus : public wBase, public norva::MsgHandler {
public:
    static constexpr double INSET = 40;
    static constexpr double ROW_H = 80;
    static constexpr double TAB_W = 120;
    static constexpr double TAB_H = 60;
    static constexpr double TAB_GAP = 10;
    static constexpr const char* START_TEXT = "    ";

    using Args = wBonusArgs;
    std::string className() const override { return "wBonus"; }
    static std::shared_ptr<wBonus> create(const norva::Params& params = nullptr) { return make<wBonus>(params); }

    void buildUI(const Args&);
    // Appends the tab's name and "," to the running text and shows it.
    void onClickTab(const std::string& name);
    void dispose() override;

    const std::array<std::string, 4> pageNames{"选项卡1", "选项卡2", "选项卡3", "选项卡4"};
    std::string runningText = START_TEXT;
    std::shared_ptr<norva::Panel> panelFull;
    std::vector<std::shared_ptr<norva::ButtonEx>> tabButtons;
    std::shared_ptr<norva::TextLabel> labelInfoTitle;
    std::shared_ptr<norva::ButtonEx> buttonClose;
    std::shared_ptr<norva::ButtonEx> buttonSign;
};

} // namespace velkin
