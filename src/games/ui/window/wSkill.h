#pragma once

#include "games/ui/component/cSkillIcon.h"
#include "games/ui/window/wDialog.h"
#include "norva/display/TextLabel.h"

#include <memory>
#include <string>

namespace velkin {

// The skill item dialog: the item's name over a divider, its icon and its description (each
// backslash-n pair a line break). Without an item id it shows the item of the hub's first skill
// slot.
class wSkill : public wDialog {
public:
    static constexpr double ICON_SIZE = 130;
    std::string className() const override { return "wSkill"; }
    static std::shared_ptr<wSkill> create(const norva::Params& params = nullptr) { return make<wSkill>(params); }
    using Args = wSkillArgs;
    void buildUI(const Args& args);
    void dispose() override;
    // The description with every backslash-n pair made a line break.
    static std::string lineBreaks(const std::string& text);

    std::shared_ptr<norva::TextLabel> labelName;
    std::shared_ptr<cSkillIcon> skillIcon;
    std::shared_ptr<norva::TextLabel> labelDesc;

protected:
    void initInternal() override;
};

} // namespace velkin
