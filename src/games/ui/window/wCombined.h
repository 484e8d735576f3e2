#pragma once

#include "games/ui/component/cItem.h"
#include "games/ui/component/cSkillIcon.h"
#include "games/ui/window/wDialog.h"
#include "norva/display/TextLabel.h"

#include <memory>
#include <string>
#include <vector>

namespace velkin {

// The combination dialog: the combination's name over a divider, its icon and one member card
// per member group in the row's order, and its description. The star it is opened with changes
// nothing shown.
class wCombined : public wDialog {
public:
    static constexpr double ICON_SIZE = 130;
    static constexpr double TOP_H = 50;
    static constexpr double BOTTOM_H = 90;
    std::string className() const override { return "wCombined"; }
    static std::shared_ptr<wCombined> create(const norva::Params& params = nullptr)
    {
        return make<wCombined>(params);
    }
    using Args = wCombinedArgs;
    void buildUI(const Args& args);
    void dispose() override;

    std::shared_ptr<norva::TextLabel> labelName;
    std::shared_ptr<cSkillIcon> skillIcon;
    std::vector<std::shared_ptr<cCombinedItem>> members;
    std::shared_ptr<norva::TextLabel> labelDesc;

protected:
    void initInternal() override;
};

} // namespace velkin
