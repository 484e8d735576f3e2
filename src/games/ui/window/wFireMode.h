#pragma once

#include "games/ui/window/wDialog.h"

#include <memory>
#include <string>

namespace velkin {

// The endless mode's introduction: one picture over the dialog, the close button and Enter in
// front of it. Enter is shown disabled unless the mode may be entered; it opens the endless
// battle once, however often it is tapped.
class wFireMode : public wDialog {
public:
    static constexpr const char* PICTURE = "games/r/new/pnl_firemode.png";
    static constexpr const char* ENTER_PICTURE = "games/r/new/fire_mode_enter.png";
    static constexpr double PICTURE_W = 688;
    static constexpr double PICTURE_H = 414;
    static constexpr double ENTER_W = 222;
    static constexpr double ENTER_H = 76;

    using Args = wFireModeArgs;
    std::string className() const override { return "wFireMode"; }
    static std::shared_ptr<wFireMode> create(const norva::Params& params = nullptr)
    {
        return make<wFireMode>(params);
    }

    void buildUI(const Args& args);
    void onClickEnter();
    void dispose() override;

    bool enabled = false;
    std::shared_ptr<norva::Sprite> spritePicture;
    std::shared_ptr<norva::ButtonEx> buttonEnter;

protected:
    void initInternal() override;

private:
    bool m_entered = false;
};

} // namespace velkin
