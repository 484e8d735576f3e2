#pragma once

#include "games/ui/window/wMsgBoxBase.h"
#include "norva/display/TextLabel.h"
#include "norvaExt/component/CheckBox.h"

#include <memory>
#include <string>

namespace velkin {

// The question with a check box for not asking again: its confirm button posts its msgId on the
// bus with the box's ticked state as the one argument (and as a scene message), then closes.
class wMsgBoxCheck : public wMsgBoxBase {
public:
    static constexpr double TOP_CELL_H = 90;
    static constexpr double CHECK_W = 62;
    static constexpr double CHECK_H = 56;
    static constexpr double CHECK_X = 80;
    static constexpr double CHECK_LABEL_W = 200;

    using Args = wMsgBoxCheckArgs;
    std::string className() const override { return "wMsgBoxCheck"; }
    static std::shared_ptr<wMsgBoxCheck> create(const norva::Params& params = nullptr)
    {
        return make<wMsgBoxCheck>(params);
    }

    void buildUI(const Args& args);
    void onClickButton(norva::Event& event) override;
    void dispose() override;

    std::shared_ptr<norva::TextLabel> labelContent;
    std::shared_ptr<norva::CheckBox> checkBoxTip;
    std::shared_ptr<norva::TextLabel> labelCheck;
};

} // namespace velkin
